/*
 * Builds the tree of picture sources and turns stored picture ids back into images. Create() makes
 * the object and then hangs the sub-roots into it. OrderImageReload() sends an id through
 * ImageFind(), which tries the base class's lookup, then the drives root or the archive root, and
 * falls back to a TOrderImageNotFound. Placeholder and front-print images are made on first use by
 * lazy() and stay owned by the root, so the raw pointers handed out must not be used after it is
 * gone. The walks over the folders trace a std::exception instead of passing it on.
 */
#include "sources/root/KDfsFolderRoot.h"

#include "sources/facebook/KDfsFacebook.h"

#include "foundation/settings/ConfigInfo.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "order/core/PrintOrder.h"
#include "sources/cache/KDfsCache.h"
#include "sources/folders/SourceFolders.h"
#include "sources/fs/OSpathToVpathConverter.h"
#include "sources/media/DrivesRoot.h"

#include <QDir>
#include "sources/res/ShopPictures.h"

// --- TOrderImageNotFound --------------------------------------------------

TOrderImageNotFound::TOrderImageNotFound(TOrderImageBase* replacement, const QString& id, const QString& label,
                                         const QString& data)
    : fimgid(id), fimglabel(label), fimgdata(data), fdate(QDateTime::currentDateTime()), fImgReplacement(replacement)
{
}

// Rendering fails with an exception, while the size and orientation getters below still answer, so
// a layout can be computed around a picture that cannot be drawn.
void TOrderImageNotFound::LoadBitmap(QImage&, int, int, TOrderBitmapMode)
{
    throw ESystem(QStringLiteral("TOrderImageNotFound.LoadBitmap : image source invalid or not found !"));
}

void TOrderImageNotFound::CopyToFile(const QString&)
{
    throw EappBase(QStringLiteral("TOrderImageNotFound.CopyToFile: not supported"));
}

QSizeF TOrderImageNotFound::GetImageSize()
{
    // Without a replacement the size is 1 by 1 and not empty, so a caller that divides width by
    // height gets 1 instead of dividing by zero.
    return fImgReplacement ? fImgReplacement->GetImageSize() : QSizeF(1, 1);
}

float TOrderImageNotFound::GetImageOrientationFull()
{
    return fImgReplacement ? fImgReplacement->GetImageOrientationFull() : 0;
}

TImageSource* TOrderImageNotFound::GetImageCacheRef()
{
    // Missing pictures with the same replacement share its cache reference; without one the object
    // stands for itself.
    return fImgReplacement ? fImgReplacement->GetImageCacheRef() : this;
}

QString TOrderImageNotFound::DebugLabel()
{
    return QStringLiteral("TOrderImageNotFound(") + fimgid + QLatin1Char(')');
}

// --- TKDfsFolderRoot ------------------------------------------------------

TKDfsFolderRoot::TKDfsFolderRoot(IMainFrame* mainFrame, const QString& imgCachePath, IKDfsFolderPtr drivesRoot,
                                 TThreadTaskQueueBase* copyQueue)
    : TKDfsFolderAdvWithFolderDicoBase(mainFrame, QString(), QString()),
      fDrivesRoot(std::move(drivesRoot)),
      fImgCachePath(imgCachePath),
      fCopyQueue(copyQueue)
{
}

// Use this instead of the constructor: a root built directly has no sub-folders and a null
// fExternRoot. While the constructor runs no shared_ptr owns the object yet, so a
// shared_from_this() reached from there would fail.
std::shared_ptr<TKDfsFolderRoot> TKDfsFolderRoot::Create(IMainFrame* mainFrame, const QString& imgCachePath,
                                                         IKDfsFolderPtr drivesRoot, TThreadTaskQueueBase* copyQueue)
{
    auto root = std::make_shared<TKDfsFolderRoot>(mainFrame, imgCachePath, std::move(drivesRoot), copyQueue);
    root->subRootsCreate();
    return root;
}

TKDfsFolderRoot::~TKDfsFolderRoot() = default;

