// The SOAP client of the order-transfer service against the demo shop on
// 127.0.0.1: the demo shop checks every request strictly (SOAPAction,
// namespaces, requester, parameter and member order, enumeration names) and
// answers from its fixture, which the parsed records are compared with.
#include "NetHttpDemoShop.h"
#include "SoapFixture.h"

#include "foundation/serializer/XSDateTime.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/LogFile.h"
#include "service/net/NetErrors.h"
#include "service/net/NetHttp.h"
#include "service/soap/SoapRecordCodec.h"
#include "service/soap/SoapResponse.h"
#include "service/soap/VXTLabServiceProxy.h"
#include "service/soap/WebSvcAsker.h"
#include "service/soap/WebSvcProxyFactory.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "interfaces/fakes/FakeMainFrame.h"
#include "testsupport/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// Login of the customer whose record is read back: GetConsumerByLogin() with it must answer the
// record with CustomerId, 9001.
const QString CustomerLogin = QStringLiteral("claire.martin@example.org");
const QString CustomerPassword = QStringLiteral("demo1234");
const QString EnrolLogin = QStringLiteral("PROFILE_HELPER_XY_ZQ");
constexpr int ShopId = 1042;
constexpr int CustomerId = 9001;

// One demo shop process serves the whole suite, while GoogleTest builds a new object of this
// class, with its own proxy and askers, for each test. Fault rules, the call log and posted orders
// live in the shop and so outlast a test. SetUp() clears just the fault rules; tests that look at
// the log or the orders take the last entry.
class SoapService : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shop = std::make_unique<TDemoShopProcess>(); }
    static void TearDownTestSuite() { shop.reset(); }

    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so a shop that did not
        // start shows as its own error text and not as a string of failed calls.
        ASSERT_TRUE(shop->Error().isEmpty()) << shop->Error().toStdString();
        // A rule left by an earlier test, for instance one that ended early through an ASSERT,
        // could otherwise answer this test's calls.
        shop->Control(QStringLiteral("faults/clear"));
        proxy.SetServiceRoot(shop->BaseUrl());
        asker = TWebSvcAsker::Create(CustomerLogin, CustomerPassword);
        enrolAsker = TWebSvcAsker::CopyWithLogin(*asker, EnrolLogin);
    }

    // Reads the call log over the shop's control channel. An answer that is not JSON gives a null
    // document, and from there an empty object and an empty array, so the caller sees no calls
    // instead of an error.
    QJsonArray calls() const
    {
        return QJsonDocument::fromJson(shop->Control(QStringLiteral("log"))).object()[QStringLiteral("calls")].toArray();
    }

    // The fault text of the shop's last call (empty when it was served).
    QString lastFault() const
    {
        // Where this function stands after <<, GoogleTest evaluates it only when the assertion has
        // failed, so passing checks cost no extra request. The log is fetched once into a local,
        // so the test for empty and the access to the last entry see the same list.
        const QJsonArray log = calls();
        return log.isEmpty() ? QString() : log.last().toObject()[QStringLiteral("fault")].toString();
    }

    static std::unique_ptr<TDemoShopProcess> shop;
    TVXTLabServiceProxy proxy;
    std::unique_ptr<Demandeur2> asker;
    std::unique_ptr<Demandeur2> enrolAsker;
};

std::unique_ptr<TDemoShopProcess> SoapService::shop;

TEST_F(SoapService, EndpointIsTheRootFollowedByTheServiceFile)
{
    EXPECT_EQ(proxy.EndpointUrl(), shop->BaseUrl() + QStringLiteral("VXTLabService.svc"));
    EXPECT_EQ(proxy.SoapActionOf(QStringLiteral("ExistLogin")),
              QStringLiteral("http://tempuri.org/IVXTLabService/ExistLogin"));
    // The header value is the action in double quotes. An empty action gives the bare header name
    // with its colon, and an action that already consists of two quotes is passed on unchanged,
    // not quoted once more.
    EXPECT_EQ(THTTPReqResp::SoapActionHeaderLine(QStringLiteral("http://tempuri.org/IVXTLabService/ExistLogin")),
              QStringLiteral("SOAPAction: \"http://tempuri.org/IVXTLabService/ExistLogin\""));
    EXPECT_EQ(THTTPReqResp::SoapActionHeaderLine(QString()), QStringLiteral("SOAPAction:"));
    EXPECT_EQ(THTTPReqResp::SoapActionHeaderLine(QStringLiteral("\"\"")), QStringLiteral("SOAPAction: \"\""));
}

