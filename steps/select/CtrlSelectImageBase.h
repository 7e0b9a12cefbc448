#pragma once
// The base of the picture selection steps: the scroll box that holds the
// step's picture list, pictures dropped from the desktop (home design) or
// chosen in the open dialog ("Add Photos"), the device changes passed to the
// data source (other designs), the view options (the sort popup, the
// go-to-date popup, file names on or off) and the bottom bar: buttons placed
// from its right end at design distances, the thumbnail-size slider, the
// "Options" button and the loading indicator, the whole bar scaled down to
// fit narrow or low windows.
//
// The steps build their components into their tab item on opening, each
// named as the screens know it, and free them on closing. Main thread.

#include "interfaces/main/MainObserver.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "steps/select/CtrlPopupImageGoToDate.h"
#include "steps/select/CtrlPopupImageSort.h"
#include "steps/tiles/ViewOptionsButton.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QVBoxLayout;
class TKDguiVarSizeListViewImgSelBase;

class TCtrlSelectImageBase : public TCtrlStepBase,
                             public IViewOptionsNotif,
                             public ICtrlPopupImageSort,
                             public ICtrlPopupImageGoToDateNotif {
    Q_OBJECT
public:
    TCtrlSelectImageBase(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlSelectImageBase() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnStepResize(QWidget* tabControl) override;
    bool CanDisplayWaitingIndicator() override { return false; }

    virtual TKDguiVarSizeListViewImgSelBase* getCtrlList() = 0;
    virtual void onObservedEvent(TMainObservedEvent event, const TMainEventParam& param);
    // The open dialog's pictures go to the list, added to the product.
    void BtnAddPhotosClick();

    // IViewOptionsNotif
    bool GoToDateAvailable() override;
    bool GetShowFileNames() override;
    void SetShowFileNames(bool show) override;
    void btnChangeViewClick() override;
    void btnGoToDateClick() override;
    // ICtrlPopupImageSort
    void onViewChanged() override;
    // ICtrlPopupImageGoToDateNotif
    void OnDateClick(TCtrlPopupImageGoToDate* popup, TKDguiVarSizeImgFolderDate* day) override;
    IKDguiVarSizeRootPtr DatesRoot() override;

    QScrollArea* ScrollBox() const { return fVertScrollBoxContainer; }
    QWidget* BtnBar() const { return fBtnBar; }
    double BarScale() const { return fBarScale; }

protected:
    // The bottom bar under the scroll box, with the slider, the options
    // button and the loading indicator; the steps add their buttons.
    void buildBar(const QString& barName, const QString& sliderName, const QString& spinnerName);
    QPushButton* barButton(const char* name, const QString& text);
    // Margins and width of a bar button (width 200, mobile 180).
    void btnMargins(QPushButton* button, bool leftEnd, bool rightEnd);
    // The buttons from the bar's right end, 20 apart, in that order, then
    // the optional texts; the slider and options at the left.
    void layoutBar();
    void imagesLoadingUpdate();
    void observe(TMainObservedEvent event);
    // The list in the scroll box, fed from the order (home) or the data source.
    void listAttach();
    void listDetach();

    QPointer<QScrollArea> fVertScrollBoxContainer;
    QPointer<QWidget> fBtnBar;
    QPointer<QSlider> fTrackThumbSize;
    QPointer<QProgressBar> fAniLoading;
    QPointer<TViewOptionsButton> fBtnOptions;
    // Right to left.
    std::vector<QPointer<QWidget>> fBarRight;
    double fBarScale = 0;
    int fBarHeight = 72;

private:
    std::shared_ptr<IMainObserver> fObserver;
    std::vector<TMainObservedEvent> fObserved;
    QPointer<QObject> fResizeWatch;
};
