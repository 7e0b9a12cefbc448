// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/CommandeTemplate2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

CommandeTemplate2::CommandeTemplate2(QObject* parent) : Commande2(parent)
{
}

CommandeTemplate2::~CommandeTemplate2()
{
    qDeleteAll(FTemplateCadres);
}

void CommandeTemplate2::SetAnneeDepart(qint32 value)
{
    FAnneeDepart = value;
    FAnneeDepart_Specified = true;
}

void CommandeTemplate2::SetChannel(qint32 value)
{
    FChannel = value;
    FChannel_Specified = true;
}

void CommandeTemplate2::SetMoisDepart(qint32 value)
{
    FMoisDepart = value;
    FMoisDepart_Specified = true;
}

void CommandeTemplate2::SetTemplateCadres(const QList<CommandeTemplateCadre2*>& value)
{
    takeOwnedList(FTemplateCadres, value);
    FTemplateCadres_Specified = true;
}

void CommandeTemplate2::SetTemplateCalendrierId(qint32 value)
{
    FTemplateCalendrierId = value;
    FTemplateCalendrierId_Specified = true;
}

void CommandeTemplate2::SetTemplateHauteur(qint32 value)
{
    FTemplateHauteur = value;
    FTemplateHauteur_Specified = true;
}

void CommandeTemplate2::SetTemplateLargeur(qint32 value)
{
    FTemplateLargeur = value;
    FTemplateLargeur_Specified = true;
}

void CommandeTemplate2::SetTemplateTervaloId(qint32 value)
{
    FTemplateTervaloId = value;
    FTemplateTervaloId_Specified = true;
}

void CommandeTemplate2::SetTemplatePU(double value)
{
    FTemplatePU = value;
    FTemplatePU_Specified = true;
}

void CommandeTemplate2::SetTemplatePictIdRectoHD(qint32 value)
{
    FTemplatePictIdRectoHD = value;
    FTemplatePictIdRectoHD_Specified = true;
}

void CommandeTemplate2::SetTemplatePictIdVersoHD(qint32 value)
{
    FTemplatePictIdVersoHD = value;
    FTemplatePictIdVersoHD_Specified = true;
}

void CommandeTemplate2::SetTemplateQuantite(qint32 value)
{
    FTemplateQuantite = value;
    FTemplateQuantite_Specified = true;
}

void CommandeTemplate2::SetTemplateStatut(ServiceEnums::CommandeTemplate_StatutCommandeTemplate value)
{
    FTemplateStatut = value;
    FTemplateStatut_Specified = true;
}

void CommandeTemplate2::SetTemplateTypeTarif(ServiceEnums::Tarif_TypeTarif value)
{
    FTemplateTypeTarif = value;
    FTemplateTypeTarif_Specified = true;
}

void CommandeTemplate2::SetTirageId(qint32 value)
{
    FTirageId = value;
    FTirageId_Specified = true;
}

bool CommandeTemplate2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return Commande2::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAnneeDepart_Specified;
    case 1:
        return FChannel_Specified;
    case 2:
        return FMoisDepart_Specified;
    case 3:
        return FTemplateCadres_Specified;
    case 4:
        return FTemplateCalendrierId_Specified;
    case 5:
        return FTemplateHauteur_Specified;
    case 6:
        return FTemplateLargeur_Specified;
    case 7:
        return FTemplateTervaloId_Specified;
    case 8:
        return FTemplatePU_Specified;
    case 9:
        return FTemplatePictIdRectoHD_Specified;
    case 10:
        return FTemplatePictIdVersoHD_Specified;
    case 11:
        return FTemplateQuantite_Specified;
    case 12:
        return FTemplateStatut_Specified;
    case 13:
        return FTemplateTypeTarif_Specified;
    case 14:
        return FTirageId_Specified;
    default:
        return Commande2::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_CommandeTemplate2()
{
    TXMLSerializer::GlobalClassRegister<CommandeTemplate2>();
}

#include "moc_CommandeTemplate2.cpp"