TEST_F(SoapService, EnrolmentChecksAnswerTheServiceVerdict)
{
    EXPECT_TRUE(proxy.IsCodeAssistantCDValid(enrolAsker.get(), QStringLiteral("DEMO-1042"))) << lastFault().toStdString();
    EXPECT_FALSE(proxy.IsCodeAssistantCDValid(enrolAsker.get(), QStringLiteral("NOPE-1")));

    const std::unique_ptr<Photographe2> photographer =
        proxy.GetPhotographerByCodeAssistantCD(enrolAsker.get(), QStringLiteral("DEMO-1042"));
    ASSERT_NE(photographer, nullptr) << lastFault().toStdString();
    QJsonObject expected = demoShopFixture(QStringLiteral("shop"))[QStringLiteral("photographer")].toObject();
    expectRecordMatches(photographer.get(), expected, QStringLiteral("Photographe2"));
    EXPECT_EQ(photographer->PhotMonnaie()->Symbole(), QStringLiteral("€"));
    EXPECT_EQ(photographer->AccountStatus(), PhotographerStatus::enabled);

    // A refused shop code is no record at all, not an error.
    EXPECT_EQ(proxy.GetPhotographerByCodeAssistantCD(enrolAsker.get(), QStringLiteral("NOPE-1")), nullptr);

    EXPECT_TRUE(proxy.ExistLogin(enrolAsker.get(), CustomerLogin));
    EXPECT_FALSE(proxy.ExistLogin(enrolAsker.get(), QStringLiteral("nobody@example.org")));
}

TEST_F(SoapService, ShopAndCustomerRecordsCarryTheFixtureValues)
{
    const std::unique_ptr<Photographe2> photographer = proxy.GetPhotographerById(asker.get(), ShopId);
    ASSERT_NE(photographer, nullptr) << lastFault().toStdString();
    expectRecordMatches(photographer.get(),
                        demoShopFixture(QStringLiteral("shop"))[QStringLiteral("photographer")].toObject(),
                        QStringLiteral("Photographe2"));
    ASSERT_NE(photographer->DateCreation(), nullptr);
    // A QDateTime built from a date and a time alone is in local time. Comparison goes by instant,
    // so a value read as UTC would differ on a machine whose zone is not UTC.
    EXPECT_EQ(photographer->DateCreation()->AsDateTime(), QDateTime(QDate(2019, 3, 14), QTime(9, 30)));

    const std::unique_ptr<Consommateur2> consumer = proxy.GetConsumerByLogin(asker.get(), CustomerLogin);
    ASSERT_NE(consumer, nullptr) << lastFault().toStdString();
    // In the fixture the record lies one level down, under "record" in the account entry. Entry 0
    // has to stay the account of CustomerLogin: with another account first, the comparison fails.
    QJsonObject expected = demoShopFixture(QStringLiteral("accounts"))[QStringLiteral("consumers")]
                               .toArray()[0].toObject()[QStringLiteral("record")].toObject();
    expectRecordMatches(consumer.get(), expected, QStringLiteral("Consommateur2"));
    EXPECT_EQ(consumer->Id(), CustomerId);
    EXPECT_EQ(consumer->TypeCons(), 80);  // a char, read as its code
    EXPECT_EQ(consumer->TypeTarif(), Tarif_TypeTarif::EurosMagasin);
    // The service never answers the password: the member stays unset.
    EXPECT_FALSE(consumer->Password_Specified());
}

