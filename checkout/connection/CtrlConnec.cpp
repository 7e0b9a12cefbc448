/*
 * Drives the connection step of the main window: a login form, and beside it a wizard that turns a
 * shop code into a new customer account. Buttons lead to goStep, which checks the active tab and
 * either moves on or queues a web service task. The Async methods run in that task, work from
 * copied values and return to the main thread to change widgets. An account made by the wizard
 * ends in the same StartConnect as a typed login. The server table and the enrolment login are
 * shared by all instances under one lock, while the widgets outlive a closed step and are found
 * again by name.
 */
#include "checkout/connection/CtrlConnec.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/CtrlConnecNotif.h"
#include "interfaces/records/Adresse2.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/Demandeur2.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/service/VXTLabService.h"
#include "platform/gui/NaviTabControl.h"
#include "platform/gui/StyleLookup.h"
#include "service/catalog/ShopConnection.h"
#include "service/net/NetHttp.h"
#include "service/soap/WebSvcAsker.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

#include <mutex>

// Texts are kept as TLangText objects and read through Text() at the moment of display, so
// translateForm can write the whole form again after a change of language.
TLangText ltxtActivationKeyIsInvalid(QStringLiteral(u"Activation key is invalid"));
TLangText ltxtPreviousArrow(QStringLiteral(u"< Previous"));
// In the wizard, a star at the end of a label goes with a minimum length of at least 1 in the
// checks of goStep and goWizardStep. Change the text and the check together.
TLangText ltxtActivationKeyStar(QStringLiteral(u"Activation key *"));
TLangText ltxtCustomAddress(QStringLiteral(u"Custom address"));
TLangText ltxtConnecLogin(QStringLiteral(u"Login"));
TLangText ltxtConnecPassword(QStringLiteral(u"Password"));
TLangText ltxtConnecServer(QStringLiteral(u"Server"));
TLangText ltxtConnecUseMode(QStringLiteral(u"Use mode"));
TLangText ltxtUseModeStd(QStringLiteral(u"Standard Interface"));
TLangText ltxtUseModeTouch(QStringLiteral(u"Touch Screen"));
TLangText ltxtUseModeFull(QStringLiteral(u"Full Screen"));
TLangText ltxtUseModeFullTouch(QStringLiteral(u"Full Touch Screen"));
TLangText ltxtUseModeKiosk(QStringLiteral(u"Public Kiosk"));
TLangText ltxtUseModeMobile(QStringLiteral(u"Mobile"));
TLangText ltxtCivMrs(QStringLiteral(u"Mrs"));
TLangText ltxtCivMr(QStringLiteral(u"Mr"));
TLangText ltxtCivMiss(QStringLiteral(u"Miss"));
TLangText ltxtConnecTitle(QStringLiteral(u"Title"));
TLangText ltxtConnecLastName(QStringLiteral(u"Last name *"));
TLangText ltxtConnecFirstName(QStringLiteral(u"First name *"));
TLangText ltxtConnecEmail(QStringLiteral(u"E-mail *"));
TLangText ltxtConnecRecipient(QStringLiteral(u"Recipient *"));
TLangText ltxtConnecStreet(QStringLiteral(u"Street *"));
TLangText ltxtConnecAddress1(QStringLiteral(u"Address line 1"));
TLangText ltxtConnecAddress2(QStringLiteral(u"Address line 2"));
TLangText ltxtConnecPostcode(QStringLiteral(u"Postcode *"));
TLangText ltxtConnecPostbox(QStringLiteral(u"Post box"));
TLangText ltxtConnecCity(QStringLiteral(u"City *"));
TLangText ltxtConnecCountry(QStringLiteral(u"Country *"));
// Both address tabs have a phone row, but it is required for delivery only. translateForm gives
// the invoice tab the label without the star, and goWizardStep lowers its minimum length to 0.
TLangText ltxtConnecPhoneRequired(QStringLiteral(u"Phone *"));
TLangText ltxtConnecPhoneOptional(QStringLiteral(u"Phone"));
TLangText ltxtHaveYouSameBillingAddr(QStringLiteral(u"Have you same billing and invoice address?"));
TLangText ltxtYourConnexionParameters(QStringLiteral(u"Your connexion parameters :"));
TLangText ltxtConnecStep5Explanation(
    QStringLiteral(u"Keep this login and this password: you will need them to connect again. "
                   u"We suggest both; you may type your own."));
TLangText ltxtConnecCreateLogin(QStringLiteral(u"Login *"));
TLangText ltxtConnecCreatePassword(QStringLiteral(u"Password *"));

namespace {

// Guards both gEnrolmentLogin and the table behind serverTable(). It is not recursive, so code
// holding it must not call SetEnrolmentLogin, EnrolmentLogin or AddActivServer.
std::mutex gServersLock;
// Holds until SetEnrolmentLogin replaces it. The tasks read it through EnrolmentLogin() when they
// build their requester, so a new value counts from the next call on.
QString gEnrolmentLogin = QStringLiteral("PROFILE_HELPER_XY_ZQ");

// One line of the two server lists. An empty label is shown as the translated "Custom address". An
// entry with an empty code can be picked in a list, but no activation key leads to it.
struct TServerEntry {
    // First two characters of an activation key, in capitals, because the lookups put the typed
    // code in capitals before they compare.
    QString code;
    QString label;
    // Also stored as the item's data in the lists, where serverUrlChanged looks for an exact
    // match. A missing final slash is enough to make an address count as a custom one.
    QString url;
};

// The built-in table, then what the installation added (a local shop).
std::vector<TServerEntry>& serverTable()
{
    // The custom entry has to stay first: serverUrlChanged falls back to index 0, and
    // translateForm recognises that item by its bare scheme. As a static local, the table lives as
    // long as the program, so added servers are still there when the step is opened again.
    static std::vector<TServerEntry> table = {
        {QString(), QString(), QStringLiteral("https://")},
        {QStringLiteral("JP"), QStringLiteral("Japan (production)"), QStringLiteral("https://asia.quindra.example/JPN/")},
        {QStringLiteral("EU"), QStringLiteral("Europe (production)"), QStringLiteral("https://www.quindra.example/vxt/VXTWCF/")},
        {QStringLiteral("US"), QStringLiteral("USA (production)"), QStringLiteral("https://america.quindra.example/USA/")},
        {QStringLiteral("CA"), QStringLiteral("Canada (production)"), QStringLiteral("https://america.quindra.example/CAN/")},
        {QStringLiteral("SG"), QStringLiteral("Singapore (production)"), QStringLiteral("https://asia.quindra.example/SGP/")},
        {QStringLiteral("AU"), QStringLiteral("Australia (production)"), QStringLiteral("https://asia.quindra.example/AUS/")},
        {QStringLiteral("T1"), QStringLiteral("Europe (test)"), QStringLiteral("https://www.quindra.example/VXTTEST/VXTWCF/")},
        {QStringLiteral("T4"), QStringLiteral("Japan (test)"), QStringLiteral("https://test-asia.quindra.example/JPN/")},
        {QStringLiteral("T5"), QStringLiteral("Developers (local test)"), QStringLiteral("http://devserver.local/VXTServer/")},
        {QString(), QStringLiteral("This computer"), QStringLiteral("http://127.0.0.1:8080/VXTServer/")},
    };
    // The caller gets the table itself, not a copy, and this function takes no lock. Hold
    // gServersLock for as long as the reference is used.
    return table;
}

// Puts one form row in the grid, label in column 0 and field in column 1. Wrapping is switched on
// here, so a label that must stay on one line needs it switched off after this call, as step 5
// does.
void keepPlaceFor(QGridLayout* grid, int row, QLabel* label, QWidget* field)
{
    label->setWordWrap(true);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

// The card is as tall as the tab it shows, so the login face and the shop
// code do not carry the empty room of the long address tabs. The hidden tabs
// give up their height; as a stack still asks every tab for its height at a
// width (the wrapped labels), the stack is also held to the shown tab's
// height at its own width, again whenever that width or the tab's content
// (a field shown or hidden) changes.
class TCardFitter : public QObject {
public:
    // Watches the tabs that exist at this moment, so it must be created once the last tab has been
    // added. It is a child of the tab control and goes away with it, which is why bindForm has no
    // need to make another.
    explicit TCardFitter(platform::TNaviTabControl* tabs)
        : QObject(tabs), fTabs(tabs)
    {
        tabs->installEventFilter(this);
        for (int i = 0; i < tabs->tabCount(); ++i)
            tabs->tab(i)->installEventFilter(this);
        // A change of tab is not one of the events handled in eventFilter, so the signal asks for
        // the new measure.
        connect(tabs, &platform::TNaviTabControl::activeTabChanged, this, [this]() { fit(); });
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a change of width counts. fit() changes the height limit, which resizes the control
        // again; reacting to the height too would make the fitter answer its own work.
        if (watched == fTabs && event->type() == QEvent::Resize
            && static_cast<QResizeEvent*>(event)->oldSize().width() != fTabs->width())
            fit();
        else if (event->type() == QEvent::LayoutRequest && watched != fTabs && watched == fTabs->activeTab())
            fit();
        // The events are only observed. Returning true would keep them from the tabs, which need
        // them for their own layout.
        return false;
    }

private:
    // Gives the shown page a normal height policy and the others Ignored, then limits the stack to
    // the height the shown page needs at the current width. With no active tab, the last limit
    // stays.
    void fit()
    {
        QWidget* active = fTabs->activeTab();
        for (int i = 0; i < fTabs->tabCount(); ++i) {
            QWidget* page = fTabs->tab(i);
            // The policy is read, changed and set back, so that the page keeps its horizontal
            // policy and its height-for-width flag.
            QSizePolicy policy = page->sizePolicy();
            policy.setVerticalPolicy(page == active ? QSizePolicy::Preferred : QSizePolicy::Ignored);
            page->setSizePolicy(policy);
        }
        if (!active)
            return;
        // With wrapped labels the height depends on the width, and the plain size hint may be
        // wrong for the real one. The height at the actual width replaces it where the page's
        // layout can tell it.
        int height = active->sizeHint().height();
        if (active->hasHeightForWidth())
            height = active->heightForWidth(fTabs->width());
        // The limit is never set below the page's minimum height, or the fields of the shown tab
        // could be squeezed.
        fTabs->setMaximumHeight(std::max(height, active->minimumSizeHint().height()));
        fTabs->updateGeometry();
    }

    platform::TNaviTabControl* fTabs;
};

// The object name is more than a label for the style sheet: bindForm and bindWizardTabs find the
// widget by it on a later opening, so it must be spelled like the member that holds the widget.
QLabel* newLabel(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // goStep switches labels back from "lblFieldRequiredStyle" to this same style. A new base
    // style has to be changed in both places.
    platform::setStyleLookup(label, QStringLiteral("lblFieldStyle"));
    return label;
}

QLineEdit* newEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // Paired with "editFieldRequiredStyle" in goStep, in the same way as the label style.
    platform::setStyleLookup(edit, QStringLiteral("editFieldStyle"));
    return edit;
}

QComboBox* newCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    return combo;
}

} // namespace