void TKDfsFolderRoot::subRootsCreate()
{
    TConfigInfo* config = fMainFrame ? fMainFrame->Config() : nullptr;
    // Takes a pointer to one of the configuration's path methods, so the null test stands in one
    // place: without a main frame or configuration the path is an empty string.
    auto path = [config](QString (TConfigInfo::*calc)()) { return config ? (config->*calc)() : QString(); };
    if (fDrivesRoot) {
        // Each medium shows as a root of its own.
        fDrivesRoot->SetGhostNode(true);
        // The order of the subFolderAdd() calls is the order of the sub-roots, so a new source
        // belongs at the place where it shall appear.
        subFolderAdd(fDrivesRoot);
    }
    subFolderAdd(std::make_shared<TKDfsFolderBluetoothRoot>(fMainFrame, QStringLiteral("bt:")));
    // The social network's logged-in users; empty until a login.
    subFolderAdd(std::make_shared<TKDfsFacebookSessionsRoot>(fMainFrame, fImgCachePath, fCopyQueue));
    // Outside kiosk use fLumadexRoot stays null, which FolderLumadexAvailable() reports as not
    // available.
    if (fMainFrame && fMainFrame->IsKiosk()) {
        fLumadexRoot = std::make_shared<TKDfsFolderLumadexRoot>(fMainFrame, QStringLiteral("gallery:"),
                                                                path(&TConfigInfo::CalcLumadexPath));
        subFolderAdd(fLumadexRoot);
    }
    fDemoRoot = std::make_shared<TKDfsFolderDemoRoot>(fMainFrame, QStringLiteral("demo:"),
                                                      path(&TConfigInfo::CalcDemoImagePath));
    subFolderAdd(fDemoRoot);
    // Kept under its concrete type as well, because ExternFile() calls ExternImage() on it
    // directly.
    fExternRoot = std::make_shared<TKDfsFolderExternRoot>(fMainFrame, fImgCachePath, fCopyQueue);
    subFolderAdd(fExternRoot);
    subFolderAdd(std::make_shared<TKDfsFolderZipperRoot>(fMainFrame, path(&TConfigInfo::CalcZipperPath)));
    subFolderAdd(std::make_shared<TKDfsFolderResScrapRoot>(fMainFrame, TKDfsFolderResScrapRoot::SubId(),
                                                           path(&TConfigInfo::CalcCacheScrapPath)));
}

// Fills the slot on the first call and returns the same object afterwards. The lock is held while
// make() runs, so two threads cannot both create the image; it is not recursive, so make() must
// not ask this root for another lazy image. If make() throws, the slot stays empty and the next
// call tries again.
TOrderImageBase* TKDfsFolderRoot::lazy(std::unique_ptr<TOrderImageBase>& slot,
                                       const std::function<TOrderImageBase*()>& make)
{
    std::lock_guard lock(fLazyLock);
    if (!slot)
        slot.reset(make());
    return slot.get();
}

TOrderImageBase* TKDfsFolderRoot::ImageNotFound()
{
    return lazy(fImgNotFound, [this]() { return new TImageBroken(fMainFrame, QStringLiteral("filebroken"), "jpg"); });
}

TOrderImageBase* TKDfsFolderRoot::ImageTooBig()
{
    return lazy(fImgTooBig, [this]() { return new TImageBroken(fMainFrame, QStringLiteral("filetoobig"), "jpg"); });
}

// Needs a main frame, since it is used here without a null test. The path is asked for once, when
// the image is made; a setting changed later does not reach an image already in its slot. The two
// variants below work the same way.
TOrderImageBase* TKDfsFolderRoot::FrontPrintImgWithoutDate()
{
    return lazy(fFrontPrintImgWithoutDate, [this]() {
        return new TImageFileResource(fMainFrame->Config()->CalcFrontPrintImgWithoutDate(), QString());
    });
}

TOrderImageBase* TKDfsFolderRoot::FrontPrintImgWithDate()
{
    return lazy(fFrontPrintImgWithDate, [this]() {
        return new TImageFileResource(fMainFrame->Config()->CalcFrontPrintImgWithDate(), QString());
    });
}

TOrderImageBase* TKDfsFolderRoot::FrontPrintImgWithDateTime()
{
    return lazy(fFrontPrintImgWithDateTime, [this]() {
        return new TImageFileResource(fMainFrame->Config()->CalcFrontPrintImgWithDateTime(), QString());
    });
}

// Looks in fFolders itself, where the drives root is an entry of its own. A std::exception must
// not leave this method, because TEnd's destructor in OrderImageReload() calls it, and an
// exception escaping a destructor ends the program.
void TKDfsFolderRoot::StartDriveHiddenIfUsedRemove(bool value)
{
    try {
        for (const IKDfsFolderPtr& folder : fFolders)
            if (auto drives = std::dynamic_pointer_cast<IKDfsDrivesRoot>(folder))
                drives->StartDriveHiddenIfUsedRemove(value);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TKDfsFolderRoot.StartDriveHiddenIfUsedRemove"), &e);
    }
}

