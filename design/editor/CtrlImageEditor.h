#pragma once
// The picture editor: a popup in which the customer retouches one picture
// of a product. The print frame stays fixed in the middle of the drawing
// area; the picture turns, tilts, zooms and moves behind it. Crop mode
// changes the frame itself within its limits and aspect rules. Black and
// white, sepia, red eye, fade, brightness, undo and undo all act on the
// item's edit log; for prints the right column holds one row per print size
// with its quantity, and the picture can be duplicated.
//
// The opener hands in an ICtrlImageEditor that names the edited item and
// moves to its neighbours. Every edit is recorded in the item's edit log
// (the order's); the item's thumbnails elsewhere are rebuilt 500 ms after the
// last edit. The drawing uses a bitmap of the drawing area's size from the
// bitmap cache and keeps drawing the last good one while a new one is built.
//
// The editor builds its own parts inside its panel ("PanelPopupImageEditor")
// on opening and frees them on closing; each part carries its name. Main thread.

#include "design/editor/CtrlImageEditorActions.h"
#include "design/jump/CtrlPopupImageJump.h"
#include "interfaces/main/CtrlImageEditor.h"
#include "order/cache/OrderBitmap.h"
#include "shell/controllers/CtrlPopupHard.h"

#include <QImage>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QTimer;
class TCtrlImageEditorTirageQty;
class TImageEditorSurface;
class TImageEffects;
class TImageWithEffects;

enum TCtrlImageEditorHitTest { cieht_none, cieht_topLeft, cieht_topRight, cieht_bottomLeft, cieht_bottomRight,
                               cieht_frame, cieht_image };

class TCtrlImageEditor : public TCtrlPopupHard, public ICtrlPopupImageJumpNotif {
    Q_OBJECT
public:
    // The handle size: hit test, crop limits and markers.
    static constexpr int H = 40;

    TCtrlImageEditor(IMainFrame* mainFrame, ICtrlImageEditorPtr editorInfo);
    ~TCtrlImageEditor() override;

    // Opens an editor for the opener on its panel.
    static std::shared_ptr<TCtrlImageEditor> Open(IMainFrame* mainFrame, const ICtrlImageEditorPtr& editorInfo);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override;
    bool HasTopBarBtnValid() override { return true; }
    bool TopBarBtnValidClick() override;
    void OnPopupResize(QWidget* mainWindow) override;
    void PanelClick(QObject* sender) override;

    // ICtrlPopupImageJumpNotif: the picture of the edited frame changes.
    void OnImageClick(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op, TKDguiVarSizeImgDesignSel* item) override;
    IMainFrame* mainFrame() override { return fMain; }
    QString OnGetTitle(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op) override;

    // The edited item and its log; nothing without an item.
    TImageWithEffects* getEffectsImage();
    TImageEffects* getEffects();
    ICtrlImageEditorPtr EditorInfo() const { return fEditorInfo; }
    bool ForPrints();
    bool ActionOk(const QString& featureName);
    // Makes item the edited one (a print-size row, a duplicate).
    void setSelectedImg(TImageWithEffects* item);
    void SelectedImgDataChanged();
    void SelectedImgDataDestroyed();
    void SelectedImgQtyChanged();
    TOrderImageBase* getSelectedOrderImg();

    // Buttons and actions.
    void undoClick();
    void undoAllClick();
    void rotateClick();
    void rotateFrameClick();
    void fitInFillInClick();
    void duplicateImageClick();
    void redEyeClick();
    void blackAndWhiteClick();
    void sepiaClick();
    void applyCropClick();
    void imageEditorBtnImgNextClick();
    void imageEditorBtnImgPrevClick();
    void imageEditorBtnMoreActionsClick();
    void imageEditorBtnMoreSizesClick();
    void imageEditorPanelHideLeftClick();
    void imageEditorPanelHideRightClick();
    void mobileMoreToolsClick();
    void mobileAddPrintClick();
    void mobileCropClick();
    void mobileChangeImageClick();
    void mobilePanelCancel();

