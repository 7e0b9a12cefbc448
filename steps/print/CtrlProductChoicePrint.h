#pragma once
// The print workflow's choices among the catalogue's format groups, paper
// surfaces and finishes. Each tile stands for one choice the print workflow
// data computes from the catalogue and the filters chosen so far (name,
// "From" price and description). A step with a single choice applies it and
// hides itself, so that the customer never sees a screen without a real
// choice, and going back skips it; a step without any choice is an error.
//
// Normal print workflow: size -> finish -> border. Alternative print
// workflow (more than one format group): group -> surface -> size -> border.

#include "steps/tiles/CtrlTileChoiceBase.h"
#include "steps/workflow/WorkflowDataPrint.h"

class TProductChoicePrintButton : public TProductButton {
    Q_OBJECT
public:
    TProductChoicePrintButton(TGroupIdChoice* choice, QWidget* parent);
    TGroupIdChoice* fChoiceId;
};

class TCtrlProductChoicePrintBase : public TCtrlProductChoiceBase {
    Q_OBJECT
public:
    TCtrlProductChoicePrintBase(IMainFrame* mainFrame, QWidget* tabItem);
    void OnOpen(IMainFrame* mainFrame) override;

protected:
    void buildButtonList() override;
    virtual TProductChoicePrintButton* getNewProductChoiceButton(TGroupIdChoice* choice);
    // Applies the only choice and hides the step.
    virtual void onOneChoice();
    virtual void onChoiceClick(TGroupIdChoice* choice) = 0;
    virtual TGroupIdChoiceList& groupIdChoiceList() = 0;
    virtual QString pageTitle() const = 0;
    void goStep(const char* ctrlClass);
};

class TCtrlProductChoicePrintGroup : public TCtrlProductChoicePrintBase {
    Q_OBJECT
public:
    using TCtrlProductChoicePrintBase::TCtrlProductChoicePrintBase;
    void OnGetTopBarTitle(QString& text) override;

protected:
    void onChoiceClick(TGroupIdChoice* choice) override;
    TGroupIdChoiceList& groupIdChoiceList() override;
    QString pageTitle() const override;
};

class TCtrlProductChoicePrintSurface : public TCtrlProductChoicePrintBase {
    Q_OBJECT
public:
    using TCtrlProductChoicePrintBase::TCtrlProductChoicePrintBase;
    void OnGetTopBarTitle(QString& text) override;

protected:
    void onChoiceClick(TGroupIdChoice* choice) override;
    TGroupIdChoiceList& groupIdChoiceList() override;
    QString pageTitle() const override;
};

class TCtrlProductChoicePrintFinish : public TCtrlProductChoicePrintBase {
    Q_OBJECT
public:
    using TCtrlProductChoicePrintBase::TCtrlProductChoicePrintBase;
    void OnGetTopBarTitle(QString& text) override;

protected:
    void onChoiceClick(TGroupIdChoice* choice) override;
    TGroupIdChoiceList& groupIdChoiceList() override;
    QString pageTitle() const override;
};
