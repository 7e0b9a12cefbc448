/*
 * Shows a step's choice tiles on pages in a scroll box and moves between the pages by swipe, arrow
 * or button. Opening the step collects the tiles, builds the title, the scroll box and the paging
 * bar, and hands the tiles over to the scroll box's content. A resize of the box rebuilds the
 * pages, and a page's own resize lays out its tiles. Buttons and swipes end in a seek: a timer
 * moves the scroll bar towards a target, while the current page is already set to the destination.
 * Closing cuts the callbacks first and releases the widgets afterwards.
 */
#include "steps/paging/CtrlPagingTileChoiceBase.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "platform/gui/NaviTabControl.h"
#include "platform/gui/StyleLookup.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/paging/PagingGeometry.h"
#include "widgets/styled/KDguiVarSizeListViewExtBase.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The window tells a step only of its tab control's resizes: the tab item's
// own size changes (a bar that came or went) reach the step through this.
class TPagingTabResizeWatch : public QObject {
public:
    // The watch belongs to the tab but holds a plain pointer to the step, so the step deletes it
    // in OnClose and in its destructor.
    TPagingTabResizeWatch(QWidget* tab, TCtrlPagingTileChoiceBase* step) : QObject(tab), fStep(step)
    {
        tab->installEventFilter(this);
    }
    // The event is passed on to the base, so watching takes nothing away from the tab.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // OnStepResize reads the tab's size itself and ignores its argument, which is why nullptr
        // will do here.
        if (event->type() == QEvent::Resize && fStep != nullptr)
            guarded("TCtrlPagingTileChoiceBase.TabResize", [this] { fStep->OnStepResize(nullptr); });
        return QObject::eventFilter(watched, event);
    }
    TCtrlPagingTileChoiceBase* fStep;
};

const char* ArrowLeftSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48">
<path d="M30 10 L16 24 L30 38" fill="none" stroke="#3C4043" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>
</svg>)";
const char* ArrowRightSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48">
<path d="M18 10 L32 24 L18 38" fill="none" stroke="#3C4043" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>
</svg>)";

// An image-only floating button: the picture centred in a round pad.
void buildLowImageOnly(QWidget* root)
{
    auto* frame = new QWidget(root);
    frame->setObjectName(QStringLiteral("background"));
    auto* outer = new QHBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* image = new TSvgImagePart(frame);
    image->setObjectName(QStringLiteral("image"));
    layout->addWidget(image);
}

void registerPagingStyles()
{
    // The registry needs the style once per process, however many steps are constructed.
    static bool done = false;
    if (done)
        return;
    done = true;
    TStyleRegistry::Register(QStringLiteral("btnfloatinglowimageonly"), buildLowImageOnly);
}

// Lets a widget go once the event that closed its step has ended.
template <class T>
void releaseLater(QPointer<T>& widget)
{
    if (!widget)
        return;
    widget->hide();
    // OnOpen reuses the tab's column layout, so the old widget has to leave it now and not when
    // the deferred delete runs.
    widget->setParent(nullptr);
    widget->deleteLater();
    // Cleared at once, because the QPointer would otherwise stay set until the delete and the null
    // tests elsewhere would still pass.
    widget = nullptr;
}

} // namespace

// ---- tile -------------------------------------------------------------------

TCtrlPagingTileChoiceButton::TCtrlPagingTileChoiceButton(TSvgDocument defaultImage, const QString& styleName,
                                                         QWidget* parent)
    : TTileButton(std::move(defaultImage), styleName, parent)
{
}

// ---- page -------------------------------------------------------------------

