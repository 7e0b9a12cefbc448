// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "service/soap/VXTLabServiceProxy.h"

#include "service/soap/SoapRequest.h"
#include "service/soap/SoapResponse.h"

#include <QMetaEnum>

TVXTLabServiceProxy::TVXTLabServiceProxy() : TSoapProxyBase(QStringLiteral("IVXTLabService"))
{
    RegisterServiceRecords();
}

TRecordList<PrixAlbum2> TVXTLabServiceProxy::GetPhotographerAlbumsTarifs(const Demandeur2* demandeur, int photographeId)
{
    TSoapRequest request(QStringLiteral("GetPhotographerAlbumsTarifs"), demandeur);
    request.AddInt(QStringLiteral("photographeId"), photographeId);
    const TSoapResponse response = Call(request);
    return TRecordList<PrixAlbum2>(response.ResultRecords<PrixAlbum2>());
}

TRecordList<AlbumPhotographe2> TVXTLabServiceProxy::GetConsumerAlbums(const Demandeur2* demandeur, int consommateurId)
{
    TSoapRequest request(QStringLiteral("GetConsumerAlbums"), demandeur);
    request.AddInt(QStringLiteral("consommateurId"), consommateurId);
    const TSoapResponse response = Call(request);
    return TRecordList<AlbumPhotographe2>(response.ResultRecords<AlbumPhotographe2>());
}

std::unique_ptr<CommandeAlbum2> TVXTLabServiceProxy::AddOrderAlbum(const Demandeur2* demandeur, const CommandeAlbum2* order, const QList<LigneDeCommande2*>& lignes, const QList<CommandeAlbumPage2*>& pages)
{
    TSoapRequest request(QStringLiteral("AddOrderAlbum"), demandeur);
    request.AddRecord(QStringLiteral("order"), order);
    request.AddRecordArray(QStringLiteral("lignes"), &LigneDeCommande2::staticMetaObject,
                           QList<const QObject*>(lignes.cbegin(), lignes.cend()));
    request.AddRecordArray(QStringLiteral("pages"), &CommandeAlbumPage2::staticMetaObject,
                           QList<const QObject*>(pages.cbegin(), pages.cend()));
    const TSoapResponse response = Call(request);
    return response.ResultRecord<CommandeAlbum2>();
}

TRecordList<QDRtemplateTervalo2> TVXTLabServiceProxy::GetQDRtemplatesTervaloBase(const Demandeur2* demandeur)
{
    TSoapRequest request(QStringLiteral("GetQDRtemplatesTervaloBase"), demandeur);
    const TSoapResponse response = Call(request);
    return TRecordList<QDRtemplateTervalo2>(response.ResultRecords<QDRtemplateTervalo2>());
}

QStringList TVXTLabServiceProxy::GetQDRtemplatesTervaloFrames(const Demandeur2* demandeur, int themeId, int tplWidth, int tplHeight)
{
    TSoapRequest request(QStringLiteral("GetQDRtemplatesTervaloFrames"), demandeur);
    request.AddInt(QStringLiteral("themeId"), themeId);
    request.AddInt(QStringLiteral("tplWidth"), tplWidth);
    request.AddInt(QStringLiteral("tplHeight"), tplHeight);
    const TSoapResponse response = Call(request);
    return response.ResultStringArray();
}

TRecordList<TemplateCalendrier2> TVXTLabServiceProxy::GetTemplatesCalendrier(const Demandeur2* demandeur)
{
    TSoapRequest request(QStringLiteral("GetTemplatesCalendrier"), demandeur);
    const TSoapResponse response = Call(request);
    return TRecordList<TemplateCalendrier2>(response.ResultRecords<TemplateCalendrier2>());
}

std::unique_ptr<CommandeTemplate2> TVXTLabServiceProxy::AddOrderTemplate(const Demandeur2* demandeur, const CommandeTemplate2* order, const QList<LigneDeCommande2*>& lignes)
{
    TSoapRequest request(QStringLiteral("AddOrderTemplate"), demandeur);
    request.AddRecord(QStringLiteral("order"), order);
    request.AddRecordArray(QStringLiteral("lignes"), &LigneDeCommande2::staticMetaObject,
                           QList<const QObject*>(lignes.cbegin(), lignes.cend()));
    const TSoapResponse response = Call(request);
    return response.ResultRecord<CommandeTemplate2>();
}

