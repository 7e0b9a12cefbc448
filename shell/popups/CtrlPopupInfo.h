/*
 * Declares the controllers of seven popups and the functions that open them. A controller owns
 * none of the look of its box: its widget pointers start null and are published as properties
 * through MEMBER, so the widgets can be handed in by name from outside the class. OnOpen and
 * OnClose bracket the time a popup is in use, and the connection handles kept as members let a
 * popup cut its own signal handlers without touching others on the same widget. The help popup,
 * the mobile menu and the forgotten-medium popup also observe the main window, whose events reach
 * them through OnObservedEventRaised.
 */
#pragma once
// The small information popups around the workflow: more actions (help),
// the mobile menu, the shop's details, the back-home question, the kiosk's
// user-idle count-down, the reminder of a medium left plugged in and the
// calibration-print offer. Each lies on its own background panel of the
// main window; the open functions at the end make one and put it on the
// popup stack (the menus, the home step and the idle watch call them).

#include "interfaces/main/MainObserver.h"
#include "shell/controllers/CtrlPopupHard.h"
#include "shell/popups/SoundPlayer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

class ICtrlPopupCguNotif;

// Both the popup and an observer of the main window. TCtrlPopupHard has to stay the first base,
// because moc needs the QObject branch to come first when a class has several bases. Each
// Q_PROPERTY name is also a run-time key: renaming a member together with its property still
// compiles, but a lookup by the old name then no longer finds it.
class TCtrlPopupHelp : public TCtrlPopupHard, public IMainObserver {
    Q_OBJECT
    Q_PROPERTY(QWidget* PanelPopUpHelp MEMBER PanelPopUpHelp)
    Q_PROPERTY(QWidget* PanelPopUpCgu MEMBER PanelPopUpCgu)
    Q_PROPERTY(QWidget* PanelPopUpCgv MEMBER PanelPopUpCgv)
    Q_PROPERTY(QGroupBox* GroupBoxPopUpHelp MEMBER GroupBoxPopUpHelp)
    Q_PROPERTY(QWidget* LayoutPopUpHelpButton MEMBER LayoutPopUpHelpButton)
    Q_PROPERTY(QPushButton* ButtonPopUpHelpClose MEMBER ButtonPopUpHelpClose)
    Q_PROPERTY(QWidget* LayoutPopUpHelpContent MEMBER LayoutPopUpHelpContent)
    Q_PROPERTY(QToolButton* SpeedButtonPopUpHelpMyAccount MEMBER SpeedButtonPopUpHelpMyAccount)
    Q_PROPERTY(QToolButton* SpeedButtonPopUpHelpPriceFile MEMBER SpeedButtonPopUpHelpPriceFile)
    Q_PROPERTY(QToolButton* SpeedButtonPopUpHelpZoomOut MEMBER SpeedButtonPopUpHelpZoomOut)
    Q_PROPERTY(QToolButton* SpeedButtonPopUpHelpZoomIn MEMBER SpeedButtonPopUpHelpZoomIn)
    Q_PROPERTY(QToolButton* SpeedButtonPopUpHelpFullscreen MEMBER SpeedButtonPopUpHelpFullscreen)
    Q_PROPERTY(QToolButton* SpeedButtonPopUpHelpExit MEMBER SpeedButtonPopUpHelpExit)
    Q_PROPERTY(QToolButton* SpeedButtonPopUpHelpUpdate MEMBER SpeedButtonPopUpHelpUpdate)
    Q_PROPERTY(QToolButton* SpeedButtonPopUpHelpPrivacyPolicy MEMBER SpeedButtonPopUpHelpPrivacyPolicy)
    Q_PROPERTY(QLabel* LabelPopUpHelpTooltip MEMBER LabelPopUpHelpTooltip)
    Q_PROPERTY(QWidget* FlowLayoutPopUpHelpContent MEMBER FlowLayoutPopUpHelpContent)
public:
    TCtrlPopupHelp(IMainFrame* mainFrame, QWidget* backgroundPanel);
    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) override;

