/*
 * Builds sorted picture masks from a fixed table filtered by what Qt can read. Both lists are made
 * at their first call and kept, so formats that become readable later are not picked up.
 */
#include "foundation/image/PictureFormats.h"

#include <QImageReader>

#include <algorithm>

namespace {

QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    list.removeDuplicates();
    return list;
}

QStringList build()
{
    // Extension and the Qt format that reads it.
    static const char* const allowed[][2] = {
        {"bmp", "bmp"}, {"gif", "gif"}, {"jpeg", "jpeg"}, {"jpg", "jpeg"}, {"png", "png"},
        {"tga", "tga"}, {"tif", "tiff"}, {"tiff", "tiff"}, {"webp", "webp"},
    };
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    QStringList masks;
    // jpg and jpeg share one Qt format, so both masks appear or neither does.
    for (const auto& entry : allowed)
        if (formats.contains(QByteArray(entry[1])))
            masks.append(QStringLiteral("*.") + QLatin1String(entry[0]));
    return sorted(masks);
}

} // namespace

const QStringList& TPictureFormats::SupportedExtList()
{
    static const QStringList list = build();
    return list;
}

const QStringList& TPictureFormats::SupportedAndMrkExtList()
{
    // Sorted again because the appended mask belongs between "*.jpg" and "*.png".
    static const QStringList list = sorted(SupportedExtList() + QStringList{QStringLiteral("*.mrk")});
    return list;
}
