// Step switching, the workflow navigation and the breadcrumb of the main
// window: one protocol for every change of the active tab, moves queued on
// the "GUI Queue", the next and previous actions, the keyboard rules and the
// top bar's texts.
#include "shell/main/MainNavi.h"
#include "shell/main/MainBluetooth.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "platform/gui/NaviTabControl.h"
#include "platform/gui/StyleLookup.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "shell/navigation/Breadcrumb.h"
#include "shell/navigation/CtrlWorkflow.h"
#include "shell/navigation/MainKeyRules.h"
#include "shell/navigation/WorkflowTable.h"
#include "shell/popups/CtrlPopupMsgBox.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <stdexcept>

namespace {

// A step is known everywhere by its registered class, not by its tab or its place. This helper
// lets the table, the moves and the breadcrumb below name that class by plain text.
TWorkflowStep stepClass(const char* name)
{
    return TWorkflowStepClasses::Step(QString::fromLatin1(name));
}

// Calls back on every resize of the content layout.
class TResizeWatch : public QObject {
public:
    // The watched widget becomes the parent, so the watch lives exactly as long as the widget and
    // the caller need not keep the pointer. The callback must therefore not use anything that goes
    // away before the widget does.
    TResizeWatch(QWidget* watched, std::function<void()> onResize) : QObject(watched), fOnResize(std::move(onResize))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fOnResize();
        // False lets the event go on to the widget: the watch looks on and takes nothing away.
        return false;
    }

private:
    std::function<void()> fOnResize;
};

} // namespace

// ---- the step table ---------------------------------------------------------

void TMainNavi::initWorkflowCtrl()
{
    // The step table has to exist before the signals are connected and the first tab is set,
    // because the tab change handler creates its controllers through it.
    fCtrlWorkflow = std::make_unique<TCtrlWorkflow>(fTabControlMain);
    for (const TWorkflowTableRow& row : workflowTableRows()) {
        auto* tab = fTabControlMain->findChild<QWidget*>(QString::fromLatin1(row.tabItem));
        // A row whose tab item is missing from the form stops the start with the item's name in
        // the message, rather than leaving a step without a tab.
        if (tab == nullptr)
            throw std::runtime_error(std::string("TMainNavi.initWorkflowCtrl: no tab item ") + row.tabItem);
        const TWorkflowStepClass cls = TWorkflowStepClasses::Find(QString::fromLatin1(row.ctrlClass));
        // A row with a parent class becomes a sub-step of a step already in the table. The
        // parent's row must therefore stand before the rows of its children.
        if (row.parentClass == nullptr)
            fCtrlWorkflow->AddStep(cls, tab, row.visible);
        else
            fCtrlWorkflow->FindStep(stepClass(row.parentClass), true)->AddStep(cls, tab, row.visible);
    }
    fCtrlWorkflow->SetBreadCrumbStart(stepClass("TCtrlTileChoiceSourceMedia"));
    fCtrlWorkflow->SetBreadCrumbEnd(stepClass("TCtrlTileChoiceAddMedia"));

    // Whatever changes the active tab, a queued move or a direct setActiveTab, arrives here.
    // Opening and closing of step controllers therefore need no call of their own at the places
    // that change the tab.
    connect(fTabControlMain, &platform::TNaviTabControl::activeTabChanged, this, [this]() { TabControlMainChange(); });
    connect(action(QStringLiteral("ActionNextStep")), &QAction::triggered, this,
            [this]() { guarded("TMainNavi.ActionNextStepExecute", [this]() { ActionNextStepExecute(); }); });
    connect(action(QStringLiteral("ActionPreviousStep")), &QAction::triggered, this,
            [this]() { guarded("TMainNavi.ActionPreviousStepExecute", [this]() { ActionPreviousStepExecute(); }); });
    // Two widgets are watched because two things depend on size: the open step follows the tab
    // control, and the breadcrumb's scale follows the whole content area.
    new TResizeWatch(fTabControlMain, [this]() { TabControlMainResize(); });
    new TResizeWatch(findChild<QWidget*>(QStringLiteral("LayoutAppContent")), [this]() { breadCrumbBarResize(); });
    fKeyRules = std::make_unique<TMainKeyRules>(this);

    // Set last, when the table and the handlers are in place, so that a change of tab raised here
    // already goes through the full protocol.
    fTabControlMain->setActiveTab(fTabControlMain->tab(0));
    updateWorkflowBreadCrumbContent();
}