TEST_F(SoapService, PrintCatalogueCarriesTheFixtureValues)
{
    const QJsonObject prints = demoShopFixture(QStringLiteral("prints"));
    const TRecordList<Tirage2> formats = proxy.GetConsumerPrints(asker.get(), CustomerId);
    const QJsonArray expectedFormats = prints[QStringLiteral("prints")].toArray();
    // The sizes are compared with a fatal assertion because the loop below indexes both lists by
    // the same i. Order counts as well: record i is held against fixture entry i.
    ASSERT_EQ(formats.size(), expectedFormats.size()) << lastFault().toStdString();
    for (qsizetype i = 0; i < formats.size(); ++i)
        expectRecordMatches(formats[i], expectedFormats[i].toObject(), QStringLiteral("Tirage2[%1]").arg(i));

    // The tariffs are asked for the formats just read, in that order, and the fixture's full
    // tariff list is expected back.
    QList<qint32> ids;
    for (const Tirage2* format : formats)
        ids.append(format->Id());
    const TRecordList<Tarif2> tarifs = proxy.GetPrintsTarifs(asker.get(), ids);
    const QJsonArray expectedTarifs = prints[QStringLiteral("tarifs")].toArray();
    ASSERT_EQ(tarifs.size(), expectedTarifs.size()) << lastFault().toStdString();
    for (qsizetype i = 0; i < tarifs.size(); ++i)
        expectRecordMatches(tarifs[i], expectedTarifs[i].toObject(), QStringLiteral("Tarif2[%1]").arg(i));

    const TRecordList<GroupeProduitPhotographe2> groups = proxy.GetPhotographerProductGroups(
        asker.get(), ShopId, GroupeProduitPhotographe_TypeGroupe::Tirages_TypePapier);
    const QJsonArray expectedGroups =
        prints[QStringLiteral("groups")].toObject()[QStringLiteral("Tirages_TypePapier")].toArray();
    ASSERT_EQ(groups.size(), expectedGroups.size()) << lastFault().toStdString();
    for (qsizetype i = 0; i < groups.size(); ++i)
        expectRecordMatches(groups[i], expectedGroups[i].toObject(), QStringLiteral("Groupe[%1]").arg(i));
    EXPECT_EQ(groups[0]->Type_(), GroupeProduitPhotographe_TypeGroupe::Tirages_TypePapier);

    const TRecordList<Channel2> channels = proxy.GetChannels(asker.get(), ShopId);
    const QJsonArray expectedChannels = demoShopFixture(QStringLiteral("shop"))[QStringLiteral("channels")].toArray();
    ASSERT_EQ(channels.size(), expectedChannels.size()) << lastFault().toStdString();
    for (qsizetype i = 0; i < channels.size(); ++i)
        expectRecordMatches(channels[i], expectedChannels[i].toObject(), QStringLiteral("Channel2[%1]").arg(i));
}

TEST_F(SoapService, LanguagesCarryTheFixtureValues)
{
    const QJsonObject languages = demoShopFixture(QStringLiteral("languages"));
    // The language export speaks with an empty password.
    auto exportAsker = TWebSvcAsker::Create(QString(), QString());
    const TRecordList<LangChoice2> choices = proxy.GetLangChoices(exportAsker.get(), 4);
    const QJsonArray expectedChoices = languages[QStringLiteral("choices")].toArray();
    ASSERT_EQ(choices.size(), expectedChoices.size()) << lastFault().toStdString();
    for (qsizetype i = 0; i < choices.size(); ++i)
        expectRecordMatches(choices[i], expectedChoices[i].toObject(), QStringLiteral("LangChoice2[%1]").arg(i));

    const std::unique_ptr<LangDico2> dico = proxy.GetLangDico(asker.get(), 4, QStringLiteral("fr"), nullptr);
    ASSERT_NE(dico, nullptr) << lastFault().toStdString();
    const QJsonObject expectedDico =
        languages[QStringLiteral("dictionaries")].toObject()[QStringLiteral("4")].toArray()[0].toObject();
    EXPECT_EQ(dico->IsoCode(), QStringLiteral("fr"));
    EXPECT_EQ(dico->LastUpdateLocal(), QDateTime(QDate(2024, 5, 10), QTime(14, 30)));
    const QJsonArray expectedTranslations = expectedDico[QStringLiteral("Translations")].toArray();
    ASSERT_EQ(dico->Translations().size(), expectedTranslations.size());
    for (qsizetype i = 0; i < expectedTranslations.size(); ++i)
        expectRecordMatches(dico->Translations()[i], expectedTranslations[i].toObject(),
                            QStringLiteral("Translation2[%1]").arg(i));

    // A timestamp parameter is written in its schema form.
    TXSDateTime since;
    since.Set(QDate(2024, 1, 1), QTime(0, 0));
    EXPECT_NE(proxy.GetLangDico(asker.get(), 4, QStringLiteral("fr"), &since), nullptr) << lastFault().toStdString();
    // An unknown language is no dictionary.
    EXPECT_EQ(proxy.GetLangDico(asker.get(), 4, QStringLiteral("xx"), nullptr), nullptr);
}

