/*
 * Edits one picture on a whole panel: the host behind fEditorInfo supplies the current item, and
 * the tools write straight into that item's effects. The drawing area forwards paint, pointer and
 * gesture events to the editor; an edit changes the effects, then goes through imageZoomChanged or
 * imageEffectsChanged to repaint, mark the order dirty and restart the cache timer. Painting also
 * computes the frame, so hit tests and crops depend on the fLastImgFrame left by the last paint.
 * Cropping is a mode that works on that frame alone until it is applied. For prints, a second
 * column offers rows of print sizes.
 */
#include "design/editor/CtrlImageEditor.h"

#include "design/editor/CtrlImageEditorTirageQty.h"
#include "foundation/core/Guard.h"
#include "foundation/image/ImageTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/sources/DataSourceImg.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/core/PrintOrder.h"
#include "order/effects/ImageEffects.h"
#include "order/effects/PrintOrderEffects.h"
#include "order/images/OrderImageBase.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/prints/ImageTirageGroupData.h"
#include "order/products/Product.h"
#include "order/products/TirageProduct.h"
#include "platform/gui/GlyphIcon.h"
#include "platform/gui/StyleLookup.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "order/catalog/CatalogLists.h"
#include "order/workflow/WorkflowDataProducts.h"
#include "steps/workflow/WorkflowDataPrint.h"

#include <QEvent>
#include <QGestureEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const TLangText ltxtEditPhoto(QStringLiteral("Edit Photo"));
const TLangText ltxtUndo(QStringLiteral("Undo"));
const TLangText ltxtApplyCrop(QStringLiteral("Apply Crop"));
const TLangText ltxtRotate(QStringLiteral("Rotate"));
const TLangText ltxtRotateCrop(QStringLiteral("Rotate Crop"));
const TLangText ltxtFitInFillIn(QStringLiteral("Fit In / Fill In"));
const TLangText ltxtDuplicateImage(QStringLiteral("Duplicate Image"));
const TLangText ltxtFixRedEye(QStringLiteral("Fix Red Eye"));
const TLangText ltxtFixRedEyeOn(QStringLiteral("Fix Red Eye (ON)"));
const TLangText ltxtBlackAndWhite(QStringLiteral("Black & White"));
const TLangText ltxtSepia(QStringLiteral("Sepia"));
const TLangText ltxtFade(QStringLiteral("Fade"));
const TLangText ltxtBrightness(QStringLiteral("Brightness"));
const TLangText ltxtUndoAll(QStringLiteral("Undo All"));
const TLangText ltxtCrop(QStringLiteral("Crop"));
const TLangText ltxtMoreTools(QStringLiteral("More Tools"));
const TLangText ltxtAddPrint(QStringLiteral("Add Print"));
const TLangText ltxtChangeImage(QStringLiteral("Change Image"));
const TLangText ltxtChangeToPhoto(QStringLiteral("Change to photo:"));
const TLangText ltxtImageInformation(QStringLiteral("Image information"));
const TLangText ltxtFilm(QStringLiteral("Film:"));
const TLangText ltxtPPI(QStringLiteral("PPI:"));
const TLangText ltxtQuality(QStringLiteral("Quality:"));
const TLangText ltxtSize(QStringLiteral("Size:"));
const TLangText ltxtPoor(QStringLiteral("Poor"));
const TLangText ltxtAverage(QStringLiteral("Average"));
const TLangText ltxtGood(QStringLiteral("Good"));
const TLangText ltxtMoreActions(QStringLiteral("More actions"));
const TLangText ltxtMoreSizes(QStringLiteral("More sizes"));
const TLangText ltxtPrevious(QStringLiteral("Previous"));
const TLangText ltxtNext(QStringLiteral("Next"));
const TLangText ltxtClose(QStringLiteral("Close"));
const TLangText ltxtGoBack(QStringLiteral("Back"));

constexpr int PanelWidth = 250;
constexpr int BarHeight = 64;
// The mobile bar puts 6 above and 6 below its inner strip, which leaves 76 - 12 = 64 for floating
// buttons of 60. A taller button needs a larger value here.
constexpr int MobileBarHeight = 76;

// Material icon glyphs.
constexpr ushort GlyphRotateLeft = 0xe419;
constexpr ushort GlyphCropRotate = 0xe437;
constexpr ushort GlyphAspect = 0xe85b;
constexpr ushort GlyphCopy = 0xe14d;
constexpr ushort GlyphEye = 0xe417;
constexpr ushort GlyphPalette = 0xe40a;
constexpr ushort GlyphRotateFine = 0xe41a;
constexpr ushort GlyphBrightness = 0xe3ac;
constexpr ushort GlyphUndo = 0xe166;
constexpr ushort GlyphCrop = 0xe3be;
constexpr ushort GlyphImage = 0xe3f4;
constexpr ushort GlyphMore = 0xe5cf;
constexpr ushort GlyphPrev = 0xe5cb;
constexpr ushort GlyphNext = 0xe5cc;
constexpr ushort GlyphClose = 0xe5cd;
constexpr ushort GlyphBack = 0xe5c4;
constexpr ushort GlyphAddPhoto = 0xe146;
constexpr ushort GlyphTune = 0xe429;

// RealMod(a, m) = a - trunc(a/m)*m, plus m when that is negative.
float realMod(float a, float m)
{
    // The truncated quotient keeps the sign of a, so the remainder can be negative and is lifted
    // once. For m = 360, an a of -90 gives -90 and then 270; an a of -450 loses one whole turn,
    // gives -90 and also ends at 270. The rotation slide relies on this to show 0 to 359 for a
    // negated angle.
    float r = a - std::trunc(a / m) * m;
    if (r < 0)
        r += m;
    return r;
}

QWidget* namedWidget(const char* name, QWidget* parent, const QString& style = QString())
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    // Without a style the widget is a bare container: it gets no style lookup and no styled
    // background, so what lies behind it shows through.
    if (!style.isEmpty()) {
        platform::setStyleLookup(widget, style);
        widget->setAttribute(Qt::WA_StyledBackground);
    }
    return widget;
}

QPushButton* namedButton(const char* name, QWidget* parent, QChar glyph, const QString& text, const QString& style)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // The buttons never take the keyboard focus, so a click leaves it where it was.
    button->setFocusPolicy(Qt::NoFocus);
    platform::setStyleLookup(button, style);
    platform::setGlyphIcon(button, glyph, 22);
    return button;
}

QLabel* infoLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

// ---- drawing area ----------------------------------------------------------------------

TImageEditorSurface::TImageEditorSurface(TCtrlImageEditor* editor, QWidget* parent) : QWidget(parent), fEditor(editor)
{
    setObjectName(QStringLiteral("imageEditorImageContainer"));
    // Moves must arrive with no button pressed as well, because mouseMove then runs the hit test
    // that sets the cursor over corners and picture.
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt sends QEvent::Gesture only to a widget that has grabbed the gesture; without this the
    // pinch branch in event() would not be reached.
    grabGesture(Qt::PinchGesture);
}

void TImageEditorSurface::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    // The cache tells controls on the main thread.
    update();
}

bool TImageEditorSurface::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            guarded("TCtrlImageEditor.imageEditorImageContainerGesture", [&] {
                // One pinch can report a turn and a scale in the same event, so both flags are
                // tested and both handlers may run. The scale is passed as a distance in percent
                // of the start: a total factor of 1.2 becomes 120. gestureZoom only uses ratios of
                // these distances, so the 100 cancels out.
                const bool begin = pinch->state() == Qt::GestureStarted;
                if (pinch->changeFlags() & QPinchGesture::RotationAngleChanged)
                    fEditor->gestureRotate(begin, float(pinch->totalRotationAngle()));
                if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                    fEditor->gestureZoom(begin, float(pinch->totalScaleFactor() * 100));
            });
            gestures->accept(pinch);
            return true;
        }
    }
    // A gesture event without a pinch, like other events, goes on to the base class, which also
    // dispatches the paint, mouse and wheel handlers below.
    return QWidget::event(event);
}

void TImageEditorSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fEditor->paintSurface(painter, size());
}

void TImageEditorSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    guarded("TCtrlImageEditor.imageEditorImageContainerResize", [this] { fEditor->surfaceResized(); });
}

void TImageEditorSurface::mousePressEvent(QMouseEvent* event)
{
    guarded("TCtrlImageEditor.imageEditorImageContainerMouseDown", [&] { fEditor->mouseDown(event->position()); });
}

void TImageEditorSurface::mouseMoveEvent(QMouseEvent* event)
{
    guarded("TCtrlImageEditor.imageEditorImageContainerMouseMove", [&] { fEditor->mouseMove(event->position()); });
}

void TImageEditorSurface::mouseReleaseEvent(QMouseEvent*)
{
    guarded("TCtrlImageEditor.imageEditorImageContainerMouseUp", [&] { fEditor->mouseUp(); });
}

void TImageEditorSurface::leaveEvent(QEvent*)
{
    // Leaving the surface ends a drag just as a release does, so that later moves without a button
    // are not taken for dragging.
    guarded("TCtrlImageEditor.imageEditorImageContainerMouseLeave", [&] { fEditor->mouseUp(); });
}

void TImageEditorSurface::wheelEvent(QWheelEvent* event)
{
    // The vertical delta wins; the horizontal one is used when the vertical is 0, as a wheel event
    // may carry only a horizontal move. Only the sign matters to mouseWheel, so a large delta
    // still makes a single step.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta == 0)
        return;
    guarded("TCtrlImageEditor.imageEditorImageContainerMouseWheel",
            [&] { fEditor->mouseWheel(delta, event->modifiers()); });
    event->accept();
}

// ---- editor ----------------------------------------------------------------------------

TCtrlImageEditor::TCtrlImageEditor(IMainFrame* mainFrame, ICtrlImageEditorPtr editorInfo)
    : TCtrlPopupHard(mainFrame, editorInfo ? editorInfo->ImageEditorPanel() : nullptr), fEditorInfo(std::move(editorInfo))
{
}

TCtrlImageEditor::~TCtrlImageEditor()
{
    actionsFree();
    delete fContent;
}

std::shared_ptr<TCtrlImageEditor> TCtrlImageEditor::Open(IMainFrame* mainFrame, const ICtrlImageEditorPtr& editorInfo)
{
    // The editor is created under shared ownership and handed to the main frame as a popup.
    // mobileChangeImageClick depends on that ownership, since it calls shared_from_this.
    auto editor = ctrlCreate<TCtrlImageEditor>(mainFrame, editorInfo);
    mainFrame->popupAdd(editor);
    return editor;
}

TImageWithEffects* TCtrlImageEditor::getEffectsImage()
{
    // The item is asked of the host at each use and not kept, because the host can switch it at
    // any time through next, previous or a selection. The answer may be null, and the tools then
    // do nothing.
    return fEditorInfo ? fEditorInfo->getCurrentImageData() : nullptr;
}

TImageEffects* TCtrlImageEditor::getEffects()
{
    TImageWithEffects* item = getEffectsImage();
    return item ? item->GetImageEffects() : nullptr;
}

bool TCtrlImageEditor::ForPrints()
{
    return fEditorInfo && fEditorInfo->IsImageEditorForPrints();
}

bool TCtrlImageEditor::ActionOk(const QString& featureName)
{
    return fMain->isQDRfeatureOk(featureName);
}

TOrderImageBase* TCtrlImageEditor::getSelectedOrderImg()
{
    // The host's own choice of picture comes first; the picture of the current item is only the
    // fallback when the host gives none. The result is null when there is neither.
    if (fEditorInfo)
        if (TOrderImageBase* img = fEditorInfo->getCurrentOrderImg())
            return img;
    TImageWithEffects* item = getEffectsImage();
    return item ? item->GetImage() : nullptr;
}

TThreadTaskQueueBase* TCtrlImageEditor::bitmapTaskQueue()
{
    IWorkflowDataSourcePtr source = WorkflowDataSourceOf(fMain);
    return source ? source->getBitmapTaskQueue() : nullptr;
}

// ---- form ------------------------------------------------------------------------------

