// The popup stack and the message helpers. Popups are controllers kept on a
// stack over the current step; the step below takes no input while one is
// open. A new popup closes the open ones of its level or above; a message
// box lies on the last panel of the window, so it never closes the popup
// that asked it.
#include "shell/main/MainNavi.h"
#include "shell/main/MainBluetooth.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/LogFile.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "platform/gui/NaviTabControl.h"
#include "service/net/NetErrors.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "shell/popups/CtrlPopupMsgBox.h"

#include <QApplication>

#include <algorithm>
#include <stdexcept>

namespace {

// The text a box shows of an exception: its message, and in debug mode its
// inner exceptions and details as the trace log writes them.
QString shownText(const std::exception& e, bool debug)
{
    return debug ? TLogFile::exceptionToString(e, TKDLogDest::MsgBox, true) : exceptionMessage(e);
}

// Does nothing for exceptions outside the EappBase family. The cast drops const because callers
// hold the exception by const reference, while ProcessShowEnd is not a const method.
void processShowEnd(const std::exception& e)
{
    if (auto* app = dynamic_cast<const EappBase*>(&e))
        guarded("EUser.ProcessShowEnd", [app]() { const_cast<EappBase*>(app)->ProcessShowEnd(); });
}

} // namespace

// The main window's own background effect, used when no popup lies below the one opening or
// closing: disabling the tab control is what keeps input from the step.
void TMainNavi::popupBgEffect(bool on)
{
    fTabControlMain->setEnabled(!on);
}

// Runs once per completed change of the stack, so closing three popups in one popupClose call ends
// in a single pass here.
void TMainNavi::popupAfterChange()
{
    resetUserIdleProc();
    if (fBluetooth)
        fBluetooth->checkBluetoothService();
    // GUI work queued behind the popups goes on now, not at the next tick.
    if (fPopupLst.empty())
        guiTasksWaitOver();
}

void TMainNavi::popupAdd(const IMainPopupControllerPtr& popup)
{
    // A close's continuation that opens a popup would change the stack under
    // the close (and at shut-down open popups forever): it opens afterwards.
    if (fPopupClosing > 0) {
        // Without a queue, or once fDestroyed is set, the popup is dropped and never opens.
        if (fGuiTaskQueue && !fDestroyed)
            fGuiTaskQueue->AddCall([this, popup]() { popupAdd(popup); });
        return;
    }
    const int level = popup->popupRequiredLevel();
    // A negative level skips the whole walk: such a popup closes nothing, asks no open popup and
    // simply goes on top.
    if (level >= 0) {
        IMainPopupControllerPtr toClose;
        // Walk a copy: a popup's answer may change the stack.
        const std::vector<IMainPopupControllerPtr> stack = fPopupLst;
        // Goes from the top down, so toClose ends as the deepest match, and popupClose takes
        // everything above it too. With open levels 1, 2, 3 and a new level 2, the walk marks 3,
        // then 2; both are closed and 1 stays.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            // True means the open popup has dealt with the new one itself: the new one is not
            // stacked, but matches already found above are still closed.
            if ((*it)->popupManage(popup)) {
                if (toClose)
                    popupClose(toClose);
                return;
            }
            const int openLevel = (*it)->popupRequiredLevel();
            if (openLevel >= level || openLevel < 0)
                toClose = *it;
        }
        if (toClose)
            popupClose(toClose);
    }
    // Read only after the closing above, so that it names the popup that really remains
    // underneath.
    IMainPopupControllerPtr below = fPopupLst.empty() ? nullptr : fPopupLst.back();
    fPopupLst.push_back(popup);
    try {
        // The popup is already on the stack while it opens, so one opened from its OnOpen lands
        // above it. That is why the handlers below remove it by value instead of popping the last
        // entry.
        onPopupAdd(below, popup);
    } catch (const ECancel& e) {
        // A cancel during opening is a normal outcome: the popup disappears and the caller gets no
        // exception. Any other failure is passed on.
        fPopupLst.erase(std::remove(fPopupLst.begin(), fPopupLst.end(), popup), fPopupLst.end());
        debugTrace(QStringLiteral("TMainNavi.popupAdd"), &e);
        return;
    } catch (...) {
        fPopupLst.erase(std::remove(fPopupLst.begin(), fPopupLst.end(), popup), fPopupLst.end());
        throw;
    }
    popupAfterChange();
    try {
        // Called only when the popup is stacked and open; a failure here is traced and leaves the
        // popup open.
        popup->OnPopupModalWait();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("ctrlAdded.OnPopupModalWait"), &e);
    }
}

