#pragma once
// The picture selection popup of the design screens in the kiosk and mobile
// designs: the pictures of the current source with check marks; a tap adds
// the picture to the product or takes it out, "Select All" / "Select None"
// act on the whole list after a question, and the bottom button returns to
// the editor. In the home design the list shows the order's pictures.
//
// The popup builds its own parts inside its panel ("PanelPopupSelectImage"),
// each named as the screens know them: the selection strip, the list's scroll
// box, the bottom bar with the thumbnail-size slider, the two select buttons,
// the return button and the activity indicator. Main thread.

#include "interfaces/main/MainObserver.h"
#include "shell/controllers/CtrlPopupHard.h"
#include "widgets/pictures/KDguiVarSizeListViewImgChoose.h"
#include "widgets/pictures/ImgSelProduct.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class TCtrlPopupImageSelect;

// The design screen that opened the popup.
class ICtrlPopupImageSelectNotif {
public:
    virtual ~ICtrlPopupImageSelectNotif() = default;
    virtual void onImageChosen(TCtrlPopupImageSelect* popup, TOrderImageBase* img) = 0;
    virtual void onImageChooseEnd(TCtrlPopupImageSelect* popup) = 0;
};
using ICtrlPopupImageSelectNotifPtr = std::shared_ptr<ICtrlPopupImageSelectNotif>;

class TKDguiVarSizeListViewPopupSelectImage : public TKDguiVarSizeListViewImgChoose {
    Q_OBJECT
public:
    TKDguiVarSizeListViewPopupSelectImage(std::shared_ptr<IMainFrame> mainFrame, TCtrlPopupImageSelect* ctrl,
                                          QWidget* parent = nullptr);
    bool HasImageChosen(TOrderImageBase* img) override;
    void ImageChoose(IDragOrderImage& dragSource) override;
    QString onNoItemMessage() override;

private:
    TCtrlPopupImageSelect* fctrl;
};

class TCtrlPopupImageSelect : public TCtrlPopupHard {
    Q_OBJECT
public:
    TCtrlPopupImageSelect(IMainFrame* mainFrame, ICtrlPopupImageSelectNotifPtr notif, QWidget* panel);
    ~TCtrlPopupImageSelect() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override;
    void OnGetTopBarAltInfo(QString& text) override;
    bool CanDisplayWaitingIndicator() override { return false; }
    void OnPopupResize(QWidget* mainWindow) override;

    bool HasImageChosen(TOrderImageBase* img);
    void ImageChoose(IDragOrderImage& dragSource);
    void btnPopupSelectImageSelectAllClick();
    void btnPopupSelectImageSelectNoneClick();
    void btnPopupSelectImageNextClick();
    void onOrderChanged();
    void onObservedEvent(TMainObservedEvent event, const TMainEventParam& param);

    // View options: the go-to-date list exists in the date grouping only.
    bool GoToDateAvailable();
    bool GetShowFileNames();
    void SetShowFileNames(bool value);

    // After the sort popup changed the view: at home the order's pictures are
    // listed again; elsewhere the data source feeds the list again itself.
    void onViewChanged();
    // The go-to-date popup lists the day folders of this root and hands a day back.
    IKDguiVarSizeRootPtr DatesRoot();
    void OnDateClick(TKDguiVarSizeImgFolderDate* day);

    // Margins and width of a bottom-bar button.
    void btnMargins(QPushButton* button, bool doubleLeft, bool doubleRight, bool wide);

    TKDguiVarSizeListViewPopupSelectImage* List() const { return fCtrlLst; }
    QWidget* BtnBar() const { return PopupSelectImageBtnBar; }
    QWidget* SelectionStrip() const { return fNbImgSelectionInfoContainer; }
    double BarScale() const { return fBarScale; }

private:
    TImgSelProduct product();
    void refreshTexts();
    void layoutBar();

    ICtrlPopupImageSelectNotifPtr fNotif;
    QPointer<QWidget> fContent;
    QPointer<QScrollArea> fVertScrollBoxContainer;
    TKDguiVarSizeListViewPopupSelectImage* fCtrlLst = nullptr;
    QPointer<QWidget> fNbImgSelectionInfoContainer;
    QPointer<QWidget> fPanelNbImgSelection;
    QPointer<QLabel> fPanelNbImgSelectionText;
    QPointer<QLabel> fPanelNbImgSelectionCountText;
    QPointer<QWidget> PopupSelectImageBtnBar;
    QPointer<QPushButton> btnPopupSelectImageNext;
    QPointer<QProgressBar> AniPopupSelectImage;
    QPointer<QPushButton> btnPopupSelectImageSelectNone;
    QPointer<QPushButton> btnPopupSelectImageSelectAll;
    QPointer<QWidget> LayoutPopupSelectImageThumbSize;
    QPointer<QSlider> TrackBarPopupSelectImageThumbSize;
    QPointer<QLabel> LabelPopupSelectImageThumbSize;
    std::shared_ptr<IMainObserver> fObserver;
    double fBarScale = 0;
    int fBarHeight = 64;
};
