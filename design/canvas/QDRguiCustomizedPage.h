#pragma once
// The page canvas: one page of a designed product (photo-book page, card,
// designer print, calendar month) drawn to scale, on which the customer
// selects a frame and moves, resizes and turns it on its handles, pans the
// picture inside it, swaps two pictures, deletes it, brings it to the front
// or opens its edit popup, drops pictures from the picture list and frames
// from this or the facing page, with snap guides. Every edit is made in
// millimetres on the order's frame.
//
// Held by a design screen's host panel, which implements
// IQDRguiCustomizedPageNotif, sets the placement, the facing page of a double
// page and the shared snap guides, then the page. Main thread only; bitmaps
// that the cache builds elsewhere only ask for a repaint.
//
// The order changes of a gesture (the main window's orderChanged: repricing,
// backup timer, observers) and the screen's page-preview notice are made at
// most once per pass of the event loop, however many mouse moves that pass
// delivers; a release, a drop and the canvas's end make them at once.

#include "design/canvas/QDRguiCustomizedPageNotif.h"
#include "order/pages/PageTypes.h"
#include "widgets/magnet/KDguiMagnetTarget.h"

#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>

class IDragOrderImage;
class IMainPopupController;
class IMainFrame;
class TCustomizedFrame;
class TCustomizedPageBase;
class TImageEffects;
class QMimeData;

class TQDRguiCustomizedPage : public QWidget {
    Q_OBJECT
public:
    // Pixels of the control.
    static constexpr double kHandleSize = 30;
    static constexpr double kIconSize = 40;
    static constexpr double kIconGap = 2;
    static constexpr double kImgDragThreshold = 10;
    // Millimetres.
    static constexpr float kFrameMinSize = 10;
    // A new frame larger than the design area is made this much smaller than it.
    static constexpr double kNewFrameOversize = 1.3;

    explicit TQDRguiCustomizedPage(QWidget* parent = nullptr);
    ~TQDRguiCustomizedPage() override;

    // ---- set-up by the host panel
    void setNotif(IQDRguiCustomizedPageNotif* notif) { fNotif = notif; }
    IQDRguiCustomizedPageNotif* Notif() const { return fNotif; }
    void setPagePlacement(TPagePlacement placement);
    TPagePlacement PagePlacement() const { return fPagePlacement; }
    void setPageLinked(TQDRguiCustomizedPage* page) { fPageLinked = page; }
    TQDRguiCustomizedPage* PageLinked() const { return fPageLinked.data(); }
    void SetMagnetTarget(const std::shared_ptr<IKDguiMagnetTarget>& target);
    const std::shared_ptr<IKDguiMagnetTarget>& MagnetTarget() const { return fMagnetTarget; }
    void MagnetTargetCreate();
    void setCurrentPage(TCustomizedPageBase* page);
    TCustomizedPageBase* CurrentPage() const { return fCurrentPage; }

    // ---- conversions between the page's mm and the control's pixels
    double PxToMm(double v) const { return v * fRatioMmPerPx; }
    double MmToPx(double v) const { return v / fRatioMmPerPx; }
    QPointF PointPxToPointMm(const QPointF& p) const { return (p - fOffsetFrame) * fRatioMmPerPx; }
    QPointF PointMmToPointPx(const QPointF& p) const { return p / fRatioMmPerPx + fOffsetFrame; }
    double RatioMmPerPx() const { return fRatioMmPerPx; }
    QRectF PageRectInPx() const { return QRectF(fOffsetFrame, fSizeFrame); }
    // The design area: the page less the shop's design margin.
    QRectF PageRectInMm() const { return fPageRectInMm; }
    // A frame's rectangle in control pixels, before its turn.
    QRectF FrameRectInPx(TCustomizedFrame* frame) const;
    // A point of the page (mm) in the frame's own unturned coordinates (mm).
    QPointF PointMmToFrameMm(TCustomizedFrame* frame, const QPointF& pointMm) const;
    QPointF FrameMmToPointMm(TCustomizedFrame* frame, const QPointF& frameMm) const;

    // ---- hit test and selection
    TPointClickInfo PointMmToFrame(const QPointF& pointMm, bool dropMode);
    const TPointClickInfo& GetFrameSelected() const { return fSelected; }
    void SetFrameSelected(const TPointClickInfo& info);
    void SetFrameSelected(TCustomizedFrame* frame);
    void FrameUnselect();
    bool SelectFirstFrame();

    // ---- commands of the design screen
    void removeFrameSelected();
    // Asks first; popupToClose (or none) closes on yes.
    void removeFrameSelectedConfirm(const std::shared_ptr<IMainPopupController>& popupToClose);
    void bringToFrontFrameSelected();
    void popupEditFrameSelected();
    void swapFrameSelectedStart();
    void swapFrameSelectedCancel(bool fromLinked = false);
    bool swapFrameSelectedDo(TCustomizedFrame* target);
    TCustomizedFrame* swapFrameSource() const { return fSwapFrameSource; }
    bool CanSwapFrame(TCustomizedFrame* frame) const;
    bool HasSwapableFrame(TCustomizedFrame* except) const;
    void addImgIntoCustomizedPage(const std::shared_ptr<IDragOrderImage>& draggedImage);
    bool checkFrameSizeAndPos(TCustomizedFrame* frame, TPointClickLocation loc);
    void contentChanged();
    void contentAndOrderChanged();
    void contentRepaint();
    void updateFrameLocMatrix(TCustomizedFrame* frame);
    // Makes the order change that waits for the end of the event-loop pass now.
    void flushOrderChanged();
    bool orderChangePending() const { return fOrderChangePending; }