TCtrlConnec::TCtrlConnec(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlStepBase(mainFrame, tabItem)
{
    // Has to come first: the status label and the waiting mark used below exist only once the form
    // is built or bound.
    buildForm();
    lblConnecStatus->clear();
    ConnecAniIndicator->hide();
}

TCtrlConnec::~TCtrlConnec() = default;

void TCtrlConnec::SetEnrolmentLogin(const QString& login)
{
    std::lock_guard<std::mutex> lock(gServersLock);
    gEnrolmentLogin = login;
}

QString TCtrlConnec::EnrolmentLogin()
{
    std::lock_guard<std::mutex> lock(gServersLock);
    return gEnrolmentLogin;
}

// Adds a server or, when the code is already in the table, replaces its label and address in
// place, so a code leads to one address and the order of the list is kept. An empty code matches
// nothing and is appended at each call. Lists already on screen do not change; they take the table
// at the next OnOpen.
void TCtrlConnec::AddActivServer(const QString& code, const QString& label, const QString& url)
{
    std::lock_guard<std::mutex> lock(gServersLock);
    auto& table = serverTable();
    for (TServerEntry& entry : table) {
        if (!code.isEmpty() && entry.code == code) {
            entry.label = label;
            entry.url = url;
            return;
        }
    }
    table.push_back({code, label, url});
}

// Gives null when the main frame does not implement the notification interface, so callers test
// the result before use.
ICtrlConnecNotif* TCtrlConnec::notif() const
{
    return dynamic_cast<ICtrlConnecNotif*>(fMain);
}

// The step's components inside its tab item: the main window lends the tab
// control and the group box, the step fills them.
void TCtrlConnec::buildForm()
{
    QWidget* tab = fStepTabItem;
    // The login tab serves as the mark that an earlier opening has filled this tab item. The
    // widgets are then taken over and only the signals are connected, since the earlier
    // connections belonged to the earlier step object.
    if (tab->findChild<QWidget*>(QStringLiteral("TabItemConnectLogin"))) {
        bindForm();
        connectForm();
        return;
    }
    TabControlStepLogin = tab->findChild<platform::TNaviTabControl*>(QStringLiteral("TabControlStepLogin"));
    gbConnecSteps = tab->findChild<QGroupBox*>(QStringLiteral("gbConnecSteps"));
    auto* column = qobject_cast<QVBoxLayout*>(tab->layout());
    if (!column) {
        column = new QVBoxLayout(tab);
    }
    if (!gbConnecSteps) {
        gbConnecSteps = new QGroupBox(tab);
        gbConnecSteps->setObjectName(QStringLiteral("gbConnecSteps"));
        column->addWidget(gbConnecSteps);
    }
    // The tab control lives inside the group box, whose title names the tab.
    if (TabControlStepLogin && TabControlStepLogin->parentWidget() != gbConnecSteps) {
        // A tab control found outside the box is not moved. It leaves the column's layout and is
        // deleted, and the one created below takes its name inside the box.
        column->removeWidget(TabControlStepLogin);
        delete TabControlStepLogin;
        TabControlStepLogin = nullptr;
    }
    // Hidden while it is filled: showing it at the end shows every new child
    // (children added to a box already on screen would stay hidden).
    gbConnecSteps->hide();
    platform::setStyleLookup(gbConnecSteps, QStringLiteral("GroupBoxSimpleStyle"));
    column->setAlignment(gbConnecSteps, Qt::AlignCenter);
    gbConnecSteps->setMinimumWidth(300);
    // With the side margins of 28 set below, the tabs get at most 560 - 28 - 28 = 504 pixels of
    // width. Wrapped labels, and through TCardFitter the height of the card, follow from that.
    gbConnecSteps->setMaximumWidth(560);
    gbConnecSteps->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* inner = new QVBoxLayout(gbConnecSteps);
    // Room for the title the style sheet centres at the top of the box.
    inner->setContentsMargins(28, 72, 28, 20);
    inner->setSpacing(12);
    TabControlStepLogin = new platform::TNaviTabControl(gbConnecSteps);
    TabControlStepLogin->setObjectName(QStringLiteral("TabControlStepLogin"));
    inner->addWidget(TabControlStepLogin, 1);

    // Fills a list with the use modes, storing each mode's number as item data, which
    // chosenUseMode reads back. translateForm rewrites the texts by position, so its table must
    // keep the order of this one.
    auto fillUseModes = [](QComboBox* list) {
        const std::pair<TLangText*, TKDUseMode> modes[] = {
            {&ltxtUseModeStd, TKDUseMode::Std},           {&ltxtUseModeTouch, TKDUseMode::TouchScreen},
            {&ltxtUseModeFull, TKDUseMode::FullScreen},   {&ltxtUseModeFullTouch, TKDUseMode::FullTouchScreen},
            {&ltxtUseModeKiosk, TKDUseMode::Kiosk},       {&ltxtUseModeMobile, TKDUseMode::Mobile},
        };
        for (const auto& [text, mode] : modes)
            list->addItem(text->Text(), static_cast<int>(mode));
    };

    // Login form.
    TabItemConnectLogin = new QWidget;
    TabItemConnectLogin->setObjectName(QStringLiteral("TabItemConnectLogin"));
    auto* loginGrid = new QGridLayout(TabItemConnectLogin);
    lblLogin = newLabel(TabItemConnectLogin, "lblLogin", ltxtConnecLogin.Text());
    EditLogin = newEdit(TabItemConnectLogin, "EditLogin");
    lblPassword = newLabel(TabItemConnectLogin, "lblPassword", ltxtConnecPassword.Text());
    EditPassword = newEdit(TabItemConnectLogin, "EditPassword");
    EditPassword->setEchoMode(QLineEdit::Password);
    lblConnecMode = newLabel(TabItemConnectLogin, "lblConnecMode", ltxtConnecUseMode.Text());
    cbConnecMode = newCombo(TabItemConnectLogin, "cbConnecMode");
    fillUseModes(cbConnecMode);
    lblConnecServer = newLabel(TabItemConnectLogin, "lblConnecServer", ltxtConnecServer.Text());
    cbConnecServer = newCombo(TabItemConnectLogin, "cbConnecServer");
    EditConnecServer = newEdit(TabItemConnectLogin, "EditConnecServer");
    keepPlaceFor(loginGrid, 0, lblLogin, EditLogin);
    keepPlaceFor(loginGrid, 1, lblPassword, EditPassword);
    keepPlaceFor(loginGrid, 2, lblConnecMode, cbConnecMode);
    keepPlaceFor(loginGrid, 3, lblConnecServer, cbConnecServer);
    // The free address field has no label of its own: it sits under the server list in column 1,
    // and the two are kept in step by serverCbChanged and serverUrlChanged.
    loginGrid->addWidget(EditConnecServer, 4, 1);
    // The row after the last field takes the spare height, so the fields stay together at the top.
    loginGrid->setRowStretch(5, 1);
    // The order of the addTab calls is the order of the wizard, because goWizardStep moves with
    // previousVisibleTab and nextVisibleTab.
    TabControlStepLogin->addTab(TabItemConnectLogin);

    // Wizard step 1: the shop code.
    TabItemConnectStep1 = new QWidget;
    TabItemConnectStep1->setObjectName(QStringLiteral("TabItemConnectStep1"));
    auto* keyGrid = new QGridLayout(TabItemConnectStep1);
    LabelKey = newLabel(TabItemConnectStep1, "LabelKey", ltxtActivationKeyStar.Text());
    // The two parts of the key share one cell of the grid through this row widget. Stretch factors
    // 2 and 4 match the number of characters each part takes.
    auto* keys = new QWidget(TabItemConnectStep1);
    keys->setObjectName(QStringLiteral("LayoutEditKeys"));
    auto* keyRow = new QHBoxLayout(keys);
    keyRow->setContentsMargins(0, 0, 0, 0);
    EditKey1 = newEdit(keys, "EditKey1");
    EditKey2 = newEdit(keys, "EditKey2");
    keyRow->addWidget(EditKey1, 2);
    keyRow->addWidget(EditKey2, 4);
    LabelUseMode = newLabel(TabItemConnectStep1, "LabelUseMode", ltxtConnecUseMode.Text());
    cbConnecModeStep1 = newCombo(TabItemConnectStep1, "cbConnecModeStep1");
    fillUseModes(cbConnecModeStep1);
    LabelServer = newLabel(TabItemConnectStep1, "LabelServer", ltxtConnecServer.Text());
    cbConnecServerStep1 = newCombo(TabItemConnectStep1, "cbConnecServerStep1");
    EditConnecServerStep1 = newEdit(TabItemConnectStep1, "EditConnecServerStep1");
    keepPlaceFor(keyGrid, 0, LabelKey, keys);
    keepPlaceFor(keyGrid, 1, LabelUseMode, cbConnecModeStep1);
    keepPlaceFor(keyGrid, 2, LabelServer, cbConnecServerStep1);
    keyGrid->addWidget(EditConnecServerStep1, 3, 1);
    keyGrid->setRowStretch(4, 1);
    TabControlStepLogin->addTab(TabItemConnectStep1);

    buildWizardTabs();
    // Created after the wizard tabs, since it installs itself only on the tabs it finds. The tab
    // control owns it, so no pointer is kept.
    new TCardFitter(TabControlStepLogin);

    lblConnecStatus = newLabel(gbConnecSteps, "lblConnecStatus", QString());
    lblConnecStatus->setWordWrap(true);
    platform::setStyleLookup(lblConnecStatus, QStringLiteral("ConnecStatusText"));
    ConnecAniIndicator = newLabel(gbConnecSteps, "ConnecAniIndicator", QStringLiteral("…"));
    platform::setStyleLookup(ConnecAniIndicator, QStringLiteral("ConnecStatusText"));
    ProgressBarConnect = new QProgressBar(gbConnecSteps);
    ProgressBarConnect->setObjectName(QStringLiteral("ProgressBarConnect"));
    ProgressBarConnect->setRange(0, 100);
    ProgressBarConnect->hide();
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(ConnecAniIndicator);
    statusRow->addWidget(lblConnecStatus, 1);
    inner->addLayout(statusRow);
    inner->addWidget(ProgressBarConnect);

    auto* buttons = new QHBoxLayout;
    btnConnectStepPrevious = new QPushButton(ltxtPreviousArrow.Text(), gbConnecSteps);
    btnConnectStepPrevious->setObjectName(QStringLiteral("btnConnectStepPrevious"));
    platform::setStyleLookup(btnConnectStepPrevious, QStringLiteral("BackBtnPrevious"));
    btnConnectStepNext = new QPushButton(ltxtNextArrow.Text(), gbConnecSteps);
    btnConnectStepNext->setObjectName(QStringLiteral("btnConnectStepNext"));
    platform::setStyleLookup(btnConnectStepNext, QStringLiteral("BackBtnNext"));
    btnConnectStepNext->setDefault(true);
    buttons->addWidget(btnConnectStepPrevious);
    buttons->addStretch(1);
    buttons->addWidget(btnConnectStepNext);
    inner->addLayout(buttons);
    LabelChangeConnect = new QPushButton(gbConnecSteps);
    LabelChangeConnect->setObjectName(QStringLiteral("LabelChangeConnect"));
    LabelChangeConnect->setFlat(true);
    platform::setStyleLookup(LabelChangeConnect, QStringLiteral("ConnecChangeLink"));
    inner->addWidget(LabelChangeConnect, 0, Qt::AlignHCenter);
    // The wizard tabs were built with empty labels and get their texts here, before the box is
    // shown.
    translateForm();
    gbConnecSteps->show();

    // Connected last, so that filling the form above does not set off the handlers.
    connectForm();
}

// A later opening of the step finds the components of the first one.
void TCtrlConnec::bindForm()
{
    QWidget* tab = fStepTabItem;
    // Deduces the widget class from the member's own type, so findChild checks both the class and
    // the name. A widget that is absent stops the opening with its name in the message, rather
    // than leaving a null member to be used later.
    auto find = [tab](auto*& field, const char* name) {
        field = tab->findChild<std::remove_reference_t<decltype(*field)>*>(QLatin1String(name));
        if (!field)
            throw std::runtime_error(std::string("TCtrlConnec: component missing: ") + name);
    };
// One word serves as member and as object name, which keeps the two from drifting apart in this
// list. A widget added to buildForm needs its line here, or it stays unset on the second opening.
#define QUINDRA_BIND(name) find(name, #name)
    QUINDRA_BIND(TabControlStepLogin);
    QUINDRA_BIND(TabItemConnectLogin);
    QUINDRA_BIND(TabItemConnectStep1);
    QUINDRA_BIND(TabItemConnectStep2);
    QUINDRA_BIND(gbConnecSteps);
    QUINDRA_BIND(btnConnectStepPrevious);
    QUINDRA_BIND(btnConnectStepNext);
    QUINDRA_BIND(LabelChangeConnect);
    QUINDRA_BIND(lblConnecStatus);
    QUINDRA_BIND(ConnecAniIndicator);
    QUINDRA_BIND(ProgressBarConnect);
    QUINDRA_BIND(EditConnecServer);
    QUINDRA_BIND(cbConnecServer);
    QUINDRA_BIND(EditLogin);
    QUINDRA_BIND(EditPassword);
    QUINDRA_BIND(cbConnecMode);
    QUINDRA_BIND(lblConnecServer);
    QUINDRA_BIND(lblLogin);
    QUINDRA_BIND(lblPassword);
    QUINDRA_BIND(lblConnecMode);
    QUINDRA_BIND(EditConnecServerStep1);
    QUINDRA_BIND(cbConnecServerStep1);
    QUINDRA_BIND(cbConnecModeStep1);
    QUINDRA_BIND(EditKey1);
    QUINDRA_BIND(EditKey2);
    QUINDRA_BIND(LabelKey);
    QUINDRA_BIND(LabelServer);
    QUINDRA_BIND(LabelUseMode);
#undef QUINDRA_BIND
    bindWizardTabs();
}

// Runs once for each step object, after buildForm or bindForm. The connections use this object as
// context, so Qt drops them when it is destroyed, although the widgets remain.
void TCtrlConnec::connectForm()
{
    // The number is the direction goStep works with: 0 checks the tab and goes on, 1 goes back,
    // and 2, used by the code itself, enters a tab that has just become active.
    connect(btnConnectStepNext, &QPushButton::clicked, this, [this]() { goStep(0); });
    connect(btnConnectStepPrevious, &QPushButton::clicked, this, [this]() { goStep(1); });
    connect(LabelChangeConnect, &QPushButton::clicked, this, [this]() { LabelChangeConnectClick(); });
    // The code is often typed or pasted whole ("DM-1042") into the first
    // field: what goes beyond the server code fills the shop's part, and a
    // complete server code passes the focus on.
    connect(EditKey1, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString clean = withoutKeySeparators(text);
        if (clean.size() > 2) {
            // A few more characters continue the shop's part; four or more
            // are the whole of it.
            const QString rest = clean.mid(2);
            // "DM-1042" is cleaned to "DM1042"; its rest "1042" has four characters and replaces
            // the second field. If the first field becomes "DM7" while the second holds "104", the
            // rest "7" is short and goes after it, giving "DM1047".
            SetActivationKey(clean.left(2) + (rest.size() < 4 ? EditKey2->text() : QString()) + rest);
        } else {
            // Written back only when a separator was removed, because setText moves the cursor to
            // the end and would disturb someone correcting the first character.
            if (clean != text)
                EditKey1->setText(clean);
            if (clean.size() == 2)
                EditKey2->setFocus();
        }
        // Both branches can leave a complete server code. The address has to be looked up here,
        // since setText does not emit textEdited and so starts no handler.
        if (EditKey1->text().size() == 2)
            onServerUrlAutoConfig(EditKey1->text());
    });
    connect(EditKey2, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString clean = withoutKeySeparators(text);
        // The difference in length shows that a separator was taken out. "DM-1042" has 7
        // characters and 6 once cleaned, so it is split over both fields.
        if (clean.size() > 4 && clean.size() <= 6 && clean.size() != text.size()) {
            // The whole code with its separator pasted into the shop's part.
            SetActivationKey(clean);
            onServerUrlAutoConfig(EditKey1->text());
        } else if (clean != text || clean.size() > 4) {
            // Drops separators and cuts the shop's part to four characters: "10425" becomes
            // "1042".
            EditKey2->setText(clean.left(4));
        }
    });
    // This signal also comes when code changes the index. That is why connecServerCbFeed and
    // serverUrlChanged block it, and why LabelChangeConnectClick writes the address after the
    // index.
    connect(cbConnecServer, &QComboBox::currentIndexChanged, this,
            [this]() { serverCbChanged(cbConnecServer, EditConnecServer); });
    connect(cbConnecServerStep1, &QComboBox::currentIndexChanged, this,
            [this]() { serverCbChanged(cbConnecServerStep1, EditConnecServerStep1); });
    // textEdited comes only from the user's typing. Code that sets an address with setText has to
    // call serverUrlChanged itself, as StartStepInit and onServerUrlAutoConfig do.
    connect(EditConnecServer, &QLineEdit::textEdited, this,
            [this]() { serverUrlChanged(cbConnecServer, EditConnecServer); });
    connect(EditConnecServerStep1, &QLineEdit::textEdited, this,
            [this]() { serverUrlChanged(cbConnecServerStep1, EditConnecServerStep1); });
}

