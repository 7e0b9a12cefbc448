/*
 * Keeps the items in a std::vector behind the interfaces. Positional inserts end in the vector
 * form of InsertRange and removals in DeleteRange, while Add, SetItem and Extract touch the vector
 * themselves. The vector is changed first and the handler called afterwards, so a handler sees the
 * list as it is after the operation. Exchange, Move, Reverse, Sort and growth through SetCount
 * call no handler. Searches use the comparer given at construction unless another is passed, and
 * the binary ones need a list already sorted in that same order.
 */
#pragma once
// TArcList<T>: a list shared between subsystems through its interfaces
// IArcList<T> (read and write) and IReadOnlyArcList<T> (read only), held by
// std::shared_ptr; it ends when the last reference goes. It never frees its
// items: object items are plain pointers owned elsewhere (ClearAndFree is the
// one exception), interface items are std::shared_ptr, values are copied.
// TArcEnumerator walks it both ways and keeps the list alive meanwhile.
//
// No lock: one thread at a time reads or changes a list; only the reference
// count is atomic, so a list may be released on another thread.

#include "foundation/lists/ListBase.h"

#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// IReadOnlyArcList names the enumerator in its return types before that class is defined; a
// shared_ptr to a merely declared class is enough there.
template <class T>
class IArcEnumerator;
template <class T>
class IArcList;

// Compares an item with a key of another type: negative when the item sorts
// before the key, 0 when they match, positive after.
template <class T, class TKey>
class IArcComparer {
public:
    virtual ~IArcComparer() = default;
    virtual int Compare(const T& Left, const TKey& Right) const = 0;
};

// An IArcComparer over a function.
template <class T, class TKey>
class TArcComparer : public IArcComparer<T, TKey> {
public:
    // The function must not be empty: Compare calls it unchecked, and an empty std::function
    // throws std::bad_function_call.
    explicit TArcComparer(std::function<int(const T&, const TKey&)> compare) : fCompare(std::move(compare)) {}
    int Compare(const T& Left, const TKey& Right) const override { return fCompare(Left, Right); }

private:
    std::function<int(const T&, const TKey&)> fCompare;
};

template <class T>
class IReadOnlyArcList {
public:
    virtual ~IReadOnlyArcList() = default;

    virtual std::shared_ptr<IArcEnumerator<T>> GetEnumerator() const = 0;
    virtual int GetCapacity() const = 0;
    virtual int GetCount() const = 0;
    virtual T GetItem(int index) const = 0;
    virtual TListNotifyEvent<T> GetOnNotify() const = 0;
    // There is one handler per list, and this interface can replace it: setting a new one drops
    // the previous one for the holders of IArcList as well.
    virtual void SetOnNotify(TListNotifyEvent<T> value) = 0;
    virtual T First() const = 0;
    virtual T Last() const = 0;
    virtual bool Contains(const T& value) const = 0;
    virtual int IndexOf(const T& value) const = 0;
    virtual int LastIndexOf(const T& value) const = 0;
    // On a miss index is still set, to the position where Item would be inserted to keep the
    // order.
    virtual bool BinarySearch(const T& Item, int& index) const = 0;
    virtual bool BinarySearch(const T& Item, int& index, const TComparer<T>& AComparer) const = 0;
    virtual std::shared_ptr<IArcEnumerator<T>> GetArcEnumerator() const = 0;

    int Count() const { return GetCount(); }
    T operator[](int index) const { return GetItem(index); }

    // Range-for over the items by index; the list must not change meanwhile.
    class const_iterator {
    public:
        // Holds a plain pointer and no reference, so unlike TArcEnumerator it does not keep the
        // list alive during the loop.
        const_iterator(const IReadOnlyArcList* list, int index) : fList(list), fIndex(index) {}
        T operator*() const { return fList->GetItem(fIndex); }
        const_iterator& operator++()
        {
            ++fIndex;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return fIndex != other.fIndex; }