void TCtrlImageEditor::buildForm()
{
    fContent = namedWidget("imageEditorContent", fbg, QStringLiteral("panelimageeditor"));
    // The drawing area is created before the side panels and the bars. Qt stacks later siblings
    // above earlier ones, and the mobile design needs this order: there the panels lie over a
    // drawing area that takes the full width.
    imageEditorImageContainer = new TImageEditorSurface(this, fContent);
    imageEditorImageContainerFrame = namedWidget("imageEditorImageContainerFrame", imageEditorImageContainer,
                                                 QStringLiteral("imageeditorframe"));
    // The frame and its markers are child widgets on top of the drawing area. They let the mouse
    // through, so that the surface itself receives presses on them and calcHitTest decides what
    // was hit.
    imageEditorImageContainerFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto marker = [this](const char* name, const QString& style) {
        QWidget* w = namedWidget(name, imageEditorImageContainer, style);
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->resize(H, H);
        return w;
    };
    imageEditorImageCornerLeftTop = marker("imageEditorImageCornerLeftTop", QStringLiteral("imageeditorcorner"));
    imageEditorImageCornerLeftBottom = marker("imageEditorImageCornerLeftBottom", QStringLiteral("imageeditorcorner"));
    imageEditorImageCornerRightBottom = marker("imageEditorImageCornerRightBottom", QStringLiteral("imageeditorcorner"));
    imageEditorImageCornerRightTop = marker("imageEditorImageCornerRightTop", QStringLiteral("imageeditorcorner"));
    imageEditorImageCornerCenter = marker("imageEditorImageCornerCenter", QStringLiteral("imageeditorcentre"));
    // The centre marker is smaller than the corner handles. markersPlace centres each marker by
    // its own size, so sizes may differ freely.
    imageEditorImageCornerCenter->resize(16, 16);

    imageEditorActionsLayerLeft = namedWidget("imageEditorActionsLayerLeft", fContent, QStringLiteral("panelimageeditorside"));
    imageEditorImageActionsLayer = namedWidget("imageEditorImageActionsLayer", imageEditorActionsLayerLeft);
    imageEditorBtnMoreActions = namedButton("imageEditorBtnMoreActions", imageEditorActionsLayerLeft,
                                            QChar(GlyphMore), ltxtMoreActions.Text(), QStringLiteral("buttonimageeditormore"));
    imageEditorActionsLayerRight = namedWidget("imageEditorActionsLayerRight", fContent, QStringLiteral("panelimageeditorside"));
    imageEditorImageInfo = namedWidget("imageEditorImageInfo", imageEditorActionsLayerRight, QStringLiteral("panelimageeditorinfo"));
    {
        auto* grid = new QGridLayout(imageEditorImageInfo);
        grid->setContentsMargins(14, 10, 14, 10);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(4);
        QLabel* title = infoLabel("title", imageEditorImageInfo);
        title->setWordWrap(true);
        grid->addWidget(title, 0, 0, 1, 2);
        // The second name of each pair is the value label, the first its caption.
        // imageEditorImageInfoUpdate finds the labels by these object names, so a name changed
        // here must be changed there as well.
        const char* const parts[][2] = {{"labelImgName", "imgName"}, {"labelImgDPI", "imgDPI"},
                                        {"labelImgQuality", "imgQuality"}, {"labelImgSize", "imgSize"}};
        int row = 1;
        for (const auto& part : parts) {
            grid->addWidget(infoLabel(part[0], imageEditorImageInfo), row, 0);
            QLabel* value = infoLabel(part[1], imageEditorImageInfo);
            value->setTextInteractionFlags(Qt::NoTextInteraction);
            grid->addWidget(value, row, 1);
            ++row;
        }
        grid->setColumnStretch(1, 1);
    }
    imageEditorPrintsActions = namedWidget("imageEditorPrintsActions", imageEditorActionsLayerRight);
    imageEditorBtnMoreSizes = namedButton("imageEditorBtnMoreSizes", imageEditorActionsLayerRight, QChar(GlyphMore),
                                          ltxtMoreSizes.Text(), QStringLiteral("buttonimageeditormore"));

    imageEditorPanelHideLeft = namedButton("imageEditorPanelHideLeft", fContent, QChar(GlyphPrev), QString(),
                                           QStringLiteral("buttoncarretleftright"));
    imageEditorPanelHideRight = namedButton("imageEditorPanelHideRight", fContent, QChar(GlyphNext), QString(),
                                            QStringLiteral("buttoncarretrightleft"));

    imageEditorBtnBar = namedWidget("imageEditorBtnBar", fContent, QStringLiteral("panelimageeditorbar"));
    auto* bar = new QHBoxLayout(imageEditorBtnBar);
    bar->setObjectName(QStringLiteral("imageEditorBtnBarLayout"));
    bar->setContentsMargins(16, 8, 16, 8);
    bar->setSpacing(12);
    imageEditorBtnGoBack = namedButton("imageEditorBtnGoBack", imageEditorBtnBar, QChar(GlyphBack), ltxtGoBack.Text(),
                                       QStringLiteral("buttonimageeditorbar"));
    imageEditorBtnImgPrev = namedButton("imageEditorBtnImgPrev", imageEditorBtnBar, QChar(GlyphPrev),
                                        ltxtPrevious.Text(), QStringLiteral("buttonimageeditorbar"));
    imageEditorBtnImgNext = namedButton("imageEditorBtnImgNext", imageEditorBtnBar, QChar(GlyphNext), ltxtNext.Text(),
                                        QStringLiteral("buttonimageeditorbar"));
    // The right-to-left direction puts the arrow after the word, so that it points away from the
    // text on the side of the next picture.
    imageEditorBtnImgNext->setLayoutDirection(Qt::RightToLeft);
    imageEditorBtnExit = namedButton("imageEditorBtnExit", imageEditorBtnBar, QChar(GlyphClose), ltxtClose.Text(),
                                     QStringLiteral("buttonimageeditorbar"));
    imageEditorBtnExit->setProperty("primary", true);
    bar->addWidget(imageEditorBtnGoBack);
    bar->addStretch(1);
    bar->addWidget(imageEditorBtnImgPrev);
    bar->addWidget(imageEditorBtnImgNext);
    bar->addStretch(1);
    bar->addWidget(imageEditorBtnExit);

    imageEditorMobileBtnBarCont = namedWidget("imageEditorMobileBtnBarCont", fContent, QStringLiteral("panelimageeditorbar"));
    imageEditorMobileBtnBar = namedWidget("imageEditorMobileBtnBar", imageEditorMobileBtnBarCont);
    auto* mobileBar = new QHBoxLayout(imageEditorMobileBtnBar);
    mobileBar->setContentsMargins(0, 0, 10, 0);
    mobileBar->setSpacing(10);
    // Each floating button is 60 square, with a spacing of 10 between them; layoutParts counts on
    // both figures when it fits the strip to the visible buttons.
    auto floating = [&](const char* name, ushort glyph, const TLangText& text) {
        auto* b = new QToolButton(imageEditorMobileBtnBar);
        b->setObjectName(QLatin1String(name));
        b->setText(text.Text());
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        platform::setStyleLookup(b, QStringLiteral("btnfloatinglowsubtitle"));
        platform::setGlyphIcon(b, QChar(glyph), 24);
        b->setFixedSize(60, 60);
        mobileBar->addWidget(b);
        return b;
    };
    ButtonimageEditorMobileRotate = floating("ButtonimageEditorMobileRotate", GlyphRotateLeft, ltxtRotate);
    ButtonimageEditorMobileCrop = floating("ButtonimageEditorMobileCrop", GlyphCrop, ltxtCrop);
    ButtonimageEditorMobileMoreTools = floating("ButtonimageEditorMobileMoreTools", GlyphTune, ltxtMoreTools);
    ButtonimageEditorMobileAddPrint = floating("ButtonimageEditorMobileAddPrint", GlyphAddPhoto, ltxtAddPrint);
    ButtonimageEditorMobileRotateCrop = floating("ButtonimageEditorMobileRotateCrop", GlyphCropRotate, ltxtRotateCrop);
    ButtonimageEditorMobileChangeImage = floating("ButtonimageEditorMobileChangeImage", GlyphImage, ltxtChangeImage);

    // Connects a button to a member function and runs it through guarded, under a context name of
    // its own. The bar and floating buttons all go this way; the action buttons of the left column
    // get their handler in actionsCreate.
    auto connectClick = [this](QAbstractButton* button, const char* context, void (TCtrlImageEditor::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, context, handler] { guarded(context, [&] { (this->*handler)(); }); });
    };
    connectClick(imageEditorBtnMoreActions, "TCtrlImageEditor.imageEditorBtnMoreActionsClick",
                 &TCtrlImageEditor::imageEditorBtnMoreActionsClick);
    connectClick(imageEditorBtnMoreSizes, "TCtrlImageEditor.imageEditorBtnMoreSizesClick",
                 &TCtrlImageEditor::imageEditorBtnMoreSizesClick);
    connectClick(imageEditorBtnImgPrev, "TCtrlImageEditor.imageEditorBtnImgPrevClick",
                 &TCtrlImageEditor::imageEditorBtnImgPrevClick);
    connectClick(imageEditorBtnImgNext, "TCtrlImageEditor.imageEditorBtnImgNextClick",
                 &TCtrlImageEditor::imageEditorBtnImgNextClick);
    connectClick(imageEditorBtnExit, "TCtrlImageEditor.imageEditorExitClick", &TCtrlImageEditor::Close);
    connectClick(imageEditorBtnGoBack, "TCtrlImageEditor.imageEditorGoBackClick", &TCtrlImageEditor::Close);
    connectClick(imageEditorPanelHideLeft, "TCtrlImageEditor.imageEditorPanelHideLeftClick",
                 &TCtrlImageEditor::imageEditorPanelHideLeftClick);
    connectClick(imageEditorPanelHideRight, "TCtrlImageEditor.imageEditorPanelHideRightClick",
                 &TCtrlImageEditor::imageEditorPanelHideRightClick);
    connectClick(ButtonimageEditorMobileRotate, "TCtrlImageEditor.mobileRotateClick", &TCtrlImageEditor::rotateClick);
    connectClick(ButtonimageEditorMobileCrop, "TCtrlImageEditor.mobileCropClick", &TCtrlImageEditor::mobileCropClick);
    connectClick(ButtonimageEditorMobileMoreTools, "TCtrlImageEditor.mobileMoreToolsClick",
                 &TCtrlImageEditor::mobileMoreToolsClick);
    connectClick(ButtonimageEditorMobileAddPrint, "TCtrlImageEditor.mobileAddPrintClick",
                 &TCtrlImageEditor::mobileAddPrintClick);
    connectClick(ButtonimageEditorMobileRotateCrop, "TCtrlImageEditor.rotateFrameClick",
                 &TCtrlImageEditor::rotateFrameClick);
    connectClick(ButtonimageEditorMobileChangeImage, "TCtrlImageEditor.mobileChangeImageClick",
                 &TCtrlImageEditor::mobileChangeImageClick);
    // The content covers the background panel. Without one it starts at 800 by 600, which gives
    // the layout usable sizes to work with.
    fContent->setGeometry(fbg ? fbg->rect() : QRect(0, 0, 800, 600));
    fContent->show();
}