protected:
    // Qt calls this for the events of each object the filter is installed on, before that object
    // sees them. Returning true swallows the event, so a button that is only being watched needs
    // false (or the base class's answer) to keep its own hover and click behaviour.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Returns a list of plain pointers by value: the caller may change the list freely, but owns
    // none of the buttons.
    QList<QToolButton*> speedButtons() const;
    // Takes a QObject rather than a QToolButton, so the watched object of eventFilter can be
    // passed in without a cast.
    QString tooltipFor(QObject* button) const;

    // The handle of one connection, so that it can be cut alone. A default-made handle stands for
    // no connection, and disconnecting it merely returns false, so closing needs no check that
    // opening got that far.
    QMetaObject::Connection fCloseClick;
    QWidget* PanelPopUpHelp = nullptr;
    QWidget* PanelPopUpCgu = nullptr;
    QWidget* PanelPopUpCgv = nullptr;
    QGroupBox* GroupBoxPopUpHelp = nullptr;
    QWidget* LayoutPopUpHelpButton = nullptr;
    QPushButton* ButtonPopUpHelpClose = nullptr;
    QWidget* LayoutPopUpHelpContent = nullptr;
    QToolButton* SpeedButtonPopUpHelpMyAccount = nullptr;
    QToolButton* SpeedButtonPopUpHelpPriceFile = nullptr;
    QToolButton* SpeedButtonPopUpHelpZoomOut = nullptr;
    QToolButton* SpeedButtonPopUpHelpZoomIn = nullptr;
    QToolButton* SpeedButtonPopUpHelpFullscreen = nullptr;
    QToolButton* SpeedButtonPopUpHelpExit = nullptr;
    QToolButton* SpeedButtonPopUpHelpUpdate = nullptr;
    QToolButton* SpeedButtonPopUpHelpPrivacyPolicy = nullptr;
    QLabel* LabelPopUpHelpTooltip = nullptr;
    QWidget* FlowLayoutPopUpHelpContent = nullptr;
};

// As with the help popup, the QObject base comes first and the observer interface second. The
// optional focusControl defaults to null, so a caller with no control to name can leave it out.
class TCtrlMobileMenu : public TCtrlPopupHard, public IMainObserver {
    Q_OBJECT
    Q_PROPERTY(QWidget* PanelMobileMenuPopup MEMBER PanelMobileMenuPopup)
    Q_PROPERTY(QWidget* FlowLayoutMobileMenuPopup MEMBER FlowLayoutMobileMenuPopup)
public:
    TCtrlMobileMenu(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl = nullptr);
    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    // The one popup here that answers true; the others keep the inherited answer. It belongs with
    // TopBarBtnMenuClick below, so change the two together.
    bool HasTopBarBtnMenu() override { return true; }
    bool TopBarBtnMenuClick() override;
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) override;

private:
    QMetaObject::Connection fMoreClick;
    QWidget* PanelMobileMenuPopup = nullptr;
    QWidget* FlowLayoutMobileMenuPopup = nullptr;
};

