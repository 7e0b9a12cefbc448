// Draws the two tile pictures of the calendar kind step
// (steps/calendar/res/calendarmonth.jpg and calendaryear.jpg, 800 x 650)
// from the photographs the demo shop also uses (Debian's lomiri-wallpapers,
// free licence): a page-per-month wall calendar with its rings, and a
// single-page year planner with its twelve months, each on a soft backdrop
// with a shadow. Run once when the pictures should change:
//
//   g++ -std=c++20 -fPIC -O2 -I. tools/calendartiles/make_calendar_type_tiles.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_calendar_type_tiles
//   QT_QPA_PLATFORM=offscreen /tmp/make_calendar_type_tiles steps/calendar/res
#include "tools/tiledrawing/TileDrawing.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

constexpr int W = 800;
constexpr int H = 650;
using tiledrawing::photo;

QImage backdrop(QColor top, QColor bottom)
{
    return tiledrawing::backdrop(QSize(W, H), top, bottom);
}

void shadow(QPainter& target, const QRectF& rect, QPointF offset, int blur, int alpha)
{
    tiledrawing::shadow(target, QSize(W, H), [&](QPainter& p) { p.fillRect(rect, Qt::black); }, offset, blur, alpha);
}

// The days of a month: 30 days starting on the given weekday, Sundays red.
void monthGrid(QPainter& p, const QRectF& grid, int firstCell, int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    p.setFont(font);
    const double cw = grid.width() / 7;
    const double ch = grid.height() / 6;
    for (int d = 1; d <= 30; ++d) {
        const int cell = d - 1 + firstCell;
        const QRectF r(grid.left() + (cell % 7) * cw, grid.top() + (cell / 7) * ch, cw, ch);
        p.setPen(cell % 7 == 6 ? QColor(0xD9, 0x30, 0x25) : QColor(0x3C, 0x40, 0x43));
        p.drawText(r, Qt::AlignCenter, QString::number(d));
    }
}

QImage calendarMonth()
{
    QImage image = backdrop(QColor(0xEE, 0xF1, 0xE6), QColor(0xD6, 0xDD, 0xC8));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF sheet(225, 50, 350, 520);
    shadow(p, sheet, QPointF(8, 12), 12, 120);
    p.fillRect(sheet, QColor(0xFD, 0xFD, 0xFB));
    const QRectF picture(sheet.left() + 16, sheet.top() + 34, sheet.width() - 32, 250);
    p.drawImage(picture, photo(QStringLiteral("seeding_by_Clements_Engelhardt.jpg"), picture.size()));
    for (int i = 0; i < 12; ++i) {
        const double x = sheet.left() + 28 + i * ((sheet.width() - 56) / 11);
        p.setPen(QPen(QColor(0x55, 0x58, 0x5E), 3));
        p.drawArc(QRectF(x - 5, sheet.top() - 10, 10, 24), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x30, 0x34));
        p.drawEllipse(QPointF(x, sheet.top() + 12), 3.5, 3.5);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x2F, 0x6F, 0xEB));
    p.drawText(QRectF(sheet.left(), picture.bottom() + 12, sheet.width(), 32), Qt::AlignCenter, QStringLiteral("06"));
    monthGrid(p, QRectF(sheet.left() + 24, picture.bottom() + 52, sheet.width() - 48, 180), 2, 14);
    return image;
}

QImage calendarYear()
{
    QImage image = backdrop(QColor(0xE4, 0xEC, 0xF2), QColor(0xC9, 0xD6, 0xE1));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF sheet(70, 95, 660, 460);
    shadow(p, sheet, QPointF(8, 12), 12, 120);
    p.fillRect(sheet, QColor(0xFD, 0xFD, 0xFB));
    const QRectF picture(sheet.left() + 18, sheet.top() + 18, sheet.width() - 36, 170);
    p.drawImage(picture, photo(QStringLiteral("Wine_by_Jakkub_Mede.jpg"), picture.size()));
    // Twelve months in two rows of six, each with its number above its days.
    const double gap = 14;
    const QRectF months(picture.left(), picture.bottom() + 14, picture.width(), sheet.bottom() - 18 - picture.bottom() - 14);
    const double mw = (months.width() - 5 * gap) / 6;
    const double mh = (months.height() - gap) / 2;
    QFont font(QStringLiteral("DejaVu Sans"));
    for (int m = 0; m < 12; ++m) {
        const QRectF month(months.left() + (m % 6) * (mw + gap), months.top() + (m / 6) * (mh + gap), mw, mh);
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(0x2F, 0x6F, 0xEB));
        p.drawText(QRectF(month.left(), month.top(), month.width(), 16), Qt::AlignCenter,
                   QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')));
        monthGrid(p, QRectF(month.left(), month.top() + 16, month.width(), month.height() - 16), (m * 3) % 7, 8);
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    const tiledrawing::TTile tiles[] = {
        {"calendarmonth.jpg", calendarMonth},
        {"calendaryear.jpg", calendarYear},
    };
    return tiledrawing::writeTiles(argc, argv, tiles);
}
