/*
 * Ties the painting of a list to a pool of child widgets: an element painted with a non-empty
 * rectangle takes a control from the view's reserve, or has one made, and moves it there; once
 * hidden or no longer painted, it gives the control back. Changes to an element reach its control
 * directly on the main thread and through askGuiOp from other threads. The last part keeps content
 * margins by style id, in each view and in one dictionary shared by the views, which is loaded
 * from and saved to an XML file.
 */
#include "widgets/styled/KDguiVarSizeListViewExtBase.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "platform/MainThread.h"
#include "widgets/styled/KDguiVarSizeExtCtrl.h"

#include <memory>

namespace {

// The margins shared by every list view and screen; main thread only.
struct TGlobalStyleInfo {
    // Null until margins are loaded or first stored; lookups then answer with zero margins.
    std::unique_ptr<TStyleInfoDico> dico;
    // True while the dictionary holds changes that globalStyleInfoSave has not written yet.
    bool modified = false;
    QString fileName;
};

TGlobalStyleInfo& global()
{
    static TGlobalStyleInfo info;
    return info;
}

} // namespace

// ---------------------------------------------------------------------------
// Items

TKDguiVarSizeExtItem::~TKDguiVarSizeExtItem() = default;

TKDguiVarSizeListViewExtCtrlItem* TKDguiVarSizeExtItem::Control() const
{
    // Callers of Control need an element that is painted; the hooks below test fCtrl themselves
    // and do nothing without one.
    if (!fCtrl)
        throw EappBase(QStringLiteral("TKDguiVarSizeExtItem.Control: no control"));
    return fCtrl;
}

void TKDguiVarSizeExtItem::imageChanged()
{
    if (fCtrl)
        fCtrl->update();
}

void TKDguiVarSizeExtItem::onItemPaint(TKDguiVarSizeListViewExtBase& listView)
{
    const QRectF rect = FinalViewRect(vrt_Item);
    // With nothing to show, the control goes back at once, so that another element can use it in
    // the same paint.
    if (varRectEmpty(rect)) {
        onItemPaintHidden(listView);
        return;
    }
    if (!fCtrl)
        fCtrl = listView.createItemControl(*this);
    fCtrl->MoveToRect(listView, rect);
}

void TKDguiVarSizeExtItem::onItemPaintHidden(TKDguiVarSizeListViewExtBase& listView)
{
    if (!fCtrl)
        return;
    // The pointer is cleared before the control is handed over: Detach ends the control's hold on
    // this element, and the control may soon show another one.
    TKDguiVarSizeListViewExtCtrlItem* control = fCtrl;
    fCtrl = nullptr;
    listView.reserveItemControl(control);
}

void TKDguiVarSizeExtItem::onPaintedChanged(bool value)
{
    if (!value && fCtrl && fCtrl->ListView())
        onItemPaintHidden(*fCtrl->ListView());
    TKDguiVarSizeItem::onPaintedChanged(value);
}

// A hook may run on a feed thread: the control is then refreshed by the
// view's timer on the main thread.
void TKDguiVarSizeExtItem::onCurrentChanged()
{
    if (!platform::isMainThread()) {
        askGuiOp();
        return;
    }
    if (fCtrl)
        fCtrl->onCurrentUpdated();
}

void TKDguiVarSizeExtItem::onSelectedChanged()
{
    if (!platform::isMainThread()) {
        askGuiOp();
        return;
    }
    if (fCtrl)
        fCtrl->onSelectedUpdated();
}

void TKDguiVarSizeExtItem::onContentUpdate()
{
    if (!platform::isMainThread()) {
        askGuiOp();
        return;
    }
    if (fCtrl)
        fCtrl->onContentUpdated();
}

void TKDguiVarSizeExtItem::onTitleChanged()
{
    if (!platform::isMainThread()) {
        askGuiOp();
        return;
    }
    if (fCtrl)
        fCtrl->titleUpdate();
}

