#pragma once
// The breadcrumb bar along the top of the step area: "Go Back", one numbered
// button per breadcrumb entry of the current workflow type, "Next Step". Done
// steps can be clicked to go back to them, the current one is marked, later
// ones are dimmed; the states come from the step table. The main window
// creates the bar outside the mobile design and scales it to its space.
//
// Main thread only.

#include "shell/navigation/CtrlWorkflow.h"

#include <QFrame>
#include <QPushButton>
#include <QSizeF>

#include <vector>

class IMainFrame;
class QLabel;

// The bar as the main window sees it.
class IBreadCrumbGui {
public:
    virtual ~IBreadCrumbGui() = default;
    virtual bool getBreadCrumbVisible() = 0;
    virtual void setBreadCrumbVisible(bool visible) = 0;
    virtual void UpdateBreadCrumbContent(IMainFrame* mainFrame, TCtrlWorkflow* workflow) = 0;
    virtual void UpdateBreadCrumbStep(IMainFrame* mainFrame, TCtrlWorkflow* workflow) = 0;
    virtual void DetachBreadCrumbSteps(IMainFrame* mainFrame, TCtrlWorkflow* workflow) = 0;
    // Size of the bar, unscaled.
    virtual QSizeF GetGuiSize() = 0;
    virtual double GetGuiScale() = 0;
    virtual void SetGuiScale(double scale) = 0;
    virtual void OnLangChanged() = 0;
};

class TQDRguiBreadcrumbButtonBase : public QPushButton {
    Q_OBJECT
public:
    explicit TQDRguiBreadcrumbButtonBase(QWidget* parent, const QString& style);

    virtual QString getBtnText() const = 0;
    virtual void UpdateBreadCrumbStep(IMainFrame* mainFrame, TCtrlWorkflow* workflow);
    virtual void OnLangChanged();
    void setArrowShown(bool shown);
    // The text object of the button's style.
    QLabel* TextObject() const { return fText; }

protected:
    void setStyleName(const QString& style);

    IMainFrame* fMain = nullptr;
    QLabel* fText = nullptr;
    QLabel* fGlyph = nullptr;
};

class TQDRguiBreadcrumbButtonPrevious : public TQDRguiBreadcrumbButtonBase {
    Q_OBJECT
public:
    explicit TQDRguiBreadcrumbButtonPrevious(QWidget* parent);
    QString getBtnText() const override;
    void UpdateBreadCrumbStep(IMainFrame* mainFrame, TCtrlWorkflow* workflow) override;
};

class TQDRguiBreadcrumbButtonNext : public TQDRguiBreadcrumbButtonBase {
    Q_OBJECT
public:
    explicit TQDRguiBreadcrumbButtonNext(QWidget* parent);
    QString getBtnText() const override;
    void UpdateBreadCrumbStep(IMainFrame* mainFrame, TCtrlWorkflow* workflow) override;
};

class TQDRguiBreadcrumbButtonStep : public TQDRguiBreadcrumbButtonBase {
    Q_OBJECT
public:
    explicit TQDRguiBreadcrumbButtonStep(QWidget* parent);
    QString getBtnText() const override;
    // Takes the entry; true when it is another one than before.
    bool UpdateBreadCrumbContent(TCtrlWorkflowBreadCrumb* entry);
    void UpdateBreadCrumbStep(IMainFrame* mainFrame, TCtrlWorkflow* workflow) override;
    void Detach() { fBreadCrumbStep = nullptr; }
    TCtrlWorkflowBreadCrumb* BreadCrumbEntry() const { return fBreadCrumbStep; }
    TWorkflowStepState State() const { return fState; }
    QLabel* TextStepNo() const { return fTextStepNo; }

private:
    void showEntry();
    void onClick();

    TCtrlWorkflowBreadCrumb* fBreadCrumbStep = nullptr;
    QLabel* fTextStepNo = nullptr;
    TWorkflowStepState fState = WorkflowStepFarNext;
};

class TQDRguiBreadcrumb : public QFrame, public IBreadCrumbGui {
    Q_OBJECT
public:
    static constexpr int DesignHeight = 120;

    explicit TQDRguiBreadcrumb(QWidget* parent);
    ~TQDRguiBreadcrumb() override;

    bool getBreadCrumbVisible() override { return !isHidden(); }
    void setBreadCrumbVisible(bool visible) override;
    void UpdateBreadCrumbContent(IMainFrame* mainFrame, TCtrlWorkflow* workflow) override;
    void UpdateBreadCrumbStep(IMainFrame* mainFrame, TCtrlWorkflow* workflow) override;
    void DetachBreadCrumbSteps(IMainFrame* mainFrame, TCtrlWorkflow* workflow) override;
    QSizeF GetGuiSize() override;
    double GetGuiScale() override { return fScale; }
    void SetGuiScale(double scale) override;
    void OnLangChanged() override;

    const std::vector<TQDRguiBreadcrumbButtonStep*>& StepButtons() const { return fBtns; }
    TQDRguiBreadcrumbButtonPrevious* PreviousButton() const { return fBtnPrev; }
    TQDRguiBreadcrumbButtonNext* NextButton() const { return fBtnNext; }
    // The connecting line: from the middle of the first step button to the
    // middle of the last one.
    double LineMarginLeft() const { return fLineMarginLeft; }
    double LineWidth() const { return fLineWidth; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutButtons();
    void applyGuiScale();

    std::vector<TQDRguiBreadcrumbButtonStep*> fBtns;
    TQDRguiBreadcrumbButtonPrevious* fBtnPrev = nullptr;
    TQDRguiBreadcrumbButtonNext* fBtnNext = nullptr;
    QFrame* fLine = nullptr;
    double fLineMarginLeft = 0;
    double fLineWidth = 0;
    double fScale = 1;
};

// The bar's scale for the content layout's size: 1, or less so that it fits
// the width (800 design width) and a tenth of the height.
double breadCrumbScaleFor(QSizeF content, double barHeight);
