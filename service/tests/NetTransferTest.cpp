// TNetTransfer: request addresses, login proof, reply rules and rate texts on
// their own; folder and file operations, retries, cancel and uploads cut
// half-way against the demo shop's transfer page on 127.0.0.1.
#include "NetHttpDemoShop.h"

#include "service/net/NetErrors.h"
#include "service/net/NetHttp.h"
#include "service/net/NetTransfer.h"
#include "service/tasks/ThreadTaskQueue.h"

#include "foundation/trace/LogFile.h"
#include "interfaces/fakes/FakeMainFrame.h"
#include "testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <thread>

namespace {

// The shop knows this account without being told, while the second one is passed to it in
// SetUpTestSuite.
const QString kLogin = QStringLiteral("lumiere-upload");
const QString kPassword = QStringLiteral("demo-transfer-pass");
// A second account of the demo shop, with characters outside ASCII.
const QString kWideLogin = QStringLiteral("lumi\u00e8re");
const QString kWidePassword = QStringLiteral("p\u00e4ssw\u00f6rd");
// MD5 of the UTF-8 bytes of password + "mvbtkè" + login, computed apart
// (Python's hashlib).
const QString kWideProof = QStringLiteral("3bca6703180924d3731033ffc51984bd");

// ---- on its own ----

TEST(NetTransferUrl, RequestAddresses)
{
    struct Case {
        const char* proto;
        QString server;
        QString login;
        QString password;
        QString path;
        TFtpAction action;
        QString url;
    };
    // The address is built from scheme, server, page, file, action and, when there is a login, the
    // proof, in that order. In the first case the server has no path, so /FileTransfer.aspx is
    // added, the backslashes become %2F and the blank %20. In the second, both leading slashes of
    // "//test" are dropped.
    const Case cases[] = {
        {"https", QStringLiteral("shop.example:8443"), kWideLogin, kWidePassword,
         QStringLiteral("Orders\\2024\\img 1.jpg"), TFtpAction::UploadFile,
         QStringLiteral("https://shop.example:8443/FileTransfer.aspx?file=Orders%2F2024%2Fimg%201.jpg"
                        "&action=PUT&logincred=") + kWideProof},
        // A value with a path is the page itself; backslashes become slashes.
        {"HTTP", QStringLiteral("127.0.0.1:81\\sub\\FileTransfer.aspx"), QString(), QString(),
         QStringLiteral("//test"), TFtpAction::ListDirectory,
         QStringLiteral("http://127.0.0.1:81/sub/FileTransfer.aspx?file=test&action=LIST")},
        // A page address with a query already gets "&".
        {"https", QStringLiteral("host/page.aspx?site=3"), QString(), QString(),
         QStringLiteral("a.jpg"), TFtpAction::GetFileSize,
         QStringLiteral("https://host/page.aspx?site=3&file=a.jpg&action=SIZE")},
        // No login: no proof, even with a password.
        {"https", QStringLiteral("host"), QString(), QStringLiteral("secret"),
         QStringLiteral("d"), TFtpAction::MakeDirectory,
         QStringLiteral("https://host/FileTransfer.aspx?file=d&action=MKDIR")},
        // An escape already present is kept; a lone "%" is encoded; UTF-8 bytes.
        {"https", QStringLiteral("host"), QString(), QString(),
         QStringLiteral("a%41 b%zz~\u00e9+&="), TFtpAction::DownloadFile,
         QStringLiteral("https://host/FileTransfer.aspx?file=a%41%20b%25zz~%C3%A9%2B%26%3D"
                        "&action=GET")},
        {"https", QStringLiteral("host"), QString(), QString(), QStringLiteral("x"),
         TFtpAction::Rename, QStringLiteral("https://host/FileTransfer.aspx?file=x&action=RENAME")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        TNetTransfer client(QString::fromLatin1(c.proto), c.server, c.login, c.password);
        // makeServerFilePath only builds the text and sends nothing, so the hosts in the table
        // need not exist.
        EXPECT_EQ(client.makeServerFilePath(c.path, c.action), c.url);
    }
    // The login is the first argument although the password comes first in the hashed text;
    // swapping the two gives another proof.
    EXPECT_EQ(TNetTransfer::GetMd5Hash(kLogin, kPassword),
              QStringLiteral("da6bd67ec631be6570c8b7e092efccf2"));

    // words[i] belongs to unsent[i], so the two arrays must keep the same order, and the loop
    // bound of 4 must follow their length.
    const TFtpAction unsent[] = {TFtpAction::ListDirectoryDetails, TFtpAction::LISTDR,
                                 TFtpAction::RemoveDirectory, TFtpAction::FtpDeleteFile};
    const char* words[] = {"LISTD", "LISTDR", "RMDIR", "DEL"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TNetTransfer::ftpToHttpWebAction(unsent[i]), QString::fromLatin1(words[i]));
}

TEST(NetTransferUrl, ProtocolWordsServerValueAndRefusedAddresses)
{
    for (const char* word : {"http", "Http", "HTTP"})
        EXPECT_EQ(TNetTransfer::NetProtoFromString(QString::fromLatin1(word)), TNetProto::HTTP);
    EXPECT_EQ(TNetTransfer::NetProtoFromString(QStringLiteral("hTTps")), TNetProto::HTTPS);
    // "ftp" in either case and an empty word raise a plain EappBase, while another unknown word
    // such as "sftp" below raises ENetTransfer. The ENetTransfer handler stands first so that an
    // error of that class is counted as a failure and not taken for the plain one.
    for (const char* word : {"ftp", "", "FTP"}) {
        try {
            TNetTransfer client(QString::fromLatin1(word), QStringLiteral("host"), {}, {});
            ADD_FAILURE() << "constructed with " << word;
        } catch (const ENetTransfer&) {
            ADD_FAILURE() << "a plain error was expected";
        } catch (const EappBase& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("FTP protocol not supported"));
        }
    }
    try {
        TNetTransfer client(QStringLiteral("sftp"), QStringLiteral("host"), {}, {});
        ADD_FAILURE() << "constructed";
    } catch (const ENetTransfer& e) {
        // The word given as "sftp" appears in upper case in the message.
        EXPECT_EQ(e.Message(), QStringLiteral("Net transfer protocol(SFTP) not supported"));
    }

    TNetTransfer withPath(QStringLiteral("https"), QStringLiteral("support.example/JPN/FileTransfer.aspx"),
                          {}, {});
    // The page name is cut off, leaving host and folder. A server value without a path gives an
    // empty string, as the next check shows.
    EXPECT_EQ(withPath.GetServerInfoStr(), QStringLiteral("support.example/JPN"));
    EXPECT_EQ(TNetTransfer(QStringLiteral("https"), QStringLiteral("host"), {}, {}).GetServerInfoStr(),
              QString());

    // Failures that retrying cannot mend go on at once: no pause, no retry.
    TNetTransfer empty(QStringLiteral("https"), QString(), kLogin, kPassword);
    // The constructor accepts an empty server name; the error comes only when the first operation
    // builds its address.
    try {
        empty.FileSize(QStringLiteral("a"), false);
        ADD_FAILURE() << "no exception";
    } catch (const ENetTransfer& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TNetTransfer.makeServerUrl: null server name"));
    }
    TNetTransfer plain(QStringLiteral("http"), QStringLiteral("shop.example.com"), kLogin, kPassword);
    try {
        plain.CheckConnec();
        ADD_FAILURE() << "plain http to another computer was not refused";
    } catch (const ENetTransfer& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("plain http"))) << e.Message().toStdString();
        // The proof is part of the request address, so a message that quoted the whole address
        // would give it away.
        EXPECT_FALSE(e.Message().contains(TNetTransfer::GetMd5Hash(kLogin, kPassword)));
    }
    // A plain ENetTransfer is final, while a bad HTTP status may be retried. ECancel may be
    // retried too, so a cancelled transfer still goes through its remaining attempts, which
    // CancelMidDownloadEndsWithECancelAndNoFurtherRequest relies on.
    EXPECT_FALSE(TNetTransfer::canRetry(ENetTransfer()));
    EXPECT_TRUE(TNetTransfer::canRetry(ENetTransferHttp(QStringLiteral("x"), 500)));
    EXPECT_TRUE(TNetTransfer::canRetry(ECancel()));
    EXPECT_TRUE(isNetError(ENetTransferHttp(QStringLiteral("x"), 500)));
    EXPECT_FALSE(isNetError(ENetTransfer()));
}

