// TNetHttp against the demo shop on 127.0.0.1: status rule, headers, cancel,
// time-out, certificates and the plain-http rule. No traffic leaves the
// machine: every address used is a loopback one or is refused before any
// connection.
#include "NetHttpDemoShop.h"

#include "service/net/NetHttp.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One shop process serves the whole suite, so its log and unused fault rules outlive a test, while
// the client and the receive buffer are new for each one.
class NetHttp : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shop = std::make_unique<TDemoShopProcess>(); }
    static void TearDownTestSuite() { shop.reset(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a shop that did not start
        // is reported by its own error text and not by failing requests.
        ASSERT_TRUE(shop->Error().isEmpty()) << shop->Error().toStdString();
        // A rule left over from an earlier test would otherwise hit this test's first matching
        // request.
        shop->Control(QStringLiteral("faults/clear"));
        // QBuffer accepts a new array only while it is closed, so this comes before open.
        out.setBuffer(&received);
        out.open(QIODevice::WriteOnly);
    }

    QString url(const QString& path) const { return shop->BaseUrl() + path; }

    // The body is taken by value because QBuffer needs a pointer to a non-const array, which must
    // live until HttpPost returns.
    void post(const QString& target, QByteArray body)
    {
        QBuffer in(&body);
        in.open(QIODevice::ReadOnly);
        http.HttpPost(target, in, out);
    }

    // The _echo page answers with JSON describing the request it got. Text that is not JSON gives
    // an empty object, so the expectations on its fields fail without a crash.
    QJsonObject echoed() const { return QJsonDocument::fromJson(received).object(); }

    // SetUp does not clear the log, so the number covers earlier tests too. Compare a count before
    // and after a step, not with a fixed value.
    int callCount() const
    {
        return QJsonDocument::fromJson(shop->Control(QStringLiteral("log")))
            .object()[QStringLiteral("calls")].toArray().size();
    }

    static std::unique_ptr<TDemoShopProcess> shop;
    TNetHttp http;
    QByteArray received;
    QBuffer out;
};

std::unique_ptr<TDemoShopProcess> NetHttp::shop;

TEST_F(NetHttp, GetAndPostAnswered200WithTheirHeaders)
{
    http.SetRequestAccept(QStringLiteral("*/*"));
    http.SetRequestContentType(QStringLiteral("text/xml"));
    http.SetRequestUserAgent(QStringLiteral("Quindra test"));
    http.RequestCustomHeadersAdd(QStringLiteral("SOAPAction: \"urn:x\""));
    http.HttpGet(url(QStringLiteral("_echo?a=1")), out);
    QJsonObject headers = echoed()[QStringLiteral("headers")].toObject();
    EXPECT_EQ(echoed()[QStringLiteral("method")].toString(), QStringLiteral("GET"));
    EXPECT_EQ(headers[QStringLiteral("Accept")].toString(), QStringLiteral("*/*"));
    EXPECT_EQ(headers[QStringLiteral("User-Agent")].toString(), QStringLiteral("Quindra test"));
    EXPECT_EQ(headers[QStringLiteral("SOAPAction")].toString(), QStringLiteral("\"urn:x\""));
    EXPECT_TRUE(http.ResponseContentType().startsWith(QStringLiteral("application/json")));

    // Clearing the array does not move the write position of out, so the seek is needed as well
    // for the second answer to start at 0.
    received.clear();
    out.seek(0);
    post(url(QStringLiteral("_echo")), QByteArray("<body>caf\xc3\xa9</body>"));
    EXPECT_EQ(echoed()[QStringLiteral("method")].toString(), QStringLiteral("POST"));
    // The bytes c3 a9 are é in UTF-8, so getting the single character back shows that the body
    // arrived byte for byte.
    EXPECT_EQ(echoed()[QStringLiteral("body")].toString(), QStringLiteral("<body>caf\u00e9</body>"));
    EXPECT_EQ(echoed()[QStringLiteral("headers")].toObject()[QStringLiteral("Content-Type")].toString(),
              QStringLiteral("text/xml"));
    EXPECT_TRUE(http.ResponseAsString().contains(QStringLiteral("caf\u00e9")));
}

