"""What the shop's web service exchanges: namespaces, enumerations, the
records with their members in wire order, and the operations with their
parameters and result types.

Type codes: int, long, bool, double, decimal, string, datetime, bytes, char,
enum:<Enumeration>, rec:<Record>, arr:int, arr:string, arr:enum:<Enumeration>,
arr:rec:<Record>. Member names are the element names on the wire ("Type",
"Message"), never the record classes' own "Type_" or "Message_".
"""

NS_SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
NS_XSI = "http://www.w3.org/2001/XMLSchema-instance"
NS_CONTRACT = "http://tempuri.org/"
NS_DATA = "http://schemas.datacontract.org/2004/07/Tervalo.Data"
NS_ARRAYS = "http://schemas.microsoft.com/2003/10/Serialization/Arrays"
NS_SERIAL = "http://schemas.microsoft.com/2003/10/Serialization/"

SERVICE_NAME = "IVXTLabService"

# Enumeration -> (wire name, values in order).
ENUMS = {
    "Demandeur_Profil": ("Demandeur.Profil",
                         ["Photographe", "Consommateur", "Tervalo", "TervaloReader"]),
    "GroupeProduitPhotographe_TypeGroupe": (
        "GroupeProduitPhotographe.TypeGroupe",
        ["Undef", "Tirages_Format", "Tirages_TypePapier", "Template_Format",
         "Template_TypePapier"]),
    "HistoConsoCommande_StatutCommande": (
        "HistoConsoCommande.StatutCommande",
        ["Creee", "Recue", "TirageDebute", "TirageFini", "Annulee"]),
    "CommandeAlbum_StatutCommandeAlbum": (
        "CommandeAlbum.StatutCommandeAlbum",
        ["NonValidee", "CorrectionAutoEnCours", "CorrectionManuelleEnCours", "FusionEnCours",
         "FusionTerminee", "FusionErreur", "Undef"]),
    "CommandeTemplate_StatutCommandeTemplate": (
        "CommandeTemplate.StatutCommandeTemplate",
        ["NonValidee", "CorrectionAutoEnCours", "CorrectionManuelleEnCours", "FusionEnCours",
         "FusionTerminee", "FusionErreur", "Undef"]),
    "Commande_TypeCommande": ("Commande.TypeCommande",
                              ["Tirages", "Albums", "Templates", "Undef"]),
    "Tarif_TypeTarif": ("Tarif.TypeTarif", ["Packs", "EurosMagasin", "EurosCB", "Undef"]),
    "AlbumTervalo_Texture": ("AlbumTervalo.Texture", ["Undef", "Rigide", "Souple"]),
    "Photographe_TypePaiementEnLigne": ("Photographe.TypePaiementEnLigne",
                                        ["NA", "VAD", "PAYPAL", "PAYBOX"]),
    "Photographe_TireuseType": ("Photographe.TireuseType", ["Undef", "Tervalo", "Epson"]),
    "PhotographerStatus": ("PhotographerStatus", ["novalue", "disabled", "locked", "enabled"]),
}