// Rebuilds both server lists and the code dictionary from the shared table. The selection it
// leaves means nothing yet; StartStepInit sets it from the main frame's address, so it must run
// after this.
void TCtrlConnec::connecServerCbFeed()
{
    fDicoActivServer.clear();
    // Clearing and filling a list changes its current index. Without the blockers, serverCbChanged
    // would write the first entry's address over the one in the edit field.
    const QSignalBlocker blockLogin(cbConnecServer);
    const QSignalBlocker blockStep1(cbConnecServerStep1);
    cbConnecServer->clear();
    cbConnecServerStep1->clear();
    std::vector<TServerEntry> table;
    {
        // The table is copied under the lock and the lists are filled afterwards, so the lock is
        // not held during widget work.
        std::lock_guard<std::mutex> lock(gServersLock);
        table = serverTable();
    }
    for (const TServerEntry& entry : table)
        connecServerCbFeedItem(entry.label.isEmpty() ? ltxtCustomAddress.Text() : entry.label, entry.url, entry.code);
}

// Adds the same item to both lists, so an index means the same server in each;
// LabelChangeConnectClick copies indexes on that basis. Only entries with a code enter the
// dictionary.
void TCtrlConnec::connecServerCbFeedItem(const QString& label, const QString& url, const QString& code)
{
    cbConnecServer->addItem(label, url);
    cbConnecServerStep1->addItem(label, url);
    if (!code.isEmpty())
        fDicoActivServer.insert(code, url);
}

