/*
 * Shows one list element at a time in a reusable widget: Attach takes shared ownership of the
 * element and pushes its texts and states into the styled parts, MoveToRect places the widget, and
 * Detach parks it and lets the element go. Texts and states are read through BaseItem, so the base
 * class also works while nothing is attached. A press records where the control stands on the
 * screen, and the release clicks only if it still stands there; the item control turns a longer
 * move into a drag instead.
 */
#include "widgets/styled/KDguiVarSizeExtCtrl.h"

#include "foundation/core/Guard.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "widgets/styled/KDguiVarSizeListViewExtBase.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScroller>

#include <cmath>

namespace {

// A drag starts once the pointer moved this far on either axis.
constexpr double dragThreshold = 10;

// How far above and left of the view a control given back waits.
constexpr int parkedMargin = 1000;

} // namespace

TKDguiVarSizeExtCtrlItemBase::TKDguiVarSizeExtCtrlItemBase(QWidget* parent) : TStyledControl(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

TKDguiVarSizeExtCtrlItemBase::~TKDguiVarSizeExtCtrlItemBase() = default;

std::shared_ptr<IMainFrame> TKDguiVarSizeExtCtrlItemBase::mainFrame() const
{
    return fListView ? fListView->mainFrame() : nullptr;
}

void TKDguiVarSizeExtCtrlItemBase::ApplyStyle()
{
    // Fresh parts know nothing of the element, so the texts and the trigger are pushed again on
    // every new style. Until then the labels are null and the update methods do nothing.
    fTitle = findPart<QLabel>(QStringLiteral("title"));
    fQty = findPart<QLabel>(QStringLiteral("titleqty"));
    titleUpdate();
    qtyUpdate();
    onCurrentUpdated();
}

void TKDguiVarSizeExtCtrlItemBase::FreeStyle()
{
    fTitle = nullptr;
    fQty = nullptr;
}

QString TKDguiVarSizeExtCtrlItemBase::titleText() const
{
    TKDguiVarSizeItemBase* element = BaseItem();
    return element ? element->GetTitle() : QString();
}

QString TKDguiVarSizeExtCtrlItemBase::qtyText() const
{
    TKDguiVarSizeItemBase* element = BaseItem();
    return element ? element->GetQty() : QString();
}

void TKDguiVarSizeExtCtrlItemBase::titleUpdate()
{
    if (fTitle)
        fTitle->setText(titleText());
}

void TKDguiVarSizeExtCtrlItemBase::qtyUpdate()
{
    if (fQty)
        fQty->setText(qtyText());
}

bool TKDguiVarSizeExtCtrlItemBase::GetIsCurrent() const
{
    TKDguiVarSizeItemBase* element = BaseItem();
    return element && element->GetCurrent();
}

void TKDguiVarSizeExtCtrlItemBase::onCurrentUpdated()
{
    SetTrigger("IsCurrent", GetIsCurrent());
}

void TKDguiVarSizeExtCtrlItemBase::onContentUpdated()
{
    titleUpdate();
    qtyUpdate();
}

void TKDguiVarSizeExtCtrlItemBase::onClickAction()
{
    if (TKDguiVarSizeItemBase* element = BaseItem())
        element->Click();
}

void TKDguiVarSizeExtCtrlItemBase::Detach()
{
    // A control given back stays shown, out of the view's area where nothing
    // of it is seen: hiding it and showing it again for the next element
    // would lay its parts out and announce them again on every scroll. One
    // that holds the focus is hidden, so that the focus moves on.
    if (isHidden())
        return;
    // isAncestorOf does not count the control itself, hence the second test with hasFocus.
    if (isAncestorOf(QApplication::focusWidget()) || hasFocus()) {
        hide();
        return;
    }
    // The size is part of the offset so that the whole control clears the margin: with a height of
    // 40 it goes to y = -1040 and its bottom is -1001, just under the -1000 that IsParked tests.
    move(-width() - parkedMargin, -height() - parkedMargin);
}

bool TKDguiVarSizeExtCtrlItemBase::IsParked() const
{
    return isHidden() || geometry().bottom() < -parkedMargin;
}

void TKDguiVarSizeExtCtrlItemBase::MoveToRect(TKDguiVarSizeListViewExtBase& listView, const QRectF& rect)
{
    const QRectF target = TKDguiVarSizeListViewExtBase::RectCtrlToCtrl(&listView, parentWidget(), rect);
    // Rounds outwards to whole pixels so that no edge is cut: a span from 10.4 to 20.6 becomes 10
    // to 21.
    const QRect geometry = target.toAlignedRect();
    if (this->geometry() != geometry)
        setGeometry(geometry);
    // Shown only once it is in place. A parked control is not hidden, so for it the move alone
    // brings it back.
    if (isHidden())
        show();
    onMoved();
}

QMarginsF TKDguiVarSizeExtCtrlItemBase::memorizeContentMarginsForCtrl(const QString& styleId, QWidget* content)
{
    QMarginsF margins = MarginsOf(content);
    // The hook may alter the margins before they are stored: the folder control turns left 4, top
    // 6, right 4, bottom 8 into 4, 6, 4, 0. Without a view they are only returned.
    onMemorizeContentMargins(margins);
    if (fListView)
        fListView->setStyleInfo(styleId, margins);
    return margins;
}

QPointF TKDguiVarSizeExtCtrlItemBase::absoluteTopLeft() const
{
    return QPointF(mapToGlobal(QPoint(0, 0)));
}

void TKDguiVarSizeExtCtrlItemBase::mouseDownBeforeClick()
{
    if (fListView && fListView->parentScrollBoxScrolling()) {
        // The press stops the kinetic scroll; it clicks nothing.
        QScroller::scroller(fListView->parentScrollBox()->viewport())->stop();
        fPtClickTop = QPointF(-1, -1);
        return;
    }
    // The position on the screen is kept, not the one in the view: a scroll moves the view and
    // leaves the control's place inside it unchanged.
    fPtClickTop = absoluteTopLeft();
}

bool TKDguiVarSizeExtCtrlItemBase::ClickCancelled() const
{
    return fPtClickTop == QPointF(-1, -1) || absoluteTopLeft() != fPtClickTop;
}

void TKDguiVarSizeExtCtrlItemBase::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    guarded("TKDguiVarSizeExtCtrlItemBase.MouseDown", [this] { mouseDownBeforeClick(); });
}