// ---- the tab change protocol ------------------------------------------------

void TMainNavi::TabControlMainChange()
{
    // This runs from a signal, and an exception must not travel back through Qt's signal code. The
    // protocol below treats its expected failures itself; a standard exception that still gets out
    // ends here in the trace.
    try {
        _tabControlMainChange();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TabControlMainChange"), &e);
    }
}

// Gives an empty pointer while there is no step table. The tab change accepts this: the tab
// becomes the active one without a controller opening on it.
IMainStepControllerPtr TMainNavi::CreateStepForTabItem(QWidget* tabItem)
{
    if (!fCtrlWorkflow)
        return nullptr;
    return fCtrlWorkflow->CreateStepInstance(tabItem, this);
}

// The change runs in three guarded stages: leave the old step and create the new controller, close
// the old controller, open the new one. What a failure does depends on the stage. In the first the
// old step is still whole and its tab is put back, in the second the move goes on, and in the
// third the old step has to be built anew.
void TMainNavi::_tabControlMainChange()
{
    QWidget* newTab = fTabControlMain->activeTab();
    QWidget* oldTab = fActiveStepTabItem;
    // This also ends the nested change raised when a failed first stage puts the old tab back:
    // fActiveStepTabItem has not moved yet, so both tabs are equal and nothing is closed or opened
    // twice.
    if (newTab == oldTab)
        return;

    IMainStepControllerPtr newStep;
    try {
        stepChangePopupCloseAll();
        // The old step may refuse to be left by throwing, which is why it is asked before anything
        // is closed. Tab order decides the direction: from the tab of order 2 to that of order 5
        // it hears OnStepNext, from 5 to 2 OnStepExit. Leaving for no tab at all counts as an
        // exit.
        if (oldTab != nullptr && fActiveStep) {
            if (newTab != nullptr && fTabControlMain->tabOrder(oldTab) < fTabControlMain->tabOrder(newTab))
                fActiveStep->OnStepNext();
            else
                fActiveStep->OnStepExit();
        }
        // Created while the old step is still open, so that a controller that cannot be built
        // costs the user nothing.
        newStep = CreateStepForTabItem(newTab);
    } catch (const std::exception& e) {
        // The old step stays open on its tab.
        debugTrace(QStringLiteral("_tabControlMainChange(2)"), &e);
        // Without an old tab, as on the very first change, there is nothing to go back to and the
        // error is just shown.
        if (oldTab != nullptr)
            fTabControlMain->setActiveTab(oldTab);
        ShowEx(e);
        return;
    }

    try {
        // From here on the old controller is gone. An error on closing is traced and the reference
        // dropped, since staying on a half-closed step would be worse than going on.
        controllerClose();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("_tabControlMainChange(1)"), &e);
        fActiveStep.reset();
    }

    try {
        if (newStep) {
            // fActiveStep changes before OnOpen but fActiveStepTabItem after it. While a step
            // opens, WorkflowStep(), which searches by the tab item, therefore still answers with
            // the step being left.
            fActiveStep = newStep;
            // The step table moves to the new step before it opens: what the
            // step shows ahead of itself on opening (the page count step by
            // the picture selection) is not hidden again by the move.
            fCtrlWorkflow->UpdateStep();
            newStep->OnOpen(this);
            // The resize watch reacts to changes of size alone, so a step opened in a window that
            // keeps its size is given its first layout here.
            TabControlMainResize();
        }
        fActiveStepTabItem = newTab;
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("_tabControlMainChange(3)"), &e);
        if (oldTab != nullptr) {
            // The change back opens a fresh controller of the old step and
            // releases the one that failed.
            fActiveStepTabItem = nullptr;
            // With fActiveStepTabItem emptied, the nested change sees no old tab. It skips the
            // OnStepNext and OnStepExit calls for the step that failed, closes that one and opens
            // the old step. Should this fail too, the nested call takes the branch without an old
            // tab and ends with no active step, so the two tabs cannot bounce back and forth.
            fTabControlMain->setActiveTab(oldTab);
        } else {
            fActiveStep.reset();
        }
        ShowEx(e);
        return;
    }

    // Reached after a successful change alone; both failure paths return earlier, and the nested
    // change back to the old tab does this work when it succeeds.
    updateTopBarInfo();
    fDebugInfoToUpdate = true;
    resetUserIdleProc();
    if (fBluetooth)
        fBluetooth->checkBluetoothService();
}