    // Follow-ups of an edit.
    void imageZoomChanged();
    void imageEffectsChanged();
    void ImgTimerInvalidateImgTimer();
    void btnStatesUpdate();
    void btnNaviUpdate();
    void actionsLeftPlace();
    void imageEditorImageInfoUpdate();
    void imageEditorBtnBarVisible(bool visible);

    // The drawing area.
    void paintSurface(QPainter& painter, const QSize& size);
    TCtrlImageEditorHitTest calcHitTest(const QPointF& point);
    void mouseDown(const QPointF& point);
    void mouseMove(const QPointF& point);
    void mouseUp();
    void mouseWheel(int delta, Qt::KeyboardModifiers modifiers);
    void gestureRotate(bool begin, float angleDegrees);
    void gestureZoom(bool begin, float distance);
    void surfaceResized();
    void OnOrderBitmapLoaded();

    // Crop mode.
    void cropStart();
    void cropOffsetAdd(TCtrlImageEditorHitTest hit, double dx, double dy);
    QSizeF cropKeepAspectRatio(const QSizeF& size);
    void cropCancel();
    void cropApply();
    bool InCropMode() const { return fInCropMode; }
    bool InCropActivity() const { return fInCropActivity; }
    QRectF LastImgFrame() const { return fLastImgFrame; }
    QSizeF MinCropImgFrame() const { return fMinCropImgFrame; }

    // Print-size rows.
    void tirageSelectionMake();
    void tirageSelectionPlace();
    void tirageSelectionDestroy();
    const std::vector<TCtrlImageEditorTirageQty*>& TirageSelList() const { return fTirageSelList; }

    // Parts, for the rows and the tests.
    QWidget* Content() const { return fContent; }
    TImageEditorSurface* Surface() const { return imageEditorImageContainer; }
    QWidget* PrintsActions() const { return imageEditorPrintsActions; }
    QWidget* ImageActionsLayer() const { return imageEditorImageActionsLayer; }
    QWidget* ImageInfo() const { return imageEditorImageInfo; }
    TCtrlImageEditorActionButton* ActionUndo() const { return fActionUndo; }
    TCtrlImageEditorActionButton* ActionApplyCrop() const { return fActionApplyCrop; }
    TCtrlImageEditorActionSlide* ActionRotateFine() const { return fActionRotateFine; }
    TCtrlImageEditorActionSlide* ActionBrightness() const { return fActionBrightness; }
    TCtrlImageEditorActionSlide* ActionLightness() const { return fActionLightness; }
    const std::vector<TCtrlImageEditorActionBase*>& ActionsList() const { return fActionsList; }
    TCtrlImageEditorActionBase* Action(const QString& caption) const;
    int ActionsLeftIdx() const { return fActionsLeftIdx; }
    int ActionsLeftNextIdx() const { return fActionsLeftNextIdx; }
    QTimer* ImgTimer() const { return fImgTimer; }

private:
    void buildForm();
    void actionsCreate();
    void actionsFree();
    void layoutParts();
    void imageEditorPanelHide();
    void imageEditorPanelShow();
    void framingCorrect();
    void setCurrentFrame(const QRectF& frame);
    void markersPlace();
    void afterItemChange(bool rowsAgain);
    QRectF cropBounds() const;
    QImage colouredBitmap(const QImage& source);
    TThreadTaskQueueBase* bitmapTaskQueue();

