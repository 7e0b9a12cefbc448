#pragma once
// The step table: each tab item of the main tab control bound to the
// controller class of its step, arranged as a tree (a step may own side
// steps, reached only by a direct move). It remembers the furthest step the
// customer may reach, the current step, and the breadcrumb entries of the
// current workflow type; the next and previous steps, the steps' visibility
// in the breadcrumb range and the breadcrumb's numbering come from it.
//
// A step's order is its tab item's index in the tab control. Main thread only.

#include "shell/navigation/WorkflowTable.h"

#include <QString>

#include <memory>
#include <vector>

class TLangText;

namespace platform {
class TNaviTabControl;
}

class TCtrlWorkflowStep;
class TCtrlWorkflow;

using TWorkflowStepPath = std::vector<TCtrlWorkflowStep*>;

class TCtrlWorkflowStep {
public:
    TCtrlWorkflowStep(TCtrlWorkflow* owner, TCtrlWorkflowStep* parent, const TWorkflowStepClass& ctrlClass,
                      QWidget* tabItem, bool visible);

    // Adds a side step; raises "TCtrlWorkflowStep.AddStep: step <tab item> has
    // an invalid order" unless its tab lies after this step's whole subtree.
    TCtrlWorkflowStep* AddStep(const TWorkflowStepClass& ctrlClass, QWidget* tabItem, bool visible);

    int GetTabItemOrder() const;
    // The order of the last step of the subtree.
    int GetLastTabItemOrder() const;
    bool IsVisible() const;
    void SetVisible(bool visible);

    const TWorkflowStepClass& CtrlClass() const { return fCtrlClass; }
    TWorkflowStep Step() const { return fCtrlClass.meta; }
    QWidget* TabItem() const { return fTabItem; }
    TCtrlWorkflowStep* Parent() const { return fParent; }
    const std::vector<std::unique_ptr<TCtrlWorkflowStep>>& Children() const { return fChildStep; }
    int BreadCrumbOrder() const { return fBreadCrumbOrder; }
    void SetBreadCrumbOrder(int order) { fBreadCrumbOrder = order; }

private:
    TCtrlWorkflow* fOwner;
    TCtrlWorkflowStep* fParent;
    TWorkflowStepClass fCtrlClass;
    QWidget* fTabItem;
    int fBreadCrumbOrder = -1;
    std::vector<std::unique_ptr<TCtrlWorkflowStep>> fChildStep;
};

// One breadcrumb entry: a step with its label.
class TCtrlWorkflowBreadCrumb {
public:
    TCtrlWorkflowBreadCrumb(TCtrlWorkflowStep* step, const TLangText* label, bool defaultVisible)
        : fStep(step), fLabel(label), fDefaultVisible(defaultVisible)
    {
    }
    TCtrlWorkflowStep* Step() const { return fStep; }
    QString GetBreadCrumbLabel() const;
    int GetBreadCrumbOrder() const { return fStep->BreadCrumbOrder(); }
    bool IsVisible() const { return GetBreadCrumbOrder() > 0; }
    bool DefaultVisible() const { return fDefaultVisible; }
    void SetDefaultVisible(bool visible) { fDefaultVisible = visible; }

private:
    TCtrlWorkflowStep* fStep;
    const TLangText* fLabel;
    bool fDefaultVisible;
};

enum TWorkflowStepState { WorkflowStepDone, WorkflowStepCurrent, WorkflowStepJustNext, WorkflowStepFarNext };

class TCtrlWorkflow {
public:
    explicit TCtrlWorkflow(platform::TNaviTabControl* tabControl);
    ~TCtrlWorkflow();

    platform::TNaviTabControl* TabControl() const { return fTabControl; }

    // Adds a top-level step (same order rule as TCtrlWorkflowStep::AddStep).
    TCtrlWorkflowStep* AddStep(const TWorkflowStepClass& ctrlClass, QWidget* tabItem, bool visible);
    // Depth first; path receives the chain from the top-level step down to
    // the step. Not found: nothing, or "TCtrlWorkflow.FindStep: step not found".
    TCtrlWorkflowStep* FindStep(TWorkflowStep ctrlClass, bool raise, TWorkflowStepPath* path = nullptr) const;
    TCtrlWorkflowStep* FindStep(const QWidget* tabItem, bool raise, TWorkflowStepPath* path = nullptr) const;
    // The controller of a tab item's step; none for a tab not in the table.
    std::shared_ptr<IMainStepController> CreateStepInstance(QWidget* tabItem, IMainFrame* mainFrame) const;

