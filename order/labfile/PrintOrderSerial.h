/*
 * Carries the parts of one lab order as Qt properties, so that code working through the
 * meta-object can reach them by name. TLabOrderFile fills it through the setters and hands it to
 * the serializer. The setters store pointers without copying or freeing, so the records have to
 * outlive the save. Nothing here checks that TypeCommande agrees with the record slot in use; the
 * caller sets both together.
 */
#pragma once
// The root record of the lab order file "order.xml": the customer, the
// delivery address, the service order record of one sub-order and its picture
// lines. It refers to these records and owns none of them.

#include "foundation/core/Currency.h"
#include "foundation/serializer/XMLSerializable.h"
#include "interfaces/records/ServiceRecords.h"

#include <QList>

// The Q_PROPERTY names and their order are what the meta-object shows, so renaming or moving one
// is visible to code that walks the properties.
class TPrintOrderSerial : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(ServiceEnums::Commande_TypeCommande TypeCommande READ TypeCommande WRITE SetTypeCommande)
    Q_PROPERTY(Consommateur2* Consommateur READ Consommateur WRITE SetConsommateur)
    Q_PROPERTY(int DelaiTirage READ DelaiTirage WRITE SetDelaiTirage)
    Q_PROPERTY(ServiceEnums::Tarif_TypeTarif TypeTarif READ TypeTarif WRITE SetTypeTarif)
    Q_PROPERTY(Currency PrixTotalCommande READ PrixTotalCommande WRITE SetPrixTotalCommande)
    Q_PROPERTY(Adresse2* AdresseLivraison READ AdresseLivraison WRITE SetAdresseLivraison)
    Q_PROPERTY(Commande2* Commande READ Commande WRITE SetCommande)
    Q_PROPERTY(CommandeTemplate2* CommandeTemplate READ CommandeTemplate WRITE SetCommandeTemplate)
    Q_PROPERTY(CommandeAlbum2* CommandeAlbum READ CommandeAlbum WRITE SetCommandeAlbum)
    Q_PROPERTY(QList<LigneDeCommande2*> ListLigneDeCommande READ ListLigneDeCommande WRITE SetListLigneDeCommande)

public:
    // Q_INVOKABLE lets the meta-object create an instance, for example through newInstance.
    Q_INVOKABLE explicit TPrintOrderSerial(QObject* parent = nullptr);

    ServiceEnums::Commande_TypeCommande TypeCommande() const { return fTypeCommande; }
    void SetTypeCommande(ServiceEnums::Commande_TypeCommande value) { fTypeCommande = value; }
    Consommateur2* Consommateur() const { return fConsommateur; }
    // TLabOrderFile passes the copy without the password here, not the full customer record.
    void SetConsommateur(Consommateur2* value) { fConsommateur = value; }
    int DelaiTirage() const { return fDelaiTirage; }
    void SetDelaiTirage(int value) { fDelaiTirage = value; }
    ServiceEnums::Tarif_TypeTarif TypeTarif() const { return fTypeTarif; }
    void SetTypeTarif(ServiceEnums::Tarif_TypeTarif value) { fTypeTarif = value; }
    Currency PrixTotalCommande() const { return fPrixTotalCommande; }
    void SetPrixTotalCommande(Currency value) { fPrixTotalCommande = value; }
    Adresse2* AdresseLivraison() const { return fAdresseLivraison; }
    // Not called when the order has no postal shipping, so the address then stays null.
    void SetAdresseLivraison(Adresse2* value) { fAdresseLivraison = value; }
    Commande2* Commande() const { return fCommande; }
    // Used for prints; a template or an album goes into its own slot below, although both derive
    // from Commande2.
    void SetCommande(Commande2* value) { fCommande = value; }
    CommandeTemplate2* CommandeTemplate() const { return fCommandeTemplate; }
    void SetCommandeTemplate(CommandeTemplate2* value) { fCommandeTemplate = value; }
    CommandeAlbum2* CommandeAlbum() const { return fCommandeAlbum; }
    void SetCommandeAlbum(CommandeAlbum2* value) { fCommandeAlbum = value; }
    QList<LigneDeCommande2*> ListLigneDeCommande() const { return fLines; }
    // Copies the list but not the lines it points to.
    void SetListLigneDeCommande(const QList<LigneDeCommande2*>& value) { fLines = value; }

private:
    ServiceEnums::Commande_TypeCommande fTypeCommande = ServiceEnums::Commande_TypeCommande::Undef;
    Consommateur2* fConsommateur = nullptr;
    int fDelaiTirage = 0;
    ServiceEnums::Tarif_TypeTarif fTypeTarif = ServiceEnums::Tarif_TypeTarif::Undef;
    Currency fPrixTotalCommande;
    Adresse2* fAdresseLivraison = nullptr;
    Commande2* fCommande = nullptr;
    CommandeTemplate2* fCommandeTemplate = nullptr;
    CommandeAlbum2* fCommandeAlbum = nullptr;
    QList<LigneDeCommande2*> fLines;
};