void TMainNavi::TabControlMainResize()
{
    if (!fActiveStep)
        return;
    // Applied to the object and not to the pointer, typeid gives the class of the step really
    // open, in the compiler's spelling.
    const QString name = QString::fromLatin1(typeid(*fActiveStep).name());
    try {
        debugTrace(QStringLiteral("TMainNavi.TabControlMainResize(%s): START"), {name});
        fActiveStep->OnStepResize(fTabControlMain);
        debugTrace(QStringLiteral("TMainNavi.TabControlMainResize(%s): END"), {name});
    } catch (const std::exception& e) {
        // A layout error is traced and goes no further: this is called from an event filter, and
        // also from the opening of a step, which it must not turn into a failed change.
        errorTrace(QStringLiteral("TMainNavi.TabControlMainResize"), &e);
    }
}

// ---- queued moves -----------------------------------------------------------

void TMainNavi::naviTaskCancel()
{
    TCtrlScreenBase::mainThreadCheck();
    // Unlike queueMove, a cancel also forgets the step marked for hiding: no move follows that
    // could hide it.
    fWorkflowStepToHide = nullptr;
    if (fNaviTask) {
        fNaviTask->CancelAsk(false);
        fNaviTask.reset();
    }
}

// A new move replaces the pending one; the mark of the step to hide stays,
// so that a move asked right after workflowStepCurrentHide still hides it.
void TMainNavi::queueMove(std::function<void()> move)
{
    // At most one move is pending at a time. When "next" and then a direct step are asked before
    // the queue runs, the first is cancelled and the second alone is carried out.
    TCtrlScreenBase::mainThreadCheck();
    if (fNaviTask) {
        fNaviTask->CancelAsk(false);
        fNaviTask.reset();
    }
    fNaviTask = GuiQueueAddCall(
        [this, move = std::move(move)]() {
            // The order matters: the step marked for hiding is normally the one being left, so the
            // tab must have changed before it disappears.
            move();
            afterMove();
        },
        true);
}

void TMainNavi::afterMove()
{
    if (fWorkflowStepToHide != nullptr) {
        // The mark is taken and cleared first, so that nothing called while the step is being
        // hidden finds it and hides the step a second time.
        const TWorkflowStep toHide = fWorkflowStepToHide;
        fWorkflowStepToHide = nullptr;
        setWorkflowStepVisible(toHide, false);
    }
    // setWorkflowStepVisible refreshes when the visibility really changed. This call covers the
    // other moves, which need the new current step shown as well.
    updateWorkflowBreadCrumbStep();
}

void TMainNavi::goWorkflowNext(bool transition)
{
    queueMove([this, transition]() { fTabControlMain->next(transition); });
}

void TMainNavi::goWorkflowPrevious(bool transition)
{
    TCtrlScreenBase::mainThreadCheck();
    // The step hears of the way back at once, while the move itself waits in the queue. Between
    // the two calls it is still the active step.
    if (fActiveStep)
        fActiveStep->OnStepPrepareExit();
    queueMove([this, transition]() { fTabControlMain->previous(transition); });
}

void TMainNavi::goWorkflowStep(TWorkflowStep step, bool transition)
{
    // Everything is done inside the queued call, so a move that is replaced before its turn closes
    // no popup and shows no step.
    queueMove([this, step, transition]() {
        stepChangePopupCloseAll();
        // Shown without refreshing the breadcrumb: the refresh would take the
        // old step as current and hide the target again before the move.
        fCtrlWorkflow->SetStepVisible(step, true);
        fTabControlMain->setActiveTab(fCtrlWorkflow->FindStep(step, true)->TabItem(), transition);
    });
}