TEST(NetTransferUrl, ReplyLines)
{
    // Lines end at a line feed, carriage returns before it are dropped even when doubled, and
    // empty lines vanish, so a reply of nothing but line ends gives an empty list.
    EXPECT_EQ(TNetTransfer::SplitToLF(QStringLiteral("2\r\na\n\nb\r\r\n")),
              (QStringList{QStringLiteral("2"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(TNetTransfer::SplitToLF(QStringLiteral("\n\r\n")).isEmpty());
}

// A hostile count or size is refused, never read in part nor overflowed.
TEST(NetTransferUrl, ListCountAndSizeAreWholeNumbersCheckedWithoutOverflow)
{
    const QString path = QStringLiteral("test");
    // The first line states how many names follow: "1" and then one name.
    EXPECT_EQ(TNetTransfer::ListReplyRead(path, QStringLiteral("1\na"), false), QStringList{QStringLiteral("a")});
    // The first three counts are the limits of qint64, where adding one or changing the sign would
    // overflow, and the fourth does not fit into 64 bits. The last three begin with a digit, so a
    // reader that stopped at the first odd character, or took hexadecimal, would accept them.
    const QString badLists[] = {
        QStringLiteral("9223372036854775807\na"),
        QStringLiteral("9223372036854775807"),
        QStringLiteral("-9223372036854775808\na"),
        QStringLiteral("99999999999999999999\na"),
        QString(QStringLiteral("1")) + QChar(0) + QStringLiteral("\na"),
        QStringLiteral("1x\na"),
        QStringLiteral("0x1\na"),
    };
    for (const QString& reply : badLists) {
        SCOPED_TRACE(reply.toStdString());
        EXPECT_THROW(TNetTransfer::ListReplyRead(path, reply, false), EappBase);
    }
    // Blanks and line ends around the number are allowed, and the largest qint64 is still read
    // exactly.
    EXPECT_EQ(TNetTransfer::SizeReplyRead(path, QStringLiteral(" 9223372036854775807\r\n"), true),
              std::numeric_limits<qint64>::max());
    // -1 is the reply for a file the server does not have. The last argument decides whether that
    // is returned or raised as ENetTransfer.
    EXPECT_EQ(TNetTransfer::SizeReplyRead(path, QStringLiteral("-1"), false), -1);
    EXPECT_THROW(TNetTransfer::SizeReplyRead(path, QStringLiteral("-1"), true), ENetTransfer);
    EXPECT_THROW(TNetTransfer::SizeReplyRead(path, QString(QStringLiteral("12")) + QChar(0), false), EappBase);
    EXPECT_THROW(TNetTransfer::SizeReplyRead(path, QStringLiteral("99999999999999999999"), false), EappBase);
}

TEST(NetTransferRates, MeasureWindowAndMinimum)
{
    // The window holds 120 measures, and a rate is given only from the 12th on. Eleven measures
    // give 0; the twelfth brings the sums to 12000 bytes in 120 ms, which is 100 bytes per
    // millisecond.
    TRateMeasure measure(120, 12);
    for (int i = 1; i <= 11; ++i) {
        measure.MeasureAdd(1000, 10);
        EXPECT_EQ(measure.BytePerMillisec(), 0) << i;
    }
    measure.MeasureAdd(1000, 10);
    EXPECT_DOUBLE_EQ(measure.BytePerMillisec(), 100);
    EXPECT_DOUBLE_EQ(measure.BytePerSec(), 100000);
    for (int i = 13; i <= 120; ++i)
        measure.MeasureAdd(1000, 10);
    // The 121st replaces the first in the sums: 119 × (1000, 10) + (241000, 10).
    measure.MeasureAdd(241000, 10);
    // The sums are 360000 bytes over 1200 ms, so the rate is 300. Had the first measure stayed in,
    // 361000 over 1210 would give about 298.3.
    EXPECT_DOUBLE_EQ(measure.BytePerMillisec(), (119.0 * 1000 + 241000) / 1200);
    EXPECT_THROW(measure.MeasureAdd(-1, 0), ENetTransfer);
    EXPECT_THROW(measure.MeasureAdd(0, -1), ENetTransfer);
    measure.MeasureReset();
    EXPECT_EQ(measure.BytePerSec(), 0);

    TRateMeasure noTime(10, 1);
    // One measure reaches the minimum here, but the total time is 0, so the rate must be 0 and not
    // the result of a division by zero.
    noTime.MeasureAdd(500, 0);
    EXPECT_EQ(noTime.BytePerMillisec(), 0);

    TNetTransfer client(QStringLiteral("https"), QStringLiteral("host"), {}, {});
    EXPECT_EQ(client.DnUpByteRealPerSec(), 0);
    EXPECT_EQ(client.DnUpByteTransfertPerMillisec(), 0);
}

TEST(NetTransferRates, RateAndTimeTexts)
{
    struct Case {
        TStepRateUnit unit;
        double value;
        const char* text;
    };
    // Bytes step by 1024 and stop at MB, so 3 GB per second reads 3072.0 MB/s. Images step by 1000
    // and stop at K, so 2e6 reads 2000.0 K Image. A value just below a step, such as 1023 or 999,
    // keeps the smaller unit.
    const Case cases[] = {
        {TStepRateUnit::rateBytePerSec, 1536, "1.5 KB/s"},
        {TStepRateUnit::rateBytePerSec, 5.0 * 1024 * 1024, "5.0 MB/s"},
        {TStepRateUnit::rateBytePerSec, 1023, "1023.0 B/s"},
        {TStepRateUnit::rateBytePerSec, 3.0 * 1024 * 1024 * 1024, "3072.0 MB/s"},
        {TStepRateUnit::rateByte, 2048, "2.0 KB"},
        {TStepRateUnit::rateImagePerSec, 3, "3.0 Image/s"},
        {TStepRateUnit::rateImagePerSec, 999, "999.0 Image/s"},
        {TStepRateUnit::rateImagePerSec, 1500, "1.5 K Image/s"},
        {TStepRateUnit::rateImage, 2e6, "2000.0 K Image"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TNetTransfer::rateToStr(c.unit, c.value), QString::fromLatin1(c.text)) << c.text;
    try {
        TNetTransfer::rateToStr(TStepRateUnit::rateNone, 1);
        ADD_FAILURE() << "no exception";
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("rateUnitInfo : unsupported unit"));
    }
    // Step 4 lies beyond the steps of the byte unit and is refused.
    EXPECT_THROW(TNetTransfer::rateUnitToStr(TStepRateUnit::rateByte, 4), EappBase);

    // The argument is in days: 3725 seconds are 3725/86400 of a day, or 1 hour, 2 minutes and 5
    // seconds. Hours are not carried over into days, so 2.5 days read 60:00:00.
    EXPECT_EQ(TNetTransfer::estimatedTimeToStr(3725.0 / 86400), QStringLiteral("1:02:05"));
    EXPECT_EQ(TNetTransfer::estimatedTimeToStr(0), QStringLiteral("0:00:00"));
    EXPECT_EQ(TNetTransfer::estimatedTimeToStr(2.5), QStringLiteral("60:00:00"));
    // A rate of 0 gives an endless estimate, never an overflow.
    EXPECT_EQ(TNetTransfer::estimatedTimeToStr(1.0 / 0.0), QStringLiteral("100000:00:00"));
    // A negative estimate is raised to zero, just as an endless one is capped at 100000 hours.
    EXPECT_EQ(TNetTransfer::estimatedTimeToStr(-1), QStringLiteral("0:00:00"));
}

// ---- against the demo shop ----

// Records the retry pauses instead of only sleeping them.
class TRecordingTransfer : public TNetTransfer {
public:
    using TNetTransfer::TNetTransfer;
    // Filled on the thread that runs the transfer, without a lock, so tests read it only after the
    // transfer or its task has ended.
    std::vector<unsigned long> pauses;

protected:
    void onRetryPause(unsigned long ms) override
    {
        pauses.push_back(ms);
        // The base method still does the real pause, so the request times in the shop's log can be
        // measured.
        TNetTransfer::onRetryPause(ms);
    }
};

// All tests of the suite share one shop and its data folder, so files sent by one test are still
// there for the next; use a folder or name of its own for each test. The fault rules, the log, the
// client and the local folder start anew in SetUp.
class NetTransfer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TDemoShopProcess::TOptions options;
        // "+" binds tighter than "<<", so login, colon and password form a single argument.
        options.extraArgs << QStringLiteral("--transfer-account") << kWideLogin + QLatin1Char(':')
                                                                        + kWidePassword;
        shop = std::make_unique<TDemoShopProcess>(options);
    }
    static void TearDownTestSuite() { shop.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(shop->Error().isEmpty()) << shop->Error().toStdString();
        ASSERT_TRUE(dir.isValid());
        shop->Control(QStringLiteral("faults/clear"));
        shop->Control(QStringLiteral("log/clear"));
        client = makeClient(kLogin, kPassword);
    }

    QString server() const { return QStringLiteral("127.0.0.1:") + QString::number(shop->Port()); }

    std::unique_ptr<TRecordingTransfer> makeClient(const QString& login, const QString& password)
    {
        return std::make_unique<TRecordingTransfer>(QStringLiteral("http"), server(), login,
                                                    password);
    }

    // The transfer requests the shop received since the test began.
    QJsonArray calls(const QString& action = QString()) const
    {
        QJsonArray result;
        const QJsonArray all = QJsonDocument::fromJson(shop->Control(QStringLiteral("log")))
                                   .object()[QStringLiteral("calls")].toArray();
        for (const QJsonValue& call : all) {
            const QJsonObject c = call.toObject();
            // The log can hold requests of other kinds as well, which are left out. An empty
            // action lets transfer requests of every action through.
            if (c[QStringLiteral("kind")].toString() == QLatin1String("transfer")
                && (action.isEmpty() || c[QStringLiteral("action")].toString() == action))
                result.append(c);
        }
        return result;
    }

    // The number of requests of the action, once it reached expected or two
    // seconds passed: the shop logs a request just after its answer.
    int count(const QString& action, int expected) const
    {
        int n = 0;
        // The result of the wait is not needed: with too few requests the lower number is returned
        // after the two seconds. The log is then read afresh, so the number can also exceed
        // expected when further requests have been logged by then.
        testsupport::waitFor([&] { return (n = int(calls(action).size())) >= expected; }, 2000);
        return int(calls(action).size());
    }

    // Limits the rule to the transfer page and one action, so other operations of the same test
    // are not disturbed. Without "times" a rule hits one request; with -1 it stays until the rules
    // are cleared.
    void fault(const QString& action, const QJsonObject& rule)
    {
        QJsonObject full = rule;
        full[QStringLiteral("path")] = QStringLiteral("/FileTransfer.aspx");
        full[QStringLiteral("action")] = action;
        shop->Fault(QJsonDocument(full).toJson());
    }

    // Random content makes a cut, shifted or mixed-up copy show in a comparison. The file is
    // closed on return, so its bytes are written out before a caller uses the path.
    QString localFile(const QString& name, qint64 size)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(QRandomGenerator::global()->bounded(256));
        file.write(bytes);
        return path;
    }

    // A file that cannot be opened reads as empty, so a missing server copy differs from a local
    // file with content.
    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Gives the place on disk behind the transfer page, so a test can check what the server stored
    // without asking the client under test.
    QString serverFile(const QString& relative) const
    {
        return shop->DataDir() + QStringLiteral("/transfer/") + relative;
    }

    static std::unique_ptr<TDemoShopProcess> shop;
    QTemporaryDir dir;
    std::unique_ptr<TRecordingTransfer> client;
};

std::unique_ptr<TDemoShopProcess> NetTransfer::shop;

TEST_F(NetTransfer, LoginProofIsCheckedByTheShopAndA403IsReportedClearly)
{
    EXPECT_TRUE(client->CheckConnec());
    // This login succeeds only if client and shop hash the same UTF-8 bytes of the accented
    // characters.
    EXPECT_TRUE(makeClient(kWideLogin, kWidePassword)->CheckConnec());

    auto wrong = makeClient(kLogin, QStringLiteral("not-the-password"));
    try {
        wrong->FileSize(QStringLiteral("test"), false);
        ADD_FAILURE() << "no exception";
    } catch (const ENetTransferHttp& e) {
        EXPECT_EQ(e.StatusCode(), 403);
        EXPECT_EQ(e.Message(), QStringLiteral("HTTP request has failed:\nError status: 403 - Forbidden"));
        EXPECT_TRUE(isNetError(e));
    }
    // Retried like any other status, then passed on.
    EXPECT_EQ(count(QStringLiteral("SIZE"), 3), 3);
    // Requests carry the proof in place of the password, so the password itself must not turn up
    // in the log.
    for (const QJsonValue& call : calls())
        EXPECT_FALSE(QJsonDocument(call.toObject()).toJson().contains("not-the-password"));
}

TEST_F(NetTransfer, FolderAndFileOperations)
{
    const QString folder = QStringLiteral("Orders\\2024-ops");
    EXPECT_FALSE(client->DirectoryExists(folder));
    try {
        client->DirectoryList(folder, true);
        ADD_FAILURE() << "no exception";
    } catch (const ENetTransfer& e) {
        // The message names the folder as the caller wrote it, with its backslash, and not in the
        // form sent to the server.
        EXPECT_EQ(e.Message(), QStringLiteral("Directory Orders\\2024-ops not found on server"));
    }
    EXPECT_EQ(count(QStringLiteral("LIST"), 2), 2);  // a missing folder is no failure: no retry
    client->DirectoryCreate(folder);
    // An existing folder without entries gives an empty list, unlike the missing folder above.
    EXPECT_EQ(client->DirectoryList(folder, true), QStringList());

    const QString local = localFile(QStringLiteral("img 1.jpg"), 70000);
    const QString remote = folder + QStringLiteral("\\img 1.jpg");
    client->UploadFile(local, remote, false);
    // The backslashes became folders on the server, and the blank in the name came through.
    EXPECT_EQ(fileBytes(serverFile(QStringLiteral("Orders/2024-ops/img 1.jpg"))), fileBytes(local));
    EXPECT_EQ(client->DirectoryList(folder, true), QStringList{QStringLiteral("img 1.jpg")});
    EXPECT_EQ(client->FileSize(remote, true), 70000);
    EXPECT_LT(client->FileSize(QStringLiteral("Orders/none.jpg"), false), 0);
    try {
        client->FileSize(QStringLiteral("Orders/none.jpg"), true);
        ADD_FAILURE() << "no exception";
    } catch (const ENetTransfer& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("File Orders/none.jpg not found on server"));
    }

    QByteArray bytes;
    client->DownloadBytes(remote, bytes);
    EXPECT_EQ(bytes, fileBytes(local));
    const QString downloaded = dir.filePath(QStringLiteral("down.jpg"));
    // As with UploadFile, the local path comes first and the server path second.
    client->DownloadFile(downloaded, remote);
    EXPECT_EQ(fileBytes(downloaded), fileBytes(local));

    // The second argument is a bare name and not a path: the folder stays inside Orders.
    client->DirectoryOrFileRename(folder, QStringLiteral("2024-ops-sent"));
    EXPECT_FALSE(client->DirectoryExists(folder));
    EXPECT_TRUE(client->DirectoryExists(QStringLiteral("Orders/2024-ops-sent")));

    // A file that cannot be read fails before any request.
    const qsizetype before = calls().size();
    EXPECT_THROW(client->UploadFile(dir.filePath(QStringLiteral("missing.jpg")), remote, true),
                 ENetTransfer);
    EXPECT_EQ(calls().size(), before);
}

