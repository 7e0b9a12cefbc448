/*
 * Turns one product of an order into the records the lab service accepts, posts them, and then
 * reports status and payment for what was posted. Each Init method fills the shared fSub with an
 * order record, its picture lines and, for albums, page pointers; WebSvcSendOrder reads fSub back
 * and picks the service call from the record's type. The posted record is then stored on the
 * product, where the validation, payment and reset methods look for it. The order itself remembers
 * the first posted record, so that later sub-orders can carry its id. An Init must therefore
 * precede each send, and a send must precede validation or payment.
 */
#include "order/registration/OrderRegistration.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/serializer/XSDateTime.h"
#include "foundation/serializer/XSDecimal.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/ServiceRecords.h"
#include "interfaces/service/VXTLabService.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/prints/ImageTirageData.h"
#include "order/prints/ImageTirageGroupData.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/pages/FrameBorder.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "order/products/TirageProduct.h"

namespace {

// Returns a new object held by a raw pointer; the callers pass it straight to a record setter.
TXSDateTime* xsDate(const QDateTime& when)
{
    auto* date = new TXSDateTime;
    date->SetAsDateTime(when);
    return date;
}

// Goes through Currency rather than straight from the double, so the value has the precision
// Currency keeps.
TXSDecimal* xsDecimal(double value)
{
    auto* dec = new TXSDecimal;
    TPrintOrder::decimalFromCurrency(*dec, Currency::fromDouble(value));
    return dec;
}

// Fetches the proxy at each use and turns a null one into an exception, so callers can dereference
// the result without a check.
std::shared_ptr<IVXTLabService> service(IMainFrame* main)
{
    std::shared_ptr<IVXTLabService> proxy = main->GetWebSvcVXT();
    if (!proxy)
        throw EappBase(QStringLiteral("TPrintOrder: no web service proxy"));
    return proxy;
}

// Copies the pointers only: the line objects stay in sub.lines, so the list may be used only while
// that container is unchanged. sub.lines must not be null, which each Init method ensures.
QList<LigneDeCommande2*> linesOf(TLabSubOrder& sub)
{
    QList<LigneDeCommande2*> lines;
    for (LigneDeCommande2* line : *sub.lines)
        lines.append(line);
    return lines;
}

// The cast gives null for a product that is not a TTirageProduct, so such a product counts as not
// printed in the shop.
bool isShopPrinted(TProduct* product)
{
    auto* prints = qobject_cast<TTirageProduct*>(product);
    return prints && prints->IsDirectPrint();
}

// A picture line of a frame or of a clipart border (an upload file); its
// index among the sub-order's lines.
int addUploadLine(TLabSubOrder& sub, TImageToTransfer& upload, int channel)
{
    // The line describes one copy of one file, whatever the product's quantity, which the order
    // record carries instead. The size is read from the local file at this moment, so the file
    // must already have been produced.
    auto line = std::make_unique<LigneDeCommande2>();
    line->SetChannel(channel);
    line->SetCommandeId(-1);
    line->SetId(-1);
    line->SetImage(upload.FTPFilename());
    line->SetQuantite(1);
    line->SetTailleImage(TFileTools::FileSize(upload.FTPFilepath()));
    line->SetUnitePacks(0);
    line->SetUnitePrix(0);
    line->SetCoefficientPrix(xsDecimal(1.0));
    return sub.lines->Add(std::move(line));
}

// The members template and photo-book frame records share.
template <class TCadre>
void fillFrameRecord(TCadre& rec, TCustomizedFrame& frame, int lineIndex)
{
    // The record takes the angle with the opposite sign: a frame turned by 15 is sent as -15.
    rec.SetAngleRotation(-frame.RotationAngle());
    // This index ties the frame to its picture line, so lines must not be reordered or removed
    // once frames refer to them.
    rec.SetCmdLignId(lineIndex);
    TFrameBorder* border = frame.FrameBorder();
    // A plain border is described by colour and thickness here. A clipart border is a picture with
    // its own line and record, so the plain fields are emptied for it, as they are for a frame
    // without border.
    if (border && !frame.HasClipartFrame()) {
        rec.SetCouleurLisere(QString::asprintf("%08X", border->BorderColor()));
        // Thickness is held in tenths: 15 is sent as 1.5.
        rec.SetLargeurLisere(border->BorderThickness() / 10.0);
    } else {
        rec.SetCouleurLisere(QString());
        rec.SetLargeurLisere(0);
    }
    const QRectF r = frame.RectInMm();
    rec.SetHauteur(r.height());
    rec.SetLargeur(r.width());
    rec.SetX(r.x());
    rec.SetY(r.y());
    rec.SetZoneTexte(frame.isText());
}

// The clipart border's record: the frame's rectangle widened by its bands.
template <class TCadre>
void fillClipartRecord(TCadre& rec, TCustomizedFrame& frame, int lineIndex)
{
    // The frame must have a border, since the pointer is used unchecked; callers test
    // HasClipartFrame first. The origin moves out by the left and top bands while the size grows
    // by both sides. With x 20, width 100 and bands of 5 left and 7 right, the record gets x 15
    // and width 112.
    const TBorderBands bands = frame.FrameBorder()->GetBorderRectInMm();
    const QRectF r = frame.RectInMm();
    rec.SetAngleRotation(-frame.RotationAngle());
    rec.SetCmdLignId(lineIndex);
    rec.SetHauteur(r.height() + bands.top + bands.bottom);
    rec.SetLargeur(r.width() + bands.left + bands.right);
    rec.SetX(r.x() - bands.left);
    rec.SetY(r.y() - bands.top);
    rec.SetZoneTexte(false);
}

// Gives an empty list when the page has no frame list, so callers can loop without a null test.
QList<TCustomizedFrame*> framesOf(TCustomizedPageBase* page)
{
    QList<TCustomizedFrame*> frames;
    const TCustomizedFrameArcList& list = page->FramesList();
    for (int i = 0; list && i < list->GetCount(); ++i)
        frames.append(list->GetItem(i));
    return frames;
}

} // namespace

