// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/QDRconsumer2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

QDRconsumer2::QDRconsumer2(QObject* parent) : TXMLSerializable(parent)
{
}

QDRconsumer2::~QDRconsumer2()
{
    delete FLastUpdateBook;
    delete FLastUpdateCalendar;
    delete FLastUpdateConsumer;
    delete FLastUpdateTemplate;
    delete FPrivacyPolicyConsumerDate;
    delete FPrivacyPolicyModifDate;
}

void QDRconsumer2::SetBorneIP(const QString& value)
{
    FBorneIP = value;
    FBorneIP_Specified = true;
}

void QDRconsumer2::SetBorneModeCommunication(qint32 value)
{
    FBorneModeCommunication = value;
    FBorneModeCommunication_Specified = true;
}

void QDRconsumer2::SetHasBook(bool value)
{
    FHasBook = value;
    FHasBook_Specified = true;
}

void QDRconsumer2::SetHasCalendar(bool value)
{
    FHasCalendar = value;
    FHasCalendar_Specified = true;
}

void QDRconsumer2::SetHasCard(bool value)
{
    FHasCard = value;
    FHasCard_Specified = true;
}

void QDRconsumer2::SetHasPhotoProduct(bool value)
{
    FHasPhotoProduct = value;
    FHasPhotoProduct_Specified = true;
}

void QDRconsumer2::SetHasPrint(bool value)
{
    FHasPrint = value;
    FHasPrint_Specified = true;
}

void QDRconsumer2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void QDRconsumer2::SetKeyboard(qint32 value)
{
    FKeyboard = value;
    FKeyboard_Specified = true;
}

void QDRconsumer2::SetLastUpdateBook(TXSDateTime* value)
{
    takeOwned(FLastUpdateBook, value);
    FLastUpdateBook_Specified = true;
}

void QDRconsumer2::SetLastUpdateCalendar(TXSDateTime* value)
{
    takeOwned(FLastUpdateCalendar, value);
    FLastUpdateCalendar_Specified = true;
}

void QDRconsumer2::SetLastUpdateConsumer(TXSDateTime* value)
{
    takeOwned(FLastUpdateConsumer, value);
    FLastUpdateConsumer_Specified = true;
}

void QDRconsumer2::SetLastUpdateTemplate(TXSDateTime* value)
{
    takeOwned(FLastUpdateTemplate, value);
    FLastUpdateTemplate_Specified = true;
}

void QDRconsumer2::SetMessage_(const QString& value)
{
    FMessage_ = value;
    FMessage__Specified = true;
}

void QDRconsumer2::SetPhotographeId(qint32 value)
{
    FPhotographeId = value;
    FPhotographeId_Specified = true;
}

void QDRconsumer2::SetPrivacyPolicyConsumerDate(TXSDateTime* value)
{
    takeOwned(FPrivacyPolicyConsumerDate, value);
    FPrivacyPolicyConsumerDate_Specified = true;
}

void QDRconsumer2::SetPrivacyPolicyModifDate(TXSDateTime* value)
{
    takeOwned(FPrivacyPolicyModifDate, value);
    FPrivacyPolicyModifDate_Specified = true;
}

void QDRconsumer2::SetPrivacyPolicyUrl(const QString& value)
{
    FPrivacyPolicyUrl = value;
    FPrivacyPolicyUrl_Specified = true;
}

void QDRconsumer2::SetShopName(const QString& value)
{
    FShopName = value;
    FShopName_Specified = true;
}

bool QDRconsumer2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FBorneIP_Specified;
    case 1:
        return FBorneModeCommunication_Specified;
    case 2:
        return FHasBook_Specified;
    case 3:
        return FHasCalendar_Specified;
    case 4:
        return FHasCard_Specified;
    case 5:
        return FHasPhotoProduct_Specified;
    case 6:
        return FHasPrint_Specified;
    case 7:
        return FId_Specified;
    case 8:
        return FKeyboard_Specified;
    case 9:
        return FLastUpdateBook_Specified;
    case 10:
        return FLastUpdateCalendar_Specified;
    case 11:
        return FLastUpdateConsumer_Specified;
    case 12:
        return FLastUpdateTemplate_Specified;
    case 13:
        return FMessage__Specified;
    case 14:
        return FPhotographeId_Specified;
    case 15:
        return FPrivacyPolicyConsumerDate_Specified;
    case 16:
        return FPrivacyPolicyModifDate_Specified;
    case 17:
        return FPrivacyPolicyUrl_Specified;
    case 18:
        return FShopName_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_QDRconsumer2()
{
    TXMLSerializer::GlobalClassRegister<QDRconsumer2>();
}

#include "moc_QDRconsumer2.cpp"
