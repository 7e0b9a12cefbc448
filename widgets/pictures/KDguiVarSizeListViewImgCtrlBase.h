#pragma once
// The picture item and folder header controls of the picture lists. The item
// control paints its picture from the process-wide bitmap cache (a grey frame
// of the picture's proportions while the bitmap is built, then the bitmap
// once the cache's notification has reached the view's timer), shows or hides
// the file-name bar and the quantity bar, and measures the content margins
// the layout sizes pictures with. The folder control shows a folder header
// with a separator line (not on the first line), a click zone and buttons.
// Concrete lists give the style ids. Main thread.

#include "interfaces/main/DragOrderImage.h"
#include "interfaces/main/MainTypes.h"
#include "widgets/styled/KDguiVarSizeExtCtrl.h"

#include <QFrame>

class TImageSource;
class TThreadTaskQueueBase;
class TStyledPaintPart;

// What a picture list's item gives its control.
class IKDguiVarSizeImgItem {
public:
    virtual ~IKDguiVarSizeImgItem() = default;
    virtual TImageSource* GetImageSource() = 0;
    virtual TOrderBitmapMode GetBitmapMode() = 0;
};

// The control is the drag source of its picture: it hands out the attached
// item, which outlives the control's re-use for another picture.
class TKDguiVarSizeListViewImgCtrlBase : public TKDguiVarSizeListViewExtCtrlItem,
                                         public IDragOrderImage,
                                         public IDragPayloadSource {
    Q_OBJECT
public:
    explicit TKDguiVarSizeListViewImgCtrlBase(QWidget* parent = nullptr);

    // The style lookup for a design; with the title bar visible, the id the
    // margins are kept under.
    virtual QString StyleID(TQDRdesign design, bool titleBarVisible) const = 0;

    void Attach(TKDguiVarSizeListViewExtBase& listView, TKDguiVarSizeExtItem& item) override;
    void setShowFileNames(bool value);
    bool ShowFileNames() const { return fShowFileNames; }
    virtual bool titleBarVisible() const { return fShowFileNames; }
    virtual bool qtyBarVisible() const { return false; }
    // The picture's size fitted into rect, in whole pixels.
    QSize ImgSize(const QRectF& rect) const;
    virtual void onImgPainting(QPainter& painter, const QRectF& rect);
    virtual void DrawImgLoading(QPainter& painter, const QRectF& rect);
    virtual void onBtnUpdated() {}
    virtual void onFrameUpdated();
    // The queue the bitmaps of this list are built on: the picture data
    // source's bitmap queue for the picture lists, none otherwise.
    virtual TThreadTaskQueueBase* bitmapTaskQueue() const;
    TStyledPaintPart* Content() const { return fContent; }

    // IDragOrderImage: the attached item's picture, kept from the first
    // question of a drag until DropUseEnd.
    TOrderImageBase* DraggedImage() override;
    TOrderImageBase* DraggedImage(int index) { return index == 0 ? DraggedImage() : nullptr; }
    int DraggedImageCount() { return 1; }
    void DraggedImageDetach(TOrderImageBase* img) override;
    void DropUseEnd() override;
    // IDragPayloadSource: the attached item itself.
    IDragOrderImagePtr DragPayloadImage() override;
    IDragOrderImagesSetPtr DragPayloadImagesSet() override;

    void titleUpdate() override;
    void qtyUpdate() override;
    void onCurrentUpdated() override;
    void onContentUpdated() override;

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    IKDguiVarSizeImgItem* imgItem() const;
    void onFmxImgPainting(QPainter& painter, const QRectF& rect);
    void remeasureContent();

    TStyledPaintPart* fContent = nullptr;
    QFrame* fTitleBar = nullptr;
    QFrame* fQtyBar = nullptr;
    bool fShowFileNames = false;
    TQDRdesign fQdrd = qdrd_noop;
    IDragOrderImagePtr fDragSource;
};

class TKDguiVarSizeListViewImgFolderCtrlBase : public TKDguiVarSizeListViewExtCtrlFolder {
    Q_OBJECT
public:
    explicit TKDguiVarSizeListViewImgFolderCtrlBase(QWidget* parent = nullptr);

    virtual QString StyleID(TQDRdesign design, bool expanded, bool onFirstLine) const = 0;
    void Attach(TKDguiVarSizeListViewExtBase& listView, TKDguiVarSizeExtFolder& folder) override;
    void onExpandedUpdated() override;
    void onCurrentUpdated() override;
    virtual void onBtnUpdated() {}
    // Shows the separator unless the header is on the view's first line, and
    // measures the margins under the matching style id.
    void firstLineUpdate();
    bool IsOnFirstLine() const;
    void onClickZone();
    QWidget* ClickZone() const { return fClickZone; }

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    void onMoved() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    QWidget* fContent = nullptr;
    QWidget* fClickZone = nullptr;
    QFrame* fLineSep = nullptr;
    TQDRdesign fQdrd = qdrd_noop;
};