void TCtrlImageEditor::layoutParts()
{
    // Places the panels, bars and drawing area for the current design. It sets only the columns'
    // outer sizes, so actionsLeftPlace and tirageSelectionPlace must run after it to fill them.
    // When it changes the size of the drawing area, the resize event ends in surfaceResized, which
    // cancels a crop in progress.
    if (!fContent)
        return;
    if (fbg)
        fContent->setGeometry(fbg->rect());
    const QRect r = fContent->rect();
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    const bool prints = ForPrints();
    int bottom = r.height();
    if (mobile) {
        // The floating buttons, the bar fitted to the visible ones.
        int shown = 0;
        // isHidden tells whether the button itself was hidden, even while its parents are not on
        // screen yet; isVisible would count none during opening. OnOpen must therefore choose the
        // buttons before it calls this method.
        for (QToolButton* b : {ButtonimageEditorMobileRotate.data(), ButtonimageEditorMobileCrop.data(),
                               ButtonimageEditorMobileMoreTools.data(), ButtonimageEditorMobileAddPrint.data(),
                               ButtonimageEditorMobileRotateCrop.data(), ButtonimageEditorMobileChangeImage.data()})
            shown += b && !b->isHidden() ? 1 : 0;
        // Each button takes 60 plus a gap of 10, and 10 more are spare. Prints show five buttons,
        // so the strip is 5 * 70 + 10 = 360 wide; the other items show four and need 290. A
        // narrower panel limits the strip to its own width.
        const int barWidth = std::min(r.width(), shown * 70 + 10);
        imageEditorMobileBtnBarCont->setGeometry(0, r.height() - MobileBarHeight, r.width(), MobileBarHeight);
        imageEditorMobileBtnBar->setGeometry((r.width() - barWidth) / 2, 6, barWidth, MobileBarHeight - 12);
        bottom -= MobileBarHeight;
        // A mobile side panel leaves 100 of the picture uncovered: on a panel 400 wide it is 300
        // wide, the left one from 0 and the right one from 100. A tap on the uncovered part
        // reaches mouseDown, which closes the panel.
        const int panelWidth = std::max(0, r.width() - 100);
        imageEditorActionsLayerLeft->setGeometry(0, 0, panelWidth, bottom);
        imageEditorActionsLayerRight->setGeometry(r.width() - panelWidth, 0, panelWidth, bottom);
        imageEditorActionsLayerLeft->setVisible(fMobilePanelLeft);
        imageEditorActionsLayerRight->setVisible(fMobilePanelRight && prints);
        imageEditorImageContainer->setGeometry(0, 0, r.width(), bottom);
    } else {
        imageEditorBtnBar->setGeometry(0, r.height() - BarHeight, r.width(), BarHeight);
        bottom -= BarHeight;
        // Folding moves the columns out of the panel and gives their room to the drawing area.
        // With a width of 1200 the area runs from 250 to 950 while the columns are open, and from
        // 0 to 1200 when they are folded.
        const int leftX = fPanelsFolded ? -PanelWidth : 0;
        const int rightX = fPanelsFolded ? r.width() : r.width() - PanelWidth;
        imageEditorActionsLayerLeft->setGeometry(leftX, 0, PanelWidth, bottom);
        imageEditorActionsLayerRight->setGeometry(rightX, 0, PanelWidth, bottom);
        imageEditorActionsLayerLeft->setVisible(!fPanelsFolded);
        imageEditorActionsLayerRight->setVisible(!fPanelsFolded);
        const int surfaceLeft = leftX + PanelWidth;
        const int surfaceRight = rightX;
        imageEditorImageContainer->setGeometry(surfaceLeft, 0, std::max(0, surfaceRight - surfaceLeft), bottom);
        imageEditorPanelHideLeft->setGeometry(surfaceLeft, bottom / 2 - 28, 28, 56);
        imageEditorPanelHideRight->setGeometry(surfaceRight - 28, bottom / 2 - 28, 28, 56);
        // The two fold buttons overlap the edges of the drawing area and are raised so that it
        // does not cover them.
        imageEditorPanelHideLeft->raise();
        imageEditorPanelHideRight->raise();
    }
    // The columns.
    const QRect left = imageEditorActionsLayerLeft->rect();
    imageEditorImageActionsLayer->setGeometry(0, 0, left.width(), left.height());
    imageEditorBtnMoreActions->setGeometry(10, left.height() - 50, left.width() - 20, 40);
    imageEditorBtnMoreActions->raise();
    const QRect right = imageEditorActionsLayerRight->rect();
    const int infoHeight = 150;
    imageEditorImageInfo->setGeometry(10, 10, right.width() - 20, infoHeight);
    // The mobile design has no information panel: the sizes start at the top.
    const int printsTop = mobile ? 10 : infoHeight + 20 + 10;
    // The print rows start below the information panel, at 150 + 30 = 180, or at 10 in the mobile
    // design. The height stops 20 above the bottom and never goes negative on a low panel.
    imageEditorPrintsActions->setGeometry(0, printsTop, right.width(), std::max(0, right.height() - printsTop - 20));
    imageEditorBtnMoreSizes->setGeometry(10, right.height() - 50, right.width() - 20, 40);
    imageEditorBtnMoreSizes->raise();
}

// ---- opening and closing ----------------------------------------------------------------

void TCtrlImageEditor::OnOpen(IMainFrame* mainFrame)
{
    buildForm();
    TCtrlPopupHard::OnOpen(mainFrame);
    // The breadcrumb's state is saved before it is hidden; OnClose puts this same value back, so a
    // breadcrumb that was hidden already stays hidden.
    fWorkflowBreadcrumbVisibleBck = mainFrame->getWorkflowBreadCrumbVisible();
    mainFrame->setWorkflowBreadCrumbVisible(false);
    const bool mobile = mainFrame->QDRdesign() == qdrd_mobile;
    const bool prints = ForPrints();
    if (mobile) {
        // Prints can add a size and turn the crop, while other items can change their picture; the
        // two sets of floating buttons exclude each other. The choice must precede layoutParts,
        // which counts the buttons that are not hidden.
        ButtonimageEditorMobileAddPrint->setVisible(prints);
        ButtonimageEditorMobileRotateCrop->setVisible(prints);
        ButtonimageEditorMobileChangeImage->setVisible(!prints);
        imageEditorBtnGoBack->hide();
        imageEditorBtnBar->hide();
        imageEditorPanelHideLeft->hide();
        imageEditorPanelHideRight->hide();
        imageEditorImageInfo->hide();
        imageEditorMobileBtnBarCont->show();
        fMobilePanelLeft = fMobilePanelRight = false;
    } else {
        imageEditorPanelHideLeft->show();
        imageEditorPanelHideRight->setVisible(prints);
        imageEditorImageInfo->show();
        imageEditorBtnGoBack->show();
        imageEditorMobileBtnBarCont->hide();
        // The desktop design always shows the corner handles, since dragging one starts a crop.
        // The mobile design shows them in crop mode only, see imageEditorBtnBarVisible.
        for (QWidget* corner : {imageEditorImageCornerLeftTop.data(), imageEditorImageCornerLeftBottom.data(),
                                imageEditorImageCornerRightBottom.data(), imageEditorImageCornerRightTop.data()})
            corner->show();
    }
    imageEditorPrintsActions->setVisible(prints);
    imageEditorBtnMoreSizes->hide();
    // The timer belongs to the content widget and goes with it. It repeats by its settings, but
    // its handler stops it first, so each start brings one invalidation.
    fImgTimer = new QTimer(fContent);
    fImgTimer->setObjectName(QStringLiteral("imageEditorImgTimer"));
    fImgTimer->setInterval(500);
    fImgTimer->setSingleShot(false);
    connect(fImgTimer, &QTimer::timeout, this,
            [this] { guarded("TCtrlImageEditor.ImgTimerInvalidateImgTimer", [this] { ImgTimerInvalidateImgTimer(); }); });
    actionsCreate();
    // The columns must have their sizes before anything is placed in them: actionsLeftPlace and
    // tirageSelectionPlace read the widths and heights set here. The action buttons exist by now,
    // but they were created hidden, apart from Undo.
    layoutParts();
    if (prints)
        tirageSelectionMake();
    actionsLeftPlace();
    btnStatesUpdate();
    imageEditorBtnBarVisible(true);
    btnNaviUpdate();
    imageEditorImageInfoUpdate();
    tirageSelectionPlace();
}

void TCtrlImageEditor::OnClose()
{
    try {
        // The order of these steps matters. Applying a crop is an edit and starts the cache timer,
        // so it comes before the timer is checked. A timer still running is then served at once,
        // since it will not fire after closing; the item's cached rendering would otherwise stay
        // as it was before the last edits.
        cropApply();
        if (fImgTimer && fImgTimer->isActive())
            ImgTimerInvalidateImgTimer();
        // The bitmap cache knows the drawing area as a user of its bitmaps and must hear that it
        // goes before the widget is deleted.
        if (imageEditorImageContainer)
            fMain->BitmapCacheCtrlDestroyed(imageEditorImageContainer);
        fBmpCacheUsed.reset();
        fBmpCacheLastGood.reset();
        // Actions and print rows are children of the content widget, but the editor also keeps
        // plain lists of them. They are deleted and the lists emptied first, so that no list is
        // left pointing at widgets deleted with their parent.
        actionsFree();
        tirageSelectionDestroy();
        fMain->setWorkflowBreadCrumbVisible(fWorkflowBreadcrumbVisibleBck);
        delete fContent;
        imageEditorImageContainer = nullptr;
        fImgTimer = nullptr;
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlImageEditor.OnClose"), &e);
    }
    // The base class closes even when a step above has thrown; the error is traced and the rest of
    // that block is skipped.
    TCtrlPopupHard::OnClose();
}

void TCtrlImageEditor::OnGetTopBarTitle(QString& text)
{
    text = ltxtEditPhoto.Text();
}

bool TCtrlImageEditor::TopBarBtnValidClick()
{
    // The edits are already in the item's effects, so there is nothing to save here. Only a crop
    // still in progress remains, and OnClose applies or drops it.
    Close();
    return true;
}

void TCtrlImageEditor::OnPopupResize(QWidget*)
{
    // The columns get their new sizes first; the two calls after it then work out again how many
    // actions and print rows fit on a page.
    layoutParts();
    actionsLeftPlace();
    tirageSelectionPlace();
}

void TCtrlImageEditor::PanelClick(QObject*)
{
    // The editor fills its panel: a tap beside the panels only folds them away (mobile).
    mobilePanelCancel();
}

// ---- actions -----------------------------------------------------------------------------

void TCtrlImageEditor::actionsCreate()
{
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    const bool prints = ForPrints();
    QWidget* column = imageEditorImageActionsLayer;
    // Each action starts hidden; actionsLeftPlace alone decides which ones are shown on the
    // current page of the column.
    auto button = [&](const TLangText& caption, ushort glyph, void (TCtrlImageEditor::*handler)()) {
        auto* b = new TCtrlImageEditorActionButton(caption, QChar(glyph), [this, handler] { (this->*handler)(); }, column);
        b->hide();
        return b;
    };
    fActionUndo = button(ltxtUndo, GlyphUndo, &TCtrlImageEditor::undoClick);
    fActionUndo->setObjectName(QStringLiteral("imageEditorActionUndo"));
    fActionUndo->SetTopMargin(0);
    fActionUndo->setGeometry(10, 10, column->width() - 20, fActionUndo->ActionHeight());
    fActionUndo->show();
    fActionApplyCrop = button(ltxtApplyCrop, GlyphCrop, &TCtrlImageEditor::applyCropClick);
    fActionApplyCrop->setObjectName(QStringLiteral("imageEditorActionApplyCrop"));
    fActionApplyCrop->setProperty("primary", true);
    fActionsList.clear();
    // The order of the add calls is the order in the column. An action that is not created for
    // this design, item or feature set leaves its member null, which is why the rest of the editor
    // tests these members before use.
    auto add = [&](TCtrlImageEditorActionBase* action, const char* name) {
        action->setObjectName(QLatin1String(name));
        fActionsList.push_back(action);
    };
    if (!mobile)
        add(button(ltxtRotate, GlyphRotateLeft, &TCtrlImageEditor::rotateClick), "imageEditorActionRotate");
    if (prints && !mobile) {
        fActionRotateCrop = button(ltxtRotateCrop, GlyphCropRotate, &TCtrlImageEditor::rotateFrameClick);
        add(fActionRotateCrop, "imageEditorActionRotateCrop");
    } else if (prints) {
        // The mobile design turns the crop from its floating button; in
        // crop mode the column still offers it.
        fActionRotateCrop = button(ltxtRotateCrop, GlyphCropRotate, &TCtrlImageEditor::rotateFrameClick);
        fActionRotateCrop->setObjectName(QStringLiteral("imageEditorActionRotateCrop"));
    }
    if (prints) {
        fActionFitInFillIn = button(ltxtFitInFillIn, GlyphAspect, &TCtrlImageEditor::fitInFillInClick);
        add(fActionFitInFillIn, "imageEditorActionFitInFillIn");
        fDuplicateImage = button(ltxtDuplicateImage, GlyphCopy, &TCtrlImageEditor::duplicateImageClick);
        add(fDuplicateImage, "imageEditorActionDuplicateImage");
        if (ActionOk(QStringLiteral("FixRedEye"))) {
            fActionRedEye = button(ltxtFixRedEye, GlyphEye, &TCtrlImageEditor::redEyeClick);
            add(fActionRedEye, "imageEditorActionRedEye");
        }
    }
    if (ActionOk(QStringLiteral("B&W")))
        add(button(ltxtBlackAndWhite, GlyphPalette, &TCtrlImageEditor::blackAndWhiteClick), "imageEditorActionBlackAndWhite");
    if (ActionOk(QStringLiteral("Sepia")))
        add(button(ltxtSepia, GlyphPalette, &TCtrlImageEditor::sepiaClick), "imageEditorActionSepia");
    // The slide shows the angle negated and brought into 0 to 359. Its first callback, which
    // lowers the value in the slides below, therefore adds a degree here: an angle of 350 is shown
    // as 10, and after AngleAdd(1) the angle of 351 is shown as 9.
    auto angleStep = [this](float step) {
        if (TImageEffects* e = getEffects()) {
            e->AngleAdd(step);
            framingCorrect();
            imageZoomChanged();
        }
    };
    fActionRotateFine = new TCtrlImageEditorActionSlide(
        ltxtRotate, QChar(GlyphRotateFine), QStringLiteral("°"), 0, 359, false, [angleStep] { angleStep(1); },
        [angleStep] { angleStep(-1); },
        [this](float value) {
            if (TImageEffects* e = getEffects()) {
                // The inverse of what btnStatesUpdate shows: a slide value of 90 stores
                // realMod(-90, 360) = 270, and an angle of 270 is shown as 90 again. Both places
                // must keep the same sign.
                e->SetAngle(realMod(-value, 360));
                framingCorrect();
                imageZoomChanged();
            }
        },
        column);
    fActionRotateFine->hide();
    add(fActionRotateFine, "imageEditorActionRotateFine");
    if (!prints && ActionOk(QStringLiteral("Fade"))) {
        auto step = [this](float delta) {
            if (TImageEffects* e = getEffects()) {
                e->LightnessAdd(delta);
                imageZoomChanged();
            }
        };
        fActionLightness = new TCtrlImageEditorActionSlide(
            ltxtFade, QChar(GlyphPalette), QStringLiteral("%"), 0, 100, true, [step] { step(-10); },
            [step] { step(10); },
            [this](float value) {
                if (TImageEffects* e = getEffects()) {
                    e->SetLightness(value);
                    imageZoomChanged();
                }
            },
            column);
        fActionLightness->hide();
        add(fActionLightness, "imageEditorActionFade");
    }
    if (ActionOk(QStringLiteral("Brightness"))) {
        auto step = [this](float delta) {
            if (TImageEffects* e = getEffects()) {
                e->BrightnessAdd(delta);
                imageZoomChanged();
            }
        };
        fActionBrightness = new TCtrlImageEditorActionSlide(
            ltxtBrightness, QChar(GlyphBrightness), QStringLiteral("%"), -100, 100, true, [step] { step(-2); },
            [step] { step(2); },
            [this](float value) {
                if (TImageEffects* e = getEffects()) {
                    e->SetBrightness(value);
                    imageZoomChanged();
                }
            },
            column);
        fActionBrightness->hide();
        add(fActionBrightness, "imageEditorActionBrightness");
    }
    // "Undo All" is added last without any condition, so the list is never empty and its last
    // entry is never skipped through its tag. The last-action test in actionsLeftPlace benefits
    // from both.
    fActionUndoAll = button(ltxtUndoAll, GlyphUndo, &TCtrlImageEditor::undoAllClick);
    add(fActionUndoAll, "imageEditorActionUndoAll");
}

