/*
 * Lets the user pick a photo-book background or go on to choose a photo instead. The gallery talks
 * to this popup, which forwards data requests and the chosen background to fNotif but answers the
 * all-pages question from its own check box. Closing is ordered with care: after a background it
 * is queued, after the photo button it follows the queueing of the picture chooser.
 */
#include "design/popups/CtrlPopupChangeBackgroundAlbum.h"

#include "foundation/lang/LangTexts.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

TCtrlPopupChangeBackgroundAlbum::TCtrlPopupChangeBackgroundAlbum(IMainFrame* mainFrame, QWidget* hostPanel,
                                                                 std::shared_ptr<IQDRguiAlbumBackgroundNotif> notif,
                                                                 ICtrlPopupImageJumpNotifPtr jumpNotif)
    : TCtrlPopupChangeGallery(mainFrame, hostPanel, QStringLiteral("ChangeBackground"), notif),
      fNotif(std::move(notif)), fJumpNotif(std::move(jumpNotif))
{
}

void TCtrlPopupChangeBackgroundAlbum::buildHeader(QVBoxLayout* content)
{
    fLineBackgroundAll = buildBackgroundAllLine(
        QStringLiteral("LayoutBackgroundAll"), fCheckBoxBackgroundAll, fButtonPhotoBackground,
        "TCtrlPopupChangeBackgroundAlbum.ButtonPhotoBackgroundClick", [this] { ButtonPhotoBackgroundClick(); });
    content->addWidget(fLineBackgroundAll);
}

QWidget* TCtrlPopupChangeBackgroundAlbum::createGallery()
{
    // Passing this popup rather than fNotif routes the gallery's choice through
    // onBgAlbumSelectedChanged, which also closes the popup.
    auto* gallery = new TQDRguiAlbumBackground(this);
    gallery->setObjectName(QStringLiteral("BackgroundGallery"));
    return gallery;
}

void TCtrlPopupChangeBackgroundAlbum::freeControls()
{
    // Deleting through the QPointer clears it, so calling this twice is harmless.
    delete fLineBackgroundAll.data();
}

void TCtrlPopupChangeBackgroundAlbum::onBgAlbumSelectedChanged(TQDRguiAlbumBackground* gallery,
                                                               TBgAlbumData* background)
{
    // The step queues its change first; the close queued after it lets that
    // change still read this popup's check box.
    fNotif->onBgAlbumSelectedChanged(gallery, background);
    closeQueued();
}

bool TCtrlPopupChangeBackgroundAlbum::applyToAllPages(TQDRguiAlbumBackground*)
{
    // Asked by the photo button with a null gallery, so the argument must stay unused. A check box
    // already deleted reads as unchecked.
    return fCheckBoxBackgroundAll && fCheckBoxBackgroundAll->isChecked();
}

void TCtrlPopupChangeBackgroundAlbum::ButtonPhotoBackgroundClick()
{
    // The choice is fixed before the popup closes: a ticked box gives
    // cpijo_changeBackgroundAllPages, and the queued call carries that value.
    const TCtrlPopupImageJumpOp op = applyToAllPages(nullptr) ? cpijo_changeBackgroundAllPages
                                                              : cpijo_changeBackgroundThisPage;
    // Local copies are captured in place of this, so the call can still run once the popup is
    // gone.
    IMainFrame* main = fMain;
    ICtrlPopupImageJumpNotifPtr jumpNotif = fJumpNotif;
    main->GuiQueueAddCall(
        [main, jumpNotif, op]() {
            auto* host = qobject_cast<QWidget*>(main->GetFieldValueByName(QStringLiteral("PanelPopupImageJump")));
            // With no host panel or no receiver for the photo, the call ends without opening a
            // chooser.
            if (!host || !jumpNotif)
                return;
            main->popupAdd(ctrlCreate<TCtrlPopupImageJump>(main, op, jumpNotif, host));
        },
        false);
    Close();
}

QString TCtrlPopupChangeBackgroundAlbum::title() const
{
    return ltxtChooseABackground.Text();
}
