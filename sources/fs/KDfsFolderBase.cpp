/*
 * Gives virtual folders their ids, finds folders and pictures by path, and lists both while
 * looking through ghost folders. A lookup hands the rest of the path to the sub-folder that
 * matched. The two enumerators walk by index through FolderByIndice, which ends a level with null,
 * and keep a stack of the levels they left to enter a ghost. A level's cookie must go back to the
 * folder that filled it, whether the level ends normally or the enumerator is dropped midway.
 */
#include "sources/fs/KDfsFolderBase.h"

#include "interfaces/main/MainFrame.h"
#include "order/images/OrderImageBase.h"

#include <algorithm>

// ---------------------------------------------------------------- base

TKDfsFolderBase::TKDfsFolderBase(IMainFrame* mainFrame, const QString& parentId, const QString& subId)
    : fparentId(parentId), fsubId(subId), fMainFrame(mainFrame)
{
}

// The parent's id is copied, not the pointer, so a child does not keep its parent alive. A null
// parent gives an empty id, which makes this a top folder.
TKDfsFolderBase::TKDfsFolderBase(IMainFrame* mainFrame, const IKDfsFolderPtr& parent, const QString& subId)
    : TKDfsFolderBase(mainFrame, parent ? parent->folderId() : QString(), subId)
{
}

int TKDfsFolderBase::Compare(IKDfsFolder& a, IKDfsFolder& b)
{
    // Ids that differ only in case rank as equal here, though subFolderFind tells them apart.
    return a.folderSubId().compare(b.folderSubId(), Qt::CaseInsensitive);
}

QString TKDfsFolderBase::folderId()
{
    if (fparentId.isEmpty())
        return fsubId;
    return fparentId + Separator + fsubId;
}

QString TKDfsFolderBase::folderSubId()
{
    return fsubId;
}

QString TKDfsFolderBase::folderLabel()
{
    return fsubId;
}

int TKDfsFolderBase::fmxIconIndex()
{
    return 1;
}

bool TKDfsFolderBase::autoRefresh()
{
    return false;
}

bool TKDfsFolderBase::refreshNow()
{
    throw EappBase(QStringLiteral("TKDfsFolderBase.refreshNow: Not implemented"));
}

int TKDfsFolderBase::refreshTick()
{
    return 0;
}

bool TKDfsFolderBase::IsVisible()
{
    return true;
}

bool TKDfsFolderBase::IsGhostNode()
{
    return false;
}

void TKDfsFolderBase::SetGhostNode(bool)
{
    throw EappBase(QStringLiteral("TKDfsFolderBase.SetGhostNode: Not implemented"));
}

bool TKDfsFolderBase::hasFolders()
{
    return true;
}

IKDfsFolderPtr TKDfsFolderBase::FolderGet(const QString& path)
{
    IKDfsFolderPtr folder = FolderFind(path);
    if (!folder)
        throw ENotFound::ForPath(path);
    return folder;
}

TOrderImagePtr TKDfsFolderBase::ImageGet(const QString& path)
{
    TOrderImagePtr image = ImageFind(path, QString(), QString());
    if (!image)
        throw ENotFound::ForPath(path);
    return image;
}

IMainFrame* TKDfsFolderBase::mainFrame()
{
    return fMainFrame;
}

void TKDfsFolderBase::OSpathToVpathSearch(TKDosPathToVpathConverter&) {}

void TKDfsFolderBase::SessionClear() {}

void TKDfsFolderBase::taskCheckStop()
{
    if (fMainFrame)
        fMainFrame->TaskCheckStop();
}

// ---------------------------------------------------------------- advanced base

bool TKDfsFolderAdvBase::IsGhostNode()
{
    return fGhostNode;
}

void TKDfsFolderAdvBase::SetGhostNode(bool value)
{
    fGhostNode = value;
}

void TKDfsFolderAdvBase::foldersInit() {}

