/*
 * Turns the albums and photos of a logged-in user into folders and pictures, and brings photo
 * files into the images cache when something asks for them. AddGraphSession hangs a user folder
 * under the sessions root; that folder builds its albums in foldersInit, and an album loads its
 * photo list in imagesInit before it hands out pictures. A picture gets its files through
 * fileLoadFull or fileLoadThumb, which both go through FetchOnce, and LoadBitmap then decodes,
 * scales and turns them. Three locks split the state: the shared recursive one for the tree, fLock
 * for the paths and Exif records of one picture, and a global one for the running downloads.
 * Loads, downloads and Exif reads run with none of them held by the code here.
 */
#include "sources/facebook/KDfsFacebook.h"

#include "foundation/exif/SimplifiedExifData.h"
#include "foundation/trace/Trace.h"
#include "sources/disk/PictureDecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTransform>

#include <condition_variable>
#include <set>

namespace {

// The cache paths being downloaded now, across every picture object.
std::mutex gDownloadsLock;
// One condition serves every path, so a finished download wakes all waiters and each checks again
// for its own path.
std::condition_variable gDownloadsDone;
// A path is in here only between the insert in FetchOnce and the erase that follows its success or
// failure; a path left behind would block later askers for good.
std::set<QString> gDownloads;

// mkpath also succeeds when the folder is already there, so this can be called before each
// download; only a real failure raises.
void makeParent(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw ESystem(QStringLiteral("TKDfsFacebookImage: cannot create the folder ") + folder);
}

// The quarter turns of an Exif orientation, as for the pictures on disk.
int quarterTurns(const TSimplifiedExifData* exif)
{
    // The result counts clockwise quarter turns: 6 gives 1 (90 degrees), 3 gives 2, 8 gives 3.
    // Without a record the value 0 falls to the default, no turn, and so does 2, which is only
    // mirrored.
    switch (exif ? exif->Orientation : 0) {
    case 3:
    case 4:
        return 2;
    case 5:
    case 6:
        return 1;
    case 7:
    case 8:
        return 3;
    default:
        return 0;
    }
}

// Turns a decoded bitmap upright; the mirrored orientations (2, 4, 5 and 7)
// are the turn followed by a horizontal flip.
void orientUpright(QImage& bmp, const TSimplifiedExifData* exif)
{
    if (bmp.isNull())
        return;
    const int orientation = exif ? exif->Orientation : 0;
    const int turns = quarterTurns(exif);
    if (turns != 0)
        bmp = bmp.transformed(QTransform().rotate(90.0 * turns));
    // The flip must come after the turn. Orientation 5, for example, is one quarter turn and then
    // the flip; in the other order the picture would end up rotated by 180 degrees.
    if (orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7)
        bmp.mirror(true, false);
}

// An empty result means that no Exif record could be loaded from the file; callers store that
// answer too, so the file is not read again.
std::optional<TSimplifiedExifData> readExif(const QString& path)
{
    TSimplifiedExifData data;
    if (data.LoadFromGraphic(path))
        return data;
    return std::nullopt;
}

} // namespace

// ---- sessions root -------------------------------------------------------------

TKDfsFacebookSessionsRoot::TKDfsFacebookSessionsRoot(IMainFrame* mainFrame, const QString& imgCachePath,
                                                     TThreadTaskQueueBase* copyQueue)
    : TKDfsDriveCacheRoot(mainFrame, SubId(), imgCachePath, copyQueue),
      fShared(std::make_shared<TKDfsFacebookShared>())
{
    // Folders and pictures reach the cache only through fShared, so this has to be set before the
    // first user folder is added.
    fShared->cache = fCacheRoot;
    SetGhostNode(true);
}

int TKDfsFacebookSessionsRoot::refreshTick()
{
    std::lock_guard lock(fShared->sect);
    return int(fRefreshTick);
}

