#pragma once
// The calendar kind step, after the home step's Calendars tile: one picture
// tile for single-page (year) calendars and one for page-per-month
// calendars, each shown only when the shop's catalogue offers that kind. A
// single tile is not chosen by itself: the customer still taps it. A tap
// stores the kind, switches the road (and so the breadcrumb) and goes to the
// calendar size step.

#include "order/cache/OrderBitmap.h"
#include "steps/tiles/CtrlTileChoiceBase.h"
#include "steps/workflow/WorkflowDataCalendar.h"

class TOrderImageBase;
class TStyledPaintPart;

// A calendar kind tile: the kind's picture ("calendaryear" or
// "calendarmonth") above the name and description (left-aligned). Without
// the picture a drawn calendar of the kind stands in for it.
class TCalTypeButton : public TProductButton, public IOrderBitmapNotif {
    Q_OBJECT
public:
    TCalTypeButton(TCalendarType kind, IMainFrame* main, QWidget* parent);
    ~TCalTypeButton() override;
    TCalendarType Kind() const { return fKind; }
    // The tile's picture: the main window's resource picture of that name
    // (".jpg"); a failure is traced and leaves the drawn stand-in.
    void setResId(const QString& name);
    QString ResId() const { return fResId; }
    TOrderImageBase* Img() const { return fImg; }
    // Draws the example calendar of a kind into rect.
    static void paintCalendarExample(QPainter& painter, const QRectF& rect, TCalendarType kind);

    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;

protected:
    void ApplyStyle() override;
    void FreeStyle() override;

private:
    // The picture from the bitmap cache, fitted into the drawing area and
    // centred; the stand-in until it is there.
    void layoutCalTypeButtonPaint(QPainter& painter, const QRectF& rect);

    TCalendarType fKind;
    TOrderImageBase* fImg = nullptr;
    QString fResId;
    TStyledPaintPart* fDrawLayout = nullptr;
    IMainFrame* fMain;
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
