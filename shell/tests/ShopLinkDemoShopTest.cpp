// The main window connected to the demo shop: the requester sent after a
// login, the catalogue loading family after family (and failing), the shop's
// logo in the top bar, its message, and the privacy policy asked once per
// change of the policy.
#include "ShopLinkSupport.h"

#include "NetHttpDemoShop.h"
#include "foundation/lang/LangTexts.h"
#include "interfaces/records/ServiceRecords.h"
#include "service/catalog/ShopConnection.h"
#include "service/soap/WebSvcProxyFactory.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"
#include "testsupport/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

namespace {

const QString Login = QStringLiteral("claire.martin@example.org");

// The families of the home screen, and what each read at every product
// visibility event.
class TVisibilityRecorder : public IMainObserver {
public:
    explicit TVisibilityRecorder(IMainFrame* main) : fMain(main) {}
    // The event and its parameter are ignored: each raise reads every family again from the
    // window. A mode is stored only when it differs from the family's last one, so visible over
    // four events is kept once, while visible, loading, visible is kept as three entries.
    void OnObservedEventRaised(TMainObservedEvent, const TMainEventParam&) override
    {
        for (int family = pvt_common; family <= pvt_all; ++family) {
            const TProductVisibilityMode mode = fMain->getProductVisibility(TProductVisibilityType(family));
            std::vector<TProductVisibilityMode>& seen = fSeen[family];
            if (seen.empty() || seen.back() != mode)
                seen.push_back(mode);
        }
    }
    // Indexed by the family's own enum value, hence the extra slot that makes pvt_all a valid
    // index.
    std::vector<TProductVisibilityMode> fSeen[pvt_all + 1];

private:
    // Not owned. The test unregisters the recorder while the window still lives, so the pointer is
    // not used after it.
    IMainFrame* fMain;
};

// What every product visibility event showed: each family's mode, and
// whether the catalogue part of each family shown was already in place.
class TVisibilityEventLog : public IMainObserver {
public:
    explicit TVisibilityEventLog(TMainNavi* main) : fMain(main) {}
    // Writes one line per event, such as "2 2 1 1 1 2 1", then compares the families shown with
    // the parts the root reports as loaded. The size is read after the line was added, so event
    // numbers in fShownBeforeItsPart start at 1.
    void OnObservedEventRaised(TMainObservedEvent, const TMainEventParam&) override
    {
        QStringList modes;
        for (int family = pvt_common; family <= pvt_all; ++family)
            modes << QString::number(fMain->getProductVisibility(TProductVisibilityType(family)));
        fEvents << modes.join(QLatin1Char(' '));
        std::shared_ptr<TShopInfo> root = fMain->GetWebSvcShopInfo();
        auto shownWithout = [&](TProductVisibilityType family, bool loaded) {
            return fMain->getProductVisibility(family) == pvm_visible && !loaded;
        };
        // Without a root there are no loaded flags to compare with; the line of modes is kept all
        // the same.
        if (!root)
            return;
        // Card, photo product and calendar come with one part, so all three are held against
        // ProdTplLoaded(). An event is noted once, however many of its families were shown too
        // early.
        if (shownWithout(pvt_common, root->CommonLoaded()) || shownWithout(pvt_print, root->ProdPrintLoaded())
            || shownWithout(pvt_book, root->ProdBookLoaded()) || shownWithout(pvt_card, root->ProdTplLoaded())
            || shownWithout(pvt_photoprod, root->ProdTplLoaded()) || shownWithout(pvt_calendar, root->ProdTplLoaded()))
            fShownBeforeItsPart << fEvents.size();
    }
    QStringList fEvents;
    QList<int> fShownBeforeItsPart;

private:
    TMainNavi* fMain;
};

} // namespace

class ShopLinkDemoShopTest : public ShopLinkTest {
protected:
    // Hides the base's function of the same name, so it calls it first. One shop process serves
    // the whole suite: SetUp clears only its faults, so a test that changes the shop's records has
    // to think of the tests after it.
    static void SetUpTestSuite()
    {
        ShopLinkTest::SetUpTestSuite();
        fShop = std::make_unique<TDemoShopProcess>();
        InstallWebSvcProxyFactory();
    }
    static void TearDownTestSuite() { fShop.reset(); }

