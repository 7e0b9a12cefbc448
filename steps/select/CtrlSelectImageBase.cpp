/*
 * Runs the shared part of a picture selection step from opening to closing. OnOpen() puts a scroll
 * box into the tab's column and attaches the list that getCtrlList() supplies; listAttach() feeds
 * that list, and buildBar() with barButton() fills the bar below. Main frame events arrive through
 * an observer object and resizes through an event filter, both holding a QPointer to the step. A
 * resize turns the tab's size into fBarScale, from which layoutBar() places the controls.
 * OnClose() stops the event sources first, then the feed, then deletes the widgets.
 */
#include "steps/select/CtrlSelectImageBase.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/sources/DataSourceImg.h"
#include "platform/gui/StyleLookup.h"
#include "widgets/dragdrop/DraggedImages.h"
#include "widgets/pictures/KDguiVarSizeListViewImgSelBase.h"
#include "widgets/styled/StyledControl.h"
#include "widgets/varsize/KDguiVarSizeRoot.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const TLangText ltxtThumbSize(QStringLiteral("Thumbnail size"));

// The slider goes back to 100 on a double click.
class TThumbSizeSlider : public QSlider {
public:
    using QSlider::QSlider;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        event->accept();
        // setValue() emits valueChanged only when the value differs, so the thumbnail factor
        // follows through the same connection as a drag, and a double click at 100 changes
        // nothing.
        setValue(100);
    }
};

// Stands between the main frame and the step: the registration holds this object by shared
// pointer, while the QPointer turns null when the step is destroyed, so an event arriving later is
// dropped.
class TStepObserver : public IMainObserver {
public:
    explicit TStepObserver(TCtrlSelectImageBase* step) : fStep(step) {}
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) override
    {
        if (fStep)
            guarded("TCtrlSelectImageBase.OnObservedEventRaised", [&] { fStep->onObservedEvent(event, param); });
    }

private:
    QPointer<TCtrlSelectImageBase> fStep;
};

// The bar follows the tab item's size.
class TTabResizeWatch : public QObject {
public:
    // As a child of the tab, the watch dies with it at the latest. The step keeps it in a
    // QPointer, so a later delete from the step meets null and not a dangling pointer.
    TTabResizeWatch(QWidget* tab, TCtrlSelectImageBase* step) : QObject(tab), fStep(step)
    {
        tab->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && fStep)
            guarded("TCtrlSelectImageBase.TabResize", [this] { fStep->OnStepResize(nullptr); });
        // The base filter returns false, so the tab still handles its own resize after the bar has
        // been laid out.
        return QObject::eventFilter(watched, event);
    }
    QPointer<TCtrlSelectImageBase> fStep;
};

// Returns the tab's vertical layout, making one without margins on first use, so that the scroll
// box and the bar land in the same column. The tab must have either no layout or a QVBoxLayout,
// because a Qt widget takes only one.
QVBoxLayout* columnOf(QWidget* tab)
{
    auto* column = qobject_cast<QVBoxLayout*>(tab->layout());
    if (!column) {
        column = new QVBoxLayout(tab);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    return column;
}

} // namespace