void TKDguiVarSizeExtCtrlItemBase::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool inside = rect().contains(event->position().toPoint());
    guarded("TKDguiVarSizeExtCtrlItemBase.Click", [&] {
        if (inside && !ClickCancelled())
            onClickAction();
        fPtClickTop = QPointF(-1, -1);
    });
}

// ---------------------------------------------------------------------------

TKDguiVarSizeListViewExtCtrlItem::TKDguiVarSizeListViewExtCtrlItem(QWidget* parent)
    : TKDguiVarSizeExtCtrlItemBase(parent)
{
}

TKDguiVarSizeListViewExtCtrlItem::~TKDguiVarSizeListViewExtCtrlItem()
{
    // An element is still held only if the control did not go through the reserve first; the main
    // frame's bitmap cache must then be told here.
    if (fItem)
        Detach();
}

TKDguiVarSizeItemBase* TKDguiVarSizeListViewExtCtrlItem::BaseItem() const
{
    return fItem.get();
}

bool TKDguiVarSizeListViewExtCtrlItem::GetIsSelected() const
{
    return fItem && fItem->GetSelected();
}

void TKDguiVarSizeListViewExtCtrlItem::onSelectedUpdated()
{
    SetTrigger("IsSelected", GetIsSelected());
}

void TKDguiVarSizeListViewExtCtrlItem::ApplyStyle()
{
    TKDguiVarSizeExtCtrlItemBase::ApplyStyle();
    onSelectedUpdated();
}

void TKDguiVarSizeListViewExtCtrlItem::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    // Nothing is repainted here: the element is asked for a GUI operation, which refreshes
    // whatever control it has by then. After Detach there is no element and the notification is
    // ignored.
    if (fItem)
        fItem->askGuiOp();
}