TCtrlPagingTileChoicePage::TCtrlPagingTileChoicePage(TCtrlPagingTileChoiceScrollBox* scrollBox, int pageNo)
    : QWidget(scrollBox->Content()), fbVertScroll(scrollBox->VertScroll()),
      fbScaledProducts(scrollBox->ScaledProducts()), fPageNo(pageNo), fScrollBox(scrollBox)
{
    setObjectName(QStringLiteral("PagingTileChoicePage%1").arg(pageNo));
    // The tiles lie over the page; the page itself takes no click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

// Cuts this page's slice out of the step's list. With 3 tiles per page and 7 tiles, page 2 takes
// indexes 3 to 5 and page 3 takes index 6 alone, since the loop also stops at the end of the list.
std::vector<TCtrlPagingTileChoiceButton*> TCtrlPagingTileChoicePage::pageButtons() const
{
    std::vector<TCtrlPagingTileChoiceButton*> result;
    const auto& list = fScrollBox->Ctrl()->ButtonList();
    const int per = fScrollBox->ItemPerPage();
    for (int i = (fPageNo - 1) * per; i < fPageNo * per && i < int(list.size()); ++i)
        result.push_back(list[size_t(i)]);
    return result;
}

// Runs the layout of the concrete page. It is guarded because an exception must not escape into
// Qt's event delivery.
void TCtrlPagingTileChoicePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    guarded("TCtrlPagingTileChoicePage.choiceListResize", [this] { choiceListResize(); });
}

// ---- scroll box ---------------------------------------------------------------

TCtrlPagingTileChoiceScrollBox::TCtrlPagingTileChoiceScrollBox(TCtrlPagingTileChoiceBase* ctrl, QWidget* parent,
                                                               bool vertScroll, bool scaledProducts, int itemPerPage)
    : QScrollArea(parent), fbVertScroll(vertScroll), fbScaledProducts(scaledProducts),
      fItemPerPage(std::max(1, itemPerPage)), fCtrl(ctrl)
{
    setObjectName(QStringLiteral("ScrollBox"));
    platform::setStyleLookup(this, QStringLiteral("scrollboxstyle"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size that placePages gives it, which is as long as all pages together;
    // a resizable widget would be fitted to the viewport instead.
    setWidgetResizable(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ScrollBoxContent"));
    setWidget(content);
    // About 60 ticks a second while a seek runs.
    fSeekTimer.setInterval(16);
    connect(&fSeekTimer, &QTimer::timeout, this, [this] { guarded("TCtrlPagingTileChoiceScrollBox.Seek", [this] { ScrollPageSeek(); }); });

    // Swipes by touch or mouse; the scroll follows the paging direction only.
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    const QVariant off = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, off);
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, off);
    // A tap reaches its tile at once; a tile that moved with a swipe ignores it.
    props.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    scroller->setScrollerProperties(props);
    connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
        guarded("TCtrlPagingTileChoiceScrollBox.Swipe", [this, state] {
            // Pressing alone starts nothing. A swipe begins with Dragging, and the next other
            // state ends it while fTouching is set. In a to-scale box the scroller's own glide is
            // stopped, as it would compete with the seek that TouchEnd may start; other boxes
            // glide on freely.
            if (state == QScroller::Dragging) {
                TouchStart();
            } else if (fTouching) {
                // The finger left: the page decides where the box comes to rest.
                if (fbScaledProducts && state == QScroller::Scrolling)
                    QScroller::scroller(viewport())->stop();
                TouchEnd();
            }
        });
    });
}

TCtrlPagingTileChoiceScrollBox::~TCtrlPagingTileChoiceScrollBox()
{
    fSeekTimer.stop();
    QScroller::ungrabGesture(viewport());
}

// The viewport's extent along the paging direction. It is also the distance from one page to the
// next, because placePages gives each page the viewport's size.
double TCtrlPagingTileChoiceScrollBox::PageSize() const
{
    return fbVertScroll ? viewport()->height() : viewport()->width();
}

double TCtrlPagingTileChoiceScrollBox::ScrollPos() const
{
    return fbVertScroll ? verticalScrollBar()->value() : horizontalScrollBar()->value();
}

// The bar takes whole pixels and clamps them to its range, so the position read back can differ
// from pos. A change also leads through scrollContentsBy to InternalAlign.
void TCtrlPagingTileChoiceScrollBox::SetScrollPos(double pos)
{
    QScrollBar* bar = fbVertScroll ? verticalScrollBar() : horizontalScrollBar();
    bar->setValue(int(std::lround(pos)));
}