TOrderImagePtr TKDfsFolderRoot::OrderImageReload(const QString& id, const QString& label, const QString& data)
{
    StartDriveHiddenIfUsedRemove(true);
    // The destructor switches the flag back on every way out: a found picture, the substitute, or
    // one of the rethrown exceptions.
    struct TEnd {
        TKDfsFolderRoot* root;
        ~TEnd() { root->StartDriveHiddenIfUsedRemove(false); }
    } end{this};
    TOrderImagePtr img;
    try {
        // A null result and an ordinary exception both end in the substitute below.
        img = ImageFind(id, label, data);
    } catch (const ECancel&) {
        // Cancelling and retrying say nothing about whether the picture exists, so they go to the
        // caller instead of becoming a substitute. Both handlers must stand before the general
        // one, as the first match is taken.
        throw;
    } catch (const ETaskRetry&) {
        throw;
    } catch (const std::exception& e) {
        // A stored id never makes the reload fail: the order keeps the entry.
        errorTrace(QStringLiteral("TKDfsFolderRoot.OrderImageReload(%s)"), {id}, &e);
    }
    if (img)
        return img;
    debugTrace(QStringLiteral("TKDfsFolderRoot.OrderImageReload: image %s not found (label: %s, data: %s)"),
               {id, label, data});
    // The substitute keeps id, label and data unchanged, so the order can store them again and a
    // later reload can still find the picture. It also holds ImageNotFound() as a plain pointer
    // and must not use it after the root is destroyed.
    return std::make_unique<TOrderImageNotFound>(ImageNotFound(), id, label, data);
}

// Avoids loading a decoration twice for one order. If the order already uses the id, the result is
// null, created is false and existing points to the order's own image. Otherwise the caller
// receives ownership of a fresh image and created is true. A null order skips the search.
TOrderImagePtr TKDfsFolderRoot::ScrapImageLoad(TPrintOrder* order, const QString& name, bool& created,
                                               TOrderImageBase*& existing)
{
    const QString id = TKDfsFolderResScrapRoot::SubId() + Separator + name;
    existing = order ? order->ImageUsedFind(id) : nullptr;
    if (existing) {
        created = false;
        return nullptr;
    }
    TOrderImagePtr img = ImageGet(id);
    created = true;
    // Only a view of the image being returned: it is valid as long as the caller keeps the
    // returned pointer's object alive.
    existing = img.get();
    return img;
}

bool TKDfsFolderRoot::FolderLumadexAvailable()
{
    return fLumadexRoot && fLumadexRoot->IsVisible() && fLumadexRoot->HasImagesInSubFolders();
}

bool TKDfsFolderRoot::FolderDemoAvailable()
{
    return fDemoRoot && fDemoRoot->IsVisible() && fDemoRoot->HasImagesInSubFolders();
}

// Works in two passes: the drives present at startup are collected first and hidden afterwards, so
// no drive changes its state while the enumerator is still walking.
void TKDfsFolderRoot::MarkStartupDrivesAsHidden()
{
    infoTrace(QStringLiteral("Hide removeable drives detected at startup:"));
    try {
        auto folders = Folders();
        std::vector<IKDfsFolderPtr> toHide;
        while (folders->MoveNext()) {
            IKDfsFolderPtr folder = folders->Current();
            if (auto drive = std::dynamic_pointer_cast<IKDfsRemovableDrive>(folder); drive && drive->PresentAtStartup())
                toHide.push_back(folder);
        }
        for (const IKDfsFolderPtr& folder : toHide) {
            infoTrace(QStringLiteral(" - drive %s(%s) hidden."), {folder->folderLabel(), folder->folderId()});
            // The cast cannot give null here, since the same object passed it in the first pass.
            std::dynamic_pointer_cast<IKDfsRemovableDrive>(folder)->SetHidden(true);
        }
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TKDfsFolderRoot.MarkStartupDrivesAsHidden"), &e);
    }
}

void TKDfsFolderRoot::MarkStartupDrivesAsShown()
{
    infoTrace(QStringLiteral("Reshow hidden removeable drives detected at startup:"));
    try {
        // Walks a copy of the list, so a change to fFolders made during the call cannot invalidate
        // the loop.
        for (const IKDfsFolderPtr& folder : std::vector<IKDfsFolderPtr>(fFolders))
            if (auto drives = std::dynamic_pointer_cast<IKDfsDrivesRoot>(folder))
                drives->MarkStartupDrivesAsShown();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TKDfsFolderRoot.MarkStartupDrivesAsShown"), &e);
    }
}

// Folders that are not an IKDfsRootFolder have no say and count as ready. The first one that is
// not ready ends the search.
bool TKDfsFolderRoot::IsReadyToUse()
{
    try {
        auto folders = Folders();
        while (folders->MoveNext()) {
            IKDfsFolderPtr folder = folders->Current();
            auto rootFolder = std::dynamic_pointer_cast<IKDfsRootFolder>(folder);
            if (rootFolder && !rootFolder->IsReadyToUse()) {
                infoTrace(QStringLiteral("TKDfsFolderRoot.IsReadyToUse: folder %s not ready to use"),
                          {folder->folderId()});
                return false;
            }
        }
    } catch (const std::exception& e) {
        // Not ready: the caller asks again later, rather than reloading the
        // order's pictures into "not found" substitutes.
        fatalTrace(QStringLiteral("TKDfsFolderRoot.IsReadyToUse"), &e);
        return false;
    }
    infoTrace(QStringLiteral("TKDfsFolderRoot.IsReadyToUse: all folders are ready to use"));
    return true;
}