TOrderRegistration::TOrderRegistration(IMainFrame* main, TPrintOrder& order) : fMain(main), fOrder(order) {}

// Fills the part common to the three record types, before the callers add their own fields. The
// product is read only for its order number; the other values come from the order, the account and
// the shop. Customer and asker may be null, and their fields are then left as the record had them.
void TOrderRegistration::initCommon(Commande2& record, TProduct* product, Currency taxPrice)
{
    Consommateur2* customer = fMain->GetWebSvcConsumerFull();
    Demandeur2* asker = fMain->GetWebSvcAsker();
    record.SetId(-1);
    if (customer)
        record.SetConsommateurId(customer->Id());
    record.SetDateCommande(xsDate(QDateTime::currentDateTime()));
    if (asker)
        record.SetNumeroVersion(asker->Version());
    record.SetCmdNomConso(fOrder.ConsumerName());
    record.SetCmdNumTelConso(fOrder.ConsumerPhone());
    // No collection date chosen: none is sent rather than the zero date.
    if (fOrder.DateWithdrawal().isValid())
        record.SetDatePassage(xsDate(fOrder.DateWithdrawal()));
    record.SetStatut(QStringLiteral("ECC"));
    record.SetReference(fOrder.ConsumerReference());
    record.SetCommentaire(fOrder.Comments());
    record.SetLivraisonPostale(fOrder.PostalShipping());
    record.SetCmdTirCalib(fOrder.CalibrationImage());
    // A newly typed address has no positive id yet, so the value set here may be provisional.
    // WebSvcSendOrder fills in the real id once the address has been added to the service.
    if (fOrder.PostalShipping() && fOrder.PostalAddress())
        record.SetAdresseLivraisonId(fOrder.PostalAddress()->Id());
    else if (customer)
        record.SetAdresseLivraisonId(customer->AdresseCouranteId());

    const int mode = fMain->KDConnectionMode();
    record.SetCmdLocale(mode == KioskLocalMode);
    // In this mode the product must already have its order number, because it is sent as the local
    // path. An empty one stops the preparation before anything is posted.
    if (mode == KioskLocalMode) {
        if (product->NumCommande().isEmpty())
            throw EappBase(QStringLiteral("TPrintOrder.WebSvcInitOrderCommande: order number is empty !"));
        record.SetCmdLocalePath(product->NumCommande());
    }
    // The customer's own name replaces a missing or blank one in these two modes only. It must
    // come after the name typed for the order has been set, as it tests the record.
    if ((mode == KioskLocalMode || mode == KioskOfflineMode) && record.CmdNomConso().trimmed().isEmpty() && customer)
        record.SetCmdNomConso(customer->Nom());

    // The mode and rate need the shop's record, but the tax price is sent even without it. With
    // taxes off, the price is set to 0 explicitly.
    if (fOrder.taxModeEnabled()) {
        Photographe2* shop = fMain->GetWebSvcPhotographer();
        if (shop) {
            record.SetCmdTaxMode(shop->PhotTaxMode());
            record.SetCmdTaxRate(shop->PhotTaxRate());
        }
        record.SetCmdTaxPrice(taxPrice.toDouble());
    } else {
        record.SetCmdTaxPrice(0);
    }
}