// Replaces the pages and returns to page 1. The old pages are hidden now and deleted later, so one
// that is still handling an event stays valid until control is back in the event loop.
void TCtrlPagingTileChoiceScrollBox::makePageList()
{
    for (QPointer<TCtrlPagingTileChoicePage>& page : fPages)
        if (page) {
            page->hide();
            page->deleteLater();
        }
    fPages.clear();
    const int count = int(fCtrl->ButtonList().size());
    // Rounds up: 7 tiles at 3 per page give (7 + 2) / 3 = 3 pages, and no tiles give 0. The
    // constructor keeps fItemPerPage at 1 or more, so the division is defined.
    const int pages = (count + fItemPerPage - 1) / fItemPerPage;
    for (int i = 1; i <= pages; ++i) {
        TCtrlPagingTileChoicePage* page = fCtrl->onCreatePageFor(this, i);
        // Pages and tiles are siblings in the content, so a new page must go beneath the tiles
        // that are already there.
        page->lower();
        fPages.emplace_back(page);
    }
    // Set before placePages, which scrolls to the current page.
    fCurrentPage = 1;
    placePages();
    fCtrl->onPageNumberUpdate();
}

void TCtrlPagingTileChoiceScrollBox::placePages()
{
    const QSize size = viewport()->size();
    const int n = int(fPages.size());
    // One viewport per page along the paging direction: 3 pages in a 900 by 500 viewport make a
    // content of 2700 by 500 when paging sideways, with page 2 at x = 900. Without pages it keeps
    // the size of one.
    widget()->resize(fbVertScroll ? size.width() : size.width() * std::max(1, n),
                     fbVertScroll ? size.height() * std::max(1, n) : size.height());
    for (int i = 0; i < n; ++i) {
        TCtrlPagingTileChoicePage* page = fPages[size_t(i)];
        if (page == nullptr)
            continue;
        page->setGeometry(fbVertScroll ? 0 : i * size.width(), fbVertScroll ? i * size.height() : 0, size.width(),
                          size.height());
        // Pages are created hidden, and Qt holds back a hidden widget's resize event until it is
        // shown. Showing the page is therefore what sets off its first layout.
        page->show();
    }
    // Comes after the content has its size, because the scroll bar's range follows from that size
    // and would clamp the position.
    SetScrollPos((fCurrentPage - 1) * PageSize());
}

void TCtrlPagingTileChoiceScrollBox::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    guarded("TCtrlPagingTileChoiceScrollBox.Resize", [this] {
        // A running seek aims at a target computed from the old page size.
        fSeekTimer.stop();
        makePageList();
    });
}

void TCtrlPagingTileChoiceScrollBox::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    guarded("TCtrlPagingTileChoiceScrollBox.InternalAlign", [this] { InternalAlign(); });
}

// Follows a free scroll, such as a drag, and updates the counter when another page is reached.
void TCtrlPagingTileChoiceScrollBox::InternalAlign()
{
    // During a seek fCurrentPage already names the destination. Taking it from the positions
    // passed on the way would make the counter run through the pages between.
    if (fPages.empty() || fSeekTimer.isActive())
        return;
    const int page = pagingPageAt(ScrollPos(), PageSize(), PageCount());
    if (page != fCurrentPage) {
        fCurrentPage = page;
        fCtrl->onPageNumberUpdate();
    }
}

void TCtrlPagingTileChoiceScrollBox::SetCurrentPage(int page)
{
    // Without pages the clamp below would have an upper bound of 0 under its lower bound of 1,
    // which std::clamp does not allow.
    if (fPages.empty())
        return;
    // Out-of-range requests end at the nearest page: with 3 pages, 5 becomes 3 and 0 becomes 1.
    fCurrentPage = std::clamp(page, 1, PageCount());
    seekTo(fCurrentPage);
    fCtrl->onPageNumberUpdate();
}

void TCtrlPagingTileChoiceScrollBox::goNextPage()
{
    SetCurrentPage(fCurrentPage >= PageCount() ? 1 : fCurrentPage + 1);
}

void TCtrlPagingTileChoiceScrollBox::goPreviousPage()
{
    SetCurrentPage(fCurrentPage <= 1 ? PageCount() : fCurrentPage - 1);
}

// Aims at the start of the page: with a page size of 900, page 3 lies at 1800. A seek under way
// simply gets the new target and goes on from where it is.
void TCtrlPagingTileChoiceScrollBox::seekTo(int page)
{
    fSeekTarget = (page - 1) * PageSize();
    if (!platform::TNaviTabControl::animationsEnabled()) {
        // Without animation the box jumps, and an earlier seek must not keep ticking afterwards.
        fSeekTimer.stop();
        SetScrollPos(fSeekTarget);
        return;
    }
    fSeekTimer.start();
}