TEST_F(NetHttp, PostsASoapEnvelopeTheShopAccepts)
{
    const QByteArray envelope =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<GetLangChoices xmlns=\"http://tempuri.org/\">"
        "<demandeur xmlns:a=\"http://schemas.datacontract.org/2004/07/Tervalo.Data\">"
        "<a:Login></a:Login><a:Password></a:Password><a:TypeDemandeur>Consommateur</a:TypeDemandeur>"
        "<a:Version>d1.0.0osx</a:Version></demandeur><appId>4</appId></GetLangChoices>"
        "</s:Body></s:Envelope>";
    http.SetRequestContentType(QStringLiteral("text/xml; charset=utf-8"));
    http.RequestCustomHeadersAdd(
        QStringLiteral("SOAPAction: \"http://tempuri.org/IVXTLabService/GetLangChoices\""));
    post(url(QStringLiteral("VXTLabService.svc")), envelope);
    EXPECT_TRUE(received.contains("<a:IsoCode>fr</a:IsoCode>")) << received.constData();
}

TEST_F(NetHttp, OnlyStatus200PassesAndAFailureKeepsTheEarlierResponse)
{
    http.HttpGet(url(QStringLiteral("_echo?first=1")), out);
    // Kept to show that the failing requests below do not replace the text of the last successful
    // one.
    const QString first = http.ResponseAsString();
    struct Case {
        QByteArray rule;
        int status;
        QString statusText;
    };
    // 204 and 201 count as success in HTTP, yet this client raises for them just as for 500: only
    // 200 passes.
    const Case cases[] = {
        {"{\"path\": \"/_echo\", \"kind\": \"soap-fault\", \"message\": \"boom\"}", 500,
         QStringLiteral("Internal Server Error")},
        {"{\"path\": \"/_echo\", \"kind\": \"status\", \"status\": 204}", 204,
         QStringLiteral("No Content")},
        {"{\"path\": \"/_echo\", \"kind\": \"status\", \"status\": 201, \"body\": \"made\"}", 201,
         QStringLiteral("Created")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule.constData());
        // A rule without "times" is used up by one request, so the next case meets only its own
        // rule.
        shop->Fault(c.rule);
        try {
            http.HttpGet(url(QStringLiteral("_echo")), out);
            ADD_FAILURE() << "no exception";
        } catch (const ENetHttp& e) {
            // The 204 case reads "HTTP request has failed:", a line break, then "Error status: 204
            // - No Content".
            EXPECT_EQ(e.Message(), QStringLiteral("HTTP request has failed:\nError status: ")
                                       + QString::number(c.status) + QStringLiteral(" - ")
                                       + c.statusText);
            EXPECT_EQ(e.HttpMsgText(), c.statusText);
            EXPECT_EQ(e.StatusCode(), c.status);
        }
        EXPECT_EQ(http.ResponseAsString(), first);
    }
}

TEST_F(NetHttp, EmptyBodyWithStatus200PassesTheHttpLayer)
{
    shop->Fault("{\"path\": \"/_echo\", \"kind\": \"empty\"}");
    http.HttpGet(url(QStringLiteral("_echo")), out);
    EXPECT_TRUE(received.isEmpty());
    // An empty answer is still a valid response: the text is empty and nothing is raised, unlike
    // on a client that has had no response.
    EXPECT_TRUE(http.ResponseAsString().isEmpty());
}

TEST_F(NetHttp, ConnectionFailuresRaiseTheClientError)
{
    shop->Fault("{\"path\": \"/_echo\", \"kind\": \"close\"}");
    EXPECT_THROW(http.HttpGet(url(QStringLiteral("_echo")), out), ENetHttpClient);

    // Nothing listens on port 1 of this computer.
    try {
        http.HttpGet(QStringLiteral("http://127.0.0.1:1/_echo"), out);
        ADD_FAILURE() << "no exception";
    } catch (const ENetHttpClient& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("HTTP request failed: ")));
    }
}