TWorkflowStep TMainNavi::WorkflowStep()
{
    // Null means no open step or no table, and also a tab that has no row in the table. Callers
    // that compare the result with a step need no check of their own.
    if (!fActiveStep || !fCtrlWorkflow)
        return nullptr;
    const TCtrlWorkflowStep* step = fCtrlWorkflow->FindStep(fActiveStepTabItem.data(), false);
    return step != nullptr ? step->Step() : nullptr;
}

void TMainNavi::workflowStepCurrentHide()
{
    // Marks and hides nothing yet: the step is still on screen, and afterMove hides it once the
    // next queued move has run. With no active step the mark is null, which afterMove takes as
    // nothing to do.
    fWorkflowStepToHide = WorkflowStep();
}

void TMainNavi::setWorkflowStepVisible(TWorkflowStep step, bool visible)
{
    // The table tells whether the visibility changed, and a call that changes nothing costs no
    // refresh. Setting the visibility on the table directly skips the refresh, as goWorkflowStep
    // needs.
    if (fCtrlWorkflow->SetStepVisible(step, visible))
        updateWorkflowBreadCrumbStep();
}

bool TMainNavi::getWorkflowStepVisible(TWorkflowStep step)
{
    return fCtrlWorkflow->GetStepVisible(step);
}

void TMainNavi::setWorkflowStepMax(TWorkflowStep step)
{
    if (fCtrlWorkflow->SetWorkflowStepMax(step, 0))
        updateWorkflowBreadCrumbStep();
}

void TMainNavi::setWorkflowStepNextMax(TWorkflowStep step)
{
    // The same call as in setWorkflowStepMax, with 1 in place of 0 as the second argument.
    if (fCtrlWorkflow->SetWorkflowStepMax(step, 1))
        updateWorkflowBreadCrumbStep();
}

void TMainNavi::setWorkflowType(TWorkflowType type)
{
    TCtrlScreenBase::mainThreadCheck();
    // The same type again keeps the breadcrumb as it is. This is also why a failure below resets
    // the type to TWorkflowNone: otherwise a second try with the same type would return here
    // without building anything.
    if (type == fWorkflowType)
        return;
    fWorkflowType = type;
    try {
        // The order's product selection is cleared here once the order
        // screens keep one.
        initWorkflowBreadCrumb();
    } catch (...) {
        fWorkflowType = TWorkflowNone;
        // The same order as in initWorkflowBreadCrumb: the buttons let go of their entries, the
        // table drops them, the bar is drawn from the empty table. The caller still gets the
        // exception, but the window is left consistent with no workflow.
        if (fBreadCrumb != nullptr)
            fBreadCrumb->DetachBreadCrumbSteps(this, fCtrlWorkflow.get());
        fCtrlWorkflow->ClearBreadCrumb();
        updateWorkflowBreadCrumbContent();
        throw;
    }
}

// ---- breadcrumb -------------------------------------------------------------