void TCtrlImageEditor::actionsFree()
{
    // "Rotate Crop" stands outside the list in the mobile design.
    if (fActionRotateCrop && std::find(fActionsList.begin(), fActionsList.end(), fActionRotateCrop) == fActionsList.end())
        delete fActionRotateCrop;
    for (TCtrlImageEditorActionBase* action : fActionsList)
        delete action;
    fActionsList.clear();
    delete fActionUndo;
    delete fActionApplyCrop;
    // Every pointer is cleared and the list emptied, because this runs on closing and again from
    // the destructor; the second run then deletes nothing. An action in the list is deleted only
    // by the loop, and its own member is just a second pointer to it.
    fActionUndo = fActionUndoAll = fActionRotateCrop = fActionRedEye = fDuplicateImage = fActionApplyCrop = nullptr;
    fActionFitInFillIn = nullptr;
    fActionRotateFine = fActionBrightness = fActionLightness = nullptr;
}

TCtrlImageEditorActionBase* TCtrlImageEditor::Action(const QString& name) const
{
    for (TCtrlImageEditorActionBase* action : fActionsList)
        if (action->objectName() == name)
            return action;
    // In the mobile design "Rotate Crop" is not in the list, so it is looked up separately. Null
    // means that no action has this name.
    if (fActionRotateCrop && fActionRotateCrop->objectName() == name)
        return fActionRotateCrop;
    return nullptr;
}

void TCtrlImageEditor::actionsLeftPlace()
{
    // Fills the left column. In crop mode it offers only Undo, Rotate Crop for prints, and Apply
    // Crop. Otherwise it places one page of the list from fActionsLeftIdx on and stores in
    // fActionsLeftNextIdx where the next page starts, or -1 when the rest fits.
    if (!imageEditorImageActionsLayer || !fActionUndo)
        return;
    const int width = imageEditorImageActionsLayer->width() - 20;
    const int columnBottom = imageEditorImageActionsLayer->height() - 10;
    fActionUndo->setGeometry(10, 10, width, fActionUndo->ActionHeight());
    if (fInCropMode) {
        for (TCtrlImageEditorActionBase* action : fActionsList)
            action->hide();
        int pos = fActionUndo->y() + fActionUndo->height();
        if (fActionRotateCrop && ForPrints()) {
            fActionRotateCrop->setGeometry(10, pos + fActionRotateCrop->TopMargin(), width, fActionRotateCrop->ActionHeight());
            fActionRotateCrop->show();
            pos = fActionRotateCrop->y() + fActionRotateCrop->height();
        }
        fActionApplyCrop->setGeometry(10, pos + fActionApplyCrop->TopMargin(), width, fActionApplyCrop->ActionHeight());
        fActionApplyCrop->show();
        imageEditorBtnMoreActions->hide();
        return;
    }
    fActionApplyCrop->hide();
    // Room is kept for the "More actions" button, 40 high as layoutParts sets it, plus 20. A
    // column 600 high has its bottom at 590, so the actions of a page must end by 590 - 60 = 530.
    const int available = columnBottom - imageEditorBtnMoreActions->height() - 20;
    int pos = fActionUndo->y() + fActionUndo->height();
    fActionsLeftNextIdx = -1;
    const int count = int(fActionsList.size());
    // The list may be shorter than the remembered page start, so the column then goes back to the
    // first page.
    if (fActionsLeftIdx >= count)
        fActionsLeftIdx = 0;
    for (int i = 0; i < count && i < fActionsLeftIdx; ++i)
        fActionsList[i]->hide();
    for (int i = std::max(0, fActionsLeftIdx); i < count; ++i) {
        TCtrlImageEditorActionBase* action = fActionsList[i];
        // A tag of 1 takes an action out of the column: it is hidden and uses no room.
        // btnStatesUpdate sets it for "Fit In / Fill In".
        if (action->Tag() == 1) {
            action->hide();
            continue;
        }
        const int top = pos + action->TopMargin();
        if (top + action->ActionHeight() > available) {
            // The last action of the first page may use the room kept for the button, since no
            // button is needed if it fits. In a column 600 high, a last action ending at 560 is
            // still placed, although the limit for the others is 530. On later pages the button is
            // needed to go back, so the limit holds.
            const bool last = i == count - 1;
            if (!(last && top + action->ActionHeight() <= columnBottom && fActionsLeftIdx <= 0)) {
                fActionsLeftNextIdx = i;
                break;
            }
        }
        action->setGeometry(10, top, width, action->ActionHeight());
        action->show();
        pos = top + action->ActionHeight();
    }
    if (fActionsLeftNextIdx < 0) {
        // After the last page the button stays only if there is an earlier page to return to; a
        // list that fits on one page shows none.
        imageEditorBtnMoreActions->setVisible(fActionsLeftIdx > 0);
    } else {
        for (int i = fActionsLeftNextIdx; i < count; ++i)
            fActionsList[i]->hide();
        imageEditorBtnMoreActions->show();
    }
}

void TCtrlImageEditor::imageEditorBtnMoreActionsClick()
{
    // Goes to the next page, or back to the first one when the current page reached the end of the
    // list.
    fActionsLeftIdx = fActionsLeftNextIdx > 0 ? fActionsLeftNextIdx : 0;
    actionsLeftPlace();
}

void TCtrlImageEditor::btnStatesUpdate()
{
    // Brings the buttons and slides into line with the effects of the current item; without
    // effects they are disabled and the slides show 0. The edits call it through
    // imageEffectsChanged, and the item changes call it directly.
    TImageEffects* effects = getEffects();
    const bool with = effects != nullptr;
    const bool canUndo = with && effects->CanUndo();
    if (fActionUndo)
        fActionUndo->setEnabled((with && canUndo) || fInCropMode);
    if (fActionUndoAll)
        fActionUndoAll->setEnabled(canUndo);
    // "Duplicate Image" is offered only for a picture that has been edited, by the same test as
    // "Undo All". The loop below leaves out both, otherwise it would enable them again for any
    // item with effects.
    if (fDuplicateImage)
        fDuplicateImage->setEnabled(canUndo);
    for (TCtrlImageEditorActionBase* action : fActionsList)
        if (action != fActionUndoAll && action != fDuplicateImage)
            action->setEnabled(with);
    if (fActionRotateCrop)
        fActionRotateCrop->setEnabled(with);
    if (fActionApplyCrop)
        fActionApplyCrop->setEnabled(with);
    if (fActionRotateFine)
        fActionRotateFine->SetValue(with ? realMod(-effects->GetAngle(), 360) : 0);
    if (fActionBrightness)
        fActionBrightness->SetValue(with ? effects->GetBrightness() : 0);
    if (fActionLightness)
        fActionLightness->SetValue(with ? effects->GetLightness() : 0);
    if (fActionRedEye)
        fActionRedEye->SetStateText(with && effects->GetRedEyes() ? ltxtFixRedEyeOn.Text() : ltxtFixRedEye.Text());
    if (fActionFitInFillIn) {
        auto* print = dynamic_cast<TImageTirageData*>(getEffectsImage());
        // Prints of variable length have no "Fit In / Fill In", nor does an item without effects.
        // The column is laid out again only when the tag changes, because this runs on every step
        // of a drag.
        const int tag = (!with || (print && print->IsVariableLength())) ? 1 : 0;
        if (tag != fActionFitInFillIn->Tag()) {
            fActionFitInFillIn->SetTag(tag);
            actionsLeftPlace();
        }
    }
}

void TCtrlImageEditor::btnNaviUpdate()
{
    if (imageEditorBtnImgPrev)
        imageEditorBtnImgPrev->setEnabled(fEditorInfo && fEditorInfo->hasPreviousImageData());
    if (imageEditorBtnImgNext)
        imageEditorBtnImgNext->setEnabled(fEditorInfo && fEditorInfo->hasNextImageData());
}

void TCtrlImageEditor::imageEditorBtnBarVisible(bool visible)
{
    // Crop mode calls this with false and its end with true. On the desktop it hides the
    // navigation, the close button and the print rows, so that the item cannot be switched from
    // here halfway through a crop. The centre marker only gets fainter.
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    if (!mobile) {
        for (QWidget* w : {static_cast<QWidget*>(imageEditorBtnImgPrev), static_cast<QWidget*>(imageEditorBtnImgNext),
                           static_cast<QWidget*>(imageEditorBtnExit)})
            if (w)
                w->setVisible(visible);
        if (ForPrints() && imageEditorPrintsActions) {
            imageEditorPrintsActions->setVisible(visible);
            // No "More sizes" under a hidden print column. Rows being made
            // again for another item are laid out by whoever makes them.
            if (visible && fTirageSelMade)
                tirageSelectionPlace();
            else if (imageEditorBtnMoreSizes)
                imageEditorBtnMoreSizes->hide();
        }
    }
    if (imageEditorImageCornerCenter) {
        imageEditorImageCornerCenter->setProperty("markerOpacity", visible ? 0.7 : 0.4);
        imageEditorImageCornerCenter->setWindowOpacity(visible ? 0.7 : 0.4);
    }
    if (mobile)
        for (QWidget* corner : {imageEditorImageCornerLeftTop.data(), imageEditorImageCornerLeftBottom.data(),
                                imageEditorImageCornerRightBottom.data(), imageEditorImageCornerRightTop.data()})
            if (corner)
                corner->setVisible(!visible);
}

// ---- edits -------------------------------------------------------------------------------

void TCtrlImageEditor::framingCorrect()
{
    // Lets the effects adjust their framing to the current item. The tools call it after changing
    // angle, zoom, offset or frame rotation and before the repaint, so that the picture is not
    // painted with the uncorrected values.
    if (TImageEffects* effects = getEffects())
        effects->framingCorrect(fMain, getEffectsImage());
}

void TCtrlImageEditor::imageZoomChanged()
{
    // Adds a refresh of the information panel to imageEffectsChanged. Dragging the picture and
    // turning it by a gesture call imageEffectsChanged alone and so leave the panel's labels
    // untouched during the movement.
    imageEffectsChanged();
    imageEditorImageInfoUpdate();
}

void TCtrlImageEditor::imageEffectsChanged()
{
    if (imageEditorImageContainer)
        imageEditorImageContainer->update();
    btnStatesUpdate();
    // Each change restarts the 500 ms, so a drag with many moves brings one cache invalidation,
    // half a second after the last move. The editor's own view does not wait for it, as the
    // repaint above reads the effects directly.
    if (fImgTimer) {
        fImgTimer->stop();
        fImgTimer->start(500);
    }
    if (TPrintOrder* order = fMain->GetOrder())
        order->SetDirty();
    if (fEditorInfo)
        fEditorInfo->currentImageSizeChanged();
}

