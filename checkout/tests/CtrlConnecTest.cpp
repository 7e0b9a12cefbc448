// The connection step on a main frame of its own: the shop-code entry, the
// checks that run before any call to the shop, and what a connection asks of
// the main window.
#include "checkout/connection/CtrlConnec.h"
#include "foundation/core/AppException.h"
#include "foundation/lang/LangText.h"
#include "interfaces/main/CtrlConnecNotif.h"
#include "platform/gui/NaviTabControl.h"
#include "platform/gui/StyleLookup.h"
#include "shell/main/MainFrameNeutral.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Tests the connection step without a shop or a main window: a small frame takes the window's
// place, records what the step asks of it and never runs the calls it is given. The fixture builds
// the step on a bare widget, and the tests type and click in its fields, then read the active tab,
// the labels and the frame's records. As queued work does not run, whatever needs an answer stays
// at its waiting state, and the tests cover what happens before it. What the step reads from the
// frame on opening, such as the login or the debug mode, must be set before open().
class TConnecFrame : public TMainFrameNeutral, public ICtrlConnecNotif {
public:
    // Takes both plain messages and exception texts, so an empty list means that neither was
    // shown.
    QStringList errors;
    // Counts the calls asked for. Zero shows that a check stopped the step before it turned to the
    // shop.
    int calls = 0;
    int disconnected = 0;
    // The login works both ways: set before open() it decides which face the step shows, and after
    // Go it holds what the step handed to the window.
    QString login, password, otherUrl;
    bool debug = true;
    bool japan = false;

    void ShowError(const QString& text, const TThreadProc&) override { errors << text; }
    void ShowEx(const std::exception& e, const TThreadProc&) override { errors << QString::fromUtf8(e.what()); }
    // The procedure is dropped unrun and no task is returned, so a connection once started keeps
    // waiting.
    IThreadTaskPtr WebSvcAddCall(const TThreadProc&) override
    {
        ++calls;
        return nullptr;
    }
    bool GetDebugMode() override { return debug; }
    bool isJapanAddressStyle() override { return japan; }
    QString GetWebSvcAskerClearLogin() override { return login; }
    QString GetWebSvcAskerClearPassword() override { return password; }
    void SetWebSvcAskerClearLogin(const QString& value) override { login = value; }
    void SetWebSvcAskerClearPassword(const QString& value) override { password = value; }

    void onCtrlConnected() override {}
    void onCtrlDisconnected() override { ++disconnected; }
    bool onCtrlConnecAutoGet() override { return false; }
    void onCtrlConnecAutoSet(bool) override {}
    void OnCtrlConnecOtherInfo(const QString& url, TKDUseMode) override { otherUrl = url; }
    // Declaring this overload hides the base class's others of the same name. The using line below
    // makes them visible again.
    void showPhotographerMessage(const QString&, bool) override {}
    using TMainFrameNeutral::showPhotographerMessage;
};

class CtrlConnecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without animations a tab change is complete when the click returns, and the tests read
        // the active tab right after it.
        platform::TNaviTabControl::setAnimationsEnabled(false);
        tab = std::make_unique<QWidget>();
        tab->resize(800, 600);
    }

    // As the window does with its step.
    void TearDown() override
    {
        // A test may have closed and released the step itself, which leaves nothing to close here.
        if (step)
            step->OnClose();
        step.reset();
    }

    void open()
    {
        // The step is created on the widget, then opened, then shown. Until the widget is shown,
        // isVisible is false for the controls in it. A second call after a close works on the same
        // widget and so on the same controls.
        step = ctrlCreate<TCtrlConnec>(&frame, tab.get());
        step->OnOpen(&frame);
        tab->show();
    }

    template <class T>
    T* get(const char* name)
    {
        T* widget = tab->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void typeInto(const char* name, const QString& text)
    {
        // The text is added behind what the field holds. Tests that need to replace a value clear
        // the field or use setText.
        auto* edit = get<QLineEdit>(name);
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    void clickNext() { QTest::mouseClick(get<QPushButton>("btnConnectStepNext"), Qt::LeftButton); }
    QString activeTab() { return get<platform::TNaviTabControl>("TabControlStepLogin")->activeTab()->objectName(); }

    // As after a valid shop code: the personal details.
    void openAtPersonalDetails()
    {
        open();
        // The move is called directly because the button would wait for the shop to accept the
        // code, and this frame never runs that call.
        step->goNextProc();
        ASSERT_EQ(activeTab(), QStringLiteral("TabItemConnectStep2"));
    }

    // The title is not chosen, as the step lets the customer go on without one.
    void fillPersonalDetails()
    {
        typeInto("EditLastname", QStringLiteral("Durand"));
        typeInto("EditFirstname", QStringLiteral("Paul"));
        typeInto("EditEmail", QStringLiteral("paul@example.org"));
    }

    // Members are destroyed in reverse order, so the step goes before the widget it works on and
    // the frame it was opened with.
    TConnecFrame frame;
    std::unique_ptr<QWidget> tab;
    std::shared_ptr<TCtrlConnec> step;
};

TEST_F(CtrlConnecTest, FirstStartWithoutLoginOpensTheShopCodeStep)
{
    open();
    auto* tabs = get<platform::TNaviTabControl>("TabControlStepLogin");
    EXPECT_EQ(tabs->activeTab()->objectName(), QStringLiteral("TabItemConnectStep1"));
    EXPECT_EQ(get<QGroupBox>("gbConnecSteps")->title(), QStringLiteral("Step 1/4 : Key activation"));
    EXPECT_EQ(get<QPushButton>("LabelChangeConnect")->text(), QStringLiteral("Connection with login and password"));
    // Opening may report the disconnected state more than once, so only the minimum is checked.
    EXPECT_GE(frame.disconnected, 1);

    QTest::mouseClick(get<QPushButton>("LabelChangeConnect"), Qt::LeftButton);
    EXPECT_EQ(tabs->activeTab()->objectName(), QStringLiteral("TabItemConnectLogin"));
    EXPECT_EQ(get<QGroupBox>("gbConnecSteps")->title(), QStringLiteral("Connection"));
    EXPECT_EQ(get<QPushButton>("btnConnectStepNext")->text(), QStringLiteral("Go >"));
}

TEST_F(CtrlConnecTest, ServerCodeTypedInLowerCaseFillsItsAddressAndTheRestGoesToTheShopsPart)
{
    open();
    typeInto("EditKey1", QStringLiteral("eu"));
    EXPECT_EQ(get<QLineEdit>("EditConnecServerStep1")->text(), step->ActivServers().value(QStringLiteral("EU")));
    EXPECT_TRUE(get<QLineEdit>("EditConnecServerStep1")->text().endsWith(QStringLiteral("/vxt/VXTWCF/")));
    // The server list has to follow the typed code as well, so that field and list name the same
    // address.
    EXPECT_EQ(get<QComboBox>("cbConnecServerStep1")->currentData().toString(),
              get<QLineEdit>("EditConnecServerStep1")->text());
    // The first field is full with two characters, so the third is passed on to the second field,
    // in the case it was typed.
    typeInto("EditKey1", QStringLiteral("x"));
    EXPECT_EQ(get<QLineEdit>("EditKey1")->text(), QStringLiteral("eu"));
    EXPECT_EQ(get<QLineEdit>("EditKey2")->text(), QStringLiteral("x"));
    get<QLineEdit>("EditKey2")->clear();
    typeInto("EditKey2", QStringLiteral("123456"));
    // The shop's part holds four characters: of "123456" the last two are dropped.
    EXPECT_EQ(get<QLineEdit>("EditKey2")->text(), QStringLiteral("1234"));
    // The fields keep the customer's lower case, and the key is put in upper case only when it is
    // read.
    EXPECT_EQ(step->GetActivationKey(), QStringLiteral("EU1234"));
}

TEST_F(CtrlConnecTest, TheWholeShopCodeTypedOrPastedFillsBothFields)
{
    open();
    auto* key1 = get<QLineEdit>("EditKey1");
    auto* key2 = get<QLineEdit>("EditKey2");
    // Typed on the keyboard: each key goes where the focus is.
    key1->setFocus();
    for (const QChar c : QStringLiteral("dm-1042")) {
        // The focus is looked up again for each key because it moves during the typing: "d" and
        // "m" go to the first field, the dash is dropped, and "1042" lands in the second.
        QWidget* focused = tab->focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, c.toLatin1());
    }
    EXPECT_EQ(key1->text(), QStringLiteral("dm"));
    EXPECT_EQ(key2->text(), QStringLiteral("1042"));
    EXPECT_EQ(step->GetActivationKey(), QStringLiteral("DM1042"));
    EXPECT_EQ(get<QLineEdit>("EditConnecServerStep1")->text(), step->ActivServers().value(QStringLiteral("DM")));
    // Pasted whole into either field.
    for (QLineEdit* target : {key1, key2}) {
        // Both fields are emptied for each target, or the code left by the first paste would make
        // the second check pass by itself.
        key1->clear();
        key2->clear();
        target->setFocus();
        // The spaces around the code stand for what is easily copied along with it. They are
        // dropped like the dash.
        QApplication::clipboard()->setText(QStringLiteral(" EU-2051 "));
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(step->GetActivationKey(), QStringLiteral("EU2051")) << target->objectName().toStdString();
        EXPECT_EQ(tab->focusWidget() ? tab->focusWidget()->objectName() : QString(), QStringLiteral("btnConnectStepNext"));
    }
}