void TKDguiVarSizeListViewExtCtrlItem::Attach(TKDguiVarSizeListViewExtBase& listView, TKDguiVarSizeExtItem& item)
{
    fListView = &listView;
    fItem = std::static_pointer_cast<TKDguiVarSizeExtItem>(item.shared_from_this());
    // Changing the parent hides a widget in Qt. A control from the reserve already has this view
    // as its parent, so it stays shown and only needs to be moved.
    if (parentWidget() != &listView)
        setParent(&listView);
    fVarDragMode = listView.GetVarDragMode();
    onVarDragModeApply();
    // A control re-used for another element shows that element's state.
    onContentUpdated();
    onCurrentUpdated();
    onSelectedUpdated();
}

void TKDguiVarSizeListViewExtCtrlItem::Detach()
{
    TKDguiVarSizeExtCtrlItemBase::Detach();
    fMouseIsDown = false;
    if (std::shared_ptr<IMainFrame> main = mainFrame()) {
        try {
            main->BitmapCacheCtrlDestroyed(this);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TKDguiVarSizeListViewExtCtrlItem.Detach"), &e);
        }
    }
    fItem.reset();
}

void TKDguiVarSizeListViewExtCtrlItem::mousePressEvent(QMouseEvent* event)
{
    TKDguiVarSizeExtCtrlItemBase::mousePressEvent(event);
    if (fVarDragMode == vdm_dragOff)
        return;
    fMouseIsDown = true;
    fMouseOriginalPosition = event->globalPosition();
}

void TKDguiVarSizeListViewExtCtrlItem::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!fMouseIsDown)
        return;
    const QPointF moved = event->globalPosition() - fMouseOriginalPosition;
    // Each axis is tested alone: a move of 7 by 8 does not start a drag although its length is
    // over 10, while 10 by 0 does.
    if (std::abs(moved.x()) < dragThreshold && std::abs(moved.y()) < dragThreshold)
        return;
    // Cleared before the drag starts, so that one press starts at most one drag; the mark in
    // fPtClickTop keeps the release from clicking as well.
    fMouseIsDown = false;
    fPtClickTop = QPointF(-1, -1);
    guarded("TKDguiVarSizeListViewExtCtrlItem.MouseMove", [this] {
        if (fListView)
            fListView->onCtrlStartDrag(*this);
    });
}

void TKDguiVarSizeListViewExtCtrlItem::mouseReleaseEvent(QMouseEvent* event)
{
    fMouseIsDown = false;
    TKDguiVarSizeExtCtrlItemBase::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------

TKDguiVarSizeListViewExtCtrlFolder::TKDguiVarSizeListViewExtCtrlFolder(QWidget* parent)
    : TKDguiVarSizeExtCtrlItemBase(parent)
{
}

TKDguiVarSizeItemBase* TKDguiVarSizeListViewExtCtrlFolder::BaseItem() const
{
    return fFolder.get();
}

void TKDguiVarSizeListViewExtCtrlFolder::SetExpanded(bool value)
{
    if (value == fExpanded)
        return;
    fExpanded = value;
    onExpandedUpdated();
}

void TKDguiVarSizeListViewExtCtrlFolder::onExpandedUpdated()
{
    SetTrigger("IsExpanded", fExpanded);
}

void TKDguiVarSizeListViewExtCtrlFolder::ApplyStyle()
{
    TKDguiVarSizeExtCtrlItemBase::ApplyStyle();
    SetTrigger("IsExpanded", fExpanded);
}

void TKDguiVarSizeListViewExtCtrlFolder::Attach(TKDguiVarSizeListViewExtBase& listView,
                                                TKDguiVarSizeExtFolder& folder)
{
    fListView = &listView;
    fFolder = std::static_pointer_cast<TKDguiVarSizeExtFolder>(folder.shared_from_this());
    if (parentWidget() != &listView)
        setParent(&listView);
    onContentUpdated();
    onCurrentUpdated();
    // fExpanded survives Detach, so this may first show the previous folder's state; showIn
    // corrects it with SetExpanded right after the control is created.
    onExpandedUpdated();
}

void TKDguiVarSizeListViewExtCtrlFolder::Detach()
{
    TKDguiVarSizeExtCtrlItemBase::Detach();
    fFolder.reset();
}
