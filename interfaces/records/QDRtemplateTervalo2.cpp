// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/QDRtemplateTervalo2.h"

#include "foundation/serializer/XMLSerializer.h"

QDRtemplateTervalo2::QDRtemplateTervalo2(QObject* parent) : TXMLSerializable(parent)
{
}

QDRtemplateTervalo2::~QDRtemplateTervalo2()
{
}

void QDRtemplateTervalo2::SetCalendrierMois(bool value)
{
    FCalendrierMois = value;
    FCalendrierMois_Specified = true;
}

void QDRtemplateTervalo2::SetCodeLangue(const QString& value)
{
    FCodeLangue = value;
    FCodeLangue_Specified = true;
}

void QDRtemplateTervalo2::SetHauteurPapier(qint32 value)
{
    FHauteurPapier = value;
    FHauteurPapier_Specified = true;
}

void QDRtemplateTervalo2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void QDRtemplateTervalo2::SetLargeurPapier(qint32 value)
{
    FLargeurPapier = value;
    FLargeurPapier_Specified = true;
}

void QDRtemplateTervalo2::SetRectoHDid(qint32 value)
{
    FRectoHDid = value;
    FRectoHDid_Specified = true;
}

void QDRtemplateTervalo2::SetRectoSDid(qint32 value)
{
    FRectoSDid = value;
    FRectoSDid_Specified = true;
}

void QDRtemplateTervalo2::SetRectoSDmd5(const QString& value)
{
    FRectoSDmd5 = value;
    FRectoSDmd5_Specified = true;
}

void QDRtemplateTervalo2::SetTemplateCalendrierIds(const QList<qint32>& value)
{
    FTemplateCalendrierIds = value;
    FTemplateCalendrierIds_Specified = true;
}

void QDRtemplateTervalo2::SetType_(qint32 value)
{
    FType_ = value;
    FType__Specified = true;
}

void QDRtemplateTervalo2::SetVersoHDid(qint32 value)
{
    FVersoHDid = value;
    FVersoHDid_Specified = true;
}

void QDRtemplateTervalo2::SetVersoSDid(qint32 value)
{
    FVersoSDid = value;
    FVersoSDid_Specified = true;
}

void QDRtemplateTervalo2::SetVersoSDmd5(const QString& value)
{
    FVersoSDmd5 = value;
    FVersoSDmd5_Specified = true;
}

bool QDRtemplateTervalo2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FCalendrierMois_Specified;
    case 1:
        return FCodeLangue_Specified;
    case 2:
        return FHauteurPapier_Specified;
    case 3:
        return FId_Specified;
    case 4:
        return FLargeurPapier_Specified;
    case 5:
        return FRectoHDid_Specified;
    case 6:
        return FRectoSDid_Specified;
    case 7:
        return FRectoSDmd5_Specified;
    case 8:
        return FTemplateCalendrierIds_Specified;
    case 9:
        return FType__Specified;
    case 10:
        return FVersoHDid_Specified;
    case 11:
        return FVersoSDid_Specified;
    case 12:
        return FVersoSDmd5_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_QDRtemplateTervalo2()
{
    TXMLSerializer::GlobalClassRegister<QDRtemplateTervalo2>();
}

#include "moc_QDRtemplateTervalo2.cpp"
