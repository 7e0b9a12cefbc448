#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// How a record takes the objects handed to its setters.

#include <QList>

#include <utility>

namespace ServiceRecordOwnership {

template <class T>
void takeOwned(T*& field, T* value)
{
    if (field == value)
        return;
    delete field;
    field = value;
    // The record frees it; an earlier owner must not.
    if (field && field->parent())
        field->setParent(nullptr);
}

template <class T>
void takeOwnedList(QList<T*>& field, const QList<T*>& value)
{
    const QList<T*> old = field;
    field = value;
    for (T* item : std::as_const(field))
        if (item && item->parent())
            item->setParent(nullptr);
    for (T* item : old)
        if (!field.contains(item))
            delete item;
}

} // namespace ServiceRecordOwnership