TRecordList<GroupeProduitPhotographe2> TVXTLabServiceProxy::GetPhotographerProductGroups(const Demandeur2* demandeur, int photId, ServiceEnums::GroupeProduitPhotographe_TypeGroupe typeGrp)
{
    TSoapRequest request(QStringLiteral("GetPhotographerProductGroups"), demandeur);
    request.AddInt(QStringLiteral("photId"), photId);
    request.AddEnum(QStringLiteral("typeGrp"), QMetaEnum::fromType<ServiceEnums::GroupeProduitPhotographe_TypeGroupe>(), int(typeGrp));
    const TSoapResponse response = Call(request);
    return TRecordList<GroupeProduitPhotographe2>(response.ResultRecords<GroupeProduitPhotographe2>());
}

std::unique_ptr<Vignette2> TVXTLabServiceProxy::GetPhotographerLogo(const Demandeur2* demandeur, int photId, const QString& md5)
{
    TSoapRequest request(QStringLiteral("GetPhotographerLogo"), demandeur);
    request.AddInt(QStringLiteral("photId"), photId);
    request.AddString(QStringLiteral("md5"), md5);
    const TSoapResponse response = Call(request);
    return response.ResultRecord<Vignette2>();
}

std::unique_ptr<Vignette2> TVXTLabServiceProxy::GetPhotographerCalibration(const Demandeur2* demandeur, int photId, const QString& md5)
{
    TSoapRequest request(QStringLiteral("GetPhotographerCalibration"), demandeur);
    request.AddInt(QStringLiteral("photId"), photId);
    request.AddString(QStringLiteral("md5"), md5);
    const TSoapResponse response = Call(request);
    return response.ResultRecord<Vignette2>();
}

std::unique_ptr<Vignette2> TVXTLabServiceProxy::GetPhotographerPriceList(const Demandeur2* demandeur, int photId, const QString& md5)
{
    TSoapRequest request(QStringLiteral("GetPhotographerPriceList"), demandeur);
    request.AddInt(QStringLiteral("photId"), photId);
    request.AddString(QStringLiteral("md5"), md5);
    const TSoapResponse response = Call(request);
    return response.ResultRecord<Vignette2>();
}

std::unique_ptr<FrontPrintDateTime2> TVXTLabServiceProxy::GetPhotographerFrontPrint(const Demandeur2* demandeur, int PhotId)
{
    TSoapRequest request(QStringLiteral("GetPhotographerFrontPrint"), demandeur);
    request.AddInt(QStringLiteral("PhotId"), PhotId);
    const TSoapResponse response = Call(request);
    return response.ResultRecord<FrontPrintDateTime2>();
}

TRecordList<HistoConsoCommande2> TVXTLabServiceProxy::GetConsumerLastOrders(const Demandeur2* demandeur, int consId, int nbCmds)
{
    TSoapRequest request(QStringLiteral("GetConsumerLastOrders"), demandeur);
    request.AddInt(QStringLiteral("consId"), consId);
    request.AddInt(QStringLiteral("nbCmds"), nbCmds);
    const TSoapResponse response = Call(request);
    return TRecordList<HistoConsoCommande2>(response.ResultRecords<HistoConsoCommande2>());
}

bool TVXTLabServiceProxy::IsCodeAssistantCDValid(const Demandeur2* demandeur, const QString& clefActivation)
{
    TSoapRequest request(QStringLiteral("IsCodeAssistantCDValid"), demandeur);
    request.AddString(QStringLiteral("clefActivation"), clefActivation);
    const TSoapResponse response = Call(request);
    return response.ResultBool();
}

