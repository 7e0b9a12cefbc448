#pragma once
// A concrete list view for the tests of the tree, the layout and the view:
// items take the size the size rule gives, folder headers a whole line of 30,
// footers nothing; painting draws plain rectangles and counts the hooks. A
// main frame whose thumbnail factor and design the test sets.

#include "foundation/core/AppException.h"
#include "interfaces/fakes/FakeMainFrame.h"
#include "widgets/varsize/KDguiVarResizeCalcCtx.h"
#include "widgets/varsize/KDguiVarSizeListViewBase.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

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

// Counts the painted marks that the view gives its items.
struct TPaintCounts {
    std::atomic<int> paintedOn{0};
    std::atomic<int> paintedOff{0};
    std::atomic<int> contentUpdates{0};
    // Items the layout walked (each visit runs the pending content update).
    std::atomic<int> itemVisits{0};
};

class TPaintCountItem : public TKDguiVarSizeItem {
public:
    TPaintCountItem(const IKDguiVarSizeFolderPtr& parent, const QString& id, std::shared_ptr<TPaintCounts> counts)
        : TKDguiVarSizeItem(parent, id), fCounts(std::move(counts))
    {
    }
    void onPaintedChanged(bool value) override { ++(value ? fCounts->paintedOn : fCounts->paintedOff); }
    void onContentUpdate() override { ++fCounts->contentUpdates; }
    void onProcessSizeEvents() override
    {
        ++fCounts->itemVisits;
        TKDguiVarSizeItem::onProcessSizeEvents();
    }

private:
    std::shared_ptr<TPaintCounts> fCounts;
};

class TTestListView : public TKDguiVarSizeListViewBase {
public:
    explicit TTestListView(std::shared_ptr<IMainFrame> main, QWidget* parent = nullptr)
        : TKDguiVarSizeListViewBase(std::move(main), parent)
    {
    }
    ~TTestListView() override { detachRoot(); }

    std::shared_ptr<TPaintCounts> counts = std::make_shared<TPaintCounts>();
    int itemSizeCalls = 0;
    int itemPaints = 0;
    // Folders the layout walked.
    int folderVisits = 0;
    double headerHeight = 30;
    // Indent of a folder's children; the re-applied header may be told another.
    double indent = 0;
    double applyIndent = -1;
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
            return QSizeF(-1, 0); // the root's header: a line of its own, taking no room
        if (expanded)
            ctx.SetIndentLeft(indent);
        return expanded ? QSizeF(-1, headerHeight) : ctx.ItemSizeMax();
    }
    QSizeF onFolderCalcSizeExpandedEnd(TKDguiVarResizeCalcCtx&, TKDguiVarSizeFolderBase& folder) override
    {
        return QSizeF(-1, 0);
    }
    bool onFolderGetExpanded(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder) override
    {
        ++folderVisits;
        return TKDguiVarSizeListViewBase::onFolderGetExpanded(ctx, folder);
    }
    void onFolderApplySizeStart(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder) override
    {
        if (&folder != Root().get())
            ctx.SetIndentLeft(applyIndent >= 0 ? applyIndent : indent);
    }
    IKDguiVarSizeItemBasePtr onCreateItemObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) override
    {
        return std::make_shared<TPaintCountItem>(parent, id, counts);
    }
    QString message() { return onNoItemMessage(); }

    // Lays out completely; returns the number of timer ticks it took.
    int layoutAll(int maxTicks = 1000)
    {
        int ticks = 0;
        do {
            onTimer();
            ++ticks;
        } while ((LayoutInProgress() || LayoutWanted()) && ticks < maxTicks);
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

// A view of the given inner size in a scroll area of its own.
struct TListInBox {
    std::shared_ptr<TWidgetsFakeMainFrame> main = std::make_shared<TWidgetsFakeMainFrame>();
    QScrollArea box;
    TTestListView* view;

    TListInBox(int width, int height, bool strip = false)
    {
        view = new TTestListView(main);
        box.setFrameShape(QFrame::NoFrame);
        view->attachToScrollArea(&box, strip);
        box.resize(width, height);
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        setViewportSize(width, height);
    }
    void setViewportSize(int width, int height)
    {
        const QSize extra = box.size() - box.viewport()->size();
        box.resize(width + extra.width(), height + extra.height());
        QCoreApplication::processEvents();
    }
};

// The layout's slice budget for the life of the object.
struct TSliceBudget {
    int saved = TKDguiVarResizeCalcCtx::SliceBudgetMs();
    explicit TSliceBudget(int ms) { TKDguiVarResizeCalcCtx::SetSliceBudgetMs(ms); }
    ~TSliceBudget() { TKDguiVarResizeCalcCtx::SetSliceBudgetMs(saved); }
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

// The trace log written into a folder of its own while the object lives.
#include "foundation/trace/LogFile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct TTraceCapture {
    QTemporaryDir dir;
    TTraceCapture() { TLogFile::GlobalOpen(dir.filePath(QStringLiteral("logs")), LOG_DEBUG, 3, QStringLiteral("test"), true); }
    ~TTraceCapture() { TLogFile::GlobalClose(); }
    QString text() const
    {
        QString all;
        const QDir logs(dir.filePath(QStringLiteral("logs")));
        for (const QString& name : logs.entryList(QDir::Files)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }
    int count(const QString& needle) const { return int(text().count(needle)); }
};