TEST_F(SoapService, OrderPostCarriesTheSetMembersAndLines)
{
    // The members set here have to equal the key list checked further down, so a setter added to
    // this block needs its key there too. Members left alone must not appear in the request.
    Commande2 order;
    order.SetConsommateurId(CustomerId);
    // The characters <, > and & have to be escaped in the request and restored from the answer;
    // posted->Reference() is compared with this very text below.
    order.SetReference(QStringLiteral("Summer <prints> & more"));
    order.SetNumeroVersion(asker->Version());
    order.SetType_(Commande_TypeCommande::Tirages);
    order.SetFraisDePort(4.9);
    auto* date = new TXSDateTime();
    date->Set(QDate(2024, 6, 1), QTime(10, 20, 30));
    order.SetDateCommande(date);

    QList<LigneDeCommande2*> lines;
    for (int i = 0; i < 2; ++i) {
        auto* line = new LigneDeCommande2();
        line->SetTirageId(101 + i);
        line->SetQuantite(3 + i);
        line->SetNomFichier(QStringLiteral("IMG_%1.jpg").arg(i));
        line->SetTailleImage(qint64(5) * 1024 * 1024 * 1024 + i);
        auto* coefficient = new TXSDecimal();
        // Given as text because a double of this size is commonly printed as 1e-05, and the
        // schema's decimal type allows no exponent.
        coefficient->SetDecimalString(QStringLiteral("0.00001"));
        line->SetCoefficientPrix(coefficient);
        lines.append(line);
    }
    TRecordList<LigneDeCommande2> ownedLines(lines);

    const std::unique_ptr<Commande2> posted = proxy.PasserCommande(asker.get(), &order, lines);
    ASSERT_NE(posted, nullptr) << lastFault().toStdString();
    EXPECT_GT(posted->Id(), 0);
    EXPECT_EQ(posted->Numero(), QStringLiteral("DEMO-%1").arg(posted->Id()));
    EXPECT_EQ(posted->SoldePacks(), 3);
    EXPECT_EQ(posted->Reference(), order.Reference());
    EXPECT_EQ(posted->Type_(), Commande_TypeCommande::Tirages);
    // Presence is reported apart from the value, so a member missing from the answer can be told
    // from one that was sent with a default value.
    EXPECT_FALSE(posted->CmdExpress_Specified());

    // The answer alone cannot show what was sent, so the shop is asked for the order it stored.
    // Orders of other tests may be in the list too, which is why the last one is taken.
    const QJsonArray orders =
        QJsonDocument::fromJson(shop->Control(QStringLiteral("orders"))).object()[QStringLiteral("orders")].toArray();
    ASSERT_FALSE(orders.isEmpty());
    const QJsonObject stored = orders.last().toObject();
    const QJsonObject storedOrder = stored[QStringLiteral("order")].toObject();
    // Exactly the members that were set.
    EXPECT_EQ(storedOrder.keys(), (QStringList{QStringLiteral("ConsommateurId"), QStringLiteral("DateCommande"),
                                               QStringLiteral("FraisDePort"), QStringLiteral("NumeroVersion"),
                                               QStringLiteral("Reference"), QStringLiteral("Type")}));
    EXPECT_EQ(storedOrder[QStringLiteral("DateCommande")].toString(), QStringLiteral("2024-06-01T10:20:30"));
    const QJsonArray storedLines = stored[QStringLiteral("lignes")].toArray();
    ASSERT_EQ(storedLines.size(), 2);
    // The second line, made with i = 1: format 101 + 1 = 102, quantity 3 + 1 = 4. Checking this
    // one also shows that the lines keep their order and their own values.
    const QJsonObject line1 = storedLines[1].toObject();
    EXPECT_EQ(line1[QStringLiteral("TirageId")].toInt(), 102);
    EXPECT_EQ(line1[QStringLiteral("Quantite")].toInt(), 4);
    // toString() gives an empty string for a JSON number, so this also requires the shop to have
    // kept the decimal as text.
    EXPECT_EQ(line1[QStringLiteral("CoefficientPrix")].toString(), QStringLiteral("0.00001"));
    // toInteger() reads 64 bits; toInt() would answer its default, 0, for a value beyond the int
    // range.
    EXPECT_EQ(line1[QStringLiteral("TailleImage")].toInteger(), qint64(5) * 1024 * 1024 * 1024 + 1);
}