// Sets the wizard's server address from the first two characters of the key: "jp" is put in
// capitals and finds the entry "JP". An unknown code leaves the address as it is, and goStep
// refuses it later.
void TCtrlConnec::onServerUrlAutoConfig(const QString& code)
{
    const QString key = code.trimmed().toUpper();
    const auto it = fDicoActivServer.constFind(key);
    if (it == fDicoActivServer.constEnd())
        return;
    EditConnecServerStep1->setText(it.value());
    serverUrlChanged(cbConnecServerStep1, EditConnecServerStep1);
}

// Copies the chosen server's address into the edit field. Choosing the custom entry puts in the
// bare scheme for the customer to complete. With no selection the text is left alone.
void TCtrlConnec::serverCbChanged(QComboBox* list, QLineEdit* edit)
{
    const QSignalBlocker block(edit);
    if (list->currentIndex() >= 0)
        edit->setText(list->currentData().toString());
}

// Selects the entry whose address equals the text, or the custom entry at index 0. The list is
// blocked meanwhile: otherwise, selecting index 0 would call serverCbChanged, which would replace
// a half-typed address with the bare scheme.
void TCtrlConnec::serverUrlChanged(QComboBox* list, QLineEdit* edit)
{
    const QSignalBlocker block(list);
    const int index = list->findData(edit->text());
    list->setCurrentIndex(index >= 0 ? index : 0);
}

// Joins the two fields into the form sent to the shop, in capitals: "dm" and "1042" give "DM1042".
QString TCtrlConnec::GetActivationKey() const
{
    return (EditKey1->text() + EditKey2->text()).toUpper().trimmed();
}

// Removes hyphens, spaces, colons and full stops wherever they stand, so "DM 10.42" gives
// "DM1042". Case is kept; GetActivationKey does the capitals.
QString TCtrlConnec::withoutKeySeparators(const QString& key)
{
    QString clean = key.trimmed();
    for (const QChar sep : {QLatin1Char('-'), QLatin1Char(' '), QLatin1Char(':'), QLatin1Char('.')})
        clean.remove(sep);
    return clean;
}

// Splits a key into two and four characters and ignores what follows: "DM-10425" fills "DM" and
// "1042". The fields are set by setText, which does not start the typing handlers, so a caller
// that wants the server address to follow calls onServerUrlAutoConfig as well.
void TCtrlConnec::SetActivationKey(const QString& key)
{
    const QString clean = withoutKeySeparators(key);
    EditKey1->setText(clean.left(2));
    EditKey2->setText(clean.mid(2, 4));
    // An incomplete server code keeps the focus, so that the customer
    // finishes it before the shop's own four characters.
    if (EditKey1->text().size() < 2)
        EditKey1->setFocus();
    else if (EditKey2->text().isEmpty())
        EditKey2->setFocus();
    else
        btnConnectStepNext->setFocus();
}

// The item data holds the mode's number. When nothing is selected, as after StartStepInit found no
// item for the current mode, the main frame's present mode is used.
TKDUseMode TCtrlConnec::chosenUseMode(QComboBox* list) const
{
    return list->currentIndex() >= 0 ? static_cast<TKDUseMode>(list->currentData().toInt()) : fMain->KDUseMode();
}

// Server and use mode are shown in debug mode only. The hidden widgets keep their values and are
// still read by the checks and by the start of a connection.
void TCtrlConnec::debugModeApply()
{
    const bool debug = fMain->GetDebugMode();
    for (QWidget* widget : std::initializer_list<QWidget*>{lblConnecServer, cbConnecServer, EditConnecServer,
                                                           lblConnecMode, cbConnecMode, LabelServer,
                                                           cbConnecServerStep1, EditConnecServerStep1, LabelUseMode,
                                                           cbConnecModeStep1})
        widget->setVisible(debug);
}

// The order matters. The lists are filled before StartStepInit selects in them, old entries are
// cleared before the current values are written, and a tab is active before goStep(2) sets up its
// title and buttons. The observer is registered before an automatic connection can start.
void TCtrlConnec::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    debugModeApply();
    // A new opening asks again about the shop's privacy policy. Within one opening, goNextProc
    // sets the flag, so returning to step 1 and checking a key again does not repeat the question.
    fAcceptedPrivacyPolicy = false;
    connecServerCbFeed();
    translateForm();
    missRuleApply();
    // In development mode the wizard keeps what was typed before, as the widgets survive between
    // openings.
    if (!fMain->GetDevMode())
        clearFields();
    StartStepInit();
    TabControlStepLogin->setActiveTab(TabItemConnectLogin);
    goStep(2);
    if (ICtrlConnecNotif* n = notif())
        n->onCtrlDisconnected();
    if (const std::shared_ptr<IMainObserver> observer = asObserver())
        fMain->EventObserverRegister(observer, moe_debugMode);
    // The request for an automatic connection is taken back before it is used, so it gives one
    // attempt per request. The attempt is made only if login, password and server address are all
    // filled.
    if (ICtrlConnecNotif* n = notif()) {
        if (n->onCtrlConnecAutoGet()) {
            n->onCtrlConnecAutoSet(false);
            if (!EditLogin->text().isEmpty() && !EditPassword->text().isEmpty() && !EditConnecServer->text().isEmpty())
                StartConnect();
        }
    }
    // With neither a login nor a password known, the customer starts on the activation key instead
    // of an empty login form. Either of them filled keeps the login form.
    if (EditLogin->text().isEmpty() && EditPassword->text().isEmpty()) {
        TabControlStepLogin->setActiveTab(TabItemConnectStep1);
        goStep(2);
    }
}

// The observer is unregistered before the step lets go of its task and of the shop found for the
// key. The widgets stay in the tab item for the next opening.
void TCtrlConnec::OnClose()
{
    if (const std::shared_ptr<IMainObserver> observer = asObserver())
        fMain->EventObserverUnregister(observer, moe_debugMode);
    fConnecTask.reset();
    fphotActivKey.reset();
    TCtrlStepBase::OnClose();
}

// There is something to cancel only between the queuing of a task and its end; before the first
// task and after OnClose the pointer is empty.
bool TCtrlConnec::CanTaskCancel()
{
    return fConnecTask && !fConnecTask->IsDone();
}

bool TCtrlConnec::OnTaskCancelAsked()
{
    if (!CanTaskCancel())
        return false;
    fConnecTask->CancelAsk(false);
    return true;
}

void TCtrlConnec::OnStatusText(const QString& text)
{
    lblConnecStatus->setText(text);
    emit statusShown(text);
}

// Disabling the box disables every field and button in it, so a second click cannot start another
// task while one runs.
void TCtrlConnec::OnWaitStart()
{
    gbConnecSteps->setEnabled(false);
    ConnecAniIndicator->show();
}

void TCtrlConnec::OnWaitEnd()
{
    ProgressBarConnect->hide();
    ConnecAniIndicator->hide();
    gbConnecSteps->setEnabled(true);
}

// Loads the login form from what the main frame currently holds. It serves OnOpen and also the end
// of the wizard, where the new account's login and password have just been given to the frame.
void TCtrlConnec::StartStepInit()
{
    EditLogin->setText(fMain->GetWebSvcAskerClearLogin());
    EditPassword->setText(fMain->GetWebSvcAskerClearPassword());
    const QString root = fMain->WebSvcRootUrl();
    for (auto [list, edit] : {std::pair{cbConnecServer, EditConnecServer}, std::pair{cbConnecServerStep1, EditConnecServerStep1}}) {
        edit->setText(root);
        // setText does not emit textEdited, so the matching entry of the list is selected by hand.
        serverUrlChanged(list, edit);
    }
    const int mode = static_cast<int>(fMain->KDUseMode());
    for (QComboBox* list : {cbConnecMode, cbConnecModeStep1}) {
        list->setEnabled(true);
        // A mode without an item gives -1 and clears the selection; chosenUseMode then falls back
        // to the main frame's mode.
        list->setCurrentIndex(list->findData(mode));
    }
}

// Sets up the active tab and acts on the direction. The login form and step 1 have no previous
// button, so for them any direction but 0 means entering the tab. The later steps are handed to
// goWizardStep, which does tell 1 from 2. An activated tab needs goStep(2) after it, or title,
// buttons and focus still belong to the tab before.
void TCtrlConnec::goStep(int direction)
{
    fieldCheckClear();
    // The marks of the last check go with it.
    for (QWidget* widget : TabControlStepLogin->findChildren<QWidget*>()) {
        const QString style = platform::styleLookup(widget);
        if (style == QLatin1String("lblFieldRequiredStyle"))
            platform::setStyleLookup(widget, QStringLiteral("lblFieldStyle"));
        else if (style == QLatin1String("editFieldRequiredStyle"))
            platform::setStyleLookup(widget, QStringLiteral("editFieldStyle"));
    }
    lblConnecStatus->clear();
    // Emptied for every tab and filled again by the login form and step 1 only, so the link
    // between the two ways of connecting is not offered in the later steps.
    LabelChangeConnect->setText(QString());
    if (auto* config = dynamic_cast<TConfig*>(fMain->Config()))
        config->SoftCrashDetectionEnd();
    QWidget* tab = TabControlStepLogin->activeTab();
    if (tab == TabItemConnectLogin) {
        gbConnecSteps->setTitle(fMain->GetLaunchMode() == TLaunchMode::InitData
                                    ? ltxtPleaseWaitWhileDownloadingInstallationDatas.Text()
                                    : ltxtConnection.Text());
        btnConnectStepPrevious->hide();
        btnConnectStepNext->setText(ltxtGo.Text());
        LabelChangeConnect->setText(ltxtConnectionWithActivationKey.Text());
        if (direction != 0) {
            EditLogin->setFocus();
            debugTrace(QStringLiteral("Connection: login form start (ram: %s)"), {AppMemoryUsageStrReleaseFast()});
            return;
        }
        // The checks add up their results until the next fieldCheckClear, and fieldCheckOk gives
        // the verdict on all of them, so every bad field is examined in one pass. The two numbers
        // are the maximum length, then the minimum.
        fieldCheck(lblConnecServer, EditConnecServer, 0, 1, QString(), false);
        fieldCheck(lblPassword, EditPassword, 0, 1, QString(), false);
        fieldCheck(lblLogin, EditLogin, 0, 1, QString(), false);
        if (fieldCheckOk())
            StartConnect();
        return;
    }
    if (tab == TabItemConnectStep1) {
        gbConnecSteps->setTitle(ltxtStep14KeyActivation.Text());
        btnConnectStepPrevious->hide();
        btnConnectStepNext->setText(ltxtNextArrow.Text());
        LabelChangeConnect->setText(ltxtConnectionWithLoginAndPassword.Text());
        if (direction != 0) {
            EditKey1->setFocus();
            // Offers the key stored in the configuration by an earlier attempt, so the customer
            // need not type it again.
            if (auto* config = dynamic_cast<TConfig*>(fMain->Config()); config && !config->ActivationKey().isEmpty())
                SetActivationKey(config->ActivationKey());
            debugTrace(QStringLiteral("Connection: activation wizard step 1 (ram: %s)"), {AppMemoryUsageStrReleaseFast()});
            return;
        }
        // Equal maximum and minimum ask for an exact length: two characters for the server code,
        // four for the shop's part.
        fieldCheck(LabelKey, EditKey1, 2, 2, QString(), false);
        fieldCheck(LabelKey, EditKey2, 4, 4, QString(), false);
        fieldCheck(LabelServer, EditConnecServerStep1, 0, 1, QString(), false);
        if (!fieldCheckOk())
            return;
        // A code that belongs to no known server is refused here, without a call to any service.
        // The dictionary is case-sensitive, hence the capitals: "dm" is looked up as "DM".
        if (!fDicoActivServer.contains(EditKey1->text().trimmed().toUpper())) {
            EditKey1->setFocus();
            fMain->ShowError(ltxtActivationKeyIsInvalid.Text());
            return;
        }
        // Stored before the shop has confirmed it, so the key is offered again even if the check
        // fails or is interrupted.
        if (auto* config = dynamic_cast<TConfig*>(fMain->Config()))
            config->SetActivationKey(GetActivationKey());
        StartConnectStep1();
        return;
    }
    if (tab == TabItemConnectStep2 || tab == TabItemConnectStep3 || tab == TabItemConnectStep4
        || tab == TabItemConnectStep5) {
        goWizardStep(tab, direction);
        return;
    }
    // Reached when no tab is active or when a tab was added without a branch above.
    throw EappBase(QStringLiteral("Invalid step on connection wizard"));
}

