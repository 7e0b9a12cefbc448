#include "checkout/connection/CtrlConnec.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/CtrlConnecNotif.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/service/VXTLabService.h"
#include "platform/gui/NaviTabControl.h"
#include "platform/gui/StyleLookup.h"
#include "service/catalog/ShopConnection.h"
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
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <mutex>

TLangText ltxtActivationKeyIsInvalid(QStringLiteral(u"Activation key is invalid"));
TLangText ltxtPreviousArrow(QStringLiteral(u"< Previous"));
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

namespace {

std::mutex gServersLock;
QString gEnrolmentLogin = QStringLiteral("PROFILE_HELPER_XY_ZQ");

struct TServerEntry {
    QString code;
    QString label;
    QString url;
};

// The built-in table, then what the installation added (a local shop).
std::vector<TServerEntry>& serverTable()
{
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
    return table;
}

void keepPlaceFor(QGridLayout* grid, int row, QLabel* label, QWidget* field)
{
    label->setWordWrap(true);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

} // namespace

TCtrlConnec::TCtrlConnec(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlStepBase(mainFrame, tabItem)
{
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

ICtrlConnecNotif* TCtrlConnec::notif() const
{
    return dynamic_cast<ICtrlConnecNotif*>(fMain);
}

// The step's components inside its tab item: the main window lends the tab
// control and the group box, the step fills them.
void TCtrlConnec::buildForm()
{
    QWidget* tab = fStepTabItem;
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
    gbConnecSteps->setMaximumWidth(560);
    gbConnecSteps->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* inner = new QVBoxLayout(gbConnecSteps);
    // Room for the title the style sheet centres at the top of the box.
    inner->setContentsMargins(28, 72, 28, 20);
    inner->setSpacing(12);
    TabControlStepLogin = new platform::TNaviTabControl(gbConnecSteps);
    TabControlStepLogin->setObjectName(QStringLiteral("TabControlStepLogin"));
    inner->addWidget(TabControlStepLogin, 1);

    auto newLabel = [](QWidget* parent, const char* name, const QString& text) {
        auto* label = new QLabel(text, parent);
        label->setObjectName(QLatin1String(name));
        platform::setStyleLookup(label, QStringLiteral("lblFieldStyle"));
        return label;
    };
    auto newEdit = [](QWidget* parent, const char* name) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QLatin1String(name));
        platform::setStyleLookup(edit, QStringLiteral("editFieldStyle"));
        return edit;
    };
    auto newCombo = [](QWidget* parent, const char* name) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QLatin1String(name));
        return combo;
    };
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
    loginGrid->addWidget(EditConnecServer, 4, 1);
    loginGrid->setRowStretch(5, 1);
    TabControlStepLogin->addTab(TabItemConnectLogin);

    // Wizard step 1: the shop code.
    TabItemConnectStep1 = new QWidget;
    TabItemConnectStep1->setObjectName(QStringLiteral("TabItemConnectStep1"));
    auto* keyGrid = new QGridLayout(TabItemConnectStep1);
    LabelKey = newLabel(TabItemConnectStep1, "LabelKey", ltxtActivationKeyStar.Text());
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

    // The personal-details tab the wizard moves on to.
    TabItemConnectStep2 = new QWidget;
    TabItemConnectStep2->setObjectName(QStringLiteral("TabItemConnectStep2"));
    TabControlStepLogin->addTab(TabItemConnectStep2);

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
    gbConnecSteps->show();

    connectForm();
}

// A later opening of the step finds the components of the first one.
void TCtrlConnec::bindForm()
{
    QWidget* tab = fStepTabItem;
    auto find = [tab](auto*& field, const char* name) {
        field = tab->findChild<std::remove_reference_t<decltype(*field)>*>(QLatin1String(name));
        if (!field)
            throw std::runtime_error(std::string("TCtrlConnec: component missing: ") + name);
    };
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
}

void TCtrlConnec::connectForm()
{
    connect(btnConnectStepNext, &QPushButton::clicked, this, [this]() { goStep(0); });
    connect(btnConnectStepPrevious, &QPushButton::clicked, this, [this]() { goStep(1); });
    connect(LabelChangeConnect, &QPushButton::clicked, this, [this]() { LabelChangeConnectClick(); });
    connect(EditKey1, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.size() > 2)
            EditKey1->setText(text.left(2));
        if (EditKey1->text().size() == 2)
            onServerUrlAutoConfig(EditKey1->text());
    });
    connect(EditKey2, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.size() > 4)
            EditKey2->setText(text.left(4));
    });
    connect(cbConnecServer, &QComboBox::currentIndexChanged, this,
            [this]() { serverCbChanged(cbConnecServer, EditConnecServer); });
    connect(cbConnecServerStep1, &QComboBox::currentIndexChanged, this,
            [this]() { serverCbChanged(cbConnecServerStep1, EditConnecServerStep1); });
    connect(EditConnecServer, &QLineEdit::textEdited, this,
            [this]() { serverUrlChanged(cbConnecServer, EditConnecServer); });
    connect(EditConnecServerStep1, &QLineEdit::textEdited, this,
            [this]() { serverUrlChanged(cbConnecServerStep1, EditConnecServerStep1); });
}

