// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/TemplateTervaloCadre2.h"

#include "foundation/serializer/XMLSerializer.h"

TemplateTervaloCadre2::TemplateTervaloCadre2(QObject* parent) : TXMLSerializable(parent)
{
}

TemplateTervaloCadre2::~TemplateTervaloCadre2()
{
}

void TemplateTervaloCadre2::SetAngleRotation(double value)
{
    FAngleRotation = value;
    FAngleRotation_Specified = true;
}

void TemplateTervaloCadre2::SetBackground(bool value)
{
    FBackground = value;
    FBackground_Specified = true;
}

void TemplateTervaloCadre2::SetHauteur(double value)
{
    FHauteur = value;
    FHauteur_Specified = true;
}

void TemplateTervaloCadre2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void TemplateTervaloCadre2::SetLargeur(double value)
{
    FLargeur = value;
    FLargeur_Specified = true;
}

void TemplateTervaloCadre2::SetNumeroPage(qint32 value)
{
    FNumeroPage = value;
    FNumeroPage_Specified = true;
}

void TemplateTervaloCadre2::SetX(double value)
{
    FX = value;
    FX_Specified = true;
}

void TemplateTervaloCadre2::SetY(double value)
{
    FY = value;
    FY_Specified = true;
}

bool TemplateTervaloCadre2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAngleRotation_Specified;
    case 1:
        return FBackground_Specified;
    case 2:
        return FHauteur_Specified;
    case 3:
        return FId_Specified;
    case 4:
        return FLargeur_Specified;
    case 5:
        return FNumeroPage_Specified;
    case 6:
        return FX_Specified;
    case 7:
        return FY_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_TemplateTervaloCadre2()
{
    TXMLSerializer::GlobalClassRegister<TemplateTervaloCadre2>();
}

#include "moc_TemplateTervaloCadre2.cpp"
