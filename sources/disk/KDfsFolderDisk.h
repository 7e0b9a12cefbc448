#pragma once
// A folder of the picture file system mapped onto an operating-system folder,
// and the root variant that carries a display label and an icon.
//
// Listing: a folder's pictures are its files whose extension is in the main
// frame's picture list (plus "*.mrk"); its sub-folders are those that pass
// the folder filter (task-stop check, not "/sys", no name beginning with "$"
// or ".", existing) and, for the exclude-empty enumerations, hold a picture
// somewhere below them. The search below a folder visits each real folder
// once and stops at a fixed depth, so a symbolic link to an ancestor (a loop)
// ends in bounded time.
//
// Names that come from stored ids are checked before they become paths: a
// relative path of plain names only (no "." or "..", no empty segment, no
// backslash or NUL, not absolute).
//
// A folder may be bound to a root folder (a removable medium's mount root):
// a sub-folder or file whose real location (links resolved) lies outside it
// is neither listed nor found, so a prepared medium cannot lead to the
// computer's own files through a link.
//
// Disk folders are short-lived: created on each lookup or enumeration step.

#include "foundation/files/FileTools.h"
#include "sources/disk/OrderImageFile.h"
#include "sources/fs/KDfsFolderBase.h"

#include <QStringList>

class TLangText;

class IKDfsFolderDisk : public virtual IKDfsFolder {
public:
    virtual IKDfsFolderPtr onFolderCreate(const QString& subId) = 0;
    virtual TOrderImagePtr onImageCreate(const QString& name) = 0;
};

class TKDfsFolderDisk : public TKDfsFolderBase, public IKDfsFolderDisk {
public:
    // An empty diskPath means subId; under a disk parent the path is the
    // parent's path, "/" and diskPath; otherwise diskPath as it is.
    TKDfsFolderDisk(IMainFrame* mainFrame, const IKDfsFolderPtr& parent, const QString& subId,
                    const QString& diskPath);

    QString folderPath() const { return fdiskPath; }
    QString absPath(const QString& name) const;
    QString absId(const QString& name);

    IKDfsFolderPtr onFolderCreate(const QString& subId) override;
    TOrderImagePtr onImageCreate(const QString& name) override;

    QString folderLabel() override;
    QString fmxStyle() override;
    bool IsVisible() override;
    bool IsGhostNode() override;
    void SetGhostNode(bool value) override;
    bool HasImagesInSubFolders() override;
    std::shared_ptr<IKDfsFolderEnum> Folders() override;
    std::shared_ptr<IKDfsImageEnum> Images() override;
    IKDfsFolderPtr FolderFind(const QString& subPath) override;
    TOrderImagePtr ImageFind(const QString& name, const QString& label, const QString& data) override;
    IKDfsFolderPtr FolderByIndice(int index, TKDfsCookie& cookie) override;
    void FolderByIndiceFreeData(TKDfsCookie& cookie) override;
    void OSpathToVpathSearch(TKDosPathToVpathConverter& converter) override;

    // The picture masks of the listing (the main frame's, with "*.mrk").
    QStringList pictureMasks();
    // The filters, shared by the enumerators.
    bool folderOk(const QString& path);
    bool folderOkNotEmpty(const QString& path);
    bool imagesInSubFolders(const QString& path);
    // A relative path from outside that may become a path under this folder.
    static bool IsSafeRelativePath(const QString& path);
    // The folder that every real location below this one stays in; empty
    // when the folder is not bound.
    virtual QString boundRoot() { return QString(); }
    // Whether path (below this folder) really lies inside boundRoot().
    bool withinBound(const QString& path);
    // How deep the searches below a folder go.
    static constexpr int MaxSearchDepth = 32;

protected:
    std::shared_ptr<TKDfsFolderDisk> self()
    {
        return std::static_pointer_cast<TKDfsFolderDisk>(shared_from_this());
    }

    QString fdiskPath;
    bool fGhostNode = false;
};

class TKDfsFolderDiskRoot : public TKDfsFolderDisk, public IKDfsRootFolder {
public:
    // A negative icon means the default root icon (0); label may be null.
    TKDfsFolderDiskRoot(IMainFrame* mainFrame, const QString& subId, const QString& diskPath,
                        const TLangText* label, int icon);

    QString folderLabel() override;
    QString fmxStyle() override;
    int fmxIconIndex() override;
    bool HasImagesInSubFolders() override;
    bool IsReadyToUse() override;

private:
    const TLangText* fLabel;
    int fIcon;
};

// The enumerations of a disk folder: sub-folders read once at creation,
// pictures listed once at creation.
class TKDfsFolderDiskEnumFolder : public IKDfsFolderEnum {
public:
    explicit TKDfsFolderDiskEnumFolder(const std::shared_ptr<TKDfsFolderDisk>& folder);
    bool MoveNext() override;
    IKDfsFolderPtr Current() override;
    void Reset() override { fidx = -1; }
    // Advances to the next accepted path; empty at the end.
    QString NextPath();
    // The accepted paths so far (FolderByIndice materialises them on demand).
    QStringList fdirsByIndice;

protected:
    virtual bool accept(const QString& path) { return fFolder->folderOk(path); }
    std::shared_ptr<TKDfsFolderDisk> fFolder;

private:
    QStringList fdirs;
    int fidx = -1;
};

class TKDfsFolderDiskEnumFolderExcludeEmpty : public TKDfsFolderDiskEnumFolder {
public:
    using TKDfsFolderDiskEnumFolder::TKDfsFolderDiskEnumFolder;

protected:
    bool accept(const QString& path) override { return fFolder->folderOkNotEmpty(path); }
};

// The folder's pictures, read from the folder as they are asked for: the
// browse admits the first pictures of a large folder before the last
// entries are read.
class TKDfsFolderDiskEnumImage : public IKDfsImageEnum {
public:
    explicit TKDfsFolderDiskEnumImage(const std::shared_ptr<TKDfsFolderDisk>& folder);
    bool MoveNext() override;
    TOrderImagePtr Current() override;

private:
    std::shared_ptr<TKDfsFolderDisk> fFolder;
    TFileLister fLister;
    QString fCurrent;
    bool fTaken = true;
};
