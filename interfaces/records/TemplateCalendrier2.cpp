// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/TemplateCalendrier2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

TemplateCalendrier2::TemplateCalendrier2(QObject* parent) : TXMLSerializable(parent)
{
}

TemplateCalendrier2::~TemplateCalendrier2()
{
    delete FVisuelImage;
    qDeleteAll(FImages);
}

void TemplateCalendrier2::SetCodeLangue(const QString& value)
{
    FCodeLangue = value;
    FCodeLangue_Specified = true;
}

void TemplateCalendrier2::SetHauteurPapier(qint32 value)
{
    FHauteurPapier = value;
    FHauteurPapier_Specified = true;
}

void TemplateCalendrier2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void TemplateCalendrier2::SetImages(const QList<TemplateCalendrierImage2*>& value)
{
    takeOwnedList(FImages, value);
    FImages_Specified = true;
}

void TemplateCalendrier2::SetLargeurPapier(qint32 value)
{
    FLargeurPapier = value;
    FLargeurPapier_Specified = true;
}

void TemplateCalendrier2::SetNom(const QString& value)
{
    FNom = value;
    FNom_Specified = true;
}

void TemplateCalendrier2::SetVisuelImage(Vignette2* value)
{
    takeOwned(FVisuelImage, value);
    FVisuelImage_Specified = true;
}

bool TemplateCalendrier2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FCodeLangue_Specified;
    case 1:
        return FHauteurPapier_Specified;
    case 2:
        return FId_Specified;
    case 3:
        return FImages_Specified;
    case 4:
        return FLargeurPapier_Specified;
    case 5:
        return FNom_Specified;
    case 6:
        return FVisuelImage_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_TemplateCalendrier2()
{
    TXMLSerializer::GlobalClassRegister<TemplateCalendrier2>();
}

#include "moc_TemplateCalendrier2.cpp"