void TCtrlImageEditor::ImgTimerInvalidateImgTimer()
{
    try {
        // Stops the repeating timer first, then drops what the item has cached. OnClose also calls
        // this directly; errors are caught here so that the rest of its cleanup still runs.
        if (fImgTimer)
            fImgTimer->stop();
        if (TImageWithEffects* item = getEffectsImage()) {
            debugTrace(QStringLiteral("TCtrlImageEditor.ImgTimerInvalidateImgTimer called"));
            item->CacheInvalidate(nullptr);
            if (imageEditorImageContainer)
                imageEditorImageContainer->update();
        }
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlImageEditor.ImgTimerInvalidateImgTimer"), &e);
    }
}

void TCtrlImageEditor::undoClick()
{
    // A crop has not reached the effects yet, so undoing it means leaving the mode with the old
    // frame. The effects keep their history, and a second click then undoes the last real edit.
    if (fInCropMode) {
        cropCancel();
        return;
    }
    if (TImageEffects* effects = getEffects()) {
        effects->Undo();
        imageZoomChanged();
    }
}

void TCtrlImageEditor::undoAllClick()
{
    if (TImageEffects* effects = getEffects()) {
        effects->Reset();
        imageZoomChanged();
    }
}

void TCtrlImageEditor::rotateClick()
{
    mobilePanelCancel();
    if (TImageEffects* effects = getEffects()) {
        // A quarter turn by an angle step of -90. The slide, which shows the negated angle, goes
        // up by 90: from 0 to 90.
        effects->AngleAdd(-90);
        framingCorrect();
        imageZoomChanged();
    }
}

void TCtrlImageEditor::fitInFillInClick()
{
    if (TImageEffects* effects = getEffects()) {
        if (effects->FitInMode())
            effects->FillIn();
        else
            effects->FitIn();
        imageZoomChanged();
    }
}

void TCtrlImageEditor::redEyeClick()
{
    if (TImageEffects* effects = getEffects()) {
        effects->SetRedEyes(!effects->GetRedEyes());
        // This does by hand the part of imageEffectsChanged that it needs: button text, dirty
        // order and repaint. The repaint shows the new state because the red-eye flag is part of
        // the key under which colouredBitmap keeps its result.
        btnStatesUpdate();
        if (TPrintOrder* order = fMain->GetOrder())
            order->SetDirty();
        if (imageEditorImageContainer)
            imageEditorImageContainer->update();
    }
}

void TCtrlImageEditor::blackAndWhiteClick()
{
    if (TImageEffects* effects = getEffects()) {
        effects->SetBlackAndWhite(!effects->GetBlackAndWhite());
        imageZoomChanged();
    }
}

void TCtrlImageEditor::sepiaClick()
{
    if (TImageEffects* effects = getEffects()) {
        effects->SetSepia(!effects->GetSepia());
        imageZoomChanged();
    }
}

void TCtrlImageEditor::duplicateImageClick()
{
    auto* print = dynamic_cast<TImageTirageData*>(getEffectsImage());
    TPrintOrder* order = fMain->GetOrder();
    if (!print || !order)
        return;
    TImageTirageGroupData* group = order->ImagesSelectionneesTirageFind(print->GetImage());
    if (!group)
        return;
    TImageTirageData* copy = group->TirageDuplicate(fMain, print);
    // The rows point at the print data of the item selected so far, so they go before the
    // selection moves to the copy. setSelectedImg leaves the rows alone, and the
    // tirageSelectionPlace at the end makes them again with the copy as the first one.
    tirageSelectionDestroy();
    if (fEditorInfo)
        fEditorInfo->currentImageDataChanged();
    fMain->orderChanged();
    setSelectedImg(copy);
    if (imageEditorImageContainer)
        imageEditorImageContainer->update();
    btnNaviUpdate();
    tirageSelectionPlace();
}

// ---- items -------------------------------------------------------------------------------

void TCtrlImageEditor::afterItemChange(bool rowsAgain)
{
    // Forgets what belongs to the previous item. Without clearing the last good bitmap, the old
    // picture would be painted under the new item's effects until the new one is loaded. The empty
    // frame turns off hit tests and cropping until the next paint computes it.
    fBmpCacheUsed.reset();
    fBmpCacheLastGood.reset();
    fLastImgFrame = QRectF();
    if (imageEditorImageContainer)
        imageEditorImageContainer->update();
    btnNaviUpdate();
    if (rowsAgain)
        tirageSelectionPlace();
    btnStatesUpdate();
    imageEditorImageInfoUpdate();
}

void TCtrlImageEditor::imageEditorBtnImgNextClick()
{
    // The order counts: the crop frame belongs to the item being left, so the crop is dropped,
    // unapplied, while that item is still current. The rows are destroyed before the host moves
    // on, and afterItemChange makes new ones for the item reached.
    cropCancel();
    tirageSelectionDestroy();
    if (fEditorInfo)
        fEditorInfo->goNextImageData();
    afterItemChange(true);
}

void TCtrlImageEditor::imageEditorBtnImgPrevClick()
{
    cropCancel();
    tirageSelectionDestroy();
    if (fEditorInfo)
        fEditorInfo->goPreviousImageData();
    afterItemChange(true);
}

void TCtrlImageEditor::setSelectedImg(TImageWithEffects* item)
{
    // Choosing the current item again does nothing, so a crop in progress survives it. For another
    // item the crop is cancelled before the host switches. Rows and navigation buttons are not
    // touched; a caller that needs them renewed does so itself, as duplicateImageClick does.
    if (!fEditorInfo || item == fEditorInfo->getCurrentImageData())
        return;
    cropCancel();
    fEditorInfo->setCurrentImageData(item);
    fBmpCacheUsed.reset();
    fBmpCacheLastGood.reset();
    fLastImgFrame = QRectF();
    if (imageEditorImageContainer)
        imageEditorImageContainer->update();
    btnStatesUpdate();
    imageEditorImageInfoUpdate();
}

void TCtrlImageEditor::SelectedImgDataChanged()
{
    if (fEditorInfo)
        fEditorInfo->currentImageDataChanged();
}

void TCtrlImageEditor::SelectedImgDataDestroyed()
{
    if (fEditorInfo)
        fEditorInfo->currentImageDataDestroyed();
}

void TCtrlImageEditor::SelectedImgQtyChanged()
{
    // A changed quantity alters the order but not the picture, so there is no repaint and no cache
    // timer here.
    fMain->orderChanged();
    if (fEditorInfo)
        fEditorInfo->currentImageQtyChanged();
}

// ---- information panel ----------------------------------------------------------------------

void TCtrlImageEditor::imageEditorImageInfoUpdate()
{
    if (!imageEditorImageInfo)
        return;
    auto label = [this](const char* name) { return imageEditorImageInfo->findChild<QLabel*>(QLatin1String(name)); };
    // Prints show the short label of their product as the title, other items a general one.
    // Without an item or picture the values are cleared, so nothing of the previous item remains.
    TImageWithEffects* item = getEffectsImage();
    auto* print = dynamic_cast<TImageTirageData*>(item);
    TOrderImageBase* img = item ? item->GetImage() : nullptr;
    label("title")->setText(print && print->Product() ? print->Product()->ProductShortLabel() : ltxtImageInformation.Text());
    label("labelImgName")->setText(ltxtFilm.Text());
    label("labelImgDPI")->setText(ltxtPPI.Text());
    label("labelImgQuality")->setText(ltxtQuality.Text());
    label("labelImgSize")->setText(ltxtSize.Text());
    label("imgName")->setText(img ? img->GetImageLabel() : QString());
    QString dpi;
    try {
        if (item)
            dpi = QString::number(item->GetImageDPI(fMain));
    } catch (const std::exception& e) {
        // Without the shop's print resolutions yet, the line stays empty.
        debugTrace(QStringLiteral("TCtrlImageEditor.imageEditorImageInfoUpdate"), &e);
    }
    label("imgDPI")->setText(dpi);
    QString quality;
    QString colour;
    switch (item ? item->GetImageQuality(fMain) : iq_na) {
    case iq_poor:
        quality = ltxtPoor.Text();
        colour = QStringLiteral("#E51C23");
        break;
    case iq_average:
        quality = ltxtAverage.Text();
        colour = QStringLiteral("#000000");
        break;
    case iq_good:
        quality = ltxtGood.Text();
        colour = QStringLiteral("#267F00");
        break;
    case iq_na:
        break;
    }
    QLabel* qualityLabel = label("imgQuality");
    qualityLabel->setText(quality);
    // The verdict's colours are the ones the shop's customers know.
    qualityLabel->setStyleSheet(colour.isEmpty() ? QString() : QStringLiteral("color: %1; font-weight: 600;").arg(colour));
    // This is the size of the picture itself and not of its cropped part, so it does not change
    // with zoom or crop. A picture of 3000 by 2000 gives "3000 x 2000".
    const QSizeF size = img ? img->GetImageSize() : QSizeF();
    label("imgSize")->setText(img ? TLangTextBase::Format(QStringLiteral("%.0f x %.0f"), {size.width(), size.height()})
                                  : QString());
}

// ---- side panels ------------------------------------------------------------------------------

void TCtrlImageEditor::imageEditorPanelHide()
{
    // Both columns fold together, whichever button was clicked. The style names set here are also
    // read back by the click handlers as the current state, so they must match the names tested
    // there. layoutParts resizes the drawing area, which cancels a crop.
    fPanelsFolded = true;
    platform::setStyleLookup(imageEditorPanelHideLeft, QStringLiteral("buttoncarretrightright"));
    platform::setStyleLookup(imageEditorPanelHideRight, QStringLiteral("buttoncarretleftleft"));
    platform::setGlyphIcon(imageEditorPanelHideLeft, QChar(GlyphNext), 22);
    platform::setGlyphIcon(imageEditorPanelHideRight, QChar(GlyphPrev), 22);
    layoutParts();
}

void TCtrlImageEditor::imageEditorPanelShow()
{
    fPanelsFolded = false;
    platform::setStyleLookup(imageEditorPanelHideLeft, QStringLiteral("buttoncarretleftright"));
    platform::setStyleLookup(imageEditorPanelHideRight, QStringLiteral("buttoncarretrightleft"));
    platform::setGlyphIcon(imageEditorPanelHideLeft, QChar(GlyphPrev), 22);
    platform::setGlyphIcon(imageEditorPanelHideRight, QChar(GlyphNext), 22);
    layoutParts();
    // The columns may have been resized while they were folded, so actions and print rows are
    // placed again. Folding does not need this, as the columns are then hidden.
    actionsLeftPlace();
    tirageSelectionPlace();
}

void TCtrlImageEditor::imageEditorPanelHideLeftClick()
{
    if (platform::styleLookup(imageEditorPanelHideLeft) == QLatin1String("buttoncarretleftright"))
        imageEditorPanelHide();
    else
        imageEditorPanelShow();
}

void TCtrlImageEditor::imageEditorPanelHideRightClick()
{
    if (platform::styleLookup(imageEditorPanelHideRight) == QLatin1String("buttoncarretrightleft"))
        imageEditorPanelHide();
    else
        imageEditorPanelShow();
}

// ---- mobile ---------------------------------------------------------------------------------

void TCtrlImageEditor::mobilePanelCancel()
{
    // Closes an open mobile panel and does nothing when none is open or in the desktop design, so
    // callers need no test of their own.
    if (fMain->QDRdesign() != qdrd_mobile || (!fMobilePanelLeft && !fMobilePanelRight))
        return;
    fMobilePanelLeft = fMobilePanelRight = false;
    layoutParts();
}

void TCtrlImageEditor::mobileMoreToolsClick()
{
    // An unfinished crop is settled first, since in crop mode the column would offer only the crop
    // actions. The two mobile panels exclude each other: opening one closes the other, and a
    // second tap closes the panel again.
    cropApply();
    fMobilePanelRight = false;
    fMobilePanelLeft = !fMobilePanelLeft;
    layoutParts();
    actionsLeftPlace();
}

void TCtrlImageEditor::mobileAddPrintClick()
{
    cropApply();
    fMobilePanelLeft = false;
    fMobilePanelRight = !fMobilePanelRight;
    layoutParts();
    tirageSelectionPlace();
}

void TCtrlImageEditor::mobileCropClick()
{
    // The button works as a switch: the second tap ends the mode through cropApply, which writes
    // the crop only if the frame was moved, resized or turned.
    if (fInCropMode) {
        cropApply();
        return;
    }
    fMobilePanelLeft = fMobilePanelRight = false;
    layoutParts();
    cropStart();
}