void TMainNavi::onPopupAdd(const IMainPopupControllerPtr& below, const IMainPopupControllerPtr& popup)
{
    auto effect = [&](bool on) {
        if (below)
            below->popupBgEffect(on);
        else
            popupBgEffect(on);
    };
    try {
        // Must come before the background effect, because Qt takes the focus from a widget that
        // gets disabled and there would be nothing left to remember.
        popup->MemorizeFocus();
        effect(true);
        popup->OnOpen(this);
        popup->OnPopupResize(this);
    } catch (...) {
        try {
            effect(false);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TMainNavi.onPopupAdd"), &e);
        }
        // Closes a popup that may have failed halfway, so OnClose has to cope with an unfinished
        // OnOpen. It also lifts the background effect a second time, so popupBgEffect(false) must
        // bear repetition.
        onPopupClose(below, popup);
        throw;
    }
}

// Closes the given popup and all those above it; null closes the whole stack, and a popup that is
// not on the stack is an error.
void TMainNavi::popupClose(const IMainPopupControllerPtr& popup)
{
    if (!popup) {
        popupCloseAll();
        return;
    }
    auto found = std::find(fPopupLst.begin(), fPopupLst.end(), popup);
    if (found == fPopupLst.end())
        throw std::runtime_error("TMainNavi.popupClose: popup not found in stack");
    // Only the popups present now are closed, topmost first.
    const size_t keep = static_cast<size_t>(found - fPopupLst.begin());
    // With four popups and the given one at index 1, keep is 1, and indices 3, 2 and 1 go in that
    // order. Each leaves the stack before its OnClose runs, so code called from there no longer
    // finds it.
    while (fPopupLst.size() > keep) {
        IMainPopupControllerPtr closing = fPopupLst.back();
        fPopupLst.pop_back();
        onPopupClose(fPopupLst.empty() ? nullptr : fPopupLst.back(), closing);
    }
    popupAfterChange();
}

void TMainNavi::popupCloseAll()
{
    // The popups open when the close began; one opened meanwhile stays.
    std::vector<IMainPopupControllerPtr> closing = fPopupLst;
    for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
        // Closing one popup may already have removed another, which must not be closed twice.
        auto found = std::find(fPopupLst.begin(), fPopupLst.end(), *it);
        if (found == fPopupLst.end())
            continue;
        fPopupLst.erase(found);
        onPopupClose(fPopupLst.empty() ? nullptr : fPopupLst.back(), *it);
    }
    popupAfterChange();
}

// A failure of a popup's closing (a message box's continuation) never stops
// the stack; it is traced and then shown once the close is done.
void TMainNavi::onPopupClose(const IMainPopupControllerPtr& below, const IMainPopupControllerPtr& popup) noexcept
{
    std::exception_ptr failure;
    // A counter rather than a flag, since OnClose may itself close further popups; popupAdd
    // postpones new ones until it is back to zero.
    ++fPopupClosing;
    try {
        // Focus-out handlers run here, while the popup has not yet been closed.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        popup->OnClose();
    } catch (...) {
        failure = std::current_exception();
    }
    --fPopupClosing;
    // Done even if OnClose failed, otherwise the layer below would stay blocked. The effect is
    // lifted before the focus returns, because a disabled widget cannot take it.
    try {
        if (below)
            below->popupBgEffect(false);
        else
            popupBgEffect(false);
        popup->RestoreFocus();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TMainNavi.onPopupClose"), &e);
    }
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TMainNavi.onPopupClose"), &e);
        if (fGuiTaskQueue && !fDestroyed)
            guarded("TMainNavi.onPopupClose", [&]() {
                // The captured exception pointer keeps the exception alive until the queued call
                // runs; rethrowing it there gives ShowEx the original class to choose the box by.
                fGuiTaskQueue->AddCall([this, failure]() {
                    try {
                        std::rethrow_exception(failure);
                    } catch (const std::exception& shown) {
                        ShowEx(shown);
                    }
                });
            });
    } catch (...) {
        fatalTrace(QStringLiteral("TMainNavi.onPopupClose: unknown exception"));
    }
}

void TMainNavi::popupResize()
{
    // A copy, because a popup may change the stack while it resizes.
    const std::vector<IMainPopupControllerPtr> stack = fPopupLst;
    for (const IMainPopupControllerPtr& popup : stack)
        popup->OnPopupResize(this);
}

// One popup that agrees is enough to close the whole stack, including those that would have
// stayed. The return is needed because popupCloseAll invalidates the iterator.
void TMainNavi::stepChangePopupCloseAll()
{
    for (auto it = fPopupLst.rbegin(); it != fPopupLst.rend(); ++it)
        if ((*it)->OnStepChangeAutoClose()) {
            popupCloseAll();
            return;
        }
}

void TMainNavi::popupNoneCheck()
{
    if (!fPopupLst.empty())
        throw ETaskRetry(QStringLiteral("Waiting popup close"));
}