// Does not observe the main window, so a change in the shop's data does not arrive here as an
// event. The two public methods can be called apart from OnOpen, but they work on widgets whose
// pointers are null by default, so the properties must be set first.
class TCtrlPopupShopInfo : public TCtrlPopupHard {
    Q_OBJECT
    Q_PROPERTY(QGroupBox* GroupBoxPopUpShopInfo MEMBER GroupBoxPopUpShopInfo)
    Q_PROPERTY(QLabel* TextHomeProductsContactMobile MEMBER TextHomeProductsContactMobile)
    Q_PROPERTY(QLabel* TextHomeProductsEmailMobile MEMBER TextHomeProductsEmailMobile)
    Q_PROPERTY(QLabel* TextHomeProductsAddressMobile MEMBER TextHomeProductsAddressMobile)
    Q_PROPERTY(QLabel* TextHomeProductsPhoneMobile MEMBER TextHomeProductsPhoneMobile)
    Q_PROPERTY(QPushButton* ButtonDisplayMessageMobile MEMBER ButtonDisplayMessageMobile)
    Q_PROPERTY(QWidget* LayoutPopUpPackBalance MEMBER LayoutPopUpPackBalance)
    Q_PROPERTY(QLabel* TextHomeProductsPackMobile MEMBER TextHomeProductsPackMobile)
    Q_PROPERTY(QWidget* LayoutPopUpMessage MEMBER LayoutPopUpMessage)
public:
    TCtrlPopupShopInfo(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl = nullptr);
    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void refreshBottomShopInfos();
    void showPhotographerMessage();

private:
    QMetaObject::Connection fMessageClick;
    QGroupBox* GroupBoxPopUpShopInfo = nullptr;
    QLabel* TextHomeProductsContactMobile = nullptr;
    QLabel* TextHomeProductsEmailMobile = nullptr;
    QLabel* TextHomeProductsAddressMobile = nullptr;
    QLabel* TextHomeProductsPhoneMobile = nullptr;
    QPushButton* ButtonDisplayMessageMobile = nullptr;
    QWidget* LayoutPopUpPackBalance = nullptr;
    QLabel* TextHomeProductsPackMobile = nullptr;
    QWidget* LayoutPopUpMessage = nullptr;
};

// A question tied to the step it was asked in, which is why it overrides OnStepChangeAutoClose as
// well as the usual open, close and resize steps.
class TCtrlPopupBackHome : public TCtrlPopupHard {
    Q_OBJECT
    Q_PROPERTY(QPushButton* ButtonPopupBackHomeContinue MEMBER ButtonPopupBackHomeContinue)
    Q_PROPERTY(QGroupBox* GroupBoxPopupBackHome MEMBER GroupBoxPopupBackHome)
    Q_PROPERTY(QWidget* PanelPopupBackHome MEMBER PanelPopupBackHome)
public:
    static constexpr int BoxWidth = 900;

    TCtrlPopupBackHome(IMainFrame* mainFrame, QWidget* backgroundPanel);
    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    // Constant true: a step change is meant to take this popup away with it, since the question
    // would make no sense on another step. No other popup in this header overrides it.
    bool OnStepChangeAutoClose() override { return true; }

private:
    QMetaObject::Connection fContinueClick;
    QPushButton* ButtonPopupBackHomeContinue = nullptr;
    QGroupBox* GroupBoxPopupBackHome = nullptr;
    QWidget* PanelPopupBackHome = nullptr;
};

// Keeps its count in fUserIdleRemaining and is driven by a QTimer that comes in as a property,
// like the labels. The tick handler is a public method, so the count can be advanced without
// waiting for real time.
class TCtrlPopupUserIdle : public TCtrlPopupHard {
    Q_OBJECT
    Q_PROPERTY(QLabel* TextPopupUserIdle MEMBER TextPopupUserIdle)
    Q_PROPERTY(QTimer* TimerUserIdle MEMBER TimerUserIdle)
public:
    static constexpr int CountDownS = 60;

    TCtrlPopupUserIdle(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl = nullptr);
    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void TimerUserIdleTimer();
    int Remaining() const { return fUserIdleRemaining; }

private:
    // The default is 0 and not CountDownS. Until the count is set, Remaining therefore gives 0,
    // the same value as a count that has run out, so 0 alone does not tell the two apart.
    int fUserIdleRemaining = 0;
    QMetaObject::Connection fTick;
    QLabel* TextPopupUserIdle = nullptr;
    QTimer* TimerUserIdle = nullptr;
};

// Combines three inputs: events of the main window, its own sound timer, and other popups that
// arrive through popupManage. The medium's presence comes from a probe set once for the whole
// class, not from a member of each popup.
class TCtrlPopupMediaForgotten : public TCtrlPopupHard, public IMainObserver {
    Q_OBJECT
    Q_PROPERTY(QWidget* PanelPopupLangText MEMBER PanelPopupLangText)
public:
    // In milliseconds, the unit QTimer takes: 6000 is one sound every 6 seconds, or ten a minute.
    static constexpr int SoundIntervalMs = 6000;

