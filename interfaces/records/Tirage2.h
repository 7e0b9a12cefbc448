#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"
#include "interfaces/records/ServiceEnums.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Tirage2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(bool AvecMarges READ AvecMarges WRITE SetAvecMarges)
    Q_PROPERTY(qint32 Channel READ Channel WRITE SetChannel)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_PROPERTY(bool FdpcIgnore READ FdpcIgnore WRITE SetFdpcIgnore)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(qint32 IdImageTirage READ IdImageTirage WRITE SetIdImageTirage)
    Q_PROPERTY(qint32 IdTirageParent READ IdTirageParent WRITE SetIdTirageParent)
    Q_PROPERTY(qint32 ImprimanteBorneId READ ImprimanteBorneId WRITE SetImprimanteBorneId)
    Q_PROPERTY(QString ImprimanteBorneLib READ ImprimanteBorneLib WRITE SetImprimanteBorneLib)
    Q_PROPERTY(QString ImprimanteBorneNomWindows READ ImprimanteBorneNomWindows WRITE SetImprimanteBorneNomWindows)
    Q_PROPERTY(bool IsFacturerEnPacks READ IsFacturerEnPacks WRITE SetIsFacturerEnPacks)
    Q_PROPERTY(qint32 Largeur READ Largeur WRITE SetLargeur)
    Q_PROPERTY(qint32 Longueur READ Longueur WRITE SetLongueur)
    Q_PROPERTY(bool MasquerCadreRedim READ MasquerCadreRedim WRITE SetMasquerCadreRedim)
    Q_PROPERTY(bool MasquerFormatTirage READ MasquerFormatTirage WRITE SetMasquerFormatTirage)
    Q_PROPERTY(bool MasquerSurfaceAndBorderTirage READ MasquerSurfaceAndBorderTirage WRITE SetMasquerSurfaceAndBorderTirage)
    Q_PROPERTY(QString NomSimple READ NomSimple WRITE SetNomSimple)
    Q_PROPERTY(QString NomTechnique READ NomTechnique WRITE SetNomTechnique)
    Q_PROPERTY(qint32 NumeroGroupeFormat READ NumeroGroupeFormat WRITE SetNumeroGroupeFormat)
    Q_PROPERTY(qint32 NumeroGroupePapier READ NumeroGroupePapier WRITE SetNumeroGroupePapier)
    Q_PROPERTY(qint32 PackQty READ PackQty WRITE SetPackQty)
    Q_PROPERTY(qint32 PhotographeId READ PhotographeId WRITE SetPhotographeId)
    Q_PROPERTY(qint32 PositionAffichage READ PositionAffichage WRITE SetPositionAffichage)
    Q_PROPERTY(QString Prefixe READ Prefixe WRITE SetPrefixe)
    Q_PROPERTY(bool Template READ Template WRITE SetTemplate)
    Q_PROPERTY(bool TemplateCalendrierMois READ TemplateCalendrierMois WRITE SetTemplateCalendrierMois)
    Q_PROPERTY(qint32 TemplateHauteur READ TemplateHauteur WRITE SetTemplateHauteur)
    Q_PROPERTY(qint32 TemplateLargeur READ TemplateLargeur WRITE SetTemplateLargeur)
    Q_PROPERTY(bool TemplateRectoVerso READ TemplateRectoVerso WRITE SetTemplateRectoVerso)
    Q_PROPERTY(ServiceEnums::Tarif_TypeTarif TypeDeTarif READ TypeDeTarif WRITE SetTypeDeTarif)