// Compares the change counter with the value seen at the last call, so several changes in between
// are reported once: with the tick at 3 and 1 seen, this call returns true and the next one false.
bool TKDfsFacebookSessionsRoot::refreshNow()
{
    std::lock_guard lock(fShared->sect);
    const bool changed = fRefreshSeen != fRefreshTick;
    fRefreshSeen = fRefreshTick;
    return changed;
}

bool TKDfsFacebookSessionsRoot::HasImagesInSubFolders()
{
    std::lock_guard lock(fShared->sect);
    return !fFolders.empty();
}

// The inherited lookups know nothing of the tree's lock, so this override and those below take it
// around them. It is recursive, which lets a method that already holds it call another.
IKDfsFolderPtr TKDfsFacebookSessionsRoot::FolderByIndice(int index, TKDfsCookie& cookie)
{
    std::lock_guard lock(fShared->sect);
    return TKDfsDriveCacheRoot::FolderByIndice(index, cookie);
}

IKDfsFolderPtr TKDfsFacebookSessionsRoot::subFolderFind(const QString& id)
{
    std::lock_guard lock(fShared->sect);
    return TKDfsFolderAdvWithFolderDicoBase::subFolderFind(id);
}

void TKDfsFacebookSessionsRoot::subFolderAdd(const IKDfsFolderPtr& folder)
{
    std::lock_guard lock(fShared->sect);
    TKDfsDriveCacheRoot::subFolderAdd(folder);
    ++fRefreshTick;
}

void TKDfsFacebookSessionsRoot::subFolderDel(const QString& id)
{
    std::lock_guard lock(fShared->sect);
    TKDfsDriveCacheRoot::subFolderDel(id);
    ++fRefreshTick;
}

void TKDfsFacebookSessionsRoot::subFolderDel(const IKDfsFolderPtr& folder)
{
    std::lock_guard lock(fShared->sect);
    TKDfsDriveCacheRoot::subFolderDel(folder);
    ++fRefreshTick;
}

// The list is swapped out under the lock, so other threads see either all user folders or none.
// The tick rises even when the list was already empty.
void TKDfsFacebookSessionsRoot::SessionClear()
{
    std::vector<IKDfsFolderPtr> old;
    {
        std::lock_guard lock(fShared->sect);
        old.swap(fFolders);
        ++fRefreshTick;
    }
    // Freed outside the lock: the folders release their clients and tokens.
    old.clear();
}

// The user is looked up twice because the lock is released while the session is built: another
// thread may have added the same user meanwhile. In that case the session built here is dropped
// and the one in the list is returned, so a user has one folder at most.
std::shared_ptr<TKDfsFacebookSession> TKDfsFacebookSessionsRoot::AddGraphSession(const TFacebookGraphPhotoPtr& graph)
{
    const QString userId = graph->loginId();
    {
        std::lock_guard lock(fShared->sect);
        if (auto known = std::dynamic_pointer_cast<TKDfsFacebookSession>(
                TKDfsFolderAdvWithFolderDicoBase::subFolderFind(userId)))
            return known;
    }
    // The album list is fetched outside the lock.
    auto session = std::make_shared<TKDfsFacebookSession>(fMainFrame, folderId(), fShared, graph);
    std::lock_guard lock(fShared->sect);
    if (auto known = std::dynamic_pointer_cast<TKDfsFacebookSession>(
            TKDfsFolderAdvWithFolderDicoBase::subFolderFind(userId)))
        return known;
    // Takes the lock a second time, which works because it is recursive, and raises the refresh
    // tick so that views pick up the new folder.
    subFolderAdd(session);
    return session;
}

TOrderImagePtr TKDfsFacebookSessionsRoot::imageCacheCreate(const QString& cachePath, const QString& id,
                                                           const QString& label, const QString& data)
{
    // The constructor takes the id before the cache path, the reverse of this method's parameters;
    // both are strings, so a swap would still compile.
    return std::make_unique<TOrderImageCacheFacebook>(id, cachePath, label, data);
}