    private:
        const IReadOnlyArcList* fList;
        int fIndex;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    // The end is fixed when the loop starts: items added meanwhile are not visited, and after a
    // removal the index can run past the list.
    const_iterator end() const { return const_iterator(this, GetCount()); }
};

template <class T>
class IArcList : public IReadOnlyArcList<T> {
public:
    virtual void SetCapacity(int value) = 0;
    virtual void SetCount(int value) = 0;
    virtual void SetItem(int index, const T& value) = 0;
    virtual int Add(const T& value) = 0;
    virtual void AddRange(const std::vector<T>& Values) = 0;
    virtual void AddRange(const IReadOnlyArcList<T>& Collection) = 0;
    virtual void Insert(int index, const T& value) = 0;
    virtual void InsertRange(int index, const std::vector<T>& Values) = 0;
    virtual void InsertRange(int index, const IReadOnlyArcList<T>& Collection) = 0;
    // Returns the index the item had, or -1 when nothing matched.
    virtual int Remove(const T& value) = 0;
    virtual void Delete(int index) = 0;
    virtual void DeleteRange(int AIndex, int ACount) = 0;
    virtual T Extract(const T& value) = 0;
    virtual void Exchange(int Index1, int Index2) = 0;
    virtual void Move(int CurIndex, int NewIndex) = 0;
    virtual void Clear() = 0;
    // Frees every object item, then clears; raises when the items are no objects.
    virtual void ClearAndFree() = 0;
    virtual void Reverse() = 0;
    virtual void Sort() = 0;
    virtual void Sort(const TComparer<T>& AComparer) = 0;
    virtual void TrimExcess() = 0;
    virtual std::vector<T> ToArray() const = 0;
    // The items as an array that the list keeps: valid and unchanged until
    // the next ToArrayKeepRef or ArrayClearRef on this list, or its end.
    virtual const std::vector<T>& ToArrayKeepRef() = 0;
};

// Walks a list in both directions; every move reads the list's current count.
template <class T>
class IArcEnumerator {
public:
    virtual ~IArcEnumerator() = default;
    // The current item as an object: the pointer for object items, the
    // implementing object for interface items; raises for value items.
    virtual void* GetCurrentObject() const = 0;
    virtual bool MoveNext() = 0;
    virtual void Reset() = 0;
    virtual T GetCurrent() const = 0;
    virtual bool CurrentIsValid() const = 0;
    virtual bool MovePrevious() = 0;
    virtual bool MoveFirst() = 0;
    virtual bool MoveLast() = 0;
};

// Starts before the first item, at -1, so MoveNext must succeed before GetCurrent is used. Over
// two items MoveNext gives 0 (true), 1 (true), then 2 (false).
template <class T>
class TArcEnumerator : public IArcEnumerator<T> {
public:
    explicit TArcEnumerator(std::shared_ptr<const IReadOnlyArcList<T>> AList) : FList(std::move(AList)) {}

    void* GetCurrentObject() const override
    {
        if constexpr (listdetail::kIsObject<T>) {
            return const_cast<std::remove_const_t<std::remove_pointer_t<T>>*>(GetCurrent());
        } else if constexpr (listdetail::IsSharedPtr<T>::value) {
            return const_cast<void*>(static_cast<const void*>(GetCurrent().get()));
        } else {
            // Raised at run time and not at compile time, because a virtual method must compile
            // for value items too.
            throw EappBase(QStringLiteral("TArcEnumerator<T>.GetCurrent: T must be a class"));
        }
    }
    bool MoveNext() override
    {
        // Stops the index at the count, however often MoveNext is called after the end;
        // MovePrevious from there returns to the last item.
        if (FList->GetCount() <= FIndex)
            return false;
        ++FIndex;
        return FIndex < FList->GetCount();
    }
    void Reset() override { FIndex = -1; }
    T GetCurrent() const override { return FList->GetItem(FIndex); }
    bool CurrentIsValid() const override { return FIndex >= 0 && FIndex < FList->GetCount(); }
    bool MovePrevious() override
    {
        // At the first item the position stays, so the current item remains valid after a false
        // result.
        if (FIndex <= 0)
            return false;
        --FIndex;
        return true;
    }
    bool MoveFirst() override
    {
        // On an empty list the position is left as it was, not reset to -1.
        if (FList->GetCount() == 0)
            return false;
        FIndex = 0;
        return true;
    }
    bool MoveLast() override
    {
        if (FList->GetCount() == 0)
            return false;
        FIndex = FList->GetCount() - 1;
        return true;
    }

private:
    std::shared_ptr<const IReadOnlyArcList<T>> FList;
    int FIndex = -1;
};

template <class T>
class TArcList : public IArcList<T>, public std::enable_shared_from_this<TArcList<T>> {
public:
    TArcList() : fComparer(&listdetail::defaultCompare<T>) {}
    // An empty function is replaced by the default comparison, because the searches call fComparer
    // without testing it.
    explicit TArcList(TComparer<T> AComparer)
        : fComparer(AComparer ? std::move(AComparer) : TComparer<T>(&listdetail::defaultCompare<T>))
    {
    }
    // Both copying constructors first run the default one, so the items arrive in a complete list.
    // No handler is set yet, so none is called, and the source's comparer and handler are not
    // taken over.
    explicit TArcList(const std::vector<T>& arr) : TArcList() { AddRange(arr); }
    explicit TArcList(const IReadOnlyArcList<T>& Collection) : TArcList() { AddRange(Collection); }