# Record -> (base record or None, [(member, type)] in wire order; base members come first).
RECORDS = {
    "Demandeur2": (None, [
        ("CodeLangue", "string"), ("Login", "string"), ("Password", "string"),
        ("TypeDemandeur", "enum:Demandeur_Profil"), ("Version", "string"),
    ]),
    'Photographe2': (None, [
        ('AccountStatus', 'enum:PhotographerStatus'), ('AdresseMagasinId', 'int'),
        ('CDburnOnKiosk', 'bool'), ('Commentaire', 'string'), ('CompteActif', 'bool'),
        ('DateCreation', 'datetime'), ('Email', 'string'), ('ExpressOn', 'bool'),
        ('FacebookAppID', 'string'), ('FacebookAppSecret', 'string'),
        ('FraisDePortEnPacks', 'int'), ('FraisDePortEnPrix', 'double'),
        ('FraisDePriseEnCharge', 'double'), ('FraisPriseEnChargeEurosMagasin', 'bool'),
        ('FrontPrintDateFormat', 'string'), ('FrontPrintWithDateMD5', 'string'),
        ('FrontPrintWithDateTimeMD5', 'string'), ('FrontPrintWithoutDateMD5', 'string'),
        ('Id', 'int'), ('ImpressionBordereauAuto', 'bool'), ('KioskLimit', 'int'),
        ('KioskOrderNaming', 'int'), ('Login', 'string'), ('LoginFtp', 'string'),
        ('LoginFtpForUpdate', 'string'), ('LoginPayPalAPI', 'string'), ('MargeSecu', 'int'),
        ('MontantPalierDeLaCommande', 'double'), ('NbBornesActives', 'int'),
        ('NombreFeuillesParCm', 'double'), ('Numero', 'string'),
        ('OptionAssistantCDDisponible', 'bool'), ('OptionPaiementEnLigneDisponible', 'bool'),
        ('Password', 'string'), ('PasswordForImprimanteBorne', 'string'),
        ('PasswordFtp', 'string'), ('PasswordFtpForUpdate', 'string'),
        ('PasswordPayPalAPI', 'string'), ('PaymentParam1', 'string'), ('PaymentParam2', 'string'),
        ('PaymentParam3', 'string'), ('PhotDevise', 'string'), ('PhotMonnaie', 'rec:Monnaie2'),
        ('PhotTaxMode', 'string'), ('PhotTaxRate', 'double'),
        ('PhotTireuseType', 'enum:Photographe_TireuseType'),
        ('PolitiqueConfidentialiteDateMaj', 'datetime'), ('PolitiqueConfidentialiteUrl', 'string'),
        ('PrixCd', 'double'), ('PrixExpress', 'double'), ('PrixIndex', 'double'),
        ('ProtoFtp', 'string'), ('ProtoFtpForUpdate', 'string'), ('RaisonSociale', 'string'),
        ('ResolutionDpi', 'int'), ('RetourDesCommandesParPoste', 'bool'),
        ('RetourDesCommandesParPosteObligatoire', 'bool'), ('QDRfeaturesDisabled', 'arr:string'),
        ('TXLmodulesEnabled', 'arr:string'), ('SelfPrintKioskLimit', 'int'),
        ('SelfPrintVersion', 'int'), ('ServeurFtp', 'string'), ('ServeurFtpForUpdate', 'string'),
        ('ServeurFtpOrHttp', 'string'), ('SignaturePayPalAPI', 'string'),
        ('TempsAttenteFusionCommandesAlbumSec', 'int'),
        ('TempsAttenteRafraichissementDiagnosticsSec', 'int'),
        ('TempsAttenteRafraichissementHistoriqueCommandesSec', 'int'),
        ('TempsAttenteRapatriementCommandesSec', 'int'),
        ('TempsAttenteSurveillanceCommandesTireuseSec', 'int'),
        ('TpsAttenteUpdateCheckSec', 'int'), ('TypeOnlinePaymentMode', 'string'),
        ('TypePaiementADistance', 'enum:Photographe_TypePaiementEnLigne'),
    ]),
    'Monnaie2': (None, [
        ('Code', 'string'), ('Decimals', 'int'), ('Id', 'int'), ('IsoCodeNum', 'string'),
        ('Libelle', 'string'), ('PaypalOk', 'bool'), ('Symbole', 'string'),
        ('SymboleAgauche', 'bool'),
    ]),
    'QDRconsumer2': (None, [
        ('BorneIP', 'string'), ('BorneModeCommunication', 'char'), ('HasBook', 'bool'),
        ('HasCalendar', 'bool'), ('HasCard', 'bool'), ('HasPhotoProduct', 'bool'),
        ('HasPrint', 'bool'), ('Id', 'int'), ('Keyboard', 'int'), ('LastUpdateBook', 'datetime'),
        ('LastUpdateCalendar', 'datetime'), ('LastUpdateConsumer', 'datetime'),
        ('LastUpdateTemplate', 'datetime'), ('Message', 'string'), ('PhotographeId', 'int'),
        ('PrivacyPolicyConsumerDate', 'datetime'), ('PrivacyPolicyModifDate', 'datetime'),
        ('PrivacyPolicyUrl', 'string'), ('ShopName', 'string'),
    ]),
    'Consommateur2': (None, [
        ('AdresseCouranteId', 'int'), ('AdresseFacturationId', 'int'), ('BorneIP', 'string'),
        ('BorneModeCommunication', 'char'), ('Civilite', 'int'), ('ComiteEntrepriseId', 'int'),
        ('CompteActif', 'bool'), ('CompteComiteEntreprise', 'bool'), ('Email', 'string'),
        ('Id', 'int'), ('Keyboard', 'int'), ('KioskConsumerDetails', 'string'),
        ('KioskDelayReset', 'int'), ('KioskQtyReceipts', 'int'), ('KioskSelfPrintAuth', 'bool'),
        ('LastUpdateBook', 'datetime'), ('LastUpdateCalendar', 'datetime'),
        ('LastUpdateConsumer', 'datetime'), ('LastUpdateTemplate', 'datetime'),
        ('Login', 'string'), ('Nom', 'string'), ('Numero', 'string'), ('Password', 'string'),
        ('PhotographeId', 'int'), ('Prenom', 'string'), ('PrivacyPolicyAcceptDate', 'datetime'),
        ('SoldePacks', 'int'), ('TypeCons', 'char'), ('TypeTarif', 'enum:Tarif_TypeTarif'),
    ]),
    'Adresse2': (None, [
        ('BoitePostale', 'string'), ('CodePostal', 'string'), ('ComplementAdresse1', 'string'),
        ('ComplementAdresse2', 'string'), ('Id', 'int'), ('Identite', 'string'),
        ('Libelle', 'string'), ('Pays', 'string'), ('Rue', 'string'), ('Telephone', 'string'),
        ('Type', 'string'), ('Ville', 'string'),
    ]),
    'Channel2': (None, [
        ('Id', 'int'), ('Largeur', 'int'), ('Libelle', 'string'), ('Longueur', 'int'),
        ('Marge', 'bool'), ('NomTechnique', 'string'), ('Numero', 'int'), ('PhotographeId', 'int'),
        ('TauxCompression', 'double'), ('TauxReduction', 'double'), ('TypePapier', 'string'),
    ]),
    'ConditionsKioskUse2': (None, [
        ('ConditionsEnabled', 'bool'), ('ConditionsText', 'string'),
    ]),
    'Vignette2': (None, [
        ('Image', 'bytes'), ('MD5', 'string'), ('Nom', 'string'), ('VignetteId', 'int'),
    ]),
    'VignetteDeco2': (None, [
        ('Image', 'bytes'), ('MD5', 'string'), ('Nom', 'string'),
    ]),
    'FrontPrintDateTime2': (None, [
        ('DateOrderFormat', 'string'), ('FrontPrint', 'bool'), ('ImgWithDate', 'rec:Vignette2'),
        ('ImgWithDateTime', 'rec:Vignette2'), ('ImgWithoutDate', 'rec:Vignette2'),
    ]),
    'LangChoice2': (None, [
        ('DisplayName', 'string'), ('IsoCode', 'string'),
    ]),
    'LangDico2': (None, [
        ('IsoCode', 'string'), ('LastUpdate', 'datetime'),
        ('Translations', 'arr:rec:Translation2'),
    ]),
    'Translation2': (None, [
        ('InitialString', 'string'), ('TranslatedString', 'string'),
    ]),
    'KeyValueOfstringstring': (None, [
        ('Key', 'string'), ('Value', 'string'),
    ]),
    'HistoConsoCommande2': (None, [
        ('ConsommateurId', 'int'), ('CoutEnPacks', 'int'), ('DateCommande', 'datetime'),
        ('FraisDePortEuros', 'double'), ('FraisDePortPack', 'int'),
        ('FraisDePriseEnCharge', 'double'), ('Id', 'int'), ('Montant', 'double'),
        ('Numero', 'string'), ('Reference', 'string'),
        ('Statut', 'enum:HistoConsoCommande_StatutCommande'), ('StatutPaiement', 'string'),
    ]),
    'GroupeProduitPhotographe2': (None, [
        ('NumeroRessource', 'int'), ('PositionAffichage', 'int'),
        ('Type', 'enum:GroupeProduitPhotographe_TypeGroupe'),
    ]),
    'Tirage2': (None, [
        ('AvecMarges', 'bool'), ('Channel', 'int'), ('Description', 'string'),
        ('FdpcIgnore', 'bool'), ('Id', 'int'), ('IdImageTirage', 'int'), ('IdTirageParent', 'int'),
        ('ImprimanteBorneId', 'int'), ('ImprimanteBorneLib', 'string'),
        ('ImprimanteBorneNomWindows', 'string'), ('IsFacturerEnPacks', 'bool'), ('Largeur', 'int'),
        ('Longueur', 'int'), ('MasquerCadreRedim', 'bool'), ('MasquerFormatTirage', 'bool'),
        ('MasquerSurfaceAndBorderTirage', 'bool'), ('NomSimple', 'string'),
        ('NomTechnique', 'string'), ('NumeroGroupeFormat', 'int'), ('NumeroGroupePapier', 'int'),
        ('PackQty', 'int'), ('PhotographeId', 'int'), ('PositionAffichage', 'int'),
        ('Prefixe', 'string'), ('Template', 'bool'), ('TemplateCalendrierMois', 'bool'),
        ('TemplateHauteur', 'int'), ('TemplateLargeur', 'int'), ('TemplateRectoVerso', 'bool'),
        ('TypeDeTarif', 'enum:Tarif_TypeTarif'),
    ]),
    'Tarif2': (None, [
        ('CoutEnPacks', 'int'), ('CoutEnPrix', 'double'), ('Id', 'int'),
        ('QuantiteMaximale', 'int'), ('QuantiteMinimale', 'int'), ('TirageId', 'int'),
        ('TypeDeTarif', 'enum:Tarif_TypeTarif'),
    ]),
    'AlbumTervalo2': (None, [
        ('AlbTvlTexture', 'enum:AlbumTervalo_Texture'), ('AlbumTervaloId', 'int'),
        ('AlbumSaisiParPhotographe', 'bool'), ('CouleurInterieur', 'string'),
        ('CouleurMatiereId', 'int'), ('CouleurMatiereIdBack', 'int'),
        ('CouleurMatiereTervalo', 'string'), ('CouvertureBackCustomizable', 'bool'),
        ('CouvertureFrontCustomizable', 'bool'), ('CouvertureId', 'int'),
        ('CouvertureImprimee', 'bool'), ('DescriptionCouvertureTervalo', 'string'),
        ('EpaisseurDos', 'int'), ('EpaisseurDosTechnique', 'int'), ('FamilleFondId', 'int'),
        ('Fournisseur', 'string'), ('FournisseurId', 'int'), ('HauteurCouverture', 'int'),
        ('HauteurPage', 'int'), ('HauteurPhoto1erePage', 'int'), ('LargeurCouverture', 'int'),
        ('LargeurPage', 'int'), ('LargeurPhoto1erePage', 'int'), ('MargeInfoTechnique', 'int'),
        ('NomModeleTervalo', 'string'), ('NomReliureTervalo', 'string'),
        ('PhotoEn1erePage', 'bool'), ('ReliureId', 'int'), ('SensPhoto1erePage', 'string'),
        ('XPhoto1erePage', 'int'), ('YPhoto1erePage', 'int'),
    ]),
    'AlbumPhotographe2': ('AlbumTervalo2', [
        ('AlbumPhotographeId', 'int'), ('Channel', 'int'), ('ChannelCouvertureImprimee', 'int'),
        ('CouleurMatierePhotographe', 'string'), ('DescriptionAlbumPhotographe', 'string'),
        ('DescriptionReliurePhotographe', 'string'), ('FdpcIgnore', 'bool'),
        ('GammeFondId', 'int'), ('NomAlbumPhotographe', 'string'), ('NombrePagesMaxi', 'int'),
        ('NombrePagesMini', 'int'), ('NombrePhotosMaxi', 'int'), ('NombrePhotosMini', 'int'),
        ('PhotographeId', 'int'), ('PositionAffichage', 'int'), ('RectoVerso', 'bool'),
        ('TypeReliurePhotographe', 'string'), ('TypesDeTarif', 'arr:enum:Tarif_TypeTarif'),
    ]),
    'PrixAlbum2': (None, [
        ('AlbumId', 'int'), ('Cout', 'double'), ('EstTarifPageSupplementaire', 'bool'),
        ('PrixId', 'int'), ('QuantiteMaximale', 'int'), ('QuantiteMinimale', 'int'),
        ('TypeDeTarif', 'enum:Tarif_TypeTarif'),
    ]),
    'Couverture2': (None, [
        ('Description', 'string'), ('Id', 'int'), ('Image', 'rec:Vignette2'),
        ('ImageHD', 'rec:Vignette2'),
    ]),
    'CouleurMatiere2': (None, [
        ('Description', 'string'), ('Id', 'int'), ('Image', 'rec:Vignette2'),
        ('ImageCouvHD', 'rec:Vignette2'),
    ]),
    'FondAlbum2': (None, [
        ('Description', 'string'), ('FondParDefaut', 'bool'), ('Hauteur', 'int'), ('Id', 'int'),
        ('Image', 'rec:Vignette2'), ('ImageHD', 'rec:Vignette2'), ('Largeur', 'int'),
    ]),
    'GammeFond2': (None, [
        ('Description', 'string'), ('FamilleFondId', 'int'), ('FondAlbumIds', 'arr:int'),
        ('Id', 'int'), ('Image', 'rec:Vignette2'), ('ImageVisuAlbum', 'rec:Vignette2'),
    ]),
    'ScrapFrame2': (None, [
        ('BorderBottom', 'int'), ('BorderLeft', 'int'), ('BorderRight', 'int'),
        ('BorderTop', 'int'), ('DpiX', 'int'), ('DpiY', 'int'), ('Nom', 'string'),
        ('PictureVisible', 'bool'),
    ]),
    'QDRtemplateTervalo2': (None, [
        ('CalendrierMois', 'bool'), ('CodeLangue', 'string'), ('HauteurPapier', 'int'),
        ('Id', 'int'), ('LargeurPapier', 'int'), ('RectoHDid', 'int'), ('RectoSDid', 'int'),
        ('RectoSDmd5', 'string'), ('TemplateCalendrierIds', 'arr:int'), ('Type', 'int'),
        ('VersoHDid', 'int'), ('VersoSDid', 'int'), ('VersoSDmd5', 'string'),
    ]),
    'TemplateCalendrier2': (None, [
        ('CodeLangue', 'string'), ('HauteurPapier', 'int'), ('Id', 'int'),
        ('Images', 'arr:rec:TemplateCalendrierImage2'), ('LargeurPapier', 'int'),
        ('Nom', 'string'), ('VisuelImage', 'rec:Vignette2'),
    ]),
    'TemplateCalendrierImage2': (None, [
        ('Annee', 'int'), ('Id', 'int'), ('Mois', 'int'), ('PictIdHD', 'rec:Vignette2'),
        ('PictIdSD', 'rec:Vignette2'),
    ]),
    'Commande2': (None, [
        ('AdresseLivraisonId', 'int'), ('CmdExpress', 'bool'), ('CmdExpressFrais', 'double'),
        ('CmdForImprimanteBorne', 'bool'), ('CmdLocale', 'bool'), ('CmdLocalePath', 'string'),
        ('CmdMainId', 'int'), ('CmdNomConso', 'string'), ('CmdNumTelConso', 'string'),
        ('CmdPrintDateFormat', 'string'), ('CmdTaxMode', 'string'), ('CmdTaxPrice', 'double'),
        ('CmdTaxRate', 'double'), ('CmdTirCalib', 'bool'), ('Commentaire', 'string'),
        ('ConsommateurEmail', 'string'), ('ConsommateurId', 'int'), ('ConsommateurNom', 'string'),
        ('DateCommande', 'datetime'), ('DatePassage', 'datetime'), ('FraisCD', 'double'),
        ('FraisDePort', 'double'), ('FraisDePortPacks', 'int'), ('FraisDePriseEnCharge', 'double'),
        ('FraisIndex', 'double'), ('Id', 'int'), ('LivraisonPostale', 'bool'),
        ('Numero', 'string'), ('NumeroVersion', 'string'), ('Reference', 'string'),
        ('SoldePacks', 'int'), ('Statut', 'string'), ('Type', 'enum:Commande_TypeCommande'),
    ]),
    'CommandeAlbum2': ('Commande2', [
        ('AlbumPU', 'double'), ('AlbumPUPageSupplementaire', 'double'),
        ('AlbumPages', 'arr:rec:CommandeAlbumPage2'), ('AlbumPhotographeId', 'int'),
        ('AlbumQuantite', 'int'), ('AlbumQuantitePagesSupplementaires', 'int'),
        ('AlbumTypeTarif', 'enum:Tarif_TypeTarif'), ('Channel', 'int'),
        ('ChannelCouvertureImprimee', 'int'), ('HauteurPage', 'int'), ('LargeurPage', 'int'),
        ('MargeInfoTechnique', 'int'), ('RectoVerso', 'bool'),
        ('StatutAlbum', 'enum:CommandeAlbum_StatutCommandeAlbum'),
    ]),
    'CommandeTemplate2': ('Commande2', [
        ('AnneeDepart', 'int'), ('Channel', 'int'), ('MoisDepart', 'int'),
        ('TemplateCadres', 'arr:rec:CommandeTemplateCadre2'), ('TemplateCalendrierId', 'int'),
        ('TemplateHauteur', 'int'), ('TemplateLargeur', 'int'), ('TemplateTervaloId', 'int'),
        ('TemplatePU', 'double'), ('TemplatePictIdRectoHD', 'int'),
        ('TemplatePictIdVersoHD', 'int'), ('TemplateQuantite', 'int'),
        ('TemplateStatut', 'enum:CommandeTemplate_StatutCommandeTemplate'),
        ('TemplateTypeTarif', 'enum:Tarif_TypeTarif'), ('TirageId', 'int'),
    ]),
    'LigneDeCommande2': (None, [
        ('Channel', 'int'), ('CoefficientPrix', 'decimal'), ('CommandeId', 'int'), ('Id', 'int'),
        ('Image', 'string'), ('ImprimanteBorneId', 'int'), ('NomFichier', 'string'),
        ('Quantite', 'int'), ('TailleImage', 'long'), ('TirageId', 'int'), ('UnitePacks', 'int'),
        ('UnitePrix', 'double'),
    ]),
    'CommandeAlbumPage2': (None, [
        ('Cadres', 'arr:rec:CommandeAlbumCadre2'), ('CommandeId', 'int'), ('FondAlbumId', 'int'),
        ('Id', 'int'), ('NumeroPage', 'int'),
    ]),
    'CommandeAlbumCadre2': (None, [
        ('AngleRotation', 'double'), ('CmdLignId', 'int'), ('CommandeAlbumPageId', 'int'),
        ('CouleurLisere', 'string'), ('Hauteur', 'double'), ('Id', 'int'), ('Largeur', 'double'),
        ('LargeurLisere', 'double'), ('X', 'double'), ('Y', 'double'), ('ZoneTexte', 'bool'),
    ]),
    'CommandeTemplateCadre2': (None, [
        ('AngleRotation', 'double'), ('Background', 'bool'), ('CmdLignId', 'int'),
        ('CommandeId', 'int'), ('CouleurLisere', 'string'), ('Hauteur', 'double'), ('Id', 'int'),
        ('IdFond', 'int'), ('Largeur', 'double'), ('LargeurLisere', 'double'),
        ('NumeroPage', 'int'), ('X', 'double'), ('Y', 'double'), ('ZoneTexte', 'bool'),
    ]),
}