void TMainNavi::initWorkflowBreadCrumb()
{
    // The step buttons hold plain pointers to the table's entries. They must release them before
    // ClearBreadCrumb, or a click or a refresh could reach an entry that no longer exists.
    if (fBreadCrumb != nullptr)
        fBreadCrumb->DetachBreadCrumbSteps(this, fCtrlWorkflow.get());
    TCtrlWorkflow* table = fCtrlWorkflow.get();
    if (fWorkflowType == TWorkflowNone) {
        table->ClearBreadCrumb();
        updateWorkflowBreadCrumbContent();
        return;
    }
    // Relies on the order of the enumeration: TWorkflowGift and the values after it have no
    // breadcrumb. The exception goes to setWorkflowType, which falls back to no workflow.
    if (fWorkflowType >= TWorkflowGift)
        throw std::runtime_error("Workflow not yet supported");
    table->ClearBreadCrumb();
    const TQDRdesign design = QDRdesign();
    // The mobile design browses the device's own pictures instead of the
    // picture-source step; the home design has neither.
    if (design == qdrd_mobile) {
        if (const auto browse = TWorkflowStepClasses::MobileImageBrowse())
            browse(this);
    } else if (design != qdrd_home) {
        table->AddBreadCrumb(stepClass("TCtrlTileChoiceSourceMedia"), &ltxtFindPhotos, true);
    }
    // The order of the calls is the order of the breadcrumb. The label goes in by address, so it
    // has to be a lasting text object and not a temporary one.
    auto add = [table](const char* cls, const TLangText& label) { table->AddBreadCrumb(stepClass(cls), &label, true); };
    switch (fWorkflowType) {
    case TWorkflowPrint:
        // With more than one print group the customer chooses the group first; with one or none
        // the workflow starts at the sizes.
        add(isAltPrintWorkflow() ? "TCtrlProductChoicePrintGroup" : "TCtrlProductSizePrint", ltxtSelectPrints);
        add("TCtrlSelectImagePrint", ltxtChoosePhotos);
        add("TCtrlPrintCropCheck", ltxtCropPhotos);
        add("TCtrlShoppingCart", ltxtCompleteOrder);
        break;
    case TWorkflowCard:
    case TWorkflowDesignerPrint:
        add("TCtrlProductChoiceCardGroups", ltxtBrowseDesigns);
        add("TCtrlSelectImageCommon", ltxtChoosePhotos);
        add("TCtrlDesignCard", fWorkflowType == TWorkflowCard ? ltxtDesignCard : ltxtDesignDesignerPrint);
        add("TCtrlShoppingCart", ltxtCompleteOrder);
        break;
    case TWorkflowCalendarMonthly:
        add("TCtrlTileChoiceCalendarTypes", ltxtChooseACalendar);
        add("TCtrlStartDate", ltxtChooseAStartDate);
        add("TCtrlSelectImageCommon", ltxtChoosePhotos);
        add("TCtrlOverviewCalendar", ltxtDesignCalendar);
        add("TCtrlShoppingCart", ltxtCompleteOrder);
        break;
    case TWorkflowCalendarAnnual:
        add("TCtrlTileChoiceCalendarTypes", ltxtChooseACalendar);
        add("TCtrlSelectImageCommon", ltxtChoosePhotos);
        add("TCtrlDesignCalendar", ltxtDesignCalendar);
        add("TCtrlShoppingCart", ltxtCompleteOrder);
        break;
    case TWorkflowAlbum:
        add("TCtrlProductSizeAlbum", ltxtChooseABook);
        add("TCtrlAlbumTheme", ltxtChooseATheme);
        add("TCtrlSelectImageCommon", ltxtChoosePhotos);
        add("TCtrlOverviewAlbum", ltxtDesignBook);
        add("TCtrlShoppingCart", ltxtCompleteOrder);
        break;
    default:
        break;
    }
    updateWorkflowBreadCrumbContent();
}

void TMainNavi::updateWorkflowBreadCrumbContent()
{
    TCtrlScreenBase::mainThreadCheck();
    fCtrlWorkflow->UpdateContent();
    // The bar is created at the first need. In the mobile design none is created and fBreadCrumb
    // stays null, hence the second check below.
    if (fBreadCrumb == nullptr)
        createWorkflowBreadCrumb();
    if (fBreadCrumb != nullptr)
        fBreadCrumb->UpdateBreadCrumbContent(this, fCtrlWorkflow.get());
    updateWorkflowBreadCrumbStep();
}

void TMainNavi::setActionActivatedStatus(const QString& name, bool on)
{
    QAction* a = action(name);
    // Enabled and visible are kept equal: when either differs from the wanted state both are set.
    // An unchanged action raises no event, which matters because every refresh of the step comes
    // through here.
    if (a != nullptr && (a->isEnabled() != on || a->isVisible() != on)) {
        a->setEnabled(on);
        a->setVisible(on);
        // Screens and the mobile menu that show these commands follow.
        auto observers = fEventsObs.find(moe_actionVisibility);
        if (observers != fEventsObs.end() && observers->second && !observers->second->empty())
            EventObservedRaise(moe_actionVisibility, {});
    }
}