std::unique_ptr<Photographe2> TVXTLabServiceProxy::GetPhotographerByCodeAssistantCD(const Demandeur2* demandeur, const QString& clefActivation)
{
    TSoapRequest request(QStringLiteral("GetPhotographerByCodeAssistantCD"), demandeur);
    request.AddString(QStringLiteral("clefActivation"), clefActivation);
    const TSoapResponse response = Call(request);
    return response.ResultRecord<Photographe2>();
}

int TVXTLabServiceProxy::AddConsumerByCodeAssistantCD(const Demandeur2* demandeur, const QString& key, const Consommateur2* consommateur, const Adresse2* adresseCourante, const Adresse2* adresseFacturation)
{
    TSoapRequest request(QStringLiteral("AddConsumerByCodeAssistantCD"), demandeur);
    request.AddString(QStringLiteral("key"), key);
    request.AddRecord(QStringLiteral("consommateur"), consommateur);
    request.AddRecord(QStringLiteral("adresseCourante"), adresseCourante);
    request.AddRecord(QStringLiteral("adresseFacturation"), adresseFacturation);
    const TSoapResponse response = Call(request);
    return response.ResultInt();
}

TRecordList<LangChoice2> TVXTLabServiceProxy::GetLangChoices(const Demandeur2* demandeur, int appId)
{
    TSoapRequest request(QStringLiteral("GetLangChoices"), demandeur);
    request.AddInt(QStringLiteral("appId"), appId);
    const TSoapResponse response = Call(request);
    return TRecordList<LangChoice2>(response.ResultRecords<LangChoice2>());
}

std::unique_ptr<LangDico2> TVXTLabServiceProxy::GetLangDico(const Demandeur2* demandeur, int appId, const QString& isoCode, const TXSDateTime* timestamp)
{
    TSoapRequest request(QStringLiteral("GetLangDico"), demandeur);
    request.AddInt(QStringLiteral("appId"), appId);
    request.AddString(QStringLiteral("isoCode"), isoCode);
    request.AddDateTime(QStringLiteral("timestamp"), timestamp);
    const TSoapResponse response = Call(request);
    return response.ResultRecord<LangDico2>();
}

std::unique_ptr<Vignette2> TVXTLabServiceProxy::GetVignette(const Demandeur2* demandeur, int vignetteId)
{
    TSoapRequest request(QStringLiteral("GetVignette"), demandeur);
    request.AddInt(QStringLiteral("vignetteId"), vignetteId);
    const TSoapResponse response = Call(request);
    return response.ResultRecord<Vignette2>();
}

std::unique_ptr<VignetteDeco2> TVXTLabServiceProxy::GetVignetteDeco(const Demandeur2* demandeur, const QString& imagetteNom)
{
    TSoapRequest request(QStringLiteral("GetVignetteDeco"), demandeur);
    request.AddString(QStringLiteral("imagetteNom"), imagetteNom);
    const TSoapResponse response = Call(request);
    return response.ResultRecord<VignetteDeco2>();
}

TRecordList<KeyValueOfstringstring> TVXTLabServiceProxy::GetVignettesDecoMD5(const Demandeur2* demandeur, const QStringList& listeImagetteNoms)
{
    TSoapRequest request(QStringLiteral("GetVignettesDecoMD5"), demandeur);
    request.AddStringArray(QStringLiteral("listeImagetteNoms"), listeImagetteNoms);
    const TSoapResponse response = Call(request);
    return TRecordList<KeyValueOfstringstring>(response.ResultRecords<KeyValueOfstringstring>());
}

TRecordList<ScrapFrame2> TVXTLabServiceProxy::GetScrapFrames(const Demandeur2* demandeur)
{
    TSoapRequest request(QStringLiteral("GetScrapFrames"), demandeur);
    const TSoapResponse response = Call(request);
    return TRecordList<ScrapFrame2>(response.ResultRecords<ScrapFrame2>());
}

TRecordList<Couverture2> TVXTLabServiceProxy::GetCouverturesParListe(const Demandeur2* demandeur, const QList<qint32>& listeCouverturesId, bool chargementImages)
{
    TSoapRequest request(QStringLiteral("GetCouverturesParListe"), demandeur);
    request.AddIntArray(QStringLiteral("listeCouverturesId"), listeCouverturesId);
    request.AddBool(QStringLiteral("chargementImages"), chargementImages);
    const TSoapResponse response = Call(request);
    return TRecordList<Couverture2>(response.ResultRecords<Couverture2>());
}

