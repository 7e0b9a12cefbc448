// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/TemplateCalendrierImage2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

TemplateCalendrierImage2::TemplateCalendrierImage2(QObject* parent) : TXMLSerializable(parent)
{
}

TemplateCalendrierImage2::~TemplateCalendrierImage2()
{
    delete FPictIdHD;
    delete FPictIdSD;
}

void TemplateCalendrierImage2::SetAnnee(qint32 value)
{
    FAnnee = value;
    FAnnee_Specified = true;
}

void TemplateCalendrierImage2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void TemplateCalendrierImage2::SetMois(qint32 value)
{
    FMois = value;
    FMois_Specified = true;
}

void TemplateCalendrierImage2::SetPictIdHD(Vignette2* value)
{
    takeOwned(FPictIdHD, value);
    FPictIdHD_Specified = true;
}

void TemplateCalendrierImage2::SetPictIdSD(Vignette2* value)
{
    takeOwned(FPictIdSD, value);
    FPictIdSD_Specified = true;
}

bool TemplateCalendrierImage2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAnnee_Specified;
    case 1:
        return FId_Specified;
    case 2:
        return FMois_Specified;
    case 3:
        return FPictIdHD_Specified;
    case 4:
        return FPictIdSD_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_TemplateCalendrierImage2()
{
    TXMLSerializer::GlobalClassRegister<TemplateCalendrierImage2>();
}

#include "moc_TemplateCalendrierImage2.cpp"
