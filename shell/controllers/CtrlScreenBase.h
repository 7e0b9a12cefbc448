#pragma once
// The bases of every screen controller. A workflow step is bound to a tab
// item of the main window, a popup to a background panel. A controller
// publishes the main-window components it works on as Q_PROPERTY fields
// named like the components (pointer types of QObject classes); they are
// bound by name, case ignored, when the controller is created through
// ctrlCreate, which runs the binding once the object is complete (a C++
// base constructor cannot see the derived class's fields).
//
// Threads: controllers belong to the main thread. From background tasks only
// status, waitEnd, waitEndError, waitEndEx and the workflow-data accessors
// may be called; each runs its work on the main thread.

#include "interfaces/main/MainFrame.h"
#include "order/workflow/WorkflowData.h"
#include "shell/controllers/MainController.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

class QLineEdit;
class QWidget;

class TCtrlScreenBase : public QObject, public virtual IMainController,
                        public std::enable_shared_from_this<TCtrlScreenBase> {
    Q_OBJECT
public:
    TCtrlScreenBase(IMainFrame* mainFrame, QObject* owner);
    ~TCtrlScreenBase() override;

    // IMainController: what every screen answers unless it says otherwise.
    bool CanTaskCancel() override { return false; }
    bool OnTaskCancelAsked() override { return false; }
    bool CanDisplayWaitingIndicator() override { return true; }
    bool LockIdleResetToHome() override { return false; }

    virtual void status(const QString& text) = 0;

    IMainFrame* Main() const { return fMain; }
    // The controller's class name, for traces.
    QString ClassName() const;

    static bool isMainThread();
    // Raises "Call to this function is forbidden for current thread, allowed
    // only for main thread" off the main thread.
    static void mainThreadCheck();
    // Number of controllers alive in the process.
    static int LiveCount();
    // The main frame is going: every controller still alive that knows it
    // forgets it, so that a controller freed later (held by a queued call or a
    // caller) never calls a main frame that is gone. Called by the main frame
    // before its own parts go.
    static void MainFrameGone(IMainFrame* mainFrame);

    // Workflow data of class T kept by the main window: created on first use
    // (WorkflowData), or nothing (WorkflowDataIfExists). From a worker they
    // run on the main thread; a cancelled task ends with ECancel.
    template <class T>
    static std::shared_ptr<T> WorkflowData(IMainFrame* main)
    {
        std::shared_ptr<T> result;
        onMainThreadChecked([&]() { result = ::WorkflowData<T>(main); });
        return result;
    }
    template <class T>
    static std::shared_ptr<T> WorkflowDataIfExists(IMainFrame* main)
    {
        std::shared_ptr<T> result;
        onMainThreadChecked([&]() { result = ::WorkflowDataIfExists<T>(main); });
        return result;
    }
    // Main thread only.
    template <class T>
    static void WorkflowDataReset(IMainFrame* main)
    {
        ::WorkflowDataReset<T>(main);
    }
    template <class T>
    std::shared_ptr<T> WorkflowData() const { return WorkflowData<T>(fMain); }
    template <class T>
    std::shared_ptr<T> WorkflowDataIfExists() const { return WorkflowDataIfExists<T>(fMain); }

protected:
    // Runs fn after the running task's cancel check, on the main thread.
    static void onMainThreadChecked(const std::function<void()>& fn);

    IMainFrame* fMain;
};

class TCtrlCommonBase : public TCtrlScreenBase {
    Q_OBJECT
public:
    TCtrlCommonBase(IMainFrame* mainFrame, QObject* owner);
    ~TCtrlCommonBase() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override { text.clear(); }
    void OnGetTopBarAltInfo(QString& text) override { text.clear(); }

    // Binds every published component field to the main window's component
    // of the same name. Raises when one is unknown, empty or of another class.
    void initFromMain(IMainFrame* mainFrame);

    void status(const QString& text) override;
    virtual void OnStatusText(const QString& text) {}
    virtual void OnWaitStart() {}
    virtual void OnWaitEnd() {}
    // Nested waiting; a waiting controller stays alive whoever lets it go.
    virtual void waitStart();
    virtual void waitEnd();
    virtual void waitEndError(const QString& errorText, QWidget* focusControl = nullptr);
    virtual void waitEndEx(const std::exception& e, QWidget* focusControl = nullptr);
    bool isWaiting() const { return fWaitLck > 0; }

