/*
 * Keeps a tree of workflow steps bound to tab items, and works out from it where next and previous
 * lead, which tabs show and how the breadcrumb is numbered. Steps and entries are added first,
 * then the range and the limit are set; after that UpdateStep takes over the active tab, raises
 * the limit if needed and runs UpdateContent. Visibility is not stored here but read from and
 * written to the tab control, so every query sees its present state. The current step, the limit
 * and the entries are plain pointers into the tree that the workflow owns.
 */
#include "shell/navigation/CtrlWorkflow.h"

#include "foundation/lang/LangText.h"
#include "platform/gui/NaviTabControl.h"

#include <algorithm>
#include <stdexcept>

namespace {

[[noreturn]] void raiseInvalidOrder(const QWidget* tabItem)
{
    throw std::runtime_error("TCtrlWorkflowStep.AddStep: step " + tabItem->objectName().toStdString() +
                             " has an invalid order");
}

// Each step comes before its side steps, so the list has the order in which BreadCrumbStep looks
// for a subtree.
void collect(const std::vector<std::unique_ptr<TCtrlWorkflowStep>>& steps, std::vector<TCtrlWorkflowStep*>& out)
{
    for (const auto& step : steps) {
        out.push_back(step.get());
        collect(step->Children(), out);
    }
}

// Visible itself and under visible parents.
bool shownInTree(const TCtrlWorkflowStep* step)
{
    // IsVisible asks only for the step's own tab, so a side step can be set visible while its
    // parent is hidden; hence the climb to the top.
    for (; step != nullptr; step = step->Parent())
        if (!step->IsVisible())
            return false;
    return true;
}

const std::vector<std::unique_ptr<TCtrlWorkflowStep>>& siblingsOf(const TCtrlWorkflowStep* step,
                                                                  const std::vector<std::unique_ptr<TCtrlWorkflowStep>>& top)
{
    return step->Parent() != nullptr ? step->Parent()->Children() : top;
}

} // namespace

// ---- TCtrlWorkflowStep ------------------------------------------------------

TCtrlWorkflowStep::TCtrlWorkflowStep(TCtrlWorkflow* owner, TCtrlWorkflowStep* parent, const TWorkflowStepClass& ctrlClass,
                                     QWidget* tabItem, bool visible)
    : fOwner(owner), fParent(parent), fCtrlClass(ctrlClass), fTabItem(tabItem)
{
    // Creating a step already changes the tab control: its tab is shown or hidden at once.
    SetVisible(visible);
}

TCtrlWorkflowStep* TCtrlWorkflowStep::AddStep(const TWorkflowStepClass& ctrlClass, QWidget* tabItem, bool visible)
{
    const int order = fOwner->TabControl()->tabOrder(tabItem);
    // With this step at index 3 and side steps at 4 and 5, after is 5 and the next tab must be at
    // 6 or later. Without side steps, the step's own index is the bound. The comparisons by order
    // elsewhere rely on this.
    const int after = fChildStep.empty() ? GetTabItemOrder() : fChildStep.back()->GetLastTabItemOrder();
    if (order <= after)
        raiseInvalidOrder(tabItem);
    fChildStep.push_back(std::make_unique<TCtrlWorkflowStep>(fOwner, this, ctrlClass, tabItem, visible));
    return fChildStep.back().get();
}

int TCtrlWorkflowStep::GetTabItemOrder() const
{
    return fOwner->TabControl()->tabOrder(fTabItem);
}

// Following the last child alone is enough, because AddStep accepts side steps only in ascending
// order.
int TCtrlWorkflowStep::GetLastTabItemOrder() const
{
    return fChildStep.empty() ? GetTabItemOrder() : fChildStep.back()->GetLastTabItemOrder();
}

bool TCtrlWorkflowStep::IsVisible() const
{
    return fOwner->TabControl()->isTabVisible(fTabItem);
}

void TCtrlWorkflowStep::SetVisible(bool visible)
{
    fOwner->TabControl()->setTabVisible(fTabItem, visible);
}

QString TCtrlWorkflowBreadCrumb::GetBreadCrumbLabel() const
{
    // The label object is not owned and is read on each call, so it has to outlive the entry; an
    // entry without one gives an empty text.
    return fLabel != nullptr ? fLabel->Text() : QString();
}