TCtrlSelectImageBase::TCtrlSelectImageBase(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlStepBase(mainFrame, tabItem)
{
}

TCtrlSelectImageBase::~TCtrlSelectImageBase()
{
    // Covers a step destroyed without OnClose(). After OnClose() the pointer is null and the
    // delete does nothing.
    delete fResizeWatch.data();
}

// A derived step must have its list ready before calling this, since getCtrlList() is asked here;
// with no list the step opens with an empty scroll box. The bar is not built here, so buildBar()
// has to follow.
void TCtrlSelectImageBase::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    QVBoxLayout* column = columnOf(fStepTabItem);
    fVertScrollBoxContainer = new QScrollArea(fStepTabItem);
    fVertScrollBoxContainer->setObjectName(QStringLiteral("VertScrollBoxContainer"));
    fVertScrollBoxContainer->setFrameShape(QFrame::NoFrame);
    fVertScrollBoxContainer->setStyleSheet(TStyleRegistry::ListStyleSheet());
    // Stretch 1 gives the scroll box all the height that the fixed-height bar leaves over.
    column->addWidget(fVertScrollBoxContainer, 1);
    // Must come before the first observe(), which returns silently while there is no observer.
    fObserver = std::make_shared<TStepObserver>(this);
    TKDguiVarSizeListViewImgSelBase* list = getCtrlList();
    if (list) {
        list->attachToScrollArea(fVertScrollBoxContainer);
        if (mainFrame->QDRdesign() == qdrd_home) {
            // Pictures dropped from the desktop go to the product.
            list->setDropEnabled(true, false);
            // A refused drop clears the scroll box's style lookup; the signal's text is not used.
            // The check matters because the scroll box can be deleted before the list's last
            // signal.
            connect(list, &TKDguiVarSizeListViewImgSelBase::dropRefused, this, [this](const QString&) {
                if (fVertScrollBoxContainer)
                    platform::setStyleLookup(fVertScrollBoxContainer, QString());
            });
        } else {
            observe(moe_devices);
        }
    }
    // The test keeps a second OnOpen() without a close from installing another filter, which would
    // lay the bar out twice per resize.
    if (!fResizeWatch)
        fResizeWatch = new TTabResizeWatch(fStepTabItem, this);
}

// The order matters: observer and resize watch go first so that no event reaches half-deleted
// widgets, and the list leaves its data source while it still exists. Only then are the widgets
// deleted.
void TCtrlSelectImageBase::OnClose()
{
    debugTrace(QStringLiteral("TCtrlSelectImageBase.OnClose(1)"));
    if (fObserver) {
        // fObserved holds each event once, so every registration made by observe() is matched by
        // one unregistration.
        for (TMainObservedEvent event : fObserved)
            fMain->EventObserverUnregister(fObserver, event);
        fObserved.clear();
        fObserver.reset();
    }
    delete fResizeWatch.data();
    fResizeWatch = nullptr;
    debugTrace(QStringLiteral("TCtrlSelectImageBase.OnClose(2)"));
    listDetach();
    delete fBtnOptions.data();
    // Takes the slider, the loading indicator and the buttons along as children; their QPointers
    // turn null by themselves. fBarRight would keep its null entries, hence the clear below.
    delete fBtnBar.data();
    delete fVertScrollBoxContainer.data();
    fBarRight.clear();
    // 0 means not measured yet; layoutBar() then draws at scale 1.
    fBarScale = 0;
    debugTrace(QStringLiteral("TCtrlSelectImageBase.OnClose(4)"));
    TCtrlStepBase::OnClose();
}

// Registers an event at most once, so base and derived steps may both ask for the same one without
// getting it twice.
void TCtrlSelectImageBase::observe(TMainObservedEvent event)
{
    if (!fObserver || std::find(fObserved.begin(), fObserved.end(), event) != fObserved.end())
        return;
    fMain->EventObserverRegister(fObserver, event);
    fObserved.push_back(event);
}

void TCtrlSelectImageBase::listAttach()
{
    TKDguiVarSizeListViewImgSelBase* list = getCtrlList();
    if (!list)
        return;
    IWorkflowDataSourcePtr source = list->DataSource();
    // Grouping falls back to date when the list has no data source, which the home design can
    // still feed; the other designs then attach nothing.
    const TPhotoSourceGroupBy groupBy = source ? source->ImageGroupBy() : TPhotoSourceGroupBy::psgb_date;
    if (fMain->QDRdesign() == qdrd_home)
        list->feedOrderImages(nullptr, groupBy);
    else if (source)
        source->registerControlToFeed(list->FeedTarget());
}

void TCtrlSelectImageBase::listDetach()
{
    TKDguiVarSizeListViewImgSelBase* list = getCtrlList();
    if (!list)
        return;
    if (IWorkflowDataSourcePtr source = list->DataSource())
        source->unregisterControlToFeed(list->FeedTarget());
}

