#pragma once
// The mobile clipart popup: the shop's cliparts in a gallery; a tap adds the
// clipart to the selected page through the design step and closes the
// popup, unless the step refused it (no page selected), in which case the
// popup stays open behind the step's message.

#include "design/popups/CtrlPopupChangeGallery.h"
#include "widgets/galleries/Galleries.h"

class TCtrlPopupChangeClipart : public TCtrlPopupChangeGallery, public IQDRguiClipartNotif {
    Q_OBJECT
public:
    TCtrlPopupChangeClipart(IMainFrame* mainFrame, QWidget* hostPanel, std::shared_ptr<IQDRguiClipartNotif> notif);

    std::shared_ptr<IMainFrame> mainFrame() override { return fNotif->mainFrame(); }
    TThreadTaskQueueBase* bitmapTaskQueue() override { return fNotif->bitmapTaskQueue(); }
    IClipart* getClipartImageByIndice(int index) override { return fNotif->getClipartImageByIndice(index); }
    std::vector<IClipart*> getClipartImageList() override { return fNotif->getClipartImageList(); }
    void addImgIntoCustomizedPage(IClipart* clipart) override;

    TQDRguiClipart* Gallery() const { return qobject_cast<TQDRguiClipart*>(fGallery.data()); }

protected:
    QString title() const override;
    QWidget* createGallery() override;

private:
    std::shared_ptr<IQDRguiClipartNotif> fNotif;
};
