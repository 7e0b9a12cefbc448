#pragma once
// The calendar kind step, after the home step's Calendars tile: one picture
// tile for single-page (year) calendars and one for page-per-month
// calendars, each shown only when the shop's catalogue offers that kind. A
// single tile is not chosen by itself: the customer still taps it. A tap
// stores the kind, switches the road (and so the breadcrumb) and goes to the
// calendar size step.

#include "steps/tiles/CtrlTileChoiceBase.h"
#include "steps/workflow/WorkflowDataCalendar.h"

class TStyledPaintPart;

// A calendar kind tile: a drawn calendar of that kind above the name and
// description (left-aligned).
class TCalTypeButton : public TProductButton {
    Q_OBJECT
public:
    TCalTypeButton(TCalendarType kind, QWidget* parent);
    TCalendarType Kind() const { return fKind; }
    // Draws the example calendar of a kind into rect.
    static void paintCalendarExample(QPainter& painter, const QRectF& rect, TCalendarType kind);

protected:
    void ApplyStyle() override;
    void FreeStyle() override;

private:
    TCalendarType fKind;
    TStyledPaintPart* fDrawLayout = nullptr;
};

class TCtrlTileChoiceCalendarTypes : public TCtrlProductChoiceBase {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlTileChoiceCalendarTypes(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnGetTopBarTitle(QString& text) override;

    void buttonYearClick();
    void buttonMonthClick();

protected:
    void buildButtonList() override;

private:
    void choose(TCalendarType kind);
};