// The product only selects the shop-printer flag and supplies the order number; the lines come
// from the whole order. Calling this for two products with the same flag would therefore build the
// same lines twice.
void TOrderRegistration::WebSvcInitOrderPrint(TTirageProduct* product)
{
    const bool direct = product->IsDirectPrint();
    auto record = std::make_unique<Commande2>();
    // The tax is asked for by the direct flag, not by product, so that it covers the same set of
    // prints as the lines below.
    initCommon(*record, product, fOrder.taxModeEnabled() ? fOrder.getTirageTaxFeesComp(direct) : Currency());
    record->SetCmdForImprimanteBorne(direct);
    switch (fOrder.PrintDateFormat()) {
    case TPrintOrder::pdWithDate:
        record->SetCmdPrintDateFormat(fMain->GetWebSvcFrontPrintFormat());
        break;
    case TPrintOrder::pdWithDateTime:
        // The time variant is the shop's date format with an H appended.
        record->SetCmdPrintDateFormat(fMain->GetWebSvcFrontPrintFormat() + QLatin1Char('H'));
        break;
    case TPrintOrder::pdWithout:
        record->SetCmdPrintDateFormat(QString());
        break;
    }
    record->SetType_(ServiceEnums::Commande_TypeCommande::Tirages);

    auto lines = std::make_unique<TOwnerList<LigneDeCommande2>>(true);
    TConfigInfo* config = fMain->Config();
    // Without a configuration the gallery's pictures get the neutral coefficient 1.0, like the
    // others.
    const double galleryCoeff = config ? config->GetLumadexCoeff() : 1.0;
    // The gallery's pictures come after the others.
    for (const bool gallery : {false, true}) {
        for (TImageTirageGroupData* group : fOrder.ImagesSelectionneesTirage()) {
            TOrderImageBase* image = group->Image();
            // Each picture matches just one of the two passes, so none is sent twice. Pictures A,
            // B and C with only B from the gallery give the lines of A, C, then B.
            if (!image || image->IsImageLumadex() != gallery)
                continue;
            for (TImageTirageData* print : group->LstFormats()) {
                // Skips prints that belong to the other sub-order. The test is on the print, not
                // on the product passed in.
                if (print->IsDirectPrint() != direct)
                    continue;
                auto line = std::make_unique<LigneDeCommande2>();
                line->SetChannel(print->Channel());
                line->SetCommandeId(-1);
                line->SetId(-1);
                line->SetQuantite(print->Quantity());
                const QString label = TAppTools::CleanFileName(image->ImageLabel(), cfnm_Xreplace);
                // A shop print has no upload, so its line carries the cleaned label and size 0. A
                // lab print names its uploaded file, and the label travels separately as the file
                // name.
                if (direct) {
                    line->SetImage(label);
                    line->SetTailleImage(0);
                } else {
                    // The service is told the upload's size in bytes.
                    line->SetImage(print->FTPFilename());
                    line->SetTailleImage(TFileTools::FileSize(print->FTPFilepath()));
                }
                line->SetTirageId(print->TirageId());
                line->SetUnitePacks(0);
                line->SetUnitePrix(-1);
                line->SetCoefficientPrix(xsDecimal(gallery ? galleryCoeff : 1.0));
                line->SetNomFichier(label);
                lines->Add(std::move(line));
            }
        }
    }
    // The sub-order is replaced only when record and lines are complete. Page pointers of an
    // earlier album are dropped too, since they pointed into the record just replaced.
    fSub.record = std::move(record);
    fSub.lines = std::move(lines);
    fSub.albumPages.clear();
}

