#pragma once
// The common behaviour of every folder of the picture file system: id
// composition, path lookup that lengthens the prefix (a sub id may itself hold
// separators), the list of sub-folders, and the enumerators that walk "ghost"
// folders in their parent's place.
//
//   TKDfsFolderBase                     id, sub id, main frame
//   TKDfsFolderAdvBase                  ghost flag, lookups, ghost-walking enumerators
//   TKDfsFolderAdvWithFolderDicoBase    an ordered list of sub-folders
//
// Folders are created with std::make_shared (the enumerators keep them alive
// through shared_from_this).

#include "interfaces/fs/KDfsFolder.h"

#include <QString>
#include <memory>
#include <vector>

class TKDfsFolderBase : public virtual IKDfsFolder, public std::enable_shared_from_this<TKDfsFolderBase> {
public:
    // The separator of virtual paths (and of the platform's paths).
    static constexpr QChar Separator = QLatin1Char('/');

    // parentId: the parent's id at creation (empty for none).
    TKDfsFolderBase(IMainFrame* mainFrame, const QString& parentId, const QString& subId);
    TKDfsFolderBase(IMainFrame* mainFrame, const IKDfsFolderPtr& parent, const QString& subId);

    // Orders folders by sub id, case ignored: negative, 0 or positive.
    static int Compare(IKDfsFolder& a, IKDfsFolder& b);
    static bool Less(const IKDfsFolderPtr& a, const IKDfsFolderPtr& b) { return Compare(*a, *b) < 0; }

    QString folderId() override;
    QString folderSubId() override;
    QString folderLabel() override;
    int fmxIconIndex() override;
    bool autoRefresh() override;
    bool refreshNow() override;
    int refreshTick() override;
    bool IsVisible() override;
    bool IsGhostNode() override;
    void SetGhostNode(bool value) override;
    bool hasFolders() override;
    IKDfsFolderPtr FolderGet(const QString& path) override;
    TOrderImagePtr ImageGet(const QString& path) override;
    IMainFrame* mainFrame() override;
    void OSpathToVpathSearch(TKDosPathToVpathConverter& converter) override;
    void SessionClear() override;

protected:
    // The main frame's task-stop check, when there is a main frame.
    void taskCheckStop();

    QString fparentId;
    QString fsubId;
    IMainFrame* fMainFrame;
};

class TKDfsFolderAdvBase : public TKDfsFolderBase {
public:
    using TKDfsFolderBase::TKDfsFolderBase;

    bool IsGhostNode() override;
    void SetGhostNode(bool value) override;
    IKDfsFolderPtr FolderFind(const QString& path) override;
    TOrderImagePtr ImageFind(const QString& path, const QString& label, const QString& data) override;
    // A TKDfsFolderAdvEnumFolderExcludeEmpty over this folder.
    std::shared_ptr<IKDfsFolderEnum> Folders() override;
    // Own pictures first, then those of the ghost sub-folders, depth first.
    std::shared_ptr<IKDfsImageEnum> Images() override;

    // The direct sub-folder with that sub id, or nullptr.
    virtual IKDfsFolderPtr subFolderFind(const QString& id) = 0;
    // The own picture of that name, or nullptr.
    virtual TOrderImagePtr subImageFind(const QString& name, const QString& label, const QString& data) = 0;
    // Called before the first lookup; nothing here.
    virtual void foldersInit();
    // The folder's own pictures by position, nullptr past the end.
    virtual TOrderImagePtr SubImageByIndice(int index) = 0;

protected:
    bool fGhostNode = false;
};

class TKDfsFolderAdvWithFolderDicoBase : public TKDfsFolderAdvBase {
public:
    using TKDfsFolderAdvBase::TKDfsFolderAdvBase;

    // Forwarded to the ghost sub-folders only (a root reports the changes of
    // its ghost sub-roots this way).
    bool autoRefresh() override;
    bool refreshNow() override;
    int refreshTick() override;
    // foldersInit at index 0, then the list element; the cookie is unused.
    IKDfsFolderPtr FolderByIndice(int index, TKDfsCookie& cookie) override;
    void FolderByIndiceFreeData(TKDfsCookie& cookie) override;
    IKDfsFolderPtr subFolderFind(const QString& id) override;

    virtual void subFolderAdd(const IKDfsFolderPtr& folder);
    virtual void subFolderDel(const QString& id);
    virtual void subFolderDel(const IKDfsFolderPtr& folder);
    const std::vector<IKDfsFolderPtr>& subFolders() const { return fFolders; }

protected:
    std::vector<IKDfsFolderPtr> fFolders;
};

// The sub-folder enumeration of TKDfsFolderAdvBase: ghost folders are
// replaced by their sub-folders (a ghost inside a ghost as well); every
// visited folder passes the task-stop check and must be visible.
class TKDfsFolderAdvEnumFolder : public IKDfsFolderEnum {
public:
    explicit TKDfsFolderAdvEnumFolder(const IKDfsFolderPtr& folder);
    ~TKDfsFolderAdvEnumFolder() override;
    bool MoveNext() override;
    IKDfsFolderPtr Current() override { return fCurrent; }
    void Reset() override;

protected:
    virtual bool folderOk(const IKDfsFolderPtr& folder);

private:
    struct TLevel {
        IKDfsFolderPtr folder;
        int index;
        TKDfsCookie cookie;
    };
    void release();

    IKDfsFolderPtr fRoot;
    IKDfsFolderPtr fFolder;
    IKDfsFolderPtr fCurrent;
    int fIdx = -1;
    TKDfsCookie fData;
    std::vector<TLevel> fStack;
};

// The same, also leaving out folders without any picture below them.
class TKDfsFolderAdvEnumFolderExcludeEmpty : public TKDfsFolderAdvEnumFolder {
public:
    using TKDfsFolderAdvEnumFolder::TKDfsFolderAdvEnumFolder;

protected:
    bool folderOk(const IKDfsFolderPtr& folder) override;
};

class TKDfsFolderAdvEnumImage : public IKDfsImageEnum {
public:
    explicit TKDfsFolderAdvEnumImage(const std::shared_ptr<TKDfsFolderAdvBase>& folder);
    ~TKDfsFolderAdvEnumImage() override;
    bool MoveNext() override;
    TOrderImagePtr Current() override;

private:
    struct TLevel {
        IKDfsFolderPtr folder;
        int folderIdx;
        TKDfsCookie cookie;
    };
    bool nextGhost();

    std::shared_ptr<TKDfsFolderAdvBase> fOwner;
    IKDfsFolderPtr fFolder;
    TOrderImagePtr fCurrent;
    int fIdx = -1;
    bool fOwnDone = false;
    int fFolderIdx = -1;
    std::shared_ptr<IKDfsImageEnum> fCurEnum;
    TKDfsCookie fFolderData;
    std::vector<TLevel> fStack;
};
