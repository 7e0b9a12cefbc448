#pragma once
// The mobile calendar background popup: "Apply to all pages" (unchecked at
// each opening), "Choose a photo as background" and the backgrounds of the
// calendar's grid design in a gallery. A background goes at once to the
// design step, which reads this popup's check box through the gallery; the
// popup's close is queued after it. The photo button opens the picture
// chooser for a photo background (this page or all pages) and closes this
// popup.

#include "design/jump/CtrlPopupImageJump.h"
#include "design/popups/CtrlPopupChangeGallery.h"
#include "widgets/galleries/Galleries.h"

#include <QCheckBox>
#include <QPushButton>

class TCtrlPopupChangeBackground : public TCtrlPopupChangeGallery, public IQDRguiCalendarBackgroundNotif {
    Q_OBJECT
public:
    // notif: the design step's background receiver; jumpNotif: the design
    // step, which gets the photo chosen for the background.
    TCtrlPopupChangeBackground(IMainFrame* mainFrame, QWidget* hostPanel,
                               std::shared_ptr<IQDRguiCalendarBackgroundNotif> notif,
                               ICtrlPopupImageJumpNotifPtr jumpNotif);

    std::shared_ptr<IMainFrame> mainFrame() override { return fNotif->mainFrame(); }
    TThreadTaskQueueBase* bitmapTaskQueue() override { return fNotif->bitmapTaskQueue(); }
    TTemplateTervaloData* getBgCalendarDataByIndice(int index) override
    {
        return fNotif->getBgCalendarDataByIndice(index);
    }
    std::vector<TTemplateTervaloData*> getBgCalendarDataList() override { return fNotif->getBgCalendarDataList(); }
    void onBgCalendarSelectedChanged(TQDRguiCalendarBackground* gallery, TTemplateTervaloData* background) override;
    // The popup's own "Apply to all pages" decides.
    bool applyToAllPages(TQDRguiCalendarBackground* gallery) override;

    void ButtonPhotoBackgroundClick();

    TQDRguiCalendarBackground* CtrlBackground() const
    {
        return qobject_cast<TQDRguiCalendarBackground*>(fGallery.data());
    }
    QCheckBox* CheckBoxBackgroundAll() const { return fCheckBoxBackgroundAll; }
    QPushButton* ButtonPhotoBackground() const { return fButtonPhotoBackground; }

protected:
    QString title() const override;
    void buildHeader(QVBoxLayout* content) override;
    QWidget* createGallery() override;
    void freeControls() override;

private:
    std::shared_ptr<IQDRguiCalendarBackgroundNotif> fNotif;
    ICtrlPopupImageJumpNotifPtr fJumpNotif;
    QPointer<QWidget> fLayoutPresentationCheckBoxBackgroundAll;
    QPointer<QCheckBox> fCheckBoxBackgroundAll;
    QPointer<QPushButton> fButtonPhotoBackground;
};
