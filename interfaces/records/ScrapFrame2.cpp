// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/ScrapFrame2.h"

#include "foundation/serializer/XMLSerializer.h"

ScrapFrame2::ScrapFrame2(QObject* parent) : TXMLSerializable(parent)
{
}

ScrapFrame2::~ScrapFrame2()
{
}

void ScrapFrame2::SetBorderBottom(qint32 value)
{
    FBorderBottom = value;
    FBorderBottom_Specified = true;
}

void ScrapFrame2::SetBorderLeft(qint32 value)
{
    FBorderLeft = value;
    FBorderLeft_Specified = true;
}

void ScrapFrame2::SetBorderRight(qint32 value)
{
    FBorderRight = value;
    FBorderRight_Specified = true;
}

void ScrapFrame2::SetBorderTop(qint32 value)
{
    FBorderTop = value;
    FBorderTop_Specified = true;
}

void ScrapFrame2::SetDpiX(qint32 value)
{
    FDpiX = value;
    FDpiX_Specified = true;
}

void ScrapFrame2::SetDpiY(qint32 value)
{
    FDpiY = value;
    FDpiY_Specified = true;
}

void ScrapFrame2::SetNom(const QString& value)
{
    FNom = value;
    FNom_Specified = true;
}

void ScrapFrame2::SetPictureVisible(bool value)
{
    FPictureVisible = value;
    FPictureVisible_Specified = true;
}

bool ScrapFrame2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FBorderBottom_Specified;
    case 1:
        return FBorderLeft_Specified;
    case 2:
        return FBorderRight_Specified;
    case 3:
        return FBorderTop_Specified;
    case 4:
        return FDpiX_Specified;
    case 5:
        return FDpiY_Specified;
    case 6:
        return FNom_Specified;
    case 7:
        return FPictureVisible_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_ScrapFrame2()
{
    TXMLSerializer::GlobalClassRegister<ScrapFrame2>();
}

#include "moc_ScrapFrame2.cpp"