// ---------------------------------------------------------------- failures

struct TFailureCase {
    const char* name;
    // The fault rule in JSON, sent to the shop as it stands: "op" names the operation it applies
    // to and "kind" the way the answer is spoilt.
    const char* rule;
    bool netError;
    const char* message;  // start of the message
};

TEST_F(SoapService, FailedAnswersRaiseAndAreClassified)
{
    // Status and body decide together. A fault with status 500 carries the service's own text and
    // is no network error; a fault with 503 counts as a failed exchange, and one with 200 as an
    // invalid answer. 204 fails although it is a success status. Broken or cut XML is an invalid
    // answer too, not a network error.
    const TFailureCase cases[] = {
        // A fault is the service's own error; only a failed exchange is a network error.
        {"fault 500", R"({"op": "ExistLogin", "kind": "soap-fault", "message": "Boom"})", false, "Boom"},
        {"500 without a fault", R"({"op": "ExistLogin", "kind": "status", "status": 500, "contentType": "text/xml", "body": "<x/>"})",
         true, "HTTP request has failed:\nError status: 500 - Internal Server Error"},
        {"503 with a fault", R"({"op": "ExistLogin", "kind": "soap-fault", "status": 503, "message": "Busy"})", true,
         "HTTP request has failed:\nError status: 503 - Service Unavailable"},
        {"204", R"({"op": "ExistLogin", "kind": "status", "status": 204})", true,
         "HTTP request has failed:\nError status: 204 - No Content"},
        {"empty body", R"({"op": "ExistLogin", "kind": "empty"})", true, "Invalid HTTP Response: Length is 0"},
        {"html", R"({"op": "ExistLogin", "kind": "content-type"})", true,
         "Received content of invalid Content-Type setting: text/html; charset=utf-8 - SOAP expects \"text/xml\""},
        {"plain", R"({"op": "ExistLogin", "kind": "body", "contentType": "TEXT/PLAIN", "body": "x"})", true,
         "Received content of invalid Content-Type setting: TEXT/PLAIN - SOAP expects \"text/xml\""},
        {"malformed", R"({"op": "ExistLogin", "kind": "malformed"})", false, "Invalid SOAP answer to ExistLogin"},
        {"fault 200", R"({"op": "ExistLogin", "kind": "soap-fault", "status": 200, "message": "Late"})", false,
         "Invalid SOAP answer to ExistLogin: SOAP fault: Late"},
        {"truncated", R"({"op": "ExistLogin", "kind": "truncate", "bytes": 120})", false,
         "Invalid SOAP answer to ExistLogin"},
    };
    for (const TFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        shop->Fault(QByteArray(c.rule));
        try {
            proxy.ExistLogin(enrolAsker.get(), CustomerLogin);
            // ADD_FAILURE() records the failure and goes on, so a call that wrongly succeeds does
            // not keep the remaining cases from running.
            ADD_FAILURE() << "no exception";
        } catch (const EappBase& e) {
            EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.message)))
                << e.ClassName().toStdString() << ": " << e.Message().toStdString();
            EXPECT_EQ(isNetError(e), c.netError) << e.ClassName().toStdString();
        }
        // The rules in this table all name ExistLogin, so one left in place could answer for the
        // next case or for the served call at the end.
        shop->Control(QStringLiteral("faults/clear"));
    }
    // The next call is served again.
    EXPECT_TRUE(proxy.ExistLogin(enrolAsker.get(), CustomerLogin));
}

TEST_F(SoapService, NilAndAbsentResultsAreEmptyResults)
{
    // A result can be missing in two ways, marked nil or left out. The three rules name different
    // operations, so they need no clearing in between. A record comes back as null, a list as
    // empty and a bool as false, none of them as an exception.
    shop->Fault(R"({"op": "GetPhotographerById", "kind": "nil"})");
    EXPECT_EQ(proxy.GetPhotographerById(asker.get(), ShopId), nullptr);
    shop->Fault(R"({"op": "GetChannels", "kind": "absent"})");
    EXPECT_TRUE(proxy.GetChannels(asker.get(), ShopId).isEmpty());
    shop->Fault(R"({"op": "ExistLogin", "kind": "absent"})");
    EXPECT_FALSE(proxy.ExistLogin(enrolAsker.get(), CustomerLogin));
}