TRecordList<CouleurMatiere2> TVXTLabServiceProxy::GetCouleurMatieresParListe(const Demandeur2* demandeur, const QList<qint32>& listeCouleurMatieresId, bool chargementImages)
{
    TSoapRequest request(QStringLiteral("GetCouleurMatieresParListe"), demandeur);
    request.AddIntArray(QStringLiteral("listeCouleurMatieresId"), listeCouleurMatieresId);
    request.AddBool(QStringLiteral("chargementImages"), chargementImages);
    const TSoapResponse response = Call(request);
    return TRecordList<CouleurMatiere2>(response.ResultRecords<CouleurMatiere2>());
}

TRecordList<FondAlbum2> TVXTLabServiceProxy::GetFondsAlbumParFamille(const Demandeur2* demandeur, int familleFondId, int largeur, int hauteur, bool chargementImage)
{
    TSoapRequest request(QStringLiteral("GetFondsAlbumParFamille"), demandeur);
    request.AddInt(QStringLiteral("familleFondId"), familleFondId);
    request.AddInt(QStringLiteral("largeur"), largeur);
    request.AddInt(QStringLiteral("hauteur"), hauteur);
    request.AddBool(QStringLiteral("chargementImage"), chargementImage);
    const TSoapResponse response = Call(request);
    return TRecordList<FondAlbum2>(response.ResultRecords<FondAlbum2>());
}

TRecordList<GammeFond2> TVXTLabServiceProxy::GetQDRGammeFonds(const Demandeur2* demandeur)
{
    TSoapRequest request(QStringLiteral("GetQDRGammeFonds"), demandeur);
    const TSoapResponse response = Call(request);
    return TRecordList<GammeFond2>(response.ResultRecords<GammeFond2>());
}

QStringList TVXTLabServiceProxy::GetQDRModelesPage(const Demandeur2* demandeur, int largeur, int hauteur)
{
    TSoapRequest request(QStringLiteral("GetQDRModelesPage"), demandeur);
    request.AddInt(QStringLiteral("largeur"), largeur);
    request.AddInt(QStringLiteral("hauteur"), hauteur);
    const TSoapResponse response = Call(request);
    return response.ResultStringArray();
}

bool TVXTLabServiceProxy::ExistLogin(const Demandeur2* demandeur, const QString& login)
{
    TSoapRequest request(QStringLiteral("ExistLogin"), demandeur);
    request.AddString(QStringLiteral("login"), login);
    const TSoapResponse response = Call(request);
    return response.ResultBool();
}

bool TVXTLabServiceProxy::ModifyConsumer(const Demandeur2* demandeur, const Consommateur2* consommateur)
{
    TSoapRequest request(QStringLiteral("ModifyConsumer"), demandeur);
    request.AddRecord(QStringLiteral("consommateur"), consommateur);
    const TSoapResponse response = Call(request);
    return response.ResultBool();
}

std::unique_ptr<Consommateur2> TVXTLabServiceProxy::GetConsumerByLogin(const Demandeur2* demandeur, const QString& login)
{
    TSoapRequest request(QStringLiteral("GetConsumerByLogin"), demandeur);
    request.AddString(QStringLiteral("login"), login);
    const TSoapResponse response = Call(request);
    return response.ResultRecord<Consommateur2>();
}

std::unique_ptr<QDRconsumer2> TVXTLabServiceProxy::GetQDRconsumerByLogin(const Demandeur2* demandeur, const QString& login)
{
    TSoapRequest request(QStringLiteral("GetQDRconsumerByLogin"), demandeur);
    request.AddString(QStringLiteral("login"), login);
    const TSoapResponse response = Call(request);
    return response.ResultRecord<QDRconsumer2>();
}

