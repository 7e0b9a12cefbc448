#pragma once
// The base of every picture list: a styled variable-size list whose items are
// pictures and whose folders group them by day (newest first), by the folders
// of the picture file system, or not at all (file name, order of adding).
// Pictures arrive from the picture data source, one at a time on its feed
// queue (IDataSourceImgTarget, through the list's feed target), or from the
// order (feedOrderImages); a picture fed twice in one run is shown once.
// Dropped or chosen picture sets are added to the current product by a task
// on the feed queue (dealWithDragOrderImagesSet).
//
// Threads: the feed calls and the drop task run on the data source's feed
// queue. They change the tree under the tree's lock and reach the view only
// through its root's link (which survives the view) or through synchronous
// main-thread calls that check the view is still there; the view lays out
// and paints on its timer on the main thread. Destroying the list cancels a
// pending drop task and waits for it to leave the list alone.

#include "interfaces/main/CtrlImageEditor.h"
#include "interfaces/main/DragOrderImage.h"
#include "interfaces/sources/DataSourceImg.h"
#include "widgets/pictures/KDguiVarSizeListViewImgCtrlBase.h"
#include "widgets/styled/KDguiVarSizeListViewExtBase.h"

#include <QDateTime>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class IKDfsFolder;
class TImgSelFeedTarget;
class TProductBase;
class TKDguiVarSizeListViewImgSelBase;
class TThreadTaskQueueBase;


// The day of a day folder.
class TKDguiVarSizeImgFolderDate {
public:
    explicit TKDguiVarSizeImgFolderDate(const QDateTime& date) : fDate(date) {}
    QDateTime Date() const { return fDate; }
    // "yyyymmdd"; "00000000" without date.
    QString DateToStrID() const;
    // "Images without date" without date, else the short date.
    QString DateToStrLabel() const;
    bool HasDate() const;

private:
    QDateTime fDate;
};

// A picture of a picture list; it is its own drag payload.
class TKDguiVarSizeImgBase : public TKDguiVarSizeExtItem,
                             public IKDguiVarSizeImgItem,
                             public IDragOrderImage,
                             public IDragOrderImagesSet {
public:
    TKDguiVarSizeImgBase(const IKDguiVarSizeFolderPtr& parent, const QString& id);
    ~TKDguiVarSizeImgBase() override;

    TOrderImageBase* Image() const;
    // Sets the picture, owned or not; a picture owned before is freed.
    void SetImage(TOrderImageBase* img, bool owned);
    bool DataToFree() const;
    bool ImgDeleted() const { return fbImgDeleted.load(); }
    void SetImgDeleted(bool value);

    void ImgOrderCheck(TKDguiVarSizeListViewImgSelBase& listView);
    void ImgOrderToCheck();
    // The item's state comes from the order already (set by whoever checked it).
    void ImgOrderCheckedSet() { fImgOrderChecked = true; }
    virtual void onImgOrderCheck(TKDguiVarSizeListViewImgSelBase& listView);
    virtual bool TitleBarVisible(TKDguiVarSizeListViewImgSelBase& listView);
    virtual bool QtyBarVisible(TKDguiVarSizeListViewImgSelBase& listView) { return false; }
    virtual void selectImgProd() {}
    void setShowFileNames(bool value);
    // The picture's size in box (whole pixels), in the item's bitmap mode.
    virtual QSizeF GetImageSize(const QSizeF& box, TKDguiVarSizeListViewImgSelBase& listView);
    void onItemPaint(TKDguiVarSizeListViewExtBase& listView) override;

    // IKDguiVarSizeImgItem
    TImageSource* GetImageSource() override;
    TOrderBitmapMode GetBitmapMode() override { return obm_sizeMax; }

    // Drag payload.
    TOrderImageBase* DraggedImage() override { return Image(); }
    TOrderImageBase* DraggedImage(int index) override { return index == 0 ? Image() : nullptr; }
    int DraggedImageCount() override { return 1; }
    void DraggedImageDetach(TOrderImageBase* img) override;
    void DropUseEnd() override {}
    std::shared_ptr<TKDguiVarSizeImgBase> sharedImg();

private:
    bool fdataToFree = false;
    std::atomic<bool> fImgOrderChecked{false};
    std::atomic<bool> fbImgDeleted{false};
};