// One converter is passed to each folder in turn and collects the result in fVpathFound. An
// exception gives an empty string.
QString TKDfsFolderRoot::OSpathToVpath(const QString& osPath)
{
    try {
        TKDosPathToVpathConverter converter(osPath);
        auto folders = Folders();
        while (folders->MoveNext())
            folders->Current()->OSpathToVpathSearch(converter);
        return converter.fVpathFound;
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TKDfsFolderRoot.OSpathToVpath"), &e);
        return {};
    }
}

TOrderImagePtr TKDfsFolderRoot::ExternFile(const QString& osPath)
{
    if (!fExternRoot)
        return nullptr;
    return fExternRoot->ExternImage(osPath);
}

void TKDfsFolderRoot::SessionClear()
{
    TKDfsCookie cookie;
    try {
        for (int i = 0;; ++i) {
            IKDfsFolderPtr folder = FolderByIndice(i, cookie);
            if (!folder)
                break;
            folder->SessionClear();
        }
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TKDfsFolderRoot.SessionClear"), &e);
    }
    // Stands after the handler so that the cookie's data is released even when a folder threw.
    FolderByIndiceFreeData(cookie);
}

TOrderImagePtr TKDfsFolderRoot::ImageFind(const QString& path, const QString& label, const QString& data)
{
    if (TOrderImagePtr found = TKDfsFolderAdvWithFolderDicoBase::ImageFind(path, label, data))
        return found;
    // A media id ends here with whatever the drives root answers, null included; the archive is
    // not tried.
    if (fDrivesRoot && path.startsWith(QLatin1String("media-")))
        return fDrivesRoot->ImageFind(path, label, data);
    // The archive root has a single level: the rest of the id is the path
    // below the archive folder, sub-folders included.
    const QString zipperPrefix = TKDfsFolderZipperRoot::SubId() + Separator;
    // With the prefix "qdz:/", the id "qdz:/a/b.jpg" reaches the archive root as "a/b.jpg".
    if (path.startsWith(zipperPrefix))
        if (IKDfsFolderPtr zipper = subFolderFind(TKDfsFolderZipperRoot::SubId()))
            return zipper->ImageFind(path.mid(zipperPrefix.size()), label, data);
    return nullptr;
}

IKDfsFolderPtr TKDfsFolderRoot::subFolderFind(const QString& id)
{
    if (IKDfsFolderPtr found = TKDfsFolderAdvWithFolderDicoBase::subFolderFind(id))
        return found;
    // Media are children of the drives root and not of this one, so they need this second look.
    // Casting a null fDrivesRoot gives null, which covers a root without drives.
    if (auto drives = std::dynamic_pointer_cast<TKDfsFolderAdvBase>(fDrivesRoot))
        return drives->subFolderFind(id);
    return nullptr;
}

TPictureRoots TKDfsFolderRoot::PictureRoots()
{
    TPictureRoots roots;
    QStringList prefixes;
    // The drives root is left out because its media are added one by one below.
    for (const IKDfsFolderPtr& folder : fFolders)
        if (folder != fDrivesRoot)
            prefixes << folder->folderSubId();
    // Without a drives root of this type, neither mounted media nor cached ones are added.
    if (auto drives = std::dynamic_pointer_cast<TKDfsFolderAdvWithFolderDicoBase>(fDrivesRoot)) {
        TKDfsCookie cookie;
        for (int i = 0;; ++i) {
            IKDfsFolderPtr drive = drives->FolderByIndice(i, cookie);
            if (!drive)
                break;
            prefixes << drive->folderSubId();
        }
        drives->FolderByIndiceFreeData(cookie);
        // The cache keeps one folder per medium, named after its prefix.
        for (const QString& name : QDir(fImgCachePath).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QString prefix;
            try {
                prefix = TAppTools::DecodeFileName(name);
            } catch (const std::exception&) {
                // A name that cannot be decoded is skipped, so one foreign folder in the cache
                // does not spoil the whole list.
                continue;
            }
            // "media-1:" passes; "media-1" lacks the colon, and "media-1:/DCIM" names a folder
            // below a medium.
            if (prefix.startsWith(QLatin1String("media-")) && prefix.endsWith(QLatin1Char(':'))
                && !prefix.contains(Separator))
                prefixes << prefix;
        }
    }
    // A medium that is mounted and also has a cache folder was collected twice.
    prefixes.removeDuplicates();
    // An empty string is the beginning of every id, so it would be no restriction as a prefix.
    for (const QString& prefix : prefixes)
        if (!prefix.isEmpty())
            roots.Add(prefix);
    return roots;
}