    bool fWorkflowBreadcrumbVisibleBck = false;
    ICtrlImageEditorPtr fEditorInfo;
    TCtrlImageEditorHitTest fHitTest = cieht_none;
    bool fmoveStarted = false;
    QPointF fmoveStartPos;
    QPointF fMoveOffsetStart;
    float fStartZoomDist = 0;
    float fLastZoom = 0;
    float fLastAngle = 0;
    float fStartAngle = 0;
    IOrderBitmapPtr fBmpCacheLastGood;
    IOrderBitmapPtr fBmpCacheUsed;
    QRectF fLastImgFrame;
    QRectF fMouseDnImgFrame;
    float fVarLengthMinRatio = 0;
    float fVarLengthMaxRatio = 0;
    QRectF fBeforeCropImgFrame;
    QSizeF fMinCropImgFrame;
    QTimer* fImgTimer = nullptr;
    TCtrlImageEditorActionButton* fActionUndo = nullptr;
    TCtrlImageEditorActionButton* fActionUndoAll = nullptr;
    TCtrlImageEditorActionButton* fActionRotateCrop = nullptr;
    TCtrlImageEditorActionButton* fActionRedEye = nullptr;
    TCtrlImageEditorActionButton* fDuplicateImage = nullptr;
    TCtrlImageEditorActionButton* fActionApplyCrop = nullptr;
    std::vector<TCtrlImageEditorActionBase*> fActionsList;
    TCtrlImageEditorActionButton* fActionFitInFillIn = nullptr;
    TCtrlImageEditorActionSlide* fActionRotateFine = nullptr;
    TCtrlImageEditorActionSlide* fActionBrightness = nullptr;
    TCtrlImageEditorActionSlide* fActionLightness = nullptr;
    int fActionsLeftIdx = 0;
    int fActionsLeftNextIdx = -1;
    bool fInCropMode = false;
    bool fInCropModeRotateFrame = false;
    bool fInCropActivity = false;
    std::vector<TCtrlImageEditorTirageQty*> fTirageSelList;
    bool fTirageSelMade = false;
    int fTirageSelIdx = 0;
    int fTirageSelNextIdx = -1;
    bool fPanelsFolded = false;
    bool fMobilePanelLeft = false;
    bool fMobilePanelRight = false;
    // The colour effects applied to the drawn bitmap, kept for the next paint.
    QImage fColouredSource;
    qint64 fColouredSourceKey = 0;
    QString fColouredState;
    QImage fColoured;

    QPointer<QWidget> fContent;
    QPointer<QWidget> imageEditorBtnBar;
    TImageEditorSurface* imageEditorImageContainer = nullptr;
    QPointer<QWidget> imageEditorImageContainerFrame;
    QPointer<QWidget> imageEditorImageCornerLeftTop;
    QPointer<QWidget> imageEditorImageCornerLeftBottom;
    QPointer<QWidget> imageEditorImageCornerRightBottom;
    QPointer<QWidget> imageEditorImageCornerRightTop;
    QPointer<QWidget> imageEditorImageCornerCenter;
    QPointer<QWidget> imageEditorActionsLayerLeft;
    QPointer<QWidget> imageEditorActionsLayerRight;
    QPointer<QWidget> imageEditorImageActionsLayer;
    QPointer<QWidget> imageEditorPrintsActions;
    QPointer<QPushButton> imageEditorBtnMoreActions;
    QPointer<QPushButton> imageEditorBtnMoreSizes;
    QPointer<QPushButton> imageEditorBtnImgPrev;
    QPointer<QPushButton> imageEditorBtnImgNext;
    QPointer<QPushButton> imageEditorBtnExit;
    QPointer<QPushButton> imageEditorBtnGoBack;
    QPointer<QPushButton> imageEditorPanelHideLeft;
    QPointer<QPushButton> imageEditorPanelHideRight;
    QPointer<QWidget> imageEditorImageInfo;
    QPointer<QWidget> imageEditorMobileBtnBar;
    QPointer<QWidget> imageEditorMobileBtnBarCont;
    QPointer<QToolButton> ButtonimageEditorMobileRotate;
    QPointer<QToolButton> ButtonimageEditorMobileCrop;
    QPointer<QToolButton> ButtonimageEditorMobileMoreTools;
    QPointer<QToolButton> ButtonimageEditorMobileAddPrint;
    QPointer<QToolButton> ButtonimageEditorMobileRotateCrop;
    QPointer<QToolButton> ButtonimageEditorMobileChangeImage;
};

// The drawing area: paints the picture behind the frame, dimmed outside it,
// and passes the pointer, wheel and gestures to the editor.
class TImageEditorSurface : public QWidget, public IOrderBitmapNotif {
    Q_OBJECT
public:
    TImageEditorSurface(TCtrlImageEditor* editor, QWidget* parent);
    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TCtrlImageEditor* fEditor;
};