IKDfsFolderPtr TKDfsFolderAdvBase::FolderFind(const QString& path)
{
    // This runs on each lookup, once more for each leading separator stripped below, and again
    // when FolderByIndice gets index 0, so an override has to bear repeated calls.
    foldersInit();
    qsizetype sep = path.indexOf(Separator);
    if (sep < 0)
        return subFolderFind(path);
    if (sep == 0)
        return FolderFind(path.mid(1));
    // A sub id may hold separators: try the shortest prefix first, then
    // longer ones.
    while (sep >= 0) {
        // With a sub id x:/y, the path x:/y/z misses on x: and then matches x:/y, which is asked
        // for z. The first prefix that matches decides, and its null is returned without trying a
        // longer one.
        if (IKDfsFolderPtr sub = subFolderFind(path.left(sep)))
            return sub->FolderFind(path.mid(sep + 1));
        sep = path.indexOf(Separator, sep + 1);
    }
    return nullptr;
}

TOrderImagePtr TKDfsFolderAdvBase::ImageFind(const QString& path, const QString& label, const QString& data)
{
    const qsizetype sep = path.indexOf(Separator);
    if (sep < 0)
        return subImageFind(path, label, data);
    if (sep == 0)
        return ImageFind(path.mid(1), label, data);
    // The folder part goes through FolderFind, which lengthens the prefix;
    // the picture is the last segment.
    const qsizetype last = path.lastIndexOf(Separator);
    IKDfsFolderPtr folder = FolderFind(path.left(last));
    if (!folder)
        return nullptr;
    return folder->ImageFind(path.mid(last + 1), label, data);
}

std::shared_ptr<IKDfsFolderEnum> TKDfsFolderAdvBase::Folders()
{
    return std::make_shared<TKDfsFolderAdvEnumFolderExcludeEmpty>(
        std::dynamic_pointer_cast<IKDfsFolder>(shared_from_this()));
}

std::shared_ptr<IKDfsImageEnum> TKDfsFolderAdvBase::Images()
{
    return std::make_shared<TKDfsFolderAdvEnumImage>(
        std::static_pointer_cast<TKDfsFolderAdvBase>(shared_from_this()));
}

// ---------------------------------------------------------------- list-based folder

bool TKDfsFolderAdvWithFolderDicoBase::autoRefresh()
{
    for (const IKDfsFolderPtr& f : fFolders)
        if (f->IsGhostNode() && f->autoRefresh())
            return true;
    return false;
}

bool TKDfsFolderAdvWithFolderDicoBase::refreshNow()
{
    // There is no early return as in autoRefresh: the remaining ghosts must get their call even
    // after one reported a change. A ghost needs a refreshNow of its own, because the one in
    // TKDfsFolderBase throws.
    bool changed = false;
    for (const IKDfsFolderPtr& f : fFolders)
        if (f->IsGhostNode() && f->refreshNow())
            changed = true;
    return changed;
}

int TKDfsFolderAdvWithFolderDicoBase::refreshTick()
{
    int sum = 0;
    for (const IKDfsFolderPtr& f : fFolders)
        if (f->IsGhostNode())
            sum += f->refreshTick();
    return sum;
}

IKDfsFolderPtr TKDfsFolderAdvWithFolderDicoBase::FolderByIndice(int index, TKDfsCookie&)
{
    if (index == 0)
        foldersInit();
    // The size is read after foldersInit, which may have filled the list. Null past the end is
    // what the enumerators take as the end of a level.
    if (index < 0 || size_t(index) >= fFolders.size())
        return nullptr;
    return fFolders[size_t(index)];
}

void TKDfsFolderAdvWithFolderDicoBase::FolderByIndiceFreeData(TKDfsCookie& cookie)
{
    cookie.reset();
}

IKDfsFolderPtr TKDfsFolderAdvWithFolderDicoBase::subFolderFind(const QString& id)
{
    if (id.isEmpty())
        return nullptr;
    for (const IKDfsFolderPtr& f : fFolders)
        if (f->folderSubId() == id)
            return f;
    return nullptr;
}

