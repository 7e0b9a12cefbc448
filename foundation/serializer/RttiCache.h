#pragma once
// What the serializer knows of a stored class: its stored properties (those
// with a WRITE accessor, inherited first, then in declaration order, QObject's
// own left out) and, for each, the kind of value it holds. Built once per
// class on first use and kept until the program ends; any thread may ask.

#include <QHash>
#include <QList>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QMetaType>
#include <QString>

enum class TPropKind : quint8 {
    Bool,         // "Enumeration", true/false
    Enum,         // "Enumeration", by name
    Flags,        // "Integer", the set's bits
    Integer,      // "Integer"
    Int64,        // "Int64"
    Float,        // "Double"
    Currency,     // "Double"
    DateTime,     // "Double", day number
    Date,         // "Double", day number
    String,       // "UString"
    Variant,      // the word of the value's own type
    XSDateTime,   // "XSDateTime"
    XSObject,     // "XS:" + registered name
    Object,       // "Object"
    ObjectArray,  // "Array"
    EnumArray,    // "ArrayOfEnumeration"
    ByteArray,    // "ArrayOfByte"
    Int32Array,   // "ArrayOfInt32"
    Int64Array,   // "ArrayOfInt64"
    StringArray,  // "ArrayOfString"
    Unsupported,
};

struct TRttiItem {
    QString propName;
    QMetaProperty propInfo;
    TPropKind kind = TPropKind::Unsupported;
    // Declared class of an object property or of an object array's items.
    const QMetaObject* objectClass = nullptr;
    // Item type of an array.
    QMetaType itemType;
    // The enumeration of Enum and EnumArray.
    QMetaEnum enumInfo;
};

class TRttiCache {
public:
    static const TRttiCache& Get(const QMetaObject* cls);
    // The kind of one property; arrays are resolved again when their list type
    // was made known after the cache entry was built.
    static TRttiItem Classify(const QMetaProperty& prop);

    const QMetaObject* Class() const { return fClass; }
    // Stored properties in order (for saving).
    const QList<TRttiItem>& PropsForRead() const { return fPropsForRead; }
    // A stored property by exact name (for loading), or nullptr.
    const TRttiItem* PropInfoForWrite(const QString& name) const;
    int PropCount() const { return int(fPropsForRead.size()); }

private:
    explicit TRttiCache(const QMetaObject* cls);

    const QMetaObject* fClass;
    QList<TRttiItem> fPropsForRead;
    QHash<QString, int> fPropsForWrite;
};
