/*
 * Builds a picture list inside a host panel each time the popup opens, and carries a tap from that
 * list to the opener. The frame around the list is found or made once and stays in the panel,
 * while the scroll area and the list are new at each opening and go at closing. A tap passes from
 * the list to the popup, then to the opener, and last the popup queues its own closing.
 */
#include "design/jump/CtrlPopupImageJump.h"

#include "foundation/core/Guard.h"
#include "platform/gui/StyleLookup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

template <class T>
std::shared_ptr<TKDguiVarSizeImgBase> makeItem(const IKDguiVarSizeFolderPtr& parent, const QString& id)
{
    return std::make_shared<T>(parent, id);
}

std::shared_ptr<TKDguiVarSizeImgFolderBase> makeFolder(const IKDguiVarSizeFolderPtr& parent, const QString& id)
{
    return std::make_shared<TKDguiVarSizeImgFolderDesignSel>(parent, id);
}

} // namespace

// ---- list ----------------------------------------------------------------------------

QString TKDguiVarSizeListViewImgJumpCtrl::StyleID(TQDRdesign, bool titleBarVisible) const
{
    return titleBarVisible ? QStringLiteral("designSelImgUsed.tv") : QStringLiteral("designSelImgUsed");
}

TKDguiVarSizeListViewImgJump::TKDguiVarSizeListViewImgJump(std::shared_ptr<IMainFrame> mainFrame,
                                                           TCtrlPopupImageJump* ctrl, QWidget* parent)
    : TKDguiVarSizeListViewImgDesignSel(mainFrame, parent), fCtrl(ctrl)
{
    setObjectName(QStringLiteral("ListViewImgJump"));
    const bool mobile = mainFrame && mainFrame->QDRdesign() == qdrd_mobile;
    // Only the mobile design gets the pictures cut to their square; a null main frame counts as
    // another design.
    TKDguiVarSizeImgFactory item = mobile ? TKDguiVarSizeImgFactory(makeItem<TKDguiVarSizeImgJump>)
                                          : TKDguiVarSizeImgFactory(makeItem<TKDguiVarSizeImgDesignSel>);
    SetClasses(item, [] { return new TKDguiVarSizeListViewImgJumpCtrl(); }, makeFolder,
               [] { return new TKDguiVarSizeListViewImgFolderDesignSelCtrl(); });
    // Pictures are only tapped here, never dragged out.
    SetVarDragMode(vdm_dragOff);
}

void TKDguiVarSizeListViewImgJump::onItemClick(const IKDguiVarSizeItemBasePtr& element)
{
    TKDguiVarSizeListViewImgDesignSel::onItemClick(element);
    // TKDguiVarSizeImgJump derives from the class tested here, so one cast accepts the pictures of
    // every design and leaves out folders.
    if (auto* picture = dynamic_cast<TKDguiVarSizeImgDesignSel*>(element.get()); picture != nullptr && fCtrl != nullptr)
        fCtrl->OnImageClick(picture);
}

// ---- popup ---------------------------------------------------------------------------

TCtrlPopupImageJump::TCtrlPopupImageJump(IMainFrame* mainFrame, TCtrlPopupImageJumpOp op,
                                         ICtrlPopupImageJumpNotifPtr notif, QWidget* hostPanel)
    : TCtrlPopupHard(notif && notif->mainFrame() ? notif->mainFrame() : mainFrame, hostPanel), fNotif(std::move(notif)), fOp(op)
{
}

TCtrlPopupImageJump::~TCtrlPopupImageJump()
{
    // Covers a popup destroyed without being closed. After OnClose the QPointer is already null,
    // and the delete does nothing.
    delete fVertScrollBoxContainer;
}