// Carries server, address and use mode over to the other tab, so a choice made on one side holds
// on the other.
void TCtrlConnec::LabelChangeConnectClick()
{
    if (TabControlStepLogin->activeTab() == TabItemConnectLogin) {
        cbConnecServerStep1->setCurrentIndex(cbConnecServer->currentIndex());
        // Comes after the index on purpose. Changing the index makes serverCbChanged write the
        // list's address into the field, which for a custom server is only the bare scheme; this
        // line then puts the real address back.
        EditConnecServerStep1->setText(EditConnecServer->text());
        cbConnecModeStep1->setCurrentIndex(cbConnecMode->currentIndex());
        TabControlStepLogin->setActiveTab(TabItemConnectStep1, true);
    } else {
        cbConnecServer->setCurrentIndex(cbConnecServerStep1->currentIndex());
        EditConnecServer->setText(EditConnecServerStep1->text());
        cbConnecMode->setCurrentIndex(cbConnecModeStep1->currentIndex());
        TabControlStepLogin->setActiveTab(TabItemConnectLogin, true);
    }
    goStep(2);
}

// Passes server and mode to the main frame, then queues the key check. If anything fails before
// the task is queued, the form is released again and the exception goes on to the caller.
void TCtrlConnec::StartConnectStep1()
{
    waitStart();
    try {
        status(ltxtCheckingKey.Text());
        if (ICtrlConnecNotif* n = notif())
            n->OnCtrlConnecOtherInfo(EditConnecServerStep1->text(), chosenUseMode(cbConnecModeStep1));
        if (auto* config = dynamic_cast<TConfig*>(fMain->Config()))
            config->SoftCrashDetectionStart();
        // Read here, on the side of the widgets, and given to the task as a value, so the task
        // does not touch the edit fields.
        const QString key = GetActivationKey();
        // A weak pointer, so a queued task does not keep a closed step alive. Once locked, the
        // shared pointer holds the step until AsyncConnectStep1 returns, which makes the plain
        // "this" used in there valid.
        std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
        fConnecTask = fMain->WebSvcAddCall([self, key]() {
            if (auto alive = std::static_pointer_cast<TCtrlConnec>(self.lock()))
                alive->AsyncConnectStep1(key);
        });
    } catch (...) {
        status(QString());
        waitEnd();
        throw;
    }
}

// The calls to the shop go through the "WebSvc Queue" that runs the task
// (the window has no service proxy of its own); outside a queue task, the
// step's main frame answers.
IMainFrame* TCtrlConnec::webSvcFrame()
{
    if (TThreadTaskWebSvcQueue* queue = TThreadTaskWebSvcQueue::Current())
        return queue;
    return fMain;
}

// Runs in the web service task. It asks whether the key is valid, fetches the shop, checks that
// its account is active, and hands the shop to the main thread. Each refusal is thrown as EUser
// and ends in waitEndEx; a cancel just ends the wait.
void TCtrlConnec::AsyncConnectStep1(const QString& key)
{
    try {
        debugTrace(QStringLiteral("Connection: activation wizard - key check (ram: %s)"), {AppMemoryUsageStrReleaseFast()});
        // The shop-code check speaks for the application, not for a customer:
        // a requester of its own, so that neither the customer's password is
        // sent under the enrolment login nor the shared requester changed.
        const std::unique_ptr<Demandeur2> asker = TWebSvcAsker::Create(EnrolmentLogin(), QString());
        const std::shared_ptr<IVXTLabService> service = webSvcFrame()->GetWebSvcVXT();
        if (!service || !service->IsCodeAssistantCDValid(asker.get(), key))
            throw EUser(ltxtActivationKeyIsInvalid);
        std::unique_ptr<Photographe2> shop = service->GetPhotographerByCodeAssistantCD(asker.get(), key);
        if (!shop)
            throw EUser(ltxtPhotographerAttachedToLoginIsInvalid);
        // The status decides when the shop has one: enabled is accepted, any other value refused.
        // Only when the status is novalue does the CompteActif flag count.
        const bool usable = shop->AccountStatus() == ServiceEnums::PhotographerStatus::enabled
                            || (shop->AccountStatus() == ServiceEnums::PhotographerStatus::novalue && shop->CompteActif());
        if (!usable)
            throw EUser(ltxtActivationKeyIsInvalid);
        // The lambda takes shop by reference and moves from it, so it relies on having run before
        // this function goes on. Storing the shop here keeps fphotActivKey a matter of the main
        // thread, where StartConnectFinalStep reads it.
        TThreadTaskQueueWithoutThread::MainThreadSynchro([this, &shop]() {
            fphotActivKey = std::move(shop);
            // The question is put only if the shop has a policy address and the customer has not
            // yet passed this point since the step was opened.
            if (!fAcceptedPrivacyPolicy && !fphotActivKey->PolitiqueConfidentialiteUrl().isEmpty()) {
                privacyPolicyAsk();
            } else {
                goNextProc();
            }
        });
    } catch (const ECancel&) {
        // Cancelling is the customer's own choice, so the wait ends without an error message.
        waitEnd();
    } catch (const std::exception& e) {
        waitEndEx(e, EditKey1);
    }
}

// Moves from the checked key to the personal details. The status text is set twice because goStep
// clears it; without the last line the confirmation would vanish at once.
void TCtrlConnec::goNextProc()
{
    fAcceptedPrivacyPolicy = true;
    status(ltxtActivationKeyValid.Text());
    waitEnd();
    TabControlStepLogin->setActiveTab(TabItemConnectStep2, true);
    goStep(2);
    lblConnecStatus->setText(ltxtActivationKeyValid.Text());
}

// Connects with the contents of the login form, whether typed, loaded for an automatic connection
// or filled at the end of the wizard. It tests login and password itself, because OnOpen and the
// wizard call it without the checks of goStep.
void TCtrlConnec::StartConnect()
{
    if (ICtrlConnecNotif* n = notif())
        n->onCtrlDisconnected();
    waitStart();
    if (EditLogin->text().isEmpty()) {
        waitEndError(ltxtLoginIsRequired.Text(), EditLogin);
        return;
    }
    if (EditPassword->text().isEmpty()) {
        waitEndError(ltxtPasswordIsRequired.Text(), EditPassword);
        return;
    }
    try {
        status(ltxtConnecting.Text());
        // The frame receives login, password, server and mode before the task is queued, so the
        // call can find them there.
        fMain->SetWebSvcAskerClearLogin(EditLogin->text());
        fMain->SetWebSvcAskerClearPassword(EditPassword->text());
        if (ICtrlConnecNotif* n = notif())
            n->OnCtrlConnecOtherInfo(EditConnecServer->text(), chosenUseMode(cbConnecMode));
        std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
        fConnecTask = fMain->WebSvcAddCall([self]() {
            if (auto alive = std::static_pointer_cast<TCtrlConnec>(self.lock()))
                alive->AsyncConnect();
        });
    } catch (const std::exception& e) {
        waitEndEx(e, EditLogin);
    }
}

// ---- Enrolment wizard after the shop code ----------------------------------

namespace {

// The rows of an address tab, in the order of their fields' names.
enum TAddressField { afRecipient, afStreet, afAddress1, afAddress2, afPostcode, afPostbox, afCity, afCountry, afPhone };
// Must equal the number of values in TAddressField. Those values index the name table, the label
// texts, the widgets of both tabs and the copies in TAccountForm, so a new field is added to all
// of them in the same position.
constexpr int AddressFieldCount = 9;
const char* const AddressFieldNames[AddressFieldCount] = {"Recipient", "Street", "Address1", "Address2", "Postcode",
                                                          "Postbox",   "City",   "Country",  "Phone"};
// Row order of the usual layout and of the Japanese one (postcode and city
// before the street; no country, which is Japan).
const TAddressField UsualOrder[] = {afRecipient, afStreet, afAddress1, afAddress2, afPostbox,
                                    afPostcode,  afCity,   afCountry,  afPhone};
// Has eight entries instead of nine: the country row is left out, and addressTabPass hides it and
// fills in its text.
const TAddressField JapanOrder[] = {afRecipient, afPostcode, afCity, afStreet, afAddress1, afAddress2, afPostbox, afPhone};

// The recipient follows the customer's name until the customer types another.
const char* const AutoRecipientProperty = "connecAutoRecipient";

} // namespace

