#pragma once
// What the picture sources' tests share: a main frame whose task-stop check
// can be made to cancel, and JPEG files written with Exif tags of our own.

#include "foundation/core/AppException.h"
#include "foundation/exif/ExifWriter.h"
#include "foundation/image/PictureFormats.h"
#include "interfaces/fakes/FakeMainFrame.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <atomic>

class TSourcesMainFrame : public TFakeMainFrame {
public:
    // The task-stop check raises ECancel once this many checks have passed
    // (negative: never).
    std::atomic<int> fChecksBeforeStop{-1};

    void TaskCheckStop() override
    {
        TFakeMainFrame::TaskCheckStop();
        if (fChecksBeforeStop.load() == 0)
            throw ECancel(QStringLiteral("cancelled"));
        if (fChecksBeforeStop.load() > 0)
            --fChecksBeforeStop;
    }
    QStringList imageSupportedAndMrkExtList() override { return TPictureFormats::SupportedAndMrkExtList(); }
};

inline QByteArray jpegBytes(const QImage& img, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", quality);
    return bytes;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

inline void writeJpeg(const QString& path, const QImage& img, const TExifTags& tags = {})
{
    QByteArray bytes = jpegBytes(img);
    if (tags.Orientation || tags.DateTimeOriginal.isValid() || tags.DateTime.isValid()
        || tags.DateTimeDigitized.isValid() || !tags.Thumbnail.isEmpty() || tags.Resolution)
        bytes = TExifWriter::WithTags(bytes, tags);
    writeFile(path, bytes);
}

// A picture whose four quarters have different colours, so that any turn
// or flip shows.
inline QImage quarters(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
    return img;
}

inline QImage filled(int w, int h, QColor colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}
