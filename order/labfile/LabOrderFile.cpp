/*
 * Builds the XML of one sub-order from the order, the customer and the prepared records, and saves
 * it. GenerateLabOrderBytes copies the customer without the password, fills a TPrintOrderSerial
 * with pointers to the records, has addOrderFees complete the order record, and then serializes
 * the root. GenerateLabOrderFile calls it first and writes the result afterwards. The fees go into
 * the caller's own record, so that record changes even if saving fails, and it must be freshly
 * prepared for each run because the tax is added up in it.
 */
#include "order/labfile/LabOrderFile.h"

#include "foundation/core/AppException.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/serializer/XSDateTime.h"
#include "foundation/trace/Trace.h"

#include "interfaces/main/MainFrame.h"
#include "order/core/PrintOrder.h"
#include "order/labfile/LabOrderFees.h"
#include "order/labfile/LabSubOrder.h"
#include "order/labfile/PrintOrderSerial.h"

#include <QDir>
#include <QMetaProperty>
#include <QSaveFile>
#include <cmath>
#include <memory>

namespace {

// The customer record as the lab may see it: every member the service sent,
// except the password, which is never copied.
std::unique_ptr<Consommateur2> customerForLab(Consommateur2* full)
{
    auto copy = std::make_unique<Consommateur2>();
    if (!full)
        return copy;
    const QMetaObject* meta = full->metaObject();
    // Begins at the properties declared by the record's own class, which leaves out inherited ones
    // such as QObject's objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty prop = meta->property(i);
        if (!prop.isWritable() || !full->IsPropertyStored(prop))
            continue;
        // An exact name match: renaming the property means changing this string too.
        if (qstrcmp(prop.name(), "Password") == 0)
            continue;
        const QVariant value = prop.read(full);
        // A date is held by pointer. Writing that pointer would leave both records sharing one
        // object, so the copy gets a duplicate made through the XS form; a null date falls through
        // to the plain write.
        if (auto* date = value.value<TXSDateTime*>()) {
            auto* dup = new TXSDateTime;
            dup->XSToNative(date->NativeToXS());
            prop.write(copy.get(), QVariant::fromValue(dup));
            continue;
        }
        prop.write(copy.get(), value);
    }
    return copy;
}

void addTax(Commande2& record, ILabOrderFees& fees, Currency amount)
{
    // Adds to the tax already in the record, with the sum made in Currency rather than double.
    record.SetCmdTaxPrice((Currency::fromDouble(record.CmdTaxPrice()) + fees.TaxOf(amount)).toDouble());
}

void addOrderFees(IMainFrame* main, TPrintOrder& order, Commande2& record, bool first, ILabOrderFees& fees,
                  bool packs, Consommateur2* customer)
{
    Photographe2* shop = main->GetWebSvcPhotographer();
    const bool taxOn = fees.TaxModeEnabled();
    const bool taxIncluded = fees.TaxModeInclusive();
    // Templates and albums are child classes of Commande2, so a print is a record that casts to
    // neither.
    const bool isPrint = !qobject_cast<CommandeTemplate2*>(&record) && !qobject_cast<CommandeAlbum2*>(&record);
    if (isPrint && !record.CmdForImprimanteBorne()) {
        if (order.CdWanted()) {
            // Without a shop record the price, and with it the fee, is 0.
            const Currency cd = Currency::fromDouble(shop ? shop->PrixCd() : 0);
            record.SetFraisCD(cd.toDouble());
            if (taxOn)
                addTax(record, fees, cd);
        }
        if (order.IndexWanted()) {
            const Currency index = Currency::fromDouble(shop ? shop->PrixIndex() : 0);
            record.SetFraisIndex(index.toDouble());
            if (taxOn)
                addTax(record, fees, index);
        }
    }
    record.SetCmdExpress(order.ExpressOrder());
    if (order.ExpressOrder()) {
        // The express fee is charged once per sending: later sub-orders get an explicit 0.
        if (first) {
            const Currency express = fees.ExpressFees();
            record.SetCmdExpressFrais(express.toDouble());
            if (taxOn)
                addTax(record, fees, express);
        } else {
            record.SetCmdExpressFrais(0);
        }
    }
    if (order.PostalShipping()) {
        if (packs) {
            // The packs field takes a whole number: nearbyint, in the default rounding mode, takes
            // halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. No tax is added here.
            record.SetFraisDePortPacks(first ? qint32(std::nearbyint(fees.ShippingFees().toDouble())) : 0);
        } else if (first) {
            const Currency shipping = fees.ShippingFees();
            record.SetFraisDePort(shipping.toDouble());
            if (taxIncluded)
                addTax(record, fees, shipping);
        } else {
            record.SetFraisDePort(0);
        }
    }
    if (first) {
        const Currency handling = fees.HandlingFees();
        record.SetFraisDePriseEnCharge(handling.toDouble());
        if (taxIncluded)
            addTax(record, fees, handling);
    } else {
        record.SetFraisDePriseEnCharge(0);
    }
    if (packs && customer)
        record.SetSoldePacks(customer->SoldePacks());
}

} // namespace

