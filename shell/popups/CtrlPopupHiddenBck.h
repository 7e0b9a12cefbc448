#pragma once
// The hidden support popup, opened by ten quick clicks on the title area of
// the top bar. It packs the logs, a settings copy without its secrets and the
// caches into one ZIP archive (TSupportArchive) and copies it to a removable
// drive or uploads it to the file-transfer server; it switches the debug
// trace, clears caches and offers the exit, disconnect and kiosk-language
// actions even where they are hidden otherwise, and gives them back as they
// were when it closes. In kiosk use the kiosk code is asked first
// (TCtrlPopupHiddenCode); the code is a setting and never shown nor traced.
//
// The archive is built and sent on the "WebSvc Queue"; status, progress and
// the result reach the screen on the main thread. Both popups live on the
// panel PanelPopUpHiddenBck, each in its own group box (BuildForm).

#include "interfaces/fs/DriveList.h"
#include "shell/controllers/CtrlPopupHard.h"
#include "shell/kiosk/CodeAttempts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;
class TConfig;
class TNetTransfer;
class TOrderBitmapCache;

// What the popup needs of the main window beyond IMainFrame.
struct THiddenBckServices {
    TConfig* config = nullptr;
    IDriveListPtr drives;                           // none: no drive part
    std::shared_ptr<TOrderBitmapCache> bitmapCache; // for the resource status
    QString supportHost;                            // host of the support endpoint
};

class TCtrlPopupHiddenBck : public TCtrlPopupHard {
    Q_OBJECT
    Q_PROPERTY(QWidget* PanelPopUpHiddenBck MEMBER PanelPopUpHiddenBck)
    Q_PROPERTY(QGroupBox* gbPopUpHiddenBck MEMBER gbPopUpHiddenBck)
    Q_PROPERTY(QWidget* LayoutPopUpHiddenBckButton MEMBER LayoutPopUpHiddenBckButton)
    Q_PROPERTY(QWidget* LayoutPopUpHiddenBckContent MEMBER LayoutPopUpHiddenBckContent)
    Q_PROPERTY(QLabel* LabelPopUpHiddenBckWhatIsSent MEMBER LabelPopUpHiddenBckWhatIsSent)
    Q_PROPERTY(QWidget* FlowLayoutHiddenBckContentToKey MEMBER FlowLayoutHiddenBckContentToKey)
    Q_PROPERTY(QComboBox* cbPopUpHiddenBckSelectDrive MEMBER cbPopUpHiddenBckSelectDrive)
    Q_PROPERTY(QPushButton* SpeedButtonPopUpHiddenBckBackup MEMBER SpeedButtonPopUpHiddenBckBackup)
    Q_PROPERTY(QWidget* FlowLayoutHiddenBckContentToHttp MEMBER FlowLayoutHiddenBckContentToHttp)
    Q_PROPERTY(QPushButton* ButtonPopUpHiddenBckHttpTransfer MEMBER ButtonPopUpHiddenBckHttpTransfer)
    Q_PROPERTY(QPushButton* ButtonPopUpHiddenBckClose MEMBER ButtonPopUpHiddenBckClose)
    Q_PROPERTY(QPushButton* SpeedButtonPopUpHiddenBckExit MEMBER SpeedButtonPopUpHiddenBckExit)
    Q_PROPERTY(QPushButton* SpeedButtonPopUpHiddenBckDisconnect MEMBER SpeedButtonPopUpHiddenBckDisconnect)
    Q_PROPERTY(QAction* ActionExitApp MEMBER ActionExitApp)
    Q_PROPERTY(QAction* ActionDisconnect MEMBER ActionDisconnect)
    Q_PROPERTY(QLabel* LabelPopUpHiddenBckStatus MEMBER LabelPopUpHiddenBckStatus)
    Q_PROPERTY(QLabel* AniIndicatorPopUpHiddenBckStatus MEMBER AniIndicatorPopUpHiddenBckStatus)
    Q_PROPERTY(QProgressBar* ProgressBarPopUpHiddenBckStatus MEMBER ProgressBarPopUpHiddenBckStatus)
    Q_PROPERTY(QCheckBox* cbPopupHiddenBckDebugMode MEMBER cbPopupHiddenBckDebugMode)
    Q_PROPERTY(QCheckBox* cbPopupHiddenBckAutoHideKeyboard MEMBER cbPopupHiddenBckAutoHideKeyboard)
    Q_PROPERTY(QPushButton* SpeedButtonPopUpHiddenBckClearCache MEMBER SpeedButtonPopUpHiddenBckClearCache)
    Q_PROPERTY(QAction* ActionClearCache MEMBER ActionClearCache)
public:
    static constexpr int BoxWidth = 654;
    static constexpr int BoxHeight = 460;
    static constexpr int DrivePollMs = 300;

    TCtrlPopupHiddenBck(IMainFrame* mainFrame, QWidget* backgroundPanel, THiddenBckServices services);
    ~TCtrlPopupHiddenBck() override;

    // Builds both group boxes of the panel; the buttons of the actions
    // follow the window's actions of the same names.
    static void BuildForm(QWidget* panel, QWidget* mainWindow);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnStatusText(const QString& text) override;
    void OnWaitStart() override;
    void OnWaitEnd() override;
    void OnPopupResize(QWidget* mainWindow) override;
    // A click beside the box does nothing: only Close closes.
    void PanelClick(QObject* sender) override {}
    QGroupBox* getGroupBox() override { return gbPopUpHiddenBck; }