bool TVXTLabServiceProxy::ModifyConsumerPrivacyPolicyDate(const Demandeur2* demandeur, int consommateurId, const TXSDateTime* dateAccept)
{
    TSoapRequest request(QStringLiteral("ModifyConsumerPrivacyPolicyDate"), demandeur);
    request.AddInt(QStringLiteral("consommateurId"), consommateurId);
    request.AddDateTime(QStringLiteral("dateAccept"), dateAccept);
    const TSoapResponse response = Call(request);
    return response.ResultBool();
}

int TVXTLabServiceProxy::AddAddress(const Demandeur2* demandeur, const Adresse2* adresse)
{
    TSoapRequest request(QStringLiteral("AddAddress"), demandeur);
    request.AddRecord(QStringLiteral("adresse"), adresse);
    const TSoapResponse response = Call(request);
    return response.ResultInt();
}

int TVXTLabServiceProxy::AddConsumerAddress(const Demandeur2* demandeur, int consId, const Adresse2* adresse)
{
    TSoapRequest request(QStringLiteral("AddConsumerAddress"), demandeur);
    request.AddInt(QStringLiteral("consId"), consId);
    request.AddRecord(QStringLiteral("adresse"), adresse);
    const TSoapResponse response = Call(request);
    return response.ResultInt();
}

bool TVXTLabServiceProxy::DeleteConsumerAddressLink(const Demandeur2* demandeur, int consId, int addrid)
{
    TSoapRequest request(QStringLiteral("DeleteConsumerAddressLink"), demandeur);
    request.AddInt(QStringLiteral("consId"), consId);
    request.AddInt(QStringLiteral("addrid"), addrid);
    const TSoapResponse response = Call(request);
    return response.ResultBool();
}

bool TVXTLabServiceProxy::ModifyAddress(const Demandeur2* demandeur, const Adresse2* adresse)
{
    TSoapRequest request(QStringLiteral("ModifyAddress"), demandeur);
    request.AddRecord(QStringLiteral("adresse"), adresse);
    const TSoapResponse response = Call(request);
    return response.ResultBool();
}

bool TVXTLabServiceProxy::DeleteAddress(const Demandeur2* demandeur, int adresseId)
{
    TSoapRequest request(QStringLiteral("DeleteAddress"), demandeur);
    request.AddInt(QStringLiteral("adresseId"), adresseId);
    const TSoapResponse response = Call(request);
    return response.ResultBool();
}

std::unique_ptr<Adresse2> TVXTLabServiceProxy::GetAddress(const Demandeur2* demandeur, int id)
{
    TSoapRequest request(QStringLiteral("GetAddress"), demandeur);
    request.AddInt(QStringLiteral("id"), id);
    const TSoapResponse response = Call(request);
    return response.ResultRecord<Adresse2>();
}

TRecordList<Adresse2> TVXTLabServiceProxy::GetConsumerShippingAddresses(const Demandeur2* demandeur, int consId)
{
    TSoapRequest request(QStringLiteral("GetConsumerShippingAddresses"), demandeur);
    request.AddInt(QStringLiteral("consId"), consId);
    const TSoapResponse response = Call(request);
    return TRecordList<Adresse2>(response.ResultRecords<Adresse2>());
}

TRecordList<Tirage2> TVXTLabServiceProxy::GetConsumerPrints(const Demandeur2* demandeur, int consommateurId)
{
    TSoapRequest request(QStringLiteral("GetConsumerPrints"), demandeur);
    request.AddInt(QStringLiteral("consommateurId"), consommateurId);
    const TSoapResponse response = Call(request);
    return TRecordList<Tirage2>(response.ResultRecords<Tirage2>());
}

TRecordList<Tirage2> TVXTLabServiceProxy::GetConsumerTemplates(const Demandeur2* demandeur, int consommateurId)
{
    TSoapRequest request(QStringLiteral("GetConsumerTemplates"), demandeur);
    request.AddInt(QStringLiteral("consommateurId"), consommateurId);
    const TSoapResponse response = Call(request);
    return TRecordList<Tirage2>(response.ResultRecords<Tirage2>());
}

