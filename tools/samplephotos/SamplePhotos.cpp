// quindra-samplephotos <input folder> <output folder>
//
// Makes sample camera pictures for tests, benchmarks and screenshots from
// ordinary photographs (JPEG or PNG): each is written as a JPEG with a capture
// date (one day apart), an orientation (1 to 8 in turn, the stored pixels
// turned and flipped so that the picture shows upright once the orientation
// is applied), a resolution of 300 dpi and, for every other picture, a
// 160 x 120 (or 120 x 160) embedded thumbnail, all written by our Exif writer.

#include "foundation/exif/ExifWriter.h"
#include "foundation/image/PictureFormats.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTransform>

#include <cstdio>

namespace {

int angleOf(int orientation)
{
    switch (orientation) {
    case 3:
    case 4:
        return 180;
    case 5:
    case 6:
        return 90;
    case 7:
    case 8:
        return 270;
    default:
        return 0;
    }
}

bool mirrored(int orientation)
{
    return orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7;
}

QByteArray jpeg(const QImage& img, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", quality);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quindra-samplephotos <input folder> <output folder>\n");
        return 2;
    }
    const QDir in(QString::fromLocal8Bit(argv[1]));
    QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[2]);
        return 1;
    }
    QStringList masks;
    for (const QString& mask : TPictureFormats::SupportedExtList())
        masks << mask << mask.toUpper();
    const QStringList names = in.entryList(masks, QDir::Files, QDir::Name);
    int index = 0;
    for (const QString& name : names) {
        QImageReader reader(in.filePath(name));
        reader.setAutoTransform(true);
        const QImage upright = reader.read();
        if (upright.isNull()) {
            std::fprintf(stderr, "skipped %s: %s\n", qPrintable(name), qPrintable(reader.errorString()));
            continue;
        }
        const int orientation = 1 + index % 8;
        // What the camera stores: the inverse of what the orientation asks.
        QImage stored = mirrored(orientation) ? upright.mirrored(true, false) : upright;
        stored = stored.transformed(QTransform().rotate(-angleOf(orientation)));
        TExifTags tags;
        tags.Software = QStringLiteral("Quindra samples");
        tags.DateTimeOriginal = QDateTime(QDate(2024, 5, 1).addDays(index), QTime(9 + index % 10, 15, 0));
        tags.DateTimeDigitized = tags.DateTimeOriginal;
        tags.Orientation = quint16(orientation);
        tags.Resolution = 300;
        if (index % 2 == 0) {
            const QSize box = stored.width() >= stored.height() ? QSize(160, 120) : QSize(120, 160);
            tags.Thumbnail = jpeg(stored.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation), 80);
        }
        const QString target = out.filePath(QStringLiteral("IMG_%1.JPG").arg(index + 1, 4, 10, QLatin1Char('0')));
        QFile file(target);
        const QByteArray bytes = TExifWriter::WithTags(jpeg(stored, 92), tags);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            return 1;
        }
        std::printf("%s <- %s (orientation %d)\n", qPrintable(target), qPrintable(name), orientation);
        ++index;
    }
    return 0;
}