void TKDguiVarSizeExtItem::onQtyChanged()
{
    if (!platform::isMainThread()) {
        askGuiOp();
        return;
    }
    if (fCtrl)
        fCtrl->qtyUpdate();
}

void TKDguiVarSizeExtItem::onGuiOpDo()
{
    if (!fCtrl)
        return;
    // Which change asked for the operation is not kept, so every state is pushed again;
    // onContentUpdated covers both title and quantity.
    fCtrl->onCurrentUpdated();
    fCtrl->onSelectedUpdated();
    fCtrl->onContentUpdated();
    imageChanged();
}

// ---------------------------------------------------------------------------
// Folders

TKDguiVarSizeExtFolder::~TKDguiVarSizeExtFolder() = default;

void TKDguiVarSizeExtFolder::showIn(TKDguiVarSizeListViewExtBase& listView, const QRectF& rect, bool expanded)
{
    if (!fCtrl)
        fCtrl = listView.createFolderControl(*this);
    fCtrl->SetExpanded(expanded);
    fCtrl->MoveToRect(listView, rect);
}

void TKDguiVarSizeExtFolder::onFolderPaintCollapsed(TKDguiVarSizeListViewExtBase& listView)
{
    const QRectF rect = FinalViewRect(vrt_Item);
    // True when the folder shows no header control of its own; the flag is worked out again on
    // each paint.
    fCtrlIsParent = varRectEmpty(rect);
    if (fCtrlIsParent)
        onFolderPaintHidden(listView);
    else
        showIn(listView, rect, false);
}

void TKDguiVarSizeExtFolder::onFolderPaintExpandedStart(TKDguiVarSizeListViewExtBase& listView)
{
    const QRectF header = FinalViewRect(vrt_FolderStart);
    // An expanded folder needs both rectangles: with an empty header there is nowhere to put the
    // control, even if the folder itself has an area.
    fCtrlIsParent = varRectEmpty(FinalViewRect(vrt_Item)) || varRectEmpty(header);
    if (fCtrlIsParent)
        onFolderPaintHidden(listView);
    else
        showIn(listView, header, true); // the header only: the pictures are its siblings
}

void TKDguiVarSizeExtFolder::onFolderPaintHidden(TKDguiVarSizeListViewExtBase& listView)
{
    if (!fCtrl)
        return;
    TKDguiVarSizeListViewExtCtrlFolder* control = fCtrl;
    fCtrl = nullptr;
    listView.reserveFolderControl(control);
}

void TKDguiVarSizeExtFolder::onPaintedChanged(bool value)
{
    if (!value && fCtrl && fCtrl->ListView())
        onFolderPaintHidden(*fCtrl->ListView());
    TKDguiVarSizeFolder::onPaintedChanged(value);
}

void TKDguiVarSizeExtFolder::onCurrentChanged()
{
    if (!platform::isMainThread()) {
        askGuiOp();
        return;
    }
    if (fCtrl)
        fCtrl->onCurrentUpdated();
}

void TKDguiVarSizeExtFolder::onContentUpdate()
{
    if (!platform::isMainThread()) {
        askGuiOp();
        return;
    }
    if (fCtrl)
        fCtrl->onContentUpdated();
}

void TKDguiVarSizeExtFolder::onTitleChanged()
{
    onContentUpdate();
}

void TKDguiVarSizeExtFolder::onQtyChanged()
{
    onContentUpdate();
}

void TKDguiVarSizeExtFolder::onGuiOpDo()
{
    if (!fCtrl)
        return;
    fCtrl->onCurrentUpdated();
    fCtrl->onContentUpdated();
}

// ---------------------------------------------------------------------------
// List view

TKDguiVarSizeListViewExtBase::TKDguiVarSizeListViewExtBase(std::shared_ptr<IMainFrame> mainFrame, QWidget* parent)
    : TKDguiVarSizeListViewBase(std::move(mainFrame), parent)
{
    // The list's canvas comes from the style sheet.
    setAttribute(Qt::WA_StyledBackground);
}

