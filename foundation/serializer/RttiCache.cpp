/*
 * Works out, from Qt's meta-object data, which properties of a class are stored and what kind of
 * value each holds. Get looks the class up in a map shared by all threads and builds a missing
 * entry under the lock. Building runs Classify on each writable property, which tries flags and
 * enumerations, then built-in types, then particular registered types, object pointers and finally
 * general sequences. A finished entry is not changed again, so it can be read without the lock.
 */
#include "foundation/serializer/RttiCache.h"

#include "foundation/core/Currency.h"
#include "foundation/serializer/RemotableXS.h"
#include "foundation/serializer/XSDateTime.h"

#include <QDate>
#include <QDateTime>
#include <QSequentialIterable>
#include <QVariant>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

std::mutex gCacheMutex;
// Entries are never removed before the end of the program, so references
// handed out stay valid without the lock.
std::unordered_map<const QMetaObject*, std::unique_ptr<TRttiCache>>& cacheMap()
{
    // Being local to the function, the map is constructed on the first call, whatever the order in
    // which other static objects start up.
    static std::unordered_map<const QMetaObject*, std::unique_ptr<TRttiCache>> map;
    return map;
}

QMetaEnum enumOfType(QMetaType type)
{
    // For an enumeration this is the meta-object of the class or namespace that declares it;
    // without one the result is an invalid QMetaEnum.
    const QMetaObject* mo = type.metaObject();
    if (!mo)
        return QMetaEnum();
    QByteArray name(type.name());
    // Enumerators are looked up by bare name, so "Outer::Color" is cut to "Color"; a name without
    // "::" is used whole.
    const int sep = name.lastIndexOf("::");
    if (sep >= 0)
        name = name.mid(sep + 2);
    const int index = mo->indexOfEnumerator(name.constData());
    return index >= 0 ? mo->enumerator(index) : QMetaEnum();
}

void classifySequence(TRttiItem& item, QMetaType type)
{
    // A type that cannot be viewed as a sequence leaves the item as it came, with kind
    // Unsupported.
    if (!QMetaType::canView(type, QMetaType::fromType<QSequentialIterable>()))
        return;
    // An empty container is enough, because the item type comes from the container's type and not
    // from its contents.
    QVariant empty(type);
    const QSequentialIterable iterable = empty.value<QSequentialIterable>();
    const QMetaType itemType = iterable.metaContainer().valueMetaType();
    item.itemType = itemType;
    if (itemType.flags() & QMetaType::PointerToQObject) {
        item.kind = TPropKind::ObjectArray;
        item.objectClass = itemType.metaObject();
    } else if (itemType.flags() & QMetaType::IsEnumeration) {
        item.enumInfo = enumOfType(itemType);
        // Lists of flags, or of enumerations unknown to the meta-object, stay Unsupported although
        // itemType is filled in.
        if (item.enumInfo.isValid() && !item.enumInfo.isFlag())
            item.kind = TPropKind::EnumArray;
    }
}

} // namespace

TRttiItem TRttiCache::Classify(const QMetaProperty& prop)
{
    TRttiItem item;
    item.propName = QString::fromLatin1(prop.name());
    item.propInfo = prop;
    const QMetaType type = prop.metaType();
    // Must come before the enumeration test, since isEnumType is true for flags as well.
    if (prop.isFlagType()) {
        item.kind = TPropKind::Flags;
        item.enumInfo = prop.enumerator();
        return item;
    }
    if (prop.isEnumType()) {
        item.kind = TPropKind::Enum;
        item.enumInfo = prop.enumerator();
        return item;
    }
    switch (type.id()) {
    case QMetaType::Bool:
        item.kind = TPropKind::Bool;
        return item;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::QChar:
    case QMetaType::Char16:
        item.kind = TPropKind::Integer;
        return item;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        item.kind = TPropKind::Int64;
        return item;
    case QMetaType::Float:
    case QMetaType::Double:
        item.kind = TPropKind::Float;
        return item;
    case QMetaType::QString:
        item.kind = TPropKind::String;
        return item;
    case QMetaType::QDateTime:
        item.kind = TPropKind::DateTime;
        return item;
    case QMetaType::QDate:
        item.kind = TPropKind::Date;
        return item;
    case QMetaType::QVariant:
        item.kind = TPropKind::Variant;
        return item;
    case QMetaType::QByteArray:
        item.kind = TPropKind::ByteArray;
        return item;
    case QMetaType::QStringList:
        item.kind = TPropKind::StringArray;
        return item;
    default:
        break;
    }
    // Currency gets its type id at run time, so it cannot be a case label and is compared here.
    if (type == QMetaType::fromType<Currency>()) {
        item.kind = TPropKind::Currency;
        return item;
    }
    // The integer lists need their own tests: classifySequence would record their item type but
    // leave the kind Unsupported.
    if (type == QMetaType::fromType<QList<qint32>>()) {
        item.kind = TPropKind::Int32Array;
        item.itemType = QMetaType::fromType<qint32>();
        return item;
    }
    if (type == QMetaType::fromType<QList<qint64>>()) {
        item.kind = TPropKind::Int64Array;
        item.itemType = QMetaType::fromType<qint64>();
        return item;
    }
    if (type.flags() & QMetaType::PointerToQObject) {
        const QMetaObject* mo = type.metaObject();
        item.objectClass = mo;
        // The narrower test goes first, so a class that passes both gets XSDateTime. A pointer
        // type without a meta-object becomes a plain Object with a null objectClass.
        if (mo && mo->inherits(&TXSDateTime::staticMetaObject))
            item.kind = TPropKind::XSDateTime;
        else if (mo && mo->inherits(&TRemotableXS::staticMetaObject))
            item.kind = TPropKind::XSObject;
        else
            item.kind = TPropKind::Object;
        return item;
    }
    classifySequence(item, type);
    return item;
}

TRttiCache::TRttiCache(const QMetaObject* cls) : fClass(cls)
{
    // QObject's own properties (objectName) are no stored properties.
    for (int i = QObject::staticMetaObject.propertyCount(); i < cls->propertyCount(); ++i) {
        const QMetaProperty prop = cls->property(i);
        // A property without a WRITE accessor could not be loaded back, so it is not stored.
        if (!prop.isWritable())
            continue;
        TRttiItem item = Classify(prop);
        // The size before the append is the new item's index: 0 for the first, 1 for the second.
        // An index stays right when the list reallocates, where a pointer would not. If a subclass
        // redeclares a name, the later property replaces the earlier one in the lookup, while both
        // remain in the list.
        fPropsForWrite.insert(item.propName, int(fPropsForRead.size()));
        fPropsForRead.append(std::move(item));
    }
}

const TRttiCache& TRttiCache::Get(const QMetaObject* cls)
{
    // Held while the entry is built too, so two threads asking for a new class cannot both build
    // it. The mutex is not recursive: nothing called during building may come back to Get.
    std::scoped_lock lock(gCacheMutex);
    auto& map = cacheMap();
    auto it = map.find(cls);
    if (it != map.end())
        return *it->second;
    std::unique_ptr<TRttiCache> entry(new TRttiCache(cls));
    // Taken before the move, which leaves entry null; the object itself stays where it is on the
    // heap.
    const TRttiCache& result = *entry;
    map.emplace(cls, std::move(entry));
    return result;
}

const TRttiItem* TRttiCache::PropInfoForWrite(const QString& name) const
{
    const auto it = fPropsForWrite.constFind(name);
    // The pointer leads into the entry's own list, which does not change after construction, so it
    // lasts as long as the entry.
    return it == fPropsForWrite.constEnd() ? nullptr : &fPropsForRead[*it];
}