// ---- TCtrlWorkflow ----------------------------------------------------------

TCtrlWorkflow::TCtrlWorkflow(platform::TNaviTabControl* tabControl) : fTabControl(tabControl)
{
}

TCtrlWorkflow::~TCtrlWorkflow()
{
    // Entries point to steps, so they go before the steps do.
    fBreadCrumb.clear();
    fStep.clear();
}

TCtrlWorkflowStep* TCtrlWorkflow::AddStep(const TWorkflowStepClass& ctrlClass, QWidget* tabItem, bool visible)
{
    const int order = fTabControl->tabOrder(tabItem);
    // The first step has nothing to be compared with, so a negative order is refused explicitly
    // here.
    if (order < 0 || (!fStep.empty() && order <= fStep.back()->GetLastTabItemOrder()))
        raiseInvalidOrder(tabItem);
    // The steps are held by unique_ptr, so the returned pointer and the children's parent pointers
    // stay valid when the vector grows.
    fStep.push_back(std::make_unique<TCtrlWorkflowStep>(this, nullptr, ctrlClass, tabItem, visible));
    return fStep.back().get();
}

std::vector<TCtrlWorkflowStep*> TCtrlWorkflow::AllSteps() const
{
    std::vector<TCtrlWorkflowStep*> all;
    collect(fStep, all);
    return all;
}

namespace {

// Searches a step before its side steps and stops at the first match. The path is built while the
// recursion returns: the match goes in first, then each parent in front of it, which gives the
// chain from the top down.
template <class Match>
TCtrlWorkflowStep* findIn(const std::vector<std::unique_ptr<TCtrlWorkflowStep>>& steps, const Match& match,
                          TWorkflowStepPath* path)
{
    for (const auto& step : steps) {
        if (match(step.get())) {
            if (path != nullptr)
                path->insert(path->begin(), step.get());
            return step.get();
        }
        if (TCtrlWorkflowStep* found = findIn(step->Children(), match, path)) {
            if (path != nullptr)
                path->insert(path->begin(), step.get());
            return found;
        }
    }
    return nullptr;
}

} // namespace

TCtrlWorkflowStep* TCtrlWorkflow::FindStep(TWorkflowStep ctrlClass, bool raise, TWorkflowStepPath* path) const
{
    // Cleared before the search, so a path left from an earlier call never survives a failed one.
    if (path != nullptr)
        path->clear();
    TCtrlWorkflowStep* found =
        ctrlClass == nullptr ? nullptr : findIn(fStep, [&](const TCtrlWorkflowStep* s) { return s->Step() == ctrlClass; }, path);
    if (found == nullptr && raise)
        throw std::runtime_error("TCtrlWorkflow.FindStep: step not found");
    return found;
}

TCtrlWorkflowStep* TCtrlWorkflow::FindStep(const QWidget* tabItem, bool raise, TWorkflowStepPath* path) const
{
    if (path != nullptr)
        path->clear();
    TCtrlWorkflowStep* found =
        tabItem == nullptr ? nullptr : findIn(fStep, [&](const TCtrlWorkflowStep* s) { return s->TabItem() == tabItem; }, path);
    if (found == nullptr && raise)
        throw std::runtime_error("TCtrlWorkflow.FindStep: step not found");
    return found;
}

std::shared_ptr<IMainStepController> TCtrlWorkflow::CreateStepInstance(QWidget* tabItem, IMainFrame* mainFrame) const
{
    TCtrlWorkflowStep* step = FindStep(tabItem, false);
    // A tab outside the table and a step class without a create function both give no controller,
    // without an error.
    if (step == nullptr || !step->CtrlClass().create)
        return nullptr;
    std::shared_ptr<TCtrlScreenBase> ctrl = step->CtrlClass().create(mainFrame, tabItem);
    // The result shares ownership with the created screen. The cast also yields null when create
    // returned nothing, and that raises as well.
    auto result = std::dynamic_pointer_cast<IMainStepController>(ctrl);
    if (!result)
        throw std::runtime_error(
            "TCtrlWorkflow.CreateStepInstance: step instance doesn't implement interface IMainStepController");
    return result;
}

