// Draws the five home-screen tile pictures (steps/home/res/home_*.jpg) from
// the photographs the demo shop also uses (Debian's lomiri-wallpapers, free
// licence): a fan of prints, an open photo book, a wall calendar, greeting
// cards with their envelope and two framed designer prints, each on a soft
// backdrop with shadows. Run once when the pictures should change:
//
//   g++ -std=c++20 -fPIC -O2 -I. tools/hometiles/make_home_tiles.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_home_tiles
//   QT_QPA_PLATFORM=offscreen /tmp/make_home_tiles steps/home/res
#include "tools/tiledrawing/TileDrawing.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cstdio>
#include <functional>

namespace {

// The scenes below place their objects in pixels of this 800 x 560 canvas, so a new size would not
// rescale them.
constexpr int W = 800;
constexpr int H = 560;
using tiledrawing::photo;

QImage backdrop(QColor top, QColor bottom)
{
    return tiledrawing::backdrop(QSize(W, H), top, bottom);
}

// The shape draws its silhouette in canvas coordinates. Rotated objects apply their placement
// inside it, because the call comes before the target painter itself is moved and turned.
void shadow(QPainter& target, const std::function<void(QPainter&)>& shape, QPointF offset, int blur, int alpha)
{
    tiledrawing::shadow(target, QSize(W, H), shape, offset, blur, alpha);
}

// A print with a white border, rotated about its centre.
void printAt(QPainter& p, const QString& name, QPointF centre, QSizeF size, double angle, bool withShadow = true)
{
    // Centred on the origin, so that the rotation turns the print about its own middle: a 330 x
    // 240 print starts at (-165, -120).
    const QRectF rect(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    auto place = [&](QPainter& q) {
        // The order matters: moving first puts the origin at the print's centre, and the rotation
        // then turns about that point. The other way round, the centre would swing about the
        // canvas corner.
        q.translate(centre);
        q.rotate(angle);
    };
    if (withShadow)
        shadow(
            p,
            [&](QPainter& q) {
                place(q);
                q.fillRect(rect, Qt::black);
            },
            QPointF(6, 10), 10, 120);
    // The restore at the end gives the caller its canvas coordinates back, so the next print is
    // not placed relative to this one.
    p.save();
    place(p);
    p.fillRect(rect, QColor(0xFC, 0xFC, 0xFA));
    // The border is taken from the width and used on all four sides: a 330 x 240 print gets 16.5,
    // which leaves 297 x 207 for the photograph.
    const double border = size.width() * 0.05;
    const QRectF inner = rect.adjusted(border, border, -border, -border);
    p.drawImage(inner, photo(name, inner.size()));
    p.restore();
}

QImage prints()
{
    QImage image = backdrop(QColor(0xF3, 0xE9, 0xDC), QColor(0xE2, 0xD3, 0xC0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing order is stacking order: the two side prints come first, and the nearly straight one
    // in the middle overlaps both.
    printAt(p, QStringLiteral("Bridge_by_Sander_Klootwijk.jpg"), QPointF(270, 290), QSizeF(330, 240), -11);
    printAt(p, QStringLiteral("picosdeeuropa_by_Aitzol_Berasategi.jpg"), QPointF(530, 270), QSizeF(330, 240), 8);
    printAt(p, QStringLiteral("Dragonfly_by_Bolly.jpg"), QPointF(400, 330), QSizeF(360, 260), -1);
    return image;
}

QImage photobooks()
{
    QImage image = backdrop(QColor(0xE4, 0xEC, 0xF2), QColor(0xC9, 0xD6, 0xE1));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A closed book behind, its cover a photograph.
    const QRectF closed(470, 70, 250, 250);
    shadow(p, [&](QPainter& q) { q.fillRect(closed, Qt::black); }, QPointF(8, 10), 10, 110);
    p.drawImage(closed, photo(QStringLiteral("sunset_by_Aitzol_Berasategi.jpg"), closed.size()));
    // The shade fades out over the same 22 pixels that the filled strip is wide, so it ends
    // without a visible edge.
    QLinearGradient spine(closed.left(), 0, closed.left() + 22, 0);
    spine.setColorAt(0, QColor(0, 0, 0, 110));
    spine.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(closed.left(), closed.top(), 22, closed.height()), spine);
    // The open book in front: two pages, the gutter shaded.
    const QRectF book(90, 190, 560, 300);
    shadow(p, [&](QPainter& q) { q.fillRect(book, Qt::black); }, QPointF(6, 12), 12, 130);
    // The cover is filled first and 6 pixels larger on each side; the pages then hide all of it
    // but a rim.
    p.fillRect(book.adjusted(-6, -6, 6, 6), QColor(0x3B, 0x4A, 0x5C));
    const QRectF left(book.left(), book.top(), book.width() / 2, book.height());
    const QRectF right(book.center().x(), book.top(), book.width() / 2, book.height());
    p.fillRect(left, QColor(0xFD, 0xFD, 0xFB));
    p.fillRect(right, QColor(0xFD, 0xFD, 0xFB));
    p.drawImage(left.adjusted(18, 18, -18, -18), photo(QStringLiteral("friends_by_Aitzol_Berasategi.jpg"),
                                                      left.adjusted(18, 18, -18, -18).size()));
    // The 46 is the 18 margin above and below plus the gap of 10 between the pictures. On a page
    // 300 high each picture gets 127, and the second ends 18 above the page's bottom edge.
    const QRectF r1 = QRectF(right.left() + 18, right.top() + 18, right.width() - 36, (right.height() - 46) / 2);
    const QRectF r2 = r1.translated(0, r1.height() + 10);
    p.drawImage(r1, photo(QStringLiteral("aitzgorri_by_Aitzol_Berasategi.jpg"), r1.size()));
    p.drawImage(r2, photo(QStringLiteral("life_by_Aitzol_Berasategi.jpg"), r2.size()));
    // This goes on after the pictures because it reaches over them: it spans x 340 to 400, darkest
    // at the fold at 370, while the pictures end at 352 and begin again at 388.
    QLinearGradient gutter(book.center().x() - 30, 0, book.center().x() + 30, 0);
    gutter.setColorAt(0, QColor(0, 0, 0, 0));
    gutter.setColorAt(0.5, QColor(0, 0, 0, 80));
    gutter.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(book.center().x() - 30, book.top(), 60, book.height()), gutter);
    return image;
}

QImage calendars()
{
    QImage image = backdrop(QColor(0xEE, 0xF1, 0xE6), QColor(0xD6, 0xDD, 0xC8));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF sheet(230, 40, 340, 480);
    shadow(p, [&](QPainter& q) { q.fillRect(sheet, Qt::black); }, QPointF(8, 12), 12, 120);
    p.fillRect(sheet, QColor(0xFD, 0xFD, 0xFB));
    // The 34 pixels above the picture leave bare paper for the ring holes.
    const QRectF picture(sheet.left() + 16, sheet.top() + 34, sheet.width() - 32, 230);
    p.drawImage(picture, photo(QStringLiteral("seeding_by_Clements_Engelhardt.jpg"), picture.size()));
    // Rings.
    for (int i = 0; i < 12; ++i) {
        // Twelve rings have eleven gaps between them, hence the 11: the first sits at x 258 and
        // the last at 542, each 28 from its edge of the sheet.
        const double x = sheet.left() + 28 + i * ((sheet.width() - 56) / 11);
        // Set again in each pass, since drawing the hole below switches the pen off.
        p.setPen(QPen(QColor(0x55, 0x58, 0x5E), 3));
        // Arc angles count in sixteenths of a degree, so this is the upper half of the ellipse,
        // rising above the sheet's top edge.
        p.drawArc(QRectF(x - 5, sheet.top() - 10, 10, 24), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x30, 0x34));
        p.drawEllipse(QPointF(x, sheet.top() + 12), 3.5, 3.5);
    }
    // The month: a header band and a grid of days.
    const QRectF grid(sheet.left() + 24, picture.bottom() + 44, sheet.width() - 48, 170);
    p.setPen(QColor(0x2F, 0x6F, 0xEB));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(sheet.left(), picture.bottom() + 10, sheet.width(), 30), Qt::AlignCenter, QStringLiteral("06"));
    font.setPixelSize(13);
    font.setBold(false);
    // The painter holds its own copy of the font, so the changes take effect only when it is set
    // again.
    p.setFont(font);
    const double cw = grid.width() / 7;
    // Six rows fix the row height, though the days fill just five: day 30 lands in cell 32, which
    // is row 4 counted from 0.
    const double ch = grid.height() / 6;
    for (int d = 1; d <= 30; ++d) {
        // Leaves three cells empty before day 1, which falls in cell 3, the fourth column.
        const int cell = d + 2;
        const QRectF r(grid.left() + (cell % 7) * cw, grid.top() + (cell / 7) * ch, cw, ch);
        // Column 6 is the last of the week and is drawn red: here days 4, 11, 18 and 25.
        p.setPen(cell % 7 == 6 ? QColor(0xD9, 0x30, 0x25) : QColor(0x3C, 0x40, 0x43));
        p.drawText(r, Qt::AlignCenter, QString::number(d));
    }
    return image;
}