// Duplicates are not turned away; a search or deletion by id then takes the first one in the list.
void TKDfsFolderAdvWithFolderDicoBase::subFolderAdd(const IKDfsFolderPtr& folder)
{
    fFolders.push_back(folder);
}

void TKDfsFolderAdvWithFolderDicoBase::subFolderDel(const QString& id)
{
    // Erasing moves later folders down by one. An enumerator standing at index 2 when element 0
    // goes would continue at 3 and pass over the folder that moved from 3 to 2.
    auto it = std::find_if(fFolders.begin(), fFolders.end(),
                           [&](const IKDfsFolderPtr& f) { return f->folderSubId() == id; });
    if (it != fFolders.end())
        fFolders.erase(it);
}

void TKDfsFolderAdvWithFolderDicoBase::subFolderDel(const IKDfsFolderPtr& folder)
{
    auto it = std::find(fFolders.begin(), fFolders.end(), folder);
    if (it != fFolders.end())
        fFolders.erase(it);
}

// ---------------------------------------------------------------- folder enumeration

TKDfsFolderAdvEnumFolder::TKDfsFolderAdvEnumFolder(const IKDfsFolderPtr& folder) : fRoot(folder), fFolder(folder) {}

TKDfsFolderAdvEnumFolder::~TKDfsFolderAdvEnumFolder()
{
    release();
}

void TKDfsFolderAdvEnumFolder::release()
{
    // Every level still open gives its cookie back, even after a cancel.
    try {
        if (fData)
            fFolder->FolderByIndiceFreeData(fData);
        while (!fStack.empty()) {
            TLevel level = std::move(fStack.back());
            fStack.pop_back();
            if (level.cookie)
                level.folder->FolderByIndiceFreeData(level.cookie);
        }
    } catch (...) {
    }
    // If a folder threw above, levels may be left over; dropping them gives Reset an empty state.
    // The destructor also runs this method, so no exception may escape it.
    fData.reset();
    fStack.clear();
}

void TKDfsFolderAdvEnumFolder::Reset()
{
    // This has to come before fFolder is set back, because the open cookie belongs to the folder
    // the walk stands in.
    release();
    fFolder = fRoot;
    fIdx = -1;
    fCurrent.reset();
}

bool TKDfsFolderAdvEnumFolder::folderOk(const IKDfsFolderPtr& folder)
{
    if (IMainFrame* main = fRoot->mainFrame())
        main->TaskCheckStop();
    return folder->IsVisible();
}

bool TKDfsFolderAdvEnumFolderExcludeEmpty::folderOk(const IKDfsFolderPtr& folder)
{
    // The basic test goes first, so a hidden folder is not searched for pictures. Ghosts pass
    // through here too, so one that reports no pictures is not entered.
    return TKDfsFolderAdvEnumFolder::folderOk(folder) && folder->HasImagesInSubFolders();
}

// For a folder holding A, a ghost G with X and Y, and B, all passing folderOk, this yields A, X,
// Y, B. G is pushed with index 1; when its own list ends, index 1 comes back and the next step
// reads B at 2.
bool TKDfsFolderAdvEnumFolder::MoveNext()
{
    for (;;) {
        ++fIdx;
        fCurrent = fFolder->FolderByIndice(fIdx, fData);
        if (!fCurrent) {
            if (fData)
                fFolder->FolderByIndiceFreeData(fData);
            if (fStack.empty())
                return false;
            TLevel level = std::move(fStack.back());
            fStack.pop_back();
            fFolder = level.folder;
            fIdx = level.index;
            fData = level.cookie;
            continue;
        }
        if (!folderOk(fCurrent))
            continue;
        if (fCurrent->IsGhostNode()) {
            fStack.push_back({fFolder, fIdx, fData});
            fFolder = fCurrent;
            fIdx = -1;
            // The parent's cookie now sits on the stack. The ghost must start without one, or its
            // FolderByIndice would be given another folder's data.
            fData.reset();
            continue;
        }
        return true;
    }
}

// ---------------------------------------------------------------- picture enumeration

