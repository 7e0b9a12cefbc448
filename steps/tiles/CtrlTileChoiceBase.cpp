/*
 * Shows a step's tiles in a scroll area inside its tab item, below an optional title and subtitle.
 * OnOpen only creates the widgets; the tiles are built and placed by tileChoiceSizeRecalc, which
 * OnStepResize reaches from the window or from the watch on the tab item. fszFrm holds the size
 * last handled: the same size again is skipped, and emptying it forces the next pass to measure
 * anew. fHeightAlreadyUsed sums the heights of the titles and is taken off the height left for the
 * grid. OnClose undoes all of this, so that the step can be opened again.
 */
#include "steps/tiles/CtrlTileChoiceBase.h"

#include "foundation/core/Guard.h"
#include "foundation/trace/Trace.h"
#include "platform/gui/StyleLookup.h"

#include <QEvent>
#include <algorithm>
#include <cmath>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {

// Lays the tiles out again whenever the tab item changes size (the window
// tells the step only of its tab control's resizes).
class TTabResizeWatch : public QObject {
public:
    // The tab item owns the watch, but the step is a plain pointer, so the step deletes the watch
    // when it closes or is destroyed.
    TTabResizeWatch(QWidget* tab, TCtrlTileChoiceBase* step) : QObject(tab), fStep(step) { tab->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && fStep != nullptr)
            guarded("TCtrlTileChoiceBase.TabResize", [this] { fStep->OnStepResize(nullptr); });
        return QObject::eventFilter(watched, event);
    }
    TCtrlTileChoiceBase* fStep;
};

// A landscape in a frame: what a tile shows until its picture is there.
const char* MountainSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 96 72">
<rect x="3" y="3" width="90" height="66" rx="8" fill="#ECECE8" stroke="#C9C9C3" stroke-width="3"/>
<circle cx="68" cy="22" r="8" fill="#C9C9C3"/>
<path d="M10 62 L36 30 L52 48 L62 38 L86 62 Z" fill="#B5B5AE"/>
</svg>)";

} // namespace

TSvgDocument TCtrlTileChoiceBase::svgDocMountain()
{
    // Parsed on the first call and kept, so that further tiles do not parse the picture again.
    static TSvgDocument document = TFloatingButtonImage::SvgFromData(QByteArray(MountainSvg));
    return document;
}