void TCtrlPagingTileChoiceScrollBox::TouchStart()
{
    // Scrolling done by a seek tick must not be taken for a swipe.
    if (fInScrollPageSeek) {
        debugTrace(QStringLiteral("TCtrlPagingTileChoiceScrollCalc.DoStart: skipped"));
        return;
    }
    // The finger takes over from a running seek, which would otherwise pull the content against
    // it.
    fSeekTimer.stop();
    fTouching = true;
    // Kept for TouchEnd, which chooses the page from both the start and the end of the swipe.
    fScrollPosStart = ScrollPos();
}

void TCtrlPagingTileChoiceScrollBox::TouchEnd()
{
    if (fInScrollPageSeek) {
        debugTrace(QStringLiteral("TCtrlPagingTileChoiceScrollCalc.DoStop: skipped"));
        return;
    }
    fTouching = false;
    // A box that is not to scale comes to rest wherever the swipe leaves it.
    if (!fbScaledProducts || fPages.empty())
        return;
    const int target = pagingSnapTarget(ScrollPos(), fScrollPosStart, PageSize(), PageCount());
    fSeekTarget = (target - 1) * PageSize();
    // Already on the page, so there is nothing to seek.
    if (std::abs(fSeekTarget - ScrollPos()) < 0.1)
        return;
    // Set before the seek starts, because InternalAlign leaves the page alone while the timer
    // runs.
    fCurrentPage = target;
    fCtrl->onPageNumberUpdate();
    seekTo(target);
}

// One tick of the seek: asks for the next position, moves there and stops the timer on arrival.
void TCtrlPagingTileChoiceScrollBox::ScrollPageSeek()
{
    if (fInScrollPageSeek)
        throw EappBase(QStringLiteral("TCtrlPagingTileChoiceScrollBox.ScrollPageSeek: recursive call"));
    fInScrollPageSeek = true;
    // Clears the flag when the method is left in whatever way, also by an exception. A flag left
    // set would make each later tick throw and each swipe be skipped.
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{fInScrollPageSeek};
    // Compared with the position read back after the move, not with next, because the bar rounds
    // and clamps. At 1800 a request for 1800.4 leaves the bar at 1800, and a difference of 0 ends
    // the seek.
    const double before = ScrollPos();
    bool arrived = false;
    const double next = pagingSnapTick(before, fSeekTarget, PageSize(), arrived);
    SetScrollPos(next);
    // A tick that moved nothing (the end of the content) ends the seek too.
    if (arrived || std::abs(ScrollPos() - before) < 0.5)
        fSeekTimer.stop();
}

// ---- step ---------------------------------------------------------------------

TSvgDocument TCtrlPagingTileChoiceBase::svgDocArrowLeft()
{
    // Parsed at the first call and shared by all steps from then on.
    static TSvgDocument document = TFloatingButtonImage::SvgFromData(QByteArray(ArrowLeftSvg));
    return document;
}

TSvgDocument TCtrlPagingTileChoiceBase::svgDocArrowRight()
{
    static TSvgDocument document = TFloatingButtonImage::SvgFromData(QByteArray(ArrowRightSvg));
    return document;
}

