#pragma once
// The picture selection step of photo books, calendars, cards and designer
// prints ("Choose Photos"): a tap marks or unmarks a picture as one of the
// product's; the strip above the list tells how many photos the product
// wants and how many are chosen; "Select All" / "Select None" after a
// question; Next once a picture is chosen. For a photo book the page count
// and photos-per-page steps are set visible, and the hints tell when fewer
// photos than the minimum are chosen and when the minimum is reached.

#include "steps/select/CtrlSelectImageBase.h"
#include "widgets/pictures/KDguiVarSizeListViewImgChoose.h"

class TCtrlSelectImageCommon;

class TKDguiVarSizeListViewSelectImageCommon : public TKDguiVarSizeListViewImgChoose {
    Q_OBJECT
public:
    TKDguiVarSizeListViewSelectImageCommon(std::shared_ptr<IMainFrame> mainFrame, TCtrlSelectImageCommon* ctrl);
    bool HasImageChosen(TOrderImageBase* img) override;
    void ImageChoose(IDragOrderImage& dragSource) override;
    QString onNoItemMessage() override;

private:
    QPointer<TCtrlSelectImageCommon> fctrl;
};

class TCtrlSelectImageCommon : public TCtrlSelectImageBase {
    Q_OBJECT
public:
    TCtrlSelectImageCommon(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlSelectImageCommon() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override;
    void OnGetTopBarAltInfo(QString& text) override;
    void onObservedEvent(TMainObservedEvent event, const TMainEventParam& param) override;
    TKDguiVarSizeListViewImgSelBase* getCtrlList() override { return fCtrlLst; }

    bool HasImageChosen(TOrderImageBase* img);
    void ImageChoose(IDragOrderImage& dragSource);
    void onOrderChanged();
    void btnSelectImageCommonSelectAllClick();
    void btnSelectImageCommonSelectNoneClick();
    void btnSelectImageCommonPlaceOrderClick();
    int ChosenCount();
    // Every picture of the list chosen (or none), with one order change.
    void chooseAll(bool select);
    // The order change of a choice, held back while the whole list is chosen.
    void orderChangedOnce();

    QPointer<QPushButton> btnSelectImageCommonPlaceOrder;
    QPointer<QPushButton> btnSelectImageCommonSelectAll;
    QPointer<QPushButton> btnSelectImageCommonSelectNone;
    QPointer<QPushButton> btnSelectImageCommonAddPhoto;

private:
    void refreshStrip();
    void openHelp(bool okHelp);

    TKDguiVarSizeListViewSelectImageCommon* fCtrlLst = nullptr;
    QPointer<QWidget> fNbImgSelectionInfoContainer;
    QPointer<QWidget> fPanelNbImgSelection;
    QPointer<QLabel> fPanelNbImgSelectionText;
    QPointer<QLabel> fPanelNbImgSelectionCountText;
    bool fPopupHelpInfoPhotoOkOpened = false;
    int fChoosing = 0;
    bool fOrderChangedPending = false;
};
