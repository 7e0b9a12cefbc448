/*
 * Holds the shop data shared by the whole catalogue: customer, shop, terms, addresses, channels
 * and the state of the downloaded files. It comes either from the local cache file or from the web
 * service, and the later steps of a service load depend on the customer and shop records fetched
 * first. For the downloaded files a stored checksum is sent along, so that a null answer leaves
 * the local copy as it is. Helpers derive the currency, the kiosk mode and the print formats that
 * can be offered from these records.
 */
#include "service/catalog/ShopCommonInfo.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/Tarif2.h"
#include "interfaces/records/Tirage2.h"
#include "interfaces/records/Vignette2.h"
#include "interfaces/service/VXTLabService.h"
#include "order/catalog/TarifList.h"
#include "service/catalog/CatalogListProps.h"
#include "service/catalog/ShopCacheFile.h"

#include <QFile>
#include <QFileInfo>

const QString TShopCommonInfo::ChecksumDeleted = QStringLiteral("DELETED");

namespace {

QString ram() { return TAppTools::AppMemoryUsageStr(); }

// The checksum to send for a local copy: the stored one, or "DELETED" when
// the copy or its checksum is missing.
QString checksumToSend(const QString& stored, const QString& path)
{
    // A stored checksum whose file has vanished must not be sent, since the answer could then
    // leave the shop without the file. Example: checksum "ab12" with no file on disk gives
    // "DELETED".
    if (stored.isEmpty() || path.isEmpty() || !QFileInfo::exists(path))
        return TShopCommonInfo::ChecksumDeleted;
    return stored;
}

void removeFile(const QString& path)
{
    // A file that is already gone is fine; one that cannot be deleted raises, so that the caller
    // does not go on as if it were replaced.
    if (!path.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path))
        throw EappBase(QStringLiteral("Can't delete file ") + path);
}

} // namespace

// Both lists exist from the start and the setters put a new list in place of the old one, so code
// here uses them without a null check.
TShopCommonInfo::TShopCommonInfo(QObject* parent)
    : TXMLSerializable(parent),
      fChannelLst(std::make_unique<TChannelList>(true)),
      fAddressesDeliveryList(std::make_unique<TAdresseList>(true))
{
}

TShopCommonInfo::~TShopCommonInfo() = default;

// Loading and saving share this registration, so the names agree in both directions. A further
// record type stored in this part must be added here, as only registered classes are read.
void TShopCommonInfo::XMLclassRegister(TXMLSerializer& serializer)
{
    serializer.ClassRegister<TShopCommonInfo>(QStringLiteral("ShopCommonInfo"));
    serializer.ClassRegister<Photographe2>(QStringLiteral("Photographer"));
    serializer.ClassRegister<Consommateur2>(QStringLiteral("Consumer"));
    serializer.ClassRegister<Monnaie2>(QStringLiteral("Currency"));
    serializer.ClassRegister<Tarif2>(QStringLiteral("Price"));
    serializer.ClassRegister<Channel2>(QStringLiteral("Channel"));
    serializer.ClassRegister<Adresse2>(QStringLiteral("Address"));
    serializer.ClassRegister<ConditionsKioskUse2>(QStringLiteral("ConditionsKioskUse"));
}

// Returns null when there are no settings, no path or no file. A file that exists but cannot be
// read raises instead, so the caller can tell the two cases apart.
std::unique_ptr<TShopCommonInfo> TShopCommonInfo::TryLoadCreate(TConfigInfo* settings)
{
    const QString path = settings ? settings->GetShopInfoCommonPath() : QString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return nullptr;
    shopcache::traceStage("TShopCommonInfo", "TryLoadCreate", path, "START");
    auto part = shopcache::load<TShopCommonInfo>(path, &XMLclassRegister);
    shopcache::traceStage("TShopCommonInfo", "TryLoadCreate", path, "MID");
    // What was just read equals the file, so Save has nothing to write until the part is marked as
    // changed.
    part->fDirty = false;
    shopcache::traceStage("TShopCommonInfo", "TryLoadCreate", path, "END");
    return part;
}

