#pragma once
// TOwnerList<T>: a list of objects of class T that, when built to own them,
// frees an item when it is removed, deleted, replaced or cleared and every
// item when the list ends. Extract hands an item back without freeing it. A
// list built without ownership (a working list over objects owned elsewhere)
// never frees anything. Subclasses give typed catalogue record lists.
//
// The work is done once for every item type by TOwnerListBase over untyped
// pointers; the template only adds the types.

#include "foundation/lists/ListBase.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class TOwnerListBase {
public:
    using TDeleter = void (*)(void*);

    TOwnerListBase(const TOwnerListBase&) = delete;
    TOwnerListBase& operator=(const TOwnerListBase&) = delete;

    int Count() const { return int(fItems.size()); }
    bool OwnsObjects() const { return fOwnsObjects; }
    void SetOwnsObjects(bool value) { fOwnsObjects = value; }
    int Capacity() const { return int(fItems.capacity()); }
    void SetCapacity(int value);
    void Delete(int index);
    void DeleteRange(int AIndex, int ACount);
    void Clear();
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    void Reverse();
    void TrimExcess();

protected:
    using TNotify = void (*)(const TOwnerListBase* self, void* item, TCollectionNotification action);

    TOwnerListBase(bool ownsObjects, TDeleter deleter, TNotify notify);
    ~TOwnerListBase();

    void* itemAt(int index) const;
    void setItemAt(int index, void* item);
    int addItem(void* item);
    void insertItems(int index, const std::vector<void*>& items);
    int indexOfItem(const void* item, bool fromEnd) const;
    void* extractAt(int index);
    // Frees the item when owned: after the change event has been heard.
    void dropItem(void* item, TCollectionNotification action);

    std::vector<void*> fItems;

private:
    bool fOwnsObjects;
    TDeleter fDeleter;
    TNotify fNotify;
};

template <class T>
class TOwnerList : public TOwnerListBase {
    static_assert(std::is_class_v<T>, "TOwnerList holds objects of a class");

public:
    explicit TOwnerList(bool AOwnsObjects) : TOwnerListBase(AOwnsObjects, &deleteItem, &notifyItem) {}
    TOwnerList(TComparer<T*> AComparer, bool AOwnsObjects) : TOwnerList(AOwnsObjects)
    {
        fComparer = std::move(AComparer);
    }
    TOwnerList(const std::vector<T*>& arr, bool AOwnsObjects) : TOwnerList(AOwnsObjects) { AddRange(arr); }
    virtual ~TOwnerList() = default;

    T* GetItem(int index) const { return static_cast<T*>(itemAt(index)); }
    T* operator[](int index) const { return GetItem(index); }
    // Replaces the item; an owning list frees the one replaced.
    void SetItem(int index, T* value) { setItemAt(index, value); }
    T* First() const { return GetItem(0); }
    T* Last() const { return GetItem(Count() - 1); }

    int Add(T* value) { return addItem(value); }
    // Takes the object over: the list must own its items.
    int Add(std::unique_ptr<T> value)
    {
        const int index = addItem(value.get());
        value.release();
        return index;
    }
    void AddRange(const std::vector<T*>& Values) { Insert(Count(), Values); }
    void Insert(int index, T* value) { insertItems(index, {value}); }
    void Insert(int index, const std::vector<T*>& Values)
    {
        insertItems(index, std::vector<void*>(Values.begin(), Values.end()));
    }
    // Removes (and, when owning, frees) the first equal item; its former index or -1.
    int Remove(T* value)
    {
        const int index = IndexOf(value);
        if (index >= 0)
            Delete(index);
        return index;
    }
    // Removes the first equal item without freeing it; nullptr when absent.
    T* Extract(T* value)
    {
        const int index = IndexOf(value);
        return index < 0 ? nullptr : static_cast<T*>(extractAt(index));
    }
    std::unique_ptr<T> ExtractAt(int index) { return std::unique_ptr<T>(static_cast<T*>(extractAt(index))); }

    int IndexOf(const T* value) const
    {
        if (!fComparer)
            return indexOfItem(value, false);
        for (int i = 0; i < Count(); ++i) {
            if (fComparer(GetItem(i), const_cast<T*>(value)) == 0)
                return i;
        }
        return -1;
    }
    int LastIndexOf(const T* value) const
    {
        if (!fComparer)
            return indexOfItem(value, true);
        for (int i = Count() - 1; i >= 0; --i) {
            if (fComparer(GetItem(i), const_cast<T*>(value)) == 0)
                return i;
        }
        return -1;
    }
    bool Contains(const T* value) const { return IndexOf(value) >= 0; }

    void Sort() { Sort(fComparer ? fComparer : TComparer<T*>(&listdetail::defaultCompare<T*>)); }
    void Sort(const TComparer<T*>& AComparer)
    {
        std::sort(fItems.begin(), fItems.end(), [&](void* a, void* b) {
            return AComparer(static_cast<T*>(a), static_cast<T*>(b)) < 0;
        });
    }

    void SetOnNotify(TListNotifyEvent<T*> value) { fOnNotify = std::move(value); }
    TListNotifyEvent<T*> GetOnNotify() const { return fOnNotify; }

    std::vector<T*> ToArray() const
    {
        std::vector<T*> items;
        items.reserve(fItems.size());
        for (void* p : fItems)
            items.push_back(static_cast<T*>(p));
        return items;
    }
    // The items as an array that the list keeps until the next call,
    // ArrayClearRef or the list's end; the items stay owned by the list.
    const std::vector<T*>& ToArrayKeepRef()
    {
        fTmpArrKeepRef = ToArray();
        return fTmpArrKeepRef;
    }
    void ArrayClearRef() { std::vector<T*>().swap(fTmpArrKeepRef); }

    // Range-for over the items; the list must not change meanwhile.
    class const_iterator {
    public:
        explicit const_iterator(std::vector<void*>::const_iterator it) : fIt(it) {}
        T* operator*() const { return static_cast<T*>(*fIt); }
        const_iterator& operator++()
        {
            ++fIt;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return fIt != other.fIt; }

    private:
        std::vector<void*>::const_iterator fIt;
    };
    const_iterator begin() const { return const_iterator(fItems.begin()); }
    const_iterator end() const { return const_iterator(fItems.end()); }

private:
    static void deleteItem(void* item) { delete static_cast<T*>(item); }
    static void notifyItem(const TOwnerListBase* self, void* item, TCollectionNotification action)
    {
        auto list = static_cast<const TOwnerList<T>*>(self);
        if (list->fOnNotify)
            list->fOnNotify(list, static_cast<T*>(item), action);
    }

    TComparer<T*> fComparer;
    TListNotifyEvent<T*> fOnNotify;
    std::vector<T*> fTmpArrKeepRef;
};
