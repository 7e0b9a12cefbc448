/*
 * Builds an in-memory shop and customer order on top of the order tests' fake main frame, so that
 * receipt code can run without a server. The fixture's constructor fills the catalogue, prices and
 * shop details held by the frame, then creates an order bound to that frame. The order starts
 * without products; fourBlockOrder() adds them, and only then do the fixture's product pointers
 * become non-null. Products and prices are tied together by numeric ids, so both sides must change
 * together.
 */
#pragma once
// An order of lab prints, prints made in the shop, a card and a photo book in
// a small shop with its name, address and currency, priced by the real
// order model: what the receipt tests and the receipt screenshots print.

#include "order/tests/OrderTestSupport.h"

#include "order/catalog/CatalogLists.h"
#include "order/pricing/PriceText.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "order/products/TirageProduct.h"

#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/PrixAlbum2.h"
#include "interfaces/records/Tarif2.h"

// The receipt's settings: its width, number of copies and printer.
class TReceiptConfig : public TFakeConfigInfo {
public:
    using TFakeConfigInfo::TFakeConfigInfo;
    // Public so that a test can change the settings between two printings; the getters read the
    // fields at each call.
    float fKioskReceiptWidth = 0;
    int fKioskReceiptCopyNumber = 1;
    QString fReceiptPrinter;
    float GetKioskReceiptWidth() override { return fKioskReceiptWidth; }
    int GetKioskReceiptCopyNumber() override { return fKioskReceiptCopyNumber; }
    QString GetReceiptPrinter() override { return fReceiptPrinter; }
};

class TReceiptMainFrame : public TOrderFakeMainFrame {
public:
    // The base is built before fReceiptConfig, so a Config() call made inside the base constructor
    // would reach the base's version, not the override below.
    explicit TReceiptMainFrame(const QString& root) : TOrderFakeMainFrame(root), fReceiptConfig(root) {}

    TReceiptConfig fReceiptConfig;
    TConfigInfo* Config() override { return &fReceiptConfig; }

    TPrintTarifList fTemplatePrices;
    TPhotographerAlbumList fAlbums;
    TAlbumPriceList fAlbumPrices;
    Adresse2 fShopAddress;
    QString fShopName = QStringLiteral("Studio Lumen");

    // These getters lend out the frame's own members, so what the fixture adds to the lists is
    // visible at once and the pointers last only as long as the frame.
    TPrintTarifList* GetWebSvcTemplatePrices() override { return &fTemplatePrices; }
    TPhotographerAlbumList* GetWebSvcAlbumProducts() override { return &fAlbums; }
    TAlbumPriceList* GetWebSvcAlbumPrice() override { return &fAlbumPrices; }
    Monnaie2* GetWebSvcCurrency() override { return fPhotographer->PhotMonnaie(); }
    // The decimal separator is passed explicitly as a point, which keeps the expected receipt
    // texts independent of the machine's regional settings.
    QString priceToStr(bool withCurrency, Currency amount) override
    {
        return priceText(amount, GetWebSvcCurrency(), withCurrency, QStringLiteral("."));
    }
    QString priceToStr(const TProductPrice& price, bool withUnit) override
    {
        return priceText(price, GetWebSvcCurrency(), withUnit, QStringLiteral("."));
    }
    QString pricePackToStr(int count, bool withUnit) override { return pricePackText(count, withUnit); }
    QString WebSvcPhotographerName() override { return fShopName; }
    Adresse2* GetWebSvcAddressPhotographer() override { return &fShopAddress; }
};

