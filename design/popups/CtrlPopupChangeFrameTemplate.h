#pragma once
// The mobile frame-template popup: the book's page models in a gallery; a
// choice goes to the design step, which asks before it changes the page and
// closes the popup itself when the customer agreed. On a "no" the popup stays
// open for another choice.

#include "design/popups/CtrlPopupChangeGallery.h"
#include "widgets/galleries/Galleries.h"

class TCtrlPopupChangeFrameTemplate : public TCtrlPopupChangeGallery, public IQDRguiPageModelNotif {
    Q_OBJECT
public:
    TCtrlPopupChangeFrameTemplate(IMainFrame* mainFrame, QWidget* hostPanel,
                                  std::shared_ptr<IQDRguiPageModelNotif> notif);

    std::shared_ptr<IMainFrame> mainFrame() override { return fNotif->mainFrame(); }
    TThreadTaskQueueBase* bitmapTaskQueue() override { return fNotif->bitmapTaskQueue(); }
    void onPageModelSelectedChanged(TQDRguiPageModel* gallery, PageModeleQDR* model, bool flag) override
    {
        fNotif->onPageModelSelectedChanged(gallery, model, flag);
    }
    PageModeleQDR* getAlbumPageModelByIndice(int index) override { return fNotif->getAlbumPageModelByIndice(index); }
    std::vector<PageModeleQDR*> getAlbumPageModelList() override { return fNotif->getAlbumPageModelList(); }

    TQDRguiPageModel* Gallery() const { return qobject_cast<TQDRguiPageModel*>(fGallery.data()); }

protected:
    QString title() const override;
    QWidget* createGallery() override;

private:
    std::shared_ptr<IQDRguiPageModelNotif> fNotif;
};