TEST_F(CtrlConnecTest, StoredKeysAreSplitWithoutSeparators)
{
    open();
    struct Case {
        QString stored, key1, key2;
        const char* focus;
    };
    // Separators are removed first, then two characters go to the first field and up to four to
    // the second: "EU:10 42X" becomes "EU1042X", then "EU" and "1042", and the "X" is cut. The
    // focus goes to the first field still incomplete, or to Next when both are full.
    const Case cases[] = {
        {QStringLiteral(" AB-12.34 "), QStringLiteral("AB"), QStringLiteral("1234"), "btnConnectStepNext"},
        {QStringLiteral("EU:10 42X"), QStringLiteral("EU"), QStringLiteral("1042"), "btnConnectStepNext"},
        {QStringLiteral("E"), QStringLiteral("E"), QString(), "EditKey1"},
        {QStringLiteral("EU"), QStringLiteral("EU"), QString(), "EditKey2"},
    };
    for (const Case& c : cases) {
        step->SetActivationKey(c.stored);
        EXPECT_EQ(get<QLineEdit>("EditKey1")->text(), c.key1) << c.stored.toStdString();
        EXPECT_EQ(get<QLineEdit>("EditKey2")->text(), c.key2) << c.stored.toStdString();
        // The widget's own focus child is asked, not the application, so the check holds even when
        // the test window is not the active one.
        EXPECT_EQ(tab->focusWidget() ? tab->focusWidget()->objectName() : QString(),
                  QLatin1String(c.focus))
            << c.stored.toStdString();
    }
}

TEST_F(CtrlConnecTest, UnknownServerCodeIsRefusedWithoutCallingTheShop)
{
    open();
    typeInto("EditKey1", QStringLiteral("ZZ"));
    typeInto("EditKey2", QStringLiteral("1042"));
    // The address is filled by hand so that the refusal is due to the unknown code and not to a
    // missing address.
    get<QLineEdit>("EditConnecServerStep1")->setText(QStringLiteral("https://shop.example/"));
    clickNext();
    EXPECT_EQ(frame.errors, QStringList{QStringLiteral("Activation key is invalid")});
    EXPECT_EQ(frame.calls, 0);
    EXPECT_EQ(get<platform::TNaviTabControl>("TabControlStepLogin")->activeTab()->objectName(),
              QStringLiteral("TabItemConnectStep1"));
}

TEST_F(CtrlConnecTest, ShortKeyOnlyMarksTheFields)
{
    open();
    typeInto("EditKey1", QStringLiteral("EU"));
    // Two characters where four are needed: the fields are marked, but no message is shown and no
    // call is made.
    typeInto("EditKey2", QStringLiteral("10"));
    clickNext();
    EXPECT_TRUE(frame.errors.isEmpty());
    EXPECT_EQ(frame.calls, 0);
}

