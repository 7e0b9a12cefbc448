#pragma once
// The connection step, the application's first screen: the login form of a
// known customer and the shop-code check that starts a new customer's
// enrolment. Connecting queues the catalogue refresh (TShopConnection) on the
// "WebSvc Queue"; the main window hears of it through ICtrlConnecNotif.
//
// The step builds its own components into its tab item the first time it is
// opened; each carries its name as objectName, so tests and the style sheet
// find them as a customer's clicks would.

#include "foundation/settings/Config.h"
#include "interfaces/main/MainObserver.h"
#include "shell/controllers/CtrlScreenBase.h"

#include <QMap>
#include <QString>

#include <memory>

class Demandeur2;
class ICtrlConnecNotif;
class IVXTLabService;
class Photographe2;
class TLangText;
class TShopInfo;
struct TShopConnectionReport;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QGridLayout;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TXSDateTime;
namespace platform {
class TNaviTabControl;
}

class TCtrlConnec : public TCtrlStepBase, public IMainObserver {
    Q_OBJECT
public:
    TCtrlConnec(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlConnec() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    bool CanTaskCancel() override;
    bool OnTaskCancelAsked() override;
    void OnStatusText(const QString& text) override;
    void OnWaitStart() override;
    void OnWaitEnd() override;

    // The login the shop-code check speaks with (the shop knows it as the
    // application's own); a setting of the installation.
    static void SetEnrolmentLogin(const QString& login);
    static QString EnrolmentLogin();

    // Server code to service root address ("EU" -> "https://.../vxt/VXTWCF/").
    const QMap<QString, QString>& ActivServers() const { return fDicoActivServer; }
    // Adds or replaces one entry of the server table (for a shop of this
    // installation that the built-in table does not know).
    static void AddActivServer(const QString& code, const QString& label, const QString& url);

    QString GetActivationKey() const;
    void SetActivationKey(const QString& key);
    // The key without the separators customers write between its groups.
    static QString withoutKeySeparators(const QString& key);
    // direction: 0 Next pressed, 1 Previous pressed, 2 tab just shown.
    void goStep(int direction);
    void StartConnect();
    void StartConnectStep1();
    void goNextProc();
    void LabelChangeConnectClick();

    // Enrolment wizard after the shop code: personal details, delivery and
    // invoice addresses, the new account's login, its creation.
    bool OnLangChanged() override;
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) override;
    void clearFields();
    void StartConnectFinalStep();
    // "DM": the demo shop on this computer, when url is a loopback address.
    static bool AddDemoShopServer(const QString& url);

    // ---- Connecting and the catalogue refresh (CtrlConnecConnect.cpp) ------
    // The progress bar at value * 100 / total per cent and the status text
    // formatted with value and total; hides it. Any thread: the running
    // task's cancel check comes first, the widgets change on the main thread.
    void updateProgressBar(int value, int total, const TLangText& text);
    void hideProgressBar();
    // A service date-time for the trace ("nil" when absent).
    static QString dtToStr(const TXSDateTime* dateTime);
    // Data-initialising launch: the frame layouts of every template, and the
    // dictionaries of every language the service offers (task).
    void loadAllTemplatesFrames(double stamp);
    void loadAllLanguages();

signals:
    // Every status text the step shows, in order (the step's own record of
    // its progress, which tests follow).
    void statusShown(const QString& text);

private:
    TShopConnectionReport connectReport();
    void loadAllForInitData(const std::shared_ptr<TShopInfo>& root);
    void privacyPolicyAsk();

    struct TAccountForm;
    struct TAddressTab {
        QWidget* tab = nullptr;
        QGridLayout* grid = nullptr;
        QLabel* label[9] = {};
        QLineEdit* edit[9] = {};
    };
    void buildWizardTabs();
    void bindWizardTabs();
    void translateForm();
    void missRuleApply();
    void goWizardStep(QWidget* tab, int direction);
    void addressTabPass(TAddressTab& address);
    bool isJapanAddressStyle();
    void AsyncConnectFinalStep(const std::shared_ptr<TAccountForm>& form);
    int generateConsumerAccount(IVXTLabService* service, Demandeur2* asker, const TAccountForm& form);
    std::shared_ptr<IMainObserver> asObserver();