void TMainNavi::updateWorkflowBreadCrumbStep()
{
    // Can be called while the window is still being built or already being taken down; without the
    // table or the queue there is nothing to refresh.
    if (!fCtrlWorkflow || !fGuiTaskQueue)
        return;
    fCtrlWorkflow->UpdateStep();
    const bool mobile = QDRdesign() == qdrd_mobile;
    // An open popup owns the top bar. The last one in the list decides on the three commands, and
    // the breadcrumb is left as it was until the popups are gone.
    if (!fPopupLst.empty()) {
        const IMainPopupControllerPtr& top = fPopupLst.back();
        setActionActivatedStatus(QStringLiteral("ActionPreviousStep"), top->HasTopBarBtnCancel());
        setActionActivatedStatus(QStringLiteral("ActionNextStep"), top->HasTopBarBtnValid());
        setActionActivatedStatus(QStringLiteral("ActionMobileMenuOpen"), mobile && top->HasTopBarBtnMenu());
        return;
    }
    // A step can offer a way back of its own even when the table has none before it, so either is
    // enough. The mobile menu appears just where "previous" does not, as the last of the three
    // calls shows.
    const bool previous = fCtrlWorkflow->HasPreviousStep() || (fActiveStep && fActiveStep->HasTopBarBtnCancel());
    setActionActivatedStatus(QStringLiteral("ActionNextStep"),
                             fCtrlWorkflow->HasNextStep() || (fActiveStep && fActiveStep->HasTopBarBtnValid()));
    setActionActivatedStatus(QStringLiteral("ActionPreviousStep"), previous);
    setActionActivatedStatus(QStringLiteral("ActionMobileMenuOpen"),
                             mobile && !previous && (!fActiveStep || fActiveStep->HasTopBarBtnMenu()));
    if (fBreadCrumb != nullptr) {
        // Hidden or shown steps renumber the entries: the buttons follow.
        fBreadCrumb->UpdateBreadCrumbContent(this, fCtrlWorkflow.get());
        // Content first, step second: the states are worked out per entry, so each button must
        // already hold its right entry.
        fBreadCrumb->UpdateBreadCrumbStep(this, fCtrlWorkflow.get());
    }
}

void TMainNavi::createWorkflowBreadCrumb()
{
    if (QDRdesign() == qdrd_mobile)
        return;
    auto* content = findChild<QWidget*>(QStringLiteral("LayoutAppContent"));
    auto* bar = new TQDRguiBreadcrumb(content);
    bar->hide();
    // Index 0 puts the bar above the screens. The cast is not checked at run time: the layout of
    // LayoutAppContent has to be a box layout.
    static_cast<QBoxLayout*>(content->layout())->insertWidget(0, bar);
    fBreadCrumb = bar;
    fBreadCrumbWidget = bar;
    // Must follow the assignment of fBreadCrumb, because the resize returns at once while it is
    // null.
    breadCrumbBarResize();
}

void TMainNavi::destroyWorkflowBreadCrumb()
{
    // The interface pointer is cleared before the widget goes, so that code running during the
    // deletion finds no bar. Deleting a null pointer does nothing, so a second call is harmless.
    fBreadCrumb = nullptr;
    delete fBreadCrumbWidget.data();
}

void TMainNavi::breadCrumbBarResize()
{
    if (fBreadCrumb == nullptr)
        return;
    auto* content = findChild<QWidget*>(QStringLiteral("LayoutAppContent"));
    // GetGuiSize gives the height before scaling. With the current height the result would depend
    // on the previous scale and each resize would shrink or grow the bar further.
    const double scale = breadCrumbScaleFor(QSizeF(content->size()), fBreadCrumb->GetGuiSize().height());
    // A new scale rebuilds the bar's style sheet, so an unchanged one is not set again during a
    // long drag of the window's edge.
    if (scale != fBreadCrumb->GetGuiScale())
        fBreadCrumb->SetGuiScale(scale);
}

