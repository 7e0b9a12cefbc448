/*
 * Joins a tree of elements to the view that shows it, through a link that can be cut while other
 * threads use it. Changes in the tree set flags or note the changed child under the tree's lock,
 * and then go to the host through the link once that lock is released. Detaching clears the host
 * pointer first and then waits for calls already inside the host on other threads, so the view can
 * be destroyed afterwards. Once detached, notifications are dropped, while element creation and
 * direct access to the host raise ECancel.
 */
#include "widgets/varsize/KDguiVarSizeRoot.h"

#include "foundation/core/AppException.h"

#include <algorithm>

IKDguiVarSizeHost* TKDguiVarSizeHostLink::enter()
{
    std::scoped_lock locker(fLock);
    if (!fHost)
        return nullptr;
    // One entry is stored per call and not per thread, so a host method that calls back into the
    // tree adds the same id again. Each successful enter needs its own leave on the same thread.
    fInFlight.push_back(std::this_thread::get_id());
    return fHost;
}

void TKDguiVarSizeHostLink::leave()
{
    std::scoped_lock locker(fLock);
    auto it = std::find(fInFlight.begin(), fInFlight.end(), std::this_thread::get_id());
    // Erases a single entry, so an outer call of the same thread still counts as in flight.
    if (it != fInFlight.end())
        fInFlight.erase(it);
    fIdle.notify_all();
}

// Adds no entry to fInFlight, so detach does not wait for whoever uses the returned pointer. Code
// that needs the host kept alive during its work goes through enter and leave.
IKDguiVarSizeHost* TKDguiVarSizeHostLink::host()
{
    std::scoped_lock locker(fLock);
    return fHost;
}

void TKDguiVarSizeHostLink::detach()
{
    std::unique_lock locker(fLock);
    // Cleared before the wait, so that no new call can enter while the old ones drain.
    fHost = nullptr;
    const std::thread::id self = std::this_thread::get_id();
    // Entries of the detaching thread are ignored, since waiting for its own outer call would
    // never end. With entries A, B and B, a detach on thread B waits until A leaves and returns
    // with both B entries still there.
    fIdle.wait(locker, [&] {
        return std::all_of(fInFlight.begin(), fInFlight.end(), [&](std::thread::id id) { return id == self; });
    });
}

// ---------------------------------------------------------------------------

TKDguiVarSizeRoot::TKDguiVarSizeRoot(IKDguiVarSizeHost* listView)
    : TKDguiVarSizeFolderBase(nullptr, QString()), fLink(listView)
{
    fOps = 0;
    fExpanded.store(true);
}

TKDguiVarSizeRoot::~TKDguiVarSizeRoot() = default;

std::shared_ptr<TKDguiVarSizeRoot> TKDguiVarSizeRoot::create(IKDguiVarSizeHost* listView)
{
    return std::make_shared<TKDguiVarSizeRoot>(listView);
}

void TKDguiVarSizeRoot::raiseDetached()
{
    throw ECancel(QStringLiteral("TKDguiVarSizeRoot.ListView: root detached"));
}

void TKDguiVarSizeRoot::CtrlDetach()
{
    fLink.detach();
}

bool TKDguiVarSizeRoot::IsDetached()
{
    return fLink.host() == nullptr;
}

IKDguiVarSizeHost* TKDguiVarSizeRoot::ListView()
{
    IKDguiVarSizeHost* host = fLink.host();
    if (!host)
        raiseDetached();
    return host;
}

void TKDguiVarSizeRoot::RecalcSize()
{
    opSet(vo_SizeToCalc);
    {
        std::scoped_lock locker(Sect());
        fOwnSizeToCalc = true;
    }
    // Called after Sect() is released: the host takes its own request lock, and the two are not to
    // be held together.
    fLink.call([](IKDguiVarSizeHost& host) { host.onCalcSizeToDo(); });
}

void TKDguiVarSizeRoot::RecalcAllSize()
{
    opSet(vo_AllSizeToCalc);
    fLink.call([](IKDguiVarSizeHost& host) { host.onCalcSizeToDo(); });
}

void TKDguiVarSizeRoot::childSizeToCalc(TKDguiVarSizeItemBase* child)
{
    {
        std::scoped_lock locker(Sect());
        // The child is noted before the flag is raised, so whoever sees the flag can already find
        // the child.
        noteChangedChild(child);
    }
    opSet(vo_SizeToCalc);
    fLink.call([](IKDguiVarSizeHost& host) { host.onCalcSizeToDo(); });
}

