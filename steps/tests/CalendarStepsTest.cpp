// The calendar road's month arithmetic: the starts the start-month lists
// offer for a grid's run, and the start a new wall calendar gets.

#include "order/products/TemplateProduct.h"
#include "steps/calendar/CtrlProductSizeCalendar.h"
#include "steps/calendar/CtrlStartDate.h"
#include "steps/calendar/CtrlTileChoiceCalendarTypes.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
int month(int year, int m)
{
    return TTemplateProduct::getDateAsInt(year, m);
}
} // namespace

// A grid from March 2018 to December 2019: the last start is January 2019.
TEST(CalendarStartDate, MonthsOfEachYearLeaveTwelveMonthsInTheGrid)
{
    const int from = month(2018, 3);
    const int to = month(2019, 12);
    EXPECT_EQ(TCtrlStartDate::allowedMonths(2018, from, to), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(TCtrlStartDate::allowedMonths(2019, from, to), (QList<int>{0}));
    EXPECT_EQ(TCtrlStartDate::allowedMonths(2020, from, to), QList<int>());
    // A run of exactly twelve months: one start.
    EXPECT_EQ(TCtrlStartDate::allowedMonths(2026, month(2026, 1), month(2026, 12)), (QList<int>{0}));
}

TEST(CalendarSize, NewWallCalendarStartsNextMonthWithinTheGridsRun)
{
    struct Case {
        int today;
        int gridFrom;
        int gridTo;
        int start;
    };
    const Case cases[] = {
        // December: January of the next year.
        {month(2025, 12), month(2025, 1), month(2027, 12), month(2026, 1)},
        // A grid ending in June 2026: the last start with twelve months is July 2025.
        {month(2025, 11), month(2025, 1), month(2026, 6), month(2025, 7)},
        // Before the grid begins: its first month.
        {month(2024, 3), month(2025, 1), month(2026, 12), month(2025, 1)},
        // A grid shorter than twelve months: its first month.
        {month(2025, 11), month(2025, 6), month(2026, 2), month(2025, 6)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCtrlProductSizeCalendar::defaultStartMonth(c.today, c.gridFrom, c.gridTo), c.start) << c.today;
}

// The kind tiles' pictures ship with the program in the tiles' 800 x 650
// proportions; a tile without its picture draws a calendar of its kind.
TEST(CalendarTypeTiles, PicturesShipAndATileWithoutOneDrawsItsKind)
{
    for (TCalendarType kind : {TCalendarType::ct_year, TCalendarType::ct_month}) {
        TCalTypeButton tile(kind, nullptr, nullptr);
        const QString name = kind == TCalendarType::ct_year ? QStringLiteral("calendaryear") : QStringLiteral("calendarmonth");
        const QImage picture(QStringLiteral(":/res/") + name);
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_EQ(picture.size(), QSize(800, 650)) << name.toStdString();
        tile.setResId(name);
        EXPECT_EQ(tile.ResId(), name);
        EXPECT_EQ(tile.Img(), nullptr) << "no main window to give it";
        // The stand-in: a sheet of the kind's proportions, portrait for a
        // wall calendar, landscape for a year planner.
        QImage drawn(400, 400, QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        TCalTypeButton::paintCalendarExample(painter, QRectF(0, 0, 400, 400), kind);
        painter.end();
        QRect sheet;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixelColor(x, y) == QColor(Qt::white))
                    sheet |= QRect(x, y, 1, 1);
        ASSERT_FALSE(sheet.isEmpty());
        if (kind == TCalendarType::ct_month)
            EXPECT_GT(sheet.height(), sheet.width());
        else
            EXPECT_GT(sheet.width(), sheet.height());
    }
}
