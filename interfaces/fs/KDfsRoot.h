#pragma once
// The single root of the picture file system as the main window and the
// order model see it: it resolves the picture ids stored in an order back
// into pictures (a "not found" substitute when the file is gone), hands out
// the placeholders of broken and too-big pictures and the front-imprint
// samples, turns an operating-system path into a virtual path, wraps an
// outside file into a picture and tells whether every source is ready.
// Implemented by TKDfsFolderRoot in sources/root/.

#include "interfaces/fs/KDfsFolder.h"

class TPrintOrder;

class IKDfsRoot : public virtual IKDfsFolder {
public:
    // Never nullptr: an id that no longer resolves gives a TOrderImageNotFound.
    virtual TOrderImagePtr OrderImageReload(const QString& id, const QString& label, const QString& data) = 0;
    // The decoration picture of that name: the order's own when it uses it
    // already (created false, not handed over: the result is nullptr and
    // existing points to it), else a new one (created true). Raises
    // ENotFound when it cannot be made.
    virtual TOrderImagePtr ScrapImageLoad(TPrintOrder* order, const QString& name, bool& created,
                                          TOrderImageBase*& existing) = 0;
    // Owned by the root; made on first use.
    virtual TOrderImageBase* ImageNotFound() = 0;
    virtual TOrderImageBase* ImageTooBig() = 0;
    virtual TOrderImageBase* FrontPrintImgWithoutDate() = 0;
    virtual TOrderImageBase* FrontPrintImgWithDate() = 0;
    virtual TOrderImageBase* FrontPrintImgWithDateTime() = 0;
    virtual IKDfsFolderPtr DrivesRoot() = 0;
    virtual IKDfsFolderPtr DrivesAlt() = 0;
    virtual bool DrivesRootAvailable() = 0;
    virtual bool DrivesAltAvailable() = 0;
    virtual QString ImageCachePath() = 0;
    virtual bool FolderLumadexAvailable() = 0;
    virtual bool FolderDemoAvailable() = 0;
    virtual IKDfsFolderPtr FolderLumadex() = 0;
    virtual IKDfsFolderPtr FolderDemo() = 0;
    virtual void MarkStartupDrivesAsHidden() = 0;
    virtual void MarkStartupDrivesAsShown() = 0;
    virtual bool IsReadyToUse() = 0;
    virtual QString OSpathToVpath(const QString& osPath) = 0;
    // A picture of the outside-pictures root for that file.
    virtual TOrderImagePtr ExternFile(const QString& osPath) = 0;
};
using IKDfsRootPtr = std::shared_ptr<IKDfsRoot>;

// The main window hands its root out through this.
class IKDfsRootContainer {
public:
    virtual ~IKDfsRootContainer() = default;
    virtual IKDfsRootPtr FileSystemFolderRoot() = 0;
};