    void SetUp() override
    {
        // Has to come first: it creates fSettings, which the lines below fill in.
        ShopLinkTest::SetUp();
        // A shop that didn't start ends SetUp here. GoogleTest then skips the test's body but
        // still runs TearDown.
        ASSERT_TRUE(fShop->Error().isEmpty()) << fShop->Error().toStdString();
        fShop->Control(QStringLiteral("faults/clear"));
        fSettings->SetServerUrl(fShop->BaseUrl());
        fSettings->SetLogin(Login);
        fSettings->SetPassword(QStringLiteral("demo1234"));
        // Static, so it holds for every TShopInfo in the program and not just for this test's. The
        // short delay keeps the tests with failing calls quick; TearDown puts 500 back.
        TShopInfo::SetLoadRetryFirstDelayMs(1);
    }

    void TearDown() override
    {
        TShopInfo::SetLoadRetryFirstDelayMs(500);
        ShopLinkTest::TearDown();
    }

    // The connection step's work: the catalogue root from the service, then
    // the window's reaction, then the background load to its end.
    void connect()
    {
        TMainNavi& window = *fWindow;
        // The connection runs as a task of the web-service queue, so the window must come from
        // open(true). The lambda holds the window by reference, which is why the task is waited
        // for before anything else happens to the window.
        IThreadTaskPtr task = window.WebSvcQueue()->AddCall([&window]() { TShopConnection::AsyncConnect(window.WebSvcQueue()); });
        ASSERT_TRUE(testsupport::waitFor([&]() { return task->IsDone(); }, 30000));
        // The load task below is fetched through the root, so a missing root has to stop the
        // helper here. An ASSERT_ leaves connect() only, not the test that called it.
        ASSERT_NE(window.GetWebSvcShopInfo(), nullptr);
        window.onCtrlConnected();
        IThreadTaskPtr load = window.GetWebSvcShopInfo()->productInfoTask();
        // Done also covers a load in which parts failed: the tests with faults pass through here
        // and look at the families afterwards. A null task never counts as done, so the wait runs
        // out instead of dereferencing it.
        ASSERT_TRUE(testsupport::waitFor([&]() { return load && load->IsDone(); }, 60000));
    }

    // Fetches the shop's log anew at each call, so it can be polled. A reply that isn't JSON, or
    // has no "calls", gives an empty array, and a loop over it simply doesn't run.
    QJsonArray calls() const
    {
        return QJsonDocument::fromJson(fShop->Control(QStringLiteral("log"))).object()[QStringLiteral("calls")].toArray();
    }

    // Works on a copy and sets the login last, so the change goes to the customer the fixture logs
    // in with, whatever the caller passed. The shop process outlives the test, and nothing in
    // TearDown takes the change back.
    void changeConsumer(const QJsonObject& change) const
    {
        QJsonObject body = change;
        body[QStringLiteral("login")] = Login;
        fShop->Control(QStringLiteral("consumer"), QJsonDocument(body).toJson());
    }