void TShopCommonInfo::Save(TConfigInfo* settings)
{
    if (!fDirty || !settings)
        return;
    const QString path = settings->GetShopInfoCommonPath();
    shopcache::traceStage("TShopCommonInfo", "Save", path, "START");
    shopcache::save(this, path, &XMLclassRegister);
    // Cleared after the write: when saving raises, the part stays marked and the next Save tries
    // again.
    fDirty = false;
    shopcache::traceStage("TShopCommonInfo", "Save", path, "END");
}

QList<Adresse2*> TShopCommonInfo::AddressesDelivery() const { return listItems<Adresse2>(fAddressesDeliveryList.get()); }
// The setters take over the given records. Those already in the old list are moved across, and the
// rest of the old list is freed with it, so pointers to dropped records become invalid.
void TShopCommonInfo::SetAddressesDelivery(const QList<Adresse2*>& value) { listReplace(fAddressesDeliveryList, value); }
QList<Channel2*> TShopCommonInfo::Channels() const { return listItems<Channel2>(fChannelLst.get()); }
void TShopCommonInfo::SetChannels(const QList<Channel2*>& value) { listReplace(fChannelLst, value); }

// Null means either no shop record or a shop without a currency; loadInfoFromWebSvc refuses both.
Monnaie2* TShopCommonInfo::GetCurrency() const
{
    return fPhotographer ? fPhotographer->PhotMonnaie() : nullptr;
}

bool TShopCommonInfo::IsForKiosk() const
{
    if (!fConsumer)
        return false;
    // The mode is a character code held in an int, hence the comparison with letters. Without a
    // customer the answer is no kiosk.
    const int mode = fConsumer->BorneModeCommunication();
    return mode == 'I' || mode == 'L' || mode == 'O';
}

QString TShopCommonInfo::GetPhotographerPriceFilepath(TConfigInfo* settings) const
{
    if (fPhotographerPriceFilename.isEmpty() || !settings)
        return QString();
    // Building the path can raise for a stored name that is not a plain file name; the caller then
    // gets an empty path, just as for a missing file.
    try {
        const QString path = settings->CalcFilePricePath(fPhotographerPriceFilename);
        return QFileInfo::exists(path) ? path : QString();
    } catch (const std::exception&) {
        return QString();
    }
}

double TShopCommonInfo::MaxBitmapSizeSupportedInMm(IMainFrame* main) const
{
    const int dpi = fPhotographer ? fPhotographer->ResolutionDpi() : 0;
    if (dpi <= 0)
        return 0;
    // Dividing by 25.4 turns dots per inch into dots per millimetre. At 254 dpi that is 10, so a
    // limit of 20000 pixels gives 2000 mm. A result of 0 means that the resolution is unknown, not
    // that nothing fits.
    return main->MaxBitmapSizeSupported() / (dpi / 25.4);
}

std::unique_ptr<TPrintTarifList> TShopCommonInfo::tarifFromFlatArray(const QList<Tarif2*>& tarifs)
{
    auto result = std::make_unique<TPrintTarifList>();
    result->AddTarifs(tarifs);
    return result;
}

// Prices of one format stay together, in the order of TirageIds, and an id without a list adds
// nothing. The result holds plain pointers; the records remain in their lists.
QList<Tarif2*> TShopCommonInfo::tarifToFlatArray(TPrintTarifList& tarifs)
{
    QList<Tarif2*> flat;
    for (qint32 id : tarifs.TirageIds())
        flat += listItems<Tarif2>(tarifs.find(id));
    tarifs.TmpArr = flat;
    return flat;
}

