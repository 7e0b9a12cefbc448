/*
 * Indexes a tree of objects by upper-cased name. build passes the root and its descendants to
 * addFound, where the first object of a name wins, while add overwrites. Entries are guarded
 * pointers, so after an object dies find returns null but contains stays true.
 */
#include "platform/gui/NameRegistry.h"

namespace platform {

void TNameRegistry::addFound(QObject* obj)
{
    const QString name = obj->objectName();
    if (name.isEmpty())
        return;
    const QString k = key(name);
    // A later namesake is only noted: after Edit1, an EDIT1 is listed as a duplicate and find
    // keeps returning the first.
    if (fEntries.contains(k)) {
        if (!fDuplicates.contains(name, Qt::CaseInsensitive))
            fDuplicates << name;
        return;
    }
    fEntries.insert(k, obj);
}

void TNameRegistry::build(QObject* root)
{
    if (root == nullptr)
        return;
    // Entries are not cleared here; a second build without clear would list the names already
    // known as duplicates.
    addFound(root);
    const QList<QObject*> all = root->findChildren<QObject*>(QString(), Qt::FindChildrenRecursively);
    for (QObject* obj : all)
        addFound(obj);
    fBuilt = true;
}

void TNameRegistry::add(const QString& name, QObject* obj)
{
    fEntries.insert(key(name), obj);
}

void TNameRegistry::clear()
{
    fEntries.clear();
    fDuplicates.clear();
    fBuilt = false;
}

bool TNameRegistry::contains(const QString& name) const
{
    return fEntries.contains(key(name));
}

QObject* TNameRegistry::find(const QString& name) const
{
    auto it = fEntries.constFind(key(name));
    return it == fEntries.constEnd() ? nullptr : it->data();
}

} // namespace platform