public:
    Q_INVOKABLE explicit Tirage2(QObject* parent = nullptr);
    ~Tirage2() override;

    bool AvecMarges() const { return FAvecMarges; }
    void SetAvecMarges(bool value);
    bool AvecMarges_Specified() const { return FAvecMarges_Specified; }
    qint32 Channel() const { return FChannel; }
    void SetChannel(qint32 value);
    bool Channel_Specified() const { return FChannel_Specified; }
    QString Description() const { return FDescription; }
    void SetDescription(const QString& value);
    bool Description_Specified() const { return FDescription_Specified; }
    bool FdpcIgnore() const { return FFdpcIgnore; }
    void SetFdpcIgnore(bool value);
    bool FdpcIgnore_Specified() const { return FFdpcIgnore_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    qint32 IdImageTirage() const { return FIdImageTirage; }
    void SetIdImageTirage(qint32 value);
    bool IdImageTirage_Specified() const { return FIdImageTirage_Specified; }
    qint32 IdTirageParent() const { return FIdTirageParent; }
    void SetIdTirageParent(qint32 value);
    bool IdTirageParent_Specified() const { return FIdTirageParent_Specified; }
    qint32 ImprimanteBorneId() const { return FImprimanteBorneId; }
    void SetImprimanteBorneId(qint32 value);
    bool ImprimanteBorneId_Specified() const { return FImprimanteBorneId_Specified; }
    QString ImprimanteBorneLib() const { return FImprimanteBorneLib; }
    void SetImprimanteBorneLib(const QString& value);
    bool ImprimanteBorneLib_Specified() const { return FImprimanteBorneLib_Specified; }
    QString ImprimanteBorneNomWindows() const { return FImprimanteBorneNomWindows; }
    void SetImprimanteBorneNomWindows(const QString& value);
    bool ImprimanteBorneNomWindows_Specified() const { return FImprimanteBorneNomWindows_Specified; }
    bool IsFacturerEnPacks() const { return FIsFacturerEnPacks; }
    void SetIsFacturerEnPacks(bool value);
    bool IsFacturerEnPacks_Specified() const { return FIsFacturerEnPacks_Specified; }
    qint32 Largeur() const { return FLargeur; }
    void SetLargeur(qint32 value);
    bool Largeur_Specified() const { return FLargeur_Specified; }
    qint32 Longueur() const { return FLongueur; }
    void SetLongueur(qint32 value);
    bool Longueur_Specified() const { return FLongueur_Specified; }
    bool MasquerCadreRedim() const { return FMasquerCadreRedim; }
    void SetMasquerCadreRedim(bool value);
    bool MasquerCadreRedim_Specified() const { return FMasquerCadreRedim_Specified; }
    bool MasquerFormatTirage() const { return FMasquerFormatTirage; }
    void SetMasquerFormatTirage(bool value);
    bool MasquerFormatTirage_Specified() const { return FMasquerFormatTirage_Specified; }
    bool MasquerSurfaceAndBorderTirage() const { return FMasquerSurfaceAndBorderTirage; }
    void SetMasquerSurfaceAndBorderTirage(bool value);
    bool MasquerSurfaceAndBorderTirage_Specified() const { return FMasquerSurfaceAndBorderTirage_Specified; }
    QString NomSimple() const { return FNomSimple; }
    void SetNomSimple(const QString& value);
    bool NomSimple_Specified() const { return FNomSimple_Specified; }
    QString NomTechnique() const { return FNomTechnique; }
    void SetNomTechnique(const QString& value);
    bool NomTechnique_Specified() const { return FNomTechnique_Specified; }
    qint32 NumeroGroupeFormat() const { return FNumeroGroupeFormat; }
    void SetNumeroGroupeFormat(qint32 value);
    bool NumeroGroupeFormat_Specified() const { return FNumeroGroupeFormat_Specified; }
    qint32 NumeroGroupePapier() const { return FNumeroGroupePapier; }
    void SetNumeroGroupePapier(qint32 value);
    bool NumeroGroupePapier_Specified() const { return FNumeroGroupePapier_Specified; }
    qint32 PackQty() const { return FPackQty; }
    void SetPackQty(qint32 value);
    bool PackQty_Specified() const { return FPackQty_Specified; }
    qint32 PhotographeId() const { return FPhotographeId; }
    void SetPhotographeId(qint32 value);
    bool PhotographeId_Specified() const { return FPhotographeId_Specified; }
    qint32 PositionAffichage() const { return FPositionAffichage; }
    void SetPositionAffichage(qint32 value);
    bool PositionAffichage_Specified() const { return FPositionAffichage_Specified; }
    QString Prefixe() const { return FPrefixe; }
    void SetPrefixe(const QString& value);
    bool Prefixe_Specified() const { return FPrefixe_Specified; }
    bool Template() const { return FTemplate; }
    void SetTemplate(bool value);
    bool Template_Specified() const { return FTemplate_Specified; }
    bool TemplateCalendrierMois() const { return FTemplateCalendrierMois; }
    void SetTemplateCalendrierMois(bool value);
    bool TemplateCalendrierMois_Specified() const { return FTemplateCalendrierMois_Specified; }
    qint32 TemplateHauteur() const { return FTemplateHauteur; }
    void SetTemplateHauteur(qint32 value);
    bool TemplateHauteur_Specified() const { return FTemplateHauteur_Specified; }
    qint32 TemplateLargeur() const { return FTemplateLargeur; }
    void SetTemplateLargeur(qint32 value);
    bool TemplateLargeur_Specified() const { return FTemplateLargeur_Specified; }
    bool TemplateRectoVerso() const { return FTemplateRectoVerso; }
    void SetTemplateRectoVerso(bool value);
    bool TemplateRectoVerso_Specified() const { return FTemplateRectoVerso_Specified; }
    ServiceEnums::Tarif_TypeTarif TypeDeTarif() const { return FTypeDeTarif; }
    void SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif value);
    bool TypeDeTarif_Specified() const { return FTypeDeTarif_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    bool FAvecMarges = false;
    qint32 FChannel = 0;
    QString FDescription{};
    bool FFdpcIgnore = false;
    qint32 FId = 0;
    qint32 FIdImageTirage = 0;
    qint32 FIdTirageParent = 0;
    qint32 FImprimanteBorneId = 0;
    QString FImprimanteBorneLib{};
    QString FImprimanteBorneNomWindows{};
    bool FIsFacturerEnPacks = false;
    qint32 FLargeur = 0;
    qint32 FLongueur = 0;
    bool FMasquerCadreRedim = false;
    bool FMasquerFormatTirage = false;
    bool FMasquerSurfaceAndBorderTirage = false;
    QString FNomSimple{};
    QString FNomTechnique{};
    qint32 FNumeroGroupeFormat = 0;
    qint32 FNumeroGroupePapier = 0;
    qint32 FPackQty = 0;
    qint32 FPhotographeId = 0;
    qint32 FPositionAffichage = 0;
    QString FPrefixe{};
    bool FTemplate = false;
    bool FTemplateCalendrierMois = false;
    qint32 FTemplateHauteur = 0;
    qint32 FTemplateLargeur = 0;
    bool FTemplateRectoVerso = false;
    ServiceEnums::Tarif_TypeTarif FTypeDeTarif{};
    bool FAvecMarges_Specified = false;
    bool FChannel_Specified = false;
    bool FDescription_Specified = false;
    bool FFdpcIgnore_Specified = false;
    bool FId_Specified = false;
    bool FIdImageTirage_Specified = false;
    bool FIdTirageParent_Specified = false;
    bool FImprimanteBorneId_Specified = false;
    bool FImprimanteBorneLib_Specified = false;
    bool FImprimanteBorneNomWindows_Specified = false;
    bool FIsFacturerEnPacks_Specified = false;
    bool FLargeur_Specified = false;
    bool FLongueur_Specified = false;
    bool FMasquerCadreRedim_Specified = false;
    bool FMasquerFormatTirage_Specified = false;
    bool FMasquerSurfaceAndBorderTirage_Specified = false;
    bool FNomSimple_Specified = false;
    bool FNomTechnique_Specified = false;
    bool FNumeroGroupeFormat_Specified = false;
    bool FNumeroGroupePapier_Specified = false;
    bool FPackQty_Specified = false;
    bool FPhotographeId_Specified = false;
    bool FPositionAffichage_Specified = false;
    bool FPrefixe_Specified = false;
    bool FTemplate_Specified = false;
    bool FTemplateCalendrierMois_Specified = false;
    bool FTemplateHauteur_Specified = false;
    bool FTemplateLargeur_Specified = false;
    bool FTemplateRectoVerso_Specified = false;
    bool FTypeDeTarif_Specified = false;
};
