#pragma once
// A popup that lives on one background panel of the main window: the panel
// dims what lies below and holds the popup's group box. Its level comes from
// the panel's place in the form: panels over the step area (levels below
// 1000) close on a step change, panels over the whole window stay. The group
// box keeps its design size while there is room and shrinks with the window.

#include "shell/controllers/CtrlScreenBase.h"

#include <QPointer>

class QGroupBox;

class TCtrlPopupHard : public TCtrlPopupBase {
    Q_OBJECT
public:
    static constexpr float DesignWidth = 654;
    static constexpr float DesignHeight = 434;
    static constexpr float MarginsWidth = 40;
    static constexpr float MarginsHeight = 80;

    TCtrlPopupHard(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl = nullptr);
    ~TCtrlPopupHard() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    int popupRequiredLevel() override { return fpopupRequiredLevel; }
    bool OnStepChangeAutoClose() override { return fpopupRequiredLevel < 1000; }

    // The panel's group box (its first group box child), or none.
    virtual QGroupBox* getGroupBox();
    // The first named child of the group box whose layout has a top margin.
    virtual QWidget* getGroupBoxContainer();

    QWidget* BackgroundPanel() const { return fbg; }

protected:
    int fpopupRequiredLevel = -1;
    QPointer<QWidget> fbg;
    QPointer<QWidget> fnewFocus;
    float fOriginalWidth = DesignWidth;
    float fOriginalHeight = DesignHeight;
    float fMarginsWidth = MarginsWidth;
    float fMarginsHeight = MarginsHeight;

private:
    QMetaObject::Connection fPanelClick;
};