bool TCtrlWorkflow::GetStepVisible(TWorkflowStep ctrlClass) const
{
    return FindStep(ctrlClass, true)->IsVisible();
}

bool TCtrlWorkflow::SetStepVisible(TWorkflowStep ctrlClass, bool visible)
{
    TWorkflowStepPath path;
    TCtrlWorkflowStep* step = FindStep(ctrlClass, true, &path);
    // Within the breadcrumb range walkContent sets the tab from the entry's default, so the
    // default has to change too, or the next UpdateContent would undo this call.
    if (TCtrlWorkflowBreadCrumb* entry = BreadCrumbFind(step))
        entry->SetDefaultVisible(visible);
    if (!visible) {
        if (!step->IsVisible())
            return false;
        // Only this tab is hidden here; its side steps follow in the next UpdateContent, which
        // hides everything under a hidden parent.
        step->SetVisible(false);
        return true;
    }
    // A side step shows with its parents, or a move to it would show a step
    // that next and previous cannot leave sensibly.
    bool changed = false;
    // The path ends with the step itself, so this loop shows it along with its parents.
    for (TCtrlWorkflowStep* s : path) {
        if (!s->IsVisible()) {
            s->SetVisible(true);
            changed = true;
        }
    }
    return changed;
}

bool TCtrlWorkflow::SetWorkflowStepMax(TWorkflowStep ctrlClass, int stepInc)
{
    if (stepInc != 0 && stepInc != 1)
        throw std::runtime_error("TCtrlWorkflow.SetWorkflowStepMax: invalid stepInc arg");
    if (ctrlClass == nullptr) {
        const bool had = fStepMax != nullptr;
        fStepMax = nullptr;
        fStepInc = 0;
        return had;
    }
    TCtrlWorkflowStep* step = FindStep(ctrlClass, true);
    // The increment is part of the limit: the same step with another stepInc counts as a change.
    if (step == fStepMax && stepInc == fStepInc)
        return false;
    fStepMax = step;
    fStepInc = stepInc;
    return true;
}

bool TCtrlWorkflow::IsStepNextEnd(const TCtrlWorkflowStep* step) const
{
    // Without a limit every step counts as beyond it, so NextStep finds nothing.
    if (step == nullptr || fStepMax == nullptr)
        return true;
    if (fStepInc == 0)
        return step->GetTabItemOrder() > fStepMax->GetTabItemOrder();
    // With stepInc 1 the limit reaches to the next visible step after the stored one. If that one
    // is at index 4, 5 is hidden and 6 is shown, then 6 can be reached and 7 cannot.
    const TCtrlWorkflowStep* reference = NextStepFor(fStepMax);
    if (reference == nullptr)
        return true;
    return step->GetTabItemOrder() > reference->GetTabItemOrder();
}

// Later siblings first, then the later siblings of each parent up to the top;
// side steps are never entered, a hidden step is skipped with its side steps.
TCtrlWorkflowStep* TCtrlWorkflow::NextStepFor(const TCtrlWorkflowStep* step) const
{
    if (step == nullptr || fStepMax == nullptr)
        return nullptr;
    for (const TCtrlWorkflowStep* s = step; s != nullptr; s = s->Parent()) {
        const auto& siblings = siblingsOf(s, fStep);
        // The step must belong to this table, since the search result is advanced without a check
        // for the end.
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == s; });
        for (++it; it != siblings.end(); ++it)
            if ((*it)->IsVisible())
                return it->get();
    }
    return nullptr;
}

// Mirrors NextStepFor but ignores the limit. A parent is not a result for its own side steps: with
// a parent at 3 and side steps at 4 and 5, going back from 5 gives 4, and from 4 the nearest
// visible step before 3.
TCtrlWorkflowStep* TCtrlWorkflow::PreviousStepFor(const TCtrlWorkflowStep* step) const
{
    if (step == nullptr)
        return nullptr;
    for (const TCtrlWorkflowStep* s = step; s != nullptr; s = s->Parent()) {
        const auto& siblings = siblingsOf(s, fStep);
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == s; });
        while (it != siblings.begin()) {
            --it;
            if ((*it)->IsVisible())
                return it->get();
        }
    }
    return nullptr;
}