    // Goes through a mouse event, as a user would. Button 1 closes the shop's message but means
    // Disagree on the privacy question; button 2 is Agree there.
    void clickMessageButton(const char* name)
    {
        auto* button = child<QPushButton>(fWindow.get(), QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Shared by all tests of the suite and ended in TearDownTestSuite, not left to the destruction
    // of statics at exit.
    static std::unique_ptr<TDemoShopProcess> fShop;
};

std::unique_ptr<TDemoShopProcess> ShopLinkDemoShopTest::fShop;

TEST_F(ShopLinkDemoShopTest, CatalogueLoadsFamilyAfterFamilyAndShowsTheShop)
{
    TMainNavi& window = open(true);
    auto recorder = std::make_shared<TVisibilityRecorder>(&window);
    window.EventObserverRegister(recorder, moe_productVisibility);
    // Cleared right before connecting, so the calls counted below belong to this connection.
    fShop->Control(QStringLiteral("log/clear"));
    connect();
    window.EventObserverUnregister(recorder, moe_productVisibility);

    // Every call carried the requester of the login, which the shop checked.
    int soapCalls = 0;
    for (const QJsonValue& value : calls()) {
        const QJsonObject call = value.toObject();
        if (call[QStringLiteral("kind")].toString() != QStringLiteral("soap"))
            continue;
        ++soapCalls;
        EXPECT_EQ(call[QStringLiteral("login")].toString(), Login) << call[QStringLiteral("op")].toString().toStdString();
        // The status is optional in an entry: a missing one passes, one that is there has to be
        // 200.
        EXPECT_FALSE(call.contains(QStringLiteral("status")) && call[QStringLiteral("status")].toInt() != 200);
    }
    // Keeps the loop above from passing on a log with no SOAP call in it.
    EXPECT_GT(soapCalls, 5);

    // What each family must go through. Hidden may come first, if an event was raised before the
    // load began, and is then dropped: hidden, loading, visible passes like loading, visible, but
    // an error or a second loading in between does not.
    const std::vector<TProductVisibilityMode> loaded{pvm_loading, pvm_visible};
    for (int family = pvt_common; family <= pvt_all; ++family) {
        std::vector<TProductVisibilityMode> seen = recorder->fSeen[family];
        if (!seen.empty() && seen.front() == pvm_hidden)
            seen.erase(seen.begin());
        EXPECT_EQ(seen, loaded) << family;
    }
    EXPECT_EQ(window.KDConnectionMode(), 10);
    EXPECT_EQ(window.ConnecStatus(), 17);
    // The size follows from the two numbers in brackets: 16384 / 300 is 54.61 inches, times 25.4
    // is 1387.18, shown as 1387.
    EXPECT_EQ(window.ConnecStatusText(),
              QStringLiteral("Quindra is connected to the server.\nPrint size limit: 1387mm (16384px / 300dpi)"));

    // Prices in the shop's currency, rounded in its tax mode.
    EXPECT_EQ(window.priceToStr(true, Currency::fromString(QStringLiteral("12.5"))).replace(QLatin1Char(','), QLatin1Char('.')),
              QStringLiteral("12.50 \u20ac"));
    // The half cent goes up. The amount is given as text, because 1.005 as a double lies slightly
    // below the half.
    EXPECT_EQ(window.priceRound(Currency::fromString(QStringLiteral("1.005"))), Currency::fromString(QStringLiteral("1.01")));
    EXPECT_TRUE(window.isQDRfeatureOk(QStringLiteral("OrigImage")));
    EXPECT_TRUE(window.GetWebSvcFrontPrintActivated());
    EXPECT_TRUE(window.checkPhotographer());

    // The logo in the top bar in place of the application's name.
    EXPECT_TRUE(window.HasPhotographerLogo());
    // A child widget reports isVisible() as true only once its window is shown, so this comes
    // before the checks on the logo and the name.
    window.show();
    window.updateTopBarInfo();
    QWidget* logo = child<QWidget>(&window, QStringLiteral("layoutlogo"));
    EXPECT_TRUE(logo->isVisible());
    EXPECT_FALSE(child<QWidget>(&window, QStringLiteral("textapp1"))->isVisible());
    // Renders the window at once, so the logo has been painted by the time
    // PhotographerLogoPainted() is read, with no wait for a paint event.
    window.grab();
    EXPECT_FALSE(window.PhotographerLogoPainted().isNull());
    EXPECT_LE(window.PhotographerLogoPainted().height(), logo->height());

    // The shop's message, then the policy changed since the customer's
    // acceptance.
    runGui(1);
    EXPECT_EQ(shownMessage(), QStringLiteral("Message from Studio Lumi\u00e8re (demo) :\n\n"
                                             "Welcome to the demo shop: nothing you order here is printed."));
    EXPECT_EQ(fSettings->KioskReceiptCopyNumber(), 2);
    EXPECT_EQ(fSettings->KioskTurnOverTimer(), 180);
}

// The screens hear of each catalogue part once, with all of its families,
// once the part is in place; in the order of the load, whether the parts
// come from the service or, at the next start, from their cache files.
TEST_F(ShopLinkDemoShopTest, EachPartIsAnnouncedOnceWithItsFamiliesInTheLoadsOrder)
{
    // Modes of common, print, card, designer print, calendar, book and all
    // (hidden 0, loading 1, visible 2).
    const QStringList expected{QStringLiteral("1 1 1 1 1 1 1"), QStringLiteral("2 1 1 1 1 1 1"),
                               QStringLiteral("2 2 1 1 1 1 1"), QStringLiteral("2 2 1 1 1 2 1"),
                               QStringLiteral("2 2 2 2 2 2 1"), QStringLiteral("2 2 2 2 2 2 2")};
    QStringList actionsSeen;
    // Both rounds share the settings and their folders, since open() replaces only the window.
    // That is how the second round finds the cache files of the first.
    for (const char* start : {"first start", "start from the cache"}) {
        TMainNavi& window = open(true);
        auto log = std::make_shared<TVisibilityEventLog>(&window);
        window.EventObserverRegister(log, moe_productVisibility);
        connect();
        window.EventObserverUnregister(log, moe_productVisibility);
        // Compares the whole list, so an extra event fails even if it changes no mode. From the
        // third line to the fourth only book turns to 2; in the fifth, card, designer print and
        // calendar turn together; "all" follows alone in the last.
        EXPECT_EQ(log->fEvents, expected) << start;
        EXPECT_TRUE(log->fShownBeforeItsPart.isEmpty()) << start << ": event " << log->fShownBeforeItsPart.value(0);
        QStringList actions;
        // Makes one line such as "ActionCart=1" per action and joins them, so two starts compare
        // as plain text and a mismatch names the action.
        for (const char* name : {"ActionLoadOrder", "ActionPriceFile", "ActionCgu", "ActionCgv", "ActionPrivacyPolicy",
                                 "ActionShopInfo", "ActionCart"})
            actions << QLatin1String(name) + (child<QAction>(&window, QLatin1String(name))->isEnabled() ? QStringLiteral("=1")
                                                                                                      : QStringLiteral("=0"));
        actionsSeen << actions.join(QLatin1Char(' '));
        // Runs at most one GUI task and closes the popups, before the next round's open() destroys
        // this window.
        runGui(1);
        window.popupCloseAll();
    }
    // The menus offer the same after a start from the cache as after the first.
    EXPECT_EQ(actionsSeen.value(1), actionsSeen.value(0));
    // The comparison above would also hold with the cart off both times, so its state is checked
    // by itself.
    EXPECT_TRUE(actionsSeen.value(0).contains(QStringLiteral("ActionCart=1"))) << actionsSeen.value(0).toStdString();
}

TEST_F(ShopLinkDemoShopTest, FailingPartsShowTheirFamiliesInError)
{
    // Only this one call fails, and the fault is set before connect() so that the load meets it.
    // The load still runs to its end: book ends in error, the other parts arrive.
    fShop->Fault(R"({"op": "GetPhotographerAlbumsTarifs", "kind": "soap-fault", "status": 500, "message": "down"})");
    TMainNavi& window = open(true);
    connect();
    EXPECT_EQ(window.getProductVisibility(pvt_book), pvm_error);
    // pvt_all is in this list too: a part that failed doesn't keep it from becoming visible, and
    // the cart is enabled.
    for (TProductVisibilityType family : {pvt_common, pvt_print, pvt_card, pvt_photoprod, pvt_calendar, pvt_all})
        EXPECT_EQ(window.getProductVisibility(family), pvm_visible) << family;
    EXPECT_TRUE(child<QAction>(&window, QStringLiteral("ActionCart"))->isEnabled());
}

// The common part fails: every family the shop offers shows the error, and
// the cart stays off.
TEST_F(ShopLinkDemoShopTest, FailingCommonPartShowsEveryFamilyInError)
{
    fShop->Fault(R"({"op": "GetConsumerByLogin", "kind": "soap-fault", "status": 500, "message": "down"})");
    TMainNavi& window = open(true);
    // The root and a finished load are still expected with this fault, so the failure is read from
    // the families and not from a missing root.
    connect();
    for (TProductVisibilityType family : {pvt_common, pvt_print, pvt_card, pvt_photoprod, pvt_calendar, pvt_book})
        EXPECT_EQ(window.getProductVisibility(family), pvm_error) << family;
    // Looser than the check above: pvt_all must not be visible, but which other mode it ends in is
    // left open.
    EXPECT_NE(window.getProductVisibility(pvt_all), pvm_visible);
    EXPECT_FALSE(child<QAction>(&window, QStringLiteral("ActionCart"))->isEnabled());
    EXPECT_FALSE(window.HasPhotographerLogo() && child<QWidget>(&window, QStringLiteral("layoutlogo"))->isVisible());
}

// Asked when the policy changed after the customer's acceptance; accepted,
// not asked again until the policy changes once more.
TEST_F(ShopLinkDemoShopTest, PrivacyPolicyIsAskedOncePerChange)
{
    changeConsumer({{QStringLiteral("record"), QJsonObject{{QStringLiteral("PrivacyPolicyAcceptDate"),
                                                            QStringLiteral("2024-02-01T12:00:00")}}},
                    {QStringLiteral("boot"), QJsonObject{{QStringLiteral("PrivacyPolicyModifDate"),
                                                          QStringLiteral("2024-01-15T00:00:00")}}}});
    // Goes through the messages one by one: true as soon as the policy's question is shown, false
    // when no message is left or three were clicked away. The question itself stays open, so the
    // caller can answer it with either button.
    const auto policyAsked = [this]() {
        runGui();
        QString message;
        for (int i = 0; i < 3; ++i) {
            message = shownMessage();
            if (message.contains(ltxtIfYouHaveReadAndAgreeThePrivacy.Text()))
                return true;
            if (message.isEmpty())
                return false;
            clickMessageButton("ButtonPopUpMsgBox1"); // the shop's message
            runGui();
        }
        return false;
    };
    {
        // The reference stays inside this block, because the next open() destroys the window it
        // names.
        TMainNavi& window = open(true);
        connect();
        ASSERT_TRUE(policyAsked());
        // Emptied before the click, so the call looked for below can only stem from this answer.
        fShop->Control(QStringLiteral("log/clear"));
        clickMessageButton("ButtonPopUpMsgBox2"); // Agree
        ASSERT_TRUE(testsupport::waitFor([&]() {
            for (const QJsonValue& call : calls())
                if (call.toObject()[QStringLiteral("op")].toString() == QStringLiteral("ModifyConsumerPrivacyPolicyDate"))
                    return true;
            return false;
        }, 10000));
        // The call in the shop's log doesn't prove that the window has dealt with the reply. The
        // trace line does, and it is waited for before the window is disconnected.
        EXPECT_TRUE(testsupport::waitFor([&]() { return traced().contains(QStringLiteral("privacyPolicyAccepted: done")); }));
        window.onCtrlDisconnected();
    }
    // Accepted on the day of the change: not asked again.
    open(true);
    connect();
    EXPECT_FALSE(policyAsked());
    // No question on screen could also mean that no check took place; this line shows that it ran
    // and found nothing new.
    EXPECT_TRUE(traced().contains(QStringLiteral("TMainNavi.privacyPolicyCheck: no change")));

    // A new policy: asked again; refused, back to the connection step.
    changeConsumer({{QStringLiteral("boot"), QJsonObject{{QStringLiteral("PrivacyPolicyModifDate"),
                                                          QStringLiteral("2025-03-01T00:00:00")}}}});
    TMainNavi& window = open(true);
    connect();
    ASSERT_TRUE(policyAsked());
    clickMessageButton("ButtonPopUpMsgBox1"); // Disagree
    // Refusing drops the catalogue root, while the window still has an order to work on.
    EXPECT_EQ(window.GetWebSvcShopInfo(), nullptr);
    EXPECT_EQ(window.ConnecStatus(), 19);
    EXPECT_NE(window.GetOrder(), nullptr);
}

// Whether the shop takes orders, from its account state, the kiosk's
// connection mode and the customer's payment; a refusal is told.
TEST_F(ShopLinkDemoShopTest, ShopTakesOrdersByItsAccountState)
{
    // One row of the table: what the shop and customer records are set to, and what the window
    // should then answer and say.
    struct Case {
        const char* status;
        bool active;
        // Sent to the shop as a JSON number, so the letter travels as its character code: 'N' as
        // 78.
        int kioskLetter;
        const char* tariff;
        bool takes;
        QString told;
    };
    const QString shopName = QStringLiteral("Studio Lumi\u00e8re (demo)");
    const QString refused = QStringLiteral("Currently this shop cannot take any internet order. Please contact the shop for "
                                           "details.\n") + shopName;
    // "enabled" takes orders even with the active flag off, while "novalue" leaves the decision to
    // that flag. "locked" depends on the kiosk letter: 'L' passes, 'I' is refused. "disabled"
    // refuses an active account. The last row has a good account and is refused for its payment,
    // with a text of its own.
    const Case cases[] = {
        {"enabled", false, 'N', "EurosMagasin", true, QString()},
        {"novalue", true, 'N', "EurosMagasin", true, QString()},
        {"novalue", false, 'N', "EurosMagasin", false, refused},
        {"locked", true, 'L', "EurosMagasin", true, QString()},
        {"locked", true, 'I', "EurosMagasin", false, refused},
        {"disabled", true, 'N', "EurosMagasin", false, refused},
        {"enabled", true, 'N', "EurosCB", false,
         QStringLiteral("You can't send any order to your shop, the web payment mode is invalid.\nPlease try to restart "
                        "Quindra or contact the shop for details.\n") + shopName},
    };
    // Becomes the minutes of the LastUpdateConsumer stamp, padded to two digits: 10:01 for the
    // first case, 10:07 for the seventh. No two cases share a stamp.
    int round = 0;
    for (const Case& c : cases) {
        // Names the case in a failure, for example "locked I EurosMagasin"; the cast prints the
        // letter instead of its code.
        SCOPED_TRACE(c.status + std::string(" ") + char(c.kioskLetter) + " " + c.tariff);
        fShop->Control(QStringLiteral("shop"),
                       QJsonDocument(QJsonObject{{QStringLiteral("photographer"),
                                                  QJsonObject{{QStringLiteral("AccountStatus"), QString::fromLatin1(c.status)},
                                                              {QStringLiteral("CompteActif"), c.active}}}})
                           .toJson());
        // A new stamp: the customer's part is fetched again.
        changeConsumer({{QStringLiteral("record"),
                         QJsonObject{{QStringLiteral("BorneModeCommunication"), c.kioskLetter},
                                     {QStringLiteral("TypeTarif"), QString::fromLatin1(c.tariff)},
                                     {QStringLiteral("LastUpdateConsumer"),
                                      QStringLiteral("2025-01-01T10:%1:00").arg(++round, 2, 10, QLatin1Char('0'))}}}});
        TMainNavi& window = open(true);
        connect();
        EXPECT_EQ(window.checkPhotographer(), c.takes);
        QStringList told;
        // Reads and closes up to four messages, since the refusal may come before or after others
        // such as the shop's welcome. The limit ends the loop even if messages keep coming.
        for (int i = 0; i < 4; ++i) {
            runGui();
            const QString message = shownMessage();
            if (message.isEmpty())
                break;
            told << message;
            clickMessageButton("ButtonPopUpMsgBox1");
        }
        // A refusal has to be among the messages word for word, shop name included. A case that
        // takes orders is checked only for the absence of the general refusal.
        if (!c.told.isEmpty())
            EXPECT_TRUE(told.contains(c.told)) << told.join(QStringLiteral(" | ")).toStdString();
        else
            EXPECT_FALSE(told.contains(refused));
    }
    // Puts the letter (78 is 'N') and the tariff back for the tests that follow. The account needs
    // nothing, as the last case left it enabled and active.
    changeConsumer({{QStringLiteral("record"), QJsonObject{{QStringLiteral("BorneModeCommunication"), 78},
                                                           {QStringLiteral("TypeTarif"), QStringLiteral("EurosMagasin")}}}});
}

TEST_F(ShopLinkDemoShopTest, FeatureSwitchesAndPrintSizeLineFollowTheShopRecord)
{
    fShop->Control(QStringLiteral("shop"),
                   QJsonDocument(QJsonObject{{QStringLiteral("photographer"),
                                              QJsonObject{{QStringLiteral("QDRfeaturesDisabled"), QJsonArray{QStringLiteral("OrigImage")}},
                                                          {QStringLiteral("ResolutionDpi"), 0}}}})
                       .toJson());
    TMainNavi& window = open(true);
    connect();
    // Names are compared with their case: switching off "OrigImage" leaves "origimage" on. A name
    // that isn't in the list, such as "Sepia", counts as on.
    EXPECT_FALSE(window.isQDRfeatureOk(QStringLiteral("OrigImage")));
    EXPECT_TRUE(window.isQDRfeatureOk(QStringLiteral("origimage")));
    EXPECT_TRUE(window.isQDRfeatureOk(QStringLiteral("Sepia")));
    // With 0 dpi there is no length to work out from the pixels, and the second line is "(?1)" in
    // place of the print size.
    EXPECT_EQ(window.ConnecStatusText(), QStringLiteral("Quindra is connected to the server.\n(?1)"));
    // The shop is shared, so the empty list and the 300 dpi are restored; the line with 1387mm in
    // the first test depends on that resolution.
    fShop->Control(QStringLiteral("shop"),
                   QJsonDocument(QJsonObject{{QStringLiteral("photographer"),
                                              QJsonObject{{QStringLiteral("QDRfeaturesDisabled"), QJsonArray{}},
                                                          {QStringLiteral("ResolutionDpi"), 300}}}})
                       .toJson());
}

// A backup left by the last run is offered once the whole catalogue is
// there; a catalogue that failed gives the offer up without locking the
// window, and the backup file stays for the next connection.
TEST_F(ShopLinkDemoShopTest, BackupReloadWaitsForTheCatalogueAndGivesUpWhenItFails)
{
    const QString backup = fSettings->GetFileOrderBackupPath();
    // QFile creates the file but not its folders, so the path has to exist before writing.
    QDir().mkpath(QFileInfo(backup).path());
    const auto writeBackup = [&]() {
        QFile file(backup);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<order/>");
    };
    // Has to be on disk before connect(), as onCtrlConnected() is where the reload is decided on.
    writeBackup();
    fShop->Fault(R"({"op": "GetConsumerByLogin", "kind": "soap-fault", "status": 500, "message": "down"})");
    {
        TMainNavi& window = open(true);
        connect();
        EXPECT_TRUE(traced().contains(QStringLiteral("TMainNavi.onCtrlConnected: order to reload")));
        EXPECT_TRUE(window.OrderLoadAsking());
        // Each round runs the GUI queue and closes what came up, until the offer is given up. Five
        // rounds at most, so an offer that stays open fails the check below instead of looping for
        // ever.
        for (int i = 0; i < 5 && window.OrderLoadAsking(); ++i) {
            runGui();
            window.popupCloseAll();
        }
        EXPECT_FALSE(window.OrderLoadAsking());
        // A wait lock left behind would keep the window blocked after the offer is gone.
        EXPECT_EQ(window.GuiWaitLockCount(), 0);
        EXPECT_TRUE(QFile::exists(backup));
        EXPECT_NE(window.GetOrder(), nullptr);
    }
    // Only the fault is taken away. No backup is written again: the second connection works with
    // the file the failed one left in place.
    fShop->Control(QStringLiteral("faults/clear"));
    TMainNavi& window = open(true);
    connect();
    // The offer may already have run while the catalogue loaded.
    EXPECT_TRUE(traced().contains(QStringLiteral("TMainNavi.onCtrlConnected: order to reload")));
    for (int i = 0; i < 5 && window.OrderLoadAsking(); ++i) {
        runGui();
        window.popupCloseAll();
    }
    EXPECT_FALSE(window.OrderLoadAsking());
    EXPECT_EQ(window.GuiWaitLockCount(), 0);
    EXPECT_EQ(window.getProductVisibility(pvt_all), pvm_visible);
}