TEST_F(CtrlConnecTest, LoginFormConnectsOnlyWithEveryFieldFilled)
{
    // A known login makes the step open on the login form instead of the shop code.
    frame.login = QStringLiteral("anna");
    open();
    auto* tabs = get<platform::TNaviTabControl>("TabControlStepLogin");
    ASSERT_EQ(tabs->activeTab()->objectName(), QStringLiteral("TabItemConnectLogin"));
    // The address is given here so that the password is the one field left empty at the first
    // click.
    get<QLineEdit>("EditConnecServer")->setText(QStringLiteral("https://shop.example/"));
    clickNext();
    EXPECT_EQ(frame.calls, 0) << "the empty password only marks its field";
    EXPECT_TRUE(frame.errors.isEmpty());

    typeInto("EditPassword", QStringLiteral("s3cret"));
    EXPECT_EQ(get<QLineEdit>("EditPassword")->echoMode(), QLineEdit::Password);
    clickNext();
    // The first click added nothing, so the count of one belongs to the second click.
    EXPECT_EQ(frame.calls, 1);
    EXPECT_EQ(frame.login, QStringLiteral("anna"));
    EXPECT_EQ(frame.password, QStringLiteral("s3cret"));
    EXPECT_EQ(frame.otherUrl, QStringLiteral("https://shop.example/"));
    // The status stays at its first text because the frame never runs the task that would change
    // it.
    EXPECT_EQ(get<QLabel>("lblConnecStatus")->text(), QStringLiteral("Connecting..."));
}

// The connection waits for its task; the window closes and its queue drops
// the task unrun (this frame never runs it): the closed step is freed.
TEST_F(CtrlConnecTest, StepClosedWhileItsConnectionWaitsIsFreed)
{
    frame.login = QStringLiteral("anna");
    open();
    get<QLineEdit>("EditConnecServer")->setText(QStringLiteral("https://shop.example/"));
    typeInto("EditPassword", QStringLiteral("s3cret"));
    clickNext();
    ASSERT_EQ(frame.calls, 1);
    ASSERT_TRUE(step->isWaiting());
    // A weak pointer does not keep the step alive. Should anything else still own it after the
    // close, such as a procedure waiting for the connection, it would not have expired below.
    const std::weak_ptr<TCtrlConnec> closed = step;
    step->OnClose();
    step.reset();
    EXPECT_TRUE(closed.expired());
}

TEST_F(CtrlConnecTest, ServerControlsShowOnlyInDebugMode)
{
    // Set before open(), as the step reads the mode while it opens.
    frame.debug = false;
    open();
    EXPECT_FALSE(get<QLineEdit>("EditConnecServerStep1")->isVisible());
    EXPECT_FALSE(get<QComboBox>("cbConnecModeStep1")->isVisible());
    // The shop code field on the same tab is visible, so the server controls are hidden by the
    // mode and not by a hidden tab.
    EXPECT_TRUE(get<QLineEdit>("EditKey1")->isVisible());
}

TEST_F(CtrlConnecTest, ReopenedStepWorksOnTheSameComponents)
{
    open();
    step->OnClose();
    step.reset();
    open();
    // The second step must find the controls of the first and not build another set, or a lookup
    // by name could return a dead one.
    EXPECT_EQ(tab->findChildren<QLineEdit*>(QStringLiteral("EditKey1")).size(), 1);
    // The third character must still move on to the second field, which shows that the new step
    // handles the edits of the old controls.
    typeInto("EditKey1", QStringLiteral("eu9"));
    EXPECT_EQ(get<QLineEdit>("EditKey1")->text(), QStringLiteral("eu"));
    EXPECT_FALSE(get<QLineEdit>("EditConnecServerStep1")->text().isEmpty());
}

