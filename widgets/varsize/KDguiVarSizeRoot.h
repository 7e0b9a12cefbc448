#pragma once
// The root folder of a variable-size list's tree, and the link through which
// it reaches its list view.
//
// The link outlives the view: CtrlDetach clears it and waits until calls that
// other threads are making through it have returned, so a feed thread never
// reaches a view that the main thread is destroying. Calls through the link
// from other threads only set flags in the view (see IKDguiVarSizeHost), so
// the wait is short and cannot deadlock.

#include "widgets/varsize/KDguiVarSizeFolderBase.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class TKDguiVarSizeHostLink {
public:
    explicit TKDguiVarSizeHostLink(IKDguiVarSizeHost* host) : fHost(host) {}

    // Runs fn with the host while it is attached; false when it is gone.
    template <class Fn>
    bool call(Fn&& fn)
    {
        IKDguiVarSizeHost* host = enter();
        if (!host)
            return false;
        struct Leave {
            TKDguiVarSizeHostLink* link;
            ~Leave() { link->leave(); }
        } leave{this};
        fn(*host);
        return true;
    }
    // The host for the main thread; nullptr once detached.
    IKDguiVarSizeHost* host();
    // Forgets the host and waits for calls of other threads in flight.
    void detach();

private:
    IKDguiVarSizeHost* enter();
    void leave();

    std::mutex fLock;
    std::condition_variable fIdle;
    IKDguiVarSizeHost* fHost;
    // Calls in flight, per thread: the detaching thread never waits for itself.
    std::vector<std::thread::id> fInFlight;
};

class TKDguiVarSizeRoot : public TKDguiVarSizeFolderBase {
public:
    explicit TKDguiVarSizeRoot(IKDguiVarSizeHost* listView);
    ~TKDguiVarSizeRoot() override;

    static std::shared_ptr<TKDguiVarSizeRoot> create(IKDguiVarSizeHost* listView);

    // Forgets the list view: events are dropped from now on and ListView raises ECancel.
    void CtrlDetach();
    bool IsDetached();

    QString GetPath() const override { return QString(); }
    IKDguiVarSizeHost* ListView() override;
    void RecalcSize() override;
    void RecalcAllSize() override;
    void childSizeToCalc(TKDguiVarSizeItemBase* child) override;
    void Invalidate() override;
    void Focus() override;
    void Click() override;
    void SizeCalcDone(TKDguiVarResizeType type) override;

    void invalidateUp(const QRectF& rect) override;
    void focusUp(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool rectValid) override;
    void onItemBitmapLoaded(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool rectValid) override;
    void onItemSelectedChanged(const IKDguiVarSizeItemBasePtr& item, const QRectF& rect, bool value,
                               bool rectValid) override;
    void onItemCurrentChanged(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool value,
                              bool rectValid) override;
    void onItemClick(const IKDguiVarSizeItemBasePtr& element) override;
    void onAskGuiOp(const IKDguiVarSizeItemBasePtr& element) override;
    void onCancelGuiOp(const IKDguiVarSizeItemBasePtr& element) override;
    TKDguiVarCompare compareIDfunc(TKDguiVarSortMode mode) override;
    IKDguiVarSizeItemBasePtr onCreateItemObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) override;
    IKDguiVarSizeFolderPtr onCreateFolderObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) override;
    double spacesCalcWidth() override;

    TKDguiVarSizeHostLink& Link() { return fLink; }

private:
    [[noreturn]] static void raiseDetached();

    TKDguiVarSizeHostLink fLink;
};

using IKDguiVarSizeRootPtr = std::shared_ptr<TKDguiVarSizeRoot>;
