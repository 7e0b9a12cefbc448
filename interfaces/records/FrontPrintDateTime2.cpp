// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/FrontPrintDateTime2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

FrontPrintDateTime2::FrontPrintDateTime2(QObject* parent) : TXMLSerializable(parent)
{
}

FrontPrintDateTime2::~FrontPrintDateTime2()
{
    delete FImgWithDate;
    delete FImgWithDateTime;
    delete FImgWithoutDate;
}

void FrontPrintDateTime2::SetDateOrderFormat(const QString& value)
{
    FDateOrderFormat = value;
    FDateOrderFormat_Specified = true;
}

void FrontPrintDateTime2::SetFrontPrint(bool value)
{
    FFrontPrint = value;
    FFrontPrint_Specified = true;
}

void FrontPrintDateTime2::SetImgWithDate(Vignette2* value)
{
    takeOwned(FImgWithDate, value);
    FImgWithDate_Specified = true;
}

void FrontPrintDateTime2::SetImgWithDateTime(Vignette2* value)
{
    takeOwned(FImgWithDateTime, value);
    FImgWithDateTime_Specified = true;
}

void FrontPrintDateTime2::SetImgWithoutDate(Vignette2* value)
{
    takeOwned(FImgWithoutDate, value);
    FImgWithoutDate_Specified = true;
}

bool FrontPrintDateTime2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FDateOrderFormat_Specified;
    case 1:
        return FFrontPrint_Specified;
    case 2:
        return FImgWithDate_Specified;
    case 3:
        return FImgWithDateTime_Specified;
    case 4:
        return FImgWithoutDate_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_FrontPrintDateTime2()
{
    TXMLSerializer::GlobalClassRegister<FrontPrintDateTime2>();
}

#include "moc_FrontPrintDateTime2.cpp"
