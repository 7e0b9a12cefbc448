#pragma once
// The start month of a page-per-month calendar: a year list and a month
// list limited to the starts that leave twelve months in the calendar's
// grid, preset to the calendar's start. "Next" stores the choice, lets the
// month pages follow it and moves on; with a list left without a choice it
// says "Please fill year and month" and stays.

#include "shell/controllers/CtrlScreenBase.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSizeF>

class TTemplateCalendar;

class TCtrlStartDate : public TCtrlStepBase {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlStartDate(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlStartDate() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnStepResize(QWidget* tabControl) override;
    void OnGetTopBarTitle(QString& text) override;

    void buttonContinueClick();
    // Refills the month list for the selected year, keeping the month when it is offered.
    void initMonthComboBox();
    // The months (0 .. 11) that may start a calendar in a year, for a grid
    // running from dateMin to dateMax (month indexes).
    static QList<int> allowedMonths(int year, int dateMin, int dateMax);

    QComboBox* ComboBoxStartDateYear() const { return fComboBoxStartDateYear; }
    QComboBox* ComboBoxStartDateMonth() const { return fComboBoxStartDateMonth; }
    QPushButton* ButtonStartDateContinue() const { return fButtonStartDateContinue; }

private:
    void startDateResize();
    void gridRange(int& dateMin, int& dateMax);

    QSizeF fszFrm;
    QPointer<QScrollArea> fVertScrollBoxStartDate;
    QPointer<QWidget> fLayoutStartDateContainer;
    QPointer<QLabel> fLayoutStartDateTitle;
    QPointer<QWidget> fLayoutStartDateMonth;
    QPointer<QWidget> fLayoutStartDateYear;
    QPointer<QWidget> fLayoutStartDateContinue;
    QPointer<QComboBox> fComboBoxStartDateMonth;
    QPointer<QComboBox> fComboBoxStartDateYear;
    QPointer<QPushButton> fButtonStartDateContinue;
};
