/*
 * Keeps a folder's children in two orders: fChild, sorted by ID for the binary searches, and
 * fChildYpos, sorted by placed position for finding what lies at a point. Layout refills
 * fChildYpos through a cursor that a header starts, the children advance and the footer ends. The
 * folder has two pairs of header and footer rectangles, one written while sizing and one when a
 * line is closed. Size changes climb from child to parent, and each folder notes which child
 * reported one, so that EnumForLayout can skip the unchanged lines. Selection, focus and bitmap
 * events take the same way up to the topmost folder.
 */
#include "widgets/varsize/KDguiVarSizeFolderBase.h"

#include "foundation/core/AppException.h"

#include <algorithm>

namespace {

// Trims blanks and removes separators at both ends, repeatedly.
QString cleanPath(QString path)
{
    // Removing a separator can expose a blank and the reverse, so both are repeated until neither
    // is left: " / a/b / " ends as "a/b", and a path of separators and blanks alone ends empty.
    for (;;) {
        path = path.trimmed();
        if (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        else if (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        else
            return path;
    }
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

TKDguiVarSizeFolderBase::TKDguiVarSizeFolderBase(const IKDguiVarSizeFolderPtr& parent, const QString& id)
    : TKDguiVarSizeItemBase(parent, id)
{
}

TKDguiVarSizeFolderBase::~TKDguiVarSizeFolderBase() = default;

// The object must already be owned by a shared pointer, so this can't be called from a
// constructor.
IKDguiVarSizeFolderPtr TKDguiVarSizeFolderBase::sharedFolder()
{
    return std::static_pointer_cast<TKDguiVarSizeFolderBase>(shared_from_this());
}

// ---------------------------------------------------------------------------
// Position index

int TKDguiVarSizeFolderBase::compareKeys(int index, double key) const
{
    const double k = fChildYpos[size_t(index)]->FinalViewYposition();
    return k > key ? 1 : (k < key ? -1 : 0);
}

// Gives the index from which a search at this position has to start. With keys 0, 100, 100, 100,
// 210 and position 150, the search finds index 4, steps back to 3, and then goes back over the
// equal keys to 1, the start of that line. An empty index gives 0, which with the -1 of
// lastItemLocatedAtYposition makes an empty range.
int TKDguiVarSizeFolderBase::firstItemLocatedAtYposition(double position) const
{
    const int count = int(fChildYpos.size());
    if (count == 0)
        return 0;
    auto it = std::lower_bound(fChildYpos.begin(), fChildYpos.end(), position,
                               [](const TKDguiVarSizeItemBase* el, double pos) { return el->FinalViewYposition() < pos; });
    int index = int(it - fChildYpos.begin());
    // No entry starts exactly here, so the one that starts before the position is the candidate.
    if (index >= count || compareKeys(index, position) != 0) {
        if (index == 0)
            return 0;
        --index;
    }
    const double ref = fChildYpos[size_t(index)]->FinalViewYposition();
    // Also steps back over an expanded folder that starts earlier but whose extent still covers
    // the key.
    while (index > 0 && fChildYpos[size_t(index - 1)]->FinalViewYpositionOk(ref))
        --index;
    return index;
}

int TKDguiVarSizeFolderBase::lastItemLocatedAtYposition(double position) const
{
    const int count = int(fChildYpos.size());
    if (count == 0)
        return -1;
    auto it = std::lower_bound(fChildYpos.begin(), fChildYpos.end(), position,
                               [](const TKDguiVarSizeItemBase* el, double pos) { return el->FinalViewYposition() < pos; });
    int index = int(it - fChildYpos.begin());
    // Past the last key the last entry is the bound, since it may still reach down to the
    // position.
    if (index >= count)
        return count - 1;
    // Between two keys the bound is the entry after the position. It costs one more test in the
    // caller, which checks the extent of each candidate itself.
    if (compareKeys(index, position) != 0)
        return index;
    const double ref = fChildYpos[size_t(index)]->FinalViewYposition();
    while (index > 0 && fChildYpos[size_t(index)]->FinalViewYpositionOk(ref))
        --index;
    return index;
}

// Puts the cursor back on an element that is already in the index, so that placement continues
// from that element. It is searched one by one, and an element that was not placed raises an
// error.
void TKDguiVarSizeFolderBase::FinalViewYpositionPlaceRestart(TKDguiVarSizeItemBase* element)
{
    auto it = std::find(fChildYpos.begin(), fChildYpos.end(), element);
    if (it == fChildYpos.end())
        raiseError(QStringLiteral("TKDguiVarSizeFolderBase.FinalViewYpositionPlaceRestart: unexpected call (2)"));
    fChildYposIdx = int(it - fChildYpos.begin());
}

void TKDguiVarSizeFolderBase::FinalViewYpositionPlaceStart()
{
    fChildYposIdx = 0;
}

void TKDguiVarSizeFolderBase::FinalViewYpositionPlaceKeep(int count)
{
    // The cursor may only go forward and not past the stored entries. From cursor 0 with 500
    // entries, a count of 480 keeps the first 480, and the next placed child is compared with
    // entry 480.
    if (fChildYposIdx < 0 || count < fChildYposIdx || count > int(fChildYpos.size()))
        raiseError(QStringLiteral("TKDguiVarSizeFolderBase.FinalViewYpositionPlaceKeep: unexpected call"));
    fChildYposIdx = count;
}

void TKDguiVarSizeFolderBase::FinalViewYpositionPlaceEnd()
{
    if (fChildYposIdx < 0)
        raiseError(QStringLiteral("TKDguiVarSizeFolderBase.FinalViewYpositionPlaceEnd: unexpected call"));
    // Entries behind the cursor were not placed or kept in this pass and are dropped. The cursor
    // value -1 means that no placement is running.
    fChildYpos.resize(size_t(std::min<int>(fChildYposIdx, int(fChildYpos.size()))));
    fChildYposIdx = -1;
}

// Enters the next child at the cursor. The entry before it must not have a greater key, because
// the lookups by position are binary searches and need ascending keys.
void TKDguiVarSizeFolderBase::FinalViewYpositionPlace(TKDguiVarSizeItemBase* element, double oldKey, double newKey)
{
    if (fChildYposIdx < 0)
        raiseError(QStringLiteral("TKDguiVarSizeFolderBase.FinalViewYpositionPlace: unexpected call"));
    const int count = int(fChildYpos.size());
    if (fChildYposIdx > 0 && fChildYposIdx <= count && fChildYpos[size_t(fChildYposIdx - 1)]->FinalViewYposition() > newKey)
        raiseError(QStringLiteral("TKDguiVarSizeFolderBase.FinalViewYpositionPlace: unexpected call (1)"));
    if (fChildYposIdx > count)
        raiseError(QStringLiteral("TKDguiVarSizeFolderBase.FinalViewYpositionPlace: unexpected call (2)"));
    if (fChildYposIdx == count) {
        fChildYpos.push_back(element);
    } else if (!(fChildYpos[size_t(fChildYposIdx)] == element && oldKey >= newKey)) {
        // The entries behind the cursor can stay only if the same child is found here and has not
        // moved down. With keys 0, 110, 220, a move from 110 to 100 keeps 220 behind it, while a
        // move to 230 would pass it. In that case, or for another child, the tail is cut and
        // filled again as later children are placed.
        fChildYpos.resize(size_t(fChildYposIdx));
        fChildYpos.push_back(element);
    }
    ++fChildYposIdx;
}

// ---------------------------------------------------------------------------
// State

void TKDguiVarSizeFolderBase::SetExpanded(bool value)
{
    if (fExpanded.load() == value)
        return;
    {
        // Tested again under the lock, since another thread may have changed the state after the
        // first test.
        std::scoped_lock locker(Sect());
        if (fExpanded.load() == value)
            return;
        fExpanded.store(value);
    }
    RecalcSize();
    if (!value)
        return;
    // An expanded folder has its whole content sized anew, and its parents are expanded too. The
    // climb ends at a parent that is already expanded or at the topmost folder; collapsing leaves
    // the parents as they are.
    opSet(vo_AllSizeToCalc);
    if (IKDguiVarSizeFolderPtr parent = GetParent())
        parent->SetExpanded(true);
}

int TKDguiVarSizeFolderBase::GetCount() const
{
    std::scoped_lock locker(Sect());
    return int(fChild.size());
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeFolderBase::GetItem(int index) const
{
    std::scoped_lock locker(Sect());
    // An index out of range throws std::out_of_range, a negative one included, since it becomes a
    // huge unsigned value.
    return fChild.at(size_t(index));
}

std::vector<IKDguiVarSizeItemBasePtr> TKDguiVarSizeFolderBase::Enum() const
{
    std::scoped_lock locker(Sect());
    // Returns a copy, so the caller can go through the children without the lock while others are
    // inserted, and its pointers keep the children alive.
    return fChild;
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeFolderBase::lastElement() const
{
    std::scoped_lock locker(Sect());
    return fChild.empty() ? nullptr : fChild.back();
}

bool TKDguiVarSizeFolderBase::AllSizeToCalc() const
{
    return opTest(vo_AllSizeToCalc);
}

void TKDguiVarSizeFolderBase::RecalcAllSize()
{
    IKDguiVarSizeFolderPtr parent;
    {
        std::scoped_lock locker(Sect());
        // Before initialization nothing is marked and the parent is not told.
        if (fOps & varOpBit(vo_notInit))
            return;
        fOps |= varOpBit(vo_AllSizeToCalc);
        parent = fParent.lock();
    }
    // The parent is called after the lock taken here is released. It has to know, because it could
    // otherwise be kept whole in the next pass without this folder being visited.
    if (parent)
        parent->childSizeToCalc(this);
}

void TKDguiVarSizeFolderBase::childSizeToCalc(TKDguiVarSizeItemBase* child)
{
    IKDguiVarSizeFolderPtr parent;
    {
        std::scoped_lock locker(Sect());
        // Noted even before initialization, so that the first layout knows of the change.
        noteChangedChild(child);
        if (fOps & varOpBit(vo_notInit))
            return;
        // Sets the mark for something inside only; fOwnSizeToCalc stays as it is, so this folder's
        // own header can still be kept while its children are walked.
        fOps |= varOpBit(vo_SizeToCalc);
        parent = fParent.lock();
    }
    if (parent)
        parent->childSizeToCalc(this);
}

void TKDguiVarSizeFolderBase::keepSizeWalked()
{
    std::scoped_lock locker(Sect());
    // If the folder's own size is due as well, the mark has to stay until SizeCalcDone.
    if (!fOwnSizeToCalc)
        fOps &= TKDguiVarOps(~varOpBit(vo_SizeToCalc));
}

bool TKDguiVarSizeFolderBase::ChildOrSelfSizeToCalc() const
{
    // Both bits are tested on one load, so they belong to the same moment although no lock is
    // taken.
    return (fOps.load() & (varOpBit(vo_SizeToCalc) | varOpBit(vo_AllSizeToCalc))) != 0;
}

void TKDguiVarSizeFolderBase::ContentUpdate(bool keepSize)
{
    // The children are told to keep their size whatever the caller asked; keepSize applies to the
    // folder itself.
    for (const IKDguiVarSizeItemBasePtr& child : Enum())
        child->ContentUpdate(true);
    TKDguiVarSizeItemBase::ContentUpdate(keepSize);
}

// ---------------------------------------------------------------------------
// Order and lookups

TKDguiVarCompare TKDguiVarSizeFolderBase::comparer()
{
    // elementByID calls this while it holds Sect(), so the lock must be one that the same thread
    // can take again.
    std::scoped_lock locker(Sect());
    if (!fCompare)
        fCompare = compareIDfunc(fSortMode);
    return fCompare;
}

void TKDguiVarSizeFolderBase::SetItemsSortMode(TKDguiVarSortMode mode)
{
    std::scoped_lock locker(Sect());
    // Setting the mode in force is harmless even with children: feeds set it
    // for every picture they add.
    if (mode == fSortMode)
        return;
    // The children were inserted in the order of the old mode, and a binary search with another
    // comparison would miss them.
    if (!fChild.empty())
        raiseError(QStringLiteral("TKDguiVarSizeFolderBase.SetSortMode: can't be changed when children already present"));
    fSortMode = mode;
    // comparer() builds the function for the new mode at its next call.
    fCompare = nullptr;
}

TKDguiVarSortMode TKDguiVarSizeFolderBase::GetItemsSortMode() const
{
    std::scoped_lock locker(Sect());
    return fSortMode;
}

// Binary search by ID. When nothing is found, index receives the place where the ID would have to
// be inserted: among a, c, e the ID d gives 2. The create methods rely on this to keep fChild
// sorted.
IKDguiVarSizeItemBasePtr TKDguiVarSizeFolderBase::elementByID(const QString& id, int* index, TKDguiVarFind find)
{
    std::scoped_lock locker(Sect());
    const TKDguiVarCompare compare = comparer();
    int lo = 0, hi = int(fChild.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int c = compare(fChild[size_t(mid)]->GetID(), id);
        if (c == 0) {
            if (index)
                *index = mid;
            return fChild[size_t(mid)];
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (index)
        *index = lo;
    // Creating is up to the callers, so a missing ID raises an error here for the other modes too.
    if (find != vf_optional)
        raiseError(QStringLiteral("TKDguiVarSizeFolderBase.elementByID: element ") + quoted(id) +
                   QStringLiteral(" not found"));
    return nullptr;
}

// Goes down one path part at a time, starting from this folder; an empty path returns the folder
// itself. A missing part gives null, an error or a new folder, depending on find. Blanks around a
// part and doubled separators are dropped, so "a // b" is the same as "a/b".
IKDguiVarSizeFolderPtr TKDguiVarSizeFolderBase::folderByPath(const QString& path, TKDguiVarFind find)
{
    std::scoped_lock locker(Sect());
    IKDguiVarSizeFolderPtr folder = sharedFolder();
    QString rest = cleanPath(path);
    while (!rest.isEmpty()) {
        // A folder is initialized before its children are searched, since the search looks only at
        // the children present.
        if (!folder->IsInitialized())
            folder->InitializationEnd();
        const qsizetype sep = rest.indexOf(QLatin1Char('/'));
        const QString part = sep < 0 ? rest : rest.left(sep).trimmed();
        rest = sep < 0 ? QString() : cleanPath(rest.mid(sep + 1));
        int index = 0;
        IKDguiVarSizeItemBasePtr element = folder->elementByID(part, &index, vf_optional);
        if (!element) {
            if (find == vf_optional)
                return nullptr;
            if (find == vf_required)
                raiseError(QStringLiteral("TKDguiVarSizeFolderBase.folderByPath: element ") + quoted(part) +
                           QStringLiteral(" not found"));
            // index still holds the insertion place that elementByID returned for this part.
            folder = folder->onCreateFolder(index, part);
            continue;
        }
        // An item in the middle of the path can't be entered, so this raises an error even in the
        // mode that creates missing parts.
        if (!element->asFolder()) {
            if (find == vf_optional)
                return nullptr;
            raiseError(QStringLiteral("TKDguiVarSizeFolderBase.folderByPath: element ") + quoted(part) +
                       QStringLiteral(" exists but it is not a folder"));
        }
        // The cast is valid because asFolder() was tested above.
        folder = std::static_pointer_cast<TKDguiVarSizeFolderBase>(element);
    }
    return folder;
}

IKDguiVarSizeItemPtr TKDguiVarSizeFolderBase::itemByPath(const QString& path, TKDguiVarFind find)
{
    std::scoped_lock locker(Sect());
    const QString clean = cleanPath(path);
    const qsizetype sep = clean.lastIndexOf(QLatin1Char('/'));
    const QString last = sep < 0 ? clean : clean.mid(sep + 1).trimmed();
    // The folder part is looked up with the same mode, so creating an item also creates its
    // missing folders. For "a/b/c" the folder is "a/b" and the item "c"; without a separator the
    // folder is this one.
    IKDguiVarSizeFolderPtr folder = folderByPath(sep < 0 ? QString() : clean.left(sep), find);
    if (!folder)
        return nullptr;
    if (!folder->IsInitialized())
        folder->InitializationEnd();
    int index = 0;
    IKDguiVarSizeItemBasePtr element = folder->elementByID(last, &index, vf_optional);
    if (!element) {
        if (find == vf_optional)
            return nullptr;
        if (find == vf_required)
            raiseError(QStringLiteral("TKDguiVarSizeFolderBase.itemByPath: element ") + quoted(last) +
                       QStringLiteral(" not found"));
        element = folder->onCreateItem(index, last);
    }
    // Also covers an element made just above, since the creating hook may be overridden.
    if (!element->asItem()) {
        if (find == vf_optional)
            return nullptr;
        raiseError(QStringLiteral("TKDguiVarSizeFolderBase.itemByPath: element ") + quoted(last) +
                   QStringLiteral(" exists but it is not an item"));
    }
    return std::static_pointer_cast<TKDguiVarSizeItem>(element);
}

// The last part may name a folder or an item, and either is returned.
IKDguiVarSizeItemBasePtr TKDguiVarSizeFolderBase::elementByPath(const QString& path, TKDguiVarFind find)
{
    std::scoped_lock locker(Sect());
    const QString clean = cleanPath(path);
    const qsizetype sep = clean.lastIndexOf(QLatin1Char('/'));
    if (sep < 0)
        return elementByID(clean, nullptr, find);
    IKDguiVarSizeFolderPtr folder = folderByPath(clean.left(sep), find);
    if (!folder)
        return nullptr;
    if (!folder->IsInitialized())
        folder->InitializationEnd();
    return folder->elementByID(clean.mid(sep + 1).trimmed(), nullptr, find);
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeFolderBase::elementByData(const void* data)
{
    // Depth first, comparing pointers only: a child is tested before its own content and the first
    // match wins. A null pointer matches the first element that has no data.
    for (const IKDguiVarSizeItemBasePtr& child : Enum()) {
        if (child->GetData() == data)
            return child;
        if (TKDguiVarSizeFolderBase* folder = child->asFolder())
            if (IKDguiVarSizeItemBasePtr found = folder->elementByData(data))
                return found;
    }
    return nullptr;
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeFolderBase::onCreateItem(int index, const QString& id)
{
    IKDguiVarSizeItemBasePtr element = onCreateItemObject(sharedFolder(), id);
    std::scoped_lock locker(Sect());
    // index must be the insertion place for this ID in the current list. Any other place breaks
    // the order that elementByID needs.
    fChild.insert(fChild.begin() + index, element);
    // A new element changes the lines from its place on, even before it
    // asks for its size.
    noteChangedChild(element.get());
    return element;
}

IKDguiVarSizeFolderPtr TKDguiVarSizeFolderBase::onCreateFolder(int index, const QString& id)
{
    IKDguiVarSizeFolderPtr folder = onCreateFolderObject(sharedFolder(), id);
    std::scoped_lock locker(Sect());
    fChild.insert(fChild.begin() + index, folder);
    noteChangedChild(folder.get());
    return folder;
}

void TKDguiVarSizeFolderBase::noteChangedChild(TKDguiVarSizeItemBase* child)
{
    // The flag in the child keeps it from being listed twice, without a search of the list. The
    // callers hold Sect().
    if (!child || child->fNotedInParent)
        return;
    child->fNotedInParent = true;
    fChildChanged.push_back(child);
}

std::vector<IKDguiVarSizeItemBasePtr> TKDguiVarSizeFolderBase::EnumForLayout(bool keepLines, int& first)
{
    std::scoped_lock locker(Sect());
    std::vector<TKDguiVarSizeItemBase*> changed;
    // The list is emptied and the flags are cleared together, so a change reported after this call
    // is noted for the next pass. This happens without kept lines as well, since the caller then
    // walks all the children.
    changed.swap(fChildChanged);
    for (TKDguiVarSizeItemBase* child : changed)
        child->fNotedInParent = false;
    first = keepLines ? keptLinesLocked(changed) : 0;
    return std::vector<IKDguiVarSizeItemBasePtr>(fChild.begin() + first, fChild.end());
}

// The children before the first changed one keep their places; the line of
// the last of them is walked again, since the elements after it may join it.
// The kept children must be those the last pass placed, in the same order.
int TKDguiVarSizeFolderBase::keptLinesLocked(const std::vector<TKDguiVarSizeItemBase*>& changed)
{
    // Say ten children stand in lines of four, four and two, and one is appended at index 10: the
    // last kept child is 9 and its line starts at 8, so the walk begins there. If child 8 changes
    // instead, the last kept is 7 and the walk begins at 4, because the changed child may now fit
    // on that line.
    int firstChanged = int(fChild.size());
    for (TKDguiVarSizeItemBase* child : changed) {
        int index = 0;
        // A changed child that its ID no longer leads to makes the indexes unreliable, so nothing
        // is kept.
        if (elementByID(child->GetID(), &index, vf_optional).get() != child)
            return 0;
        firstChanged = std::min(firstChanged, index);
    }
    const int lastKept = firstChanged - 1;
    // The last kept child must have the same place in both orders; otherwise the index does not
    // match the present list and the whole level is walked.
    if (lastKept < 1 || lastKept >= int(fChildYpos.size()) || fChildYpos[size_t(lastKept)] != fChild[size_t(lastKept)].get())
        return 0;
    const double key = fChildYpos[size_t(lastKept)]->FinalViewYposition();
    const auto lineStart =
        std::lower_bound(fChildYpos.begin(), fChildYpos.begin() + lastKept, key,
                         [](const TKDguiVarSizeItemBase* el, double pos) { return el->FinalViewYposition() < pos; });
    const int first = int(lineStart - fChildYpos.begin());
    // A start in the first line saves nothing and counts as no kept lines. The sizing rectangle is
    // required because the layout pass reads it to find where the line begins.
    if (first < 1 || fChildYpos[size_t(first)] != fChild[size_t(first)].get() || !fChild[size_t(first)]->IsSizeCalcRectSet())
        return 0;
    return first;
}

// ---------------------------------------------------------------------------
// Rectangles

bool TKDguiVarSizeFolderBase::footerWellSet(const QRectF& header, const QRectF& footer, bool horz) const
{
    // The footer may touch the end of the header but not start before it, measured along the
    // scroll direction and rounded.
    if (horz)
        return varRound(footer.left()) >= varRound(header.right());
    return varRound(footer.top()) >= varRound(header.bottom());
}

QRectF TKDguiVarSizeFolderBase::extentRect(const QRectF& header, const QRectF& footer, bool horz,
                                           const char* operation) const
{
    const QString op = QLatin1String(operation);
    if (varRectIsZero(footer))
        raiseError(op + QStringLiteral(": unexpected call (folderEnd not set)"));
    if (!footerWellSet(header, footer, horz))
        raiseError(op + QStringLiteral(": unexpected call (folderEnd not well set)"));
    // Runs from the start of the header to the end of the footer; across, the wider of the two
    // decides and the children are not asked. A header from 0 to 30 and a footer from 500 to 510
    // give 0 to 510.
    QRectF r = header;
    if (horz) {
        r.setRight(footer.right());
        if (footer.bottom() > r.bottom())
            r.setBottom(footer.bottom());
    } else {
        r.setBottom(footer.bottom());
        if (footer.right() > r.right())
            r.setRight(footer.right());
    }
    return r;
}

// The sizing pass and the final placement keep the same pair of rectangles
// (header, and footer while expanded) and answer the same questions of them.
QRectF TKDguiVarSizeFolderBase::rectOfType(TKDguiVarResizeType type, bool calculated, bool expanded,
                                           const QRectF& start, const QRectF& end, const char* operation) const
{
    const QString op = QLatin1String(operation);
    if (!calculated)
        raiseError(op + QStringLiteral(": unexpected call"));
    // For an expanded folder vrt_Item means the whole extent, which needs both rectangles. The
    // other two types return one of the pair and raise an error while the folder is collapsed.
    switch (type) {
    case vrt_Item:
        if (!expanded)
            return start;
        return extentRect(start, end, fbHorzList, operation);
    case vrt_FolderStart:
        if (!expanded)
            raiseError(op + QStringLiteral(": unexpected call (folderStart not set)"));
        return start;
    case vrt_FolderEnd:
        if (!expanded || varRectIsZero(end))
            raiseError(op + QStringLiteral(": unexpected call (folderEnd not set)"));
        return end;
    }
    raiseError(op + QStringLiteral(": unexpected call (rstype)"));
}

QRectF TKDguiVarSizeFolderBase::SizeCalcRect(TKDguiVarResizeType type) const
{
    return rectOfType(type, IsSizeCalcRectSet(), fDrawnExpanded, fResizeRect, fResizeRectEnd,
                      "TKDguiVarSizeFolderBase.SizeCalcRect");
}

void TKDguiVarSizeFolderBase::SetSizeCalcRect(TKDguiVarResizeType type, const QRectF& rect, bool horzList)
{
    switch (type) {
    // A collapsed folder is placed like an item, with one rectangle and no footer.
    case vrt_Item:
        fResizeRect = rect;
        markRectSet(fResizeRectCalc);
        fbHorzList = horzList;
        fDrawnExpanded = false;
        fResizeRectEnd = QRectF();
        return;
    case vrt_FolderStart:
        fResizeRect = rect;
        markRectSet(fResizeRectCalc);
        fbHorzList = horzList;
        fDrawnExpanded = true;
        // The old footer is cleared, so asking for the extent raises an error until the new footer
        // is sized.
        fResizeRectEnd = QRectF();
        return;
    case vrt_FolderEnd:
        if (!fDrawnExpanded)
            raiseError(
                QStringLiteral("TKDguiVarSizeFolderBase.SetSizeCalcRect: unexpected call (folderEnd without folderStart)"));
        fResizeRectEnd = rect;
        return;
    }
    raiseError(QStringLiteral("TKDguiVarSizeFolderBase.SetSizeCalcRect: unexpected call (rstype)"));
}

QRectF TKDguiVarSizeFolderBase::FinalViewRect(TKDguiVarResizeType type) const
{
    return rectOfType(type, IsFinalViewRectValid(), fFinalDrawnExpanded, fFinalRect, fFinalRectEnd,
                      "TKDguiVarSizeFolderBase.FinalViewRect");
}

void TKDguiVarSizeFolderBase::SetFinalViewRect(TKDguiVarResizeType type, const QRectF& rect)
{
    // Read before the new key is stored, since the parent's index compares the two to decide
    // whether the entries behind can stay.
    const double oldKey = fFinalRectTop;
    switch (type) {
    case vrt_Item:
        fFinalRect = rect;
        markRectSet(fFinalRectCalc);
        fFinalRectTop = calcPositionKey();
        fFinalDrawnExpanded = false;
        fFinalRectEnd = QRectF();
        placeInParent(oldKey);
        // Starting and ending at once empties the folder's own index, because the children of a
        // collapsed folder have no place.
        FinalViewYpositionPlaceStart();
        FinalViewYpositionPlaceEnd();
        return;
    case vrt_FolderStart:
        // The old footer is not cleared here, unlike in SetSizeCalcRect. With the new header
        // ending at 30 and the old footer starting at 500 the rectangles stay valid during the
        // pass; with a header ending at 520 they become invalid until the footer is placed.
        fFinalRect = rect;
        fFinalRectTop = calcPositionKey();
        fFinalDrawnExpanded = true;
        // Until its footer is placed, the folder is neither painted nor hit.
        fFinalRectCalc.store(!varRectIsZero(fFinalRectEnd) && footerWellSet(fFinalRect, fFinalRectEnd, fbHorzList));
        placeInParent(oldKey);
        // The index stays open from here to vrt_FolderEnd, and the children are entered in
        // between.
        FinalViewYpositionPlaceStart();
        return;
    case vrt_FolderEnd:
        if (!fFinalDrawnExpanded)
            raiseError(
                QStringLiteral("TKDguiVarSizeFolderBase.SetFinalViewRect: unexpected call (folderEnd without folderStart)"));
        fFinalRectEnd = rect;
        markRectSet(fFinalRectCalc);
        FinalViewYpositionPlaceEnd();
        return;
    }
    raiseError(QStringLiteral("TKDguiVarSizeFolderBase.SetFinalViewRect: unexpected call (rstype)"));
}

// Confirms the present rectangles without changing them. The placement still runs, with equal old
// and new keys, so an unmoved entry keeps its place and the cursors advance as if the folder had
// been placed anew.
void TKDguiVarSizeFolderBase::ValidateFinalViewRect(TKDguiVarResizeType type)
{
    switch (type) {
    case vrt_Item:
        if (fFinalDrawnExpanded)
            raiseError(QStringLiteral("TKDguiVarSizeFolderBase.ValidateFinalViewRect: unexpected call"));
        placeInParent(fFinalRectTop);
        fFinalRectEnd = QRectF();
        fFinalDrawnExpanded = false;
        return;
    case vrt_FolderStart:
        if (!fFinalDrawnExpanded)
            raiseError(QStringLiteral("TKDguiVarSizeFolderBase.ValidateFinalViewRect: unexpected call (2)"));
        placeInParent(fFinalRectTop);
        // A placement already running keeps its cursor; SetFinalViewRect would set it back to 0.
        if (!IsPlacementRunning())
            FinalViewYpositionPlaceStart();
        return;
    case vrt_FolderEnd:
        if (!fFinalDrawnExpanded)
            raiseError(QStringLiteral("TKDguiVarSizeFolderBase.ValidateFinalViewRect: unexpected call (3)"));
        FinalViewYpositionPlaceEnd();
        return;
    }
    raiseError(QStringLiteral("TKDguiVarSizeFolderBase.ValidateFinalViewRect: unexpected call (rstype)"));
}

void TKDguiVarSizeFolderBase::SizeCalcDone(TKDguiVarResizeType type)
{
    // The flags are cleared with the header and not with the footer, so a change reported while
    // the children are being placed is not lost.
    if (type == vrt_FolderEnd)
        return;
    opsClear(varOpBit(vo_SizeToCalc) | varOpBit(vo_AllSizeToCalc));
    fOwnSizeToCalc.store(false);
}

bool TKDguiVarSizeFolderBase::IsViewRectVisible(const QRectF& viewRect, TKDguiVarResizeType type) const
{
    if (!IsFinalViewRectValid())
        return false;
    const QRectF r = FinalViewRect(type);
    // An empty rectangle would intersect nothing, so it is reported as visible without the test.
    if (type == vrt_Item && varRectEmpty(r))
        return true;
    return varRectIntersects(r, viewRect);
}

bool TKDguiVarSizeFolderBase::FinalViewYpositionOk(double position) const
{
    if (!fFinalDrawnExpanded)
        return fFinalRectTop == position;
    // An expanded folder covers the range from its key to the end of its footer, both included. A
    // collapsed one answers only for its exact key.
    const double end = fbHorzList ? fFinalRectEnd.right() : fFinalRectEnd.bottom();
    return position >= fFinalRectTop && position <= end;
}

// A collapsed folder is hit itself, while an expanded one passes the point on to its children. A
// point that no child takes, such as one on the header, gives false.
bool TKDguiVarSizeFolderBase::elementByMousePos(const QPointF& position, TKDguiVarThumbInfo& info)
{
    if (!IsFinalViewRectValid())
        return false;
    const QRectF extent = FinalViewRect(vrt_Item);
    if (!varRectContains(extent, position))
        return false;
    if (!fFinalDrawnExpanded) {
        info.ptMouse = position;
        info.ptLocal = position - extent.topLeft();
        info.itemRect = extent;
        info.item = shared_from_this();
        return true;
    }
    const double pos = fbHorzList ? position.x() : position.y();
    const int last = lastItemLocatedAtYposition(pos);
    // The index only narrows the candidates; each child tests the point against its own extent.
    for (int i = firstItemLocatedAtYposition(pos); i <= last && i < int(fChildYpos.size()); ++i)
        if (fChildYpos[size_t(i)]->elementByMousePos(position, info))
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Events travelling upwards

void TKDguiVarSizeFolderBase::invalidateUp(const QRectF& rect)
{
    IKDguiVarSizeFolderPtr parent;
    {
        std::scoped_lock locker(Sect());
        // The climb ends at the first folder without usable rectangles, so the folders above are
        // not asked to repaint.
        if (!rectsUsable())
            return;
        parent = fParent.lock();
    }
    if (parent)
        parent->invalidateUp(rect);
}

// The event climbs in any case, but the rectangle counts as valid only if every folder on the way
// has a sizing rectangle. The topmost folder thus learns of the focus even when there is no place
// to show. The three notifications below combine the flag in the same way.
void TKDguiVarSizeFolderBase::focusUp(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool rectValid)
{
    IKDguiVarSizeFolderPtr parent;
    bool valid;
    {
        std::scoped_lock locker(Sect());
        parent = fParent.lock();
        valid = rectValid && IsSizeCalcRectSet();
    }
    if (parent)
        parent->focusUp(element, rect, valid);
}

void TKDguiVarSizeFolderBase::onItemBitmapLoaded(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect,
                                                 bool rectValid)
{
    IKDguiVarSizeFolderPtr parent;
    bool valid;
    {
        std::scoped_lock locker(Sect());
        parent = fParent.lock();
        valid = rectValid && IsSizeCalcRectSet();
    }
    if (parent)
        parent->onItemBitmapLoaded(element, rect, valid);
}

void TKDguiVarSizeFolderBase::onItemSelectedChanged(const IKDguiVarSizeItemBasePtr& item, const QRectF& rect,
                                                    bool value, bool rectValid)
{
    IKDguiVarSizeFolderPtr parent;
    bool valid;
    {
        std::scoped_lock locker(Sect());
        parent = fParent.lock();
        valid = rectValid && IsSizeCalcRectSet();
    }
    if (parent)
        parent->onItemSelectedChanged(item, rect, value, valid);
}

void TKDguiVarSizeFolderBase::onItemCurrentChanged(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect,
                                                   bool value, bool rectValid)
{
    IKDguiVarSizeFolderPtr parent;
    bool valid;
    {
        std::scoped_lock locker(Sect());
        parent = fParent.lock();
        valid = rectValid && IsSizeCalcRectSet();
    }
    if (parent)
        parent->onItemCurrentChanged(element, rect, value, valid);
}

void TKDguiVarSizeFolderBase::onItemClick(const IKDguiVarSizeItemBasePtr& element)
{
    // Passed on unchanged; a folder without a parent ends the climb here.
    if (IKDguiVarSizeFolderPtr parent = GetParent())
        parent->onItemClick(element);
}

void TKDguiVarSizeFolderBase::onAskGuiOp(const IKDguiVarSizeItemBasePtr& element)
{
    if (IKDguiVarSizeFolderPtr parent = GetParent())
        parent->onAskGuiOp(element);
}

void TKDguiVarSizeFolderBase::onCancelGuiOp(const IKDguiVarSizeItemBasePtr& element)
{
    if (IKDguiVarSizeFolderPtr parent = GetParent())
        parent->onCancelGuiOp(element);
}

TKDguiVarCompare TKDguiVarSizeFolderBase::compareIDfunc(TKDguiVarSortMode mode)
{
    // The question goes up to the topmost folder, so one override there decides the order for the
    // whole tree; mode remains that of the folder that asked.
    if (IKDguiVarSizeFolderPtr parent = GetParent())
        return parent->compareIDfunc(mode);
    return varNaturalCompare(mode);
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeFolderBase::onCreateItemObject(const IKDguiVarSizeFolderPtr& parent,
                                                                      const QString& id)
{
    // The topmost folder chooses the class of the new object, while parent stays the folder in
    // which it is created, not the one being asked. onCreateFolderObject works alike.
    if (IKDguiVarSizeFolderPtr up = GetParent())
        return up->onCreateItemObject(parent, id);
    return std::make_shared<TKDguiVarSizeItem>(parent, id);
}

IKDguiVarSizeFolderPtr TKDguiVarSizeFolderBase::onCreateFolderObject(const IKDguiVarSizeFolderPtr& parent,
                                                                      const QString& id)
{
    if (IKDguiVarSizeFolderPtr up = GetParent())
        return up->onCreateFolderObject(parent, id);
    return std::make_shared<TKDguiVarSizeFolder>(parent, id);
}

double TKDguiVarSizeFolderBase::spacesCalcWidth()
{
    // Answered by the topmost folder; 0 holds if nothing overrides it there.
    if (IKDguiVarSizeFolderPtr parent = GetParent())
        return parent->spacesCalcWidth();
    return 0;
}
