/*
 * Looks up a picture by name, reads it from the embedded resources on the first request and serves
 * the same document from a cache afterwards.
 */
#include "steps/media/MediaPictures.h"

#include "steps/tiles/CtrlTileChoiceBase.h"

#include <QFile>
#include <QHash>
#include <QString>

// Outside the namespace because Q_INIT_RESOURCE cannot be used within one.
static void initMediaResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(steps_media);
}

namespace mediapictures {

TSvgDocument picture(const char* name)
{
    initMediaResources();
    static QHash<QString, TSvgDocument> documents;
    const QString key = QLatin1String(name);
    auto found = documents.constFind(key);
    if (found != documents.constEnd())
        return found.value();
    const QString path = QStringLiteral(":/media/") + key + QStringLiteral(".svg");
    TSvgDocument document = QFile::exists(path) ? TFloatingButtonImage::LoadSvg(path) : nullptr;
    // Reached for a missing file and for a failed load; the placeholder is then cached under that
    // name too.
    if (!document)
        document = TCtrlTileChoiceBase::svgDocMountain();
    documents.insert(key, document);
    return document;
}

} // namespace mediapictures