    // Lists are made shared: the enumerators hold them through this reference.
    template <class... Args>
    static std::shared_ptr<TArcList<T>> Create(Args&&... args)
    {
        // GetArcEnumerator calls shared_from_this, which throws std::bad_weak_ptr for a list that
        // no shared_ptr holds, such as one on the stack.
        return std::make_shared<TArcList<T>>(std::forward<Args>(args)...);
    }

    // --- IReadOnlyArcList
    std::shared_ptr<IArcEnumerator<T>> GetEnumerator() const override { return GetArcEnumerator(); }
    int GetCapacity() const override { return int(FList.capacity()); }
    int GetCount() const override { return int(FList.size()); }
    T GetItem(int index) const override
    {
        listdetail::checkIndex(index, GetCount());
        return FList[size_t(index)];
    }
    TListNotifyEvent<T> GetOnNotify() const override { return fOnNotify; }
    void SetOnNotify(TListNotifyEvent<T> value) override { fOnNotify = std::move(value); }
    T First() const override { return GetItem(0); }
    // On an empty list this asks for index -1, which raises EArgumentOutOfRange, as First does
    // with index 0.
    T Last() const override { return GetItem(GetCount() - 1); }
    bool Contains(const T& value) const override { return IndexOf(value) >= 0; }
    // Linear search where a match means that the comparer returns 0. A comparer that looks at one
    // field therefore also decides what Contains, Remove and Extract match.
    int IndexOf(const T& value) const override
    {
        for (size_t i = 0; i < FList.size(); ++i) {
            if (fComparer(FList[i], value) == 0)
                return int(i);
        }
        return -1;
    }
    int LastIndexOf(const T& value) const override
    {
        // Tests before it decrements, so the unsigned counter ends the loop at 0 without wrapping;
        // three items are visited as 2, 1, 0.
        for (size_t i = FList.size(); i-- > 0;) {
            if (fComparer(FList[i], value) == 0)
                return int(i);
        }
        return -1;
    }
    bool BinarySearch(const T& Item, int& index) const override { return BinarySearch(Item, index, fComparer); }
    bool BinarySearch(const T& Item, int& index, const TComparer<T>& AComparer) const override
    {
        // The list item goes left and the key right, which gives the sign lowerBound expects.
        return lowerBound([&](const T& item) { return AComparer(item, Item); }, index);
    }
    std::shared_ptr<IArcEnumerator<T>> GetArcEnumerator() const override
    {
        return std::make_shared<TArcEnumerator<T>>(this->shared_from_this());
    }

