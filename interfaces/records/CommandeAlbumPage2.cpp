// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/CommandeAlbumPage2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

CommandeAlbumPage2::CommandeAlbumPage2(QObject* parent) : TXMLSerializable(parent)
{
}

CommandeAlbumPage2::~CommandeAlbumPage2()
{
    qDeleteAll(FCadres);
}

void CommandeAlbumPage2::SetCadres(const QList<CommandeAlbumCadre2*>& value)
{
    takeOwnedList(FCadres, value);
    FCadres_Specified = true;
}

void CommandeAlbumPage2::SetCommandeId(qint32 value)
{
    FCommandeId = value;
    FCommandeId_Specified = true;
}

void CommandeAlbumPage2::SetFondAlbumId(qint32 value)
{
    FFondAlbumId = value;
    FFondAlbumId_Specified = true;
}

void CommandeAlbumPage2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void CommandeAlbumPage2::SetNumeroPage(qint32 value)
{
    FNumeroPage = value;
    FNumeroPage_Specified = true;
}

bool CommandeAlbumPage2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FCadres_Specified;
    case 1:
        return FCommandeId_Specified;
    case 2:
        return FFondAlbumId_Specified;
    case 3:
        return FId_Specified;
    case 4:
        return FNumeroPage_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_CommandeAlbumPage2()
{
    TXMLSerializer::GlobalClassRegister<CommandeAlbumPage2>();
}

#include "moc_CommandeAlbumPage2.cpp"
