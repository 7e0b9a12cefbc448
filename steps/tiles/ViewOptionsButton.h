#pragma once
// The "Options" button of the picture lists and its drop-down: "Change
// View", "Show Filenames" / "Hide Filenames" and "Go to Date" (the last
// only when the list can jump to a date). The list answers IViewOptionsNotif.

#include "widgets/buttons/TileButtons.h"

#include <QPointer>

#include <vector>

class QFrame;

enum TViewOptionsItem { voi_changeView, voi_showFileNames, voi_gotoDate };

class IViewOptionsNotif {
public:
    virtual ~IViewOptionsNotif() = default;
    virtual bool GoToDateAvailable() = 0;
    virtual bool GetShowFileNames() = 0;
    virtual void SetShowFileNames(bool show) = 0;
    virtual void btnChangeViewClick() = 0;
    virtual void btnGoToDateClick() = 0;
};

class TViewOptionsButton;

class TViewOptionsItemButton : public TFloatingButtonImage {
    Q_OBJECT
public:
    TViewOptionsItemButton(TViewOptionsButton* owner, TViewOptionsItem option, QWidget* parent);
    TViewOptionsItem option() const { return fOpt; }

private:
    TViewOptionsButton* fOptBtn;
    TViewOptionsItem fOpt;
};

class TViewOptionsButton : public TFloatingButtonImage {
    Q_OBJECT
public:
    enum TPlacement { Below, Above };

    explicit TViewOptionsButton(IViewOptionsNotif* notif, QWidget* parent = nullptr);
    ~TViewOptionsButton() override;

    QFrame* Popup() const { return fPopup; }
    bool isPopupOpen() const;
    const std::vector<TViewOptionsItemButton*>& Items() const { return fBtnList; }
    TViewOptionsItemButton* Item(TViewOptionsItem option) const;
    TPlacement placement() const { return fPlacement; }
    void setPlacement(TPlacement placement) { fPlacement = placement; }
    void setNotif(IViewOptionsNotif* notif) { fNotif = notif; }

    // Opens the drop-down (items updated first), or closes it when open.
    void togglePopup();
    void closePopup();
    void itemClick(TViewOptionsItem option);

private:
    void updateItems();
    void resizePopup();

    std::vector<TViewOptionsItemButton*> fBtnList;
    QPointer<QFrame> fPopup;
    TPlacement fPlacement = Below;
    IViewOptionsNotif* fNotif;
};
