/*
 * Puts the page-model gallery into the common gallery popup and passes the gallery's calls on to
 * the notifier the popup was opened with.
 */
#include "design/popups/CtrlPopupChangeFrameTemplate.h"

#include "foundation/lang/LangTexts.h"

// The base is initialised first and copies notif; only then is it moved into fNotif.
TCtrlPopupChangeFrameTemplate::TCtrlPopupChangeFrameTemplate(IMainFrame* mainFrame, QWidget* hostPanel,
                                                             std::shared_ptr<IQDRguiPageModelNotif> notif)
    : TCtrlPopupChangeGallery(mainFrame, hostPanel, QStringLiteral("ChangeFrameTemplate"), notif),
      fNotif(std::move(notif))
{
}

QWidget* TCtrlPopupChangeFrameTemplate::createGallery()
{
    auto* gallery = new TQDRguiPageModel(this);
    gallery->setObjectName(QStringLiteral("PageModelGallery"));
    return gallery;
}

QString TCtrlPopupChangeFrameTemplate::title() const
{
    return ltxtChooseAFrameTemplate.Text();
}