TKDguiVarSizeListViewExtBase::~TKDguiVarSizeListViewExtBase()
{
    detachRoot();
    debugTrace(QStringLiteral("%s.Destroy: called"), {QString::fromLatin1(metaObject()->className())});
    guarded("TKDguiVarSizeListViewExtBase.Destroy", [this] { onViewPaintEnd(); });
    // The controls in the reserve have been detached, so their destructors find no element to give
    // up. They are also children of this view; deleting them here takes them off its child list,
    // and the QWidget destructor does not delete them again.
    for (TKDguiVarSizeListViewExtCtrlItem* control : fListItemReserve)
        delete control;
    for (TKDguiVarSizeListViewExtCtrlFolder* control : fListFolderReserve)
        delete control;
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeListViewExtBase::onCreateItemObject(const IKDguiVarSizeFolderPtr& parent,
                                                                           const QString& id)
{
    return std::make_shared<TKDguiVarSizeExtItem>(parent, id);
}

IKDguiVarSizeFolderPtr TKDguiVarSizeListViewExtBase::onCreateFolderObject(const IKDguiVarSizeFolderPtr& parent,
                                                                           const QString& id)
{
    return std::make_shared<TKDguiVarSizeExtFolder>(parent, id);
}

TKDguiVarSizeListViewExtCtrlItem* TKDguiVarSizeListViewExtBase::createItemControl(TKDguiVarSizeExtItem& item)
{
    TKDguiVarSizeListViewExtCtrlItem* control = nullptr;
    if (!fListItemReserve.empty()) {
        // Taken from the front while returned controls join at the back, so the one that waited
        // longest is used first: after A and then B are given back, the next element gets A.
        // Re-use leaves both counters alone.
        control = fListItemReserve.front();
        fListItemReserve.erase(fListItemReserve.begin());
    } else {
        control = onCreateItemControl(item);
        control->setParent(this);
        // Hidden until MoveToRect has given it a geometry and shows it.
        control->hide();
        ++fControlsAlive;
        ++fControlsCreated;
    }
    control->Attach(*this, item);
    return control;
}

TKDguiVarSizeListViewExtCtrlFolder* TKDguiVarSizeListViewExtBase::createFolderControl(TKDguiVarSizeExtFolder& folder)
{
    TKDguiVarSizeListViewExtCtrlFolder* control = nullptr;
    if (!fListFolderReserve.empty()) {
        control = fListFolderReserve.front();
        fListFolderReserve.erase(fListFolderReserve.begin());
    } else {
        control = onCreateFolderControl(folder);
        control->setParent(this);
        control->hide();
        ++fControlsAlive;
        ++fControlsCreated;
    }
    control->Attach(*this, folder);
    return control;
}

void TKDguiVarSizeListViewExtBase::reserveItemControl(TKDguiVarSizeListViewExtCtrlItem* control)
{
    // Detached before it joins the reserve, so that a waiting control holds no element and keeps
    // none alive.
    control->Detach();
    fListItemReserve.push_back(control);
}

void TKDguiVarSizeListViewExtBase::reserveFolderControl(TKDguiVarSizeListViewExtCtrlFolder* control)
{
    control->Detach();
    fListFolderReserve.push_back(control);
}

void TKDguiVarSizeListViewExtBase::onItemPaint(TKDguiVarSizeItem& item, QPainter&, const QRectF&)
{
    // The painter is not used: painting an element here means placing its child widget, which Qt
    // then draws. Elements of other classes are skipped.
    if (auto* ext = dynamic_cast<TKDguiVarSizeExtItem*>(&item))
        ext->onItemPaint(*this);
}

void TKDguiVarSizeListViewExtBase::onFolderPaintCollapsed(TKDguiVarSizeFolderBase& folder, QPainter&, const QRectF&)
{
    if (auto* ext = dynamic_cast<TKDguiVarSizeExtFolder*>(&folder))
        ext->onFolderPaintCollapsed(*this);
}

void TKDguiVarSizeListViewExtBase::onFolderPaintExpandedStart(TKDguiVarSizeFolderBase& folder, QPainter&,
                                                              const QRectF&)
{
    if (auto* ext = dynamic_cast<TKDguiVarSizeExtFolder*>(&folder))
        ext->onFolderPaintExpandedStart(*this);
}

void TKDguiVarSizeListViewExtBase::onFolderPaintExpandedEnd(TKDguiVarSizeFolderBase& folder, QPainter&,
                                                            const QRectF&)
{
    if (auto* ext = dynamic_cast<TKDguiVarSizeExtFolder*>(&folder))
        ext->onFolderPaintExpandedEnd(*this);
}

// A scroll moves the view: the controls go to the elements now visible
// before the paint, which then draws each of them once.
void TKDguiVarSizeListViewExtBase::moveEvent(QMoveEvent* event)
{
    TKDguiVarSizeListViewBase::moveEvent(event);
    guarded("TKDguiVarSizeListViewExtBase.Move", [this] { placeVisibleNow(); });
}

void TKDguiVarSizeListViewExtBase::onCtrlStartDrag(TKDguiVarSizeListViewExtCtrlItem& control)
{
    // onItemStartDrag can refuse the drag. The picture handed to the main frame is a snapshot of
    // the control as it looks now.
    if (!onItemStartDrag() || !mainFrame())
        return;
    mainFrame()->BeginDrag(&control, control.grab().toImage());
}

// ---------------------------------------------------------------------------
// Margins

QMarginsF TKDguiVarSizeListViewExtBase::getStyleInfo(const QString& styleId)
{
    // The view's own copy wins over the shared dictionary, and a shared value is copied on first
    // use. A later change made through another view therefore does not alter this view's margins
    // until its own controls are measured.
    auto it = fStyleInfo.constFind(styleId);
    if (it != fStyleInfo.constEnd())
        return it.value();
    const TGlobalStyleInfo& info = global();
    if (!info.dico)
        return QMarginsF();
    auto git = info.dico->constFind(styleId);
    // The zero margins of an unknown style are not remembered, so the next call looks again and
    // finds margins stored in the meantime.
    if (git == info.dico->constEnd())
        return QMarginsF();
    fStyleInfo.insert(styleId, git.value());
    return git.value();
}

void TKDguiVarSizeListViewExtBase::setStyleInfo(const QString& styleId, const QMarginsF& margins)
{
    auto it = fStyleInfo.find(styleId);
    // Must be read before the insert below, after which every style would count as known.
    const bool known = it != fStyleInfo.end();
    if (known && it.value() == margins)
        return;
    fStyleInfo.insert(styleId, margins);
    TGlobalStyleInfo& info = global();
    // A style new to this view whose margins match the shared ones needs neither a save nor a new
    // layout.
    if (!known && info.dico) {
        auto git = info.dico->constFind(styleId);
        if (git != info.dico->constEnd() && git.value() == margins)
            return;
    }
    // Whatever the path, changed margins are saved: the next start lays out with them.
    setGlobalStyleInfo(styleId, margins);
    // Reached even if the shared dictionary already had the value: when this view used 4 and
    // another view has stored 6, measuring 6 here changes nothing there, but this view still has
    // to be laid out again.
    requestResize();
}

QMarginsF TKDguiVarSizeListViewExtBase::getGlobalStyleInfo(const QString& styleId)
{
    const TGlobalStyleInfo& info = global();
    if (!info.dico)
        return QMarginsF();
    return info.dico->value(styleId);
}

void TKDguiVarSizeListViewExtBase::setGlobalStyleInfo(const QString& styleId, const QMarginsF& margins)
{
    TGlobalStyleInfo& info = global();
    if (!info.dico)
        info.dico = std::make_unique<TStyleInfoDico>();
    auto it = info.dico->constFind(styleId);
    // Storing equal margins again does not set the modified flag, so it causes no needless write
    // of the file.
    if (it != info.dico->constEnd() && it.value() == margins)
        return;
    info.dico->insert(styleId, margins);
    info.modified = true;
}

bool TKDguiVarSizeListViewExtBase::GlobalStyleInfoModified()
{
    return global().modified;
}

void TKDguiVarSizeListViewExtBase::GlobalDicoFree()
{
    // Changes not saved yet are lost here, so globalStyleInfoSave has to come first. The views
    // keep their own copies of the margins.
    global().dico.reset();
    global().modified = false;
}

void TKDguiVarSizeListViewExtBase::globalStyleInfoLoadFromFile(const QString& fileName)
{
    TGlobalStyleInfo& info = global();
    info.modified = false;
    // Remembered before the load is tried: if the file cannot be read, margins measured later are
    // still saved under this name, and the dictionary present so far stays in use when nothing was
    // loaded.
    info.fileName = fileName;
    try {
        std::unique_ptr<TStyleInfo> loaded = TStyleInfo::LoadFromXmlFile(fileName);
        if (!loaded)
            return;
        info.dico.reset();
        info.dico = std::make_unique<TStyleInfoDico>(loaded->ToDico());
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TKDguiVarSizeListViewExtBase.globalStyleInfoLoadFromFile(") + fileName +
                       QLatin1Char(')'),
                   &e);
    }
}

void TKDguiVarSizeListViewExtBase::globalStyleInfoSaveToFile(const QString& fileName)
{
    const TGlobalStyleInfo& info = global();
    // Without a dictionary the file is left as it is, not overwritten with an empty one.
    if (!info.dico)
        return;
    TStyleInfo styleInfo;
    styleInfo.FromDico(*info.dico);
    styleInfo.SaveToXmlFile(fileName);
}

void TKDguiVarSizeListViewExtBase::globalStyleInfoSave()
{
    TGlobalStyleInfo& info = global();
    if (!info.modified || info.fileName.isEmpty())
        return;
    try {
        globalStyleInfoSaveToFile(info.fileName);
        // Cleared only after the write: if it throws, the flag stays set and the next call tries
        // again.
        info.modified = false;
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TKDguiVarSizeListViewExtBase.globalStyleInfoSave"), &e);
    }
}

QRectF TKDguiVarSizeListViewExtBase::RectCtrlToCtrl(const QWidget* from, const QWidget* to, const QRectF& rect)
{
    if (!from || !to || from == to)
        return rect;
    // Both corners go through screen coordinates, so the widgets need not be related. With from at
    // (100, 50) and to at (80, 40) on the screen, a 30 by 20 rectangle at (0, 0) becomes one of
    // the same size at (20, 10).
    const QPointF topLeft = to->mapFromGlobal(from->mapToGlobal(rect.topLeft()));
    const QPointF bottomRight = to->mapFromGlobal(from->mapToGlobal(rect.bottomRight()));
    return QRectF(topLeft, bottomRight);
}

QMarginsF TKDguiVarSizeListViewExtBase::globalMemorizeContentMargins(const QString& styleId, QWidget* control,
                                                                   QWidget* content)
{
    const QRectF inner = RectCtrlToCtrl(content, control, QRectF(QPointF(0, 0), QSizeF(content->size())));
    const QRectF outer(QPointF(0, 0), QSizeF(control->size()));
    // Each margin is the gap between the two rectangles on that side: content of 80 by 50 at (10,
    // 6) in a control of 100 by 60 gives left 10, top 6, right 100 - 90 = 10 and bottom 60 - 56 =
    // 4.
    const QMarginsF margins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                            outer.bottom() - inner.bottom());
    // Goes to the shared dictionary only: no view's copy changes and no resize is requested.
    setGlobalStyleInfo(styleId, margins);
    return margins;
}