// A copy of everything the account task needs, taken on the main thread, so the task reads no
// widgets and later changes in the form have no effect on it.
struct TCtrlConnec::TAccountForm {
    QString key;
    // Stays 0 when no shop is held from the key check.
    qint32 shopId = 0;
    QString privacyDate; // the shop's policy date (schema text), empty when none
    // Position in the title list, -1 when none is chosen. The service gets the position plus 1.
    int civilite = -1;
    QString lastName, firstName, email, login, password;
    QString delivery[AddressFieldCount];
    // The invoice texts are copied in any case; only this flag decides whether they are sent.
    bool withInvoice = false;
    QString invoice[AddressFieldCount];
};

// Empty while the step is not held by a shared pointer (being destroyed).
std::shared_ptr<IMainObserver> TCtrlConnec::asObserver()
{
    return std::dynamic_pointer_cast<IMainObserver>(weak_from_this().lock());
}

// Accepts an address only if it is valid, uses http or https and names this computer as host;
// otherwise the table is left alone and the result is false.
bool TCtrlConnec::AddDemoShopServer(const QString& url)
{
    const QUrl parsed(url);
    const bool web = parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https");
    if (!parsed.isValid() || !web || !TNetHttp::IsLoopbackHost(parsed.host()))
        return false;
    // The code "DM" makes keys such as "DM-1042" lead to this server. The final slash is added
    // when missing, and a second call replaces the first address, since the code is then already
    // known.
    AddActivServer(QStringLiteral("DM"), QStringLiteral("Demo shop (this computer)"),
                   url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/'));
    return true;
}

void TCtrlConnec::buildWizardTabs()
{
    // Step 2: personal details.
    TabItemConnectStep2 = new QWidget;
    TabItemConnectStep2->setObjectName(QStringLiteral("TabItemConnectStep2"));
    auto* personGrid = new QGridLayout(TabItemConnectStep2);
    LabelCivilite = newLabel(TabItemConnectStep2, "LabelCivilite");
    ComboBoxCivilite = newCombo(TabItemConnectStep2, "ComboBoxCivilite");
    LabelLastname = newLabel(TabItemConnectStep2, "LabelLastname");
    EditLastname = newEdit(TabItemConnectStep2, "EditLastname");
    LabelFirstname = newLabel(TabItemConnectStep2, "LabelFirstname");
    EditFirstname = newEdit(TabItemConnectStep2, "EditFirstname");
    LabelEmail = newLabel(TabItemConnectStep2, "LabelEmail");
    EditEmail = newEdit(TabItemConnectStep2, "EditEmail");
    EditEmail->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    keepPlaceFor(personGrid, 0, LabelCivilite, ComboBoxCivilite);
    keepPlaceFor(personGrid, 1, LabelLastname, EditLastname);
    keepPlaceFor(personGrid, 2, LabelFirstname, EditFirstname);
    keepPlaceFor(personGrid, 3, LabelEmail, EditEmail);
    personGrid->setRowStretch(4, 1);
    TabControlStepLogin->addTab(TabItemConnectStep2);

    // Steps 3 and 4: delivery and invoice addresses; their rows are placed
    // at each pass (the order depends on the address style).
    auto buildAddress = [this](TAddressTab& address, const char* tabName, const char* prefix) {
        address.tab = new QWidget;
        address.tab->setObjectName(QLatin1String(tabName));
        address.grid = new QGridLayout(address.tab);
        for (int i = 0; i < AddressFieldCount; ++i) {
            // The prefix keeps the names of the two tabs apart: for the recipient, the delivery
            // tab gets "EditRecipient" and the invoice tab "EditInvoiceRecipient". bindWizardTabs
            // composes the names in the same way.
            const QByteArray field = QByteArray(prefix) + AddressFieldNames[i];
            address.label[i] = newLabel(address.tab, ("Label" + field).constData());
            address.edit[i] = newEdit(address.tab, ("Edit" + field).constData());
        }
        address.edit[afPhone]->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    };
    buildAddress(fDelivery, "TabItemConnectStep3", "");
    TabItemConnectStep3 = fDelivery.tab;
    LabelConnecHaveYouSameBillingAddr = newLabel(TabItemConnectStep3, "LabelConnecHaveYouSameBillingAddr");
    LabelConnecHaveYouSameBillingAddr->setWordWrap(true);
    // Radio buttons with the same parent exclude each other, so the pair gets a parent of its own.
    // addressTabPass also moves the two as one widget, through this parent.
    auto* same = new QWidget(TabItemConnectStep3);
    same->setObjectName(QStringLiteral("LayoutConnecSameBillingAddr"));
    auto* sameRow = new QHBoxLayout(same);
    sameRow->setContentsMargins(0, 0, 0, 0);
    RadioSameYes = new QRadioButton(same);
    RadioSameYes->setObjectName(QStringLiteral("RadioSameYes"));
    RadioSameNo = new QRadioButton(same);
    RadioSameNo->setObjectName(QStringLiteral("RadioSameNo"));
    sameRow->addWidget(RadioSameYes);
    sameRow->addWidget(RadioSameNo);
    sameRow->addStretch(1);
    RadioSameYes->setChecked(true);
    TabControlStepLogin->addTab(TabItemConnectStep3);
    buildAddress(fInvoice, "TabItemConnectStep4", "Invoice");
    TabItemConnectStep4 = fInvoice.tab;
    // Starts hidden; goWizardStep shows it when the customer says the invoice address differs.
    TabControlStepLogin->addTab(TabItemConnectStep4, false);
    // The first placing of the rows. It reads the name fields of step 2 and moves the question
    // about the billing address, so it has to follow the creation of both.
    for (TAddressTab* address : {&fDelivery, &fInvoice})
        addressTabPass(*address);

    // Step 5: the new account's login and password.
    TabItemConnectStep5 = new QWidget;
    TabItemConnectStep5->setObjectName(QStringLiteral("TabItemConnectStep5"));
    auto* accountGrid = new QGridLayout(TabItemConnectStep5);
    LabelConnectStep5title = newLabel(TabItemConnectStep5, "LabelConnectStep5title");
    LabelConnectStep5title->setWordWrap(true);
    labelCreateLogin = newLabel(TabItemConnectStep5, "labelCreateLogin");
    EditCreateLogin = newEdit(TabItemConnectStep5, "EditCreateLogin");
    labelCreatePassword = newLabel(TabItemConnectStep5, "labelCreatePassword");
    EditCreatePassword = newEdit(TabItemConnectStep5, "EditCreatePassword");
    LabelConnectStep5explanation = newLabel(TabItemConnectStep5, "LabelConnectStep5explanation");
    LabelConnectStep5explanation->setWordWrap(true);
    accountGrid->addWidget(LabelConnectStep5title, 0, 0, 1, 2);
    keepPlaceFor(accountGrid, 1, labelCreateLogin, EditCreateLogin);
    keepPlaceFor(accountGrid, 2, labelCreatePassword, EditCreatePassword);
    accountGrid->addWidget(LabelConnectStep5explanation, 3, 0, 1, 2);
    accountGrid->setRowStretch(4, 1);
    // Two short labels: a narrow window must not break "Password *".
    labelCreateLogin->setWordWrap(false);
    labelCreatePassword->setWordWrap(false);
    TabControlStepLogin->addTab(TabItemConnectStep5);
}

// Counterpart of buildWizardTabs for widgets that already exist; called at the end of bindForm,
// with the same rule that an absent widget throws.
void TCtrlConnec::bindWizardTabs()
{
    QWidget* tab = fStepTabItem;
    auto find = [tab](auto*& field, const QString& name) {
        field = tab->findChild<std::remove_reference_t<decltype(*field)>*>(name);
        if (!field)
            throw std::runtime_error("TCtrlConnec: component missing: " + name.toStdString());
    };
#define QUINDRA_BIND(name) find(name, QStringLiteral(#name))
    QUINDRA_BIND(TabItemConnectStep3);
    QUINDRA_BIND(TabItemConnectStep4);
    QUINDRA_BIND(TabItemConnectStep5);
    QUINDRA_BIND(ComboBoxCivilite);
    QUINDRA_BIND(EditLastname);
    QUINDRA_BIND(EditFirstname);
    QUINDRA_BIND(EditEmail);
    QUINDRA_BIND(LabelCivilite);
    QUINDRA_BIND(LabelLastname);
    QUINDRA_BIND(LabelFirstname);
    QUINDRA_BIND(LabelEmail);
    QUINDRA_BIND(LabelConnecHaveYouSameBillingAddr);
    QUINDRA_BIND(RadioSameYes);
    QUINDRA_BIND(RadioSameNo);
    QUINDRA_BIND(LabelConnectStep5title);
    QUINDRA_BIND(LabelConnectStep5explanation);
    QUINDRA_BIND(labelCreateLogin);
    QUINDRA_BIND(labelCreatePassword);
    QUINDRA_BIND(EditCreateLogin);
    QUINDRA_BIND(EditCreatePassword);
#undef QUINDRA_BIND
    // The address structures belong to this step object and start empty, so tab, grid, labels and
    // fields are all filled in again from the existing widgets.
    fDelivery.tab = TabItemConnectStep3;
    fInvoice.tab = TabItemConnectStep4;
    for (auto [address, prefix] : {std::pair{&fDelivery, ""}, std::pair{&fInvoice, "Invoice"}}) {
        address->grid = qobject_cast<QGridLayout*>(address->tab->layout());
        for (int i = 0; i < AddressFieldCount; ++i) {
            const QString field = QLatin1String(prefix) + QLatin1String(AddressFieldNames[i]);
            find(address->label[i], QStringLiteral("Label") + field);
            find(address->edit[i], QStringLiteral("Edit") + field);
        }
    }
}

// Every text of the form in the current language.
void TCtrlConnec::translateForm()
{
    // Every widget in this table must be a QLabel, because the loop casts without a check.
    const std::pair<QWidget*, const TLangText*> labels[] = {
        {lblLogin, &ltxtConnecLogin},
        {lblPassword, &ltxtConnecPassword},
        {lblConnecMode, &ltxtConnecUseMode},
        {lblConnecServer, &ltxtConnecServer},
        {LabelKey, &ltxtActivationKeyStar},
        {LabelUseMode, &ltxtConnecUseMode},
        {LabelServer, &ltxtConnecServer},
        {LabelCivilite, &ltxtConnecTitle},
        {LabelLastname, &ltxtConnecLastName},
        {LabelFirstname, &ltxtConnecFirstName},
        {LabelEmail, &ltxtConnecEmail},
        {LabelConnecHaveYouSameBillingAddr, &ltxtHaveYouSameBillingAddr},
        {LabelConnectStep5title, &ltxtYourConnexionParameters},
        {LabelConnectStep5explanation, &ltxtConnecStep5Explanation},
        {labelCreateLogin, &ltxtConnecCreateLogin},
        {labelCreatePassword, &ltxtConnecCreatePassword},
    };
    for (const auto& [label, text] : labels)
        static_cast<QLabel*>(label)->setText(text->Text());
    // Ordered like TAddressField, since the position is used as the index.
    const TLangText* addressTexts[AddressFieldCount] = {
        &ltxtConnecRecipient, &ltxtConnecStreet, &ltxtConnecAddress1, &ltxtConnecAddress2,      &ltxtConnecPostcode,
        &ltxtConnecPostbox,   &ltxtConnecCity,   &ltxtConnecCountry,  &ltxtConnecPhoneRequired,
    };
    for (int i = 0; i < AddressFieldCount; ++i) {
        fDelivery.label[i]->setText(addressTexts[i]->Text());
        fInvoice.label[i]->setText(addressTexts[i]->Text());
    }
    fInvoice.label[afPhone]->setText(ltxtConnecPhoneOptional.Text());
    RadioSameYes->setText(ltxtYes.Text());
    RadioSameNo->setText(ltxtNo.Text());
    btnConnectStepPrevious->setText(ltxtPreviousArrow.Text());
    // Same order as in fillUseModes. Only the texts are replaced; the item data and the selection
    // stay.
    const TLangText* modes[] = {&ltxtUseModeStd,       &ltxtUseModeTouch, &ltxtUseModeFull,
                                &ltxtUseModeFullTouch, &ltxtUseModeKiosk, &ltxtUseModeMobile};
    for (QComboBox* list : {cbConnecMode, cbConnecModeStep1})
        for (int i = 0; i < list->count() && i < int(std::size(modes)); ++i)
            list->setItemText(i, modes[i]->Text());
    // On the first build the lists are still empty, and connecServerCbFeed writes the translated
    // text itself. The test on the data makes sure that the item renamed is the custom one.
    for (QComboBox* list : {cbConnecServer, cbConnecServerStep1})
        if (list->count() > 0 && list->itemData(0).toString() == QLatin1String("https://"))
            list->setItemText(0, ltxtCustomAddress.Text());
}

// "Miss" is offered only where the language tells it from "Mrs"; a title
// that is no longer offered is no longer chosen.
void TCtrlConnec::missRuleApply()
{
    const QString mrs = ltxtCivMrs.Text();
    const QString miss = ltxtCivMiss.Text();
    // If the language has no separate word, its text is empty or the same as for "Mrs", and the
    // list has two entries instead of three.
    const bool withMiss = !miss.isEmpty() && miss != mrs;
    const QSignalBlocker block(ComboBoxCivilite);
    const int chosen = ComboBoxCivilite->currentIndex();
    const QStringList names{QStringLiteral("ListBoxItemConnectCivMrs"), QStringLiteral("ListBoxItemConnectCivMr"),
                            QStringLiteral("ListBoxItemConnectCivMiss")};
    // The order counts beyond the display: generateConsumerAccount sends the position plus 1, so
    // Mrs is 1, Mr 2 and Miss 3.
    const QStringList texts{mrs, ltxtCivMr.Text(), miss};
    const int wanted = withMiss ? 3 : 2;
    while (ComboBoxCivilite->count() > wanted)
        ComboBoxCivilite->removeItem(ComboBoxCivilite->count() - 1);
    while (ComboBoxCivilite->count() < wanted) {
        const int i = ComboBoxCivilite->count();
        ComboBoxCivilite->addItem(texts[i], names[i]);
    }
    for (int i = 0; i < wanted; ++i)
        ComboBoxCivilite->setItemText(i, texts[i]);
    // Qt selects the first item added to an empty list, so a choice of "none" has to be restored
    // as -1. If Miss (2) was chosen and only two titles remain, 2 < 2 fails and the choice is
    // cleared.
    ComboBoxCivilite->setCurrentIndex(chosen < wanted ? chosen : -1);
}

// goStep(2) writes the title and button texts that depend on the active tab. It is left out while
// a task is running, because it would also clear the status text and end the crash detection begun
// for that task.
bool TCtrlConnec::OnLangChanged()
{
    translateForm();
    missRuleApply();
    if (!isWaiting())
        goStep(2);
    return true;
}

void TCtrlConnec::OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam&)
{
    if (event == moe_debugMode)
        debugModeApply();
}