TCtrlWorkflowStep* TCtrlWorkflow::NextStep() const
{
    TCtrlWorkflowStep* next = NextStepFor(fStepCurrent);
    // NextStepFor only looks at visibility; the limit is applied here.
    return IsStepNextEnd(next) ? nullptr : next;
}

TCtrlWorkflowStep* TCtrlWorkflow::PreviousStep() const
{
    return PreviousStepFor(fStepCurrent);
}

void TCtrlWorkflow::UpdateStep()
{
    // An active tab that is not in the table gives no current step, and the limit then stays as it
    // is.
    TCtrlWorkflowStep* step = FindStep(fTabControl->activeTab(), false);
    const bool moved = step != fStepCurrent;
    if (moved)
        fStepCurrent = step;
    // Checked even without a move, because ClearBreadCrumb may have removed the limit meanwhile.
    // The limit only grows here: with it at 4, an active step at 6 raises it to 6, while one at 2
    // leaves it.
    if (step != nullptr && (fStepMax == nullptr || step->GetTabItemOrder() > fStepMax->GetTabItemOrder())) {
        fStepMax = step;
        fStepInc = 0;
    }
    // Without a move, a step shown ahead by the current one (the page count
    // shown by the picture selection) stays shown so that next reaches it.
    UpdateContent(moved);
}

// State shared by the whole recursion: whether the walk is inside the range, whether it has passed
// the current step, and the last number given out.
struct TCtrlWorkflow::ContentWalk {
    bool inRange = false;
    bool passed = false;
    bool hideAhead = true;
    int counter = 0;
};

// Sets a step's visibility before entering its side steps, as they depend on it. In the range, a
// step with an entry follows the entry's default, and one without is hidden when it lies ahead
// after a move. Outside the range a step is hidden only under a hidden parent.
void TCtrlWorkflow::walkContent(const std::vector<std::unique_ptr<TCtrlWorkflowStep>>& steps, bool parentVisible,
                                ContentWalk& walk)
{
    for (const auto& owned : steps) {
        TCtrlWorkflowStep* step = owned.get();
        if (step == fBreadCrumbStart)
            walk.inRange = true;
        const TCtrlWorkflowBreadCrumb* entry = BreadCrumbFind(step);
        bool visible = false;
        if (walk.inRange && entry != nullptr && parentVisible) {
            visible = entry->DefaultVisible();
            step->SetVisible(visible);
            // Numbers start at 1 and hidden entries take none: defaults of shown, hidden, shown
            // give 1, -1, 2. An entry counts as visible when its number is above 0.
            step->SetBreadCrumbOrder(visible ? ++walk.counter : -1);
        } else if (walk.inRange) {
            step->SetBreadCrumbOrder(-1);
            // An entry under a hidden parent also ends up here and is hidden despite its default.
            if ((walk.passed && walk.hideAhead) || !parentVisible)
                step->SetVisible(false);
            visible = step->IsVisible();
        } else {
            if (!parentVisible)
                step->SetVisible(false);
            visible = step->IsVisible();
            step->SetBreadCrumbOrder(visible && entry != nullptr ? ++walk.counter : -1);
        }
        // The current step itself stays as it is; what follows it is "after".
        if (step == fStepCurrent)
            walk.passed = true;
        // Runs after the current step has been marked as passed, so its own side steps count as
        // ahead.
        walkContent(step->Children(), visible, walk);
        // Tested after the side steps, so those of the end step still belong to the range.
        if (step == fBreadCrumbEnd)
            walk.inRange = false;
    }
}

void TCtrlWorkflow::UpdateContent(bool hideAhead)
{
    ContentWalk walk;
    walk.hideAhead = hideAhead;
    // A current step before the range: every step of the range without an
    // entry lies ahead of the customer and is hidden.
    if (fStepCurrent != nullptr && fStepCurrent->Parent() == nullptr && fBreadCrumbStart != nullptr &&
        fStepCurrent->GetTabItemOrder() < fBreadCrumbStart->GetTabItemOrder())
        walk.passed = true;
    walkContent(fStep, true, walk);
}