// ---- folders -------------------------------------------------------------------

TKDfsFacebookFolderBase::TKDfsFacebookFolderBase(IMainFrame* mainFrame, const QString& parentId, const QString& subId,
                                                 TKDfsFacebookSharedPtr shared)
    : TKDfsFolderAdvWithFolderDicoBase(mainFrame, parentId, subId), fShared(std::move(shared))
{
}

// Only index 0 triggers the load, so a caller has to walk the folders from 0 upwards; a higher
// index reads what is already there. An index outside the list gives null, which ends such a walk.
IKDfsFolderPtr TKDfsFacebookFolderBase::FolderByIndice(int index, TKDfsCookie& cookie)
{
    if (index == 0)
        foldersInit();
    std::lock_guard lock(fShared->sect);
    if (index < 0 || index >= int(fFolders.size()))
        return nullptr;
    return fFolders[size_t(index)];
}

IKDfsFolderPtr TKDfsFacebookFolderBase::subFolderFind(const QString& id)
{
    foldersInit();
    std::lock_guard lock(fShared->sect);
    return TKDfsFolderAdvWithFolderDicoBase::subFolderFind(id);
}

void TKDfsFacebookFolderBase::subFolderAdd(const IKDfsFolderPtr& folder)
{
    std::lock_guard lock(fShared->sect);
    TKDfsFolderAdvWithFolderDicoBase::subFolderAdd(folder);
}

// Marks the folder as loading without keeping the lock, so that the load itself can run unlocked.
// Each successful call needs exactly one loadUnlock, on the error path too, or every later load of
// this folder raises.
void TKDfsFacebookFolderBase::loadLock()
{
    std::lock_guard lock(fShared->sect);
    if (fInLoad)
        throw EappBase(QStringLiteral("TKDfsFacebookFolderBase.loadLock: double call"));
    fInLoad = true;
}

void TKDfsFacebookFolderBase::loadUnlock()
{
    std::lock_guard lock(fShared->sect);
    if (!fInLoad)
        throw EappBase(QStringLiteral("TKDfsFacebookFolderBase.loadUnlock: unexpected call"));
    fInLoad = false;
}

// The login's user id becomes the sub id, which is what lets AddGraphSession find this folder
// again for the same user.
TKDfsFacebookSession::TKDfsFacebookSession(IMainFrame* mainFrame, const QString& parentId,
                                           TKDfsFacebookSharedPtr shared, const TFacebookGraphPhotoPtr& graph)
    : TKDfsFacebookFolderBase(mainFrame, parentId, graph->loginId(), std::move(shared)),
      fAlbums(graph->CreateAlbums()),
      fLabel(graph->loginName())
{
}

// Fills the album folders on first use. A non-empty list is the only sign of a finished load, so a
// user without albums goes through the load again at each call. A thread that arrives while
// another one is loading returns at once and sees the list as it stands.
void TKDfsFacebookSession::foldersInit()
{
    {
        std::lock_guard lock(fShared->sect);
        if (!fFolders.empty() || fInLoad)
            return;
    }
    loadLock();
    try {
        fAlbums->Load();
        std::vector<IKDfsFolderPtr> albums;
        for (const TFacebookAlbumPtr& album : fAlbums->Children())
            albums.push_back(std::make_shared<TKDfsFacebookAlbum>(fMainFrame, folderId(), fShared, album));
        // The finished folders are added in one go under the lock, so no other thread sees half a
        // list. The second check for an empty list keeps albums from being added twice.
        std::lock_guard lock(fShared->sect);
        if (fFolders.empty())
            for (const IKDfsFolderPtr& album : albums)
                TKDfsFolderAdvWithFolderDicoBase::subFolderAdd(album);
    } catch (...) {
        // The mark is taken back before the error goes on, so a later call can try the load again.
        loadUnlock();
        throw;
    }
    loadUnlock();
}