    // --- IArcList
    void SetCapacity(int value) override
    {
        // A capacity below the count cuts off the last items and reports them as removed: with 5
        // items, a value of 3 calls DeleteRange(3, 2). Negative values count as 0.
        if (value < GetCount())
            DeleteRange(qMax(value, 0), GetCount() - qMax(value, 0));
        // reserve never lowers a capacity, so the surplus is given up first and the requested room
        // reserved after. shrink_to_fit is only a request, so the capacity may stay larger than
        // asked.
        if (size_t(qMax(value, 0)) < FList.capacity())
            FList.shrink_to_fit();
        FList.reserve(size_t(qMax(value, 0)));
    }
    void SetCount(int value) override
    {
        if (value < 0)
            throw EArgumentOutOfRange(QStringLiteral("Argument out of range"));
        // Shrinking reports the removed items; growing fills up with T(), a null pointer or zero
        // for example, and reports nothing.
        if (value < GetCount())
            DeleteRange(value, GetCount() - value);
        else
            FList.resize(size_t(value), T());
    }
    void SetItem(int index, const T& value) override
    {
        listdetail::checkIndex(index, GetCount());
        // The old item is held in a local, so an interface item stays alive until its removal has
        // been reported.
        T old = std::exchange(FList[size_t(index)], value);
        notify(old, cnRemoved);
        notify(value, cnAdded);
    }
    int Add(const T& value) override
    {
        FList.push_back(value);
        notify(value, cnAdded);
        // Read after the handler has run, so it is the new item's index only while handlers leave
        // the list unchanged.
        return GetCount() - 1;
    }
    void AddRange(const std::vector<T>& Values) override { InsertRange(GetCount(), Values); }
    void AddRange(const IReadOnlyArcList<T>& Collection) override { InsertRange(GetCount(), Collection); }
    void Insert(int index, const T& value) override { InsertRange(index, std::vector<T>{value}); }
    void InsertRange(int index, const std::vector<T>& Values) override
    {
        // The added 1 permits index == count, which appends: with 3 items, 0 to 3 are accepted.
        listdetail::checkIndex(index, GetCount() + 1);
        FList.insert(FList.begin() + index, Values.begin(), Values.end());
        // Runs over the caller's values and not over FList, after all of them are in place.
        for (const T& v : Values)
            notify(v, cnAdded);
    }
    void InsertRange(int index, const IReadOnlyArcList<T>& Collection) override
    {
        // Copies the items out first, so a list can be inserted into itself without being read
        // while it changes.
        std::vector<T> values;
        values.reserve(size_t(Collection.GetCount()));
        for (int i = 0; i < Collection.GetCount(); ++i)
            values.push_back(Collection.GetItem(i));
        InsertRange(index, values);
    }
    int Remove(const T& value) override
    {
        // Removes just the first match; later equal items stay.
        const int index = IndexOf(value);
        if (index >= 0)
            Delete(index);
        return index;
    }
    void Delete(int index) override { DeleteRange(index, 1); }
    void DeleteRange(int AIndex, int ACount) override
    {
        listdetail::checkRange(AIndex, ACount, GetCount());
        if (ACount == 0)
            return;
        // The items are moved out so that handlers can still receive them after the erase. From
        // [a, b, c, d], DeleteRange(1, 2) leaves [a, d] and then reports b and c.
        std::vector<T> removed(std::make_move_iterator(FList.begin() + AIndex),
                               std::make_move_iterator(FList.begin() + AIndex + ACount));
        FList.erase(FList.begin() + AIndex, FList.begin() + AIndex + ACount);
        for (const T& v : removed)
            notify(v, cnRemoved);
    }
    // Takes the first match out and hands it to the caller, reported as cnExtracted and not
    // cnRemoved, so a handler can tell the two apart. Without a match it returns T() and reports
    // nothing; for numbers that looks the same as an extracted 0.
    T Extract(const T& value) override
    {
        const int index = IndexOf(value);
        if (index < 0)
            return T();
        T item = std::move(FList[size_t(index)]);
        FList.erase(FList.begin() + index);
        notify(item, cnExtracted);
        return item;
    }
    void Exchange(int Index1, int Index2) override
    {
        listdetail::checkIndex(Index1, GetCount());
        listdetail::checkIndex(Index2, GetCount());
        std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
    }
    void Move(int CurIndex, int NewIndex) override
    {
        listdetail::checkIndex(CurIndex, GetCount());
        listdetail::checkIndex(NewIndex, GetCount());
        // NewIndex is the item's final position, and the items between shift by one. In [a, b, c,
        // d], Move(0, 2) gives [b, c, a, d] and Move(3, 1) gives [a, d, b, c]. Equal indexes
        // change nothing.
        if (CurIndex < NewIndex)
            std::rotate(FList.begin() + CurIndex, FList.begin() + CurIndex + 1, FList.begin() + NewIndex + 1);
        else if (NewIndex < CurIndex)
            std::rotate(FList.begin() + NewIndex, FList.begin() + CurIndex, FList.begin() + CurIndex + 1);
    }
    void Clear() override
    {
        DeleteRange(0, GetCount());
        // Erasing keeps the vector's memory; swapping with an empty vector releases it.
        std::vector<T>().swap(FList);
    }
    // The same pointer must not be in the list twice, as it would be deleted twice; null items do
    // no harm.
    void ClearAndFree() override
    {
        if constexpr (listdetail::kIsObject<T>) {
            // The handlers hear of removals after the items are gone: they must
            // not touch them.
            for (T item : FList)
                delete item;
            Clear();
        } else {
            throw EappBase(QStringLiteral("TArcList<T>.ClearAndFree: T must be a class"));
        }
    }
    void Reverse() override { std::reverse(FList.begin(), FList.end()); }
    void Sort() override { Sort(fComparer); }
    void Sort(const TComparer<T>& AComparer) override
    {
        // std::sort does not keep the order of equal items, and needs a comparer that orders
        // consistently. Sorting with another comparer leaves fComparer as it is, so a later search
        // without a comparer still assumes the original order.
        std::sort(FList.begin(), FList.end(), [&](const T& a, const T& b) { return AComparer(a, b) < 0; });
    }
    void TrimExcess() override { FList.shrink_to_fit(); }
    std::vector<T> ToArray() const override { return FList; }
    const std::vector<T>& ToArrayKeepRef() override
    {
        // A copy, so later changes to the list do not reach it. Interface items gain a second
        // reference here, which lasts until the copy is replaced or cleared.
        fTmpArrKeepRef = FList;
        return fTmpArrKeepRef;
    }

