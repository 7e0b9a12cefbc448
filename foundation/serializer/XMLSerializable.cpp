/*
 * Supplies the defaults that stored classes inherit: each property is written unless a class
 * overrides the stored-condition per object.
 */
#include "foundation/serializer/XMLSerializable.h"

TXMLSerializable::TXMLSerializable(QObject* parent) : QObject(parent)
{
}

TXMLSerializable::~TXMLSerializable() = default;

bool TXMLSerializable::IsPropertyStored(const QMetaProperty& prop) const
{
    return true;
}

TXMLSerializableNeedParent::TXMLSerializableNeedParent(QObject* parent) : TXMLSerializable(parent)
{
}
