#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "interfaces/records/Commande2.h"
#include "interfaces/records/CommandeTemplateCadre2.h"
#include "interfaces/records/ServiceEnums.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class CommandeTemplate2 : public Commande2 {
    Q_OBJECT
    Q_PROPERTY(qint32 AnneeDepart READ AnneeDepart WRITE SetAnneeDepart)
    Q_PROPERTY(qint32 Channel READ Channel WRITE SetChannel)
    Q_PROPERTY(qint32 MoisDepart READ MoisDepart WRITE SetMoisDepart)
    Q_PROPERTY(QList<CommandeTemplateCadre2*> TemplateCadres READ TemplateCadres WRITE SetTemplateCadres)
    Q_PROPERTY(qint32 TemplateCalendrierId READ TemplateCalendrierId WRITE SetTemplateCalendrierId)
    Q_PROPERTY(qint32 TemplateHauteur READ TemplateHauteur WRITE SetTemplateHauteur)
    Q_PROPERTY(qint32 TemplateLargeur READ TemplateLargeur WRITE SetTemplateLargeur)
    Q_PROPERTY(qint32 TemplateTervaloId READ TemplateTervaloId WRITE SetTemplateTervaloId)
    Q_PROPERTY(double TemplatePU READ TemplatePU WRITE SetTemplatePU)
    Q_PROPERTY(qint32 TemplatePictIdRectoHD READ TemplatePictIdRectoHD WRITE SetTemplatePictIdRectoHD)
    Q_PROPERTY(qint32 TemplatePictIdVersoHD READ TemplatePictIdVersoHD WRITE SetTemplatePictIdVersoHD)
    Q_PROPERTY(qint32 TemplateQuantite READ TemplateQuantite WRITE SetTemplateQuantite)
    Q_PROPERTY(ServiceEnums::CommandeTemplate_StatutCommandeTemplate TemplateStatut READ TemplateStatut WRITE SetTemplateStatut)
    Q_PROPERTY(ServiceEnums::Tarif_TypeTarif TemplateTypeTarif READ TemplateTypeTarif WRITE SetTemplateTypeTarif)
    Q_PROPERTY(qint32 TirageId READ TirageId WRITE SetTirageId)
public:
    Q_INVOKABLE explicit CommandeTemplate2(QObject* parent = nullptr);
    ~CommandeTemplate2() override;

    qint32 AnneeDepart() const { return FAnneeDepart; }
    void SetAnneeDepart(qint32 value);
    bool AnneeDepart_Specified() const { return FAnneeDepart_Specified; }
    qint32 Channel() const { return FChannel; }
    void SetChannel(qint32 value);
    bool Channel_Specified() const { return FChannel_Specified; }
    qint32 MoisDepart() const { return FMoisDepart; }
    void SetMoisDepart(qint32 value);
    bool MoisDepart_Specified() const { return FMoisDepart_Specified; }
    QList<CommandeTemplateCadre2*> TemplateCadres() const { return FTemplateCadres; }
    // Takes ownership of the items and frees those it replaces.
    void SetTemplateCadres(const QList<CommandeTemplateCadre2*>& value);
    bool TemplateCadres_Specified() const { return FTemplateCadres_Specified; }
    qint32 TemplateCalendrierId() const { return FTemplateCalendrierId; }
    void SetTemplateCalendrierId(qint32 value);
    bool TemplateCalendrierId_Specified() const { return FTemplateCalendrierId_Specified; }
    qint32 TemplateHauteur() const { return FTemplateHauteur; }
    void SetTemplateHauteur(qint32 value);
    bool TemplateHauteur_Specified() const { return FTemplateHauteur_Specified; }
    qint32 TemplateLargeur() const { return FTemplateLargeur; }
    void SetTemplateLargeur(qint32 value);
    bool TemplateLargeur_Specified() const { return FTemplateLargeur_Specified; }
    qint32 TemplateTervaloId() const { return FTemplateTervaloId; }
    void SetTemplateTervaloId(qint32 value);
    bool TemplateTervaloId_Specified() const { return FTemplateTervaloId_Specified; }
    double TemplatePU() const { return FTemplatePU; }
    void SetTemplatePU(double value);
    bool TemplatePU_Specified() const { return FTemplatePU_Specified; }
    qint32 TemplatePictIdRectoHD() const { return FTemplatePictIdRectoHD; }
    void SetTemplatePictIdRectoHD(qint32 value);
    bool TemplatePictIdRectoHD_Specified() const { return FTemplatePictIdRectoHD_Specified; }
    qint32 TemplatePictIdVersoHD() const { return FTemplatePictIdVersoHD; }
    void SetTemplatePictIdVersoHD(qint32 value);
    bool TemplatePictIdVersoHD_Specified() const { return FTemplatePictIdVersoHD_Specified; }
    qint32 TemplateQuantite() const { return FTemplateQuantite; }
    void SetTemplateQuantite(qint32 value);
    bool TemplateQuantite_Specified() const { return FTemplateQuantite_Specified; }
    ServiceEnums::CommandeTemplate_StatutCommandeTemplate TemplateStatut() const { return FTemplateStatut; }
    void SetTemplateStatut(ServiceEnums::CommandeTemplate_StatutCommandeTemplate value);
    bool TemplateStatut_Specified() const { return FTemplateStatut_Specified; }
    ServiceEnums::Tarif_TypeTarif TemplateTypeTarif() const { return FTemplateTypeTarif; }
    void SetTemplateTypeTarif(ServiceEnums::Tarif_TypeTarif value);
    bool TemplateTypeTarif_Specified() const { return FTemplateTypeTarif_Specified; }
    qint32 TirageId() const { return FTirageId; }
    void SetTirageId(qint32 value);
    bool TirageId_Specified() const { return FTirageId_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    qint32 FAnneeDepart = 0;
    qint32 FChannel = 0;
    qint32 FMoisDepart = 0;
    QList<CommandeTemplateCadre2*> FTemplateCadres{};
    qint32 FTemplateCalendrierId = 0;
    qint32 FTemplateHauteur = 0;
    qint32 FTemplateLargeur = 0;
    qint32 FTemplateTervaloId = 0;
    double FTemplatePU = 0;
    qint32 FTemplatePictIdRectoHD = 0;
    qint32 FTemplatePictIdVersoHD = 0;
    qint32 FTemplateQuantite = 0;
    ServiceEnums::CommandeTemplate_StatutCommandeTemplate FTemplateStatut{};
    ServiceEnums::Tarif_TypeTarif FTemplateTypeTarif{};
    qint32 FTirageId = 0;
    bool FAnneeDepart_Specified = false;
    bool FChannel_Specified = false;
    bool FMoisDepart_Specified = false;
    bool FTemplateCadres_Specified = false;
    bool FTemplateCalendrierId_Specified = false;
    bool FTemplateHauteur_Specified = false;
    bool FTemplateLargeur_Specified = false;
    bool FTemplateTervaloId_Specified = false;
    bool FTemplatePU_Specified = false;
    bool FTemplatePictIdRectoHD_Specified = false;
    bool FTemplatePictIdVersoHD_Specified = false;
    bool FTemplateQuantite_Specified = false;
    bool FTemplateStatut_Specified = false;
    bool FTemplateTypeTarif_Specified = false;
    bool FTirageId_Specified = false;
};