TEST_F(NetTransfer, ListAndSizeReplies)
{
    struct ListCase {
        const char* body;
        bool valid;
        // nullopt stands for a folder the server does not have, an empty list for one without
        // entries. The invalid cases do not use it.
        std::optional<QStringList> list;
    };
    // The count must match the names that follow. "2\na" has one too few, and "-1\nx" has a name
    // where the folder is said to be missing.
    const ListCase lists[] = {
        {"-1", true, std::nullopt},
        {"2\r\na\nb\n", true, QStringList{QStringLiteral("a"), QStringLiteral("b")}},
        {"0\n", true, QStringList()},
        {"2\na", false, std::nullopt},
        {"-1\nx", false, std::nullopt},
        {"x", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const ListCase& c : lists) {
        SCOPED_TRACE(c.body);
        // The counts below are per case, so the log has to start empty for each.
        shop->Control(QStringLiteral("log/clear"));
        fault(QStringLiteral("LIST"), {{QStringLiteral("kind"), QStringLiteral("body")},
                                       {QStringLiteral("body"), QString::fromLatin1(c.body)},
                                       {QStringLiteral("times"), 3}});
        if (c.valid) {
            EXPECT_EQ(client->DirectoryList(QStringLiteral("test"), false), c.list);
            EXPECT_EQ(count(QStringLiteral("LIST"), 1), 1);
        } else {
            try {
                client->DirectoryList(QStringLiteral("test"), false);
                ADD_FAILURE() << "no exception";
            } catch (const ENetTransfer&) {
                // canRetry refuses ENetTransfer, so a bad reply raised as that class would be
                // given up after the first attempt.
                ADD_FAILURE() << "an invalid reply must be retried";
            } catch (const EappBase& e) {
                // Only the first line goes into the message: for "2\na" it ends in "2". An empty
                // reply has no line, and value(0) then gives an empty string.
                const QString first = TNetTransfer::SplitToLF(QString::fromLatin1(c.body)).value(0);
                EXPECT_EQ(e.Message(), QStringLiteral("TNetTransfer.DirectoryList(test): invalid size "
                                                      "returned: ") + first);
            }
            EXPECT_EQ(count(QStringLiteral("LIST"), 3), 3);
        }
        // A valid case uses one of its rule's three hits; the other two would answer for the next
        // case.
        shop->Control(QStringLiteral("faults/clear"));
    }

    fault(QStringLiteral("SIZE"), {{QStringLiteral("kind"), QStringLiteral("body")},
                                   {QStringLiteral("body"), QStringLiteral(" 1234 \r\n")}});
    EXPECT_EQ(client->FileSize(QStringLiteral("any.jpg"), true), 1234);
    // A number followed by other text is not read in part. The rule holds for three requests, so
    // each attempt of the operation meets it and the error reaches the caller.
    fault(QStringLiteral("SIZE"), {{QStringLiteral("kind"), QStringLiteral("body")},
                                   {QStringLiteral("body"), QStringLiteral("12 bytes")},
                                   {QStringLiteral("times"), 3}});
    try {
        client->FileSize(QStringLiteral("any.jpg"), false);
        ADD_FAILURE() << "no exception";
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("TNetTransfer.FileSize(any.jpg): invalid size returned: 12 bytes"));
    }
}