// Removes formats that cannot be ordered: those without prices, those whose channel is unknown,
// and those for a kiosk printer when the customer is no kiosk. Customer and channels must be
// loaded in common before this runs.
void TShopCommonInfo::tirageWithoutPriceOrChannelRemove(const TShopCommonInfo& common, TTirageList& formats,
                                                        const TPrintTarifList& tarifs)
{
    const bool kiosk = common.IsForKiosk();
    int i = 0;
    // The index moves on only past a format that is kept. After Delete(2) the former number 3
    // stands at 2 and must be looked at next.
    while (i < formats.Count()) {
        Tirage2* format = formats[i];
        if (!tarifs.contains(format->Id())) {
            // The id is traced before Delete, as format must not be used afterwards.
            infoTrace(QStringLiteral("shop info: print/tpl id %d without prices -> removed"), {format->Id()});
            formats.Delete(i);
            continue;
        }
        const bool kioskPrinter = format->ImprimanteBorneId() != 0;
        // Channel 0 is accepted only together with a kiosk printer. A format with channel 0 and no
        // such printer, or with channel 5 when no channel 5 is loaded, is removed.
        if (!(format->Channel() == 0 && kioskPrinter) && !common.ChannelList()->findById(format->Channel())) {
            infoTrace(QStringLiteral("shop info: print/tpl id %d without channel -> removed"), {format->Id()});
            formats.Delete(i);
            continue;
        }
        if (kioskPrinter && !kiosk) {
            formats.Delete(i);
            continue;
        }
        ++i;
    }
}

// ---------------------------------------------------------------- filling

void TShopCommonInfo::forgetUnusedSecrets()
{
    // Blanking the fields in memory also keeps the values out of the cache file, as a later Save
    // writes these same records.
    if (fConsumer)
        fConsumer->SetPassword(QString());
    if (fPhotographer) {
        fPhotographer->SetPassword(QString());
        fPhotographer->SetLoginPayPalAPI(QString());
        fPhotographer->SetPasswordPayPalAPI(QString());
        fPhotographer->SetSignaturePayPalAPI(QString());
    }
}

// Fills the part step by step from the service. The order matters: the customer gives the shop id,
// the shop gives the currency and its address id, and the file steps read both records. An
// exception ends the load with the fields set so far left as they are; nothing is rolled back.
void TShopCommonInfo::loadInfoFromWebSvc(IMainFrame* main)
{
    TConfigInfo* settings = main->Config();
    std::shared_ptr<IVXTLabService> service = main->GetWebSvcVXT();
    Demandeur2* asker = main->GetWebSvcAsker();

    // 1. The customer.
    debugTrace(QStringLiteral("Connection: Loading consumer (ram: %s)"), {ram()});
    // Held in a local first, so that a refused login leaves the previous customer in place.
    std::unique_ptr<Consommateur2> consumer = service->GetConsumerByLogin(asker, main->GetWebSvcAskerClearLogin());
    if (!consumer)
        throw EUser(ltxtLoginIsInvalid);
    fConsumer = std::move(consumer);
    const int shopId = fConsumer->PhotographeId();

    // 2. The shop.
    debugTrace(QStringLiteral("Connection: Loading photographer (ram: %s)"), {ram()});
    std::unique_ptr<Photographe2> shop = service->GetPhotographerById(asker, shopId);
    if (!shop)
        throw EUser(ltxtPhotographerAttachedToLoginIsInvalid);

    // 3. Front-print pictures, compared before the new record replaces the old.
    loadFrontPrintCheck(*shop, settings);

    // 4.
    fPhotographer = std::move(shop);
    // Works on the members, so it has to follow the move of the new shop record, as does the
    // currency check below.
    forgetUnusedSecrets();
    if (!GetCurrency())
        throw EUser(ltxtCurrencyInvalid);

    // 5. Terms.
    fPhotographerCgu = service->GetConditionsGeneralesById(asker, shopId);
    fPhotographerCgv = service->GetConditionsVenteById(asker, shopId);

    // 6-8. Downloaded files.
    loadPriceList(main, settings);
    loadShopPicture(main, settings->CalcLogoPath(), fPhotographerLogoMD5, false);
    // On a device without calibration, neither the stored file nor its checksum is touched.
    if (main->isCalibrationEnabledForDevice())
        loadShopPicture(main, settings->CalcCalibrationPath(), fPhotographerCalibMD5, true);

    // 9-10.
    loadAddresses(main);
    debugTrace(QStringLiteral("Connection: Loading channels (ram: %s)"), {ram()});
    SetChannels(service->GetChannels(asker, shopId).Take());
    if (fChannelLst->Count() == 0)
        throw EUser(ltxtNoChannelAvailable);

    // 11. Kiosk conditions.
    if (!IsForKiosk()) {
        // Conditions left from an earlier load must not stay with a customer who is no kiosk.
        fCondKioskUse.reset();
        return;
    }
    debugTrace(QStringLiteral("Connection: Loading kiosk use conditions (ram: %s)"), {ram()});
    // These conditions are optional: an ordinary failure is traced and leaves them empty. A cancel
    // must still end the whole load, and its handler has to stand first because handlers are tried
    // in order.
    try {
        fCondKioskUse = service->GetConditionsKioskUse(asker, shopId);
    } catch (const ECancel&) {
        throw;
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("Connection: Loading kiosk use conditions error"), &e);
        fCondKioskUse.reset();
    }
}

