// The order receipt of a sample order (lab prints, prints made in the shop,
// cards and a photo book, numbered as after a kiosk send): the paper receipt
// on an 80 mm roll at 203 dpi ("receipt-paper.png"), the order summary of
// the recap screen ("receipt-recap.png") and one sub-order barcode
// ("receipt-barcode.png").
#include "ShotsReceipt.h"

#include "checkout/barcode/BarCode.h"
#include "checkout/receipt/Receipt.h"
#include "checkout/receipt/ReceiptRecapView.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/fakes/OrderFakeMainFrame.h"
#include "order/images/OrderImageBase.h"
#include "order/pricing/PriceText.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "order/products/TirageProduct.h"
#include "platform/gui/StyleLookup.h"

#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/PrixAlbum2.h"
#include "interfaces/records/Tarif2.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Builds a small shop in memory with its catalogue, prices and one mixed order, attaches a receipt
// to that order and draws it as paper, as recap widget and as barcode. The order of steps matters:
// catalogue and prices come first, then the order, then the receipt, whose sub-orders get their
// numbers before anything is drawn. Receipt and recap view both reach the data through the shop,
// so shop and order must outlive them.
class TShotPicture : public TOrderImageBase {
public:
    explicit TShotPicture(const QString& id) : fId(id) {}
    QString GetImageID() override { return fId; }
    QDateTime GetImageDate() override { return QDateTime(QDate(2024, 6, 1), QTime(10, 0)); }
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    // Ignores the requested size and mode. The grey 60 x 40 image keeps the 3:2 shape that
    // GetImageSize reports with 3000 x 2000.
    void LoadBitmap(QImage& bmp, int, int, TOrderBitmapMode) override
    {
        bmp = QImage(60, 40, QImage::Format_RGB32);
        bmp.fill(Qt::gray);
    }
    void CopyToFile(const QString&) override {}
    void SortAndDesignInfoPreLoad() override {}
    bool hasExifDate() override { return false; }
    QSizeF GetImageSize() override { return QSizeF(3000, 2000); }

private:
    QString fId;
};

// The getters hand out pointers to the shop's own members, which shootReceipt fills directly, so
// those pointers are valid only while the shop lives. Both priceToStr overloads format with the
// photographer's currency, the same object shootReceipt sets to EUR.
class TShotShop : public TOrderFakeMainFrame {
public:
    using TOrderFakeMainFrame::TOrderFakeMainFrame;
    TPrintTarifList fTemplatePrices;
    TPhotographerAlbumList fAlbums;
    TAlbumPriceList fAlbumPrices;
    Adresse2 fShopAddress;

    TPrintTarifList* GetWebSvcTemplatePrices() override { return &fTemplatePrices; }
    TPhotographerAlbumList* GetWebSvcAlbumProducts() override { return &fAlbums; }
    TAlbumPriceList* GetWebSvcAlbumPrice() override { return &fAlbumPrices; }
    Monnaie2* GetWebSvcCurrency() override { return fPhotographer->PhotMonnaie(); }
    QString priceToStr(bool withCurrency, Currency amount) override
    {
        return priceText(amount, GetWebSvcCurrency(), withCurrency, QStringLiteral("."));
    }
    QString priceToStr(const TProductPrice& price, bool withUnit) override
    {
        return priceText(price, GetWebSvcCurrency(), withUnit, QStringLiteral("."));
    }
    QString pricePackToStr(int count, bool withUnit) override { return pricePackText(count, withUnit); }
    QString WebSvcPhotographerName() override { return QStringLiteral("Studio Lumen"); }
    Adresse2* GetWebSvcAddressPhotographer() override { return &fShopAddress; }
};

// One price for quantities 1 to 999, which covers the sample's counts. The id must equal that of
// the format it prices, as in tier(11, 0.35) for format 11.
Tarif2* tier(int id, double price)
{
    auto* t = new Tarif2;
    t->SetTirageId(id);
    t->SetQuantiteMinimale(1);
    t->SetQuantiteMaximale(999);
    t->SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif::EurosCB);
    t->SetCoutEnPrix(price);
    return t;
}

