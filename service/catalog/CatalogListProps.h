#pragma once
// The stored array properties of the catalogue's parts: reading gives the
// list's records, still owned by the list; writing builds a new owning list
// of the given records and frees the old one (records taken from the old
// list itself move over unfreed).

#include "foundation/lists/OwnerList.h"

#include <QList>
#include <memory>

template <class T>
QList<T*> listItems(const TOwnerList<T>* list)
{
    QList<T*> items;
    if (!list)
        return items;
    items.reserve(list->Count());
    for (int i = 0; i < list->Count(); ++i)
        items.append((*list)[i]);
    return items;
}

template <class L, class T>
void listReplace(std::unique_ptr<L>& list, const QList<T*>& items)
{
    auto fresh = std::make_unique<L>(true);
    for (T* item : items) {
        if (!item)
            continue;
        if (list && list->IndexOf(item) >= 0)
            list->Extract(item);
        fresh->Add(item);
    }
    list = std::move(fresh);
}
