// Draws the pictures of the picture-source tiles and the media guidance
// screens (steps/media/res/*.svg) from glyphs of the Material Icons font
// (Debian fonts-material-design-icons-iconfont, Apache License 2.0): each
// glyph's outline becomes an SVG path, set on a soft disc (tiles) or
// arranged into a small instruction scene (guidance screens). Run once when
// the pictures should change:
//
//   g++ -std=c++20 -fPIC -O2 tools/mediapictures/make_media_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_media_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_media_pictures steps/media/res
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <QTextStream>
#include <QTransform>

#include <cstdio>

namespace {

const QString FontFile = QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
const QString Accent = QStringLiteral("#2F6FEB");
const QString AccentSoft = QStringLiteral("#E8F0FE");
const QString Dark = QStringLiteral("#3C4043");
const QString Grey = QStringLiteral("#DADCE0");

QRawFont& font()
{
    static QRawFont raw(FontFile, 240);
    return raw;
}

// The outline of one glyph fitted into the square (x, y, size).
QString glyphPath(char16_t code, double x, double y, double size)
{
    const QList<quint32> glyphs = font().glyphIndexesForString(QString(QChar(code)));
    if (glyphs.isEmpty() || glyphs.first() == 0) {
        std::fprintf(stderr, "glyph %04x missing\n", unsigned(code));
        return QString();
    }
    QPainterPath path = font().pathForGlyph(glyphs.first());
    // Material glyphs are drawn on a 24-unit em square sitting on the baseline.
    const double em = font().pixelSize();
    const double ascent = font().ascent();
    QTransform t;
    t.translate(x, y);
    t.scale(size / em, size / em);
    t.translate(0, ascent);
    path = t.map(path);
    QString d;
    QTextStream out(&d);
    out.setRealNumberPrecision(4);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            out << 'M' << e.x << ' ' << e.y;
        else if (e.isLineTo())
            out << 'L' << e.x << ' ' << e.y;
        else if (e.isCurveTo()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element to = path.elementAt(i + 2);
            out << 'C' << e.x << ' ' << e.y << ' ' << c2.x << ' ' << c2.y << ' ' << to.x << ' ' << to.y;
            i += 2;
        }
    }
    out << 'Z';
    return d;
}

QString glyph(char16_t code, double x, double y, double size, const QString& colour)
{
    return QStringLiteral("<path fill=\"%1\" fill-rule=\"nonzero\" d=\"%2\"/>\n").arg(colour, glyphPath(code, x, y, size));
}

bool write(const QDir& dir, const QString& name, int w, int h, const QString& body)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\" width=\"%1\" height=\"%2\">\n").arg(w).arg(h)
        << body << "</svg>\n";
    std::printf("%s\n", qPrintable(file.fileName()));
    return true;
}

// A tile picture: the glyph on a soft disc.
QString tile(char16_t code)
{
    return QStringLiteral("<circle cx=\"120\" cy=\"120\" r=\"112\" fill=\"%1\"/>\n").arg(AccentSoft)
           + glyph(code, 50, 50, 140, Accent);
}

// The front of the kiosk with its opening, below what goes into it.
QString kioskFront(const QString& opening)
{
    return QStringLiteral("<rect x=\"40\" y=\"250\" width=\"520\" height=\"130\" rx=\"22\" fill=\"%1\"/>\n"
                          "<rect x=\"60\" y=\"268\" width=\"480\" height=\"94\" rx=\"14\" fill=\"#F1F3F4\"/>\n")
               .arg(Grey)
           + opening;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    if (!font().isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(FontFile));
        return 1;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(dir.path());
    bool ok = true;
    // Tiles.
    const struct {
        const char* name;
        char16_t code;
    } tiles[] = {{"tile_mobile.svg", 0xe32c},   {"tile_usb.svg", 0xe1e0},     {"tile_camera.svg", 0xe623},
                 {"tile_disc.svg", 0xe019},     {"tile_bluetooth.svg", 0xe1a7}, {"tile_picture.svg", 0xe413},
                 {"tile_social.svg", 0xe7fb},   {"tile_apple.svg", 0xe325},   {"tile_android.svg", 0xe324},
                 {"tile_windows.svg", 0xe32c}};
    for (const auto& t : tiles)
        ok &= write(dir, QLatin1String(t.name), 240, 240, tile(t.code));

    const QString arrow = glyph(0xe5db, 255, 175, 90, Accent); // arrow_downward
    // USB: the stick above the kiosk's port.
    ok &= write(dir, QStringLiteral("guide_usb.svg"), 600, 400,
                glyph(0xe1e0, 215, 0, 170, Dark) + arrow
                    + kioskFront(QStringLiteral("<rect x=\"240\" y=\"295\" width=\"120\" height=\"40\" rx=\"6\" fill=\"%1\"/>\n"
                                                "<rect x=\"255\" y=\"305\" width=\"90\" height=\"12\" rx=\"3\" fill=\"#FFFFFF\"/>\n")
                                     .arg(Dark)));
    // Camera card: the card above the card slot.
    ok &= write(dir, QStringLiteral("guide_card.svg"), 600, 400,
                glyph(0xe623, 215, 0, 170, Dark) + arrow
                    + kioskFront(QStringLiteral("<rect x=\"220\" y=\"305\" width=\"160\" height=\"16\" rx=\"8\" fill=\"%1\"/>\n").arg(Dark)));
    // Disc: the disc above the drive's tray.
    ok &= write(dir, QStringLiteral("guide_disc.svg"), 600, 400,
                glyph(0xe019, 215, 0, 170, Dark) + arrow
                    + kioskFront(QStringLiteral("<rect x=\"190\" y=\"300\" width=\"220\" height=\"26\" rx=\"6\" fill=\"%1\"/>\n"
                                                "<circle cx=\"500\" cy=\"340\" r=\"7\" fill=\"%2\"/>\n")
                                     .arg(Dark, Accent)));
    // Phone by cable: the cable from the phone to the kiosk's port.
    ok &= write(dir, QStringLiteral("guide_cable.svg"), 400, 400,
                QStringLiteral("<path d=\"M40 60 C 200 60, 200 330, 330 330\" fill=\"none\" stroke=\"%1\" stroke-width=\"14\" stroke-linecap=\"round\"/>\n"
                               "<rect x=\"300\" y=\"300\" width=\"80\" height=\"60\" rx=\"10\" fill=\"%2\"/>\n")
                        .arg(Dark, Grey)
                    + glyph(0xe1e0, 20, 220, 130, Accent));
    // Phones: the picture the phone kind puts on the screens' phone pictures.
    ok &= write(dir, QStringLiteral("phone_apple.svg"), 240, 400, glyph(0xe325, -80, 0, 400, Dark));
    ok &= write(dir, QStringLiteral("phone_android.svg"), 240, 400, glyph(0xe324, -80, 0, 400, Dark));
    ok &= write(dir, QStringLiteral("phone_windows.svg"), 240, 400, glyph(0xe32c, -80, 0, 400, Dark));
    // What each Bluetooth phone shows on its screen.
    ok &= write(dir, QStringLiteral("bt_share.svg"), 120, 120, glyph(0xe80d, 10, 10, 100, Accent));
    ok &= write(dir, QStringLiteral("bt_select.svg"), 120, 120, glyph(0xe1a7, 10, 10, 100, Accent));
    ok &= write(dir, QStringLiteral("bt_sent.svg"), 120, 120, glyph(0xe86c, 10, 10, 100, Accent));
    return ok ? 0 : 1;
}