TEST_F(NetHttp, CancelCheckStopsASlowAnswer)
{
    shop->Fault("{\"path\": \"/_echo\", \"kind\": \"slow\", \"delay\": 20}");
    QElapsedTimer clock;
    clock.start();
    int checks = 0;
    // The check stays quiet for the first 300 ms, so the request is already under way when it
    // throws. Its ECancel must come out of HttpGet unchanged.
    http.SetCancelCheck([&] {
        ++checks;
        if (clock.elapsed() > 300)
            throw ECancel();
    });
    EXPECT_THROW(http.HttpGet(url(QStringLiteral("_echo")), out), ECancel);
    EXPECT_LT(clock.elapsed(), 5000);
    // More than one call shows that the check is polled during the wait and not asked just once at
    // the start.
    EXPECT_GT(checks, 1);
    EXPECT_THROW(http.ResponseAsString(), EappBase);  // nothing was kept
}

TEST_F(NetHttp, ResponseTimeOutEndsASilentServer)
{
    shop->Fault("{\"path\": \"/_echo\", \"kind\": \"delay\", \"delay\": 6}");
    // Only the response limit is shortened, to 1000 ms; the connect limit keeps its default. The
    // bound below shows that this limit ended the call and not the late answer.
    http.SetTimeouts(TNetHttp::DefaultConnectTimeoutMs, 1000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(http.HttpGet(url(QStringLiteral("_echo")), out), ENetHttpClient);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(NetHttp, PlainHttpIsRefusedForOtherComputersBeforeAnyConnection)
{
    const char* refused[] = {
        "http://shop.example.com/VXTLabService.svc", "http://10.0.0.1/", "HTTP://192.168.1.2:8080/x",
        "http://127.0.0.1.example.com/", "http://localhost.example.com/",
        "http://127.0.0.1@shop.example.com/", "ftp://127.0.0.1/", "file:///etc/passwd",
        "127.0.0.1/no-scheme", "",
    };
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        EXPECT_THROW(TNetHttp::CheckUrlAllowed(QString::fromUtf8(address)), ENetHttpRefusedUrl);
    }
    const char* allowed[] = {"https://shop.example.com/", "http://127.0.0.1:8080/x",
                             "http://localhost/", "http://LOCALHOST:1/", "http://[::1]:8080/"};
    for (const char* address : allowed) {
        SCOPED_TRACE(address);
        EXPECT_NO_THROW(TNetHttp::CheckUrlAllowed(QString::fromUtf8(address)));
    }

    // 0.0.0.0 reaches this computer on Linux but is not a loopback name: the
    // request must be refused without reaching the shop.
    const int before = callCount();
    // This goes through HttpGet to show that the request itself applies the rule, without a prior
    // call of CheckUrlAllowed.
    try {
        http.HttpGet(QStringLiteral("http://0.0.0.0:") + QString::number(shop->Port())
                         + QStringLiteral("/_echo"),
                     out);
        ADD_FAILURE() << "no exception";
    } catch (const ENetHttpRefusedUrl& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("plain http"))) << e.Message().toStdString();
    }
    EXPECT_EQ(callCount(), before);  // control requests are not logged
    // The same port answers under the name localhost, so the refusal above came from the address
    // and not from an unreachable shop.
    http.HttpGet(QStringLiteral("http://localhost:") + QString::number(shop->Port())
                     + QStringLiteral("/_echo"),
                 out);
}

TEST_F(NetHttp, ProxyFromTheEnvironmentIsNotUsedForThisComputer)
{
    // A request sent through this proxy would fail, as nothing listens on port 1. The variable
    // holds for the whole process, so it is removed again; EXPECT_NO_THROW goes on after a
    // failure, so the removal is still reached.
    qputenv("http_proxy", "http://127.0.0.1:1");
    EXPECT_NO_THROW(http.HttpGet(url(QStringLiteral("_echo")), out));
    qunsetenv("http_proxy");
}