TCtrlWorkflowBreadCrumb* TCtrlWorkflow::AddBreadCrumb(TWorkflowStep ctrlClass, const TLangText* label, bool defaultVisible)
{
    TCtrlWorkflowStep* step = FindStep(ctrlClass, true);
    // The entry has no number and its default is not applied until the next UpdateContent. For two
    // entries on one step, BreadCrumbFind returns the first.
    fBreadCrumb.push_back(std::make_unique<TCtrlWorkflowBreadCrumb>(step, label, defaultVisible));
    return fBreadCrumb.back().get();
}

void TCtrlWorkflow::ClearBreadCrumb()
{
    // Destroys the entries, so pointers to them become invalid; a step button keeps such a pointer
    // until its Detach.
    fBreadCrumb.clear();
    fStepMax = nullptr;
    fStepInc = 0;
}

void TCtrlWorkflow::SetBreadCrumbStart(TWorkflowStep ctrlClass)
{
    fBreadCrumbStart = FindStep(ctrlClass, true);
}

void TCtrlWorkflow::SetBreadCrumbEnd(TWorkflowStep ctrlClass)
{
    TCtrlWorkflowStep* step = FindStep(ctrlClass, true);
    // The end must lie strictly after the start, so the start is to be set first; without one, no
    // order is checked.
    if (fBreadCrumbStart != nullptr && step->GetTabItemOrder() <= fBreadCrumbStart->GetTabItemOrder())
        throw std::runtime_error("TCtrlWorkflow.SetBreadCrumbEnd: invalid order compared to BreadCrumbStart");
    fBreadCrumbEnd = step;
}

TCtrlWorkflowBreadCrumb* TCtrlWorkflow::BreadCrumbFind(const TCtrlWorkflowStep* step) const
{
    if (step == nullptr)
        return nullptr;
    for (const auto& entry : fBreadCrumb)
        if (entry->Step() == step)
            return entry.get();
    return nullptr;
}

// Walks the table backwards from the step: the step itself, its side steps
// last first, then the steps before it; the first shown step with an entry.
TCtrlWorkflowBreadCrumb* TCtrlWorkflow::BreadCrumbStep(const TCtrlWorkflowStep* step) const
{
    if (step == nullptr)
        return nullptr;
    const std::vector<TCtrlWorkflowStep*> all = AllSteps();
    const auto at = std::find(all.begin(), all.end(), step);
    if (at == all.end())
        return nullptr;
    const auto index = static_cast<std::size_t>(at - all.begin());
    std::size_t subtreeEnd = index + 1;
    while (subtreeEnd < all.size() && all[subtreeEnd]->GetTabItemOrder() <= step->GetLastTabItemOrder())
        ++subtreeEnd;
    // For a step at position 2 whose subtree reaches position 4, the candidates are 2, 4, 3, 1, 0.
    // Counting with i - 1 keeps the unsigned index from wrapping below zero.
    std::vector<TCtrlWorkflowStep*> candidates{all[index]};
    for (std::size_t i = subtreeEnd; i > index + 1; --i)
        candidates.push_back(all[i - 1]);
    for (std::size_t i = index; i > 0; --i)
        candidates.push_back(all[i - 1]);
    for (TCtrlWorkflowStep* candidate : candidates)
        if (TCtrlWorkflowBreadCrumb* entry = BreadCrumbFind(candidate); entry != nullptr && shownInTree(candidate))
            return entry;
    return nullptr;
}

TWorkflowStepState TCtrlWorkflow::GetStepState(const TCtrlWorkflowBreadCrumb* entry) const
{
    // The limit is tested first, so an entry beyond it is far next whatever the current one is.
    if (IsStepNextEnd(entry->Step()))
        return WorkflowStepFarNext;
    const TCtrlWorkflowBreadCrumb* current = BreadCrumbCurrent();
    if (current == entry)
        return WorkflowStepCurrent;
    if (current == nullptr)
        return WorkflowStepFarNext;
    // Compares breadcrumb numbers, not tab indexes: with the current entry at 3, entry 2 is done,
    // and entry 4 is just next as long as it lies within the limit.
    return current->GetBreadCrumbOrder() > entry->GetBreadCrumbOrder() ? WorkflowStepDone : WorkflowStepJustNext;
}
