#pragma once
// The mobile photo-book background popup: "Apply to all pages" (unchecked at
// each opening), "Choose a photo as background" and the book's backgrounds in
// a gallery. A background goes to the design step, whose queued change runs
// before the popup's queued close and so still reads this popup's check box;
// the photo button opens the picture chooser for a photo background and
// closes this popup.

#include "design/jump/CtrlPopupImageJump.h"
#include "design/popups/CtrlPopupChangeGallery.h"
#include "widgets/galleries/Galleries.h"

#include <QCheckBox>
#include <QPushButton>

class TCtrlPopupChangeBackgroundAlbum : public TCtrlPopupChangeGallery, public IQDRguiAlbumBackgroundNotif {
    Q_OBJECT
public:
    // jumpNotif: the design step, which gets the photo chosen for the background.
    TCtrlPopupChangeBackgroundAlbum(IMainFrame* mainFrame, QWidget* hostPanel,
                                    std::shared_ptr<IQDRguiAlbumBackgroundNotif> notif,
                                    ICtrlPopupImageJumpNotifPtr jumpNotif);

    std::shared_ptr<IMainFrame> mainFrame() override { return fNotif->mainFrame(); }
    TThreadTaskQueueBase* bitmapTaskQueue() override { return fNotif->bitmapTaskQueue(); }
    TBgAlbumData* getBgAlbumDataByIndice(int index) override { return fNotif->getBgAlbumDataByIndice(index); }
    std::vector<TBgAlbumData*> getBgAlbumDataList() override { return fNotif->getBgAlbumDataList(); }
    void onBgAlbumSelectedChanged(TQDRguiAlbumBackground* gallery, TBgAlbumData* background) override;
    // The popup's own "Apply to all pages" decides.
    bool applyToAllPages(TQDRguiAlbumBackground* gallery) override;

    void ButtonPhotoBackgroundClick();

    TQDRguiAlbumBackground* Gallery() const { return qobject_cast<TQDRguiAlbumBackground*>(fGallery.data()); }
    QCheckBox* CheckBoxBackgroundAll() const { return fCheckBoxBackgroundAll; }
    QPushButton* ButtonPhotoBackground() const { return fButtonPhotoBackground; }

protected:
    QString title() const override;
    void buildHeader(QVBoxLayout* content) override;
    QWidget* createGallery() override;
    void freeControls() override;

private:
    std::shared_ptr<IQDRguiAlbumBackgroundNotif> fNotif;
    ICtrlPopupImageJumpNotifPtr fJumpNotif;
    QPointer<QWidget> fLineBackgroundAll;
    QPointer<QCheckBox> fCheckBoxBackgroundAll;
    QPointer<QPushButton> fButtonPhotoBackground;
};