// Registers the new format in the shop's print list and returns the same pointer, which the caller
// needs to add a product of that format to the order.
Tirage2* format(TShotShop& shop, int id, int width, int length, int channel, int kioskPrinter)
{
    auto* f = new Tirage2;
    f->SetId(id);
    f->SetLargeur(width);
    f->SetLongueur(length);
    f->SetChannel(channel);
    f->SetImprimanteBorneId(kioskPrinter);
    shop.fPrintProducts.Add(f);
    return f;
}

// The file type follows from the ".png" suffix, and the folder must already exist, since saving
// does not create it. Paths go to stdout only after a successful write; errors go to stderr.
bool saveImage(const QImage& image, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

} // namespace

bool shootReceipt(const QDir& outDir)
{
    // Declared before the shop that uses its path, so the folder is removed only after the shop is
    // destroyed.
    QTemporaryDir folder;
    TShotShop shop(folder.path());
    Monnaie2* currency = shop.fPhotographer->PhotMonnaie();
    currency->SetCode(QStringLiteral("EUR"));
    currency->SetSymbole(QStringLiteral("\u20AC"));
    currency->SetDecimals(2);
    shop.fPhotographer->SetPrixCd(2.5);
    shop.fPhotographer->SetPhotTaxMode(QStringLiteral("T"));
    shop.fPhotographer->SetPhotTaxRate(20);
    shop.fShopAddress.SetRue(QStringLiteral("12 rue des Lilas"));
    shop.fShopAddress.SetCodePostal(QStringLiteral("69002"));
    shop.fShopAddress.SetVille(QStringLiteral("Lyon"));
    shop.fShopAddress.SetTelephone(QStringLiteral("04 78 00 00 00"));

    // The two formats differ in where they are printed: the first has channel 3 and no kiosk
    // printer, the second channel 0 and kiosk printer 5. The order thus holds both kinds, for
    // getPrintOrder and getDirectPrintOrder below.
    Tirage2* lab = format(shop, 11, 10, 15, 3, 0);
    Tirage2* direct = format(shop, 12, 13, 18, 0, 5);
    shop.fPrintPrices.AddTarifs({tier(11, 0.35), tier(12, 1.00)});
    // Not made with format(), which would put it in the print list: a card belongs to the template
    // products and has its price in the separate template list, joined by id 41.
    auto* card = new Tirage2;
    card->SetId(41);
    card->SetLargeur(10);
    card->SetLongueur(21);
    card->SetTemplate(true);
    shop.fTemplateProducts.Add(card);
    shop.fTemplatePrices.AddTarifs({tier(41, 2.50)});
    auto* album = new AlbumPhotographe2;
    album->SetAlbumPhotographeId(31);
    album->SetNomAlbumPhotographe(QStringLiteral("Classic"));
    album->SetLargeurPage(200);
    album->SetHauteurPage(200);
    album->SetNombrePagesMini(20);
    shop.fAlbums.Add(album);
    auto* bookPrice = new PrixAlbum2;
    // Must match the album's id 31 set above, which is what ties this price to the book.
    bookPrice->SetAlbumId(31);
    bookPrice->SetQuantiteMinimale(1);
    bookPrice->SetQuantiteMaximale(99);
    bookPrice->SetCout(29.90);
    shop.fAlbumPrices.Add(bookPrice);

    // The shop's receipt logo.
    QImage logo(600, 160, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before drawing.
    logo.fill(Qt::white);
    {
        QPainter p(&logo);
        p.setPen(Qt::black);
        QFont f;
        f.setPixelSize(90);
        f.setBold(true);
        p.setFont(f);
        p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("LUMEN"));
    }
    // Written before the receipt is painted, at the path the shop's own configuration gives for
    // the logo.
    logo.save(shop.fConfig.CalcFileReceiptLogoPath());

    auto order = std::make_unique<TPrintOrder>(&shop);
    // The shop only borrows the order; the unique_ptr owns it. attachToOrder is given the shop
    // alone, so this must be set before it.
    shop.fOrder = order.get();
    order->SetCdWanted(true);
    order->SetConsumerName(QStringLiteral("Claire Martin"));
    order->SetConsumerPhone(QStringLiteral("06 12 34 56 78"));
    order->SetComments(QStringLiteral("Collect on Saturday morning, please."));
    TTirageProduct* labPrints = order->TirageProductAdd(lab, 1);
    labPrints->ImageUsedSet(new TShotPicture(QStringLiteral("shot:a")), 3);
    labPrints->ImageUsedSet(new TShotPicture(QStringLiteral("shot:b")), 2);
    TTirageProduct* shopPrints = order->TirageProductAdd(direct, 1);
    shopPrints->ImageUsedSet(new TShotPicture(QStringLiteral("shot:c")), 2);
    TTemplateProduct* cards = order->TemplateProductAdd(card, 3);
    TAlbumProduct* book = order->AlbumProductAdd(album, 1);

    bool ok = true;
    try {
        TReceipt* receipt = TReceipt::attachToOrder(&shop);
        receipt->getPrintOrder()->setNumber(QStringLiteral("4711-01"));
        receipt->getDirectPrintOrder()->setNumber(QStringLiteral("4711-02"));
        // The card and book sub-orders are looked up by the product objects returned when they
        // were added, so those pointers are kept from above.
        receipt->getTemplateOrderByTemplate(cards)->setNumber(QStringLiteral("4711-03"));
        receipt->getAlbumOrderByAlbum(book)->setNumber(QStringLiteral("4711-04"));

        // The paper receipt: an 80 mm roll at 203 dpi.
        const int dpi = 203;
        // 80 mm x 203 / 25.4 = 639.4, so the paper is 639 dots wide.
        const int width = qRound(80 * dpi / 25.4);
        // The height is not known before painting, so the receipt is drawn on a sheet of 4000
        // dots, about 500 mm, and cropped afterwards.
        QImage paper(width, 4000, QImage::Format_RGB32);
        paper.setDotsPerMeterX(qRound(dpi / 0.0254));
        paper.setDotsPerMeterY(qRound(dpi / 0.0254));
        paper.fill(Qt::white);
        double height = 0;
        {
            QPainter painter(&paper);
            height = receipt->paintPaper(painter, dpi, width);
        }
        // Keeps the painted height plus 40 blank dots, about 5 mm. The whole must stay within the
        // 4000 dots of the sheet, so the receipt itself may take up to 3960.
        ok &= saveImage(paper.copy(0, 0, width, int(height) + 40), outDir, QStringLiteral("receipt-paper"));

        // The order recap's summary in its scroll box, as the recap step
        // shows it in the home design's width.
        QWidget page;
        page.setObjectName(QStringLiteral("TabItem_z300recapOrder"));
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(24, 16, 24, 24);
        auto* box = new QScrollArea(&page);
        box->setObjectName(QStringLiteral("VertScrollBoxRecapOrder"));
        // Lets the view follow the width of the box, so its text is laid out for the page rather
        // than for its own size hint.
        box->setWidgetResizable(true);
        box->setFrameShape(QFrame::NoFrame);
        platform::setStyleLookup(box, QStringLiteral("LongTextScroll"));
        auto* view = new TReceiptRecapView(&shop);
        view->setObjectName(QStringLiteral("LayoutRecapOrder"));
        platform::setStyleLookup(view, QStringLiteral("LongTextDetails"));
        view->setContentsMargins(20, 16, 20, 16);
        box->setWidget(view);
        layout->addWidget(box);
        // Less the margins, the box gets 1232 x 660 pixels. A longer summary is cut there, since
        // the grab shows only the visible part of the scroll area.
        page.resize(1280, 700);
        page.show();
        // Repainting has an effect only on a visible widget, hence after show(). The events
        // processed next deliver pending layout and paint work before the grab.
        view->repaint();
        QCoreApplication::processEvents();
        ok &= saveImage(page.grab().toImage(), outDir, QStringLiteral("receipt-recap"));

        TBarCodeForOrder barcode(QStringLiteral("4711-01"));
        barcode.SetWidth(352);
        barcode.SetHeight(64);
        const QImage bars = barcode.encode();
        // Sized from the returned image, not the requested size, with 20 pixels of white on each
        // side: bars of 352 x 64 would give 392 x 104.
        QImage onWhite(bars.width() + 40, bars.height() + 40, QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        // The temporary painter is destroyed at the end of the statement, so drawing is finished
        // before the image is saved.
        QPainter(&onWhite).drawImage(20, 20, bars);
        ok &= saveImage(onWhite, outDir, QStringLiteral("receipt-barcode"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "receipt: %s\n", e.what());
        ok = false;
    }
    // The order was built on the shop and goes first; the shop's borrowed pointer is then cleared
    // so it does not dangle when the shop is destroyed.
    order.reset();
    shop.fOrder = nullptr;
    return ok;
}
