#pragma once
// What the main window calls on a screen: any screen (IMainController), a
// workflow step (IMainStepController) and a popup (IMainPopupController).
// The main window knows screens only through these; screens know the main
// window only through IMainFrame. Main thread only.

#include <QString>

#include <memory>

class IMainFrame;
class QWidget;

class IMainController {
public:
    virtual ~IMainController() = default;

    // The screen is shown / is about to be released.
    virtual void OnOpen(IMainFrame* mainFrame) = 0;
    virtual void OnClose() = 0;
    // Texts of the top bar in the mobile design; an empty title leaves the
    // top bar to the next screen.
    virtual void OnGetTopBarTitle(QString& text) = 0;
    virtual void OnGetTopBarAltInfo(QString& text) = 0;
    virtual bool HasTopBarBtnValid() = 0;
    virtual bool HasTopBarBtnCancel() = 0;
    virtual bool HasTopBarBtnMenu() = 0;
    // A top-bar button was pressed; true: handled, the main window does no more.
    virtual bool TopBarBtnValidClick() = 0;
    virtual bool TopBarBtnCancelClick() = 0;
    virtual bool TopBarBtnMenuClick() = 0;
    virtual bool CanTaskCancel() = 0;
    virtual bool OnTaskCancelAsked() = 0;
    virtual bool CanDisplayWaitingIndicator() = 0;
    // True while the screen forbids the return home on user idle.
    virtual bool LockIdleResetToHome() = 0;
};

class IMainStepController : public virtual IMainController {
public:
    virtual void OnStepResize(QWidget* tabControl) = 0;
    // The step is left forwards / backwards or sideways / is about to be left.
    virtual void OnStepNext() = 0;
    virtual void OnStepExit() = 0;
    virtual void OnStepPrepareExit() = 0;
    // True when the step refreshed its texts itself.
    virtual bool OnLangChanged() = 0;
};

class IMainPopupController : public virtual IMainController {
public:
    virtual void OnPopupResize(QWidget* mainWindow) = 0;
    // Stacking level; negative: outside the level rules.
    virtual int popupRequiredLevel() = 0;
    // A popup opened above (on) or closed above (off) this one.
    virtual void popupBgEffect(bool on) = 0;
    // True when this open popup takes the new popup's request itself.
    virtual bool popupManage(const std::shared_ptr<IMainPopupController>& newPopup) = 0;
    virtual void RestoreFocus() = 0;
    virtual void MemorizeFocus() = 0;
    virtual bool OnStepChangeAutoClose() = 0;
    virtual void OnPopupModalWait() = 0;
};

using IMainControllerPtr = std::shared_ptr<IMainController>;
using IMainStepControllerPtr = std::shared_ptr<IMainStepController>;
