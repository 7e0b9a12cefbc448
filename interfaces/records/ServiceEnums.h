#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// The enumerations of the order-transfer service. Their values carry the
// service's names and are written by name; the name of an enumeration on
// the wire is its own with "_" read as "." ("Tarif.TypeTarif").

#include <QObject>

namespace ServiceEnums {
Q_NAMESPACE

enum class Demandeur_Profil { Photographe, Consommateur, Tervalo, TervaloReader };
Q_ENUM_NS(Demandeur_Profil)

enum class GroupeProduitPhotographe_TypeGroupe { Undef, Tirages_Format, Tirages_TypePapier, Template_Format, Template_TypePapier };
Q_ENUM_NS(GroupeProduitPhotographe_TypeGroupe)

enum class HistoConsoCommande_StatutCommande { Creee, Recue, TirageDebute, TirageFini, Annulee };
Q_ENUM_NS(HistoConsoCommande_StatutCommande)

enum class CommandeAlbum_StatutCommandeAlbum { NonValidee, CorrectionAutoEnCours, CorrectionManuelleEnCours, FusionEnCours, FusionTerminee, FusionErreur, Undef };
Q_ENUM_NS(CommandeAlbum_StatutCommandeAlbum)

enum class CommandeTemplate_StatutCommandeTemplate { NonValidee, CorrectionAutoEnCours, CorrectionManuelleEnCours, FusionEnCours, FusionTerminee, FusionErreur, Undef };
Q_ENUM_NS(CommandeTemplate_StatutCommandeTemplate)

enum class Commande_TypeCommande { Tirages, Albums, Templates, Undef };
Q_ENUM_NS(Commande_TypeCommande)

enum class Tarif_TypeTarif { Packs, EurosMagasin, EurosCB, Undef };
Q_ENUM_NS(Tarif_TypeTarif)

enum class AlbumTervalo_Texture { Undef, Rigide, Souple };
Q_ENUM_NS(AlbumTervalo_Texture)

enum class Photographe_TypePaiementEnLigne { NA, VAD, PAYPAL, PAYBOX };
Q_ENUM_NS(Photographe_TypePaiementEnLigne)

enum class Photographe_TireuseType { Undef, Tervalo, Epson };
Q_ENUM_NS(Photographe_TireuseType)

enum class PhotographerStatus { novalue, disabled, locked, enabled };
Q_ENUM_NS(PhotographerStatus)

} // namespace ServiceEnums

using Demandeur_Profil = ServiceEnums::Demandeur_Profil;
using GroupeProduitPhotographe_TypeGroupe = ServiceEnums::GroupeProduitPhotographe_TypeGroupe;
using HistoConsoCommande_StatutCommande = ServiceEnums::HistoConsoCommande_StatutCommande;
using CommandeAlbum_StatutCommandeAlbum = ServiceEnums::CommandeAlbum_StatutCommandeAlbum;
using CommandeTemplate_StatutCommandeTemplate = ServiceEnums::CommandeTemplate_StatutCommandeTemplate;
using Commande_TypeCommande = ServiceEnums::Commande_TypeCommande;
using Tarif_TypeTarif = ServiceEnums::Tarif_TypeTarif;
using AlbumTervalo_Texture = ServiceEnums::AlbumTervalo_Texture;
using Photographe_TypePaiementEnLigne = ServiceEnums::Photographe_TypePaiementEnLigne;
using Photographe_TireuseType = ServiceEnums::Photographe_TireuseType;
using PhotographerStatus = ServiceEnums::PhotographerStatus;