TKDfsFacebookAlbum::TKDfsFacebookAlbum(IMainFrame* mainFrame, const QString& parentId, TKDfsFacebookSharedPtr shared,
                                       TFacebookAlbumPtr album)
    : TKDfsFacebookFolderBase(mainFrame, parentId, album->Id(), std::move(shared)), fAlbum(std::move(album))
{
}

// Loads the album's photo list once; the album's own Loaded flag decides, so an album without
// photos need not be asked again once it reports itself loaded. After a failed load the mark is
// cleared and the error reaches the caller.
void TKDfsFacebookAlbum::imagesInit()
{
    {
        std::lock_guard lock(fShared->sect);
        if (fAlbum->Loaded())
            return;
    }
    loadLock();
    try {
        fAlbum->Load();
    } catch (...) {
        loadUnlock();
        throw;
    }
    loadUnlock();
}

// Each call makes a new picture object over the same photo. The file paths and Exif records it
// remembers are its own, while the downloaded files are shared through the cache.
TOrderImagePtr TKDfsFacebookAlbum::imageOf(const TFacebookPhotoPtr& photo)
{
    if (!photo)
        return nullptr;
    return std::make_unique<TKDfsFacebookImage>(folderId(), fShared, photo);
}

TOrderImagePtr TKDfsFacebookAlbum::subImageFind(const QString& name, const QString&, const QString&)
{
    imagesInit();
    std::lock_guard lock(fShared->sect);
    // Cuts the extension that GetImageID appended: "123.jpg" looks up "123". A name without a dot,
    // or with its only dot in front, is looked up whole.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return imageOf(fAlbum->RetrievePhotoFromFileId(dot > 0 ? name.left(dot) : name));
}

TOrderImagePtr TKDfsFacebookAlbum::SubImageByIndice(int index)
{
    imagesInit();
    std::lock_guard lock(fShared->sect);
    return imageOf(fAlbum->RetrievePhotoFromFileIndice(index));
}

// ---- pictures ------------------------------------------------------------------

TKDfsFacebookImage::TKDfsFacebookImage(const QString& parentId, TKDfsFacebookSharedPtr shared, TFacebookPhotoPtr photo)
    : fShared(std::move(shared)), fPhoto(std::move(photo)), fParentId(parentId)
{
}

// The task is moved out under the lock and cancelled outside it. An exception must not leave a
// destructor, so a standard one is only traced.
TKDfsFacebookImage::~TKDfsFacebookImage()
{
    IThreadTaskPtr task;
    {
        std::lock_guard lock(fLock);
        task = std::move(fUsedPrepareTask);
    }
    if (task) {
        try {
            // The task holds what it needs by value: no wait for it here.
            task->CancelAsk(false);
        } catch (const std::exception& e) {
            fatalTrace(QStringLiteral("TKDfsFacebookImage.Destroy"), &e);
        }
    }
}

QString TKDfsFacebookImage::GetImageID()
{
    return fParentId + QLatin1Char('/') + fPhoto->Id() + fPhoto->SourceExt();
}

QString TKDfsFacebookImage::GetImagePathForSort()
{
    QString name = fPhoto->Name();
    // A slash in the photo's name would read as one more folder level in the sort path, so "a/b"
    // becomes "a%_%b".
    name.replace(QLatin1Char('/'), QStringLiteral("%_%"));
    return fParentId + QLatin1Char('/') + name;
}

// An odd number of quarter turns swaps the sides: a 4000 x 3000 file with orientation 6 reports
// 3000 x 4000. The answer can change once a file with an Exif record reaches the cache, so callers
// should not keep it across a download.
QSizeF TKDfsFacebookImage::GetImageSize()
{
    const QSizeF stored(fPhoto->SizeMax());
    return quarterTurns(exifKnown()) % 2 == 1 ? stored.transposed() : stored;
}

float TKDfsFacebookImage::GetImageOrientationFull()
{
    return float(quarterTurns(exifKnown()) * 90);
}