    // --- class only
    void ArrayClearRef() { std::vector<T>().swap(fTmpArrKeepRef); }

    // Search by a key of another type in a list sorted in the comparer's
    // order: on a match index is the first matching item, otherwise where the
    // key would be inserted.
    template <class TKey>
    bool BinarySearch(const TKey& Key, int& Index, const std::shared_ptr<IArcComparer<T, TKey>>& Comparer) const
    {
        // Comparer must not be null: it is used unchecked as soon as the list has an item.
        return lowerBound([&](const T& item) { return Comparer->Compare(item, Key); }, Index);
    }

private:
    // Halves the range and goes on to the left after a match, so it ends on the first of several
    // equal items. In [1, 3, 3, 5], key 3 gives index 1 and true, while key 4 gives index 3 and
    // false. An empty list gives 0 and false.
    template <class Cmp>
    bool lowerBound(Cmp compareWithKey, int& index) const
    {
        int lo = 0;
        int hi = GetCount() - 1;
        bool found = false;
        while (lo <= hi) {
            // Written this way because lo + hi could overflow an int in a very long list.
            const int mid = lo + (hi - lo) / 2;
            const int c = compareWithKey(FList[size_t(mid)]);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0)
                    found = true;
            }
        }
        // Items before lo sort before the key and those from lo on do not, so lo is both the first
        // match and the insertion point.
        index = lo;
        return found;
    }
    void notify(const T& item, TCollectionNotification action) const
    {
        // The handler is optional, and calling an empty std::function would throw.
        if (fOnNotify)
            fOnNotify(this, item, action);
    }

    std::vector<T> FList;
    // The copy handed out by ToArrayKeepRef; it is a member so that the returned reference stays
    // valid after the call.
    std::vector<T> fTmpArrKeepRef;
    // Set by the constructors and not changed by a method here, so the default search order stays
    // the same for the list's life.
    TComparer<T> fComparer;
    TListNotifyEvent<T> fOnNotify;
};

// Shorthands for the shared references.
template <class T>
using IArcListPtr = std::shared_ptr<IArcList<T>>;
template <class T>
using IReadOnlyArcListPtr = std::shared_ptr<IReadOnlyArcList<T>>;