QByteArray TLabOrderFile::GenerateLabOrderBytes(IMainFrame* main, TPrintOrder& order, TLabSubOrder& sub,
                                                bool firstProdSent, ILabOrderFees& fees)
{
    if (!sub.record)
        throw EappBase(QStringLiteral("TPrintOrder.GenerateLabOrderFile: no sub-order prepared"));
    Consommateur2* full = main->GetWebSvcConsumerFull();
    // Owned by this function and referred to by serial as a plain pointer, so it must live until
    // SaveObject has returned.
    const std::unique_ptr<Consommateur2> customer = customerForLab(full);
    const ServiceEnums::Tarif_TypeTarif payer = full ? full->TypeTarif() : ServiceEnums::Tarif_TypeTarif::Undef;

    TPrintOrderSerial serial;
    serial.SetConsommateur(customer.get());
    if (order.PostalShipping())
        serial.SetAdresseLivraison(order.PostalAddress());
    serial.SetTypeTarif(payer);
    QList<LigneDeCommande2*> lines;
    for (LigneDeCommande2* line : *sub.lines)
        lines.append(line);
    serial.SetListLigneDeCommande(lines);
    // The child classes are tested first, as the last branch accepts whatever else the record is.
    // One of the three record slots is filled, matching TypeCommande.
    if (auto* templ = qobject_cast<CommandeTemplate2*>(sub.record.get())) {
        serial.SetTypeCommande(ServiceEnums::Commande_TypeCommande::Templates);
        serial.SetCommandeTemplate(templ);
    } else if (auto* album = qobject_cast<CommandeAlbum2*>(sub.record.get())) {
        serial.SetTypeCommande(ServiceEnums::Commande_TypeCommande::Albums);
        serial.SetCommandeAlbum(album);
        // The album owns its pages once set, so a list it already holds is not set again.
        if (album->AlbumPages() != sub.albumPages)
            album->SetAlbumPages(sub.albumPages);
    } else {
        serial.SetTypeCommande(ServiceEnums::Commande_TypeCommande::Tirages);
        serial.SetCommande(sub.record.get());
    }
    // Has to run before SaveObject, which saves the same record through serial; otherwise the file
    // would lack the fees.
    addOrderFees(main, order, *sub.record, firstProdSent, fees, payer == ServiceEnums::Tarif_TypeTarif::Packs, full);

    debugTrace(QStringLiteral("VXT order ready, preparing save..."));
    TXMLSerializer serializer;
    serializer.SetAddType(false);
    serializer.XMLSettings().SetXMLRootId(QString());
    serializer.SetStorageOptions(true);
    TPrintOrder::XMLclassRegister(serializer);
    serializer.ClassRegister<TPrintOrderSerial>(QStringLiteral("CommandSerial"));
    // The print and photo-book order records are held objects here: their
    // names never appear in the file, but the registry must know them.
    serializer.ClassRegister<Commande2>(QStringLiteral("Commande"));
    serializer.ClassRegister<CommandeAlbum2>(QStringLiteral("CommandeAlbum"));
    order.XMLhandlersSet(serializer);
    serializer.SaveObject(&serial);
    return serializer.SaveToBytes();
}

QString TLabOrderFile::GenerateLabOrderFile(IMainFrame* main, TPrintOrder& order, TLabSubOrder& sub,
                                            bool firstProdSent, ILabOrderFees& fees, const QString& folder)
{
    const QByteArray bytes = GenerateLabOrderBytes(main, order, sub, firstProdSent, fees);
    const QString path = QDir(folder).filePath(FileName());
    debugTrace(QStringLiteral("Saving order xml as file %s..."), {path});
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed or short
    // write leaves an earlier order.xml as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EappBase(QStringLiteral("TPrintOrder.GenerateLabOrderFile: cannot write \"") + path
                       + QStringLiteral("\": ") + file.errorString());
    return path;
}