    bool GetStepVisible(TWorkflowStep ctrlClass) const;
    // True when the visibility changed; showing shows the step's parents too.
    bool SetStepVisible(TWorkflowStep ctrlClass, bool visible);
    // The limit: the last reachable step (stepInc 0) or the one before it
    // (stepInc 1); no class clears it. True when it changed.
    bool SetWorkflowStepMax(TWorkflowStep ctrlClass, int stepInc);
    TCtrlWorkflowStep* StepMax() const { return fStepMax; }
    int StepInc() const { return fStepInc; }

    TCtrlWorkflowStep* NextStep() const;
    TCtrlWorkflowStep* PreviousStep() const;
    bool HasNextStep() const { return NextStep() != nullptr; }
    bool HasPreviousStep() const { return PreviousStep() != nullptr; }
    bool IsStepNextEnd(const TCtrlWorkflowStep* step) const;
    TCtrlWorkflowStep* NextStepFor(const TCtrlWorkflowStep* step) const;
    TCtrlWorkflowStep* PreviousStepFor(const TCtrlWorkflowStep* step) const;
    TCtrlWorkflowStep* StepCurrent() const { return fStepCurrent; }

    // Takes the tab control's active tab as the current step; the limit grows
    // to it when it lies further; then UpdateContent, which hides the steps
    // without an entry ahead only when the current step changed.
    void UpdateStep();
    // Visibility and breadcrumb order of the steps of the breadcrumb range.
    // hideAhead: the steps without an entry after the current one are hidden
    // (after a move); without it they keep what the steps set (a step shows
    // the one that follows it before moving on).
    void UpdateContent(bool hideAhead = true);

    // Breadcrumb entries.
    TCtrlWorkflowBreadCrumb* AddBreadCrumb(TWorkflowStep ctrlClass, const TLangText* label, bool defaultVisible);
    void ClearBreadCrumb();
    const std::vector<std::unique_ptr<TCtrlWorkflowBreadCrumb>>& BreadCrumbs() const { return fBreadCrumb; }
    void SetBreadCrumbStart(TWorkflowStep ctrlClass);
    void SetBreadCrumbEnd(TWorkflowStep ctrlClass);
    TCtrlWorkflowStep* GetBreadCrumbStart() const { return fBreadCrumbStart; }
    TCtrlWorkflowStep* GetBreadCrumbEnd() const { return fBreadCrumbEnd; }
    TCtrlWorkflowBreadCrumb* BreadCrumbFind(const TCtrlWorkflowStep* step) const;
    bool IsBreadCrumbStep(const TCtrlWorkflowStep* step) const { return BreadCrumbFind(step) != nullptr; }
    // The entry a step is shown as: its own, or the nearest visible one before it.
    TCtrlWorkflowBreadCrumb* BreadCrumbStep(const TCtrlWorkflowStep* step) const;
    TCtrlWorkflowBreadCrumb* BreadCrumbCurrent() const { return BreadCrumbStep(fStepCurrent); }
    TWorkflowStepState GetStepState(const TCtrlWorkflowBreadCrumb* entry) const;

    // Every step in table order (depth first).
    std::vector<TCtrlWorkflowStep*> AllSteps() const;
    static int orderOf(const TCtrlWorkflowStep* step) { return step == nullptr ? -1 : step->GetTabItemOrder(); }

private:
    struct ContentWalk;
    void walkContent(const std::vector<std::unique_ptr<TCtrlWorkflowStep>>& steps, bool parentVisible, ContentWalk& walk);

    platform::TNaviTabControl* fTabControl;
    std::vector<std::unique_ptr<TCtrlWorkflowStep>> fStep;
    std::vector<std::unique_ptr<TCtrlWorkflowBreadCrumb>> fBreadCrumb;
    TCtrlWorkflowStep* fBreadCrumbStart = nullptr;
    TCtrlWorkflowStep* fBreadCrumbEnd = nullptr;
    TCtrlWorkflowStep* fStepMax = nullptr;
    int fStepInc = 0;
    TCtrlWorkflowStep* fStepCurrent = nullptr;
};