class TKDguiVarSizeImgFolderBase : public TKDguiVarSizeExtFolder {
public:
    // A folder whose parent is the root starts expanded.
    TKDguiVarSizeImgFolderBase(const IKDguiVarSizeFolderPtr& parent, const QString& id);
    ~TKDguiVarSizeImgFolderBase() override;

    // The day of a day folder (owned), or none.
    TKDguiVarSizeImgFolderDate* FolderDate() const;
    void SetFolderDate(std::unique_ptr<TKDguiVarSizeImgFolderDate> date);
    bool IsOnFirstLine() const { return fIsOnFirstLine.load(); }
    virtual void setIsOnFirstLine(bool value);
    // No header: the children are laid out as the parent's own.
    virtual bool ToExpandInline();
    // Looks the folder up in the picture file system (folder grouping), once.
    void folderInfoRetrieve();
    std::shared_ptr<IKDfsFolder> FSfolder() const;

private:
    std::unique_ptr<TKDguiVarSizeImgFolderDate> fDate;
    std::atomic<bool> fIsOnFirstLine{false};
    std::atomic<bool> fToExpandInline{false};
    std::atomic<bool> fFolderInfoInit{false};
    std::shared_ptr<IKDfsFolder> fFSfolder;
};

using TKDguiVarSizeImgFactory =
    std::function<std::shared_ptr<TKDguiVarSizeImgBase>(const IKDguiVarSizeFolderPtr&, const QString&)>;
using TKDguiVarSizeImgFolderFactory =
    std::function<std::shared_ptr<TKDguiVarSizeImgFolderBase>(const IKDguiVarSizeFolderPtr&, const QString&)>;
using TKDguiVarSizeImgCtrlFactory = std::function<TKDguiVarSizeListViewImgCtrlBase*()>;
// Files a fed picture under its key in folder (the day folder, the root, a
// file-system folder) and gives the picture's item; lists whose pictures are
// more than one item (the print list) give their own. Called on the feed
// thread, under no lock of the view.
using TKDguiVarSizeImgPlacer = std::function<IKDguiVarSizeItemBasePtr(const IKDguiVarSizeFolderPtr& folder,
                                                                      const QString& key, TOrderImageBase* img)>;
using TKDguiVarSizeImgFolderCtrlFactory = std::function<TKDguiVarSizeListViewImgFolderCtrlBase*()>;

class TKDguiVarSizeListViewImgSelBase : public TKDguiVarSizeListViewExtBase {
    Q_OBJECT
public:
    TKDguiVarSizeListViewImgSelBase(std::shared_ptr<IMainFrame> mainFrame, ICtrlImageEditorPtr ctrlEditor,
                                    QWidget* parent = nullptr);
    ~TKDguiVarSizeListViewImgSelBase() override;

    // What the data source registers (registerControlToFeed); it lives as
    // long as the data source holds it and forgets the list when the list goes.
    IDataSourceImgTargetPtr FeedTarget() const;
    // The feed, also callable directly (main thread or feed thread).
    virtual void ImageFeedStart();
    virtual void ImageFeedReset(TPhotoSourceGroupBy groupBy);
    virtual IKDguiVarSizeItemBasePtr ImageFeed(const IDataSourceImgRepositoryPtr& rep, TOrderImageBase* img);
    virtual void ImageFeedEnd();
    TPhotoSourceGroupBy GroupBy() const;

    IWorkflowDataSourcePtr DataSource();
    TThreadTaskQueue* bitmapTaskQueueOfSource();
    TThreadTaskQueue* feedCtrlTaskQueue();
    ICtrlImageEditorPtr CtrlEditor() const { return fCtrlEditor; }

