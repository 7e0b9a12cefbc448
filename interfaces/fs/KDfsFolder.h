#pragma once
// The picture file system as every subsystem sees it: one virtual tree of
// folders (disk folders, received files, demo and gallery pictures, social-
// network albums, pictures of an order archive, decoration pictures), each
// under a root of its own. A folder and a picture are known by their virtual
// path (their id): the root's prefix ending in a colon ("demo:"), then path
// segments separated by "/", for example "demo:/Holidays/IMG_0001.JPG".
// Orders store picture ids and resolve them again through the root.
//
// The implementations live in sources/ (subsystem 6); the interfaces are
// here so that the main window and the order model can hold folders.
//
// Ownership: folders are shared (std::shared_ptr); a picture found or
// enumerated is handed to the caller (std::unique_ptr), who keeps it or gives
// it to the order. The file system takes no lock: a folder is used by one
// task at a time.

#include "foundation/core/AppException.h"

#include <QString>
#include <memory>

class IMainFrame;
class TLangText;
class TOrderImageBase;
class IKDfsFolder;
class TKDosPathToVpathConverter;

using IKDfsFolderPtr = std::shared_ptr<IKDfsFolder>;
using TOrderImagePtr = std::unique_ptr<TOrderImageBase>;
// A folder's enumeration cookie (see FolderByIndice): opaque to the caller.
using TKDfsCookie = std::shared_ptr<void>;

// A folder or picture path does not resolve.
class ENotFound : public EappBase {
public:
    explicit ENotFound(const QString& msg) : EappBase(msg) {}
    explicit ENotFound(const TLangText& msg) : EappBase(msg) {}
    QString ClassName() const override { return QStringLiteral("ENotFound"); }
    // "File '%s' not found" (translated) with the path.
    static ENotFound ForPath(const QString& path);
};

// A picture file cannot be read or decoded.
QUINDRA_DECLARE_EXCEPTION(EImgNotSupported, EappBase)

// The enumeration of a folder's sub-folders.
class IKDfsFolderEnum {
public:
    virtual ~IKDfsFolderEnum() = default;
    virtual bool MoveNext() = 0;
    virtual IKDfsFolderPtr Current() = 0;
    virtual void Reset() = 0;
};

// The enumeration of a folder's pictures. Current hands the current picture
// to the caller; a second call before the next MoveNext gives nullptr.
class IKDfsImageEnum {
public:
    virtual ~IKDfsImageEnum() = default;
    virtual bool MoveNext() = 0;
    virtual TOrderImagePtr Current() = 0;
};

class IKDfsFolder {
public:
    virtual ~IKDfsFolder() = default;

    // The folder's id (parent id, "/", sub id; the sub id alone without a
    // parent), its own name within its parent and the name to show.
    virtual QString folderId() = 0;
    virtual QString folderSubId() = 0;
    virtual QString folderLabel() = 0;
    // Name of the tree-item style that shows the folder, and its icon.
    virtual QString fmxStyle() = 0;
    virtual int fmxIconIndex() = 0;
    // Periodic refresh: whether the folder wants ticks, a refresh now (true
    // when something changed) and the number of changes seen by this tick.
    virtual bool autoRefresh() = 0;
    virtual bool refreshNow() = 0;
    virtual int refreshTick() = 0;
    virtual bool IsVisible() = 0;
    // The folder or one of its sub-folders holds at least one picture.
    virtual bool HasImagesInSubFolders() = 0;
    // A ghost folder is not shown as a node: its sub-folders and pictures
    // appear in its parent's enumerations in its place.
    virtual bool IsGhostNode() = 0;
    virtual void SetGhostNode(bool value) = 0;
    virtual bool hasFolders() = 0;
    virtual std::shared_ptr<IKDfsFolderEnum> Folders() = 0;
    // The folder at that relative path, or nullptr.
    virtual IKDfsFolderPtr FolderFind(const QString& path) = 0;
    // FolderFind; nullptr raises ENotFound.
    virtual IKDfsFolderPtr FolderGet(const QString& path) = 0;
    // The index-th visible sub-folder, nullptr past the end. The folder may
    // keep an enumeration state in the cookie between calls; a caller that
    // stops before nullptr hands it back with FolderByIndiceFreeData.
    virtual IKDfsFolderPtr FolderByIndice(int index, TKDfsCookie& cookie) = 0;
    virtual void FolderByIndiceFreeData(TKDfsCookie& cookie) = 0;
    virtual std::shared_ptr<IKDfsImageEnum> Images() = 0;
    // The picture at that relative path, or nullptr. label and data are what
    // the order keeps beside the id; roots whose pictures are copies use them.
    virtual TOrderImagePtr ImageFind(const QString& path, const QString& label, const QString& data) = 0;
    // ImageFind (path, "", ""); nullptr raises ENotFound.
    virtual TOrderImagePtr ImageGet(const QString& path) = 0;
    virtual IMainFrame* mainFrame() = 0;
    // Offers the folder's operating-system path to the converter.
    virtual void OSpathToVpathSearch(TKDosPathToVpathConverter& converter) = 0;
    virtual void SessionClear() = 0;
};

// Implemented by every sub-root of the tree.
class IKDfsRootFolder : public virtual IKDfsFolder {
public:
    virtual bool IsReadyToUse() = 0;
};