TCtrlTileChoiceBase::TCtrlTileChoiceBase(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlStepBase(mainFrame, tabItem)
{
}

TCtrlTileChoiceBase::~TCtrlTileChoiceBase()
{
    delete fResizeWatch.data();
}

QVBoxLayout* TCtrlTileChoiceBase::tabColumn()
{
    auto* column = qobject_cast<QVBoxLayout*>(fStepTabItem->layout());
    if (column == nullptr) {
        column = new QVBoxLayout(fStepTabItem);
        // No margins and no spacing: fHeightAlreadyUsed counts only the titles' own heights, so a
        // gap here would make the grid too high for its place.
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    return column;
}

// With a title, a subtitle and the scroll area the result is 3. Before the scroll area exists it
// is the number of titles, and 0 without a column layout, which is not created here.
int TCtrlTileChoiceBase::belowScrollIndex() const
{
    auto* column = qobject_cast<QVBoxLayout*>(fStepTabItem->layout());
    if (column == nullptr)
        return 0;
    if (fVertScrollBoxContainer)
        return column->indexOf(fVertScrollBoxContainer) + 1;
    return (fPageTitle ? 1 : 0) + (fPageSubtitle ? 1 : 0);
}

void TCtrlTileChoiceBase::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    QVBoxLayout* column = tabColumn();
    auto* scroll = new QScrollArea(fStepTabItem);
    scroll->setObjectName(QStringLiteral("VertScrollBoxContainer"));
    platform::setStyleLookup(scroll, QStringLiteral("TileChoiceScrollBox"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(false);
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    auto* container = new QWidget;
    container->setObjectName(QStringLiteral("LayoutContainer"));
    platform::setStyleLookup(container, QStringLiteral("TileChoiceContainer"));
    scroll->setWidget(container);
    // Titles may have been set before the opening, so the scroll area goes after those that exist.
    // The stretch of 1 gives it the height they leave.
    column->insertWidget((fPageTitle ? 1 : 0) + (fPageSubtitle ? 1 : 0), scroll, 1);
    fVertScrollBoxContainer = scroll;
    fLayoutContainer = container;
    if (!fResizeWatch)
        fResizeWatch = new TTabResizeWatch(fStepTabItem, this);
}

void TileChoiceRelease(std::vector<TTileButton*>& buttons, bool& built, QPointer<QScrollArea>& scroll,
                       QPointer<QWidget>& container)
{
    // The tiles live on until the scroll area is deleted; without their connections a late click
    // no longer reaches a handler.
    for (TTileButton* button : buttons)
        if (button != nullptr)
            QObject::disconnect(button, &TFloatingButtonImage::clicked, nullptr, nullptr);
    buttons.clear();
    built = false;
    // A QPointer becomes null by itself only when its widget is destroyed. Cleared here, it makes
    // a size calculation before that time return early.
    container = nullptr;
    if (scroll) {
        scroll->hide();
        scroll->setParent(nullptr);
        // Takes the container and the tiles in it along, which is why the list of plain pointers
        // was emptied above.
        scroll->deleteLater();
        scroll = nullptr;
    }
}

void TCtrlTileChoiceBase::OnClose()
{
    delete fResizeWatch.data();
    fResizeWatch = nullptr;
    TileChoiceRelease(fButtonList, fButtonListBuilt, fVertScrollBoxContainer, fLayoutContainer);
    removeTitle(fPageTitle);
    removeTitle(fPageSubtitle);
    // Otherwise the next opening at the same size would be taken for no change and would get no
    // layout.
    fszFrm = QSizeF();
    TCtrlStepBase::OnClose();
}

void TCtrlTileChoiceBase::OnStepResize(QWidget* tabControl)
{
    if (!fStepTabItem)
        return;
    // A tab item without a size yet borrows that of the tab control. The watch passes no tab
    // control, so its calls rely on the tab item alone.
    QSizeF size = fStepTabItem->size();
    if (size.isEmpty() && tabControl != nullptr)
        size = tabControl->size();
    if (size == fszFrm)
        return;
    fszFrm = size;
    fitTitle(fPageTitle);
    fitTitle(fPageSubtitle);
    tileChoiceSizeRecalc();
    fStepTabItem->update();
}

const std::vector<TTileButton*>& TCtrlTileChoiceBase::buttonList()
{
    if (fButtonListBuilt)
        return fButtonList;
    // Set before building, so that a nested call gets the list so far instead of starting the
    // building again.
    fButtonListBuilt = true;
    fGrid.buttonWidth = 0;
    fGrid.buttonHeight = 0;
    buildButtonList();
    // A first tile without area gives no reference: the grid stays empty
    // rather than dividing by zero.
    if (!fButtonList.empty())
        tileGridCompleteReference(fGrid, fButtonList.front()->width(), fButtonList.front()->height());
    return fButtonList;
}

void TCtrlTileChoiceBase::buttonListRebuild()
{
    // The old tiles are kept aside to be compared with the new list. Those left out are only
    // hidden; they stay children of the container until it is freed. Nothing is placed here, so
    // the caller runs tileChoiceSizeRecalc afterwards.
    const std::vector<TTileButton*> previous = std::move(fButtonList);
    fButtonList.clear();
    fButtonListBuilt = false;
    buttonList();
    for (TTileButton* button : previous)
        if (button != nullptr && std::find(fButtonList.begin(), fButtonList.end(), button) == fButtonList.end())
            button->hide();
}

TTileButton* TCtrlTileChoiceBase::getNewTileButton(const QString& text, TSvgDocument picture)
{
    auto* button = new TTileButton(svgDocMountain(), QStringLiteral("btntilewhite"), fLayoutContainer);
    button->setText(text);
    if (picture)
        button->setImage(std::move(picture));
    // Hidden until tileChoiceSizeRecalc has given it a place, so that it does not show up unplaced
    // in the container's corner.
    button->hide();
    return button;
}

void TCtrlTileChoiceBase::tileChoiceSizeRecalc()
{
    // A title or an area below the grid that came or went forgot the size.
    if (fszFrm.isEmpty() && fStepTabItem)
        fszFrm = fStepTabItem->size();
    if (!fLayoutContainer || fszFrm.isEmpty())
        return;
    // Fetched before the layout, as building the list completes the reference size in fGrid that
    // tileGridLayout needs.
    const std::vector<TTileButton*>& list = buttonList();
    const double width = fszFrm.width();
    const double height = fszFrm.height();
    fLastLayout = tileGridLayout(fGrid, width, height, fHeightAlreadyUsed, int(list.size()));
    // Without a layout the container fills what the titles leave, and never gets a negative height
    // in a very low window.
    const double containerHeight = fLastLayout.rects.empty() ? std::max(0.0, height - fHeightAlreadyUsed)
                                                             : fLastLayout.containerHeight;
    fLayoutContainer->resize(int(width), int(std::ceil(containerHeight)));
    for (size_t i = 0; i < fLastLayout.rects.size() && i < list.size(); ++i) {
        const QRectF& r = fLastLayout.rects[i];
        list[i]->setGeometry(int(std::round(r.x())), int(std::round(r.y())), int(std::round(r.width())),
                             int(std::round(r.height())));
        list[i]->show();
    }
}

// A title wider than the window takes a smaller size of the style sheet's
// (the "fontFit" property), so that a narrow window shows it whole.
void TCtrlTileChoiceBase::fitTitle(QLabel* title)
{
    if (title == nullptr || !fStepTabItem)
        return;
    const int room = fStepTabItem->width() - 16;
    const int designPx = title->property("designPx").toInt();
    QString fit;
    QFont font = title->font();
    // Tries the sizes from large to small and stops at the first that fits: a design size of 40
    // gives 40, 32, 26 and 20. If none fits, the smallest stays.
    for (int px : {designPx, designPx * 4 / 5, designPx * 2 / 3, designPx / 2}) {
        font.setPixelSize(px);
        // The design size is written as an empty text, which is also what an unset property reads
        // as, so a title that always fitted is not polished again.
        fit = px == designPx ? QString() : QString::number(px);
        if (QFontMetrics(font).horizontalAdvance(title->text()) <= room)
            break;
    }
    if (title->property("fontFit").toString() != fit) {
        title->setProperty("fontFit", fit);
        platform::repolish(title);
    }
    // The same size for a window without the style sheet.
    if (title->font().pixelSize() != font.pixelSize())
        title->setFont(font);
}

QLabel* TCtrlTileChoiceBase::newTitle(const QString& name, const QString& style, int height, int fontSize, int index)
{
    auto* label = new QLabel(fStepTabItem);
    label->setObjectName(name);
    platform::setStyleLookup(label, style);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    // removeTitle subtracts the label's height from fHeightAlreadyUsed, so it must stay the height
    // added below.
    label->setFixedHeight(height);
    // The style sheet gives the font (40 / 30 and 30 / 20 pixels, regular);
    // the size is also kept here for a window without the sheet.
    QFont font = label->font();
    font.setPixelSize(fontSize);
    font.setBold(false);
    font.setItalic(false);
    label->setFont(font);
    // fitTitle starts from this size each time, so a title made smaller grows back when the window
    // widens.
    label->setProperty("designPx", fontSize);
    tabColumn()->insertWidget(index, label);
    fHeightAlreadyUsed += height;
    return label;
}

void TCtrlTileChoiceBase::removeTitle(QPointer<QLabel>& title)
{
    if (!title)
        return;
    fHeightAlreadyUsed -= title->height();
    title->hide();
    // Leaves the tab item's layout at once, so that places counted in the column are right before
    // the label is deleted.
    title->setParent(nullptr);
    title->deleteLater();
    title = nullptr;
}

void TCtrlTileChoiceBase::setPageTitle(const QString& text)
{
    if (text.isEmpty()) {
        removeTitle(fPageTitle);
    } else {
        if (!fPageTitle) {
            const bool mobile = fMain->QDRdesign() == qdrd_mobile;
            fPageTitle = newTitle(QStringLiteral("PageTitle"), QStringLiteral("TileChoicePageTitle"), mobile ? 80 : 50,
                                  mobile ? 30 : 40, 0);
        }
        fPageTitle->setText(text);
        fPageTitle->show();
        fitTitle(fPageTitle);
    }
    // Only forgets the size: the grid moves with the next OnStepResize or tileChoiceSizeRecalc. In
    // a tab 600 high, a title and a subtitle of 50 each then leave 500 for the tiles.
    fszFrm = QSizeF();
}

void TCtrlTileChoiceBase::setPageSubtitle(const QString& text)
{
    if (text.isEmpty()) {
        removeTitle(fPageSubtitle);
    } else {
        if (!fPageSubtitle) {
            const bool mobile = fMain->QDRdesign() == qdrd_mobile;
            // Goes below an existing title. A title created later is inserted at 0 and pushes the
            // subtitle down, so either may be set first.
            fPageSubtitle = newTitle(QStringLiteral("PageSubtitle"), QStringLiteral("TileChoicePageSubtitle"),
                                     mobile ? 45 : 50, mobile ? 20 : 30, fPageTitle ? 1 : 0);
        }
        fPageSubtitle->setText(text);
        fPageSubtitle->show();
        fitTitle(fPageSubtitle);
    }
    fszFrm = QSizeF();
}

// Works like getNewTileButton: the placeholder stays unless a picture is given, and the button is
// returned hidden. The container must exist, so call it only while the step is open.
TProductButton* TCtrlProductChoiceBase::getNewProductButton(const QString& text, TSvgDocument picture)
{
    auto* button = new TProductButton(svgDocMountain(), fLayoutContainer);
    button->setText(text);
    if (picture)
        button->setImage(std::move(picture));
    button->hide();
    return button;
}