// Gives a zero amount when taxes are off, without asking the order to compute anything.
Currency TOrderRegistration::productTax(TProduct* product)
{
    return fOrder.taxModeEnabled() ? fOrder.getTaxFeesComp(product) : Currency();
}

// The lines go into fSub at once, because addUploadLine appends there, but the record is stored
// last. If anything throws in between, fSub.record stays null and WebSvcSendOrder refuses to post
// the half-built sub-order.
void TOrderRegistration::WebSvcInitOrderTemplate(TTemplateProduct* product)
{
    auto record = std::make_unique<CommandeTemplate2>();
    initCommon(*record, product, productTax(product));
    record->SetType_(ServiceEnums::Commande_TypeCommande::Templates);
    auto lines = std::make_unique<TOwnerList<LigneDeCommande2>>(true);
    fSub.record.reset();
    fSub.lines = std::move(lines);
    fSub.albumPages.clear();

    const Tirage2* format = product->Tirage();
    if (!format)
        throw EappBase(QStringLiteral("TTirageProductBase.GetTirageId: no tirage"));
    // One channel, that of the format, serves the order record and all its picture lines.
    const int channel = format->Channel();
    record->SetChannel(channel);
    record->SetTemplateHauteur(format->TemplateHauteur());
    record->SetTemplateLargeur(format->TemplateLargeur());
    const QList<TCustomizedPage*> pages = product->GetPages();
    // The template is taken from the first page alone; without pages or template these ids are not
    // set. The back picture's id is sent only when it is positive.
    if (QDRtemplateTervalo2* tpl = pages.isEmpty() ? nullptr : pages.first()->TplTervalo()) {
        record->SetTemplateTervaloId(tpl->Id());
        record->SetTemplatePictIdRectoHD(tpl->RectoHDid());
        if (tpl->VersoHDid() > 0)
            record->SetTemplatePictIdVersoHD(tpl->VersoHDid());
    }
    record->SetTemplatePU(-1);
    record->SetTemplateQuantite(product->Quantity());
    if (Consommateur2* customer = fMain->GetWebSvcConsumerFull())
        record->SetTemplateTypeTarif(customer->TypeTarif());
    record->SetTirageId(format->Id());
    if (product->IsCalendarMonthly()) {
        // Stored as year x 12 + month - 1.
        const int start = product->DateStart();
        const int year = start / 12;
        record->SetAnneeDepart(year);
        record->SetMoisDepart(start - 12 * year + 1);
        record->SetTemplateCalendrierId(product->GetTplCalId());
    }

    // The list holds raw pointers that nobody owns until SetTemplateCadres, so the catch below
    // must free them if a frame fails.
    QList<CommandeTemplateCadre2*> cadres;
    try {
        for (TCustomizedPage* page : pages) {
            // Each page has its own background id, 0 when it has no template.
            const int idFond = page->TplTervalo() ? page->TplTervalo()->Id() : 0;
            for (TCustomizedFrame* frame : framesOf(page)) {
                if (!frame->isToSendToVXTlab())
                    continue;
                // The line must be added before the frame's record, which needs its index.
                const int lineIndex = addUploadLine(fSub, *frame, channel);
                auto cadre = std::make_unique<CommandeTemplateCadre2>();
                fillFrameRecord(*cadre, *frame, lineIndex);
                cadre->SetBackground(frame->TypeFrame() == qdrPages::TTypeFrame::FrameFixedUnderBg);
                cadre->SetIdFond(idFond);
                cadre->SetNumeroPage(page->GetPageNumForLab());
                cadres.append(cadre.release());
                if (frame->HasClipartFrame()) {
                    const int clipartIndex = addUploadLine(fSub, *frame->FrameBorder(), channel);
                    auto clipart = std::make_unique<CommandeTemplateCadre2>();
                    fillClipartRecord(*clipart, *frame, clipartIndex);
                    clipart->SetBackground(frame->TypeFrame() == qdrPages::TTypeFrame::FrameFixedUnderBg);
                    clipart->SetIdFond(idFond);
                    clipart->SetNumeroPage(page->GetPageNumForLab());
                    cadres.append(clipart.release());
                }
            }
        }
    } catch (...) {
        qDeleteAll(cadres);
        throw;
    }
    record->SetTemplateCadres(cadres); // the record owns them from here
    fSub.record = std::move(record);
}