// Decides whether the three stored front-print pictures are still valid by comparing the checksums
// of the old and new shop records. One difference deletes all three. It must therefore run while
// fPhotographer still holds the old record.
void TShopCommonInfo::loadFrontPrintCheck(const Photographe2& fresh, TConfigInfo* settings)
{
    // Without an earlier record there is nothing to compare, so files left on disk count as
    // outdated.
    bool changed = true;
    if (fPhotographer) {
        debugTrace(QStringLiteral("Connection: Photographer previously saved"));
        const QString pairs[3][2] = {
            {fPhotographer->FrontPrintWithDateMD5(), fresh.FrontPrintWithDateMD5()},
            {fPhotographer->FrontPrintWithDateTimeMD5(), fresh.FrontPrintWithDateTimeMD5()},
            {fPhotographer->FrontPrintWithoutDateMD5(), fresh.FrontPrintWithoutDateMD5()},
        };
        changed = false;
        // A new value of "DELETED" counts as a change even if the old one was the same, so a
        // picture that should be gone is removed again. Pairs such as "a1"/"a1" in all three rows
        // keep the files.
        for (const auto& pair : pairs)
            if (pair[0] != pair[1] || pair[1] == ChecksumDeleted) {
                changed = true;
                break;
            }
    } else {
        debugTrace(QStringLiteral("Connection: Photographer not previously saved"));
    }
    if (!changed) {
        debugTrace(QStringLiteral("Connection: Photographer front print pictures not changed"));
        return;
    }
    debugTrace(QStringLiteral("Connection: Photographer front print pictures has changed : delete them"));
    for (const QString& path : {settings->CalcFrontPrintImgWithDate(), settings->CalcFrontPrintImgWithDateTime(),
                                settings->CalcFrontPrintImgWithoutDate()})
        shopcache::deleteShopFile(QStringLiteral("loadInfoFromWebSvc"), path);
}

// Brings the local price file up to date. A null answer changes nothing, an answer without content
// removes the local file, and any other answer replaces it, possibly under a new name. Ordinary
// errors while storing the answer are traced and do not stop the load, but errors of the service
// call itself reach the caller.
void TShopCommonInfo::loadPriceList(IMainFrame* main, TConfigInfo* settings)
{
    QString localPath;
    if (!fPhotographerPriceFilename.isEmpty()) {
        try {
            localPath = settings->CalcFilePricePath(fPhotographerPriceFilename);
        } catch (const std::exception& e) {
            // A name stored by an older build that is no plain name: forget it.
            errorTrace(QStringLiteral("Connection: Loading price file error"), &e);
            fPhotographerPriceFilename.clear();
        }
    }
    // An empty localPath, from a missing or forgotten name, leads to "DELETED" here.
    const QString md5 = checksumToSend(fPhotographerPriceMD5, localPath);
    std::unique_ptr<Vignette2> answer =
        main->GetWebSvcVXT()->GetPhotographerPriceList(main->GetWebSvcAsker(), fConsumer->PhotographeId(), md5);
    if (!answer)
        return;
    try {
        // Cleared before any file is touched: if a later step fails, the next load sends "DELETED"
        // instead of vouching for a file that may not be there.
        fPhotographerPriceMD5.clear();
        // The old file goes first because the new one may have another name and would not
        // overwrite it. If the removal raises, the old name is still stored and the next answer
        // can try again.
        removeFile(localPath);
        fPhotographerPriceFilename.clear();
        if (answer->Image().isEmpty())
            return;
        // The name comes from the service: it must be one plain file name.
        if (!TFileTools::IsSafeName(answer->Nom()))
            throw EUnsafePath(QStringLiteral("price list name refused: ") + answer->Nom());
        const QString fresh = settings->CalcFilePricePath(answer->Nom());
        shopcache::writeBytes(answer->Image(), fresh);
        // Checksum and name are stored only once the file is written, so they do not describe a
        // file that failed to arrive.
        fPhotographerPriceMD5 = answer->MD5();
        fPhotographerPriceFilename = answer->Nom();
    } catch (const ECancel&) {
        throw;
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("Connection: Loading price file error"), &e);
        fPhotographerPriceMD5.clear();
    }
}