void TCtrlImageEditor::mobileChangeImageClick()
{
    // The popup needs a host panel, which the main frame finds by name; without it the tap has no
    // effect. The editor passes itself as the notifier, so the chosen picture comes back through
    // OnImageClick.
    auto* host = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopUpImageJump")));
    if (!host)
        return;
    auto self = std::dynamic_pointer_cast<ICtrlPopupImageJumpNotif>(shared_from_this());
    auto popup = ctrlCreate<TCtrlPopupImageJump>(fMain, cpijo_changeImage, self, host);
    fMain->popupAdd(popup);
}

QString TCtrlImageEditor::OnGetTitle(TCtrlPopupImageJump*, TCtrlPopupImageJumpOp)
{
    return ltxtChangeToPhoto.Text();
}

void TCtrlImageEditor::OnImageClick(TCtrlPopupImageJump*, TCtrlPopupImageJumpOp op, TKDguiVarSizeImgDesignSel* item)
{
    // The editor opens the popup only to change the picture, so another operation is an error. The
    // frame, the picture, the page and the product must all exist, as the product has to take the
    // picture before the frame can use it.
    if (op != cpijo_changeImage)
        throw EToDo();
    auto* frame = dynamic_cast<TCustomizedFrame*>(getEffectsImage());
    TOrderImageBase* img = item ? item->Image() : nullptr;
    if (!frame || !img || !frame->Page() || !frame->Page()->Product())
        throw EappBase(QStringLiteral("TCtrlImageEditor.OnImageClick: no frame or picture"));
    TOrderImageBase* used = frame->Page()->Product()->ImageUsedAdd(img);
    if (!used)
        throw EappBase(QStringLiteral("TCtrlImageEditor.OnImageClick: ImageUsedAdd returns nil"));
    // ImageUsedAdd may answer with another object than the one given. Only when the product took
    // this very object does the list item let go of it; in the other case the list item still owns
    // its picture.
    if (used == img)
        item->DraggedImageDetach(img); // the order keeps it from now on
    frame->SetImage(used);
    // The effects were set for the old picture, so the new one starts without them. The cache is
    // invalidated directly here and does not wait for the timer.
    if (TImageEffects* effects = frame->GetImageEffects())
        effects->Reset();
    frame->CacheInvalidate(nullptr);
    if (fEditorInfo)
        fEditorInfo->currentImageSizeChanged();
    afterItemChange(false);
}

// ---- drawing ---------------------------------------------------------------------------------

QImage TCtrlImageEditor::colouredBitmap(const QImage& source)
{
    TImageEffects* effects = getEffects();
    if (!effects)
        return source;
    // The key holds only what changes the colours. Angle, zoom and offset are left out, so
    // dragging, turning and zooming reuse the coloured bitmap and repaint quickly. A new colour
    // effect must be added to this string, or its change would not show.
    const QString state = QStringLiteral("%1|%2|%3|%4|%5")
                              .arg(effects->GetBlackAndWhite())
                              .arg(effects->GetSepia())
                              .arg(effects->GetRedEyes())
                              .arg(double(effects->GetBrightness()))
                              .arg(double(effects->GetLightness()));
    if (source.cacheKey() == fColouredSourceKey && state == fColouredState && !fColoured.isNull())
        return fColoured;
    // QImage shares its pixels until one copy is written to, so colouring this copy leaves the
    // bitmap of the cache as it is. Source and destination sizes are equal because only the
    // colours are worked on here; the geometry comes from the matrix in paintSurface.
    QImage surface = source;
    bool readOnly = true;
    TImageEffectInfo info;
    info.src = QSizeF(source.size());
    info.dst = QSizeF(source.size());
    effects->play(surface, readOnly, info);
    fColouredSourceKey = source.cacheKey();
    fColouredState = state;
    fColoured = surface;
    return fColoured;
}

void TCtrlImageEditor::paintSurface(QPainter& painter, const QSize& size)
{
    painter.save();
    try {
        TImageWithEffects* item = getEffectsImage();
        TImageEffects* effects = getEffects();
        if (!item || !effects) {
            fLastImgFrame = QRectF();
            // These early returns sit inside the try block and skip the restore at the end, so
            // each must restore the painter itself. The same holds for any return added here.
            painter.restore();
            return;
        }
        const double W = size.width();
        const double Hh = size.height();
        // The bitmap is asked for as a square of the shorter side less 50: an area of 900 by 600
        // asks for 550. Areas of 50 or less in either direction paint nothing.
        const int side = int(std::lround(std::min(W - 50, Hh - 50)));
        if (side <= 0) {
            painter.restore();
            return;
        }
        QImage bitmap;
        TOrderImageBase* img = item->GetImage();
        fMain->BitmapCacheCtrlStartUse(imageEditorImageContainer);
        // Ends the use of the cache when the block is left, also by an exception, so that each
        // start has its end.
        struct TEndUse {
            IMainFrame* main;
            QObject* control;
            ~TEndUse() { main->BitmapCacheCtrlEndUse(control, false); }
        } endUse{fMain, imageEditorImageContainer};
        if (img) {
            // The new bitmap replaces the last good one only once it is loaded. After a resize
            // asks for another size, the previous bitmap of the same picture therefore stays on
            // screen and does not flicker to empty.
            fBmpCacheUsed = fMain->BitmapCache(img, side, side, obm_sizeMax);
            TThreadTaskQueueBase* queue = bitmapTaskQueue();
            // Without the data source's queue (tests) the bitmap is built at once.
            if (fBmpCacheUsed && fBmpCacheUsed->IsBitmapLoaded(queue, imageEditorImageContainer, queue == nullptr))
                fBmpCacheLastGood = fBmpCacheUsed;
            if (fBmpCacheLastGood && fBmpCacheLastGood->IsBitmapLoaded())
                if (auto drawable = fBmpCacheLastGood->Bitmap(); drawable && drawable->Data())
                    bitmap = drawable->Data()->Image();
        }
        // The frame: the printed size's ratio in the area less 25 on each side.
        QSizeF sizeMm = item->GetImageSizeInMm(fMain);
        // Without a printed size the frame takes the bitmap's own ratio, and a square while there
        // is no bitmap either.
        if (sizeMm.width() <= 0 || sizeMm.height() <= 0)
            sizeMm = bitmap.isNull() ? QSizeF(1, 1) : QSizeF(bitmap.size());
        bool rotate = effects->GetRotateFrame();
        if (item->GetImageRotateIfBetter() && !bitmap.isNull()) {
            // Turns the paper when that suits the picture better. A wide bitmap of 3000 by 2000 on
            // paper of 100 by 150 mm, not rotated, finds a tall frame, so rotate becomes true and
            // the frame 150 by 100. If they already agree, nothing changes. It waits for the
            // bitmap, so the frame may turn once it is loaded.
            const bool bitmapWide = bitmap.width() >= bitmap.height();
            const bool frameWide = rotate ? sizeMm.height() >= sizeMm.width() : sizeMm.width() >= sizeMm.height();
            if (bitmapWide != frameWide)
                rotate = !rotate;
        }
        if (rotate)
            sizeMm.transpose();
        float fw = float(W - 50);
        float fh = float(Hh - 50);
        TImageTools::AspectRatioSizeCoerceF(fw, fh, float(sizeMm.width()), float(sizeMm.height()));
        // The frame is centred. Paper of 150 by 100 in an area of 900 by 600 has 850 by 550 to fit
        // into, which gives 825 by 550 at (37.5, 25).
        const QRectF frame((W - fw) / 2, (Hh - fh) / 2, fw, fh);
        // In crop mode the frame belongs to the customer's dragging and must not be overwritten by
        // a repaint. The matrix below still uses the computed frame, so the picture stands still
        // while the crop frame moves over it.
        if (!fInCropMode) {
            setCurrentFrame(frame);
            auto* print = dynamic_cast<TImageTirageData*>(item);
            if (print && print->IsVariableLength()) {
                fVarLengthMinRatio = print->VariableLengthMinAspectRatio(fMain);
                fVarLengthMaxRatio = print->VariableLengthMaxAspectRatio(fMain);
            } else {
                // A least ratio of 0 means a print of fixed ratio; cropKeepAspectRatio tests for
                // exactly that.
                fVarLengthMinRatio = fVarLengthMaxRatio = 0;
            }
        }
        if (!bitmap.isNull()) {
            TImageEffectInfo info;
            info.dst = frame.size();
            info.src = QSizeF(bitmap.size());
            info.frameRectCalc = frame;
            effects->play(info);
            const QTransform matrix = TPrintOrderEffects::MatrixCalc(info);
            const QImage coloured = colouredBitmap(bitmap);
            const QRectF source(QPointF(0, 0), QSizeF(coloured.size()));
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            // The matrix maps bitmap pixels to the drawing area, so the bitmap is drawn at its own
            // coordinates. The transform is reset before the clip is set, because fLastImgFrame is
            // in coordinates of the drawing area.
            painter.setTransform(matrix);
            painter.drawImage(source, coloured, source);
            // Dimmed outside the frame: the part inside is drawn again at full brightness.
            painter.fillRect(source, QColor(0, 0, 0, 0xA5));
            painter.resetTransform();
            painter.setClipRect(fLastImgFrame);
            painter.setTransform(matrix);
            painter.drawImage(source, coloured, source);
            painter.resetTransform();
            painter.setClipping(false);
        }
        // The corner handles of the frame.
        painter.setPen(QPen(QColor(255, 255, 255), 4, Qt::SolidLine, Qt::SquareCap));
        const QRectF f = fLastImgFrame;
        // The arms point from each corner into the frame and shrink with it, so opposite arms do
        // not meet: a frame 30 wide gets arms of 10 in place of 18. Corners whose marker is hidden
        // are skipped, which leaves the mobile view clear outside crop mode.
        const double arm = std::min({18.0, f.width() / 3, f.height() / 3});
        const std::pair<QWidget*, QPointF> handles[] = {{imageEditorImageCornerLeftTop, f.topLeft()},
                                                        {imageEditorImageCornerRightTop, f.topRight()},
                                                        {imageEditorImageCornerRightBottom, f.bottomRight()},
                                                        {imageEditorImageCornerLeftBottom, f.bottomLeft()}};
        for (const auto& [marker, at] : handles) {
            if (!marker || marker->isHidden() || f.isEmpty())
                continue;
            const double sx = at.x() <= f.center().x() ? 1 : -1;
            const double sy = at.y() <= f.center().y() ? 1 : -1;
            painter.drawLine(at, at + QPointF(sx * arm, 0));
            painter.drawLine(at, at + QPointF(0, sy * arm));
        }
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlImageEditor.imageEditorImageContainerPaint"), &e);
    }
    painter.restore();
}

void TCtrlImageEditor::setCurrentFrame(const QRectF& frame)
{
    // The one place that sets a new frame, so that the frame widget and its markers follow it. The
    // exact rectangle is kept for calculations, while the widget gets the enclosing whole pixels.
    fLastImgFrame = frame;
    if (imageEditorImageContainerFrame) {
        imageEditorImageContainerFrame->setGeometry(frame.toAlignedRect());
        markersPlace();
    }
}

void TCtrlImageEditor::markersPlace()
{
    const QRect f = imageEditorImageContainerFrame->geometry();
    auto centre = [](QWidget* w, QPoint p) {
        if (w)
            w->move(p.x() - w->width() / 2, p.y() - w->height() / 2);
    };
    centre(imageEditorImageCornerLeftTop, f.topLeft());
    // QRect counts right and bottom as the last pixel inside, hence the + 1: a frame from 100 with
    // a width of 200 has right() = 299, and its edge is at 300.
    centre(imageEditorImageCornerRightTop, QPoint(f.right() + 1, f.top()));
    centre(imageEditorImageCornerLeftBottom, QPoint(f.left(), f.bottom() + 1));
    centre(imageEditorImageCornerRightBottom, QPoint(f.right() + 1, f.bottom() + 1));
    centre(imageEditorImageCornerCenter, f.center());
}

void TCtrlImageEditor::surfaceResized()
{
    // The crop frame is in coordinates of the old size and no longer fits the picture, so the crop
    // is dropped. The next paint computes the frame for the new size.
    cropCancel();
}

void TCtrlImageEditor::OnOrderBitmapLoaded()
{
    if (imageEditorImageContainer)
        imageEditorImageContainer->update();
}

// ---- pointer ------------------------------------------------------------------------------------