void TKDguiVarSizeRoot::Invalidate()
{
    {
        std::scoped_lock locker(Sect());
        // Without usable rectangles there is no valid area to repaint, so the request is dropped
        // here.
        if (!rectsUsable())
            return;
    }
    fLink.call([](IKDguiVarSizeHost& host) { host.invalidate(); });
}

void TKDguiVarSizeRoot::Focus()
{
}

void TKDguiVarSizeRoot::Click()
{
}

void TKDguiVarSizeRoot::SizeCalcDone(TKDguiVarResizeType type)
{
    TKDguiVarSizeFolderBase::SizeCalcDone(type);
}

void TKDguiVarSizeRoot::invalidateUp(const QRectF& rect)
{
    {
        std::scoped_lock locker(Sect());
        if (!rectsUsable())
            return;
    }
    fLink.call([&](IKDguiVarSizeHost& host) { host.invalidate(rect); });
}

void TKDguiVarSizeRoot::focusUp(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool rectValid)
{
    fLink.call([&](IKDguiVarSizeHost& host) { host.onItemFocus(element, rect, rectValid); });
}

void TKDguiVarSizeRoot::onItemBitmapLoaded(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect,
                                           bool rectValid)
{
    fLink.call([&](IKDguiVarSizeHost& host) { host.onItemBitmapLoaded(element, rect, rectValid); });
}

void TKDguiVarSizeRoot::onItemSelectedChanged(const IKDguiVarSizeItemBasePtr& item, const QRectF& rect, bool value,
                                              bool rectValid)
{
    fLink.call([&](IKDguiVarSizeHost& host) { host.onItemSelectedChanged(item, rect, value, rectValid); });
}

void TKDguiVarSizeRoot::onItemCurrentChanged(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool value,
                                             bool rectValid)
{
    fLink.call([&](IKDguiVarSizeHost& host) { host.onItemCurrentChanged(element, rect, value, rectValid); });
}

void TKDguiVarSizeRoot::onItemClick(const IKDguiVarSizeItemBasePtr& element)
{
    fLink.call([&](IKDguiVarSizeHost& host) { host.onItemClick(element); });
}

void TKDguiVarSizeRoot::onAskGuiOp(const IKDguiVarSizeItemBasePtr& element)
{
    fLink.call([&](IKDguiVarSizeHost& host) { host.onAskGuiOp(element); });
}

void TKDguiVarSizeRoot::onCancelGuiOp(const IKDguiVarSizeItemBasePtr& element)
{
    fLink.call([&](IKDguiVarSizeHost& host) { host.onCancelGuiOp(element); });
}

TKDguiVarCompare TKDguiVarSizeRoot::compareIDfunc(TKDguiVarSortMode mode)
{
    TKDguiVarCompare result;
    // Sorting still works without a view: when the call reaches no host, the natural order for the
    // mode is used.
    if (!fLink.call([&](IKDguiVarSizeHost& host) { result = host.compareIDfunc(mode); }))
        result = varNaturalCompare(mode);
    return result;
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeRoot::onCreateItemObject(const IKDguiVarSizeFolderPtr& parent,
                                                                const QString& id)
{
    IKDguiVarSizeItemBasePtr result;
    // No substitute exists here, because the host decides the element's class, so a detached root
    // raises ECancel instead of returning null.
    if (!fLink.call([&](IKDguiVarSizeHost& host) { result = host.onCreateItemObject(parent, id); }))
        raiseDetached();
    return result;
}

IKDguiVarSizeFolderPtr TKDguiVarSizeRoot::onCreateFolderObject(const IKDguiVarSizeFolderPtr& parent,
                                                                const QString& id)
{
    IKDguiVarSizeFolderPtr result;
    if (!fLink.call([&](IKDguiVarSizeHost& host) { result = host.onCreateFolderObject(parent, id); }))
        raiseDetached();
    return result;
}

double TKDguiVarSizeRoot::spacesCalcWidth()
{
    // Stays 0 when the root is detached.
    double result = 0;
    fLink.call([&](IKDguiVarSizeHost& host) { result = host.spacesCalcWidth(); });
    return result;
}
