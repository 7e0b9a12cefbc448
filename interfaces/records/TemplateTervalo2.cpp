// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/TemplateTervalo2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

TemplateTervalo2::TemplateTervalo2(QObject* parent) : TXMLSerializable(parent)
{
}

TemplateTervalo2::~TemplateTervalo2()
{
    qDeleteAll(FCadres);
}

void TemplateTervalo2::SetCadres(const QList<TemplateTervaloCadre2*>& value)
{
    takeOwnedList(FCadres, value);
    FCadres_Specified = true;
}

void TemplateTervalo2::SetDescription(const QString& value)
{
    FDescription = value;
    FDescription_Specified = true;
}

void TemplateTervalo2::SetHauteurPapier(qint32 value)
{
    FHauteurPapier = value;
    FHauteurPapier_Specified = true;
}

void TemplateTervalo2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void TemplateTervalo2::SetLargeurPapier(qint32 value)
{
    FLargeurPapier = value;
    FLargeurPapier_Specified = true;
}

void TemplateTervalo2::SetType_(qint32 value)
{
    FType_ = value;
    FType__Specified = true;
}

bool TemplateTervalo2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FCadres_Specified;
    case 1:
        return FDescription_Specified;
    case 2:
        return FHauteurPapier_Specified;
    case 3:
        return FId_Specified;
    case 4:
        return FLargeurPapier_Specified;
    case 5:
        return FType__Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_TemplateTervalo2()
{
    TXMLSerializer::GlobalClassRegister<TemplateTervalo2>();
}

#include "moc_TemplateTervalo2.cpp"