TCtrlPagingTileChoiceBase::TCtrlPagingTileChoiceBase(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlStepBase(mainFrame, tabItem)
{
    registerPagingStyles();
}

TCtrlPagingTileChoiceBase::~TCtrlPagingTileChoiceBase()
{
    // The tab may outlive the step, and the watch would then call into a destroyed object.
    // Deleting null after a normal OnClose does nothing.
    delete fResizeWatch.data();
}

QString TCtrlPagingTileChoiceBase::CaptionHeightKey() const
{
    return ClassName() + QStringLiteral(".szch");
}

// A strict order fit for std::sort: a tie passes to the next key, and a tile compared with itself
// gives false. Of two tiles with the same display order and heights 15 and 10, the one with 10
// comes first.
bool TCtrlPagingTileChoiceBase::Compare(const TCtrlPagingTileChoiceButton* a, const TCtrlPagingTileChoiceButton* b)
{
    if (a->fDisplayOrder != b->fDisplayOrder)
        return a->fDisplayOrder < b->fDisplayOrder;
    if (a->fY != b->fY)
        return a->fY < b->fY;
    if (a->fX != b->fX)
        return a->fX < b->fX;
    return a->fId < b->fId;
}

TCtrlPagingTileChoiceScrollBox* TCtrlPagingTileChoiceBase::onCreateScrollBox(QWidget* parent)
{
    // The mobile design pages vertically, not to scale, with 2 tiles per page; the others page
    // sideways, to scale, with 3.
    if (fMain->QDRdesign() == qdrd_mobile)
        return new TCtrlPagingTileChoiceScrollBox(this, parent, true, false, 2);
    return new TCtrlPagingTileChoiceScrollBox(this, parent, false, true, 3);
}

void TCtrlPagingTileChoiceBase::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    // A caption height measured at an earlier opening spares a second layout.
    fBtnExternalHeightForSizeCalc = TKDguiVarSizeListViewExtBase::getGlobalStyleInfo(CaptionHeightKey()).bottom();
    // An empty list is reported once per opening.
    fEmptyReported = false;
    // The tiles must be known before the scroll box exists, because the box counts its pages from
    // this list.
    choiceButtonListInit();

    // The tab keeps its layout from an earlier opening, and a widget can have only one.
    auto* column = qobject_cast<QVBoxLayout*>(fStepTabItem->layout());
    if (column == nullptr) {
        column = new QVBoxLayout(fStepTabItem);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    // 1. The title.
    auto* title = new QLabel(fStepTabItem);
    title->setObjectName(QStringLiteral("TextTitle"));
    platform::setStyleLookup(title, QStringLiteral("PagingChoiceTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(50);
    QFont font = title->font();
    font.setPixelSize(30);
    font.setBold(true);
    title->setFont(font);
    QString text;
    OnGetTopBarTitle(text);
    title->setText(text);
    title->setVisible(fMain->QDRdesign() != qdrd_mobile);
    column->addWidget(title);
    fTextTitle = title;
    // 3. The scroll box fills the rest; 2. the paging bar below it.
    fScrollBox = onCreateScrollBox(fStepTabItem);
    column->addWidget(fScrollBox, 1);
    buildPagingBar();
    column->addWidget(fLayoutPaging);
    // The concrete step parents its tiles to the tab; here they move into the content so that they
    // scroll with the pages. setParent hides a widget, so a tile appears once its page shows it.
    for (TCtrlPagingTileChoiceButton* button : fBtnChoiceList)
        button->setParent(fScrollBox->Content());
    if (!fResizeWatch)
        fResizeWatch = new TPagingTabResizeWatch(fStepTabItem, this);
    // The first tile tells the caption height (its style is applied already).
    if (!fBtnChoiceList.empty())
        onTileButtonStyleApplied(fBtnChoiceList.front());
    // An invalid size equals no real one, so the next OnStepResize does its work even if the tab
    // kept its size.
    fszFrm = QSizeF();
}

// Creates the parts and their connections without positions; placePagingBar sets the geometry once
// the width is known.
void TCtrlPagingTileChoiceBase::buildPagingBar()
{
    auto* bar = new QWidget(fStepTabItem);
    bar->setObjectName(QStringLiteral("LayoutPaging"));
    platform::setStyleLookup(bar, QStringLiteral("PagingBar"));
    bar->setFixedHeight(int(PagingBarHeight));
    auto* top = new QWidget(bar);
    top->setObjectName(QStringLiteral("LayoutPagingTop"));
    auto* bottom = new QWidget(bar);
    bottom->setObjectName(QStringLiteral("LayoutPagingBottom"));
    auto* previous = new TFloatingButtonImage(svgDocArrowLeft(), QStringLiteral("btnfloatinglowimageonly"), top);
    previous->setObjectName(QStringLiteral("ButtonPagingPrevious"));
    previous->setImage(svgDocArrowLeft());
    auto* next = new TFloatingButtonImage(svgDocArrowRight(), QStringLiteral("btnfloatinglowimageonly"), top);
    next->setObjectName(QStringLiteral("ButtonPagingNext"));
    next->setImage(svgDocArrowRight());
    auto* more = new QPushButton(ltxtMoreSizes.Text(), top);
    more->setObjectName(QStringLiteral("ButtonPagingMore"));
    platform::setStyleLookup(more, QStringLiteral("btnfloatingblacklarge"));
    more->setCursor(Qt::PointingHandCursor);
    auto* counter = new QLabel(bottom);
    counter->setObjectName(QStringLiteral("TextPaging"));
    platform::setStyleLookup(counter, QStringLiteral("PagingCounter"));
    counter->setAlignment(Qt::AlignCenter);
    QFont font = counter->font();
    font.setPixelSize(14);
    counter->setFont(font);
    // Both halves stay hidden until onPageNumberUpdate knows whether there is more than one page.
    top->hide();
    bottom->hide();
    connect(previous, &TFloatingButtonImage::clicked, this, [this] { buttonPagingPreviousClick(); });
    connect(next, &TFloatingButtonImage::clicked, this, [this] { buttonPagingNextClick(); });
    connect(more, &QPushButton::clicked, this,
            [this] { guarded("TCtrlPagingTileChoiceBase.MoreClick", [this] { buttonPagingNextClick(); }); });
    fLayoutPaging = bar;
    fLayoutPagingTop = top;
    fLayoutPagingBottom = bottom;
    fButtonPagingPrevious = previous;
    fButtonPagingNext = next;
    fButtonPagingMore = more;
    fTextPaging = counter;
}

void TCtrlPagingTileChoiceBase::choiceButtonListInit()
{
    fBtnChoiceList.clear();
    onChoiceButtonListInit(fBtnChoiceList, fStepTabItem);
    for (TCtrlPagingTileChoiceButton* button : fBtnChoiceList) {
        button->fMain = fMain;
        connect(button, &TFloatingButtonImage::clicked, this, [this, button] { choiceButtonClick(button); });
        // Makes the step the receiver of the tile's style notices, which arrive in
        // onTileButtonStyleApplied. OnClose takes this back.
        button->setCtrlToResize(this);
    }
}

// Both the window and the resize watch call this, so the same size can arrive twice; the second
// call is dropped.
void TCtrlPagingTileChoiceBase::OnStepResize(QWidget*)
{
    if (!fStepTabItem)
        return;
    const QSizeF size = fStepTabItem->size();
    if (size == fszFrm)
        return;
    fszFrm = size;
    choiceListResize();
}

void TCtrlPagingTileChoiceBase::choiceListResize()
{
    if (fBtnChoiceList.empty()) {
        if (!fEmptyReported) {
            // Set before the call, because onChoiceListEmpty leaves by an exception and a further
            // resize would otherwise report again.
            fEmptyReported = true;
            onChoiceListEmpty();
        }
        return;
    }
    placePagingBar();
}

// Places the buttons by hand, in design units multiplied by the scale that pagingBarFit finds for
// the width.
void TCtrlPagingTileChoiceBase::placePagingBar()
{
    if (!fLayoutPaging || !fStepTabItem)
        return;
    const double width = fStepTabItem->width();
    const TPagingBarFit fit = pagingBarFit(width);
    const double s = fit.scale;
    // The scroll box takes the rest of the column, so a new bar height can resize the box and so
    // rebuild its pages.
    fLayoutPaging->setFixedHeight(int(std::lround(PagingBarHeight * s)));
    fLayoutPagingTop->setGeometry(0, 0, int(width), int(std::lround(PagingBarTopHeight * s)));
    fLayoutPagingBottom->setGeometry(0, int(std::lround(PagingBarTopHeight * s)), int(width),
                                     int(std::lround((PagingBarHeight - PagingBarTopHeight) * s)));
    const double pad = 10 * s;
    // The padding above and this height add up to the scaled top height, so the buttons reach down
    // to the edge of the top half.
    const double h = (PagingBarTopHeight - 10) * s;
    double x = fit.outerMargin * s;
    // x runs on unrounded and each edge is rounded separately, so rounding errors do not add up
    // along the row.
    auto place = [&](QWidget* w, double designWidth) {
        w->setGeometry(int(std::lround(x)), int(std::lround(pad)), int(std::lround(designWidth * s)), int(std::lround(h)));
        x += designWidth * s;
    };
    place(fButtonPagingPrevious, PagingArrowWidth);
    x += PagingMoreMargin * s;
    place(fButtonPagingMore, PagingMoreWidth);
    x += PagingMoreMargin * s;
    place(fButtonPagingNext, PagingArrowWidth);
    fTextPaging->setGeometry(0, 0, int(width), fLayoutPagingBottom->height());
    fLayoutPaging->setProperty("pagingScale", s);
}

void TCtrlPagingTileChoiceBase::onChoiceListEmpty()
{
    // The change of step is requested first, because the exception that carries the message to the
    // user ends the method.
    fMain->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), true);
    throw EUser(ltxtNoProductAvailableForThisLanguage);
}

void TCtrlPagingTileChoiceBase::onPageNumberUpdate()
{
    // The scroll box may report before the paging bar is built, or after one of them has gone.
    if (!fScrollBox || !fTextPaging)
        return;
    fTextPaging->setText(ltxtPageOfTotal.Text({fScrollBox->CurrentPage(), fScrollBox->PageCount()}));
    // 3 tiles at 3 per page need no paging, 4 do. Just the two halves are hidden: the bar itself
    // keeps its height, so the scroll box is not resized by this.
    const bool paging = int(fBtnChoiceList.size()) > fScrollBox->ItemPerPage();
    fLayoutPagingTop->setVisible(paging);
    fLayoutPagingBottom->setVisible(paging);
    debugTrace(QStringLiteral("Choice list(%s): page %d %s"),
               {ClassName(), fScrollBox->CurrentPage(), AppMemoryUsageStrReleaseFast()});
}

void TCtrlPagingTileChoiceBase::buttonPagingPreviousClick()
{
    if (fScrollBox)
        fScrollBox->goPreviousPage();
}

void TCtrlPagingTileChoiceBase::buttonPagingNextClick()
{
    if (fScrollBox)
        fScrollBox->goNextPage();
}

// Reacts to a new caption height by remembering it and queueing a fresh layout.
void TCtrlPagingTileChoiceBase::onTileButtonStyleApplied(TTileButton* button)
{
    const double height = button->getExternalHeight();
    // Tiles that report the height already in use change nothing, so a whole list of equal tiles
    // causes one layout at most.
    if (height == fBtnExternalHeightForSizeCalc)
        return;
    fBtnExternalHeightForSizeCalc = height;
    // Stored as the bottom margin, which is where OnOpen reads it at the next opening.
    TKDguiVarSizeListViewExtBase::setGlobalStyleInfo(CaptionHeightKey(), QMarginsF(0, 0, 0, height));
    // A later height replaces a layout still waiting in the queue.
    if (fResizeTask)
        fResizeTask->CancelAsk(false);
    // The tab's size has not changed, so without this reset OnStepResize would return early.
    fszFrm = QSizeF();
    // The queued call must neither keep the step alive nor touch one that has gone.
    // shared_from_this requires that a shared_ptr already owns the step.
    std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
    fResizeTask = fMain->GuiQueueAddCall(
        [self]() {
            auto step = std::dynamic_pointer_cast<TCtrlPagingTileChoiceBase>(self.lock());
            if (!step || !step->fScrollBox)
                return;
            step->OnStepResize(nullptr);
            // The pages keep their size, so no resize event would make them lay out with the new
            // height.
            for (const auto& page : step->fScrollBox->Pages())
                if (page)
                    page->choiceListResize();
        },
        false);
}

void TCtrlPagingTileChoiceBase::OnClose()
{
    if (fResizeTask) {
        fResizeTask->CancelAsk(false);
        fResizeTask = nullptr;
    }
    // Removed before the widgets come apart, so that resizes during the teardown no longer reach
    // the step.
    delete fResizeWatch.data();
    fResizeWatch = nullptr;
    TCtrlStepBase::OnClose();
    for (TCtrlPagingTileChoiceButton* button : fBtnChoiceList) {
        // Tiles live on until their deferred delete, so their clicks and style notices are cut off
        // first.
        disconnect(button, nullptr, this, nullptr);
        button->setCtrlToResize(nullptr);
    }
    // The tiles go with the scroll box's content.
    for (TCtrlPagingTileChoiceButton* button : fBtnChoiceList)
        if (button->parent() == fStepTabItem.data())
            button->deleteLater();
    // The list holds plain pointers that do not notice a deletion, so it is emptied before the
    // scroll box and its tiles are released.
    fBtnChoiceList.clear();
    releaseLater(fLayoutPaging);
    releaseLater(fScrollBox);
    releaseLater(fTextTitle);
    fszFrm = QSizeF();
}