void TCtrlConnec::connecServerCbFeed()
{
    fDicoActivServer.clear();
    const QSignalBlocker blockLogin(cbConnecServer);
    const QSignalBlocker blockStep1(cbConnecServerStep1);
    cbConnecServer->clear();
    cbConnecServerStep1->clear();
    std::vector<TServerEntry> table;
    {
        std::lock_guard<std::mutex> lock(gServersLock);
        table = serverTable();
    }
    for (const TServerEntry& entry : table)
        connecServerCbFeedItem(entry.label.isEmpty() ? ltxtCustomAddress.Text() : entry.label, entry.url, entry.code);
}

void TCtrlConnec::connecServerCbFeedItem(const QString& label, const QString& url, const QString& code)
{
    cbConnecServer->addItem(label, url);
    cbConnecServerStep1->addItem(label, url);
    if (!code.isEmpty())
        fDicoActivServer.insert(code, url);
}

void TCtrlConnec::onServerUrlAutoConfig(const QString& code)
{
    const QString key = code.trimmed().toUpper();
    const auto it = fDicoActivServer.constFind(key);
    if (it == fDicoActivServer.constEnd())
        return;
    EditConnecServerStep1->setText(it.value());
    serverUrlChanged(cbConnecServerStep1, EditConnecServerStep1);
}

void TCtrlConnec::serverCbChanged(QComboBox* list, QLineEdit* edit)
{
    const QSignalBlocker block(edit);
    if (list->currentIndex() >= 0)
        edit->setText(list->currentData().toString());
}

void TCtrlConnec::serverUrlChanged(QComboBox* list, QLineEdit* edit)
{
    const QSignalBlocker block(list);
    const int index = list->findData(edit->text());
    list->setCurrentIndex(index >= 0 ? index : 0);
}

QString TCtrlConnec::GetActivationKey() const
{
    return (EditKey1->text() + EditKey2->text()).toUpper().trimmed();
}

void TCtrlConnec::SetActivationKey(const QString& key)
{
    QString clean = key.trimmed();
    for (const QChar sep : {QLatin1Char('-'), QLatin1Char(' '), QLatin1Char(':'), QLatin1Char('.')})
        clean.remove(sep);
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

TKDUseMode TCtrlConnec::chosenUseMode(QComboBox* list) const
{
    return list->currentIndex() >= 0 ? static_cast<TKDUseMode>(list->currentData().toInt()) : fMain->KDUseMode();
}

void TCtrlConnec::debugModeApply()
{
    const bool debug = fMain->GetDebugMode();
    for (QWidget* widget : std::initializer_list<QWidget*>{lblConnecServer, cbConnecServer, EditConnecServer,
                                                           lblConnecMode, cbConnecMode, LabelServer,
                                                           cbConnecServerStep1, EditConnecServerStep1, LabelUseMode,
                                                           cbConnecModeStep1})
        widget->setVisible(debug);
}

void TCtrlConnec::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    debugModeApply();
    fAcceptedPrivacyPolicy = false;
    connecServerCbFeed();
    if (!fMain->GetDevMode()) {
        EditKey1->clear();
        EditKey2->clear();
    }
    StartStepInit();
    TabControlStepLogin->setActiveTab(TabItemConnectLogin);
    goStep(2);
    if (ICtrlConnecNotif* n = notif()) {
        n->onCtrlDisconnected();
        if (n->onCtrlConnecAutoGet()) {
            n->onCtrlConnecAutoSet(false);
            if (!EditLogin->text().isEmpty() && !EditPassword->text().isEmpty() && !EditConnecServer->text().isEmpty())
                StartConnect();
        }
    }
    if (EditLogin->text().isEmpty() && EditPassword->text().isEmpty()) {
        TabControlStepLogin->setActiveTab(TabItemConnectStep1);
        goStep(2);
    }
}

void TCtrlConnec::OnClose()
{
    fConnecTask.reset();
    fphotActivKey.reset();
    TCtrlStepBase::OnClose();
}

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

