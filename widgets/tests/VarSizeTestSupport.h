#pragma once
// A concrete list view for the tests of the tree, the layout and the view:
// items take the size the size rule gives, folder headers a whole line of 30,
// footers nothing; painting draws plain rectangles and counts the hooks. A
// main frame whose thumbnail factor and design the test sets.

#include "interfaces/fakes/FakeMainFrame.h"
#include "widgets/varsize/KDguiVarResizeCalcCtx.h"
#include "widgets/varsize/KDguiVarSizeListViewBase.h"

#include <QPainter>
#include <QScrollArea>

#include <atomic>
#include <functional>
#include <memory>

class TWidgetsFakeMainFrame : public TFakeMainFrame {
public:
    float fThumbnailsFactor = 100;
    TQDRdesign fDesign = qdrd_home;
    std::atomic<int> fObserversRegistered{0};

    float GetThumbnailsFactor() override { return fThumbnailsFactor; }
    TQDRdesign QDRdesign() override { return fDesign; }
    void EventObserverRegister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event) override
    {
        ++fObserversRegistered;
        TFakeMainFrame::EventObserverRegister(observer, event);
    }
    void EventObserverUnregister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event) override
    {
        --fObserversRegistered;
        TFakeMainFrame::EventObserverUnregister(observer, event);
    }
};

class TTestListView : public TKDguiVarSizeListViewBase {
public:
    explicit TTestListView(std::shared_ptr<IMainFrame> main, QWidget* parent = nullptr)
        : TKDguiVarSizeListViewBase(std::move(main), parent)
    {
    }
    ~TTestListView() override { detachRoot(); }

    int itemSizeCalls = 0;
    int itemPaints = 0;
    double headerHeight = 30;
    // Raises from the item sizing hook while it returns true.
    std::function<bool()> failSizing;
    std::function<QSizeF(TKDguiVarSizeItem&)> itemSize;

    QSizeF onItemCalcSize(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeItem& item) override
    {
        ++itemSizeCalls;
        if (failSizing && failSizing())
            throw EappBase(QStringLiteral("sizing failed"));
        return itemSize ? itemSize(item) : ctx.ItemSizeMax();
    }
    QSizeF onFolderCalcSize(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder, bool expanded) override
    {
        if (&folder == Root().get())
            return QSizeF(-1, 0);
        return expanded ? QSizeF(-1, headerHeight) : ctx.ItemSizeMax();
    }
    QSizeF onFolderCalcSizeExpandedEnd(TKDguiVarResizeCalcCtx&, TKDguiVarSizeFolderBase&) override
    {
        return QSizeF(-1, 0);
    }
    void onFolderApplySizeStart(TKDguiVarResizeCalcCtx&, TKDguiVarSizeFolderBase&) override {}

    // Lays out completely; returns the number of timer ticks it took.
    int layoutAll(int maxTicks = 1000)
    {
        int ticks = 0;
        do {
            onTimer();
            ++ticks;
        } while (LayoutInProgress() && ticks < maxTicks);
        return ticks;
    }

protected:
    void onFolderPaintCollapsed(TKDguiVarSizeFolderBase& folder, QPainter& painter, const QRectF&) override
    {
        painter.fillRect(folder.FinalViewRect(vrt_Item), QColor(0x88, 0x88, 0x88));
    }
    void onFolderPaintExpandedStart(TKDguiVarSizeFolderBase& folder, QPainter& painter, const QRectF&) override
    {
        if (&folder != Root().get())
            painter.fillRect(folder.FinalViewRect(vrt_FolderStart), QColor(0x44, 0x44, 0x44));
    }
    void onFolderPaintExpandedEnd(TKDguiVarSizeFolderBase&, QPainter&, const QRectF&) override {}
    void onItemPaint(TKDguiVarSizeItem& item, QPainter& painter, const QRectF&) override
    {
        ++itemPaints;
        painter.fillRect(item.FinalViewRect(vrt_Item), QColor(0x33, 0x66, 0x99));
    }
};

// Creates count items "img1".."imgN" (in folder when given) and ends their initialisation.
inline void addItems(TKDguiVarSizeListViewBase& view, int count, const QString& folder = QString(), int first = 1)
{
    for (int i = first; i < first + count; ++i) {
        IKDguiVarSizeItemPtr item = view.itemByPath(folder + QStringLiteral("/img") + QString::number(i), vf_createIfNot);
        if (!item->IsInitialized())
            item->InitializationEnd();
    }
}