TEST_F(NetHttp, CustomHeaderRules)
{
    http.RequestCustomHeadersAdd(QStringLiteral("MIME-Version: 1.0"));
    // Header names match without regard to case, so this replaces the first value instead of
    // adding a second header, and the blanks before 2.0 are dropped.
    http.RequestCustomHeadersAdd(QStringLiteral("mime-version:    2.0"));
    EXPECT_EQ(http.GetCustomHeaderValue(QStringLiteral("Mime-Version")), QStringLiteral("2.0"));
    EXPECT_TRUE(http.GetCustomHeaderValue(QStringLiteral("X-None")).isEmpty());
    http.HttpGet(url(QStringLiteral("_echo")), out);
    EXPECT_EQ(echoed()[QStringLiteral("headers")].toObject()[QStringLiteral("MIME-Version")].toString(),
              QStringLiteral("2.0"));

    // The three lines have no colon, no name before the colon, and nothing at all.
    for (const char* line : {"NoColon", ": value", ""}) {
        try {
            http.RequestCustomHeadersAdd(QString::fromUtf8(line));
            ADD_FAILURE() << line;
        } catch (const EappBase& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("TNetHttp.RequestCustomHeadersAdd: invalid header"));
        }
    }
    // A line break would smuggle a header or a body into the request.
    EXPECT_THROW(http.RequestCustomHeadersAdd(QStringLiteral("X-A: 1\r\nX-B: 2")), EappBase);
    EXPECT_THROW(http.SetCustomHeaderValue(QStringLiteral("X A"), QStringLiteral("1")), EappBase);

    // RequestClear drops the custom headers and also the kept response, so reading the response
    // raises as on a new client.
    http.RequestClear();
    EXPECT_TRUE(http.GetCustomHeaderValue(QStringLiteral("MIME-Version")).isEmpty());
    EXPECT_THROW(http.ResponseAsString(), EappBase);
}

TEST_F(NetHttp, ReadingWithoutAResponseRaises)
{
    try {
        http.ResponseAsString();
        ADD_FAILURE();
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TNetHttp.ResponseAsString: no previous valid response"));
    }
    try {
        http.ResponseContentType();
        ADD_FAILURE();
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TNetHttp.ResponseContentType: no previous valid response"));
    }
}

TEST_F(NetHttp, ResponseTextIsDecodedWithTheDeclaredCharset)
{
    // In Latin-1 é is the single byte e9, which is not valid UTF-8 here, so the right text shows
    // that the charset was taken into account.
    http.HttpGet(url(QStringLiteral("_echo?latin1=1")), out);
    EXPECT_EQ(http.ResponseAsString(), QStringLiteral("caf\u00e9 cr\u00e8me"));
}

TEST_F(NetHttp, FormFieldsArePostedUrlEncoded)
{
    // Values are percent-encoded as UTF-8: the blank becomes %20 and not "+", "&" becomes %26 and
    // é becomes %C3%A9. "flag" has no "=" and is sent as a field with an empty value.
    http.HttpPost(url(QStringLiteral("_echo")),
                  QStringList{QStringLiteral("RenameTo=a b&c"), QStringLiteral("x=\u00e9"),
                              QStringLiteral("flag")},
                  out);
    EXPECT_EQ(echoed()[QStringLiteral("body")].toString(),
              QStringLiteral("RenameTo=a%20b%26c&x=%C3%A9&flag="));
    // The form overload sets this content type itself; the test sets none.
    EXPECT_EQ(echoed()[QStringLiteral("headers")].toObject()[QStringLiteral("Content-Type")].toString(),
              QStringLiteral("application/x-www-form-urlencoded"));
}

TEST(NetHttpTls, CertificateIsVerifiedAndTheTestCaTrusted)
{
    TDemoShopProcess::TOptions options;
    options.https = true;
    TDemoShopProcess shop(options);
    ASSERT_TRUE(shop.Error().isEmpty()) << shop.Error().toStdString();
    ASSERT_FALSE(shop.CaFile().isEmpty());
    QByteArray received;
    QBuffer out(&received);
    out.open(QIODevice::WriteOnly);

    TNetHttp untrusting;
    // Without the shop's CA file the certificate cannot be verified, so the request must fail.
    EXPECT_THROW(untrusting.HttpGet(shop.BaseUrl() + QStringLiteral("_echo"), out), ENetHttpClient);

    TNetHttp trusting;
    trusting.SetCaFile(shop.CaFile());
    trusting.HttpGet(shop.BaseUrl() + QStringLiteral("_echo"), out);
    EXPECT_TRUE(received.contains("\"method\": \"GET\""));
    // The certificate has to hold for the name localhost as well as for 127.0.0.1.
    trusting.HttpGet(QStringLiteral("https://localhost:") + QString::number(shop.Port())
                         + QStringLiteral("/_echo"),
                     out);
}

} // namespace
