/*
 * Turns the Graph client's JSON answers into albums, photos and picture files, and finds a photo
 * again by id, position or file name. CreateAlbums reads the album list at once, while an album's
 * photos are read only when its Load or a search first needs them. Both Load methods follow the
 * result pages up to their page limit and drop entries without an id or with a known one. They set
 * fBLoaded last, so a request that raises leaves the object unloaded and the next call starts
 * again at the first page.
 */
#include "sources/facebook/FacebookAlbums.h"

#include <QFileInfo>
#include <QJsonArray>

#include <cstdlib>
#include <limits>

namespace {

QString withoutQuery(const QString& url)
{
    const int q = url.indexOf(QLatin1Char('?'));
    return q < 0 ? url : url.left(q);
}

QString extOf(const QString& url)
{
    // The query goes first, as it may hold dots and slashes of its own. "x.y/b.jpg?v=1.2" gives
    // ".jpg" with its dot; "x.y/b" gives nothing, because its last dot stands before its last
    // slash.
    const QString path = withoutQuery(url);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? path.mid(dot) : QString();
}

} // namespace

std::shared_ptr<TFacebookAlbums> TFacebookGraphPhoto::CreateAlbums()
{
    // shared_from_this needs a client that a shared_ptr already owns. When Load raises, the new
    // list is dropped with the exception.
    auto albums = std::make_shared<TFacebookAlbums>(std::static_pointer_cast<TFacebookGraphPhoto>(shared_from_this()));
    albums->Load();
    return albums;
}

// ---- files ---------------------------------------------------------------------

TFacebookPhotoFile::TFacebookPhotoFile(TFacebookGraphPhotoPtr graph, const QString& photoId, int width, int height,
                                       const QString& source)
    : fGraph(std::move(graph)), fWidth(width), fHeight(height), fSource(source), fPhid(photoId)
{
}

QString TFacebookPhotoFile::SourceWithoutHttpArg() const
{
    return withoutQuery(fSource);
}

QString TFacebookPhotoFile::SourceExt() const
{
    return extOf(fSource);
}

void TFacebookPhotoFile::DownloadTo(const QString& fpath)
{
    // RequestUrl returns an absolute address without arguments as it is, so the access token is
    // not added to it.
    fGraph->RequestToFile(fSource, nullptr, fpath);
}

// ---- photos --------------------------------------------------------------------

TFacebookPhoto::TFacebookPhoto(TFacebookGraphPhotoPtr graph, const QJsonObject& item)
    : fName(item.value(QStringLiteral("name")).toString()),
      fId(item.value(QStringLiteral("id")).toString()),
      fSource(item.value(QStringLiteral("picture")).toString()),
      fDt(QDateTime::currentDateTime()),
      fGraph(std::move(graph))
{
    const QString created = item.value(QStringLiteral("created_time")).toString();
    if (!created.isEmpty()) {
        try {
            fDt = TFacebookGraph::facebookDateParse(created);
        } catch (const std::exception&) {
            // An unreadable date leaves the time of the listing.
        }
    }
    // Without an "images" array the photo is kept but has no files, and FileWithSize raises for
    // it. A missing width or height counts as 0.
    for (const QJsonValue& value : item.value(QStringLiteral("images")).toArray()) {
        const QJsonObject image = value.toObject();
        fChild.push_back(std::make_shared<TFacebookPhotoFile>(fGraph, fId, image.value(QStringLiteral("width")).toInt(),
                                                              image.value(QStringLiteral("height")).toInt(),
                                                              image.value(QStringLiteral("source")).toString()));
    }
}

QString TFacebookPhoto::SourceWithoutHttpArg() const
{
    return withoutQuery(fSource);
}

QString TFacebookPhoto::SourceExt() const
{
    return extOf(fSource);
}

// The distance is the sum of the differences in width and height. Asked for 100 x 100, the target
// is 256 x 256: a 130 x 130 file is 252 away and a 320 x 320 file 128, so the larger one is
// chosen. With both sides negative, the file with the greatest width plus height wins.
TFacebookPhotoFilePtr TFacebookPhoto::FileWithSize(int width, int height) const
{
    if (fChild.empty())
        throw EappBase(QStringLiteral("Facebook file ") + fId + QStringLiteral(" invalid !"));
    const qint64 largest = 16777215;
    qint64 w = width < 0 ? largest : qMax(width, 256);
    qint64 h = height < 0 ? largest : qMax(height, 256);
    TFacebookPhotoFilePtr best;
    // Starting from the highest value makes sure that the first file is taken, so the loop ends
    // with a file.
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const TFacebookPhotoFilePtr& file : fChild) {
        const qint64 distance = std::llabs(file->width() - w) + std::llabs(file->height() - h);
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = file;
        }
    }
    return best;
}