// Asks for the Exif record without a download, so the date may change from the network's to the
// camera's once the full file is in the cache.
QDateTime TKDfsFacebookImage::GetImageDate()
{
    const TSimplifiedExifData* exif = exifOfFull(false);
    if (exif && exif->DateTimeOriginal.isValid())
        return exif->DateTimeOriginal;
    return fPhoto->Date();
}

const TSimplifiedExifData* TKDfsFacebookImage::GetExifData()
{
    return exifOfFull(true);
}

QString TKDfsFacebookImage::fullCachePath()
{
    return fShared->cache->idToCachePath(GetImageID());
}

QString TKDfsFacebookImage::smallCachePath()
{
    return fullCachePath() + fPhoto->SourceExt();
}

// Returns the remembered record, or reads it from the full file and remembers the outcome, "no
// record" included. The null returned for a file that is not in the cache yet is not remembered,
// so a later call can still find the record.
const TSimplifiedExifData* TKDfsFacebookImage::exifOfFull(bool fetch)
{
    QString path;
    {
        std::lock_guard lock(fLock);
        if (fExifDataInit)
            return fExifData ? &*fExifData : nullptr;
        path = fFullFileName;
    }
    if (path.isEmpty()) {
        if (fetch) {
            path = fileLoadFull();
        } else {
            // Only a complete download is ever renamed to the cache path.
            const QString cached = fullCachePath();
            if (!QFileInfo(cached).isFile())
                return nullptr;
            path = cached;
        }
    }
    std::optional<TSimplifiedExifData> data = readExif(path);
    // The file was read without the lock, so two threads may get here. The first one stores its
    // record and the second drops its own; overwriting would pull the data from under pointers
    // already handed out.
    std::lock_guard lock(fLock);
    if (!fExifDataInit) {
        fExifData = std::move(data);
        fExifDataInit = true;
    }
    return fExifData ? &*fExifData : nullptr;
}

// Works like exifOfFull for the small file, but never downloads. It has its own record because the
// two files can carry different Exif data.
const TSimplifiedExifData* TKDfsFacebookImage::exifOfThumb()
{
    QString path;
    {
        std::lock_guard lock(fLock);
        if (fThumbExifInit)
            return fThumbExif ? &*fThumbExif : nullptr;
        path = fThumbFileName;
    }
    if (path.isEmpty()) {
        const QString cached = smallCachePath();
        if (!QFileInfo(cached).isFile())
            return nullptr;
        path = cached;
    }
    std::optional<TSimplifiedExifData> data = readExif(path);
    std::lock_guard lock(fLock);
    if (!fThumbExifInit) {
        fThumbExif = std::move(data);
        fThumbExifInit = true;
    }
    return fThumbExif ? &*fThumbExif : nullptr;
}

// A full-file result already read wins even when it is "no record"; only while the full file is
// absent from the cache does the small file decide.
const TSimplifiedExifData* TKDfsFacebookImage::exifKnown()
{
    {
        std::lock_guard lock(fLock);
        if (fExifDataInit)
            return fExifData ? &*fExifData : nullptr;
    }
    if (QFileInfo(fullCachePath()).isFile())
        return exifOfFull(false);
    return exifOfThumb();
}

bool TKDfsFacebookImage::GetIsImageReadyToUse()
{
    if (!GetIsImageValid())
        return false;
    // Looks only at the paths this object has recorded. A file put into the cache by the task of
    // UsedPrepare does not count until fileLoadFull has run.
    std::lock_guard lock(fLock);
    return !fFullFileName.isEmpty() || !fThumbFileName.isEmpty();
}

QString TKDfsFacebookImage::FullFileName()
{
    std::lock_guard lock(fLock);
    return fFullFileName;
}

QString TKDfsFacebookImage::ThumbFileName()
{
    std::lock_guard lock(fLock);
    return fThumbFileName;
}

