#include "design/popups/CtrlPopupChangeClipart.h"

#include "foundation/lang/LangTexts.h"

TCtrlPopupChangeClipart::TCtrlPopupChangeClipart(IMainFrame* mainFrame, QWidget* hostPanel,
                                                 std::shared_ptr<IQDRguiClipartNotif> notif)
    : TCtrlPopupChangeGallery(mainFrame, hostPanel, QStringLiteral("ChangeClipart"), notif), fNotif(std::move(notif))
{
}

QWidget* TCtrlPopupChangeClipart::createGallery()
{
    auto* gallery = new TQDRguiClipart(this);
    gallery->setObjectName(QStringLiteral("ClipartGallery"));
    return gallery;
}

void TCtrlPopupChangeClipart::addImgIntoCustomizedPage(IClipart* clipart)
{
    // A refusal (no page selected) leaves the popup open: the close is only
    // queued once the step took the clipart.
    fNotif->addImgIntoCustomizedPage(clipart);
    closeQueued();
}

QString TCtrlPopupChangeClipart::title() const
{
    return ltxtAddAClipart.Text();
}