    // Field checks of entry forms: clear, then check each field top down,
    // then read fieldCheckOk(); the first failing field gets the focus.
    void fieldCheckClear() { fFieldCheckOk = true; }
    void fieldCheck(QWidget* label, QLineEdit* edit, int maxLen, int minLen, const QString& pattern, bool setFocus);
    bool fieldCheckOk() const { return fFieldCheckOk; }
    static bool fieldOk(const QString& value, int maxLen, const QString& pattern, int minLen);

    // The workflow data of the product workflow in progress.
    static std::shared_ptr<TWorkflowData> workflowDataProduct(IMainFrame* main);
    std::shared_ptr<TWorkflowData> workflowDataProduct() const { return workflowDataProduct(fMain); }

    QString AppMemoryUsageStr() const;
    QString AppMemoryUsageStrRelease() const;
    QString AppMemoryUsageStrReleaseFast() const;

protected:
    // What a message box runs when it closes: the field gets the focus back.
    static TThreadProc focusAfterMessage(const QPointer<QWidget>& focus);

    // Lets go of the hold a wait keeps on this controller, the wait going on:
    // for a wait whose pending task holds the controller itself, so that the
    // task dropped unrun (its queue ends with the window) frees the controller
    // instead of leaving it holding itself. The caller must hold it too.
    void waitHoldRelease() { fWaitSelf.reset(); }

    int fWaitLck = 0;
    bool fFieldCheckOk = true;

private:
    std::shared_ptr<TCtrlScreenBase> fWaitSelf;
    // Taken while the object is whole: the destructor no longer knows it.
    QString fClassName;
};

class TCtrlStepBase : public TCtrlCommonBase, public IMainStepController {
    Q_OBJECT
public:
    TCtrlStepBase(IMainFrame* mainFrame, QWidget* tabItem);

    bool HasTopBarBtnValid() override { return false; }
    bool HasTopBarBtnCancel() override { return false; }
    bool HasTopBarBtnMenu() override { return true; }
    bool TopBarBtnValidClick() override { return false; }
    bool TopBarBtnCancelClick() override { return false; }
    bool TopBarBtnMenuClick() override { return isWaiting(); }

    void OnStepResize(QWidget* tabControl) override {}
    void OnStepNext() override {}
    void OnStepExit() override {}
    void OnStepPrepareExit() override {}
    bool OnLangChanged() override { return false; }
    void OnClose() override;

    QWidget* StepTabItem() const { return fStepTabItem; }

protected:
    QPointer<QWidget> fStepTabItem;
};

class TCtrlPopupBase : public TCtrlCommonBase, public IMainPopupController {
    Q_OBJECT
public:
    TCtrlPopupBase(IMainFrame* mainFrame, QObject* owner);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    bool HasTopBarBtnValid() override { return false; }
    bool HasTopBarBtnCancel() override { return false; }
    bool HasTopBarBtnMenu() override { return false; }
    bool TopBarBtnValidClick() override { return false; }
    bool TopBarBtnCancelClick() override { return false; }
    bool TopBarBtnMenuClick() override { return true; }
    bool CanDisplayWaitingIndicator() override { return false; }

    void OnPopupResize(QWidget* mainWindow) override {}
    int popupRequiredLevel() override { return -1; }
    void popupBgEffect(bool on) override {}
    bool popupManage(const std::shared_ptr<IMainPopupController>& newPopup) override { return false; }
    bool OnStepChangeAutoClose() override { return false; }
    void OnPopupModalWait() override {}
    // A click on the background panel: closes the popup.
    virtual void PanelClick(QObject* sender);
    void RestoreFocus() override;
    void MemorizeFocus() override {}

    // Asks the main window to close this popup when it is open.
    void Close();
    bool IsOpened() const { return fOpened; }
    std::shared_ptr<IMainPopupController> AsPopup();

protected:
    bool fOpened = false;
};

// Creates a controller and binds its published fields; the only way screens
// are made.
template <class T, class... Args>
std::shared_ptr<T> ctrlCreate(IMainFrame* mainFrame, Args&&... args)
{
    std::shared_ptr<T> ctrl(new T(mainFrame, std::forward<Args>(args)...));
    if constexpr (std::is_base_of_v<TCtrlCommonBase, T>)
        ctrl->initFromMain(mainFrame);
    return ctrl;
}