// ---- albums --------------------------------------------------------------------

TFacebookAlbum::TFacebookAlbum(TFacebookGraphPhotoPtr graph, const QString& id, const QString& name)
    : fName(name), fId(id), fGraph(std::move(graph))
{
}

void TFacebookAlbum::Load()
{
    if (fBLoaded)
        return;
    // Photos left by an earlier attempt that raised halfway would otherwise be taken for
    // duplicates or listed twice.
    fChild.clear();
    fChildLst.clear();
    TFacebookDico args;
    args.Add(QStringLiteral("fields"), QStringLiteral("name,picture,images,created_time"));
    QJsonObject page = fGraph->GetObject(fId + QStringLiteral("/photos"), &args);
    for (int pages = 1;; ++pages) {
        for (const QJsonValue& value : page.value(QStringLiteral("data")).toArray()) {
            auto photo = std::make_shared<TFacebookPhoto>(fGraph, value.toObject());
            if (photo->Id().isEmpty() || fChild.count(photo->Id()) != 0)
                continue;
            // The map serves the search by id; the list keeps the order in which the network sent
            // the photos, which the search by index relies on.
            fChild[photo->Id()] = photo;
            fChildLst.push_back(photo);
        }
        if (pages >= MaxPages)
            break;
        // A separate object is needed: GetObjectNext empties next before it reads page, so passing
        // page for both would lose the paging data.
        QJsonObject next;
        if (!fGraph->GetObjectNext(page, next))
            break;
        page = next;
    }
    fBLoaded = true;
}

TFacebookPhotoPtr TFacebookAlbum::RetrievePhotoFromFileId(const QString& fileId)
{
    Load();
    const auto found = fChild.find(fileId);
    return found == fChild.end() ? nullptr : found->second;
}

TFacebookPhotoPtr TFacebookAlbum::RetrievePhotoFromFileIndice(int idx)
{
    Load();
    if (idx < 0 || idx >= int(fChildLst.size()))
        return nullptr;
    return fChildLst[size_t(idx)];
}

void TFacebookAlbums::Load()
{
    if (fBLoaded)
        return;
    // Collected apart from fChild, so that a failure on a later page leaves the member as it was.
    std::vector<TFacebookAlbumPtr> albums;
    QJsonObject page = fGraph->GetObject(QStringLiteral("me/albums"));
    for (int pages = 1;; ++pages) {
        for (const QJsonValue& value : page.value(QStringLiteral("data")).toArray()) {
            const QJsonObject item = value.toObject();
            const QString id = item.value(QStringLiteral("id")).toString();
            if (id.isEmpty())
                continue;
            bool known = false;
            for (const TFacebookAlbumPtr& album : albums)
                known = known || album->Id() == id;
            if (!known)
                albums.push_back(
                    std::make_shared<TFacebookAlbum>(fGraph, id, item.value(QStringLiteral("name")).toString()));
        }
        if (pages >= MaxPages)
            break;
        QJsonObject next;
        if (!fGraph->GetObjectNext(page, next))
            break;
        page = next;
    }
    fChild = std::move(albums);
    fBLoaded = true;
}

// Does not load the list: before a successful Load it finds nothing.
TFacebookAlbumPtr TFacebookAlbums::AlbumById(const QString& id) const
{
    for (const TFacebookAlbumPtr& album : fChild)
        if (album->Id() == id)
            return album;
    return nullptr;
}

// Loads the albums one after another and stops at the first that holds the photo. An unknown id
// therefore costs the requests for every album not yet loaded.
TFacebookPhotoPtr TFacebookAlbums::RetrievePhotoFromFileId(const QString& fileId)
{
    Load();
    for (const TFacebookAlbumPtr& album : fChild)
        if (TFacebookPhotoPtr photo = album->RetrievePhotoFromFileId(fileId))
            return photo;
    return nullptr;
}

QString TFacebookAlbums::PhotoIdOfFilePath(const QString& filePath)
{
    QString name = QFileInfo(filePath).completeBaseName();
    const int dash = name.lastIndexOf(QLatin1Char('-'));
    // A dash in first place is kept, since cutting there would leave an empty id: "-7.jpg" gives
    // "-7".
    if (dash > 0)
        name = name.left(dash);
    return name;
}

TFacebookPhotoPtr TFacebookAlbums::RetrievePhotoFromFilePath(const QString& filePath)
{
    return RetrievePhotoFromFileId(PhotoIdOfFilePath(filePath));
}
