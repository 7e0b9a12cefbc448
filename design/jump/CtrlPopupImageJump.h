#pragma once
// The picture jump popup: the customer's pictures in a list; a tap on a
// picture hands it, with the operation the popup was opened for, to the
// screen that opened it, and the popup closes once that screen has dealt
// with it (through the "GUI Queue", outside the tap's own handling). A tap
// on anything else (a folder header) only does what the list does with it.
//
// Outside the home design the list is fed by the picture data source; in the
// home design it shows the pictures of the order's products. Main thread.

#include "shell/controllers/CtrlPopupHard.h"
#include "widgets/pictures/KDguiVarSizeListViewImgChoose.h"

#include <QGroupBox>
#include <QPointer>

class QScrollArea;
class TCtrlPopupImageJump;

enum TCtrlPopupImageJumpOp { cpijo_jump, cpijo_changeImage, cpijo_changeBackgroundThisPage, cpijo_changeBackgroundAllPages };

// The screen that opens the popup.
class ICtrlPopupImageJumpNotif {
public:
    virtual ~ICtrlPopupImageJumpNotif() = default;
    virtual void OnImageClick(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op, TKDguiVarSizeImgDesignSel* item) = 0;
    virtual IMainFrame* mainFrame() = 0;
    virtual QString OnGetTitle(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op) = 0;
};
using ICtrlPopupImageJumpNotifPtr = std::shared_ptr<ICtrlPopupImageJumpNotif>;

// A picture of the jump list: it fills its square and is cut at its edges.
class TKDguiVarSizeImgJump : public TKDguiVarSizeImgDesignSel {
public:
    using TKDguiVarSizeImgDesignSel::TKDguiVarSizeImgDesignSel;
    TOrderBitmapMode GetBitmapMode() override { return obm_sizeMinForCrop; }
};

class TKDguiVarSizeListViewImgJumpCtrl : public TKDguiVarSizeListViewImgDesignSelCtrl {
    Q_OBJECT
public:
    using TKDguiVarSizeListViewImgDesignSelCtrl::TKDguiVarSizeListViewImgDesignSelCtrl;
    // "designSelImgUsed", ".tv" with the title bar, in every design.
    QString StyleID(TQDRdesign design, bool titleBarVisible) const override;
};

class TKDguiVarSizeListViewImgJump : public TKDguiVarSizeListViewImgDesignSel {
    Q_OBJECT
public:
    TKDguiVarSizeListViewImgJump(std::shared_ptr<IMainFrame> mainFrame, TCtrlPopupImageJump* ctrl,
                                 QWidget* parent = nullptr);
    // The list's own handling, then a picture goes to the popup.
    void onItemClick(const IKDguiVarSizeItemBasePtr& element) override;

private:
    TCtrlPopupImageJump* fCtrl;
};

class TCtrlPopupImageJump : public TCtrlPopupHard {
    Q_OBJECT
public:
    // The popup on hostPanel for the opener's main frame (made with
    // ctrlCreate, which hands that main frame in first); the opener adds it
    // with popupAdd.
    TCtrlPopupImageJump(IMainFrame* mainFrame, TCtrlPopupImageJumpOp op, ICtrlPopupImageJumpNotifPtr notif,
                        QWidget* hostPanel);
    ~TCtrlPopupImageJump() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnImageClick(TKDguiVarSizeImgDesignSel* item);

    TCtrlPopupImageJumpOp Op() const { return fOp; }
    TKDguiVarSizeListViewImgJump* List() const { return fCtrlLst; }
    QGroupBox* GroupBox() const { return GroupBoxPopupImageJump; }

private:
    QPointer<QScrollArea> fVertScrollBoxContainer;
    TKDguiVarSizeListViewImgJump* fCtrlLst = nullptr;
    ICtrlPopupImageJumpNotifPtr fNotif;
    TCtrlPopupImageJumpOp fOp;
    QPointer<QGroupBox> GroupBoxPopupImageJump;
    QPointer<QWidget> ContainerPopupImageJump;
};