TEST_F(NetTransfer, UploadWithTheSizeCheckSkipsAnEqualFileAndSendsOthersWhole)
{
    const QString local = localFile(QStringLiteral("check.jpg"), 50000);
    // New on the server: one SIZE, one PUT.
    client->UploadFile(local, QStringLiteral("check/a.jpg"), true);
    EXPECT_EQ(count(QStringLiteral("SIZE"), 1), 1);
    EXPECT_EQ(count(QStringLiteral("PUT"), 1), 1);
    // Same size: nothing sent.
    client->UploadFile(local, QStringLiteral("check/a.jpg"), true);
    // The counts run from the start of the test: this is the second size question, while the
    // number of uploads stays at one.
    EXPECT_EQ(count(QStringLiteral("SIZE"), 2), 2);
    EXPECT_EQ(count(QStringLiteral("PUT"), 1), 1);
    // A half file left on the server by an earlier cut is sent again whole.
    {
        // The block closes the file, so all 25000 bytes are on disk before the upload asks for the
        // size.
        QFile half(serverFile(QStringLiteral("check/b.jpg")));
        ASSERT_TRUE(half.open(QIODevice::WriteOnly));
        half.write(fileBytes(local).left(25000));
    }
    client->UploadFile(local, QStringLiteral("check/b.jpg"), true);
    EXPECT_EQ(count(QStringLiteral("PUT"), 2), 2);
    EXPECT_EQ(fileBytes(serverFile(QStringLiteral("check/b.jpg"))), fileBytes(local));
    // Without the check the file is always sent, and no size is asked.
    client->UploadFile(local, QStringLiteral("check/a.jpg"), false);
    // The three size questions come from the three uploads made with the check; this last one adds
    // only a PUT.
    EXPECT_EQ(count(QStringLiteral("SIZE"), 3), 3);
    EXPECT_EQ(count(QStringLiteral("PUT"), 3), 3);
}