void TCtrlSelectImageBase::onObservedEvent(TMainObservedEvent event, const TMainEventParam&)
{
    switch (event) {
    case moe_devices:
        if (TKDguiVarSizeListViewImgSelBase* list = getCtrlList())
            if (IWorkflowDataSourcePtr source = list->DataSource())
                source->OnDevicesChangesDetected();
        break;
    case moe_imagesLoading:
        imagesLoadingUpdate();
        break;
    default:
        break;
    }
}

// The indicator shows only while a data source reports loading; no list or no source counts as not
// loading. It returns early when the event comes before the bar exists.
void TCtrlSelectImageBase::imagesLoadingUpdate()
{
    if (!fAniLoading)
        return;
    TKDguiVarSizeListViewImgSelBase* list = getCtrlList();
    IWorkflowDataSourcePtr source = list ? list->DataSource() : nullptr;
    const bool loading = source && source->ImagesLoading();
    fAniLoading->setVisible(loading);
    fAniLoading->setEnabled(loading);
}

void TCtrlSelectImageBase::BtnAddPhotosClick()
{
    TKDguiVarSizeListViewImgSelBase* list = getCtrlList();
    if (!list)
        return;
    // An empty or cancelled dialog adds nothing.
    IDragOrderImagesSetPtr set = TDraggedFileSystemFiles::getImagesSetFromSelectionWindow(fMain);
    // A set with pictures is handed to the list. An empty one is ended here with DropUseEnd(), as
    // nobody else will take it; a null set needs neither.
    if (set && set->DraggedImageCount() > 0)
        list->dealWithDragOrderImagesSet(set, false);
    else if (set)
        set->DropUseEnd();
}

// ---- view options ------------------------------------------------------------------

bool TCtrlSelectImageBase::GoToDateAvailable()
{
    TKDguiVarSizeListViewImgSelBase* list = getCtrlList();
    // Jumping to a date makes sense only when the list is grouped by date and has at least one
    // group to jump to.
    return list && list->GroupBy() == TPhotoSourceGroupBy::psgb_date && list->Root()->GetCount() > 0;
}

bool TCtrlSelectImageBase::GetShowFileNames()
{
    TKDguiVarSizeListViewImgSelBase* list = getCtrlList();
    return list && list->ShowFileNames();
}

void TCtrlSelectImageBase::SetShowFileNames(bool show)
{
    if (TKDguiVarSizeListViewImgSelBase* list = getCtrlList())
        list->setShowFileNames(show);
}

void TCtrlSelectImageBase::btnChangeViewClick()
{
    // The popup's host panel is looked up by name in the main frame; if it is missing or is not a
    // widget, the click does nothing. btnGoToDateClick() works the same way.
    auto* panel = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopUpImageSort")));
    if (!panel)
        return;
    fMain->popupAdd(ctrlCreate<TCtrlPopupImageSort>(fMain, panel, this));
}

void TCtrlSelectImageBase::btnGoToDateClick()
{
    auto* panel = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopupImageGoToDate")));
    if (!panel)
        return;
    fMain->popupAdd(ctrlCreate<TCtrlPopupImageGoToDate>(fMain, panel, this));
}

void TCtrlSelectImageBase::onViewChanged()
{
    // Elsewhere the data source feeds its registered lists again itself.
    if (fMain->QDRdesign() != qdrd_home)
        return;
    TKDguiVarSizeListViewImgSelBase* list = getCtrlList();
    if (!list)
        return;
    IWorkflowDataSourcePtr source = list->DataSource();
    list->feedOrderImages(nullptr, source ? source->ImageGroupBy() : TPhotoSourceGroupBy::psgb_date);
}

void TCtrlSelectImageBase::OnDateClick(TCtrlPopupImageGoToDate*, TKDguiVarSizeImgFolderDate* day)
{
    if (TKDguiVarSizeListViewImgSelBase* list = getCtrlList())
        list->SeekToDate(day);
}

IKDguiVarSizeRootPtr TCtrlSelectImageBase::DatesRoot()
{
    TKDguiVarSizeListViewImgSelBase* list = getCtrlList();
    // Null when there is no list, so the caller must check the result.
    return list ? list->Root() : nullptr;
}

// ---- bottom bar -----------------------------------------------------------------------

