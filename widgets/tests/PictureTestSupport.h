/*
 * Builds a picture list that a test can drive step by step, with no worker thread or image file.
 * Painted controls ask the cache for a bitmap of their picture, box and mode, and get an entry
 * that stays unloaded until completeAll renders it and notifies the waiting controls. Items and
 * cache keys hold raw pointers to the sources owned by TPictureListInBox, so a source must live as
 * long as the list and the cache use it. A test adds pictures, calls settle so that controls
 * exist, completes the cache, ticks the view and then takes a shot.
 */
#pragma once
// A picture list for the tests of the styled layer and the picture controls:
// pictures of given sizes, a bitmap cache whose builds the test completes,
// item and folder controls with the built-in styles, and sizing hooks that
// size a picture from its style's margins as the picture lists do.

#include "VarSizeTestSupport.h"

#include "interfaces/main/MainBitmapCache.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/cache/OrderBitmap.h"
#include "order/images/ImageSource.h"
#include "widgets/pictures/KDguiVarSizeListViewImgCtrlBase.h"
#include "widgets/styled/KDguiVarSizeListViewExtBase.h"

#include <QHash>
#include <QPointer>

#include <map>
#include <tuple>

// Stands for a picture by its size and one flat colour, so a test can recognise it on screen from
// a single pixel, however it was scaled.
class TTestPictureSource : public TImageSource {
public:
    TTestPictureSource(QSize size, QColor colour) : fSize(size), fColour(colour) {}
    QSizeF GetImageSize() override { return QSizeF(fSize); }
    // Fits the picture inside the box, except in crop mode, where it covers the box. A 400 x 300
    // picture in a 100 x 100 box gives 100 x 75, and in crop mode 133.3 x 100.
    QSizeF ImageSizeForMax(int width, int height, TOrderBitmapMode mode) override
    {
        QSizeF size(fSize);
        size.scale(QSizeF(width, height), mode == obm_sizeMinForCrop ? Qt::KeepAspectRatioByExpanding
                                                                     : Qt::KeepAspectRatio);
        return size;
    }
    void onAsyncBitmapBuild(IMainFrame*, int, int, TOrderBitmapMode, QImage&, std::unique_ptr<TQDRbitmap>&) override {}
    QString DebugLabel() override { return QStringLiteral("test picture"); }
    const QMetaObject* onSerializerSetParent(QObject*) override { return nullptr; }
    // The picture as the cache would build it for that box.
    QImage render(int width, int height, TOrderBitmapMode mode)
    {
        const QSizeF size = ImageSizeForMax(width, height, mode);
        // Image sizes are whole pixels, so the scaled size is rounded to the nearest: 133.3 x 100
        // becomes 133 x 100.
        QImage image(int(std::lround(size.width())), int(std::lround(size.height())), QImage::Format_RGB32);
        image.fill(fColour);
        return image;
    }

private:
    QSize fSize;
    QColor fColour;
};

class TFakeBitmap2D : public IOrderBitmap2D {
public:
    explicit TFakeBitmap2D(const QImage& image) { fBitmap.SetImage(image); }
    int GetHeight() const override { return fBitmap.Height(); }
    int GetWidth() const override { return fBitmap.Width(); }
    qint64 BitmapByteWeight() const override { return fBitmap.Image().sizeInBytes(); }
    // The pointer stays owned by this object and is valid only as long as it lives.
    TQDRbitmap* Data() const override { return const_cast<TQDRbitmap*>(&fBitmap); }

private:
    TQDRbitmap fBitmap;
};

// Instances must be owned by a shared_ptr, because complete passes shared_from_this to the
// controls; Access creates them that way.
class TFakeOrderBitmap : public IOrderBitmap, public std::enable_shared_from_this<TFakeOrderBitmap> {
public:
    bool loaded = false;
    // Null until complete has run, so callers have to check loaded first.
    std::shared_ptr<TFakeBitmap2D> bitmap;
    // A QPointer turns null when its control is deleted while waiting, and complete then skips it.
    std::vector<QPointer<QObject>> waiting;

