/*
 * Builds a list of day buttons from the folders of the picture list and reports the tapped day to
 * the notifier. The box belongs to the background panel and is reused by later popups, while the
 * scroll area with its buttons is made in OnOpen and deleted in OnClose. feedDatesList fills that
 * scroll area, so it has to exist first. The day pointers are borrowed from the picture list's
 * folders, so they are good only as long as those folders exist.
 */
#include "steps/select/CtrlPopupImageGoToDate.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "platform/gui/StyleLookup.h"
#include "widgets/pictures/KDguiVarSizeListViewImgSelBase.h"
#include "widgets/varsize/KDguiVarSizeRoot.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

TCtrlPopupImageGoToDate::TCtrlPopupImageGoToDate(IMainFrame* mainFrame, QWidget* backgroundPanel,
                                                 ICtrlPopupImageGoToDateNotif* notif)
    : TCtrlPopupHard(mainFrame, backgroundPanel), fNotif(notif)
{
    fBox = backgroundPanel->findChild<QGroupBox*>(QStringLiteral("GroupBoxPopupImageGoToDate"));
    if (!fBox) {
        // A widget can have one layout, so a centring one is made only when the panel has none;
        // otherwise the box joins the existing layout.
        auto* centre = backgroundPanel->layout() ? nullptr : new QVBoxLayout(backgroundPanel);
        fBox = new QGroupBox(backgroundPanel);
        platform::setStyleLookup(fBox, QStringLiteral("GroupBoxSimpleStyleWithoutTitle"));
        fBox->setObjectName(QStringLiteral("GroupBoxPopupImageGoToDate"));
        if (centre)
            centre->addWidget(fBox, 0, Qt::AlignCenter);
        else
            backgroundPanel->layout()->addWidget(fBox);
        auto* column = new QVBoxLayout(fBox);
        column->setContentsMargins(10, 10, 10, 10);
        auto* container = new QWidget(fBox);
        container->setObjectName(QStringLiteral("ContainerPopupImageGoToDate"));
        column->addWidget(container);
        auto* inner = new QVBoxLayout(container);
        inner->setContentsMargins(0, 0, 0, 0);
        auto* title = new QLabel(ltxtGoToDate.Text(), container);
        title->setObjectName(QStringLiteral("LabelPopupImageGoToDateTitle"));
        title->setAlignment(Qt::AlignCenter);
        inner->addWidget(title);
    }
    // The design size; its rows are drawn larger outside the mobile design
    // (the style sheet), the box shrinks with a small window.
    fOriginalWidth = PopupDesignWidth;
    fOriginalHeight = PopupDesignHeight;
    fBox->setFixedSize(int(fOriginalWidth), int(fOriginalHeight));
}

TCtrlPopupImageGoToDate::~TCtrlPopupImageGoToDate()
{
    // The scroll area hangs under the panel's box, so it would outlive the popup if it were not
    // deleted here. After OnClose the guarded pointer is null and the delete does nothing.
    delete fVertScrollBoxContainer.data();
}

QString TCtrlPopupImageGoToDate::dayTitle(const QString& label, int count)
{
    return ltxtImages.Text({label, count});
}

void TCtrlPopupImageGoToDate::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    auto* container = fBox ? fBox->findChild<QWidget*>(QStringLiteral("ContainerPopupImageGoToDate")) : nullptr;
    if (!container)
        return;
    fVertScrollBoxContainer = new QScrollArea(container);
    fVertScrollBoxContainer->setObjectName(QStringLiteral("VertScrollBoxPopupImageGoToDate"));
    fVertScrollBoxContainer->setFrameShape(QFrame::NoFrame);
    fVertScrollBoxContainer->setWidgetResizable(true);
    // Created without a parent; setWidget below hands it to the scroll area, which deletes it
    // along with the buttons.
    fList = new QWidget;
    fList->setObjectName(QStringLiteral("ListPopupImageGoToDate"));
    new QVBoxLayout(fList);
    fVertScrollBoxContainer->setWidget(fList);
    container->layout()->addWidget(fVertScrollBoxContainer);
    feedDatesList();
    OnPopupResize(nullptr);
}

void TCtrlPopupImageGoToDate::OnClose()
{
    delete fVertScrollBoxContainer.data();
    fDays.clear();
    TCtrlPopupHard::OnClose();
}

// Expects an empty fList, because buttons are added to its column and none are removed. Without a
// notifier, root or list the popup simply shows no days.
void TCtrlPopupImageGoToDate::feedDatesList()
{
    fDays.clear();
    IKDguiVarSizeRootPtr root = fNotif ? fNotif->DatesRoot() : nullptr;
    if (!root || !fList)
        return;
    for (const IKDguiVarSizeItemBasePtr& child : root->Enum()) {
        auto* folder = dynamic_cast<TKDguiVarSizeImgFolderBase*>(child.get());
        TKDguiVarSizeImgFolderDate* day = folder ? folder->FolderDate() : nullptr;
        // Other groupings have no day folders: nothing to offer.
        if (!day)
            continue;
        fDays.push_back({day, dayTitle(day->DateToStrLabel(), folder->GetCount())});
    }
    // Newest first, the pictures without date last.
    std::stable_sort(fDays.begin(), fDays.end(), [](const TDay& a, const TDay& b) {
        // The order comes from the ID string, not from the displayed label. Days with equal IDs
        // keep their order in the list.
        return a.day->DateToStrID() > b.day->DateToStrID();
    });
    auto* column = static_cast<QVBoxLayout*>(fList->layout());
    int index = 0;
    for (const TDay& entry : fDays) {
        auto* button = new QPushButton(entry.title, fList);
        // Numbered after sorting, from 1, so ButtonGoToDate1 is the newest day.
        button->setObjectName(QStringLiteral("ButtonGoToDate%1").arg(++index));
        button->setFocusPolicy(Qt::NoFocus);
        // The pointer is copied out because the click comes long after this loop, when the
        // reference to the entry can no longer be used.
        TKDguiVarSizeImgFolderDate* day = entry.day;
        connect(button, &QPushButton::clicked, this,
                [this, day] { guarded("TCtrlPopupImageGoToDate.OnDateClick", [this, day] { OnDateClick(day); }); });
        column->addWidget(button);
    }
    // The stretch at the end keeps a few buttons together at the top instead of spreading them
    // over the height.
    column->addStretch(1);
}

void TCtrlPopupImageGoToDate::OnDateClick(TKDguiVarSizeImgFolderDate* day)
{
    if (fNotif)
        fNotif->OnDateClick(this, day);
    // Closing deletes the button whose click is still running, so it is queued. The weak pointer
    // lets the queued call do nothing if the popup has gone by then. The popup must be owned by a
    // shared pointer, or shared_from_this throws.
    std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
    fMain->GuiQueueAddCall(
        [self] {
            if (auto popup = std::dynamic_pointer_cast<TCtrlPopupImageGoToDate>(self.lock()))
                popup->Close();
        },
        false);
}

void TCtrlPopupImageGoToDate::OnPopupResize(QWidget*)
{
    if (!fBox || !fbg)
        return;
    // With margins of 40, a background 800 wide gives the full 550, one 400 wide gives 360, and
    // one 220 wide gives the floor of 200.
    const int width = std::max(200, std::min(int(PopupDesignWidth), fbg->width() - int(fMarginsWidth)));
    const int height = std::max(200, std::min(int(PopupDesignHeight), fbg->height() - int(fMarginsHeight)));
    fBox->setFixedSize(width, height);
}
