/*
 * Stands between a gallery of calendar backgrounds and the design step. The gallery reports to
 * this popup, which passes the chosen background on to fNotif and then queues its own close, and
 * which answers from its check box whether all pages are meant. The photo button takes another
 * path: it queues the opening of the picture chooser and closes this popup.
 */
#include "design/popups/CtrlPopupChangeBackground.h"

#include "foundation/lang/LangTexts.h"

#include <QVBoxLayout>

TCtrlPopupChangeBackground::TCtrlPopupChangeBackground(IMainFrame* mainFrame, QWidget* hostPanel,
                                                       std::shared_ptr<IQDRguiCalendarBackgroundNotif> notif,
                                                       ICtrlPopupImageJumpNotifPtr jumpNotif)
    : TCtrlPopupChangeGallery(mainFrame, hostPanel, QStringLiteral("Background"), notif), fNotif(std::move(notif)),
      fJumpNotif(std::move(jumpNotif))
{
}

void TCtrlPopupChangeBackground::buildHeader(QVBoxLayout* content)
{
    fLayoutPresentationCheckBoxBackgroundAll = buildBackgroundAllLine(
        QStringLiteral("LayoutPresentationCheckBoxBackgroundAll"), fCheckBoxBackgroundAll, fButtonPhotoBackground,
        "TCtrlPopupChangeBackground.ButtonPhotoBackgroundClick", [this] { ButtonPhotoBackgroundClick(); });
    content->addWidget(fLayoutPresentationCheckBoxBackgroundAll);
}

QWidget* TCtrlPopupChangeBackground::createGallery()
{
    // The gallery gets this popup as its receiver, not fNotif, so that applyToAllPages is answered
    // by the check box here.
    auto* gallery = new TQDRguiCalendarBackground(this);
    gallery->setObjectName(QStringLiteral("CtrlBackground"));
    return gallery;
}

void TCtrlPopupChangeBackground::freeControls()
{
    // The QPointer turns null with the delete, so a repeated call does nothing.
    delete fLayoutPresentationCheckBoxBackgroundAll.data();
}

void TCtrlPopupChangeBackground::onBgCalendarSelectedChanged(TQDRguiCalendarBackground* gallery,
                                                             TTemplateTervaloData* background)
{
    // The step applies the background now, reading this popup's check box
    // through the gallery; only then may the popup go.
    fNotif->onBgCalendarSelectedChanged(gallery, background);
    closeQueued();
}

bool TCtrlPopupChangeBackground::applyToAllPages(TQDRguiCalendarBackground*)
{
    // The gallery argument is not used, so null is allowed. Without a check box the answer is this
    // page only.
    return fCheckBoxBackgroundAll && fCheckBoxBackgroundAll->isChecked();
}

void TCtrlPopupChangeBackground::ButtonPhotoBackgroundClick()
{
    // The check box is read now, since this popup is closed before it may be asked again. The
    // queued call holds copies and never touches this popup.
    const TCtrlPopupImageJumpOp op =
        applyToAllPages(nullptr) ? cpijo_changeBackgroundAllPages : cpijo_changeBackgroundThisPage;
    IMainFrame* main = fMain;
    ICtrlPopupImageJumpNotifPtr jumpNotif = fJumpNotif;
    main->GuiQueueAddCall(
        [main, jumpNotif, op]() {
            // The host panel is looked up when the call runs. Without it or a receiver no chooser
            // opens, though this popup closes all the same.
            auto* host = qobject_cast<QWidget*>(main->GetFieldValueByName(QStringLiteral("PanelPopupImageJump")));
            if (!host || !jumpNotif)
                return;
            main->popupAdd(ctrlCreate<TCtrlPopupImageJump>(main, op, jumpNotif, host));
        },
        false);
    Close();
}

QString TCtrlPopupChangeBackground::title() const
{
    return ltxtChooseABackground.Text();
}
