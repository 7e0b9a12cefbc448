#pragma once
// TCatalogList<T>: an owning list of one kind of the shop catalogue's service
// records, in the order the catalogue added them, looked up by one integer
// field. findById answers nothing when no record matches; byId raises the
// list's own message. Lookups stop at the first match.

#include "foundation/core/AppException.h"
#include "foundation/lists/OwnerList.h"

#include <QString>
#include <QtGlobal>

template <class T>
class TCatalogList : public TOwnerList<T> {
public:
    using TKeyOf = qint32 (*)(const T& record);

    TCatalogList(TKeyOf keyOf, const char* notFoundMessage, bool AOwnsObjects = true)
        : TOwnerList<T>(AOwnsObjects), fKeyOf(keyOf), fNotFoundMessage(notFoundMessage)
    {
    }

    T* findById(qint32 id) const
    {
        for (T* record : *this)
            if (record && fKeyOf(*record) == id)
                return record;
        return nullptr;
    }

    T* byId(qint32 id) const
    {
        if (T* record = findById(id))
            return record;
        throw EappBase(QString::fromLatin1(fNotFoundMessage));
    }

private:
    TKeyOf fKeyOf;
    const char* fNotFoundMessage;
};