// A path is claimed by its entry in gDownloads, and the lock is released for the download itself,
// so different paths load side by side. Callers must not hold fLock, as the wait can last for a
// whole download.
QString TKDfsFacebookImage::FetchOnce(const QString& path, const std::function<void(const QString&)>& download)
{
    {
        std::unique_lock lock(gDownloadsLock);
        // After a failed download the waiters wake up too: the first finds no file, claims the
        // path and tries itself, and the others go on waiting.
        gDownloadsDone.wait(lock, [&]() { return gDownloads.count(path) == 0; });
        // Only a finished download is ever renamed to the path.
        if (QFileInfo(path).isFile())
            return path;
        gDownloads.insert(path);
    }
    try {
        // Inside the try block, because a folder that cannot be created must release the path just
        // as a failed download does.
        makeParent(path);
        download(path);
    } catch (...) {
        std::lock_guard lock(gDownloadsLock);
        gDownloads.erase(path);
        gDownloadsDone.notify_all();
        throw;
    }
    std::lock_guard lock(gDownloadsLock);
    gDownloads.erase(path);
    gDownloadsDone.notify_all();
    return path;
}

QString TKDfsFacebookImage::fileLoadFull()
{
    {
        std::lock_guard lock(fLock);
        if (!fFullFileName.isEmpty())
            return fFullFileName;
    }
    const QString path = fShared->cache->idToCachePath(GetImageID());
    // The download captures the photo pointer by value and does not need this object.
    TFacebookPhotoPtr photo = fPhoto;
    FetchOnce(path, [photo](const QString& target) { photo->FileWithSizeMax()->DownloadTo(target); });
    std::lock_guard lock(fLock);
    fFullFileName = path;
    return path;
}

QString TKDfsFacebookImage::fileLoadThumb()
{
    {
        std::lock_guard lock(fLock);
        // A full file already fetched serves for thumbnails as well and saves a second download.
        if (!fFullFileName.isEmpty())
            return fFullFileName;
        if (!fThumbFileName.isEmpty())
            return fThumbFileName;
    }
    const QString path = fShared->cache->idToCachePath(GetImageID()) + fPhoto->SourceExt();
    if (!QFileInfo(path).isFile()) {
        TFacebookPhotoFilePtr file = fPhoto->FileWithSize(ThumbnailSize, ThumbnailSize);
        // When the best match for 200 x 200 is the largest file itself, it is loaded as the full
        // file; otherwise the same data would be fetched and stored under two paths.
        if (file == fPhoto->FileWithSizeMax())
            return fileLoadFull();
        FetchOnce(path, [file](const QString& target) { file->DownloadTo(target); });
    }
    std::lock_guard lock(fLock);
    fThumbFileName = path;
    return path;
}