// Works like the template variant, with the record stored in fSub last, but frames are grouped in
// page records and each page has its own output channel.
void TOrderRegistration::WebSvcInitOrderAlbum(TAlbumProduct* product)
{
    auto record = std::make_unique<CommandeAlbum2>();
    initCommon(*record, product, productTax(product));
    record->SetType_(ServiceEnums::Commande_TypeCommande::Albums);
    fSub.record.reset();
    fSub.lines = std::make_unique<TOwnerList<LigneDeCommande2>>(true);
    fSub.albumPages.clear();

    // Without a book the channel and page measures are left unset and the preparation goes on.
    if (AlbumPhotographe2* book = product->Album()) {
        record->SetChannel(book->Channel());
        record->SetAlbumPhotographeId(book->AlbumPhotographeId());
        record->SetChannelCouvertureImprimee(book->ChannelCouvertureImprimee());
        record->SetHauteurPage(book->HauteurPage());
        record->SetLargeurPage(book->LargeurPage());
        record->SetMargeInfoTechnique(book->MargeInfoTechnique());
        record->SetRectoVerso(book->RectoVerso());
    }
    record->SetAlbumQuantite(product->Quantity());
    // Extra pages are counted over all copies: 4 extra pages in 3 copies give 12. The unit price
    // is looked up only when there are some, and is 0 otherwise.
    const int extraPages = product->PageSuppCount() * product->Quantity();
    record->SetAlbumQuantitePagesSupplementaires(extraPages);
    record->SetAlbumPUPageSupplementaire(
        extraPages > 0 ? product->GetUnitPrice(product->Quantity(), true).price.toDouble() : 0);
    if (Consommateur2* customer = fMain->GetWebSvcConsumerFull())
        record->SetAlbumTypeTarif(customer->TypeTarif());

    QList<CommandeAlbumPage2*> pages;
    try {
        for (TCustomizedPageBase* page : product->GetPages()) {
            // Pages the customer cannot change are left out altogether, with neither lines nor a
            // page record.
            if (!page->GetIsCustomizable())
                continue;
            const int channel = page->OutputChannelId();
            QList<CommandeAlbumCadre2*> cadres;
            auto pageRecord = std::make_unique<CommandeAlbumPage2>();
            // Two levels of cleanup are needed: this one frees the frames of the page being built,
            // the outer one the pages already finished.
            try {
                for (TCustomizedFrame* frame : framesOf(page)) {
                    if (!frame->isToSendToVXTlab())
                        continue;
                    const int lineIndex = addUploadLine(fSub, *frame, channel);
                    auto cadre = std::make_unique<CommandeAlbumCadre2>();
                    fillFrameRecord(*cadre, *frame, lineIndex);
                    cadre->SetCommandeAlbumPageId(0);
                    cadres.append(cadre.release());
                    if (frame->HasClipartFrame()) {
                        const int clipartIndex = addUploadLine(fSub, *frame->FrameBorder(), channel);
                        auto clipart = std::make_unique<CommandeAlbumCadre2>();
                        fillClipartRecord(*clipart, *frame, clipartIndex);
                        clipart->SetCommandeAlbumPageId(0);
                        cadres.append(clipart.release());
                    }
                }
                if (cadres.isEmpty())
                    cadres.append(new CommandeAlbumCadre2); // a page without pictures is still sent
            } catch (...) {
                qDeleteAll(cadres);
                throw;
            }
            pageRecord->SetCadres(cadres);
            pageRecord->SetCommandeId(-1);
            // The background is sent only for album pages that have one; for other pages the field
            // is left alone.
            if (auto* albumPage = qobject_cast<TCustomizedAlbumPageBase*>(page); albumPage && albumPage->BgAlbum())
                pageRecord->SetFondAlbumId(albumPage->BgAlbum()->Id());
            pageRecord->SetId(-1);
            pageRecord->SetNumeroPage(page->GetPageNumForLab());
            pages.append(pageRecord.release());
        }
    } catch (...) {
        qDeleteAll(pages);
        throw;
    }
    // The album record owns its pages; the sub-order refers to them.
    record->SetAlbumPages(pages);
    // These are the same pointers the record holds, so they are valid only as long as it lives.
    // Replace or clear the two together.
    fSub.albumPages = pages;
    fSub.record = std::move(record);
}