void TMainNavi::setWorkflowBreadCrumbVisible(bool visible)
{
    TCtrlScreenBase::mainThreadCheck();
    if (fBreadCrumb != nullptr)
        fBreadCrumb->setBreadCrumbVisible(visible);
}

bool TMainNavi::getWorkflowBreadCrumbVisible()
{
    TCtrlScreenBase::mainThreadCheck();
    return fBreadCrumb != nullptr && fBreadCrumb->getBreadCrumbVisible();
}

// ---- next and previous actions, keys ----------------------------------------

void TMainNavi::ActionNextStepExecute()
{
    if (!fPopupLst.empty()) {
        fPopupLst.back()->TopBarBtnValidClick();
        return;
    }
    // The step is asked first and answers true when it has dealt with the click itself, for
    // instance by a move of its own. Otherwise the click means the next tab.
    if (fActiveStep && !fActiveStep->TopBarBtnValidClick())
        goWorkflowNext(true);
}

void TMainNavi::ActionPreviousStepExecute()
{
    if (!fPopupLst.empty()) {
        fPopupLst.back()->TopBarBtnCancelClick();
        return;
    }
    // The mirror of ActionNextStepExecute: a popup first, then the step's own cancel, then the
    // queued move back.
    if (fActiveStep && !fActiveStep->TopBarBtnCancelClick())
        goWorkflowPrevious(true);
}

bool TMainNavi::FormKeyDown(QWidget* receiver, int key, Qt::KeyboardModifiers shift)
{
    // A message box on top answers Enter and Escape itself.
    if (!fPopupLst.empty())
        if (auto* box = dynamic_cast<TCtrlPopupMsgBox*>(fPopupLst.back().get()); box != nullptr && box->AnswerKey(key))
            return true;
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The keypad flag is masked out so that Enter on the keypad counts as the main one. Ctrl+Enter
    // is left to others, while Ctrl+Shift+Enter is not an exact match and moves the focus.
    if ((shift & ~Qt::KeypadModifier) == Qt::ControlModifier)
        return false;
    // Enter moves the focus to the next control, as Tab does.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event may live on the stack; with postEvent it
    // would have to be on the heap.
    QCoreApplication::sendEvent(receiver, &tab);
    return true;
}

bool TMainNavi::FormKeyUp(int key, Qt::KeyboardModifiers /*shift*/)
{
    if (key == Qt::Key_Back) {
        auto* bar = findChild<QWidget*>(QStringLiteral("TopToolBar"));
        if (hasActionPreviousClick() && bar != nullptr && bar->isEnabled())
            ActionPreviousStepExecute();
        // Back counts as handled even when there is no way back or the tool bar is disabled, so
        // the key is not passed on to a default reaction.
        return true;
    }
    if ((key == Qt::Key_Alt || key == Qt::Key_Menu) && QDRdesign() == qdrd_mobile) {
        action(QStringLiteral("ActionMobileMenuOpen"))->trigger();
        return true;
    }
    return false;
}

// ---- top bar ----------------------------------------------------------------

namespace {
constexpr int MobileBarRightMargin = 8;
// Counted in characters: a title of 16 stays on one line, one of 17 gets the smaller two-line
// style.
constexpr int MobileTitleShortLength = 16;
} // namespace