void TKDfsFacebookImage::LoadBitmap(QImage& bmp, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode)
{
    // Every bitmap leaves upright, turned by the Exif orientation of the file
    // it was decoded from.
    const auto decodeFull = [this, &bmp]() {
        const QString path = fileLoadFull();
        const TPictureDecoder::TStatus status = TPictureDecoder::Full(path, bmp);
        if (status == TPictureDecoder::TStatus::TooBig)
            throw EImgNotSupported(QStringLiteral("TKDfsFacebookImage.LoadFromFile failed / image too big"));
        if (status != TPictureDecoder::TStatus::Ok)
            throw EImgNotSupported(QStringLiteral("TKDfsFacebookImage.LoadFromFile failed"));
        orientUpright(bmp, exifOfFull(true));
    };
    // A width of zero or less asks for the bitmap in its full size, whatever the height says.
    if (bitmapWidthMax <= 0) {
        decodeFull();
        return;
    }
    const QSize size = GetImageSize().toSize();
    QSize box(bitmapWidthMax, qMax(1, bitmapHeightMax));
    // The box takes the picture's proportions. For 4000 x 3000 in 400 x 400 it becomes 400 x 300,
    // or 533 x 400 in crop mode, where the shorter side has to fill the box.
    if (size.isValid() && !size.isEmpty())
        box = size.scaled(box, bitmapMode == obm_sizeMinForCrop ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    // A box at least as large as the picture gets the full decode, so pictures are not enlarged
    // here.
    if (box.width() >= size.width() && box.height() >= size.height()) {
        decodeFull();
        if (bmp.width() > box.width() || bmp.height() > box.height())
            throw EImgNotSupported(QStringLiteral("TKDfsFacebookImage.LoadFromFile failed / image too big"));
        return;
    }
    // The small file is used only when both sides of the box stay below 200: 150 x 112 takes it,
    // 200 x 150 already needs the full file.
    const QString path = box.width() >= ThumbnailSize || box.height() >= ThumbnailSize ? fileLoadFull() : fileLoadThumb();
    // The orientation must come from the very file that is decoded. fileLoadThumb may have
    // returned the full file, hence the comparison of paths.
    const TSimplifiedExifData* exif = path == FullFileName() ? exifOfFull(true) : exifOfThumb();
    // The file is decoded as stored, then turned.
    const QSize storedBox = quarterTurns(exif) % 2 == 1 ? box.transposed() : box;
    if (TPictureDecoder::Scaled(path, storedBox, bmp) != TPictureDecoder::TStatus::Ok)
        throw EImgNotSupported(QStringLiteral("TKDfsFacebookImage.LoadBitmap / LoadThumbnailFromFile(4) failed"));
    orientUpright(bmp, exif);
}

void TKDfsFacebookImage::CopyToFile(const QString& fname)
{
    const QString source = fileLoadFull();
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw ESystem(QStringLiteral("TKDfsFacebookImage.CopyToFile: cannot read ") + source);
    QSaveFile out(fname);
    // The target is replaced only by a successful commit; after a short write or an error an
    // existing file at fname stays as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size() || !out.commit())
        throw ESystem(QStringLiteral("TKDfsFacebookImage.CopyToFile: cannot write ") + fname);
}

void TKDfsFacebookImage::UsedPrepare(IMainFrame* main)
{
    TOrderImageBase::UsedPrepare(main);
    std::lock_guard lock(fLock);
    // Nothing is queued when the full file is known or an earlier task is still under way; a
    // finished task, even a failed one, does not stop a new attempt.
    if (!fFullFileName.isEmpty() || (fUsedPrepareTask && !fUsedPrepareTask->IsDone()))
        return;
    TThreadTaskQueueBase* queue = fShared->cache->copyQueue();
    // Without a queue nothing is loaded ahead, and the file is fetched when fileLoadFull first
    // needs it.
    if (queue == nullptr)
        return;
    // The task holds the photo and the path, never the picture object, which
    // the order may drop while the download runs.
    const QString path = fShared->cache->idToCachePath(GetImageID());
    TFacebookPhotoPtr photo = fPhoto;
    // The task fills only the cache and leaves fFullFileName alone; the next fileLoadFull finds
    // the file through FetchOnce and records its path.
    fUsedPrepareTask = queue->AddCall([photo, path]() {
        FetchOnce(path, [photo](const QString& target) { photo->FileWithSizeMax()->DownloadTo(target); });
    });
}

void TKDfsFacebookImage::waitingTasksCancelled()
{
    IThreadTaskPtr task;
    {
        std::lock_guard lock(fLock);
        // Copied, not moved as in the destructor: UsedPrepare still has to see whether this task
        // is done before it queues another.
        task = fUsedPrepareTask;
    }
    if (task) {
        try {
            task->CancelAsk(false);
        } catch (const std::exception& e) {
            fatalTrace(QStringLiteral("TKDfsFacebookImage.waitingTasksCancelled"), &e);
        }
    }
    // Runs even when the cancel has raised a standard exception, since that is caught and traced
    // above.
    TOrderImageBase::waitingTasksCancelled();
}