TRecordList<Channel2> TVXTLabServiceProxy::GetChannels(const Demandeur2* demandeur, int photographeId)
{
    TSoapRequest request(QStringLiteral("GetChannels"), demandeur);
    request.AddInt(QStringLiteral("photographeId"), photographeId);
    const TSoapResponse response = Call(request);
    return TRecordList<Channel2>(response.ResultRecords<Channel2>());
}

TRecordList<Tarif2> TVXTLabServiceProxy::GetPrintsTarifs(const Demandeur2* demandeur, const QList<qint32>& tirageIds)
{
    TSoapRequest request(QStringLiteral("GetPrintsTarifs"), demandeur);
    request.AddIntArray(QStringLiteral("tirageIds"), tirageIds);
    const TSoapResponse response = Call(request);
    return TRecordList<Tarif2>(response.ResultRecords<Tarif2>());
}

std::unique_ptr<Photographe2> TVXTLabServiceProxy::GetPhotographerById(const Demandeur2* demandeur, int id)
{
    TSoapRequest request(QStringLiteral("GetPhotographerById"), demandeur);
    request.AddInt(QStringLiteral("id"), id);
    const TSoapResponse response = Call(request);
    return response.ResultRecord<Photographe2>();
}

QString TVXTLabServiceProxy::GetConditionsGeneralesById(const Demandeur2* demandeur, int photId)
{
    TSoapRequest request(QStringLiteral("GetConditionsGeneralesById"), demandeur);
    request.AddInt(QStringLiteral("photId"), photId);
    const TSoapResponse response = Call(request);
    return response.ResultString();
}

QString TVXTLabServiceProxy::GetConditionsVenteById(const Demandeur2* demandeur, int photId)
{
    TSoapRequest request(QStringLiteral("GetConditionsVenteById"), demandeur);
    request.AddInt(QStringLiteral("photId"), photId);
    const TSoapResponse response = Call(request);
    return response.ResultString();
}

std::unique_ptr<ConditionsKioskUse2> TVXTLabServiceProxy::GetConditionsKioskUse(const Demandeur2* demandeur, int photId)
{
    TSoapRequest request(QStringLiteral("GetConditionsKioskUse"), demandeur);
    request.AddInt(QStringLiteral("photId"), photId);
    const TSoapResponse response = Call(request);
    return response.ResultRecord<ConditionsKioskUse2>();
}

bool TVXTLabServiceProxy::ModifyOrderStatus(const Demandeur2* demandeur, int id, const QString& status)
{
    TSoapRequest request(QStringLiteral("ModifyOrderStatus"), demandeur);
    request.AddInt(QStringLiteral("id"), id);
    request.AddString(QStringLiteral("status"), status);
    const TSoapResponse response = Call(request);
    return response.ResultBool();
}

bool TVXTLabServiceProxy::ValidateMainOrder(const Demandeur2* demandeur, int id)
{
    TSoapRequest request(QStringLiteral("ValidateMainOrder"), demandeur);
    request.AddInt(QStringLiteral("id"), id);
    const TSoapResponse response = Call(request);
    return response.ResultBool();
}

std::unique_ptr<Commande2> TVXTLabServiceProxy::PasserCommande(const Demandeur2* demandeur, const Commande2* order, const QList<LigneDeCommande2*>& lignes)
{
    TSoapRequest request(QStringLiteral("PasserCommande"), demandeur);
    request.AddRecord(QStringLiteral("order"), order);
    request.AddRecordArray(QStringLiteral("lignes"), &LigneDeCommande2::staticMetaObject,
                           QList<const QObject*>(lignes.cbegin(), lignes.cend()));
    const TSoapResponse response = Call(request);
    return response.ResultRecord<Commande2>();
}

bool TVXTLabServiceProxy::ModifyOrderPaymentStatus(const Demandeur2* demandeur, int id, const QString& status)
{
    TSoapRequest request(QStringLiteral("ModifyOrderPaymentStatus"), demandeur);
    request.AddInt(QStringLiteral("id"), id);
    request.AddString(QStringLiteral("status"), status);
    const TSoapResponse response = Call(request);
    return response.ResultBool();
}