TEST_F(CtrlConnecTest, EmailIsCheckedAgainstTheShopsPattern)
{
    openAtPersonalDetails();
    typeInto("EditLastname", QStringLiteral("Durand"));
    typeInto("EditFirstname", QStringLiteral("Paul"));
    // The pattern is anchored at its end only: text in front passes.
    const std::pair<const char*, bool> cases[] = {
        {"a@b", false},      {"a@b.CoM", true}, {"x y@a.fr", true},       {"a@b.c", false},
        {"a@b.museums", false}, {"", false},     {"paul@example.org", true},
    };
    for (const auto& [email, passes] : cases) {
        auto* edit = get<QLineEdit>("EditEmail");
        // setText replaces the address of the case before, where typing would add to it.
        edit->setText(QString::fromUtf8(email));
        clickNext();
        EXPECT_EQ(activeTab() == QStringLiteral("TabItemConnectStep3"), passes) << email;
        // An accepted address has moved on to the delivery tab, so the wizard is brought back for
        // the next case. A refused one never left.
        if (activeTab() != QStringLiteral("TabItemConnectStep2"))
            QTest::mouseClick(get<QPushButton>("btnConnectStepPrevious"), Qt::LeftButton);
    }
    EXPECT_TRUE(frame.errors.isEmpty()) << "field checks only mark the fields";
}

TEST_F(CtrlConnecTest, AddressChecksFollowTheTabsLimits)
{
    openAtPersonalDetails();
    fillPersonalDetails();
    clickNext();
    ASSERT_EQ(activeTab(), QStringLiteral("TabItemConnectStep3"));
    typeInto("EditStreet", QStringLiteral("1 Main street"));
    typeInto("EditPostcode", QStringLiteral("1000"));
    // One character over the limit; 32 characters are accepted further down.
    typeInto("EditCity", QString(33, QLatin1Char('c')));
    typeInto("EditCountry", QStringLiteral("Belgium"));
    typeInto("EditPhone", QStringLiteral("0102"));
    clickNext();
    EXPECT_EQ(activeTab(), QStringLiteral("TabItemConnectStep3")) << "a city of 33 characters";
    EXPECT_EQ(platform::styleLookup(get<QLabel>("LabelCity")), QStringLiteral("lblFieldRequiredStyle"));
    // Only the faulty field may be marked, so a valid one is checked beside it.
    EXPECT_EQ(platform::styleLookup(get<QLabel>("LabelStreet")), QStringLiteral("lblFieldStyle"));
    // Shown again, the tab no longer carries the marks of the last check.
    QTest::mouseClick(get<QPushButton>("btnConnectStepPrevious"), Qt::LeftButton);
    // This click leaves the personal tab and only shows the address tab again. The city is still
    // too long but has not been checked anew, so its mark is gone.
    clickNext();
    EXPECT_EQ(platform::styleLookup(get<QLabel>("LabelCity")), QStringLiteral("lblFieldStyle"));
    get<QLineEdit>("EditCity")->setText(QString(32, QLatin1Char('c')));
    // The city is now valid, which leaves the empty phone as the one reason to stay.
    get<QLineEdit>("EditPhone")->clear();
    clickNext();
    EXPECT_EQ(activeTab(), QStringLiteral("TabItemConnectStep3")) << "the delivery phone is required";
    typeInto("EditPhone", QStringLiteral("0102"));
    QTest::mouseClick(get<QRadioButton>("RadioSameNo"), Qt::LeftButton);
    clickNext();
    ASSERT_EQ(activeTab(), QStringLiteral("TabItemConnectStep4"));
    for (const char* name : {"EditInvoiceStreet", "EditInvoicePostcode", "EditInvoiceCity", "EditInvoiceCountry"})
        typeInto(name, QStringLiteral("x"));
    clickNext();
    EXPECT_EQ(activeTab(), QStringLiteral("TabItemConnectStep5")) << "the invoice phone may stay empty";
}

TEST_F(CtrlConnecTest, RecipientFollowsTheNameUntilTheCustomerTypesAnother)
{
    openAtPersonalDetails();
    fillPersonalDetails();
    clickNext();
    auto* recipient = get<QLineEdit>("EditRecipient");
    EXPECT_EQ(recipient->text(), QStringLiteral("Durand Paul"));
    QTest::mouseClick(get<QPushButton>("btnConnectStepPrevious"), Qt::LeftButton);
    // The recipient still equals the name suggested before, so it follows the change from "Durand
    // Paul" to "Durand Pauline".
    get<QLineEdit>("EditFirstname")->setText(QStringLiteral("Pauline"));
    clickNext();
    EXPECT_EQ(recipient->text(), QStringLiteral("Durand Pauline"));
    // This text differs from the suggested name, so the step takes it as the customer's own and
    // keeps it.
    recipient->setText(QStringLiteral("Atelier Durand"));
    QTest::mouseClick(get<QPushButton>("btnConnectStepPrevious"), Qt::LeftButton);
    clickNext();
    EXPECT_EQ(recipient->text(), QStringLiteral("Atelier Durand"));
}