// Called before every post, but a positive id shows the address is already known to the service,
// so it is added only once however many sub-orders follow.
void TOrderRegistration::InsertPostalShipping()
{
    Adresse2* address = fOrder.PostalAddress();
    if (!fOrder.PostalShipping() || !address || address->Id() > 0)
        return;
    address->SetId(-1);
    address->SetType_(QStringLiteral("LIVR"));
    const int id = service(fMain)->AddAddress(fMain->GetWebSvcAsker(), address);
    if (id <= 0)
        throw EOrder(QStringLiteral("WebService: Can't add shipping address !"));
    // The new id must be stored before the sub-order is posted: WebSvcSendOrder reads it, and
    // later calls return early because of it.
    address->SetId(id);
    if (TAdresseList* delivery = fMain->GetWebSvcAddressesDelivery()) {
        delivery->Add(address);
        fOrder.PostalAddressHandedOver();
    }
}

// Adds the address first, then completes the record with ids that were unknown when it was built,
// posts it and keeps the reply. The record must come from an Init call for this same product.
void TOrderRegistration::WebSvcSendOrder(TProduct* product)
{
    if (!fSub.record)
        throw EappBase(QStringLiteral("TPrintOrder.WebSvcSendOrder: no sub-order prepared"));
    InsertPostalShipping();
    Commande2& record = *fSub.record;
    // Nothing is set for the first sub-order, which becomes the main one. If it is posted with id
    // 501, the following ones carry 501 as their main id.
    if (Commande2* main = fOrder.FirstSentLabOrder())
        record.SetCmdMainId(main->Id());
    if (fOrder.PostalShipping() && record.AdresseLivraisonId() <= 0 && fOrder.PostalAddress())
        record.SetAdresseLivraisonId(fOrder.PostalAddress()->Id());

    const std::shared_ptr<IVXTLabService> proxy = service(fMain);
    Demandeur2* asker = fMain->GetWebSvcAsker();
    std::unique_ptr<Commande2> posted;
    QString refused;
    // The record's real type chooses the call, so the two special types are tested first and a
    // plain Commande2 falls through to the print order.
    if (auto* templ = qobject_cast<CommandeTemplate2*>(&record)) {
        posted = proxy->AddOrderTemplate(asker, templ, linesOf(fSub));
        refused = QStringLiteral("WebService: Can't post template order !");
    } else if (auto* album = qobject_cast<CommandeAlbum2*>(&record)) {
        posted = proxy->AddOrderAlbum(asker, album, linesOf(fSub), fSub.albumPages);
        refused = QStringLiteral("WebService: Can't post template order !");
    } else {
        posted = proxy->PasserCommande(asker, &record, linesOf(fSub));
        refused = QStringLiteral("WebService: Can't post print order !");
    }
    // A reply without an order number counts as a refusal, just like no reply. The product's sent
    // record is cleared before the throw, so validation and payment cannot take it for sent.
    if (!posted || posted->Numero().isEmpty()) {
        product->SetLabOrderSent(nullptr);
        throw EOrder(refused);
    }
    // The pack balance in the reply replaces the one held for the customer.
    if (Consommateur2* customer = fMain->GetWebSvcConsumerFull())
        customer->SetSoldePacks(posted->SoldePacks());
    // The address is taken before the move, which leaves posted empty. The product receives the
    // record, while the order only points to it, so the order's pointer must be cleared before
    // that record is dropped.
    Commande2* kept = posted.get();
    product->SetLabOrderSent(std::move(posted));
    if (!fOrder.FirstSentLabOrder())
        fOrder.SetFirstSentLabOrder(kept);
}

