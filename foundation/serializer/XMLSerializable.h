#pragma once
// Base of every class the serializer stores. Its stored properties are the
// class's Q_PROPERTYs that have a WRITE accessor, inherited first, then in
// declaration order. A loadable class declares an invokable constructor
//     Q_INVOKABLE explicit TFoo(QObject* parent = nullptr);
// which the loader calls to create it from an element name.
//
// Ownership: an object or array property's setter decides what it keeps; the
// stored classes of this program take ownership of what they are given and
// free what they replace (unless the property only references shared objects).

#include <QMetaProperty>
#include <QObject>

class TXMLSerializable : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TXMLSerializable(QObject* parent = nullptr);
    ~TXMLSerializable() override;

    // The stored-condition: whether this object writes the property. Records
    // that only store the fields that were set answer per object.
    virtual bool IsPropertyStored(const QMetaProperty& prop) const;
};

// A stored class that must be attached to an owner of a given class. After it
// was read and attached, the loader hands it the owner: the answer is nullptr
// when the owner is accepted, else the class that was expected.
class TXMLSerializableNeedParent : public TXMLSerializable {
    Q_OBJECT
public:
    explicit TXMLSerializableNeedParent(QObject* parent = nullptr);

    virtual const QMetaObject* onSerializerSetParent(QObject* parent) = 0;
};