TEST_F(NetTransfer, UploadCutHalfWayIsTakenUpAgainAndNoHalfFileStands)
{
    const QString local = localFile(QStringLiteral("cut.jpg"), 3 * 1024 * 1024);
    fault(QStringLiteral("PUT"), {{QStringLiteral("kind"), QStringLiteral("cut")}});
    client->UploadFile(local, QStringLiteral("cut/cut.jpg"), true);
    // Called only for its wait: the second upload is logged just after its answer, so reading the
    // log at once could miss it.
    count(QStringLiteral("PUT"), 2);
    const QJsonArray puts = calls(QStringLiteral("PUT"));
    ASSERT_EQ(puts.size(), 2);
    EXPECT_EQ(puts[0].toObject()[QStringLiteral("injected")].toString(), QStringLiteral("cut"));
    EXPECT_EQ(puts[1].toObject()[QStringLiteral("status")].toInt(), 200);
    EXPECT_EQ(fileBytes(serverFile(QStringLiteral("cut/cut.jpg"))), fileBytes(local));
    // Hidden files are listed as well, so a partial file left under a temporary name would show.
    EXPECT_EQ(QDir(serverFile(QStringLiteral("cut"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("cut.jpg")});

    // Cut on every attempt: the failure reaches the caller, nothing stands on
    // the server, and the next send with the size check uploads it as new.
    fault(QStringLiteral("PUT"), {{QStringLiteral("kind"), QStringLiteral("cut")},
                                  {QStringLiteral("times"), -1}});
    // Once the attempts are used up, the last connection error is passed on with its own class.
    EXPECT_THROW(client->UploadFile(local, QStringLiteral("cut/again.jpg"), true), ENetHttpClient);
    shop->Control(QStringLiteral("faults/clear"));
    EXPECT_EQ(client->FileSize(QStringLiteral("cut/again.jpg"), false), -1);
    client->UploadFile(local, QStringLiteral("cut/again.jpg"), true);
    EXPECT_EQ(fileBytes(serverFile(QStringLiteral("cut/again.jpg"))), fileBytes(local));
}

TEST_F(NetTransfer, ThreeAttemptsTwoWarningsAndOnePauseBeforeTheThird)
{
    QTemporaryDir logDir;
    ASSERT_TRUE(logDir.isValid());
    TLogFile::GlobalOpen(logDir.filePath(QStringLiteral("logs")), LOG_DEBUG, 3,
                         QStringLiteral("test"), true);
    // The failing answer repeats the password in its body, which gives the check of the log at the
    // end something to find. Three hits cover the three attempts of one operation.
    fault(QStringLiteral("SIZE"), {{QStringLiteral("kind"), QStringLiteral("status")},
                                   {QStringLiteral("status"), 500},
                                   {QStringLiteral("body"), kPassword + QStringLiteral(" failed")},
                                   {QStringLiteral("times"), 3}});
    try {
        client->FileSize(QStringLiteral("r.jpg"), false);
        ADD_FAILURE() << "no exception";
    } catch (const ENetTransferHttp& e) {
        EXPECT_EQ(e.StatusCode(), 500);
    }
    // Two failures, then a success.
    fault(QStringLiteral("SIZE"), {{QStringLiteral("kind"), QStringLiteral("status")},
                                   {QStringLiteral("status"), 503},
                                   {QStringLiteral("times"), 2}});
    // The third attempt reaches the real page, which does not have the file, so the result is -1
    // and nothing is raised.
    EXPECT_EQ(client->FileSize(QStringLiteral("r.jpg"), false), -1);
    // The log is closed before its files are read below and before logDir removes them.
    TLogFile::GlobalClose();

    count(QStringLiteral("SIZE"), 6);
    const QJsonArray sizes = calls(QStringLiteral("SIZE"));
    ASSERT_EQ(sizes.size(), 6);
    // One pause of 300 ms per operation, before its third attempt.
    EXPECT_EQ(client->pauses, (std::vector<unsigned long>{300, 300}));
    // Entries 1 and 2 are the second and third attempts of the first operation, which have the
    // pause between them. The bound of 0.29 leaves a little room below the 300 ms.
    const double gap = sizes[2].toObject()[QStringLiteral("time")].toDouble()
                       - sizes[1].toObject()[QStringLiteral("time")].toDouble();
    EXPECT_GE(gap, 0.29);

    QByteArray traced;
    const QDir logs(logDir.filePath(QStringLiteral("logs")));
    for (const QString& name : logs.entryList(QDir::Files)) {
        QFile file(logs.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        traced += file.readAll();
    }
    // Both operations fail on their first and second attempts, so each warning appears twice. The
    // third failure of the first operation is thrown to the caller and not announced as a retry.
    EXPECT_EQ(traced.count("TNetTransfer.FileSize(r.jpg)/retry(1)"), 2);
    EXPECT_EQ(traced.count("TNetTransfer.FileSize(r.jpg)/retry(2)"), 2);
    EXPECT_EQ(traced.count("retry(3)"), 0);
    EXPECT_TRUE(traced.contains("TNetTransfer.HTTPCheck(code=500)"));
    // Neither the password, though the server sent it back, nor the proof from the request address
    // may reach the log.
    EXPECT_FALSE(traced.contains(kPassword.toUtf8()));
    EXPECT_FALSE(traced.contains(TNetTransfer::GetMd5Hash(kLogin, kPassword).toUtf8()));
}

TEST_F(NetTransfer, DownloadShorterThanTheServerSizeIsRetriedAndNoHalfFileStands)
{
    const QString local = localFile(QStringLiteral("full.jpg"), 40000);
    client->UploadFile(local, QStringLiteral("dl/full.jpg"), false);
    fault(QStringLiteral("GET"), {{QStringLiteral("kind"), QStringLiteral("truncate")},
                                  {QStringLiteral("bytes"), 1000}});
    QByteArray bytes;
    client->DownloadBytes(QStringLiteral("dl/full.jpg"), bytes);
    // The array must hold the second answer alone and not the first 1000 bytes followed by the
    // whole file.
    EXPECT_EQ(bytes, fileBytes(local));
    EXPECT_EQ(count(QStringLiteral("GET"), 2), 2);

    const QString target = dir.filePath(QStringLiteral("target.jpg"));
    // With three hits each attempt is cut to 1000 of 40000 bytes, so the size comparison fails to
    // the end.
    fault(QStringLiteral("GET"), {{QStringLiteral("kind"), QStringLiteral("truncate")},
                                  {QStringLiteral("bytes"), 1000},
                                  {QStringLiteral("times"), 3}});
    try {
        client->DownloadFile(target, QStringLiteral("dl/full.jpg"));
        ADD_FAILURE() << "no exception";
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TNetTransfer.DownloadFile: Local and server files have "
                                              "different sizes (file: dl/full.jpg, local: 1000, "
                                              "server: 40000)"));
    }
    EXPECT_FALSE(QFile::exists(target));
    // Only the source file of the upload is left, so neither the target nor a hidden partial file
    // remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("full.jpg")});
}

TEST_F(NetTransfer, ProgressAndRatesOfASlowDownload)
{
    const QString local = localFile(QStringLiteral("slow.jpg"), 600000);
    client->UploadFile(local, QStringLiteral("slow/slow.jpg"), false);
    EXPECT_EQ(client->DnUpByteTransfertPerSec(), 0);  // no measure before the start
    client->DnUpProgressMeasureStart();
    int events = 0;
    qint64 announced = 0;
    bool countersZeroOutside = true;
    client->fProgressEvent = [&](TNetTransfer* sender) {
        ++events;
        announced = qMax(announced, sender->fBytesToTransfer);
        // The flag turns false if the number of bytes transferred is ever negative during an
        // event.
        if (sender->fBytesTransfered < 0)
            countersZeroOutside = false;
    };
    fault(QStringLiteral("GET"), {{QStringLiteral("kind"), QStringLiteral("slow")},
                                  {QStringLiteral("delay"), 1.5}});
    QByteArray bytes;
    client->DownloadBytes(QStringLiteral("slow/slow.jpg"), bytes);
    EXPECT_EQ(bytes.size(), 600000);
    EXPECT_GT(events, 12);
    EXPECT_GT(client->DnUpByteTransfertPerSec(), 0);
    EXPECT_GE(client->fTotalBytesTransfered, 600000);
    // The counters of a single transfer are back at 0 once it has ended, while the total above
    // keeps its value.
    EXPECT_EQ(client->fBytesTransfered, 0);
    EXPECT_EQ(client->fBytesToTransfer, 0);
    EXPECT_TRUE(countersZeroOutside);
    // An upload reports the bytes it sends.
    announced = 0;
    client->UploadFile(local, QStringLiteral("slow/up.jpg"), false);
    // The announced size is larger than the 600000 bytes of the file, so it covers more of the
    // request than the file's content.
    EXPECT_GT(announced, 600000);
}

// A transfer run as a task of a queue, cancelled from outside while it runs.
class NetTransferTask : public NetTransfer {
protected:
    void SetUp() override
    {
        NetTransfer::SetUp();
        queue = std::make_unique<TThreadTaskQueue>(qApp, &main, QStringLiteral("Transfer Queue"));
    }
    // Destroys the queue while the frame it was given and the client its tasks use still exist.
    void TearDown() override { queue.reset(); }

    TFakeMainFrame main;
    std::unique_ptr<TThreadTaskQueue> queue;
};

TEST_F(NetTransferTask, CancelMidDownloadEndsWithECancelAndNoFurtherRequest)
{
    const QString local = localFile(QStringLiteral("big.jpg"), 2 * 1024 * 1024);
    client->UploadFile(local, QStringLiteral("cancel/big.jpg"), false);
    shop->Control(QStringLiteral("log/clear"));
    fault(QStringLiteral("GET"), {{QStringLiteral("kind"), QStringLiteral("slow")},
                                  {QStringLiteral("delay"), 20}});
    // Both values are written by the task and polled by the test from another thread, hence
    // atomic.
    std::atomic<bool> receiving{false};
    std::atomic<int> outcome{0};  // 1 ECancel, 2 other failure, 3 no failure
    client->fProgressEvent = [&](TNetTransfer* sender) {
        // Waiting for the first bytes makes sure the cancel falls into the download and not before
        // the request.
        if (sender->fBytesTransfered > 0)
            receiving = true;
    };
    IThreadTaskPtr task = queue->AddCall([&]() {
        try {
            QByteArray bytes;
            client->DownloadBytes(QStringLiteral("cancel/big.jpg"), bytes);
            outcome = 3;
        } catch (const ECancel&) {
            // The result is noted for the test, and the exception is thrown on so that the queue
            // still gets it.
            outcome = 1;
            throw;
        } catch (...) {
            outcome = 2;
            throw;
        }
    });
    ASSERT_TRUE(testsupport::waitFor([&] { return receiving.load(); }, 15000));
    task->CancelAsk(false);
    // CancelAsk only asks; the task ends at a later progress step, so the outcome is read only
    // once it is done.
    ASSERT_TRUE(testsupport::waitFor([&] { return task->IsDone(); }, 15000));
    EXPECT_EQ(outcome.load(), 1);
    // The later attempts fail at their first progress step, before any request.
    EXPECT_EQ(count(QStringLiteral("GET"), 1), 1);
    // ECancel may be retried, so the attempts go on and the one pause before the third still takes
    // place.
    EXPECT_EQ(client->pauses.size(), 1u);
}

TEST_F(NetTransferTask, CancelMidUploadLeavesNothingOnTheServer)
{
    const QString local = localFile(QStringLiteral("up.jpg"), 8 * 1024 * 1024);
    std::atomic<bool> halfway{false};
    client->fProgressEvent = [&](TNetTransfer* sender) {
        // Both counters are 0 outside a transfer, so the first test keeps such an event from
        // counting as halfway. The flag makes the hold happen only once.
        if (sender->fBytesToTransfer > 0 && sender->fBytesTransfered > sender->fBytesToTransfer / 2
            && !halfway) {
            // Set before the wait, because the test asks for the cancel only after seeing it. The
            // wait is limited to 10000 rounds of 1 ms, so a cancel that does not come cannot hang
            // the test.
            halfway = true;
            // Hold the transfer here until the cancel was asked.
            for (int i = 0; i < 10000 && !TThreadTaskQueueWithoutThread::TaskToCancel(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    std::atomic<int> outcome{0};
    IThreadTaskPtr task = queue->AddCall([&]() {
        try {
            client->UploadFile(local, QStringLiteral("cancel/up.jpg"), true);
            outcome = 3;
        } catch (const ECancel&) {
            // A failure of another class leaves the outcome at 0, which the check below reports as
            // well.
            outcome = 1;
            throw;
        }
    });
    ASSERT_TRUE(testsupport::waitFor([&] { return halfway.load(); }, 15000));
    task->CancelAsk(false);
    ASSERT_TRUE(testsupport::waitFor([&] { return task->IsDone(); }, 15000));
    EXPECT_EQ(outcome.load(), 1);
    // The progress event is still installed, but halfway is already true, so it does not hold this
    // request.
    EXPECT_EQ(client->FileSize(QStringLiteral("cancel/up.jpg"), false), -1);
    EXPECT_FALSE(QFile::exists(serverFile(QStringLiteral("cancel/up.jpg"))));

    // Taken up again outside the cancelled task: sent whole as new.
    client->fProgressEvent = {};
    client->UploadFile(local, QStringLiteral("cancel/up.jpg"), true);
    EXPECT_EQ(fileBytes(serverFile(QStringLiteral("cancel/up.jpg"))), fileBytes(local));
}

TEST(NetTransferHttps, OperationsOverHttpsWithTheTestCa)
{
    TDemoShopProcess::TOptions options;
    options.https = true;
    TDemoShopProcess shop(options);
    ASSERT_TRUE(shop.Error().isEmpty()) << shop.Error().toStdString();
    const QString server = QStringLiteral("127.0.0.1:") + QString::number(shop.Port());
    TNetTransfer untrusted(QStringLiteral("HTTPS"), server, kLogin, kPassword);
    EXPECT_THROW(untrusted.CheckConnec(), ENetHttpClient);  // the certificate is verified
    TNetTransfer client(QStringLiteral("HTTPS"), server, kLogin, kPassword);
    // The CA file is set before the first request, which is the only difference from the client
    // that failed above.
    client.SetCaFile(shop.CaFile());
    EXPECT_TRUE(client.CheckConnec());
}

} // namespace
