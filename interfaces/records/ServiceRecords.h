#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// Every record of the order-transfer service, the member table they were
// written from, and their registration with the serializer.

#include "interfaces/records/Demandeur2.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/records/Monnaie2.h"
#include "interfaces/records/QDRconsumer2.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/Adresse2.h"
#include "interfaces/records/Channel2.h"
#include "interfaces/records/ConditionsKioskUse2.h"
#include "interfaces/records/Vignette2.h"
#include "interfaces/records/VignetteDeco2.h"
#include "interfaces/records/FrontPrintDateTime2.h"
#include "foundation/lang/records/LangChoice2.h"
#include "foundation/lang/records/LangDico2.h"
#include "foundation/lang/records/Translation2.h"
#include "interfaces/records/KeyValueOfstringstring.h"
#include "interfaces/records/HistoConsoCommande2.h"
#include "interfaces/records/GroupeProduitPhotographe2.h"
#include "interfaces/records/Tirage2.h"
#include "interfaces/records/Tarif2.h"
#include "interfaces/records/AlbumTervalo2.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/PrixAlbum2.h"
#include "interfaces/records/Couverture2.h"
#include "interfaces/records/CouleurMatiere2.h"
#include "interfaces/records/FondAlbum2.h"
#include "interfaces/records/GammeFond2.h"
#include "interfaces/records/ScrapFrame2.h"
#include "interfaces/records/QDRtemplateTervalo2.h"
#include "interfaces/records/TemplateCalendrier2.h"
#include "interfaces/records/TemplateCalendrierImage2.h"
#include "interfaces/records/Commande2.h"
#include "interfaces/records/CommandeAlbum2.h"
#include "interfaces/records/CommandeTemplate2.h"
#include "interfaces/records/LigneDeCommande2.h"
#include "interfaces/records/CommandeAlbumPage2.h"
#include "interfaces/records/CommandeAlbumCadre2.h"
#include "interfaces/records/CommandeTemplateCadre2.h"
#include "interfaces/records/ImageTirage2.h"
#include "interfaces/records/TemplateTervaloCadre2.h"
#include "interfaces/records/TemplateTervalo2.h"
#include "interfaces/records/RecordList.h"
#include "interfaces/records/ServiceEnums.h"

#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QString>

// One record of the table: its class, whether it is written by hand, and
// its members in wire order as (class member name, type code).
struct TServiceRecordInfo {
    const QMetaObject* recordClass;
    bool external;
    QList<QPair<QString, QString>> members;
};

const QList<TServiceRecordInfo>& ServiceRecordTable();

// Makes every record class and its arrays known to the serializer (and so to
// the SOAP reader); once per process, any thread.
void RegisterServiceRecords();