void TMainNavi::updateTopBarInfo()
{
    updateWorkflowBreadCrumbStep();
    auto* content = findChild<QWidget*>(QStringLiteral("layouttopbar"));
    auto* title = findChild<QLabel*>(QStringLiteral("textalt"));
    auto* mobileAlt = findChild<QLabel*>(QStringLiteral("textaltmobile"));
    auto* app1 = findChild<QLabel*>(QStringLiteral("textapp1"));
    if (content == nullptr || title == nullptr || app1 == nullptr)
        return;
    if (QDRdesign() != qdrd_mobile) {
        // The shop's logo, else the application's name.
        topBarLogoApply(false);
        title->hide();
        if (mobileAlt != nullptr)
            mobileAlt->hide();
        // A folded tool bar (narrow window) needs the room at the right.
        QMargins margins = content->layout()->contentsMargins();
        auto* buttons = findChild<QWidget*>(QStringLiteral("LayoutToolBarButtons"));
        // Without the button row the wide margin of 80 applies.
        margins.setRight(buttons != nullptr && buttons->property("toolBarFolded").toInt() > 0 ? 16 : 80);
        content->layout()->setContentsMargins(margins);
        return;
    }
    QString foundTitle;
    QString alt;
    std::vector<IMainControllerPtr> screens(fPopupLst.begin(), fPopupLst.end());
    if (fActiveStep)
        screens.push_back(fActiveStep);
    // The popups are asked before the step, and the first title ends the search. The side text is
    // the last one met up to that point, so it can come from a screen that gave no title itself.
    // With no title at all it is dropped.
    for (const IMainControllerPtr& screen : screens) {
        QString text;
        QString altText;
        screen->OnGetTopBarTitle(text);
        screen->OnGetTopBarAltInfo(altText);
        if (!altText.isEmpty())
            alt = altText;
        if (!text.isEmpty()) {
            foundTitle = text;
            break;
        }
    }
    setTopBarInfo(foundTitle, foundTitle.isEmpty() ? QString() : alt);
    int margin = 5;
    // isHidden rather than isVisible: it tells whether the button itself was hidden, also while
    // the window around it is not on screen yet.
    for (const char* name : {"ButtonMobileCart", "ButtonMobileShopInfo", "ButtonMobileDone"})
        if (auto* button = findChild<QWidget*>(QString::fromLatin1(name)); button != nullptr && !button->isHidden())
            margin += 80;
    // The buttons lie in the bar's row, at its right end: the row keeps a
    // small margin of its own, and the alternative text the room they leave.
    QMargins margins = content->layout()->contentsMargins();
    // Setting margins makes the layout work again, so they are set when they differ.
    if (margins.right() != MobileBarRightMargin) {
        margins.setRight(MobileBarRightMargin);
        content->layout()->setContentsMargins(margins);
    }
    if (mobileAlt != nullptr) {
        // The step's title comes first: the side text gives way when a
        // translated title needs the room.
        mobileAlt->setMinimumWidth(1);
        // The width is 220 less the margin: 215 with no button shown, 135 with one, 55 with two.
        // Three give a margin of 245 and so -25, which the lower bound turns into 1.
        mobileAlt->setMaximumWidth(std::max(1, 80 - margin + 140));
    }
}

void TMainNavi::setTopBarInfo(const QString& title, const QString& altText)
{
    auto* titleText = findChild<QLabel*>(QStringLiteral("textalt"));
    auto* app1 = findChild<QLabel*>(QStringLiteral("textapp1"));
    if (titleText == nullptr || app1 == nullptr)
        return;
    if (title.isEmpty()) {
        topBarLogoApply(false);
        titleText->hide();
    } else {
        titleText->setText(title);
        // A long title of the phone-wide bar takes two smaller lines rather
        // than being cut.
        const bool longTitle = QDRdesign() == qdrd_mobile && title.size() > MobileTitleShortLength;
        titleText->setWordWrap(longTitle);
        // The style depends on this property, and Qt does not restyle a widget by itself when a
        // property changes, hence the repolish. A property never set reads as false, so a first
        // short title costs none.
        if (titleText->property("longTitle").toBool() != longTitle) {
            titleText->setProperty("longTitle", longTitle);
            platform::repolish(titleText);
        }
        titleText->show();
        topBarLogoApply(true);
    }
    auto* mobileAlt = findChild<QLabel*>(QStringLiteral("textaltmobile"));
    if (QDRdesign() == qdrd_mobile && mobileAlt != nullptr) {
        // Without a title the bar shows the logo, and a side text alone would have nothing to
        // belong to.
        const QString alt = title.isEmpty() ? QString() : altText;
        mobileAlt->setText(alt);
        mobileAlt->setProperty("altShown", !alt.isEmpty());
        mobileAlt->setVisible(!alt.isEmpty());
    }
}