QImage cards()
{
    QImage image = backdrop(QColor(0xF6, 0xE6, 0xE8), QColor(0xE6, 0xCD, 0xD2));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The envelope, lying behind.
    const QRectF envelope(-190, -120, 380, 240);
    // Shared by the shadow and the envelope, so that both land on the same spot at the same angle.
    auto placeEnvelope = [](QPainter& q) {
        q.translate(560, 330);
        q.rotate(9);
    };
    shadow(
        p,
        [&](QPainter& q) {
            placeEnvelope(q);
            q.fillRect(envelope, Qt::black);
        },
        QPointF(6, 10), 10, 100);
    p.save();
    placeEnvelope(p);
    p.fillRect(envelope, QColor(0xC6, 0x3D, 0x4F));
    QPainterPath flap;
    // The path stays open: the fill closes it along the top edge, but the pen strokes only the two
    // slanting sides. Their tip lies 10 below the envelope's centre.
    flap.moveTo(envelope.topLeft());
    flap.lineTo(envelope.center().x(), envelope.center().y() + 10);
    flap.lineTo(envelope.topRight());
    p.setPen(QPen(QColor(0x9E, 0x2A, 0x3A), 2));
    p.setBrush(QColor(0xB3, 0x34, 0x46));
    p.drawPath(flap);
    p.restore();
    // Two cards: one upright, one leaning on it.
    printAt(p, QStringLiteral("Wine_by_Jakkub_Mede.jpg"), QPointF(300, 280), QSizeF(260, 360), -8);
    const QSizeF size(250, 350);
    const QRectF rect(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    auto placeCard = [](QPainter& q) {
        q.translate(420, 300);
        q.rotate(5);
    };
    shadow(
        p,
        [&](QPainter& q) {
            placeCard(q);
            q.fillRect(rect, Qt::black);
        },
        QPointF(6, 10), 10, 120);
    p.save();
    placeCard(p);
    p.fillRect(rect, QColor(0xFD, 0xFB, 0xF6));
    // Takes 217 of the card's 350 in height, from 20 below its top edge, which leaves 113 below
    // the picture for the greeting.
    const QRectF pic(rect.left() + 20, rect.top() + 20, rect.width() - 40, rect.height() * 0.62);
    p.drawImage(pic, photo(QStringLiteral("Picture_1A_by_freespace.jpg"), pic.size()));
    // A few lines of greeting, drawn as strokes.
    p.setPen(QPen(QColor(0xC6, 0x3D, 0x4F), 4, Qt::SolidLine, Qt::RoundCap));
    // The three strokes are centred and get shorter downwards: 150, 110 and 70 long on this card
    // of width 250.
    p.drawLine(QPointF(rect.left() + 50, pic.bottom() + 36), QPointF(rect.right() - 50, pic.bottom() + 36));
    p.setPen(QPen(QColor(0x9A, 0xA0, 0xA6), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(rect.left() + 70, pic.bottom() + 62), QPointF(rect.right() - 70, pic.bottom() + 62));
    p.drawLine(QPointF(rect.left() + 90, pic.bottom() + 82), QPointF(rect.right() - 90, pic.bottom() + 82));
    p.restore();
    return image;
}

// Works from the outside in, each layer covering the middle of the one before. It leaves its pen
// and brush set on p.
void frameAt(QPainter& p, const QString& name, const QRectF& outer, QColor frame)
{
    shadow(p, [&](QPainter& q) { q.fillRect(outer, Qt::black); }, QPointF(8, 12), 12, 130);
    p.fillRect(outer, frame);
    // Both margins derive from widths and apply to all sides. An outer frame of 300 x 390 gets a
    // bar of 15 and a mat of 270 x 360; the mat's margin of 32.4 leaves 205.2 x 295.2 for the
    // picture.
    const double bar = outer.width() * 0.05;
    const QRectF mat = outer.adjusted(bar, bar, -bar, -bar);
    p.fillRect(mat, QColor(0xFA, 0xFA, 0xF7));
    // The frame's inner bevel.
    p.setPen(QPen(QColor(0, 0, 0, 60), 2));
    // Keeps drawRect to the outline, whatever brush the painter had before; a filled rectangle
    // would cover the mat.
    p.setBrush(Qt::NoBrush);
    p.drawRect(mat);
    const double m = mat.width() * 0.12;
    const QRectF picture = mat.adjusted(m, m, -m, -m);
    p.drawImage(picture, photo(name, picture.size()));
}

QImage designerPrints()
{
    QImage image = backdrop(QColor(0xEC, 0xEA, 0xF4), QColor(0xD2, 0xCF, 0xE2));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A wall line and two frames hanging on it.
    p.fillRect(QRectF(0, 470, W, 90), QColor(0xC4, 0xB8, 0xA8));
    // Both frames end above the band that starts at 470: this one at 450, the smaller one at 390.
    frameAt(p, QStringLiteral("Bridge_by_Sander_Klootwijk.jpg"), QRectF(140, 60, 300, 390), QColor(0x2B, 0x2B, 0x2E));
    frameAt(p, QStringLiteral("greentock_by_Peter_Nerlich.jpg"), QRectF(480, 130, 200, 260), QColor(0xB8, 0x8A, 0x55));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // Pairs each file name with the function that draws it, not with a finished picture, so
    // building the table draws nothing.
    const tiledrawing::TTile tiles[] = {
        {"home_prints.jpg", prints},       {"home_photobooks.jpg", photobooks},
        {"home_calendars.jpg", calendars}, {"home_cards.jpg", cards},
        {"home_designer_prints.jpg", designerPrints},
    };
    return tiledrawing::writeTiles(argc, argv, tiles);
}
