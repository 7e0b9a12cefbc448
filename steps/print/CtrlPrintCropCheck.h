#pragma once
// The crop check of the print road ("Crop Photos"): every picture printed in
// the current print products once, with each of its prints as it will be
// cut, so that the customer checks the framing and the warnings and opens
// the picture editor on a print before ordering. The list is fed on the
// data source's feed queue (cancelled when the step is left); the button
// "Show product names" / "Hide product names" switches the tiles' titles.
// Also the picture editor's host for its prints.

#include "interfaces/main/CtrlImageEditor.h"
#include "interfaces/main/MainObserver.h"
#include "interfaces/tasks/ThreadTask.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "steps/select/KDguiVarSizeListViewPrintImgSel.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;

class TCtrlPrintCropCheck : public TCtrlStepBase, public ICtrlImageEditor {
    Q_OBJECT
public:
    TCtrlPrintCropCheck(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlPrintCropCheck() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnStepResize(QWidget* tabControl) override;
    void OnGetTopBarTitle(QString& text) override;
    void OnGetTopBarAltInfo(QString& text) override;
    bool CanDisplayWaitingIndicator() override { return false; }

    void onOrderChanged();
    void btnSelectImagePrintPlaceOrderClick();
    void btnSelectImagePrintShowFileNamesClick();
    // The pictures of the current print products, each once, in the order of
    // their first print; what the feed offers the list.
    std::vector<TOrderImageBase*> picturesToCheck();
    // Offers pictures to list (on the feed queue); stops at a cancel.
    static void feedPrints(TKDguiVarSizeListViewPrintImgSel* list, const std::vector<TOrderImageBase*>& pictures,
                           TPhotoSourceGroupBy groupBy);

    TKDguiVarSizeListViewPrintImgCrop* List() const { return fCtrlLst; }
    IThreadTaskPtr FeedTask() const { return fTask; }

    // ICtrlImageEditor
    QWidget* ImageEditorPanel() override;
    TImageWithEffects* getCurrentImageData() override;
    void setCurrentImageData(TImageWithEffects* item) override;
    TOrderImageBase* getCurrentOrderImg() override;
    void currentImageDataChanged() override;
    void currentImageDataDestroyed() override;
    void currentImageSizeChanged() override;
    void currentImageQtyChanged() override;
    void goNextImageData() override;
    void goPreviousImageData() override;
    bool hasNextImageData() override;
    bool hasPreviousImageData() override;
    bool IsImageEditorForPrints() override { return true; }

    QPointer<QWidget> printCropBtnBar;
    QPointer<QPushButton> btnPrintCropShowFileNames;
    QPointer<QPushButton> btnPrintCropNext;
    QPointer<QSlider> btnPrintCropTrackBarForImageSize;
    QPointer<QLabel> printCropStepTitleLabel;

private:
    TKDguiVarSizePrintImg* currentItem(const char* op);
    void namesButtonText();
    void layoutBar();

    QPointer<QScrollArea> fVertScrollBoxContainer;
    TKDguiVarSizeListViewPrintImgCrop* fCtrlLst = nullptr;
    IThreadTaskPtr fTask;
    std::shared_ptr<IMainObserver> fObserver;
    QPointer<QObject> fResizeWatch;
    double fBarScale = 1;
};