void TCtrlPopupImageJump::OnOpen(IMainFrame* mainFrame)
{
    // The group box and its container stay in the panel between openings.
    if (fbg && !GroupBoxPopupImageJump)
        GroupBoxPopupImageJump = fbg->findChild<QGroupBox*>(QStringLiteral("GroupBoxPopupImageJump"));
    // The box belongs to the panel, not to this popup object, so one made by an earlier popup is
    // found by name above and used again. Only a panel without it gets a new one.
    if (fbg && !GroupBoxPopupImageJump) {
        auto* centre = qobject_cast<QGridLayout*>(fbg->layout());
        // A panel without a layout gets a grid to centre the box. If it has a layout of another
        // kind, centre stays null and the box is a plain child of the panel, outside that layout.
        if (centre == nullptr && fbg->layout() == nullptr)
            centre = new QGridLayout(fbg);
        GroupBoxPopupImageJump = new QGroupBox(fbg);
        GroupBoxPopupImageJump->setObjectName(QStringLiteral("GroupBoxPopupImageJump"));
        platform::setStyleLookup(GroupBoxPopupImageJump, QStringLiteral("GroupBoxSimpleStyle"));
        GroupBoxPopupImageJump->setFixedSize(int(DesignWidth), int(DesignHeight));
        auto* boxLayout = new QVBoxLayout(GroupBoxPopupImageJump);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        auto* container = new QWidget(GroupBoxPopupImageJump);
        // This name is what the search further down looks for; the two strings must stay the same.
        container->setObjectName(QStringLiteral("ContainerPopupImageJump"));
        auto* containerLayout = new QVBoxLayout(container);
        containerLayout->setContentsMargins(10, 40, 10, 10);
        boxLayout->addWidget(container);
        if (centre != nullptr)
            centre->addWidget(GroupBoxPopupImageJump, 0, 0, Qt::AlignCenter);
    }
    if (GroupBoxPopupImageJump)
        ContainerPopupImageJump = GroupBoxPopupImageJump->findChild<QWidget*>(QStringLiteral("ContainerPopupImageJump"));
    TCtrlPopupHard::OnOpen(mainFrame);
    if (GroupBoxPopupImageJump)
        GroupBoxPopupImageJump->setTitle(fNotif ? fNotif->OnGetTitle(this, fOp) : QString());

    // A shared pointer that owns nothing: it points to the main frame but neither counts
    // references nor deletes it. The frame must therefore outlive the list that receives this
    // pointer.
    std::shared_ptr<IMainFrame> main(std::shared_ptr<IMainFrame>(), mainFrame);
    fVertScrollBoxContainer = new QScrollArea(ContainerPopupImageJump);
    fVertScrollBoxContainer->setObjectName(QStringLiteral("VertScrollBoxPopupImageJump"));
    fVertScrollBoxContainer->setFrameShape(QFrame::NoFrame);
    fVertScrollBoxContainer->setStyleSheet(TStyleRegistry::ListStyleSheet());
    if (ContainerPopupImageJump && ContainerPopupImageJump->layout())
        ContainerPopupImageJump->layout()->addWidget(fVertScrollBoxContainer);
    fCtrlLst = new TKDguiVarSizeListViewImgJump(main, this);
    fCtrlLst->attachToScrollArea(fVertScrollBoxContainer);
    IWorkflowDataSourcePtr source = fCtrlLst->DataSource();
    // The home design feeds the list directly, grouped by date when there is no data source. In
    // the other designs the source does the feeding, and without one nothing is fed here.
    if (mainFrame->QDRdesign() == qdrd_home) {
        fCtrlLst->feedProductImages(source ? source->ImageGroupBy() : TPhotoSourceGroupBy::psgb_date);
    } else if (source) {
        source->registerControlToFeed(fCtrlLst->FeedTarget());
    }
    OnPopupResize(nullptr);
}

void TCtrlPopupImageJump::OnClose()
{
    if (fCtrlLst) {
        // No further picture may be fed into a list that goes.
        if (IWorkflowDataSourcePtr source = fCtrlLst->DataSource())
            source->unregisterControlToFeed(fCtrlLst->FeedTarget());
    }
    // This is a plain pointer that deletion does not reset, so it is cleared by hand before the
    // scroll area goes. The scroll area's QPointer turns null by itself.
    fCtrlLst = nullptr;
    delete fVertScrollBoxContainer;
    TCtrlPopupHard::OnClose();
}

void TCtrlPopupImageJump::OnImageClick(TKDguiVarSizeImgDesignSel* item)
{
    if (fNotif)
        fNotif->OnImageClick(this, fOp, item);
    // Closed after the opener has handled the choice, outside the tap.
    std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
    // Closing deletes the scroll area while the list's onItemClick is still on the call stack,
    // hence the queue. The call holds a weak reference only: if the popup is gone by the time it
    // runs, lock() gives null and nothing happens.
    fMain->GuiQueueAddCall(
        [self]() {
            if (auto popup = std::dynamic_pointer_cast<TCtrlPopupImageJump>(self.lock()))
                popup->Close();
        },
        false);
}
