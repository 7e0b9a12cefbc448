#pragma once
// The go-to-date popup: the days of the step's picture list, newest first,
// each "<day> (<n> images)"; a tap scrolls the step's list to that day and
// closes the popup after the click has run.

#include "shell/controllers/CtrlPopupHard.h"
#include "widgets/varsize/KDguiVarSizeRoot.h"

#include <QPointer>

class QGroupBox;
class QPushButton;
class QScrollArea;
class TCtrlPopupImageGoToDate;
class TKDguiVarSizeImgFolderDate;

class ICtrlPopupImageGoToDateNotif {
public:
    virtual ~ICtrlPopupImageGoToDateNotif() = default;
    virtual void OnDateClick(TCtrlPopupImageGoToDate* popup, TKDguiVarSizeImgFolderDate* day) = 0;
    // The root whose day folders are offered.
    virtual IKDguiVarSizeRootPtr DatesRoot() = 0;
};

class TCtrlPopupImageGoToDate : public TCtrlPopupHard {
    Q_OBJECT
public:
    static constexpr float PopupDesignWidth = 550;
    static constexpr float PopupDesignHeight = 700;

    TCtrlPopupImageGoToDate(IMainFrame* mainFrame, QWidget* backgroundPanel, ICtrlPopupImageGoToDateNotif* notif);
    ~TCtrlPopupImageGoToDate() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    // The design size while there is room; each side shrinks on its own.
    void OnPopupResize(QWidget* mainWindow) override;
    void feedDatesList();
    void OnDateClick(TKDguiVarSizeImgFolderDate* day);

    struct TDay {
        TKDguiVarSizeImgFolderDate* day;
        QString title;
    };
    const std::vector<TDay>& Days() const { return fDays; }
    // "<day label> (<count> images)".
    static QString dayTitle(const QString& label, int count);

private:
    ICtrlPopupImageGoToDateNotif* fNotif;
    QPointer<QGroupBox> fBox;
    QPointer<QScrollArea> fVertScrollBoxContainer;
    QPointer<QWidget> fList;
    std::vector<TDay> fDays;
};