    void buildForm();
    void bindForm();
    void connectForm();
    void connecServerCbFeed();
    void connecServerCbFeedItem(const QString& label, const QString& url, const QString& code);
    void onServerUrlAutoConfig(const QString& code);
    void serverCbChanged(QComboBox* list, QLineEdit* edit);
    void serverUrlChanged(QComboBox* list, QLineEdit* edit);
    void StartStepInit();
    void debugModeApply();
    IMainFrame* webSvcFrame();
    void AsyncConnectStep1(const QString& key);
    void AsyncConnect();
    TKDUseMode chosenUseMode(QComboBox* list) const;
    ICtrlConnecNotif* notif() const;

    QString fClassNameForTrace;
    std::unique_ptr<Photographe2> fphotActivKey;
    bool fAcceptedPrivacyPolicy = false;
    QMap<QString, QString> fDicoActivServer;
    IThreadTaskPtr fConnecTask;

    platform::TNaviTabControl* TabControlStepLogin = nullptr;
    QWidget* TabItemConnectLogin = nullptr;
    QWidget* TabItemConnectStep1 = nullptr;
    QWidget* TabItemConnectStep2 = nullptr;
    QGroupBox* gbConnecSteps = nullptr;
    QPushButton* btnConnectStepPrevious = nullptr;
    QPushButton* btnConnectStepNext = nullptr;
    QPushButton* LabelChangeConnect = nullptr;
    QLabel* lblConnecStatus = nullptr;
    QLabel* ConnecAniIndicator = nullptr;
    QProgressBar* ProgressBarConnect = nullptr;
    QLineEdit* EditConnecServer = nullptr;
    QComboBox* cbConnecServer = nullptr;
    QLineEdit* EditLogin = nullptr;
    QLineEdit* EditPassword = nullptr;
    QComboBox* cbConnecMode = nullptr;
    QLabel* lblConnecServer = nullptr;
    QLabel* lblLogin = nullptr;
    QLabel* lblPassword = nullptr;
    QLabel* lblConnecMode = nullptr;
    QLineEdit* EditConnecServerStep1 = nullptr;
    QComboBox* cbConnecServerStep1 = nullptr;
    QComboBox* cbConnecModeStep1 = nullptr;
    QLineEdit* EditKey1 = nullptr;
    QLineEdit* EditKey2 = nullptr;
    QLabel* LabelKey = nullptr;
    QLabel* LabelServer = nullptr;
    QLabel* LabelUseMode = nullptr;

    QWidget* TabItemConnectStep3 = nullptr;
    QWidget* TabItemConnectStep4 = nullptr;
    QWidget* TabItemConnectStep5 = nullptr;
    QComboBox* ComboBoxCivilite = nullptr;
    QLineEdit* EditLastname = nullptr;
    QLineEdit* EditFirstname = nullptr;
    QLineEdit* EditEmail = nullptr;
    QLabel* LabelCivilite = nullptr;
    QLabel* LabelLastname = nullptr;
    QLabel* LabelFirstname = nullptr;
    QLabel* LabelEmail = nullptr;
    TAddressTab fDelivery;
    TAddressTab fInvoice;
    QLabel* LabelConnecHaveYouSameBillingAddr = nullptr;
    QRadioButton* RadioSameYes = nullptr;
    QRadioButton* RadioSameNo = nullptr;
    QLabel* LabelConnectStep5title = nullptr;
    QLabel* LabelConnectStep5explanation = nullptr;
    QLabel* labelCreateLogin = nullptr;
    QLabel* labelCreatePassword = nullptr;
    QLineEdit* EditCreateLogin = nullptr;
    QLineEdit* EditCreatePassword = nullptr;
};
