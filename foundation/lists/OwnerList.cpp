/*
 * Keeps an ordered array of untyped pointers and does the list work on which the typed template
 * builds. Two function pointers given at construction supply what depends on the item's class: one
 * frees an item, the other reports a change. Index arguments are checked before the array is
 * touched, and changes are reported only after it has been altered, so a handler finds the list in
 * its new state.
 */
#include "foundation/lists/OwnerList.h"

#include <algorithm>

namespace listdetail {

void checkIndex(long long index, long long count)
{
    if (index < 0 || index >= count)
        throw EArgumentOutOfRange(QStringLiteral("Argument out of range: index ") + QString::number(index)
                                  + QStringLiteral(", count ") + QString::number(count));
}

void checkRange(long long index, long long n, long long count)
{
    // The sum is made in long long, so two large int arguments cannot wrap round. Length 0 at
    // index 0 passes with count 0, which lets Clear run on an empty list.
    if (index < 0 || n < 0 || index + n > count)
        throw EArgumentOutOfRange(QStringLiteral("Argument out of range: index ") + QString::number(index)
                                  + QStringLiteral(", length ") + QString::number(n) + QStringLiteral(", count ")
                                  + QString::number(count));
}

} // namespace listdetail

TOwnerListBase::TOwnerListBase(bool ownsObjects, TDeleter deleter, TNotify notify)
    : fOwnsObjects(ownsObjects), fDeleter(deleter), fNotify(notify)
{
}

TOwnerListBase::~TOwnerListBase()
{
    // No change events while the list ends: their handlers may be gone.
    if (fOwnsObjects) {
        // Calls the deleter directly: the derived part, where the template keeps its handler, is
        // already destroyed here.
        for (void* item : fItems)
            fDeleter(item);
    }
}

void* TOwnerListBase::itemAt(int index) const
{
    listdetail::checkIndex(index, Count());
    return fItems[size_t(index)];
}

void TOwnerListBase::dropItem(void* item, TCollectionNotification action)
{
    fNotify(this, item, action);
    // A null item is reported but not freed.
    if (fOwnsObjects && action == cnRemoved && item)
        fDeleter(item);
}

void TOwnerListBase::setItemAt(int index, void* item)
{
    listdetail::checkIndex(index, Count());
    void* old = std::exchange(fItems[size_t(index)], item);
    // Putting the same pointer back must not free it, since the slot still holds it; only cnAdded
    // is reported then.
    if (old != item)
        dropItem(old, cnRemoved);
    fNotify(this, item, cnAdded);
}

int TOwnerListBase::addItem(void* item)
{
    fItems.push_back(item);
    fNotify(this, item, cnAdded);
    return Count() - 1;
}

void TOwnerListBase::insertItems(int index, const std::vector<void*>& items)
{
    // One past the end is allowed for appending: with 3 items, index 3 passes and 4 is refused.
    listdetail::checkIndex(index, Count() + 1);
    fItems.insert(fItems.begin() + index, items.begin(), items.end());
    for (void* item : items)
        fNotify(this, item, cnAdded);
}

int TOwnerListBase::indexOfItem(const void* item, bool fromEnd) const
{
    if (fromEnd) {
        // Testing before the decrement ends the unsigned count after slot 0 and skips an empty
        // list.
        for (size_t i = fItems.size(); i-- > 0;) {
            if (fItems[i] == item)
                return int(i);
        }
        return -1;
    }
    auto it = std::find(fItems.begin(), fItems.end(), item);
    return it == fItems.end() ? -1 : int(it - fItems.begin());
}

void* TOwnerListBase::extractAt(int index)
{
    listdetail::checkIndex(index, Count());
    void* item = fItems[size_t(index)];
    fItems.erase(fItems.begin() + index);
    fNotify(this, item, cnExtracted);
    return item;
}

void TOwnerListBase::Delete(int index)
{
    DeleteRange(index, 1);
}

void TOwnerListBase::DeleteRange(int AIndex, int ACount)
{
    listdetail::checkRange(AIndex, ACount, Count());
    // The pointers are copied out because erase drops them from the array before they are reported
    // and freed.
    std::vector<void*> removed(fItems.begin() + AIndex, fItems.begin() + AIndex + ACount);
    fItems.erase(fItems.begin() + AIndex, fItems.begin() + AIndex + ACount);
    for (void* item : removed)
        dropItem(item, cnRemoved);
}

void TOwnerListBase::Clear()
{
    DeleteRange(0, Count());
    // Erasing keeps the capacity; swapping with a new vector gives it up.
    std::vector<void*>().swap(fItems);
}

void TOwnerListBase::SetCapacity(int value)
{
    value = std::max(value, 0);
    if (value < Count())
        DeleteRange(value, Count() - value);
    // reserve never shrinks, so the excess is released first and the wanted room reserved again.
    if (size_t(value) < fItems.capacity())
        fItems.shrink_to_fit();
    fItems.reserve(size_t(value));
}

void TOwnerListBase::Exchange(int Index1, int Index2)
{
    listdetail::checkIndex(Index1, Count());
    listdetail::checkIndex(Index2, Count());
    std::swap(fItems[size_t(Index1)], fItems[size_t(Index2)]);
}

void TOwnerListBase::Move(int CurIndex, int NewIndex)
{
    listdetail::checkIndex(CurIndex, Count());
    listdetail::checkIndex(NewIndex, Count());
    // Rotating shifts the items in between by one place: Move(0, 2) turns A B C D into B C A D,
    // and Move(3, 1) gives A D B C.
    if (CurIndex < NewIndex)
        std::rotate(fItems.begin() + CurIndex, fItems.begin() + CurIndex + 1, fItems.begin() + NewIndex + 1);
    else if (NewIndex < CurIndex)
        std::rotate(fItems.begin() + NewIndex, fItems.begin() + CurIndex, fItems.begin() + CurIndex + 1);
}

void TOwnerListBase::Reverse()
{
    std::reverse(fItems.begin(), fItems.end());
}

void TOwnerListBase::TrimExcess()
{
    fItems.shrink_to_fit();
}