    bool IsBitmapLoaded(TThreadTaskQueueBase*, const IOrderBitmapNotifPtr&, bool) override { return loaded; }
    // Asking is also how a control registers: while the build is pending the call queues it for
    // complete. The overload that takes a notifier only answers.
    bool IsBitmapLoaded(TThreadTaskQueueBase*, QObject* control, bool) override
    {
        if (!loaded)
            waiting.emplace_back(control);
        return loaded;
    }
    bool IsBitmapLoaded() override { return loaded; }
    bool IsBitmapSurfaceLoaded() override { return loaded; }
    std::shared_ptr<IOrderBitmapSurface> BitmapSurface() override { return nullptr; }
    std::shared_ptr<IOrderBitmap2D> Bitmap() override { return bitmap; }
    void NotifUnregister(const IOrderBitmapNotifPtr&) override {}
    void NotifUnregister(QObject*) override {}
    // The build ends: the waiting controls are told, as the cache does on the main thread.
    void complete(const QImage& image)
    {
        // The bitmap and the flag are set before anyone is told, so a control that asks again from
        // its callback finds the picture ready.
        bitmap = std::make_shared<TFakeBitmap2D>(image);
        loaded = true;
        // The queue is moved out before the loop, so it is empty afterwards and a callback cannot
        // alter the vector being walked.
        for (const QPointer<QObject>& control : std::exchange(waiting, {}))
            if (auto* notif = dynamic_cast<IOrderBitmapNotif*>(control.data()))
                notif->OnOrderBitmapLoaded(shared_from_this());
    }
};

class TFakeMainBitmapCache : public IMainBitmapCache {
public:
    using TKey = std::tuple<TImageSource*, int, int, int>;
    // Each combination of source, box and mode has its own entry. The same picture asked for at
    // 100 x 100 and then at 101 x 100 gives two entries, and both need completing.
    std::map<TKey, std::shared_ptr<TFakeOrderBitmap>> entries;
    // Tests compare these two counters to see that each start of use was matched by an end.
    int startUse = 0;
    int endUse = 0;

    std::shared_ptr<IOrderBitmap> Access(TImageSource* source, int width, int height, TOrderBitmapMode mode) override
    {
        // The reference points into the map, so filling an empty entry below also stores it for
        // the next call with the same key.
        std::shared_ptr<TFakeOrderBitmap>& entry = entries[TKey(source, width, height, int(mode))];
        if (!entry)
            entry = std::make_shared<TFakeOrderBitmap>();
        return entry;
    }
    void controlStartUse(QObject*) override { ++startUse; }
    void controlEndUse(QObject*, bool) override { ++endUse; }
    void controlDestroyed(QObject*) override {}
    void memoryCleanUp() override {}
    void memoryDebugDump() override {}
    void ClearAll() override {}
    // Completes every pending build with the picture's own pixels.
    void completeAll()
    {
        // A notified control may call Access and insert an entry during this loop, which std::map
        // allows without invalidating the iterator. Every source must be a TTestPictureSource, as
        // the cast below is unchecked.
        for (auto& [key, entry] : entries)
            if (!entry->loaded)
                entry->complete(static_cast<TTestPictureSource*>(std::get<0>(key))
                                    ->render(std::get<1>(key), std::get<2>(key), TOrderBitmapMode(std::get<3>(key))));
    }
};

class TTestImgItem : public TKDguiVarSizeExtItem, public IKDguiVarSizeImgItem {
public:
    using TKDguiVarSizeExtItem::TKDguiVarSizeExtItem;
    // Not owned. It is null from the item's creation until addPicture sets it.
    TImageSource* source = nullptr;
    TOrderBitmapMode mode = obm_sizeMax;
    TImageSource* GetImageSource() override { return source; }
    TOrderBitmapMode GetBitmapMode() override { return mode; }
};