namespace {

// The own pictures of an advanced folder (its ghosts are walked by the
// enumerator that uses this one).
class TOwnImagesEnum : public IKDfsImageEnum {
public:
    explicit TOwnImagesEnum(std::shared_ptr<TKDfsFolderAdvBase> folder) : fFolder(std::move(folder)) {}
    bool MoveNext() override
    {
        // Images() would bring the folder's ghosts along, which nextGhost visits by itself.
        fCurrent = fFolder->SubImageByIndice(++fIdx);
        return fCurrent != nullptr;
    }
    // The picture is handed over, so a second call before the next MoveNext gets null.
    TOrderImagePtr Current() override { return std::move(fCurrent); }

private:
    std::shared_ptr<TKDfsFolderAdvBase> fFolder;
    TOrderImagePtr fCurrent;
    int fIdx = -1;
};

} // namespace

// Both members start at the same folder. fOwner stays and supplies the own pictures and the main
// frame, while fFolder moves down and up with the ghost walk.
TKDfsFolderAdvEnumImage::TKDfsFolderAdvEnumImage(const std::shared_ptr<TKDfsFolderAdvBase>& folder)
    : fOwner(folder), fFolder(std::dynamic_pointer_cast<IKDfsFolder>(std::static_pointer_cast<TKDfsFolderBase>(folder)))
{
}

TKDfsFolderAdvEnumImage::~TKDfsFolderAdvEnumImage()
{
    try {
        if (fFolderData)
            fFolder->FolderByIndiceFreeData(fFolderData);
        while (!fStack.empty()) {
            TLevel level = std::move(fStack.back());
            fStack.pop_back();
            if (level.cookie)
                level.folder->FolderByIndiceFreeData(level.cookie);
        }
    } catch (...) {
    }
}

// Moves to the next visible ghost and sets fCurEnum to its pictures, or returns false when no
// level is left. With ghosts G, itself holding ghost H, and K, the order is G, H, K, because the
// walk steps into G at once.
bool TKDfsFolderAdvEnumImage::nextGhost()
{
    for (;;) {
        ++fFolderIdx;
        IKDfsFolderPtr sub = fFolder->FolderByIndice(fFolderIdx, fFolderData);
        if (!sub) {
            if (fFolderData)
                fFolder->FolderByIndiceFreeData(fFolderData);
            if (fStack.empty())
                return false;
            TLevel level = std::move(fStack.back());
            fStack.pop_back();
            fFolder = level.folder;
            fFolderIdx = level.folderIdx;
            fFolderData = level.cookie;
            continue;
        }
        if (!sub->IsGhostNode())
            continue;
        if (IMainFrame* main = fOwner->mainFrame())
            main->TaskCheckStop();
        if (!sub->IsVisible())
            continue;
        // The ghost's own pictures now; its own ghosts after them, from the
        // pushed level (so none is walked twice).
        fStack.push_back({fFolder, fFolderIdx, fFolderData});
        fFolder = sub;
        fFolderIdx = -1;
        fFolderData.reset();
        if (auto adv = std::dynamic_pointer_cast<TKDfsFolderAdvBase>(sub))
            fCurEnum = std::make_shared<TOwnImagesEnum>(adv);
        else
            fCurEnum = sub->Images();
        return true;
    }
}

bool TKDfsFolderAdvEnumImage::MoveNext()
{
    fCurrent.reset();
    for (;;) {
        if (fCurEnum) {
            if (fCurEnum->MoveNext())
                return true;
            fCurEnum.reset();
            if (!nextGhost())
                return false;
            continue;
        }
        if (!fOwnDone) {
            fCurrent = fOwner->SubImageByIndice(++fIdx);
            if (fCurrent)
                return true;
            // Later calls then skip SubImageByIndice, which has already answered null.
            fOwnDone = true;
        }
        if (!nextGhost())
            return false;
    }
}

TOrderImagePtr TKDfsFolderAdvEnumImage::Current()
{
    // A set fCurEnum means the last picture came from a ghost and is held there, not in fCurrent.
    if (fCurEnum)
        return fCurEnum->Current();
    return std::move(fCurrent);
}