    TCtrlPopupMediaForgotten(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl = nullptr);
    ~TCtrlPopupMediaForgotten() override;
    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    // The new popup comes as a reference to a shared pointer. Keeping it beyond the call needs a
    // copy of the pointer, not of the reference.
    bool popupManage(const std::shared_ptr<IMainPopupController>& newPopup) override;
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) override;
    void TimerSoundTimer();
    // Can be null, since the timer pointer has no object by default; check it before use.
    QTimer* TimerSound() const { return fTimerSound; }

    // Whether a removable medium is still there (the home step installs the
    // picture sources' answer; without one, the drives of the picture file
    // system are asked).
    static void setMediaPresenceProbe(std::function<bool(IMainFrame*)> probe);

private:
    ISoundPlayerPtr fSoundMediaForgotten;
    QTimer* fTimerSound = nullptr;
    bool fPopupLangTextWaiting = false;
    QWidget* PanelPopupLangText = nullptr;
};

// Several controls take part here, so the connections are kept in a list instead of in one handle
// per control.
class TCtrlPopupCalibration : public TCtrlPopupHard {
    Q_OBJECT
    Q_PROPERTY(QWidget* PanelPopUpLangContent MEMBER PanelPopUpLangContent)
    Q_PROPERTY(QCheckBox* chkAddCalibratingPhoto MEMBER chkAddCalibratingPhoto)
    Q_PROPERTY(QPushButton* btnPopUpMsgBoxCancel MEMBER btnPopUpMsgBoxCancel)
    Q_PROPERTY(QGroupBox* GroupBoxPopUpCalibration MEMBER GroupBoxPopUpCalibration)
    Q_PROPERTY(QWidget* LayoutPopUpCalibrationButtons MEMBER LayoutPopUpCalibrationButtons)
public:
    TCtrlPopupCalibration(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl = nullptr);
    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    void chkAddCalibratingPhotoChange();

private:
    // Cutting the connections does not shorten the list. It has to be cleared along with them, or
    // the dead handles pile up if the same popup is opened again.
    QList<QMetaObject::Connection> fHandlers;
    QWidget* PanelPopUpLangContent = nullptr;
    QCheckBox* chkAddCalibratingPhoto = nullptr;
    QPushButton* btnPopUpMsgBoxCancel = nullptr;
    QGroupBox* GroupBoxPopUpCalibration = nullptr;
    QWidget* LayoutPopUpCalibrationButtons = nullptr;
};

// Open functions: each makes its popup on its panel and adds it to the popup
// stack, and is returned.
IMainPopupControllerPtr openPopupCgv(IMainFrame* main, std::function<void()> acceptProc = {});
// The shop's terms of service: read only without a notifier.
IMainPopupControllerPtr openPopupCgu(IMainFrame* main, ICtrlPopupCguNotif* notif = nullptr);
// The default acceptProc is an empty function. Calling an empty std::function throws
// std::bad_function_call, so it has to be tested before it is run.
IMainPopupControllerPtr openPopupCondKioskUse(IMainFrame* main, std::function<void()> acceptProc = {});
IMainPopupControllerPtr openPopupHelp(IMainFrame* main);
IMainPopupControllerPtr openMobileMenu(IMainFrame* main);
IMainPopupControllerPtr openPopupShopInfo(IMainFrame* main);
IMainPopupControllerPtr openPopupBackHome(IMainFrame* main);
IMainPopupControllerPtr openPopupMediaForgotten(IMainFrame* main);
IMainPopupControllerPtr openPopupCalibration(IMainFrame* main);
// The kiosk's count-down popup, made but not yet opened.
IMainPopupControllerPtr newPopupUserIdle(IMainFrame* main);