class TTestImgCtrl : public TKDguiVarSizeListViewImgCtrlBase {
public:
    using TKDguiVarSizeListViewImgCtrlBase::TKDguiVarSizeListViewImgCtrlBase;
    // The title bar variant has an id of its own because its margins differ: the home design with
    // file names gives designSelImgUsed.tv.
    QString StyleID(TQDRdesign design, bool titleBarVisible) const override
    {
        const QString id = design == qdrd_mobile ? QStringLiteral("chooseImgMobile") : QStringLiteral("designSelImgUsed");
        return titleBarVisible ? id + QStringLiteral(".tv") : id;
    }
};

class TTestImgFolderCtrl : public TKDguiVarSizeListViewImgFolderCtrlBase {
public:
    using TKDguiVarSizeListViewImgFolderCtrlBase::TKDguiVarSizeListViewImgFolderCtrlBase;
    // The suffixes add up in a fixed order: an expanded mobile folder on the first line gives
    // designSelFolderExpandedMobile.fl.
    QString StyleID(TQDRdesign design, bool expanded, bool onFirstLine) const override
    {
        QString id = expanded ? QStringLiteral("designSelFolderExpanded") : QStringLiteral("designSelFolderCollapsed");
        if (design == qdrd_mobile)
            id += QStringLiteral("Mobile");
        return onFirstLine ? id + QStringLiteral(".fl") : id;
    }
};

class TTestImgListView : public TKDguiVarSizeListViewExtBase {
public:
    explicit TTestImgListView(std::shared_ptr<IMainFrame> main, QWidget* parent = nullptr)
        : TKDguiVarSizeListViewExtBase(std::move(main), parent)
    {
        setObjectName(QStringLiteral("ListViewPictures"));
    }
    // Detaching here, and not in a base destructor, means that a virtual call made on the way
    // still reaches the overrides of this class.
    ~TTestImgListView() override { detachRoot(); }

    // Layout passes so far, counted when the root folder is sized.
    int passes = 0;
    int folderHeaderHeight = 40;

    void setShowFileNames(bool value)
    {
        if (value == fShowFileNames)
            return;
        fShowFileNames = value;
        // Controls that exist are switched here; those created later get the value in
        // onCreateItemControl.
        for (TTestImgCtrl* control : findChildren<TTestImgCtrl*>())
            control->setShowFileNames(value);
        requestResize();
    }
    QString itemStyleId()
    {
        // A view made without a main frame falls back to the home design.
        const TQDRdesign design = mainFrame() ? mainFrame()->QDRdesign() : qdrd_home;
        TTestImgCtrl probe;
        return probe.StyleID(design, fShowFileNames);
    }
    int onViewItemSizeMaxAndSpacesCalc_minItemInWidth() override { return 2; }
    QSizeF onItemCalcSize(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeItem&) override
    {
        // The content is a square of the cell's width less the side margins, at least 30. A 200
        // wide cell with margins 4;24;4;4 has a box of 192 and an item of 200 x 220.
        const QMarginsF m = getStyleInfo(itemStyleId());
        const double box = std::max(30.0, ctx.ItemSizeMax().width() - m.left() - m.right());
        return QSizeF(box + m.left() + m.right(), box + m.top() + m.bottom());
    }
    QSizeF onFolderCalcSize(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder, bool expanded) override
    {
        // The root takes no height of its own. Other folders get a header when expanded and an
        // item's cell when collapsed.
        if (&folder == Root().get()) {
            ++passes;
            return QSizeF(-1, 0);
        }
        return expanded ? QSizeF(-1, folderHeaderHeight) : ctx.ItemSizeMax();
    }
    QSizeF onFolderCalcSizeExpandedEnd(TKDguiVarResizeCalcCtx&, TKDguiVarSizeFolderBase&) override
    {
        return QSizeF(-1, 0);
    }
    void onFolderApplySizeStart(TKDguiVarResizeCalcCtx&, TKDguiVarSizeFolderBase&) override {}
    IKDguiVarSizeItemBasePtr onCreateItemObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) override
    {
        return std::make_shared<TTestImgItem>(parent, id);
    }
    int layoutAll(int maxTicks = 1000)
    {
        // At least one tick runs even when no layout is wanted. maxTicks ends the loop if the
        // layout never comes to rest, and the result then equals maxTicks.
        int ticks = 0;
        do {
            onTimer();
            ++ticks;
        } while ((LayoutInProgress() || LayoutWanted()) && ticks < maxTicks);
        return ticks;
    }

