#pragma once
// The picture selection step of the print road ("Choose Photos"): the print
// selection list, where each tap on a picture adds a print of it to the
// current print product; "Select All" / "Select None" after a question;
// "Add Photos" in the home design; the count of prints in the top bar's
// second line and beside the buttons; Next enabled once a print exists; the
// print selection hint once. It is also the picture editor's host for the
// list's prints (ICtrlImageEditor).

#include "interfaces/main/CtrlImageEditor.h"
#include "steps/select/CtrlSelectImageBase.h"
#include "steps/select/KDguiVarSizeListViewPrintImgSel.h"

class TCtrlSelectImagePrint : public TCtrlSelectImageBase, public ICtrlImageEditor {
    Q_OBJECT
public:
    TCtrlSelectImagePrint(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlSelectImagePrint() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnStepPrepareExit() override;
    void OnGetTopBarTitle(QString& text) override;
    void OnGetTopBarAltInfo(QString& text) override;
    void onObservedEvent(TMainObservedEvent event, const TMainEventParam& param) override;
    TKDguiVarSizeListViewImgSelBase* getCtrlList() override { return fCtrlLst; }
    TKDguiVarSizeListViewPrintImgSel* List() const { return fCtrlLst; }

    void onOrderChanged();
    void btnSelectImagePrintSelectAllClick();
    void btnSelectImagePrintSelectNoneClick();
    void btnSelectImagePrintPlaceOrderClick();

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

    QPointer<QPushButton> btnSelectImagePrintSelectNone;
    QPointer<QPushButton> btnSelectImagePrintPlaceOrder;
    QPointer<QPushButton> btnSelectImagePrintSelectAll;
    QPointer<QPushButton> btnSelectImagePrintAddPhotos;
    QPointer<QLabel> TextSelectImagePrintCount;

private:
    TKDguiVarSizePrintImg* currentItem(const char* op);
    void helpCancel();

    TKDguiVarSizeListViewPrintImgSel* fCtrlLst = nullptr;
    IThreadTaskPtr fPopupHelpInfoTask;
};