// Takes an amount as decimal text, such as "2.50", so an expected value doesn't pass through a
// binary double.
inline Currency money(const char* text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

struct TReceiptFixture {
    TReceiptFixture()
    {
        // This is the same object that GetWebSvcCurrency() returns, so the code, symbol and two
        // decimals set here govern both priceToStr overloads.
        Monnaie2* currency = main.fPhotographer->PhotMonnaie();
        currency->SetCode(QStringLiteral("EUR"));
        currency->SetSymbole(QStringLiteral("EUR"));
        currency->SetDecimals(2);
        main.fShopAddress.SetRue(QStringLiteral("12 rue des Lilas"));
        main.fShopAddress.SetCodePostal(QStringLiteral("69002"));
        main.fShopAddress.SetVille(QStringLiteral("Lyon"));
        main.fShopAddress.SetTelephone(QStringLiteral("04 78 00 00 00"));

        // The last two arguments separate the two kinds of print: the lab format has channel 3 and
        // no kiosk printer, the shop format has channel 0 and kiosk printer 5.
        lab = format(11, 10, 15, 3, 0);
        direct = format(12, 13, 18, 0, 5);
        // The first argument repeats the format's id, 11 or 12, and each tier covers quantities 1
        // to 99. A test that orders 100 or more needs a further tier.
        main.fPrintPrices.AddTarifs({tier(11, 1, 99, 0.35), tier(12, 1, 99, 1.00)});
        // Not made with format(), which would list the card among the ordinary print products; its
        // product and its price go to the template lists instead.
        card = new Tirage2;
        card->SetId(41);
        card->SetLargeur(10);
        card->SetLongueur(21);
        card->SetTemplate(true);
        main.fTemplateProducts.Add(card);
        main.fTemplatePrices.AddTarifs({tier(41, 1, 99, 2.50)});
        album = new AlbumPhotographe2;
        album->SetAlbumPhotographeId(31);
        album->SetNomAlbumPhotographe(QStringLiteral("Classic"));
        album->SetLargeurPage(200);
        album->SetHauteurPage(200);
        album->SetNombrePagesMini(20);
        album->SetNombrePagesMaxi(60);
        main.fAlbums.Add(album);
        auto* bookPrice = new PrixAlbum2;
        bookPrice->SetAlbumId(31);
        bookPrice->SetQuantiteMinimale(1);
        bookPrice->SetQuantiteMaximale(99);
        bookPrice->SetCout(29.90);
        main.fAlbumPrices.Add(bookPrice);
        main.fConsumerBoot->SetId(1234);
        // The order keeps working against main, so the frame has to be filled in and alive first.
        // The frame gets only a borrowed pointer, as the unique_ptr owns the order.
        order = std::make_unique<TPrintOrder>(&main);
        main.fOrder = order.get();
    }
    ~TReceiptFixture()
    {
        // Destroys the order while main and its catalogue still exist, then clears the frame's
        // borrowed pointer before the frame itself goes.
        order.reset();
        main.fOrder = nullptr;
    }

    // Registers the new format in the frame's print products as well as returning it, so the
    // caller must not add it again.
    Tirage2* format(int id, int width, int length, int channel, int kioskPrinter)
    {
        auto* f = new Tirage2;
        f->SetId(id);
        f->SetLargeur(width);
        f->SetLongueur(length);
        f->SetChannel(channel);
        f->SetImprimanteBorneId(kioskPrinter);
        main.fPrintProducts.Add(f);
        return f;
    }

    static Tarif2* tier(int tirageId, int min, int max, double price)
    {
        auto* t = new Tarif2;
        t->SetTirageId(tirageId);
        t->SetQuantiteMinimale(min);
        t->SetQuantiteMaximale(max);
        t->SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif::EurosCB);
        t->SetCoutEnPrix(price);
        return t;
    }

    TTestImage* makeImage(const QString& name)
    {
        // The name is given without extension and identifies the file: a repeated name reuses the
        // 60x40 picture on disk, but still returns a new TTestImage.
        const QString path = QDir(dir.path()).filePath(name + QStringLiteral(".png"));
        if (!QFile::exists(path)) {
            QImage img(60, 40, QImage::Format_RGB32);
            img.fill(QColor(200, 100, 50));
            img.save(path);
        }
        return new TTestImage(path);
    }

    // Lab prints (3 + 2 of 10x15), prints made in the shop (2 of 13x18),
    // 3 cards and 2 photo books, with a disc and an index print.
    void fourBlockOrder()
    {
        Photographe2& shop = *main.fPhotographer;
        shop.SetPrixCd(2);
        shop.SetPrixIndex(1.5);
        order->SetCdWanted(true);
        order->SetIndexWanted(true);
        order->SetConsumerName(QStringLiteral("Claire Martin"));
        order->SetConsumerPhone(QStringLiteral("06 12 34 56 78"));
        // The lab block gets its quantity from its pictures, 3 of "a" and 2 of "b", so 5 prints;
        // at 0.35 each that is 1.75.
        labProduct = order->TirageProductAdd(lab, 1);
        labProduct->ImageUsedSet(makeImage(QStringLiteral("a")), 3);
        labProduct->ImageUsedSet(makeImage(QStringLiteral("b")), 2);
        directProduct = order->TirageProductAdd(direct, 1);
        directProduct->ImageUsedSet(makeImage(QStringLiteral("c")), 2);
        cards = order->TemplateProductAdd(card, 3);
        book = order->AlbumProductAdd(album, 2);
    }

    // The order of these members matters: dir must precede main, whose initializer uses its path,
    // and order must follow main so that it is destroyed first.
    QTemporaryDir dir;
    TReceiptMainFrame main{dir.path()};
    Tirage2* lab = nullptr;
    Tirage2* direct = nullptr;
    Tirage2* card = nullptr;
    AlbumPhotographe2* album = nullptr;
    std::unique_ptr<TPrintOrder> order;
    TTirageProduct* labProduct = nullptr;
    TTirageProduct* directProduct = nullptr;
    TTemplateProduct* cards = nullptr;
    TAlbumProduct* book = nullptr;
};