// Empties the wizard only. The login form is not touched here, since StartStepInit overwrites it
// right after.
void TCtrlConnec::clearFields()
{
    std::vector<QLineEdit*> edits{EditKey1,      EditKey2,        EditLastname,      EditFirstname,
                                  EditEmail,     EditCreateLogin, EditCreatePassword};
    for (const TAddressTab* address : {&fDelivery, &fInvoice})
        edits.insert(edits.end(), std::begin(address->edit), std::end(address->edit));
    for (QLineEdit* edit : edits)
        edit->clear();
    // With the remembered name gone as well, the recipient counts as untouched and follows the
    // next customer's name.
    for (const TAddressTab* address : {&fDelivery, &fInvoice})
        address->edit[afRecipient]->setProperty(AutoRecipientProperty, QString());
    ComboBoxCivilite->setCurrentIndex(-1);
    RadioSameYes->setChecked(true);
    TabControlStepLogin->setTabVisible(TabItemConnectStep4, false);
}

bool TCtrlConnec::isJapanAddressStyle()
{
    return fMain->isJapanAddressStyle();
}

// Fills the recipient from the name and places the rows in the address style
// of the shop's country.
void TCtrlConnec::addressTabPass(TAddressTab& address)
{
    // With last name "A" and first name "B" the recipient becomes "A B". If the customer goes back
    // and changes "B" to "C", the field still equals the remembered "A B" and becomes "A C".
    // Another typed text differs from it and is kept, while an emptied field is filled again.
    QLineEdit* recipient = address.edit[afRecipient];
    const QString name = (EditLastname->text() + QLatin1Char(' ') + EditFirstname->text()).trimmed();
    const QString lastAuto = recipient->property(AutoRecipientProperty).toString();
    if (recipient->text().isEmpty() || recipient->text() == lastAuto) {
        recipient->setText(name);
        recipient->setProperty(AutoRecipientProperty, name);
    }

    const bool japan = fMain != nullptr && isJapanAddressStyle();
    // Takes the widgets out of their cells but does not delete them, so their contents survive a
    // change of order. Skipping this would leave them in the old cells as well.
    for (int i = 0; i < AddressFieldCount; ++i) {
        address.grid->removeWidget(address.label[i]);
        address.grid->removeWidget(address.edit[i]);
    }
    // The two address tabs share this method, and only the delivery tab carries the question about
    // the billing address.
    const bool delivery = &address == &fDelivery;
    if (delivery) {
        address.grid->removeWidget(LabelConnecHaveYouSameBillingAddr);
        address.grid->removeWidget(RadioSameYes->parentWidget());
    }
    int row = 0;
    const auto place = [&](const auto& order) {
        for (TAddressField field : order)
            keepPlaceFor(address.grid, row++, address.label[field], address.edit[field]);
    };
    if (japan)
        place(JapanOrder);
    else
        place(UsualOrder);
    address.label[afCountry]->setVisible(!japan);
    address.edit[afCountry]->setVisible(!japan);
    // The field is hidden but still checked for a minimum of one character and still sent, so it
    // needs a value.
    if (japan)
        address.edit[afCountry]->setText(QStringLiteral("JAPAN"));
    if (delivery) {
        address.grid->addWidget(LabelConnecHaveYouSameBillingAddr, row++, 0, 1, 2);
        address.grid->addWidget(RadioSameYes->parentWidget(), row++, 0, 1, 2);
    }
    // A QGridLayout does not lose rows, so the stretch of an earlier pass has to be cleared. The
    // delivery tab uses 9 + 2 = 11 rows in the usual order and 8 + 2 = 10 in the Japanese one, so
    // the spare height goes to row 11 or row 10.
    for (int r = 0; r < address.grid->rowCount(); ++r)
        address.grid->setRowStretch(r, 0);
    address.grid->setRowStretch(row, 1);
}

