#pragma once
// What the drawing tools of the step pictures share (tools/hometiles,
// tools/calendartiles): a photograph of the demo shop's set cut to cover a
// size, a soft backdrop, a blurred shadow, and the main loop that writes each
// picture into the folder named on the command line. Header only, because
// the tools are built by hand with one g++ line each (see each tool).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>
#include <functional>
#include <utility>

namespace tiledrawing {

// Debian's lomiri-wallpapers, free licence: the photographs the demo shop uses.
inline const QString Photos = QStringLiteral("/usr/share/backgrounds/");

// The photograph cut to cover size (the overflow cut evenly); a flat blue
// stand-in, after saying so, where the photograph is missing.
inline QImage photo(const QString& name, QSizeF size)
{
    QImage image(Photos + name);
    if (image.isNull()) {
        std::fprintf(stderr, "missing %s\n", qPrintable(name));
        image = QImage(64, 64, QImage::Format_RGB32);
        image.fill(QColor(0x9A, 0xB4, 0xC8));
    }
    const QSize target = size.toSize();
    QImage scaled = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2, target.width(),
                       target.height());
}

// A vertical gradient with a soft light from the upper left.
inline QImage backdrop(QSize size, QColor top, QColor bottom)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    QRadialGradient light(QPointF(size.width() * 0.3, size.height() * 0.2), size.width() * 0.8);
    light.setColorAt(0, QColor(255, 255, 255, 70));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), light);
    return image;
}

// A blurred shadow of what shape draws, by shrinking and enlarging its mask.
inline void shadow(QPainter& target, QSize size, const std::function<void(QPainter&)>& shape, QPointF offset, int blur,
                   int alpha)
{
    const int w = size.width();
    const int h = size.height();
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(offset);
        shape(p);
    }
    const int factor = std::max(2, blur);
    QImage small = mask.scaled(w / factor, h / factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    small = small.scaled(w / (factor / 2 + 1), h / (factor / 2 + 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage soft = small.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter tint(&soft);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(soft.rect(), QColor(20, 20, 30, alpha));
    tint.end();
    target.drawImage(0, 0, soft);
}

using TTile = std::pair<const char*, std::function<QImage()>>;

// The tool's main: each tile drawn and written as JPEG into the folder of the
// first argument; 2 on a wrong call, 1 when a file cannot be written.
template <std::size_t N>
int writeTiles(int argc, char** argv, const TTile (&tiles)[N])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    for (const auto& [name, draw] : tiles) {
        const QString path = out.filePath(QString::fromLatin1(name));
        if (!draw().save(path, "JPG", 82)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}

} // namespace tiledrawing
