/*
 * Stands in for the picture file system when a window is tested. Most queries answer with null,
 * false or an empty value, so the window sees a root without drives, folders or listed pictures.
 * The public fields carry the rest: a test sets some of them to steer the answers and reads others
 * to see which calls came. Reloaded and scrap pictures are new objects that go to the caller,
 * while the two placeholder pictures stay members of the root.
 */
#pragma once
// A root of the picture file system that records what the window asks of
// it; every id reloads as a picture of that name, refreshNow reports a
// change when told to.

#include "foundation/core/AppException.h"
#include "interfaces/fs/KDfsRoot.h"
#include "order/images/OrderImageBase.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>

#include <utility>

// A picture that is nothing but its id: no date, no Exif data, and copying writes no file.
class TNamedImage : public TOrderImageBase {
public:
    explicit TNamedImage(QString id) : fId(std::move(id)) {}
    QString GetImageID() override { return fId; }
    QDateTime GetImageDate() override { return {}; }
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    // Leaves the caller's image as it was, so no pixels ever come from here.
    void LoadBitmap(QImage&, int, int, TOrderBitmapMode) override {}
    void CopyToFile(const QString&) override {}
    void SortAndDesignInfoPreLoad() override {}
    bool hasExifDate() override { return false; }
    // Not empty, so a ratio worked out from it is 1 rather than a division by zero.
    QSizeF GetImageSize() override { return {1, 1}; }
    QString fId;
};

// A root that records what the window asks of it; refreshNow reports a
// change when told to.
class TFakeRoot : public IKDfsRoot {
public:
    QStringList reloaded;
    int refreshes = 0;
    // Set by a test to have the next refreshNow report a change, once.
    bool changed = false;
    bool startupHidden = false;
    bool ready = true;
    int sessionClears = 0;
    // Lent out by address through ImageNotFound and ImageTooBig: they are valid as long as the
    // root lives, and a caller must not delete them.
    TNamedImage notFound{QStringLiteral("broken")};
    TNamedImage tooBig{QStringLiteral("too big")};

    TOrderImagePtr OrderImageReload(const QString& id, const QString&, const QString&) override
    {
        // Ids are kept in the order of the calls, repeated ones included; the other two arguments
        // are not recorded.
        reloaded << id;
        return std::make_unique<TNamedImage>(id);
    }
    TOrderImagePtr ScrapImageLoad(TPrintOrder*, const QString& name, bool& created, TOrderImageBase*& existing) override
    {
        // Each scrap counts as newly made, with no existing picture to share, even when the same
        // name is asked for twice. The name "a.jpg" gives the id "scrap:/a.jpg".
        created = true;
        existing = nullptr;
        return std::make_unique<TNamedImage>(QStringLiteral("scrap:/") + name);
    }
    TOrderImageBase* ImageNotFound() override { return &notFound; }
    TOrderImageBase* ImageTooBig() override { return &tooBig; }
    TOrderImageBase* FrontPrintImgWithoutDate() override { return nullptr; }
    TOrderImageBase* FrontPrintImgWithDate() override { return nullptr; }
    TOrderImageBase* FrontPrintImgWithDateTime() override { return nullptr; }
    IKDfsFolderPtr DrivesRoot() override { return nullptr; }
    IKDfsFolderPtr DrivesAlt() override { return nullptr; }
    bool DrivesRootAvailable() override { return false; }
    bool DrivesAltAvailable() override { return false; }
    QString ImageCachePath() override { return {}; }
    bool FolderLumadexAvailable() override { return false; }
    bool FolderDemoAvailable() override { return false; }
    IKDfsFolderPtr FolderLumadex() override { return nullptr; }
    IKDfsFolderPtr FolderDemo() override { return nullptr; }
    // The flag holds the last of the two calls, not how many there were.
    void MarkStartupDrivesAsHidden() override { startupHidden = true; }
    void MarkStartupDrivesAsShown() override { startupHidden = false; }
    bool IsReadyToUse() override { return ready; }
    QString OSpathToVpath(const QString&) override { return {}; }
    TOrderImagePtr ExternFile(const QString&) override { return nullptr; }

    QString folderId() override { return {}; }
    QString folderSubId() override { return {}; }
    QString folderLabel() override { return {}; }
    QString fmxStyle() override { return {}; }
    int fmxIconIndex() override { return 0; }
    bool autoRefresh() override { return true; }
    bool refreshNow() override
    {
        ++refreshes;
        // Reading the flag also clears it: with changed set, three calls return true, false and
        // false, while refreshes grows by 3.
        return std::exchange(changed, false);
    }
    int refreshTick() override { return 0; }
    bool IsVisible() override { return true; }
    bool HasImagesInSubFolders() override { return false; }
    bool IsGhostNode() override { return false; }
    void SetGhostNode(bool) override {}
    bool hasFolders() override { return false; }
    std::shared_ptr<IKDfsFolderEnum> Folders() override { return nullptr; }
    IKDfsFolderPtr FolderFind(const QString&) override { return nullptr; }
    // The Get methods throw for a missing path where the Find methods return null, so callers meet
    // both ways of failing.
    IKDfsFolderPtr FolderGet(const QString& path) override { throw ENotFound(path); }
    IKDfsFolderPtr FolderByIndice(int, TKDfsCookie&) override { return nullptr; }
    void FolderByIndiceFreeData(TKDfsCookie&) override {}
    std::shared_ptr<IKDfsImageEnum> Images() override { return nullptr; }
    TOrderImagePtr ImageFind(const QString&, const QString&, const QString&) override { return nullptr; }
    TOrderImagePtr ImageGet(const QString& path) override { throw ENotFound(path); }
    IMainFrame* mainFrame() override { return nullptr; }
    void OSpathToVpathSearch(TKDosPathToVpathConverter&) override {}
    void SessionClear() override { ++sessionClears; }
};