// Depth counts from the top: with three popups, 0 gives index 2, 2 gives index 0, and 3 gives
// null.
IMainPopupControllerPtr TMainNavi::popupShownGet(int depth)
{
    if (depth < 0 || depth >= static_cast<int>(fPopupLst.size()))
        return nullptr;
    return fPopupLst[fPopupLst.size() - 1 - depth];
}

// ---- messages ---------------------------------------------------------------

IMainPopupControllerPtr TMainNavi::messageDlgCusto(const QString& iconName, const QString& title, const QString& text,
                                                   const QString& button1Text, const TThreadProc& button1Proc,
                                                   const QString& button2Text, const TThreadProc& button2Proc,
                                                   bool closeOnClickOutside, const TThreadProc& closedProc)
{
    TCtrlScreenBase::mainThreadCheck();
    // The panel is found by its object name, so renaming it in the form breaks this lookup without
    // a compile error.
    auto box = ctrlCreate<TCtrlPopupMsgBox>(this, findChild<QWidget*>(QStringLiteral("PanelPopUpMsgBox")), iconName, title,
                                            text, button1Text, button1Proc, button2Text, button2Proc,
                                            closeOnClickOutside, closedProc);
    IMainPopupControllerPtr popup = box;
    popupAdd(popup);
    // If a close is running, popupAdd has only queued the box, so the caller may hold a popup that
    // is not on the stack yet.
    return popup;
}

// Traces the text as well as showing it, which ShowWarning and ShowInfo do not. The continuation
// is passed for both buttons, the second having no text.
void TMainNavi::ShowError(const QString& text, const TThreadProc& continuation)
{
    errorTrace(text);
    messageDlgCusto(QStringLiteral("msgbox_error"), ltxtError.Text(), text, ltxtOK.Text(), continuation, QString(),
                    continuation, true, nullptr);
}

void TMainNavi::ShowWarning(const QString& text, const TThreadProc& continuation)
{
    messageDlgCusto(QStringLiteral("msgbox_warn"), ltxtWarning.Text(), text, ltxtOK.Text(), continuation, QString(),
                    continuation, true, nullptr);
}

void TMainNavi::ShowInfo(const QString& text, const TThreadProc& continuation)
{
    messageDlgCusto(QStringLiteral("msgbox_info"), ltxtInformation.Text(), text, ltxtOK.Text(), continuation, QString(),
                    continuation, true, nullptr);
}

// Clicking outside does not close the box, unlike the plain messages, since the two answers lead
// to different continuations.
void TMainNavi::ConfirmYesNo(const QString& text, const TThreadProc& onYes, const TThreadProc& onNo)
{
    messageDlgCusto(QStringLiteral("msgbox_question"), ltxtQuestion.Text(), text, ltxtYes.Text(), onYes, ltxtNo.Text(),
                    onNo, false, nullptr);
}

void TMainNavi::ConfirmOkCancel(const QString& text, const TThreadProc& onOk, const TThreadProc& onCancel)
{
    messageDlgCusto(QStringLiteral("msgbox_question"), ltxtQuestion.Text(), text, ltxtOK.Text(), onOk,
                    ltxtCancel.Text(), onCancel, false, nullptr);
}

// The exception's class chooses the box.
void TMainNavi::ShowEx(const std::exception& e, const TThreadProc& continuation)
{
    TCtrlScreenBase::mainThreadCheck();
    const bool debug = GetDebugMode();
    // The first matching class wins, so the order of these tests decides for an exception that
    // fits several.
    if (dynamic_cast<const ECancel*>(&e) != nullptr) {
        processShowEnd(e);
        // A cancel without a message shows no box, so the continuation has to be run here, at
        // once, or the caller's flow would stop.
        if (exceptionMessage(e).isEmpty()) {
            if (continuation)
                continuation();
            return;
        }
        ShowInfo(shownText(e, debug), continuation);
        return;
    }
    if (isNetError(e)) {
        processShowEnd(e);
        errorTrace(QStringLiteral("[NET]"), &e);
        // The user gets a general text with the application's name; the exception's own message
        // goes only to the trace.
        ShowWarning(ltxtConnectionToAppServerNotAvailablePleaseConnect.Text({TAppTools::GetAppNameStr()}), continuation);
        return;
    }
    if (dynamic_cast<const EUser*>(&e) != nullptr) {
        processShowEnd(e);
        ShowWarning(shownText(e, debug), continuation);
        return;
    }
    errorTrace(QString(), &e);
    processShowEnd(e);
    // Opens the box directly because ShowError would trace the error a second time.
    messageDlgCusto(QStringLiteral("msgbox_error"), ltxtError.Text(), shownText(e, debug), ltxtOK.Text(), continuation,
                    QString(), continuation, true, nullptr);
}