    bool ShowFileNames() const { return fShowFileNames.load(); }
    void setShowFileNames(bool value);
    void SeekToEnd();
    // Raise "TKDguiVarSizeListViewImgSelBase.SeekToImage: image not found" /
    // "...SeekToDate: date not found" when the list does not show it.
    void SeekToImage(TOrderImageBase* img);
    void SeekToDate(TKDguiVarSizeImgFolderDate* date);
    void feedProductImages(TPhotoSourceGroupBy groupBy);
    // The product's available pictures, or the order's without product.
    void feedOrderImages(TProductBase* product, TPhotoSourceGroupBy groupBy);
    // Adds the set to the current product on the feed queue; with autofill
    // the empty frames are filled afterwards.
    void dealWithDragOrderImagesSet(const IDragOrderImagesSetPtr& imagesSet, bool autofill);
    IThreadTaskPtr DropTask() const { return fTask; }

    // Drops from the desktop and from other lists: accepted when the main
    // frame sees pictures in the drag; the set goes to dealWithDragOrderImagesSet.
    void setDropEnabled(bool enabled, bool autofill);

    // The classes of the concrete list.
    void SetClasses(TKDguiVarSizeImgFactory item, TKDguiVarSizeImgCtrlFactory itemControl,
                    TKDguiVarSizeImgFolderFactory folder, TKDguiVarSizeImgFolderCtrlFactory folderControl);
    // How a fed picture is filed (see TKDguiVarSizeImgPlacer); set before feeding.
    void SetPlacer(TKDguiVarSizeImgPlacer placer);
    // The style id of the item control for a design and title bar, and of
    // the folder control (prototypes made once).
    QString ItemStyleID(TQDRdesign design, bool titleBarVisible);
    QString FolderStyleID(TQDRdesign design, bool expanded, bool onFirstLine);

    // Layout hooks.
    QSizeF onItemCalcSize(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeItem& item) override;
    QSizeF onFolderCalcSize(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder, bool expanded) override;
    QSizeF onFolderCalcSizeExpandedEnd(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder) override;
    void onFolderApplySizeStart(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder) override;
    bool onFolderGetExpanded(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder) override;
    double onViewItemSizeMaxAndSpacesCalc_reservedWidth() override;
    int onViewItemSizeMaxAndSpacesCalc_minItemInWidth() override { return 2; }
    IKDguiVarSizeItemBasePtr onCreateItemObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) override;
    IKDguiVarSizeFolderPtr onCreateFolderObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) override;

    // The key that escapes the directory separator.
    static QString escapeKey(const QString& text);

signals:
    // A drop was refused (no picture, remote address, pipe): the text shown.
    void dropRefused(const QString& message);

protected:
    TKDguiVarSizeListViewExtCtrlItem* onCreateItemControl(TKDguiVarSizeExtItem& item) override;
    TKDguiVarSizeListViewExtCtrlFolder* onCreateFolderControl(TKDguiVarSizeExtFolder& folder) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    TKDguiVarSizeImgFactory fClassItemObject;
    TKDguiVarSizeImgCtrlFactory fClassItemControl;
    TKDguiVarSizeImgFolderFactory fClassFolderObject;
    TKDguiVarSizeImgFolderCtrlFactory fClassFolderControl;

private:
    friend class TImgSelFeedTarget;
    void runDropTask(const IDragOrderImagesSetPtr& imagesSet, bool autofill, const IKDguiVarSizeRootPtr& root);

    ICtrlImageEditorPtr fCtrlEditor;
    IWorkflowDataSourcePtr fDataSource;
    std::atomic<bool> fShowFileNames{false};
    std::shared_ptr<TImgSelFeedTarget> fFeed;
    IThreadTaskPtr fTask;
    bool fDropEnabled = false;
    bool fDropAutofill = false;
    std::unique_ptr<TKDguiVarSizeListViewImgCtrlBase> fItemProto;
    std::unique_ptr<TKDguiVarSizeListViewImgFolderCtrlBase> fFolderProto;
};