TEST_F(SoapService, ServiceRefusalIsTheServicesErrorAndNoNetworkError)
{
    auto wrong = TWebSvcAsker::Create(CustomerLogin, QStringLiteral("not-the-password"));
    try {
        // The handler below takes just ESoapFault: another exception would leave the test body,
        // and GoogleTest would report it as a failure.
        proxy.GetConsumerByLogin(wrong.get(), CustomerLogin);
        ADD_FAILURE() << "no exception";
    } catch (const ESoapFault& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Access denied: invalid login or password"));
        EXPECT_FALSE(isNetError(e));
    }
    EXPECT_EQ(lastFault(), QStringLiteral("Access denied: invalid login or password"));
    // The same proxy serves the next call.
    EXPECT_NE(proxy.GetConsumerByLogin(asker.get(), CustomerLogin), nullptr);
}

TEST_F(SoapService, RefusedConnectionIsANetworkError)
{
    // A process of its own, since stopping the shared one would take it from the tests that
    // follow. The address is read while this process runs; after Stop() the port has no listener,
    // so the connection is refused.
    TDemoShopProcess stopped;
    ASSERT_TRUE(stopped.Error().isEmpty());
    const QString root = stopped.BaseUrl();
    stopped.Stop();
    proxy.SetServiceRoot(root);
    try {
        proxy.ExistLogin(enrolAsker.get(), CustomerLogin);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_TRUE(isNetError(e)) << e.what();
    }
}

TEST_F(SoapService, PlainHttpToAnotherComputerIsRefusedBeforeSending)
{
    // An address from a block reserved for documentation, so no real computer is meant. The
    // exception type makes the difference: a request that had gone out would end in a connection
    // failure or a timeout, not in ENetHttpRefusedUrl.
    proxy.SetServiceRoot(QStringLiteral("http://192.0.2.1/"));
    EXPECT_THROW(proxy.ExistLogin(enrolAsker.get(), CustomerLogin), ENetHttpRefusedUrl);
}

TEST_F(SoapService, EachWorkerCallsThroughItsOwnProxyAndACancelStopsTheCall)
{
    // The factory belongs to the class TThreadTaskQueue and not to one queue, so it is installed
    // before the queue works and taken out again on the last line.
    InstallWebSvcProxyFactory();
    TFakeMainFrame mainFrame;
    // The queue gets its proxies without the test making them; this hook is where they are pointed
    // at the demo shop. It needs no capture because shop is a static member.
    mainFrame.onWebSvcInit = [](const std::shared_ptr<IVXTLabService>& made) {
        made->SetServiceRoot(shop->BaseUrl());
    };
    TThreadTaskQueue queue(qApp, &mainFrame, QStringLiteral("Soap Queue"));
    bool valid = false;
    QString endpoint;
    // The call runs on a worker and writes to locals of the test by reference, so valid and
    // endpoint are read only once the task is done. GetWebSvcVXT() is called inside the task, to
    // get the proxy belonging to that worker.
    IThreadTaskPtr task = queue.AddCall([&]() {
        valid = queue.GetWebSvcVXT()->IsCodeAssistantCDValid(enrolAsker.get(), QStringLiteral("DEMO-1042"));
        endpoint = queue.GetWebSvcVXT()->EndpointUrl();
    });
    ASSERT_TRUE(testsupport::waitFor([&]() { return task->IsDone(); }, 10000));
    EXPECT_TRUE(valid);
    EXPECT_EQ(endpoint, shop->BaseUrl() + QStringLiteral("VXTLabService.svc"));

    // A slow answer stops at the next chunk once the task is cancelled.
    shop->Fault(R"({"op": "ExistLogin", "kind": "slow", "delay": 20})");
    std::atomic<bool> started{false};
    std::atomic<bool> cancelled{false};
    task = queue.AddCall([&]() {
        // Set just before the call, so it tells that the task runs and not that the request is
        // out; the pause of 300 ms further down gives the call time to reach the slow answer.
        started = true;
        try {
            queue.GetWebSvcVXT()->ExistLogin(enrolAsker.get(), CustomerLogin);
        } catch (const ECancel&) {
            cancelled = true;
            // Passed on so that the queue sees the cancellation too; the local flag records that
            // it came out of the service call.
            throw;
        }
    });
    ASSERT_TRUE(testsupport::waitFor([&]() { return started.load(); }, 10000));
    QThread::msleep(300);
    task->CancelAsk(false);
    // Well before the answer's 20 seconds.
    ASSERT_TRUE(testsupport::waitFor([&]() { return task->IsDone(); }, 10000));
    EXPECT_TRUE(cancelled.load());
    TThreadTaskQueue::SetWebSvcProxyFactory(nullptr);
}