void TCtrlConnec::StartStepInit()
{
    EditLogin->setText(fMain->GetWebSvcAskerClearLogin());
    EditPassword->setText(fMain->GetWebSvcAskerClearPassword());
    const QString root = fMain->WebSvcRootUrl();
    for (auto [list, edit] : {std::pair{cbConnecServer, EditConnecServer}, std::pair{cbConnecServerStep1, EditConnecServerStep1}}) {
        edit->setText(root);
        serverUrlChanged(list, edit);
    }
    const int mode = static_cast<int>(fMain->KDUseMode());
    for (QComboBox* list : {cbConnecMode, cbConnecModeStep1}) {
        list->setEnabled(true);
        list->setCurrentIndex(list->findData(mode));
    }
}

void TCtrlConnec::goStep(int direction)
{
    fieldCheckClear();
    lblConnecStatus->clear();
    LabelChangeConnect->setText(QString());
    QWidget* tab = TabControlStepLogin->activeTab();
    if (tab == TabItemConnectLogin) {
        gbConnecSteps->setTitle(ltxtConnection.Text());
        btnConnectStepPrevious->hide();
        btnConnectStepNext->setText(ltxtGo.Text());
        LabelChangeConnect->setText(ltxtConnectionWithActivationKey.Text());
        if (direction != 0) {
            EditLogin->setFocus();
            debugTrace(QStringLiteral("Connection: login form start (ram: %s)"), {AppMemoryUsageStrReleaseFast()});
            return;
        }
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
            if (auto* config = dynamic_cast<TConfig*>(fMain->Config()); config && !config->ActivationKey().isEmpty())
                SetActivationKey(config->ActivationKey());
            debugTrace(QStringLiteral("Connection: activation wizard step 1 (ram: %s)"), {AppMemoryUsageStrReleaseFast()});
            return;
        }
        fieldCheck(LabelKey, EditKey1, 2, 2, QString(), false);
        fieldCheck(LabelKey, EditKey2, 4, 4, QString(), false);
        fieldCheck(LabelServer, EditConnecServerStep1, 0, 1, QString(), false);
        if (!fieldCheckOk())
            return;
        if (!fDicoActivServer.contains(EditKey1->text().trimmed().toUpper())) {
            EditKey1->setFocus();
            fMain->ShowError(ltxtActivationKeyIsInvalid.Text());
            return;
        }
        if (auto* config = dynamic_cast<TConfig*>(fMain->Config()))
            config->SetActivationKey(GetActivationKey());
        StartConnectStep1();
        return;
    }
    if (tab == TabItemConnectStep2) {
        btnConnectStepPrevious->show();
        btnConnectStepNext->setText(ltxtNextArrow.Text());
        gbConnecSteps->setTitle(ltxtStep24YourPersonalInfos.Text());
        if (direction == 1) {
            TabControlStepLogin->setActiveTab(TabItemConnectStep1, true);
            goStep(2);
        }
        return;
    }
    throw std::runtime_error("Invalid step on connection wizard");
}

void TCtrlConnec::LabelChangeConnectClick()
{
    if (TabControlStepLogin->activeTab() == TabItemConnectLogin) {
        cbConnecServerStep1->setCurrentIndex(cbConnecServer->currentIndex());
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

void TCtrlConnec::StartConnectStep1()
{
    waitStart();
    try {
        status(ltxtCheckingKey.Text());
        if (ICtrlConnecNotif* n = notif())
            n->OnCtrlConnecOtherInfo(EditConnecServerStep1->text(), chosenUseMode(cbConnecModeStep1));
        const QString key = GetActivationKey();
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
        const bool usable = shop->AccountStatus() == ServiceEnums::PhotographerStatus::enabled
                            || (shop->AccountStatus() == ServiceEnums::PhotographerStatus::novalue && shop->CompteActif());
        if (!usable)
            throw EUser(ltxtActivationKeyIsInvalid);
        TThreadTaskQueueWithoutThread::MainThreadSynchro([this, &shop]() {
            fphotActivKey = std::move(shop);
            if (!fAcceptedPrivacyPolicy && !fphotActivKey->PolitiqueConfidentialiteUrl().isEmpty()) {
                privacyPolicyAsk();
            } else {
                goNextProc();
            }
        });
    } catch (const ECancel&) {
        waitEnd();
    } catch (const std::exception& e) {
        waitEndEx(e, EditKey1);
    }
}

void TCtrlConnec::goNextProc()
{
    fAcceptedPrivacyPolicy = true;
    status(ltxtActivationKeyValid.Text());
    waitEnd();
    TabControlStepLogin->setActiveTab(TabItemConnectStep2, true);
    goStep(2);
    lblConnecStatus->setText(ltxtActivationKeyValid.Text());
}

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