    void FillComboBoxDrives();
    void TimerOnTimer();
    void StartZipToKey();
    void StartZipToHttp();
    // "DL: <device language>, ram: <memory>, cache: <MB>MB (<items>)".
    QString ResourceStatus();
    void clearCacheClick();
    void cbPopupHiddenBckDebugModeChange();

    TNetTransfer* NetTransfer() const { return fNetTransfer.get(); }
    QTimer* DriveTimer() const { return fTimer; }

private:
    void AsyncZipToKey(const QString& driveFolder);
    void AsyncZipToHttp();
    void succeeded(const QString& message);
    void onTransferProgress(TNetTransfer* sender);
    void progress(qint64 done, qint64 total, const QString& text);
    void disconnectAll();

    THiddenBckServices fServices;
    std::unique_ptr<TNetTransfer> fNetTransfer;
    // Cleared on close: progress of a running upload no longer reaches the screen.
    std::shared_ptr<std::atomic<bool>> fProgressAttached;
    unsigned fTickChange = 0;
    QTimer* fTimer = nullptr;
    bool fActionExitActive = false;
    bool fActionDisconnectActive = false;
    qint64 fTotalBytesToTransfer = 0;
    QList<QMetaObject::Connection> fConnections;

    QWidget* PanelPopUpHiddenBck = nullptr;
    QGroupBox* gbPopUpHiddenBck = nullptr;
    QWidget* LayoutPopUpHiddenBckButton = nullptr;
    QWidget* LayoutPopUpHiddenBckContent = nullptr;
    QLabel* LabelPopUpHiddenBckWhatIsSent = nullptr;
    QWidget* FlowLayoutHiddenBckContentToKey = nullptr;
    QComboBox* cbPopUpHiddenBckSelectDrive = nullptr;
    QPushButton* SpeedButtonPopUpHiddenBckBackup = nullptr;
    QWidget* FlowLayoutHiddenBckContentToHttp = nullptr;
    QPushButton* ButtonPopUpHiddenBckHttpTransfer = nullptr;
    QPushButton* ButtonPopUpHiddenBckClose = nullptr;
    QPushButton* SpeedButtonPopUpHiddenBckExit = nullptr;
    QPushButton* SpeedButtonPopUpHiddenBckDisconnect = nullptr;
    QAction* ActionExitApp = nullptr;
    QAction* ActionDisconnect = nullptr;
    QLabel* LabelPopUpHiddenBckStatus = nullptr;
    QLabel* AniIndicatorPopUpHiddenBckStatus = nullptr;
    QProgressBar* ProgressBarPopUpHiddenBckStatus = nullptr;
    QCheckBox* cbPopupHiddenBckDebugMode = nullptr;
    QCheckBox* cbPopupHiddenBckAutoHideKeyboard = nullptr;
    QPushButton* SpeedButtonPopUpHiddenBckClearCache = nullptr;
    QAction* ActionClearCache = nullptr;
};

// The kiosk code asked before the support popup opens in kiosk use. The
// right code closes it and runs onUnlocked; a wrong one is said so, the
// entry emptied and closed for the growing delay of attempts (the window's,
// so that the count outlives the popup). Neither the code nor the entry is
// ever traced.
class TCtrlPopupHiddenCode : public TCtrlPopupHard {
    Q_OBJECT
    Q_PROPERTY(QGroupBox* gbPopUpHiddenBckCode MEMBER gbPopUpHiddenBckCode)
    Q_PROPERTY(QGroupBox* gbPopUpHiddenBck MEMBER gbPopUpHiddenBck)
    Q_PROPERTY(QLineEdit* EditPopUpHiddenBckCode MEMBER EditPopUpHiddenBckCode)
    Q_PROPERTY(QLabel* LabelPopUpHiddenBckCodeStatus MEMBER LabelPopUpHiddenBckCodeStatus)
    Q_PROPERTY(QPushButton* ButtonPopUpHiddenBckCodeOk MEMBER ButtonPopUpHiddenBckCodeOk)
    Q_PROPERTY(QPushButton* ButtonPopUpHiddenBckCodeCancel MEMBER ButtonPopUpHiddenBckCodeCancel)
public:
    static constexpr int BoxWidth = 420;
    static constexpr int BoxHeight = 260;

    TCtrlPopupHiddenCode(IMainFrame* mainFrame, QWidget* backgroundPanel, QString expectedCode,
                         std::function<void()> onUnlocked, std::shared_ptr<TCodeAttempts> attempts = {});

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void PanelClick(QObject* sender) override {}
    QGroupBox* getGroupBox() override { return gbPopUpHiddenBckCode; }

    void ButtonPopUpHiddenBckCodeOkClick();

private:
    // Closes the entry while the attempts are locked, opens it after.
    void entryLockUpdate();

    QString fExpected;
    std::function<void()> fOnUnlocked;
    std::shared_ptr<TCodeAttempts> fAttempts;
    QTimer* fUnlockTimer = nullptr;
    QList<QMetaObject::Connection> fConnections;

    QGroupBox* gbPopUpHiddenBckCode = nullptr;
    QGroupBox* gbPopUpHiddenBck = nullptr;
    QLineEdit* EditPopUpHiddenBckCode = nullptr;
    QLabel* LabelPopUpHiddenBckCodeStatus = nullptr;
    QPushButton* ButtonPopUpHiddenBckCodeOk = nullptr;
    QPushButton* ButtonPopUpHiddenBckCodeCancel = nullptr;
};
