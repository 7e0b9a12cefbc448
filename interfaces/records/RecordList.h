#pragma once
// The records of an array answered by the order-transfer service: owned by
// whoever holds the list, freed with it, and handed on whole with Take.

#include <QList>
#include <utility>

template <class T>
class TRecordList {
public:
    using const_iterator = typename QList<T*>::const_iterator;

    TRecordList() = default;
    // Takes ownership of the items.
    explicit TRecordList(QList<T*> items) : fItems(std::move(items)) {}
    ~TRecordList() { qDeleteAll(fItems); }
    TRecordList(TRecordList&& other) noexcept : fItems(std::exchange(other.fItems, {})) {}
    TRecordList& operator=(TRecordList&& other) noexcept
    {
        if (this != &other) {
            qDeleteAll(fItems);
            fItems = std::exchange(other.fItems, {});
        }
        return *this;
    }
    TRecordList(const TRecordList&) = delete;
    TRecordList& operator=(const TRecordList&) = delete;

    qsizetype size() const { return fItems.size(); }
    bool isEmpty() const { return fItems.isEmpty(); }
    T* at(qsizetype i) const { return fItems.at(i); }
    T* operator[](qsizetype i) const { return fItems.at(i); }
    const_iterator begin() const { return fItems.cbegin(); }
    const_iterator end() const { return fItems.cend(); }
    const QList<T*>& items() const { return fItems; }
    // Hands every item to the caller, who frees them; the list is left empty.
    QList<T*> Take() { return std::exchange(fItems, {}); }

private:
    QList<T*> fItems;
};