TCtrlImageEditorHitTest TCtrlImageEditor::calcHitTest(const QPointF& point)
{
    TCtrlImageEditorHitTest hit = cieht_none;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    // Without a frame, before the first paint or after a change of item, nothing can be hit and
    // the arrow is shown.
    if (fLastImgFrame.isEmpty() || !getEffectsImage()) {
        if (imageEditorImageContainer)
            imageEditorImageContainer->setCursor(cursor);
        return cieht_none;
    }
    const QRectF f = fLastImgFrame;
    // The corners count only where their handles are shown: on the desktop at any time, in the
    // mobile design in crop mode. They are tested before the inside, because each handle also
    // covers a piece of it.
    if (fMain->QDRdesign() != qdrd_mobile || fInCropMode) {
        const std::pair<QPointF, TCtrlImageEditorHitTest> corners[] = {{f.topLeft(), cieht_topLeft},
                                                                       {f.topRight(), cieht_topRight},
                                                                       {f.bottomRight(), cieht_bottomRight},
                                                                       {f.bottomLeft(), cieht_bottomLeft}};
        for (const auto& [corner, cornerHit] : corners)
            if (QRectF(corner.x() - H / 2.0, corner.y() - H / 2.0, H, H).contains(point)) {
                hit = cornerHit;
                cursor = hit == cieht_topLeft || hit == cieht_bottomRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
                break;
            }
    }
    if (hit == cieht_none && f.contains(point)) {
        // The inside means two things: in crop mode a drag moves the frame, otherwise it moves the
        // picture under the frame.
        hit = fInCropMode ? cieht_frame : cieht_image;
        cursor = Qt::SizeAllCursor;
    }
    if (imageEditorImageContainer)
        imageEditorImageContainer->setCursor(cursor);
    return hit;
}

void TCtrlImageEditor::mouseDown(const QPointF& point)
{
    mobilePanelCancel();
    TImageEffects* effects = getEffects();
    if (!effects)
        return;
    fHitTest = calcHitTest(point);
    if (fHitTest == cieht_none)
        return;
    // The drag keeps the values at the press: the point, the picture's offset and the frame.
    // mouseMove works from these each time and not from the last move, so rounding and corrections
    // do not add up along the way.
    fmoveStarted = true;
    fmoveStartPos = point;
    fMoveOffsetStart = effects->GetOffset();
    fMouseDnImgFrame = fLastImgFrame;
}

void TCtrlImageEditor::mouseMove(const QPointF& point)
{
    if (!fmoveStarted) {
        calcHitTest(point);
        return;
    }
    TImageEffects* effects = getEffects();
    if (!effects || fMouseDnImgFrame.width() == 0 || fMouseDnImgFrame.height() == 0)
        return;
    const QPointF d = point - fmoveStartPos;
    if (fHitTest == cieht_image) {
        // Offsets are percentages of the frame, so the same offset fits any size of the view. A
        // drag of 50 pixels over a frame 400 wide adds 50 * 100 / 400 = 12.5.
        effects->SetOffset(QPointF(fMoveOffsetStart.x() + d.x() * 100 / fMouseDnImgFrame.width(),
                                   fMoveOffsetStart.y() + d.y() * 100 / fMouseDnImgFrame.height()));
        framingCorrect();
        imageEffectsChanged();
    } else if (fHitTest != cieht_none) {
        // The frame goes back to where it was at the press, because cropOffsetAdd adds the whole
        // distance since then. On the first move this is also the frame that cropStart remembers
        // for a cancel.
        setCurrentFrame(fMouseDnImgFrame);
        cropOffsetAdd(fHitTest, d.x(), d.y());
    }
}

void TCtrlImageEditor::mouseUp()
{
    // Ends only the drag. Crop mode goes on, so the frame can be adjusted in several drags before
    // it is applied.
    fmoveStarted = false;
}

void TCtrlImageEditor::mouseWheel(int delta, Qt::KeyboardModifiers modifiers)
{
    TImageEffects* effects = getEffects();
    if (!effects)
        return;
    // With Shift or Ctrl the wheel turns by one degree a step, otherwise it zooms. The two factors
    // are reciprocal, 1.05 * 0.952381 being almost exactly 1, so a step in and a step out lead
    // back to the same zoom.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        effects->AngleAdd(delta > 0 ? 1 : -1);
    else
        effects->ZoomMultiply(delta > 0 ? 1.05f : 0.952381f);
    framingCorrect();
    imageZoomChanged();
}

void TCtrlImageEditor::gestureRotate(bool begin, float angleDegrees)
{
    TImageEffects* effects = getEffects();
    if (!effects)
        return;
    // A second finger ends the drag the first one may have begun, so the pinch and the drag do not
    // move the picture together. gestureZoom does the same.
    fmoveStarted = false;
    if (begin) {
        fStartAngle = effects->GetAngle();
        fLastAngle = angleDegrees;
        return;
    }
    // The turn is counted from the start of the gesture. With the picture at 10 degrees and a
    // gesture that began at 5, a reading of 20 gives 10 + (20 - 5) = 25.
    effects->SetAngle(fStartAngle + (angleDegrees - fLastAngle));
    framingCorrect();
    imageEffectsChanged();
}

void TCtrlImageEditor::gestureZoom(bool begin, float distance)
{
    TImageEffects* effects = getEffects();
    if (!effects)
        return;
    fmoveStarted = false;
    // The first distance only serves as the base for the next ones. The same happens when no base
    // is known, which avoids a division by 0.
    if (begin || fStartZoomDist <= 0) {
        fStartZoomDist = distance;
        fLastZoom = effects->GetZoomReal();
        return;
    }
    if (distance == fStartZoomDist || distance <= 0)
        return;
    // Each step multiplies by the ratio to the previous distance, which then becomes the new base:
    // from 100 to 110 the zoom grows by 1.1, and from 110 to 121 by 1.1 again, 1.21 in all.
    // Multiplying by the total each time would count the earlier steps twice.
    effects->ZoomMultiply(distance / fStartZoomDist);
    fStartZoomDist = distance;
    framingCorrect();
    imageZoomChanged();
}

// ---- crop ------------------------------------------------------------------------------------------

QRectF TCtrlImageEditor::cropBounds() const
{
    if (!imageEditorImageContainer)
        return QRectF();
    // The drawing area less half a corner handle on each side, so that a handle centred on a
    // corner of the frame stays inside and can be grasped again.
    return QRectF(imageEditorImageContainer->rect()).adjusted(H / 2.0, H / 2.0, -H / 2.0, -H / 2.0);
}

void TCtrlImageEditor::cropStart()
{
    // Enters crop mode, or leaves things as they are when it is already on or when there are no
    // effects or no frame yet. Callers must therefore test fInCropMode afterwards. Nothing here
    // may change the size of the drawing area, as surfaceResized would cancel the crop again.
    if (fInCropMode)
        return;
    TImageEffects* effects = getEffects();
    if (!effects || fLastImgFrame.isEmpty())
        return;
    fInCropMode = true;
    fInCropActivity = false;
    fBeforeCropImgFrame = fLastImgFrame;
    // The smaller the crop, the more the picture must be enlarged to fill the frame again, and
    // ZoomMax limits that. If ZoomMax is four times the current zoom, div is 4, and a frame of 400
    // by 300 may shrink to 100 by 75, unless the fixed least size is larger.
    const double div = TImageEffects::ZoomMax / std::max(0.0001f, effects->GetZoomReal());
    fMinCropImgFrame = QSizeF(std::max(double(3 * H), fLastImgFrame.width() / div),
                              std::max(double(3 * H), fLastImgFrame.height() / div));
    // The rotation is tracked on the side during the crop. rotateFrameClick flips only this copy,
    // and the effects learn of it when the crop is applied.
    fInCropModeRotateFrame = effects->GetRotateFrame();
    if (imageEditorPanelHideRight)
        imageEditorPanelHideRight->hide();
    // fInCropMode must be set before these calls, since the column and the state of Undo depend on
    // it.
    actionsLeftPlace();
    btnStatesUpdate();
    imageEditorBtnBarVisible(false);
}

QSizeF TCtrlImageEditor::cropKeepAspectRatio(const QSizeF& size)
{
    TImageEffects* effects = getEffects();
    QSizeF ref = fBeforeCropImgFrame.size();
    // The ratio is that of the frame before the crop, with the sides exchanged if the frame has
    // been turned since then.
    if (effects && effects->GetRotateFrame() != fInCropModeRotateFrame)
        ref.transpose();
    QSizeF result = size;
    if (fVarLengthMinRatio == 0) {
        float w = float(size.width());
        float h = float(size.height());
        // For a ratio of 3 to 2, a wanted size of 240 by 240 becomes 240 by 160. If the least
        // frame is 180 by 120 and the result is 150 by 100, it grows by 1.2 to 180 by 120, so
        // ratio and least size both hold.
        TImageTools::AspectRatioSizeCoerceF(w, h, float(ref.width()), float(ref.height()));
        result = QSizeF(w, h);
        // Never below the smallest crop frame: grown back along the ratio.
        const double grow = std::max({1.0, fMinCropImgFrame.width() / std::max(1e-6, result.width()),
                                      fMinCropImgFrame.height() / std::max(1e-6, result.height())});
        result *= grow;
    } else {
        const bool wide = ref.width() > ref.height();
        double longSide = wide ? size.width() : size.height();
        const double shortSide = wide ? size.height() : size.width();
        longSide = std::max(longSide, shortSide / fVarLengthMinRatio);
        if (fVarLengthMaxRatio > 0)
            longSide = std::min(longSide, shortSide / fVarLengthMaxRatio);
        result = wide ? QSizeF(longSide, shortSide) : QSizeF(shortSide, longSide);
    }
    return result;
}

void TCtrlImageEditor::cropOffsetAdd(TCtrlImageEditorHitTest hit, double dx, double dy)
{
    const QRectF bounds = cropBounds();
    // Dragging a corner on the desktop is what starts the crop there; further calls in the same
    // mode change nothing. If the mode could not start, the drag is ignored.
    cropStart();
    if (!fInCropMode)
        return;
    fInCropActivity = true;
    QRectF r = fLastImgFrame;
    if (hit == cieht_frame) {
        // The whole frame moves and keeps its size; at an edge of the bounds it is pushed back, so
        // it slides along the edge.
        r.translate(dx, dy);
        if (r.left() < bounds.left())
            r.moveLeft(bounds.left());
        if (r.right() > bounds.right())
            r.moveRight(bounds.right());
        if (r.top() < bounds.top())
            r.moveTop(bounds.top());
        if (r.bottom() > bounds.bottom())
            r.moveBottom(bounds.bottom());
        setCurrentFrame(r);
        return;
    }
    // The dragged corner moves; the opposite one stays.
    const bool left = hit == cieht_topLeft || hit == cieht_bottomLeft;
    const bool top = hit == cieht_topLeft || hit == cieht_topRight;
    const QPointF opposite(left ? r.right() : r.left(), top ? r.bottom() : r.top());
    QPointF corner(left ? r.left() : r.right(), top ? r.top() : r.bottom());
    corner += QPointF(dx, dy);
    // First the corner is held inside the bounds, then at least the smallest crop size away from
    // the opposite corner, on its own side. The frame therefore cannot be turned inside out by
    // dragging past that corner.
    corner.setX(std::clamp(corner.x(), bounds.left(), bounds.right()));
    corner.setY(std::clamp(corner.y(), bounds.top(), bounds.bottom()));
    if (left)
        corner.setX(std::min(corner.x(), opposite.x() - fMinCropImgFrame.width()));
    else
        corner.setX(std::max(corner.x(), opposite.x() + fMinCropImgFrame.width()));
    if (top)
        corner.setY(std::min(corner.y(), opposite.y() - fMinCropImgFrame.height()));
    else
        corner.setY(std::max(corner.y(), opposite.y() + fMinCropImgFrame.height()));
    QSizeF size(std::abs(corner.x() - opposite.x()), std::abs(corner.y() - opposite.y()));
    // An example: the opposite corner is at (500, 400) and the top left one is dragged to (200,
    // 250). This gives 300 by 150, which a ratio of 3 to 2 makes 225 by 150. The corner ends at
    // (275, 250), not quite under the pointer.
    size = cropKeepAspectRatio(size);
    // The ratio may ask for more room than the area gives: smaller, same ratio.
    const double roomW = left ? opposite.x() - bounds.left() : bounds.right() - opposite.x();
    const double roomH = top ? opposite.y() - bounds.top() : bounds.bottom() - opposite.y();
    const double shrink = std::min({1.0, roomW / std::max(1e-6, size.width()), roomH / std::max(1e-6, size.height())});
    size *= shrink;
    const QPointF placed(left ? opposite.x() - size.width() : opposite.x() + size.width(),
                         top ? opposite.y() - size.height() : opposite.y() + size.height());
    // The opposite corner may be the right or lower one, which gives a rectangle of negative width
    // or height; normalized puts the corners in order.
    setCurrentFrame(QRectF(opposite, placed).normalized());
    if (imageEditorImageContainer)
        imageEditorImageContainer->update();
}