void TCtrlSelectImageBase::buildBar(const QString& barName, const QString& sliderName, const QString& spinnerName)
{
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    fBtnBar = new QWidget(fStepTabItem);
    fBtnBar->setObjectName(barName);
    platform::setStyleLookup(fBtnBar, QStringLiteral("selectimagebtnbar"));
    fBtnBar->setAttribute(Qt::WA_StyledBackground);
    fBarHeight = mobile ? 56 : 72;
    fBtnBar->setFixedHeight(fBarHeight);
    columnOf(fStepTabItem)->addWidget(fBtnBar);

    auto* thumbs = new QWidget(fBtnBar);
    thumbs->setObjectName(sliderName + QStringLiteral("Layout"));
    auto* thumbLayout = new QHBoxLayout(thumbs);
    thumbLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(ltxtThumbSize.Text(), thumbs);
    label->setObjectName(sliderName + QStringLiteral("Label"));
    fTrackThumbSize = new TThumbSizeSlider(Qt::Horizontal, thumbs);
    fTrackThumbSize->setObjectName(sliderName);
    // The range has to be set before the value: a new slider ends at 99 and would cut a factor of
    // 100 down. A factor of 149.6 becomes 150, and one outside 50 to 400 is clipped.
    fTrackThumbSize->setRange(50, 400);
    fTrackThumbSize->setValue(int(std::lround(fMain->GetThumbnailsFactor())));
    // Connected after setValue(), so that showing the current factor does not write the rounded
    // value back to the main frame.
    connect(fTrackThumbSize, &QSlider::valueChanged, this, [this](int value) {
        guarded("TCtrlSelectImageBase.TrackThumbSizeTracking", [&] { fMain->SetThumbnailsFactor(float(value)); });
    });
    thumbLayout->addWidget(label);
    thumbLayout->addWidget(fTrackThumbSize, 1);
    // The mobile design hides the wrapper and not the slider itself, which is why layoutBar()
    // tests the slider's parent.
    thumbs->setVisible(!mobile);

    fBtnOptions = new TViewOptionsButton(this, fBtnBar);
    fBtnOptions->setObjectName(QStringLiteral("btnViewOptions"));
    fBtnOptions->setPlacement(TViewOptionsButton::Above);
    platform::setStyleLookup(fBtnOptions, QStringLiteral("btnfloatingbigbottombarimagelow"));

    fAniLoading = new QProgressBar(fBtnBar);
    fAniLoading->setObjectName(spinnerName);
    // A range of 0 to 0 turns a QProgressBar into a busy indicator without a percentage.
    fAniLoading->setRange(0, 0);
    fAniLoading->setTextVisible(false);
    // Loading may already be under way when the bar is built, so the state is read once here and
    // then kept up to date by the event.
    imagesLoadingUpdate();
    observe(moe_imagesLoading);
}

QPushButton* TCtrlSelectImageBase::barButton(const char* name, const QString& text)
{
    auto* button = new QPushButton(text, fBtnBar);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    btnMargins(button, false, false);
    // The call order decides the place: the first button made stands at the right end, each later
    // one to the left of it.
    fBarRight.push_back(button);
    return button;
}

void TCtrlSelectImageBase::btnMargins(QPushButton* button, bool leftEnd, bool rightEnd)
{
    if (!button)
        return;
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    const int side = mobile ? 2 : 10;
    const int top = mobile ? 4 : 10;
    const int bottom = mobile ? 0 : 10;
    const int left = leftEnd && !mobile ? 2 * side : side;
    const int right = rightEnd && !mobile ? 2 * side : side;
    // The QRect serves as a container for four margins, not as a rectangle: its width is the right
    // margin and its height the bottom one. A right-end button outside the mobile design gets (10,
    // 10, 20, 10). Calling this again replaces the values set by barButton().
    button->setProperty("btnMargins", QRect(left, top, right, bottom));
    button->setProperty("btnWidth", mobile ? 180 : 200);
}