    // ---- the edits themselves (public for the design screen and tests)
    void selectedFrameOffsetAdd(double x, double y);
    void selectedFrameChangeSize(double x, double y);
    void frameAddSize(TCustomizedFrame* frame, TPointClickLocation loc, const QPointF& d);
    bool checkFrameSizeAndPosBasic(TCustomizedFrame* frame);
    void checkNewFrameSize(TCustomizedFrame* frame);
    void moveImgInFrame(double x, double y, bool moving);
    void selectedImgFrameOffsetAdd(double dx, double dy);
    // The design area's fit of a turned frame: the factor by which the frame
    // may grow about its centre and stay inside (-1 when its centre is out),
    // and the move that brings its bounding box inside.
    static double frameFitInZoom(const QRectF& frameMm, double angle, const QRectF& areaMm);
    static QPointF frameFitInMove(const QRectF& frameMm, double angle, const QRectF& areaMm);

    // ---- state the tests and the design screen read
    bool moveImgStarted() const { return fMoveImgStarted; }
    bool moveFrameStarted() const { return fMoveFrameStarted; }
    bool changeSizeFrameStarted() const { return fChangeSizeFrameStarted; }
    bool gestureRunning() const { return fMoveImgStarted || fMoveFrameStarted || fChangeSizeFrameStarted; }
    QRectF pictoRect(TPointClickLocation icon) const;
    int orderChangedCount() const { return fOrderChangedCount; }
    // The frame being dragged out of a canvas, while the drag runs.
    static TCustomizedFrame* draggedFrame();

    // The snap guides' view of this canvas.
    void OnMagnetTargetMoveCorrec(const TPointClickInfo& info, const QPointF& delta);
    void OnMagnetTargetUpdateLocMatrix(TCustomizedFrame* frame, QRectF& localRect);
    // Called for each frame the page draws, in the frame's turned coordinates.
    void OnCustomizedFrameDraw(TCustomizedFrame* frame, QPainter& canvas, const QRectF& rectPx);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class TRelay;

    IMainFrame* mainFrame() const;
    void CalcPageAspectSizes();
    void drawRectSelectedFrame(QPainter& painter, TCustomizedFrame* frame);
    bool isRectInPxVisible(const QRectF& rectInFrame, TCustomizedFrame* frame) const;
    void gestureFlagsClear();
    void magnetHideUnlock();
    void onMouseDown(const QPointF& pos, Qt::MouseButton button);
    void onMouseMove(const QPointF& pos);
    void onMouseUp(const QPointF& pos);
    bool onSelectedFrameStartDrag();
    void imgOffsetMemorize();
    void imgOffsetRestore();
    void frameResetToInitial(TCustomizedFrame* frame);
    bool acceptDrag(const QMimeData* data, const QPointF& pos, Qt::DropAction& action);
    void dropImageOnFrame(TCustomizedFrame* frame, const std::shared_ptr<IDragOrderImage>& dragged);
    void dropImageNewFrame(const std::shared_ptr<IDragOrderImage>& dragged);
    void scheduleOrderChanged();
    bool isMobileDesign() const;
    bool frameBelongsToPage(TCustomizedFrame* frame) const;

    IQDRguiCustomizedPageNotif* fNotif = nullptr;
    std::shared_ptr<TRelay> fRelay;
    double fRatioMmPerPx = 1;
    QPointF fOffsetFrame;
    QSizeF fSizeFrame;
    QSizeF fPageSizeInMm;
    QRectF fPageRectInMm;
    TPointClickInfo fSelected{nullptr, TPointClickLocation::Inner};
    QPointF fMousePointInitial;
    QRectF fFrameRectInitial;
    float fRotationAngleInitial = 0;
    bool fMoveImgStarted = false;
    bool fMoveFrameStarted = false;
    bool fChangeSizeFrameStarted = false;
    QRectF fLastImgFrame;
    double fPagePosLeft = 0;
    double fPagePosTop = 0;
    double fPagePosRight = 0;
    double fPagePosBottom = 0;
    QPixmap fPictoRotate;
    QPixmap fPictoForegd;
    QPixmap fPictoTrash;
    QPixmap fPictoEdit;
    QPixmap fPictoSwap;
    QRectF fPictoRotateRect;
    QRectF fPictoForegdRect;
    QRectF fPictoTrashRect;
    QRectF fPictoEditRect;
    QRectF fPictoSwapRect;
    TPagePlacement fPagePlacement = TPagePlacement::PageCenter;
    QPointer<TQDRguiCustomizedPage> fPageLinked;
    std::shared_ptr<IKDguiMagnetTarget> fMagnetTarget;
    TKDguiMagnetTargetLock fMagnetTargetLock;
    TCustomizedPageBase* fCurrentPage = nullptr;
    QPointF fImgOffsetMem;
    TCustomizedFrame* fSwapFrameSource = nullptr;
    bool fScrollLocked = false;
    bool fOrderChangePending = false;
    bool fOrderChangeQueued = false;
    int fOrderChangedCount = 0;
};