void TCtrlImageEditor::rotateFrameClick()
{
    TImageEffects* effects = getEffects();
    if (!effects)
        return;
    if (fInCropMode) {
        // During a crop only the crop frame is turned, around its centre, and the effects stay as
        // they are. The least size turns with it, so later drags are limited in the new direction.
        fInCropModeRotateFrame = !fInCropModeRotateFrame;
        fInCropActivity = true;
        const QRectF bounds = cropBounds();
        const QPointF c = fLastImgFrame.center();
        QSizeF size = fLastImgFrame.size().transposed();
        fMinCropImgFrame.transpose();
        // The turned frame may be too high or too wide. With bounds 500 high, 600 by 400 becomes
        // 400 by 600 and is then scaled by 500 / 600 to about 333 by 500, after which it is moved
        // back inside the bounds.
        const double shrink = std::min({1.0, bounds.width() / std::max(1e-6, size.width()),
                                        bounds.height() / std::max(1e-6, size.height())});
        size *= shrink;
        QRectF r(c.x() - size.width() / 2, c.y() - size.height() / 2, size.width(), size.height());
        if (r.left() < bounds.left())
            r.moveLeft(bounds.left());
        if (r.right() > bounds.right())
            r.moveRight(bounds.right());
        if (r.top() < bounds.top())
            r.moveTop(bounds.top());
        if (r.bottom() > bounds.bottom())
            r.moveBottom(bounds.bottom());
        setCurrentFrame(r);
        if (imageEditorImageContainer)
            imageEditorImageContainer->update();
        return;
    }
    effects->SetRotateFrame(!effects->GetRotateFrame());
    framingCorrect();
    imageZoomChanged();
}

void TCtrlImageEditor::applyCropClick()
{
    TImageEffects* effects = getEffects();
    TImageWithEffects* item = getEffectsImage();
    if (!fInCropMode || !effects || !item)
        return;
    const QRectF newFrame = fLastImgFrame;
    // The size of the loaded bitmap, else that of the picture, else 100 by 100. Both infos below
    // use the same source, so that their zooms can be compared.
    QSizeF source = fBmpCacheLastGood && fBmpCacheLastGood->IsBitmapLoaded() && fBmpCacheLastGood->Bitmap()
                        ? QSizeF(fBmpCacheLastGood->Bitmap()->GetWidth(), fBmpCacheLastGood->Bitmap()->GetHeight())
                        : QSizeF(item->GetImage() ? item->GetImage()->GetImageSize() : QSizeF(100, 100));
    TImageEffectInfo before;
    before.dst = fBeforeCropImgFrame.size();
    before.src = source;
    before.frameRectCalc = fBeforeCropImgFrame;
    // The situation on screen before the crop must be worked out now, because the changes below
    // alter the effects it is computed from.
    effects->play(before);
    effects->GroupOpStart();
    try {
        // The free mode and the rotation are set before the second play, so that the fill-in zoom
        // for the new frame is computed from the state the picture will have.
        if (!effects->FramingFreeMode())
            effects->FramingFree();
        if (fInCropModeRotateFrame != effects->GetRotateFrame())
            effects->SetRotateFrame(fInCropModeRotateFrame);
        if (auto* print = dynamic_cast<TImageTirageData*>(item); print && print->IsVariableLength()) {
            const double longSide = std::max(newFrame.width(), newFrame.height());
            const double shortSide = std::max(1e-6, std::min(newFrame.width(), newFrame.height()));
            print->SetVariableLengthAspectRatio(float(longSide / shortSide));
        }
        TImageEffectInfo after;
        after.dst = newFrame.size();
        after.src = source;
        after.frameRectCalc = newFrame;
        effects->play(after);
        // The zoom is stored relative to the one that just fills the frame. If the picture was
        // drawn at 0.4 and the new frame is filled at 0.2, the zoom becomes 2. The cut-out part
        // keeps its look and then grows with the frame to the full area.
        effects->SetZoom(before.ZoomCalc() / std::max(1e-6f, after.zoomFillInStart));
        effects->SetOffset(TPrintOrderEffects::calcOffsetFromNewFrame(before, newFrame));
        framingCorrect();
    } catch (...) {
        // The group must be closed on this path as well, otherwise later edits would fall into it.
        // The exception goes on to the caller, and crop mode stays on.
        effects->GroupOpEnd();
        throw;
    }
    effects->GroupOpEnd();
    imageZoomChanged();
    // The mode ends before the column and buttons are refreshed, as they read it. The next paint
    // may then set the frame again and shows the cut-out at full size.
    fInCropMode = false;
    fInCropActivity = false;
    if (imageEditorPanelHideRight && fMain->QDRdesign() != qdrd_mobile && ForPrints())
        imageEditorPanelHideRight->show();
    actionsLeftPlace();
    btnStatesUpdate();
    imageEditorBtnBarVisible(true);
    if (imageEditorImageContainer)
        imageEditorImageContainer->update();
}

void TCtrlImageEditor::cropCancel()
{
    // Leaves crop mode without a trace in the effects: the frame from before the crop returns and
    // the tools come back. Outside crop mode it does nothing, so the item changes and the resize
    // call it without a test.
    if (!fInCropMode)
        return;
    fInCropMode = false;
    fInCropActivity = false;
    setCurrentFrame(fBeforeCropImgFrame);
    if (imageEditorPanelHideRight && fMain->QDRdesign() != qdrd_mobile && ForPrints())
        imageEditorPanelHideRight->show();
    actionsLeftPlace();
    btnStatesUpdate();
    imageEditorBtnBarVisible(true);
    if (imageEditorImageContainer)
        imageEditorImageContainer->update();
}

void TCtrlImageEditor::cropApply()
{
    if (!fInCropMode)
        return;
    // A crop that was only opened, with no drag and no turn, is cancelled. Applying it would
    // switch the effects to free framing and record an edit although nothing had changed.
    if (fInCropActivity)
        applyCropClick();
    else
        cropCancel();
}

// ---- print-size rows ----------------------------------------------------------------------------

void TCtrlImageEditor::tirageSelectionMake()
{
    // The rows must be destroyed before they are made again; a second call is an error. The flag
    // is set before the checks below, so a case without rows counts as made and is not tried again
    // at each layout.
    if (fTirageSelMade)
        throw EappBase(QStringLiteral("TCtrlImageEditor.tirageSelectionMake: unexpected call"));
    fTirageSelMade = true;
    fTirageSelIdx = 0;
    fTirageSelNextIdx = -1;
    auto* print = dynamic_cast<TImageTirageData*>(getEffectsImage());
    TPrintOrder* order = fMain->GetOrder();
    if (!print || !order || !imageEditorPrintsActions)
        return;
    auto workflow = WorkflowData<TWorkflowDataProductPrint>(fMain);
    std::shared_ptr<IArcList<TTirageProduct*>> current = workflow ? workflow->getCurrentPrintProductList() : nullptr;
    QList<Tirage2*> formats;
    // Each format gets one row, and the first call for it wins, so the order of the calls below is
    // both the order on screen and the priority. If a format is printed already and is also in the
    // catalogue, the earlier call keeps its print data and the later one is ignored.
    auto add = [&](Tirage2* format, TImageTirageData* data, TTirageProduct* product) {
        if (!format || formats.contains(format))
            return;
        formats << format;
        auto* row = new TCtrlImageEditorTirageQty(this, format, data, product, imageEditorPrintsActions);
        row->setObjectName(QStringLiteral("imageEditorTirageQty%1").arg(fTirageSelList.size()));
        row->hide();
        fTirageSelList.push_back(row);
    };
    // The current print comes first. For a duplicated print, whose format equals that of the
    // original, the row thus belongs to the one being edited.
    add(print->Product() ? print->Product()->Tirage() : nullptr, print, print->Product());
    QList<TImageTirageData*> others;
    if (TImageTirageGroupData* group = order->ImagesSelectionneesTirageFind(print->GetImage()))
        for (TImageTirageData* other : group->GetFormats())
            if (other != print && other->Product())
                others << other;
    // The other prints of the same picture follow, first those whose product is in the current
    // print list, then the remaining ones. The second loop runs over all of them again, and add
    // drops the repeats.
    for (TImageTirageData* other : others)
        if (current && current->Contains(other->Product()))
            add(other->Product()->Tirage(), other, other->Product());
    for (TImageTirageData* other : others)
        add(other->Product()->Tirage(), other, other->Product());
    // From here on the rows have no print data: these are formats in which this picture is not
    // printed yet.
    if (workflow)
        if (TTirageProduct* product = workflow->getCurrentPrintProduct())
            add(product->Tirage(), nullptr, product);
    if (current)
        for (TTirageProduct* product : *current)
            add(product->Tirage(), nullptr, product);
    // The catalogue as the print steps offer it, else every print format of the shop.
    QList<Tirage2*> catalogue;
    if (auto steps = std::dynamic_pointer_cast<TWorkflowDataProductPrintImpl>(workflow)) {
        if (TTirageArcList list = steps->getPrintProductListNoFilter())
            for (Tirage2* format : *list)
                catalogue << format;
    } else if (TTirageList* all = fMain->GetWebSvcPrintProducts()) {
        for (Tirage2* format : *all)
            catalogue << format;
    }
    // Catalogue formats the order already has a product for come before the ones it has none for;
    // the latter get a row without a product.
    for (Tirage2* format : catalogue)
        if (TTirageProduct* product = order->TirageProductFind(format))
            add(format, nullptr, product);
    for (Tirage2* format : catalogue)
        add(format, nullptr, nullptr);
}

void TCtrlImageEditor::tirageSelectionPlace()
{
    if (!imageEditorPrintsActions)
        return;
    if (!ForPrints()) {
        imageEditorPrintsActions->hide();
        return;
    }
    // Rows are made on demand. After tirageSelectionDestroy, a call of this method is all that is
    // needed to get the rows of the current item.
    if (!fTirageSelMade)
        tirageSelectionMake();
    const int bottom = imageEditorPrintsActions->height();
    // Room is kept for the "More sizes" button, 40 high, plus 30. In a column 500 high the rows of
    // a page end by 430; the last row of the first page may go down to 480, because no button is
    // needed if it fits.
    const int available = bottom - imageEditorBtnMoreSizes->height() - 10 - 20;
    const int width = imageEditorPrintsActions->width() - 20;
    const int count = int(fTirageSelList.size());
    if (fTirageSelIdx >= count)
        fTirageSelIdx = 0;
    fTirageSelNextIdx = -1;
    int pos = 0;
    bool first = true;
    for (int i = 0; i < count; ++i) {
        TCtrlImageEditorTirageQty* row = fTirageSelList[i];
        if (i < fTirageSelIdx) {
            row->hide();
            continue;
        }
        // Once a row did not fit, all the following ones are hidden, even a lower one that would
        // fit, so the pages keep the order of the list.
        if (fTirageSelNextIdx >= 0) {
            row->hide();
            continue;
        }
        const int top = pos + (first ? 0 : 10);
        if (top + row->ActionHeight() > available) {
            const bool last = i == count - 1;
            if (!(last && top + row->ActionHeight() <= bottom - 20 && fTirageSelIdx <= 0)) {
                fTirageSelNextIdx = i;
                row->hide();
                continue;
            }
        }
        row->setGeometry(10, top, width, row->ActionHeight());
        row->show();
        pos = top + row->ActionHeight();
        first = false;
    }
    // The button shows only under a visible print column, since crop mode hides that column, and
    // only if there is another page to go to or to return to.
    imageEditorBtnMoreSizes->setVisible(imageEditorPrintsActions->isVisibleTo(imageEditorActionsLayerRight)
                                        && (fTirageSelNextIdx >= 0 || fTirageSelIdx > 0));
}

void TCtrlImageEditor::imageEditorBtnMoreSizesClick()
{
    // Turns to the next page of sizes and from the last one back to the first, as
    // imageEditorBtnMoreActionsClick does for the actions.
    fTirageSelIdx = fTirageSelNextIdx > 0 ? fTirageSelNextIdx : 0;
    tirageSelectionPlace();
}

void TCtrlImageEditor::tirageSelectionDestroy()
{
    std::vector<TCtrlImageEditorTirageQty*> rows;
    // The member list is emptied before the rows are deleted, so it never holds a deleted row.
    // Clearing the flag lets tirageSelectionPlace make new rows, starting from the first page.
    rows.swap(fTirageSelList);
    for (TCtrlImageEditorTirageQty* row : rows)
        delete row;
    fTirageSelMade = false;
    fTirageSelIdx = 0;
    fTirageSelNextIdx = -1;
}