// Derives the scale from the tab's size and lays the bar out. One optional button makes the design
// width 1370, so a tab 685 wide gives 0.5; a tab 540 high allows a bar of 54, which gives 54 / 72
// = 0.75. The smaller factor wins, never above 1.
void TCtrlSelectImageBase::OnStepResize(QWidget*)
{
    if (!fBtnBar || !fStepTabItem)
        return;
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    // The bar's design width: 1200 (mobile 500) and 170 per optional control shown.
    double design = mobile ? 500 : 1200;
    for (const QPointer<QWidget>& widget : fBarRight)
        if (widget && !widget->isHidden() && widget->property("barOptional").toBool())
            design += 170;
    const double W = fStepTabItem->width();
    const double H = fStepTabItem->height();
    double scale = 1;
    // Sizes of 0, as before the first layout, are ignored and do not force the smallest scale.
    if (W > 0 && W < design)
        scale = std::min(scale, W / design);
    if (H > 0 && fBarHeight > H / 10)
        scale = std::min(scale, (H / 10) / fBarHeight);
    // The floor wins over both limits: a tab 300 wide would need 0.25 but gets 0.3.
    scale = std::max(scale, 0.3);
    fBarScale = scale;
    layoutBar();
}

// Qt widgets have no scale of their own: the bar is drawn at its design size
// times the scale, its controls placed from its right end in design units.
void TCtrlSelectImageBase::layoutBar()
{
    if (!fBtnBar)
        return;
    const double s = fBarScale > 0 ? fBarScale : 1;
    fBtnBar->setFixedHeight(int(std::lround(fBarHeight * s)));
    // The bar's length in design units: a tab 600 wide at scale 0.5 gives 1200. Everything below
    // is computed in these units and multiplied by s only when set.
    const double L = (fStepTabItem ? fStepTabItem->width() : fBtnBar->width()) / s;
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    auto font = [&](QWidget* widget, int size) {
        QFont f = widget->font();
        // Text does not shrink below 9 pixels: size 15 at scale 0.5 would round to 8 and is raised
        // to 9.
        f.setPixelSize(std::max(9, int(std::lround(size * s))));
        widget->setFont(f);
    };
    // Moves left as controls are placed. With a length of 1200 the first 200-wide button starts at
    // 980 and the next at 760. Hidden controls are skipped and leave no gap.
    double right = L - (mobile ? 4 : 20);
    for (const QPointer<QWidget>& widget : fBarRight) {
        if (!widget || widget->isHidden())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget.data())) {
            const double width = 150;
            label->setGeometry(int(std::lround((right - width) * s)), 0, int(std::lround(width * s)), fBtnBar->height());
            font(label, 17);
            right -= width + 20;
            continue;
        }
        const QRect m = widget->property("btnMargins").toRect();
        const int width = widget->property("btnWidth").isValid() ? widget->property("btnWidth").toInt() : 200;
        const double x = right - width;
        widget->setGeometry(int(std::lround(x * s)), int(std::lround(m.top() * s)), int(std::lround(width * s)),
                            int(std::lround((fBarHeight - m.top() - m.height()) * s)));
        font(widget, 15);
        right = x - (mobile ? 4 : 20);
    }
    double left = mobile ? 4 : 20;
    if (fBtnOptions) {
        const int width = mobile ? 110 : 130;
        fBtnOptions->setGeometry(int(std::lround(left * s)), int(std::lround(10 * s)), int(std::lround(width * s)),
                                 int(std::lround((fBarHeight - 20) * s)));
        left += width + 20;
    }
    if (fTrackThumbSize && fTrackThumbSize->parentWidget() && !fTrackThumbSize->parentWidget()->isHidden()) {
        // The slider takes the room between the options button and the leftmost button, kept
        // within 160 to 360. With a length of 1200 and three buttons, right is 500 and left is
        // 170, which gives 310.
        const double width = std::min(360.0, std::max(160.0, right - left - 20));
        fTrackThumbSize->parentWidget()->setGeometry(int(std::lround(left * s)), int(std::lround(18 * s)),
                                                     int(std::lround(width * s)), int(std::lround(36 * s)));
        left += width + 20;
    }
    if (fAniLoading)
        fAniLoading->setGeometry(int(std::lround(left * s)), int(std::lround(32 * s)), int(std::lround(100 * s)),
                                 int(std::lround(8 * s)));
}