TEST_F(CtrlConnecTest, EmptyLoginAndPasswordOfTheNewAccountAreSuggested)
{
    openAtPersonalDetails();
    fillPersonalDetails();
    clickNext();
    for (const char* name : {"EditStreet", "EditPostcode", "EditCity", "EditCountry", "EditPhone"})
        typeInto(name, QStringLiteral("1"));
    clickNext();
    ASSERT_EQ(activeTab(), QStringLiteral("TabItemConnectStep5"));
    const QRegularExpression generated(QStringLiteral("^[A-Za-z0-9]{10,11}$"));
    const QString login = get<QLineEdit>("EditCreateLogin")->text();
    const QString password = get<QLineEdit>("EditCreatePassword")->text();
    EXPECT_TRUE(generated.match(login).hasMatch()) << login.toStdString();
    EXPECT_TRUE(generated.match(password).hasMatch()) << password.toStdString();
    // Two separate values are drawn; the password must not repeat the login.
    EXPECT_NE(login, password);

    // Emptied again, they are suggested again before the check: Go creates.
    get<QLineEdit>("EditCreateLogin")->clear();
    // Only the login was emptied. The step fills it again before its check, so this one click goes
    // on to ask the shop about the login instead of marking the field.
    clickNext();
    EXPECT_TRUE(generated.match(get<QLineEdit>("EditCreateLogin")->text()).hasMatch());
    EXPECT_EQ(frame.calls, 1);
    EXPECT_EQ(get<QLabel>("lblConnecStatus")->text(), QStringLiteral("Checking login"));
}

TEST_F(CtrlConnecTest, JapaneseAddressesPutThePostcodeFirstAndNeedNoCountry)
{
    frame.japan = true;
    openAtPersonalDetails();
    fillPersonalDetails();
    clickNext();
    auto* postcode = get<QLineEdit>("EditPostcode");
    auto* street = get<QLineEdit>("EditStreet");
    tab->grab(); // lays the tab out
    EXPECT_LT(postcode->y(), street->y());
    EXPECT_FALSE(get<QLineEdit>("EditCountry")->isVisible());
    // The hidden field is filled by the step, so the address still has a country.
    EXPECT_EQ(get<QLineEdit>("EditCountry")->text(), QStringLiteral("JAPAN"));

    // The style is asked again when the tab is shown, so going back and forth is enough to change
    // the layout.
    frame.japan = false;
    QTest::mouseClick(get<QPushButton>("btnConnectStepPrevious"), Qt::LeftButton);
    clickNext();
    tab->grab();
    EXPECT_GT(postcode->y(), street->y());
    EXPECT_TRUE(get<QLineEdit>("EditCountry")->isVisible());
}

TEST_F(CtrlConnecTest, MissIsOfferedOnlyWhereTheLanguageTellsItFromMrs)
{
    openAtPersonalDetails();
    auto* titles = get<QComboBox>("ComboBoxCivilite");
    ASSERT_EQ(titles->count(), 3);
    // Chooses "Miss", the entry that is about to disappear.
    titles->setCurrentIndex(2);
    // Gives "Mrs" and "Miss" the same translation, as in a language with a single word for both.
    // The step then has two different titles left to offer.
    setLangTranslateHook([](const QString& text) {
        if (text == QLatin1String("Mrs") || text == QLatin1String("Miss"))
            return QStringLiteral("Mme");
        if (text == QLatin1String("Title"))
            return QStringLiteral("Civilit\u00e9");
        return QString();
    });
    TLangTextBase::CollectConstTranslate();
    EXPECT_TRUE(step->OnLangChanged());
    // Back to English: the texts are passed in creation order, "Mrs" first.
    int seen = 0;
    // Both titles now read "Mme", so the text alone cannot tell them apart. The counter does it by
    // order: the first one met becomes "Mrs", the next "Miss".
    setLangTranslateHook([&seen](const QString& text) {
        if (text == QLatin1String("Mme"))
            return seen++ == 0 ? QStringLiteral("Mrs") : QStringLiteral("Miss");
        if (text == QStringLiteral("Civilit\u00e9"))
            return QStringLiteral("Title");
        return QString();
    });
    TLangTextBase::CollectConstTranslate();
    // The hook is shared by the whole program and holds a reference to the local counter, so it
    // must be removed before this test ends.
    setLangTranslateHook({});
    // The texts are English again, but the step still shows the earlier language until it is told
    // of the change, so these checks see the translated state.
    EXPECT_EQ(titles->count(), 2);
    EXPECT_EQ(titles->currentIndex(), -1) << "the title no longer offered is no longer chosen";
    EXPECT_EQ(titles->itemText(0), QStringLiteral("Mme"));
    EXPECT_EQ(get<QLabel>("LabelCivilite")->text(), QStringLiteral("Civilit\u00e9"));
    EXPECT_EQ(activeTab(), QStringLiteral("TabItemConnectStep2"));

    // Now the step takes up the English texts. The two titles differ again and the third entry
    // returns.
    step->OnLangChanged();
    EXPECT_EQ(titles->count(), 3);
    EXPECT_EQ(titles->itemText(2), QStringLiteral("Miss"));
}