# Operation -> ([(parameter, type)] after "demandeur", result type).
OPERATIONS = {
    'GetPhotographerAlbumsTarifs': ([('photographeId', 'int')], 'arr:rec:PrixAlbum2'),
    'GetConsumerAlbums': ([('consommateurId', 'int')], 'arr:rec:AlbumPhotographe2'),
    'AddOrderAlbum': ([('order', 'rec:CommandeAlbum2'), ('lignes', 'arr:rec:LigneDeCommande2'), ('pages', 'arr:rec:CommandeAlbumPage2')], 'rec:CommandeAlbum2'),
    'GetQDRtemplatesTervaloBase': ([], 'arr:rec:QDRtemplateTervalo2'),
    'GetQDRtemplatesTervaloFrames': ([('themeId', 'int'), ('tplWidth', 'int'), ('tplHeight', 'int')], 'arr:string'),
    'GetTemplatesCalendrier': ([], 'arr:rec:TemplateCalendrier2'),
    'AddOrderTemplate': ([('order', 'rec:CommandeTemplate2'), ('lignes', 'arr:rec:LigneDeCommande2')], 'rec:CommandeTemplate2'),
    'GetPhotographerProductGroups': ([('photId', 'int'), ('typeGrp', 'enum:GroupeProduitPhotographe_TypeGroupe')], 'arr:rec:GroupeProduitPhotographe2'),
    'GetPhotographerLogo': ([('photId', 'int'), ('md5', 'string')], 'rec:Vignette2'),
    'GetPhotographerCalibration': ([('photId', 'int'), ('md5', 'string')], 'rec:Vignette2'),
    'GetPhotographerPriceList': ([('photId', 'int'), ('md5', 'string')], 'rec:Vignette2'),
    'GetPhotographerFrontPrint': ([('PhotId', 'int')], 'rec:FrontPrintDateTime2'),
    'GetConsumerLastOrders': ([('consId', 'int'), ('nbCmds', 'int')], 'arr:rec:HistoConsoCommande2'),
    'IsCodeAssistantCDValid': ([('clefActivation', 'string')], 'bool'),
    'GetPhotographerByCodeAssistantCD': ([('clefActivation', 'string')], 'rec:Photographe2'),
    'AddConsumerByCodeAssistantCD': ([('key', 'string'), ('consommateur', 'rec:Consommateur2'), ('adresseCourante', 'rec:Adresse2'), ('adresseFacturation', 'rec:Adresse2')], 'int'),
    'GetLangChoices': ([('appId', 'int')], 'arr:rec:LangChoice2'),
    'GetLangDico': ([('appId', 'int'), ('isoCode', 'string'), ('timestamp', 'datetime')], 'rec:LangDico2'),
    'GetVignette': ([('vignetteId', 'int')], 'rec:Vignette2'),
    'GetVignetteDeco': ([('imagetteNom', 'string')], 'rec:VignetteDeco2'),
    'GetVignettesDecoMD5': ([('listeImagetteNoms', 'arr:string')], 'arr:rec:KeyValueOfstringstring'),
    'GetScrapFrames': ([], 'arr:rec:ScrapFrame2'),
    'GetCouverturesParListe': ([('listeCouverturesId', 'arr:int'), ('chargementImages', 'bool')], 'arr:rec:Couverture2'),
    'GetCouleurMatieresParListe': ([('listeCouleurMatieresId', 'arr:int'), ('chargementImages', 'bool')], 'arr:rec:CouleurMatiere2'),
    'GetFondsAlbumParFamille': ([('familleFondId', 'int'), ('largeur', 'int'), ('hauteur', 'int'), ('chargementImage', 'bool')], 'arr:rec:FondAlbum2'),
    'GetQDRGammeFonds': ([], 'arr:rec:GammeFond2'),
    'GetQDRModelesPage': ([('largeur', 'int'), ('hauteur', 'int')], 'arr:string'),
    'ExistLogin': ([('login', 'string')], 'bool'),
    'ModifyConsumer': ([('consommateur', 'rec:Consommateur2')], 'bool'),
    'GetConsumerByLogin': ([('login', 'string')], 'rec:Consommateur2'),
    'GetQDRconsumerByLogin': ([('login', 'string')], 'rec:QDRconsumer2'),
    'ModifyConsumerPrivacyPolicyDate': ([('consommateurId', 'int'), ('dateAccept', 'datetime')], 'bool'),
    'AddAddress': ([('adresse', 'rec:Adresse2')], 'int'),
    'AddConsumerAddress': ([('consId', 'int'), ('adresse', 'rec:Adresse2')], 'int'),
    'DeleteConsumerAddressLink': ([('consId', 'int'), ('addrid', 'int')], 'bool'),
    'ModifyAddress': ([('adresse', 'rec:Adresse2')], 'bool'),
    'DeleteAddress': ([('adresseId', 'int')], 'bool'),
    'GetAddress': ([('id', 'int')], 'rec:Adresse2'),
    'GetConsumerShippingAddresses': ([('consId', 'int')], 'arr:rec:Adresse2'),
    'GetConsumerPrints': ([('consommateurId', 'int')], 'arr:rec:Tirage2'),
    'GetConsumerTemplates': ([('consommateurId', 'int')], 'arr:rec:Tirage2'),
    'GetChannels': ([('photographeId', 'int')], 'arr:rec:Channel2'),
    'GetPrintsTarifs': ([('tirageIds', 'arr:int')], 'arr:rec:Tarif2'),
    'GetPhotographerById': ([('id', 'int')], 'rec:Photographe2'),
    'GetConditionsGeneralesById': ([('photId', 'int')], 'string'),
    'GetConditionsVenteById': ([('photId', 'int')], 'string'),
    'GetConditionsKioskUse': ([('photId', 'int')], 'rec:ConditionsKioskUse2'),
    'ModifyOrderStatus': ([('id', 'int'), ('status', 'string')], 'bool'),
    'ValidateMainOrder': ([('id', 'int')], 'bool'),
    'PasserCommande': ([('order', 'rec:Commande2'), ('lignes', 'arr:rec:LigneDeCommande2')], 'rec:Commande2'),
    'ModifyOrderPaymentStatus': ([('id', 'int'), ('status', 'string')], 'bool'),
}


def item_name(type_code):
    """(namespace, element name) of one item of an array type."""
    inner = type_code[len("arr:"):]
    if inner in ("int", "string"):
        return NS_ARRAYS, inner
    if inner.startswith("enum:"):
        return NS_DATA, ENUMS[inner[len("enum:"):]][0]
    record = inner[len("rec:"):]
    if record == "KeyValueOfstringstring":
        return NS_ARRAYS, record
    return NS_DATA, record[:-1] if record.endswith("2") else record


def record_members(record):
    """All members of a record in wire order, the base record's first."""
    base, members = RECORDS[record]
    return (record_members(base) if base else []) + members


def member_namespace(record):
    return NS_ARRAYS if record == "KeyValueOfstringstring" else NS_DATA


def soap_action(operation):
    return NS_CONTRACT + SERVICE_NAME + "/" + operation