// An unsent product is an error whatever its kind, since this is checked first. A lab product then
// returns without any call to the service.
void TOrderRegistration::WebSvcValidateOrder(TProduct* product)
{
    Commande2* sent = product->SentLabOrder();
    if (!sent)
        throw EOrder(QStringLiteral("WebService: Can't modify order status, order not sent !"));
    if (!isShopPrinted(product))
        return;
    if (!service(fMain)->ModifyOrderStatus(fMain->GetWebSvcAsker(), sent->Id(), QStringLiteral("TIT")))
        throw EOrder(QStringLiteral("WebService: Can't modify order status !"));
}

// Makes a single call with the main order's id, so it belongs after the last sub-order has been
// posted.
void TOrderRegistration::WebSvcValidateAllOrders()
{
    Commande2* main = fOrder.FirstSentLabOrder();
    if (!main)
        throw EappBase(QStringLiteral("TPrintOrder.WebSvcValidateAllOrders: no order sent found"));
    if (!service(fMain)->ValidateMainOrder(fMain->GetWebSvcAsker(), main->Id()))
        throw EOrder(QStringLiteral("WebService: Can't validate orders !"));
}

// Passes the status code on unchanged to this product's posted sub-order, and throws if there is
// none.
void TOrderRegistration::WebSvcOrderPayment(TProduct* product, const QString& status)
{
    Commande2* sent = product->SentLabOrder();
    if (!sent)
        throw EOrder(QStringLiteral("WebService: Can't modify order payment status, order not sent !"));
    if (!service(fMain)->ModifyOrderPaymentStatus(fMain->GetWebSvcAsker(), sent->Id(), status))
        throw EOrder(QStringLiteral("WebService: Can't modify order payment status !"));
}

void TOrderRegistration::WebSvcOrderMakePayment(TProduct* product)
{
    // The price and its type come from the whole order, though the status is set on this product's
    // sub-order only. A total of zero or less is rejected before any status is sent.
    const TProductPrice total = fOrder.totalPrice();
    if (total.price <= Currency())
        throw EappBase(QStringLiteral("Order with invalid price !"));
    switch (total.priceType) {
    case ServiceEnums::Tarif_TypeTarif::Packs:
        WebSvcOrderPayment(product, QStringLiteral("PAK"));
        break;
    case ServiceEnums::Tarif_TypeTarif::EurosMagasin:
        WebSvcOrderPayment(product, QStringLiteral("EUR"));
        break;
    case ServiceEnums::Tarif_TypeTarif::EurosCB:
        break; // recorded by the payment page
    default:
        throw EappBase(QStringLiteral("Invalid order price type!"));
    }
}

// The order's pointer is compared and cleared first, because dropping the product's record would
// leave it pointing at a deleted object. If another product's record is the main one, it is kept.
void TOrderRegistration::WebSvcSendReset(TProduct* product)
{
    if (product->SentLabOrder() && fOrder.FirstSentLabOrder() == product->SentLabOrder())
        fOrder.SetFirstSentLabOrder(nullptr);
    product->SetLabOrderSent(nullptr);
}

// Throws rather than returning null; the caller gets a borrowed pointer that must not be deleted.
Commande2* TOrderRegistration::WebSvcFirstLabOrderSent()
{
    Commande2* main = fOrder.FirstSentLabOrder();
    if (!main)
        throw EappBase(QStringLiteral("TPrintOrder.WebSvcFirstLabOrderSent: no order sent found"));
    return main;
}