// Handles steps 2 to 5 for goStep. The first part prepares the tab and runs for every direction;
// after it, 2 sets the focus, 1 goes back, and 0 checks the fields and goes on. The starting
// values of the variables are those of step 2.
void TCtrlConnec::goWizardStep(QWidget* tab, int direction)
{
    btnConnectStepPrevious->show();
    int number = 2;
    const TLangText* title = &ltxtStep24YourPersonalInfos;
    const TLangText* next = &ltxtNextArrow;
    QWidget* focus = ComboBoxCivilite;
    if (tab == TabItemConnectStep2) {
        missRuleApply();
    } else if (tab == TabItemConnectStep3) {
        number = 3;
        title = &ltxtStep34YourDeliveryAddress;
        focus = fDelivery.edit[afRecipient];
        addressTabPass(fDelivery);
        // Also runs when the next button is pressed, before the move at the end of this method.
        // The answer given just now therefore decides whether nextVisibleTab gives step 4 or goes
        // straight to step 5.
        TabControlStepLogin->setTabVisible(TabItemConnectStep4, RadioSameNo->isChecked());
    } else if (tab == TabItemConnectStep4) {
        number = 4;
        title = &ltxtYourInvoiceAddress;
        focus = fInvoice.edit[afRecipient];
        addressTabPass(fInvoice);
    } else {
        number = 5;
        title = &ltxtStep44YourLoginAndPassword;
        next = &ltxtGo;
        focus = EditCreateLogin;
        // Suggests a login and a password only where the field is empty, so going back and
        // returning does not change what the customer saw or typed.
        for (QLineEdit* edit : {EditCreateLogin, EditCreatePassword})
            if (edit->text().isEmpty())
                edit->setText(TAppTools::GenerateRandomString(10, 12));
    }
    gbConnecSteps->setTitle(title->Text());
    btnConnectStepNext->setText(next->Text());
    if (direction != 0)
        debugTrace(QStringLiteral("Connection: activation wizard step %d (ram: %s)"),
                   {number, AppMemoryUsageStrReleaseFast()});
    if (direction == 2) {
        focus->setFocus();
        return;
    }
    if (direction == 1) {
        // Hidden tabs are skipped, so step 5 goes back to step 3 when there is no separate invoice
        // address.
        if (QWidget* previous = TabControlStepLogin->previousVisibleTab()) {
            TabControlStepLogin->setActiveTab(previous, true);
            goStep(2);
        }
        return;
    }

    if (tab == TabItemConnectStep2) {
        fieldCheck(LabelLastname, EditLastname, 50, 1, QString(), false);
        fieldCheck(LabelFirstname, EditFirstname, 50, 1, QString(), false);
        fieldCheck(LabelEmail, EditEmail, 50, 1, QStringLiteral("[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,6}$"), false);
    } else if (tab == TabItemConnectStep3 || tab == TabItemConnectStep4) {
        const TAddressTab& address = tab == TabItemConnectStep3 ? fDelivery : fInvoice;
        // The table lists the minimum first, while fieldCheck takes the maximum first; the loop
        // below swaps them. The limits are the same for both tabs except for the phone, which may
        // stay empty on the invoice tab.
        const struct {
            TAddressField field;
            int minLen, maxLen;
        } checks[] = {
            {afRecipient, 1, 38}, {afStreet, 1, 38}, {afAddress1, 0, 38}, {afAddress2, 0, 38}, {afPostcode, 1, 20},
            {afPostbox, 0, 38},   {afCity, 1, 32},   {afCountry, 1, 38},
            {afPhone, tab == TabItemConnectStep3 ? 1 : 0, 20},
        };
        for (const auto& check : checks)
            fieldCheck(address.label[check.field], address.edit[check.field], check.maxLen, check.minLen, QString(),
                       false);
    } else {
        fieldCheck(labelCreateLogin, EditCreateLogin, 20, 1, QString(), false);
        fieldCheck(labelCreatePassword, EditCreatePassword, 50, 1, QString(), false);
    }
    if (!fieldCheckOk())
        return;
    if (tab == TabItemConnectStep5) {
        // Step 5 has no following tab: its next button sends the account.
        StartConnectFinalStep();
        return;
    }
    if (QWidget* following = TabControlStepLogin->nextVisibleTab()) {
        TabControlStepLogin->setActiveTab(following, true);
        goStep(2);
    }
}

// Copies the form into a TAccountForm and queues the creation of the account. As in
// StartConnectStep1, a failure before the task is queued releases the form and is passed on.
void TCtrlConnec::StartConnectFinalStep()
{
    waitStart();
    try {
        status(ltxtCheckingLogin.Text());
        auto form = std::make_shared<TAccountForm>();
        form->key = GetActivationKey();
        if (fphotActivKey) {
            form->shopId = fphotActivKey->Id();
            // The date is taken only when the shop has both a date and an address for its policy.
            // Otherwise the text stays empty and no acceptance is sent with the account.
            if (fphotActivKey->PolitiqueConfidentialiteDateMaj() && !fphotActivKey->PolitiqueConfidentialiteUrl().isEmpty())
                form->privacyDate = fphotActivKey->PolitiqueConfidentialiteDateMaj()->NativeToXS();
        }
        form->civilite = ComboBoxCivilite->currentIndex();
        form->lastName = EditLastname->text();
        form->firstName = EditFirstname->text();
        form->email = EditEmail->text();
        form->login = EditCreateLogin->text();
        form->password = EditCreatePassword->text();
        for (int i = 0; i < AddressFieldCount; ++i) {
            form->delivery[i] = fDelivery.edit[i]->text();
            form->invoice[i] = fInvoice.edit[i]->text();
        }
        form->withInvoice = RadioSameNo->isChecked();
        if (auto* config = dynamic_cast<TConfig*>(fMain->Config()))
            config->SoftCrashDetectionStart();
        std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
        fConnecTask = fMain->WebSvcAddCall([self, form]() {
            if (auto alive = std::static_pointer_cast<TCtrlConnec>(self.lock()))
                alive->AsyncConnectFinalStep(form);
        });
    } catch (...) {
        status(QString());
        waitEnd();
        throw;
    }
}

// Runs in the web service task. It makes sure the login is free, creates the account, then lets
// the main thread log in with it. Errors go to waitEndEx with the login field of step 5, so the
// customer can change it and try again.
void TCtrlConnec::AsyncConnectFinalStep(const std::shared_ptr<TAccountForm>& form)
{
    try {
        debugTrace(QStringLiteral("Connection: activation wizard end - creation of account (ram: %s)"),
                   {AppMemoryUsageStrReleaseFast()});
        // The account is made for the application, as the shop-code check.
        const std::unique_ptr<Demandeur2> asker = TWebSvcAsker::Create(EnrolmentLogin(), QString());
        const std::shared_ptr<IVXTLabService> service = webSvcFrame()->GetWebSvcVXT();
        if (!service)
            throw EUser(ltxtConsumerAccountCreationFailed);
        // Asked before generateConsumerAccount, so that a login already in use is reported before
        // any address is sent.
        if (service->ExistLogin(asker.get(), form->login))
            throw EUser(ltxtLoginAlreadyUsedPleaseChooseAnotherOne);
        generateConsumerAccount(service.get(), asker.get(), *form);
        TThreadTaskQueueWithoutThread::MainThreadSynchro([this, form]() {
            // The order carries the new account over: the frame gets login and password,
            // StartStepInit copies them from the frame into the login form, and StartConnect reads
            // the form.
            fMain->SetWebSvcAskerClearLogin(form->login);
            fMain->SetWebSvcAskerClearPassword(form->password);
            if (auto* config = dynamic_cast<TConfig*>(fMain->Config()))
                config->SetAutoLogin(true);
            StartStepInit();
            StartConnect();
            // Answers the waitStart of StartConnectFinalStep; StartConnect has called waitStart
            // for its own task.
            waitEnd();
        });
        debugTrace(QStringLiteral("Connection: activation wizard end (ram: %s)"), {AppMemoryUsageStrReleaseFast()});
    } catch (const ECancel&) {
        waitEnd();
    } catch (const std::exception& e) {
        waitEndEx(e, EditCreateLogin);
    }
}

// Sends the addresses, then the customer with the same address objects, and returns the id of the
// account. It works only from the copied form, so it may run in the task.
int TCtrlConnec::generateConsumerAccount(IVXTLabService* service, Demandeur2* asker, const TAccountForm& form)
{
    // Builds one address record from an array indexed by TAddressField. The reference to an array
    // of exactly AddressFieldCount texts lets the compiler refuse an array of another length.
    const auto makeAddress = [](const QString (&fields)[AddressFieldCount], const QString& type, const QString& label) {
        auto address = std::make_unique<Adresse2>();
        address->SetType_(type);
        address->SetLibelle(label);
        address->SetIdentite(fields[afRecipient]);
        address->SetComplementAdresse1(fields[afAddress1]);
        address->SetComplementAdresse2(fields[afAddress2]);
        address->SetRue(fields[afStreet]);
        address->SetCodePostal(fields[afPostcode]);
        address->SetBoitePostale(fields[afPostbox]);
        address->SetVille(fields[afCity]);
        address->SetPays(fields[afCountry]);
        address->SetTelephone(fields[afPhone]);
        return address;
    };
    const std::unique_ptr<Adresse2> delivery = makeAddress(form.delivery, QStringLiteral("COUR"), ltxtHome.Text());
    std::unique_ptr<Adresse2> invoice;
    if (form.withInvoice)
        invoice = makeAddress(form.invoice, QStringLiteral("FACT"), ltxtInvoicing.Text());
    service->AddAddress(asker, delivery.get());
    if (invoice)
        service->AddAddress(asker, invoice.get());

    Consommateur2 consumer;
    consumer.SetPhotographeId(form.shopId);
    // Position 0, Mrs, is sent as 1. With no title chosen the field is not set at all.
    if (form.civilite >= 0)
        consumer.SetCivilite(form.civilite + 1);
    consumer.SetTypeCons('C');
    consumer.SetPrenom(form.firstName);
    consumer.SetNom(form.lastName);
    consumer.SetEmail(form.email);
    consumer.SetLogin(form.login);
    consumer.SetPassword(form.password);
    consumer.SetCompteActif(true);
    consumer.SetNumero(QStringLiteral("-1"));
    consumer.SetComiteEntrepriseId(-1);
    if (!form.privacyDate.isEmpty()) {
        auto* date = new TXSDateTime;
        // Turns the schema text made by NativeToXS back into a date. What is sent as accepted is
        // the date of the shop's policy, not the present day.
        date->XSToNative(form.privacyDate);
        consumer.SetPrivacyPolicyAcceptDate(date);
    }
    // invoice.get() is null when the customer uses one address for both. The two address objects
    // are still owned by this function during the call.
    const int id = service->AddConsumerByCodeAssistantCD(asker, form.key, &consumer, delivery.get(), invoice.get());
    // The shop answers -1 when it refuses; no account has an id of 0 or less.
    if (id <= 0)
        throw EUser(ltxtConsumerAccountCreationFailed);
    return id;
}
