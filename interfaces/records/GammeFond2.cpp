// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/GammeFond2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

GammeFond2::GammeFond2(QObject* parent) : TXMLSerializable(parent)
{
}

GammeFond2::~GammeFond2()
{
    delete FImage;
    delete FImageVisuAlbum;
}

void GammeFond2::SetDescription(const QString& value)
{
    FDescription = value;
    FDescription_Specified = true;
}

void GammeFond2::SetFamilleFondId(qint32 value)
{
    FFamilleFondId = value;
    FFamilleFondId_Specified = true;
}

void GammeFond2::SetFondAlbumIds(const QList<qint32>& value)
{
    FFondAlbumIds = value;
    FFondAlbumIds_Specified = true;
}

void GammeFond2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void GammeFond2::SetImage(Vignette2* value)
{
    takeOwned(FImage, value);
    FImage_Specified = true;
}

void GammeFond2::SetImageVisuAlbum(Vignette2* value)
{
    takeOwned(FImageVisuAlbum, value);
    FImageVisuAlbum_Specified = true;
}

bool GammeFond2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FDescription_Specified;
    case 1:
        return FFamilleFondId_Specified;
    case 2:
        return FFondAlbumIds_Specified;
    case 3:
        return FId_Specified;
    case 4:
        return FImage_Specified;
    case 5:
        return FImageVisuAlbum_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_GammeFond2()
{
    TXMLSerializer::GlobalClassRegister<GammeFond2>();
}

#include "moc_GammeFond2.cpp"