TEST_F(CtrlConnecTest, UnknownTabIsAnInvalidStep)
{
    open();
    auto* tabs = get<platform::TNaviTabControl>("TabControlStepLogin");
    auto* stray = new QWidget;
    tabs->addTab(stray);
    // Makes a tab active that the wizard does not know, so a move from it has no defined target.
    tabs->setActiveTab(stray);
    try {
        step->goStep(2);
        // Reached only if no exception came, and it ends the test as failed.
        FAIL() << "no error";
    } catch (const EappBase& e) {
        EXPECT_STREQ(e.what(), "Invalid step on connection wizard");
    }
}

TEST_F(CtrlConnecTest, ReopeningClearsTheWizard)
{
    openAtPersonalDetails();
    fillPersonalDetails();
    // A title is chosen so that the -1 after reopening shows a real reset.
    get<QComboBox>("ComboBoxCivilite")->setCurrentIndex(0);
    QTest::mouseClick(get<QRadioButton>("RadioSameNo"), Qt::LeftButton);
    step->OnClose();
    step.reset();
    // The new step gets the same widget with the typed values still in its controls, so it has to
    // clear them itself.
    open();
    EXPECT_TRUE(get<QLineEdit>("EditLastname")->text().isEmpty());
    EXPECT_EQ(get<QComboBox>("ComboBoxCivilite")->currentIndex(), -1);
    EXPECT_TRUE(get<QRadioButton>("RadioSameYes")->isChecked());
}

} // namespace

// The card is as tall as the face it shows: the shop code and the login form
// do not keep the room of the long address tab.
TEST_F(CtrlConnecTest, CardHeightFollowsTheShownTab)
{
    // Tall enough for the long address tab, so the card's height comes from its content and not
    // from the window's limit.
    tab->resize(1280, 1400);
    openAtPersonalDetails();
    auto* card = get<QGroupBox>("gbConnecSteps");
    fillPersonalDetails();
    clickNext();
    ASSERT_EQ(activeTab(), QStringLiteral("TabItemConnectStep3"));
    // Layout changes are posted as events. They are delivered here so that the height read next is
    // the final one.
    QApplication::sendPostedEvents();
    const int addressHeight = card->height();

    QTest::mouseClick(get<QPushButton>("btnConnectStepPrevious"), Qt::LeftButton);
    QTest::mouseClick(get<QPushButton>("btnConnectStepPrevious"), Qt::LeftButton);
    ASSERT_EQ(activeTab(), QStringLiteral("TabItemConnectStep1"));
    QApplication::sendPostedEvents();
    // The margin of 100 pixels keeps small style differences from passing as a smaller card: with
    // an address card of 600, the shop code card must be under 500.
    EXPECT_LT(card->height() + 100, addressHeight);
    // The fields of the shown face keep their room.
    EXPECT_GE(get<QWidget>("TabItemConnectStep1")->height(), get<QWidget>("TabItemConnectStep1")->sizeHint().height());
}

