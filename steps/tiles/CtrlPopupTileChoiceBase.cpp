/*
 * Fills a popup's content control with a scrollable grid of tiles. Opening builds a scroll area
 * with an inner container; tileChoiceSizeRecalc then measures the viewport, has the tiles built on
 * first need and places them with tileGridLayout. The same pass runs again when the popup or the
 * viewport is resized. Building the list also settles the reference size in fGrid, so it has to
 * come before the layout. Closing lets the scroll area and the tiles go, and the next opening
 * starts anew.
 */
#include "steps/tiles/CtrlPopupTileChoiceBase.h"

#include "foundation/core/Guard.h"
#include "platform/gui/StyleLookup.h"
#include "steps/tiles/CtrlTileChoiceBase.h"

#include <QEvent>
#include <QLayout>
#include <QScroller>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A child of the watched viewport, so it dies with it. The popup is a plain pointer here, so the
// popup has to delete the watch before it goes itself.
class TScrollResizeWatch : public QObject {
public:
    TScrollResizeWatch(QWidget* watched, TCtrlPopupTileChoiceBase* popup) : QObject(watched), fPopup(popup)
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            guarded("TCtrlPopupTileChoiceBase.ScrollResize", [this] { fPopup->tileChoiceSizeRecalc(); });
        return QObject::eventFilter(watched, event);
    }
    TCtrlPopupTileChoiceBase* fPopup;
};

} // namespace

TCtrlPopupTileChoiceBase::TCtrlPopupTileChoiceBase(IMainFrame* mainFrame, QWidget* backgroundPanel,
                                                   QWidget* focusControl)
    : TCtrlPopupHard(mainFrame, backgroundPanel, focusControl)
{
    fGrid.popup = true;
    fOriginalWidth = PopupDesignWidth;
    fOriginalHeight = PopupDesignHeight;
}

TCtrlPopupTileChoiceBase::~TCtrlPopupTileChoiceBase()
{
    delete fResizeWatch.data();
}

void TCtrlPopupTileChoiceBase::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    QWidget* content = getContentControl();
    if (content == nullptr)
        return;
    auto* column = content->layout();
    if (column == nullptr) {
        column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
    }
    auto* scroll = new QScrollArea(content);
    scroll->setObjectName(QStringLiteral("VertScrollBoxContainer"));
    platform::setStyleLookup(scroll, QStringLiteral("TileChoiceScrollBox"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // tileChoiceSizeRecalc sets the container's size; with a resizable widget the scroll area
    // would fit the container to the viewport itself.
    scroll->setWidgetResizable(false);
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    auto* container = new QWidget;
    container->setObjectName(QStringLiteral("LayoutContainer"));
    platform::setStyleLookup(container, QStringLiteral("TileChoiceContainer"));
    // The scroll area owns the container from here on, and the container owns the tiles made in
    // it.
    scroll->setWidget(container);
    column->addWidget(scroll);
    fVertScrollBoxContainer = scroll;
    fLayoutContainer = container;
    // The viewport: the scroll area's own resize reaches a filter before
    // the viewport has its new size.
    fResizeWatch = new TScrollResizeWatch(scroll->viewport(), this);
    tileChoiceSizeRecalc();
}

void TCtrlPopupTileChoiceBase::OnClose()
{
    // The released scroll area lives on until its deferred deletion. Without its watch, a late
    // resize of it no longer reaches the popup.
    delete fResizeWatch.data();
    fResizeWatch = nullptr;
    TileChoiceRelease(fButtonList, fButtonListBuilt, fVertScrollBoxContainer, fLayoutContainer);
    TCtrlPopupHard::OnClose();
}

void TCtrlPopupTileChoiceBase::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupHard::OnPopupResize(mainWindow);
    tileChoiceSizeRecalc();
}

const std::vector<TTileButton*>& TCtrlPopupTileChoiceBase::buttonList()
{
    if (fButtonListBuilt)
        return fButtonList;
    // Set before building, so that a call of buttonList from within buildButtonList returns the
    // list so far instead of building again.
    fButtonListBuilt = true;
    // Forgets the reference size of the previous opening; buildButtonList may set one or both
    // dimensions, and the first tile supplies what is still 0.
    fGrid.buttonWidth = 0;
    fGrid.buttonHeight = 0;
    buildButtonList();
    // A first tile without area gives no reference: the grid stays empty
    // rather than dividing by zero.
    if (!fButtonList.empty())
        tileGridCompleteReference(fGrid, fButtonList.front()->width(), fButtonList.front()->height());
    return fButtonList;
}

TTileButton* TCtrlPopupTileChoiceBase::getNewTileButton(const QString& text, TSvgDocument picture)
{
    auto* button = new TTileButton(TCtrlTileChoiceBase::svgDocMountain(), QStringLiteral("btntilewhite"), fLayoutContainer);
    button->setText(text);
    if (picture)
        button->setImage(std::move(picture));
    return button;
}

void TCtrlPopupTileChoiceBase::tileChoiceSizeRecalc()
{
    QWidget* content = getContentControl();
    if (!fLayoutContainer || content == nullptr)
        return;
    const QSize size = fVertScrollBoxContainer ? fVertScrollBoxContainer->viewport()->size() : content->size();
    if (size.isEmpty())
        return;
    const std::vector<TTileButton*>& list = buttonList();
    fLastLayout = tileGridLayout(fGrid, size.width(), size.height(), 0, int(list.size()));
    const double height = fLastLayout.rects.empty() ? size.height() : fLastLayout.containerHeight;
    // Rounded up so that the last fraction of a pixel of the grid is not cut off.
    fLayoutContainer->resize(size.width(), int(std::ceil(height)));
    for (size_t i = 0; i < fLastLayout.rects.size() && i < list.size(); ++i) {
        const QRectF& r = fLastLayout.rects[i];
        list[i]->setGeometry(int(std::round(r.x())), int(std::round(r.y())), int(std::round(r.width())),
                             int(std::round(r.height())));
    }
}