// ---------------------------------------------------------------- password

TEST_F(SoapService, PasswordIsWrappedAndNeverTraced)
{
    EXPECT_EQ(asker->Password(), TAppTools::ServicePasswordPrefix() + CustomerPassword
                                     + TAppTools::ServicePasswordSuffix());
    EXPECT_EQ(asker->Version(), TAppTools::GetAppWebSvcVersionStr());
    EXPECT_TRUE(asker->Version().endsWith(QStringLiteral("osx")));
    EXPECT_FALSE(asker->CodeLangue_Specified());
    EXPECT_TRUE(TWebSvcAsker::Create(CustomerLogin, QString())->Password_Specified());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TLogFile::GlobalOpen(dir.filePath(QStringLiteral("logs")), LOG_DEBUG, 3, QStringLiteral("test"), true);
    // Served calls, a refusal, and failed answers whose bodies echo the
    // password (as a careless service might).
    EXPECT_NE(proxy.GetConsumerByLogin(asker.get(), CustomerLogin), nullptr);
    // The & and < are written as entities in XML, so the password looks different there; hiding
    // the plain text alone would miss that form.
    auto wrong = TWebSvcAsker::Create(CustomerLogin, QStringLiteral("Secr3t&<pw>"));
    EXPECT_THROW(proxy.GetConsumerByLogin(wrong.get(), CustomerLogin), ESoapFault);
    struct TEcho {
        const Demandeur2* requester;
        QByteArray body;
    };
    const TEcho echoes[] = {
        {asker.get(), "<x>" + asker->Password().toUtf8() + " " + CustomerPassword.toUtf8() + "</x>"},
        {wrong.get(), "<x>kQ7Secr3t&amp;&lt;pw&gt;7Qk Secr3t&amp;&lt;pw&gt;</x>"},
        {wrong.get(), "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                      "<faultcode>s:Client</faultcode><faultstring>No Secr3t&amp;&lt;pw&gt; here</faultstring>"
                      "</s:Fault></s:Body></s:Envelope>"},
    };
    for (const TEcho& echo : echoes) {
        const QJsonObject rule{{QStringLiteral("op"), QStringLiteral("GetConsumerByLogin")},
                               {QStringLiteral("kind"), QStringLiteral("status")},
                               {QStringLiteral("status"), 500},
                               {QStringLiteral("contentType"), QStringLiteral("text/xml")},
                               {QStringLiteral("body"), QString::fromUtf8(echo.body)}};
        shop->Fault(QJsonDocument(rule).toJson());
        try {
            proxy.GetConsumerByLogin(echo.requester, CustomerLogin);
            ADD_FAILURE() << "no exception";
        } catch (const EappBase& e) {
            EXPECT_FALSE(e.Message().contains(CustomerPassword));
            EXPECT_FALSE(e.Message().contains(QStringLiteral("Secr3t")));
        }
    }
    TLogFile::GlobalClose();

    QByteArray traced;
    const QDir logs(dir.filePath(QStringLiteral("logs")));
    for (const QString& name : logs.entryList(QDir::Files)) {
        QFile file(logs.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        traced += file.readAll();
    }
    // These two positive checks are needed: over an empty or missing log the checks for absent
    // passwords would pass without proving anything.
    EXPECT_TRUE(traced.contains("GetConsumerByLogin")) << "no trace written";
    EXPECT_TRUE(traced.contains("HTTPCheck(code=500)")) << "the failed answer was not traced";
    EXPECT_FALSE(traced.contains(CustomerPassword.toUtf8()));
    // Secr3t is the part of the password that escaping leaves alone, so one search finds the
    // plain, the escaped and the wrapped form.
    EXPECT_FALSE(traced.contains("Secr3t"));
}

} // namespace