// Does for the logo or the calibration picture what loadPriceList does for prices, but at a fixed
// path, so new content simply overwrites the old. The checksum parameter refers to the member
// belonging to that picture and is updated in place.
void TShopCommonInfo::loadShopPicture(IMainFrame* main, const QString& path, QString& checksum, bool calibration)
{
    const QString md5 = checksumToSend(checksum, path);
    const int shopId = fConsumer->PhotographeId();
    std::unique_ptr<Vignette2> answer;
    if (calibration) {
        // A failing calibration call is tolerated and only forgets the checksum, whereas a failing
        // logo call further down reaches the caller and ends the load.
        try {
            answer = main->GetWebSvcVXT()->GetPhotographerCalibration(main->GetWebSvcAsker(), shopId, md5);
        } catch (const ECancel&) {
            throw;
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("Connection: Loading photographer calibration error / websvc entry point missing ?"),
                       &e);
            checksum.clear();
            return;
        }
    } else {
        answer = main->GetWebSvcVXT()->GetPhotographerLogo(main->GetWebSvcAsker(), shopId, md5);
    }
    if (!answer)
        return;
    try {
        checksum.clear();
        if (answer->Image().isEmpty()) {
            // An answer without content means that the shop has no such picture, so the local one
            // goes and the checksum stays empty.
            removeFile(path);
            return;
        }
        shopcache::writeBytes(answer->Image(), path);
        checksum = answer->MD5();
    } catch (const ECancel&) {
        throw;
    } catch (const std::exception& e) {
        errorTrace(calibration ? QStringLiteral("Connection: Loading photographer calibration error")
                               : QStringLiteral("Connection: Loading photographer logo error"),
                   &e);
        checksum.clear();
    }
}

// Needs both the customer and the shop record, whose ids it follows.
void TShopCommonInfo::loadAddresses(IMainFrame* main)
{
    std::shared_ptr<IVXTLabService> service = main->GetWebSvcVXT();
    Demandeur2* asker = main->GetWebSvcAsker();
    const int shopAddressId = fPhotographer->AdresseMagasinId();
    debugTrace(QStringLiteral("Connection: Photographer address id:%d (ram: %s)"), {shopAddressId, ram()});
    // A shop without an address id gets an empty record rather than null. The invoice address
    // below is treated differently: id 0 leaves it null, meaning that there is none.
    if (shopAddressId > 0)
        fAddressPhotographer = service->GetAddress(asker, shopAddressId);
    else
        fAddressPhotographer = std::make_unique<Adresse2>();
    fAddressHome = service->GetAddress(asker, fConsumer->AdresseCouranteId());
    if (fConsumer->AdresseFacturationId() != 0)
        fAddressInvoice = service->GetAddress(asker, fConsumer->AdresseFacturationId());
    else
        fAddressInvoice.reset();
    // Replaces the whole delivery list, so addresses from an earlier load are freed.
    SetAddressesDelivery(service->GetConsumerShippingAddresses(asker, fConsumer->Id()).Take());
}