protected:
    TKDguiVarSizeListViewExtCtrlItem* onCreateItemControl(TKDguiVarSizeExtItem&) override
    {
        auto* control = new TTestImgCtrl(this);
        control->setShowFileNames(fShowFileNames);
        return control;
    }
    TKDguiVarSizeListViewExtCtrlFolder* onCreateFolderControl(TKDguiVarSizeExtFolder&) override
    {
        return new TTestImgFolderCtrl(this);
    }

private:
    bool fShowFileNames = false;
};

// A picture list in a scroll area with pictures from a fake cache.
struct TPictureListInBox {
    // Members are destroyed in reverse order, so the box and the widgets in it go before the
    // sources, the cache and the main frame they use.
    std::shared_ptr<TWidgetsFakeMainFrame> main = std::make_shared<TWidgetsFakeMainFrame>();
    std::shared_ptr<TFakeMainBitmapCache> cache = std::make_shared<TFakeMainBitmapCache>();
    std::vector<std::unique_ptr<TTestPictureSource>> sources;
    QScrollArea box;
    TTestImgListView* view;

    TPictureListInBox(int width, int height, TQDRdesign design = qdrd_home)
    {
        // The margins table is static and outlives a list, so it is emptied to keep one test's
        // margins from sizing the next test's pictures.
        TKDguiVarSizeListViewExtBase::GlobalDicoFree();
        main->fDesign = design;
        main->SetBitmapCache(cache);
        view = new TTestImgListView(main);
        box.setObjectName(QStringLiteral("ScrollBoxPictures"));
        box.setFrameShape(QFrame::NoFrame);
        box.setStyleSheet(TStyleRegistry::ListStyleSheet());
        view->attachToScrollArea(&box);
        box.resize(width, height);
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        // Width and height are meant for the viewport. If the frame of the box takes 10 pixels,
        // the box is made 810 wide to leave 800.
        const QSize extra = box.size() - box.viewport()->size();
        box.resize(width + extra.width(), height + extra.height());
        QCoreApplication::processEvents();
    }
    ~TPictureListInBox() { main->SetBitmapCache(nullptr); }

    // A picture at path, of the given pixel size and colour.
    std::shared_ptr<TTestImgItem> addPicture(const QString& path, QSize size, QColor colour,
                                             TOrderBitmapMode mode = obm_sizeMax)
    {
        // The vector holds pointers, so a source keeps its address when the vector grows and the
        // items' raw pointers stay valid.
        sources.push_back(std::make_unique<TTestPictureSource>(size, colour));
        auto item = std::static_pointer_cast<TTestImgItem>(view->itemByPath(path, vf_createIfNot));
        item->source = sources.back().get();
        item->mode = mode;
        item->SetData(sources.back().get());
        if (!item->IsInitialized())
            item->InitializationEnd();
        return item;
    }
    // Lays out, paints (controls are attached while painting), lets the
    // controls measure their styles and lays out again when they asked.
    void settle()
    {
        // Ends at the first round that leaves no layout wanted. Four rounds are the limit, so a
        // list that keeps asking cannot hang the test.
        for (int round = 0; round < 4; ++round) {
            view->layoutAll();
            view->repaint();
            QCoreApplication::processEvents();
            if (!view->LayoutWanted())
                break;
        }
    }
    QImage shot() { return box.grab().toImage(); }
};
