// Registration of an order with the demo shop (tools/demoshop) on 127.0.0.1:
// the records the shop keeps in its orders folder are the ones the order built.
#include "OrderTestSupport.h"

// The demo shop's starter lives with the service's tests.
#include "service/tests/NetHttpDemoShop.cpp"

#include "foundation/core/AppException.h"
#include "interfaces/records/ServiceRecords.h"
#include "interfaces/records/Tarif2.h"
#include "order/prints/ImageTirageData.h"
#include "order/prints/ImageTirageGroupData.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/pages/ClipartFrame.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/FrameBorder.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "order/registration/OrderRegistration.h"
#include "service/soap/VXTLabServiceProxy.h"
#include "service/soap/WebSvcAsker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A picture that reports itself as a gallery one, which puts it after the other pictures in the
// lines and gives it the price coefficient from the configuration.
class TGalleryImage : public TTestImage {
public:
    using TTestImage::TTestImage;
    bool GetIsImageLumadex() override { return true; }
};

// Fake main frame with a real service proxy, so the registration code sends real requests to the
// demo shop while the catalogue, the prices and the customer stay under the test's control.
class TShopMainFrame : public TOrderFakeMainFrame {
public:
    using TOrderFakeMainFrame::TOrderFakeMainFrame;
    std::shared_ptr<TVXTLabServiceProxy> fProxy = std::make_shared<TVXTLabServiceProxy>();
    std::unique_ptr<Demandeur2> fAsker =
        TWebSvcAsker::Create(QStringLiteral("claire.martin@example.org"), QStringLiteral("demo1234"));
    // A plain member, so that a test can change the mode halfway; the refusals test switches it to
    // the kiosk-local mode.
    KDConnectionModeValue fMode = 10;
    std::shared_ptr<IVXTLabService> GetWebSvcVXT() override { return fProxy; }
    Demandeur2* GetWebSvcAsker() override { return fAsker.get(); }
    KDConnectionModeValue KDConnectionMode() override { return fMode; }
    QString GetWebSvcFrontPrintFormat() override { return QStringLiteral("dd/MM/yy"); }
};

// One shop process serves the whole suite, while the main frame, the order and the folder are new
// for each test. The shop therefore still holds the orders of earlier tests, and a test has to
// look up its own by id instead of counting them.
class Registration : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shop = std::make_unique<TDemoShopProcess>(); }
    static void TearDownTestSuite() { shop.reset(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a shop that did not start
        // is reported once with its own error and not as a row of failed requests.
        ASSERT_TRUE(shop->Error().isEmpty()) << shop->Error().toStdString();
        // The proxy is made anew with each fixture, so it has to be pointed at the shop before any
        // call.
        main.fProxy->SetServiceRoot(shop->BaseUrl());
        main.fConsumerFull->SetId(9001);
        main.fConsumerFull->SetAdresseCouranteId(601);
        main.fConsumerFull->SetNom(QStringLiteral("Martin"));
        // Read back as "1.5" from the gallery picture's line.
        main.fConfig.fLumadexCoeff = 1.5;
        // The two formats lead to the two kinds of sub-order. lab has a channel and no printer, so
        // its pictures are uploaded; direct has channel 0 and a printer of its own, so its
        // sub-order is marked CmdForImprimanteBorne.
        lab = new Tirage2;
        lab->SetId(11);
        lab->SetChannel(3);
        main.fPrintProducts.Add(lab);
        direct = new Tirage2;
        direct->SetId(12);
        direct->SetChannel(0);
        direct->SetImprimanteBorneId(5);
        direct->SetImprimanteBorneNomWindows(QStringLiteral("Shop printer"));
        main.fPrintProducts.Add(direct);
        order = std::make_unique<TPrintOrder>(&main);
        // A borrowed pointer: the fixture's unique_ptr owns the order, and TearDown clears this
        // one.
        main.fOrder = order.get();
        order->SetConsumerName(QStringLiteral("Claire"));
        order->SetConsumerReference(QStringLiteral("Summer"));
    }
    void TearDown() override
    {
        // The order goes first, while the main frame it was built on still exists. The borrowed
        // pointer is then cleared, so it does not outlast the order.
        order.reset();
        main.fOrder = nullptr;
    }

    // Writes a real 30 x 20 PNG in the test's folder and returns a new picture object for it. The
    // caller has to hand the pointer to the order, since nothing here keeps it. The name decides
    // the path, so two calls with one name share a file.
    TOrderImageBase* picture(const QString& name, bool gallery = false)
    {
        const QString path = QDir(dir.path()).filePath(name + QStringLiteral(".png"));
        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(Qt::green);
        img.save(path);
        if (gallery)
            return new TGalleryImage(path);
        return new TTestImage(path);
    }

    // Upload files of the lab prints, as the upload step leaves them.
    void uploadFilesOf(TTirageProduct* product)
    {
        const auto prints = product->ImgsDataList();
        for (int i = 0; i < prints->Count(); ++i) {
            QFile file((*prints)[i]->FTPFilepathGet(&main, false));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Each file gets its own length, 1500 bytes for the first print and 1501 for the
            // second, so that the sizes sent can be told from a constant.
            file.write(QByteArray(1500 + i, 'x'));
        }
    }

    // Asks the shop for its orders at each call, so the answer shows the state after the latest
    // request. An unknown id gives an empty object, whose fields read as 0, false or an empty
    // text.
    QJsonObject storedOrder(int id) const
    {
        const QJsonArray orders = QJsonDocument::fromJson(shop->Control(QStringLiteral("orders")))
                                      .object()[QStringLiteral("orders")]
                                      .toArray();
        for (const QJsonValue& o : orders)
            if (o.toObject()[QStringLiteral("id")].toInt() == id)
                return o.toObject();
        return {};
    }

    static std::unique_ptr<TDemoShopProcess> shop;
    QTemporaryDir dir;
    // Has to stay below dir: members are built in the order they are declared, and this one reads
    // the folder's path.
    TShopMainFrame main{dir.path()};
    Tirage2* lab = nullptr;
    Tirage2* direct = nullptr;
    std::unique_ptr<TPrintOrder> order;
};

std::unique_ptr<TDemoShopProcess> Registration::shop;

} // namespace

TEST_F(Registration, PrintsOrderIsPostedAsLabAndShopSubOrdersValidatedAndPaid)
{
    // The quantity given here, 2 for the lab and 3 for the shop's printer, is the one expected in
    // the lines of each sub-order.
    TTirageProduct* labProduct = order->TirageProductAdd(lab, 2);
    TTirageProduct* shopProduct = order->TirageProductAdd(direct, 3);
    // The gallery picture is added first on purpose: the lines below have to come out the other
    // way round.
    TOrderImageBase* gallery = labProduct->ImageUsedSet(picture(QStringLiteral("gallery"), true), 0);
    TOrderImageBase* own = labProduct->ImageUsedSet(picture(QStringLiteral("own pic")), 0);
    ASSERT_TRUE(gallery && own);
    // Uses the object the lab product returned, so both products share one registered picture.
    shopProduct->ImageUsedSet(own, 0);
    // Only the lab prints get upload files. The shop's own print has none, and its line is
    // expected with the plain picture name and a size of 0.
    uploadFilesOf(labProduct);
    order->SetPrintDateFormat(TPrintOrder::pdWithDateTime);

    TOrderRegistration reg(&main, *order);
    // Each sub-order goes through the same steps: build the record, send it, then validate or pay
    // it. One registration object serves them in turn, and SubOrder() shows the one built last.
    reg.WebSvcInitOrderPrint(labProduct);
    ASSERT_EQ(reg.SubOrder().lines->Count(), 2);
    // The gallery's picture last, with its coefficient.
    EXPECT_EQ((*reg.SubOrder().lines)[0]->NomFichier(), QStringLiteral("own pic"));
    EXPECT_EQ((*reg.SubOrder().lines)[1]->CoefficientPrix()->NativeToXS(), QStringLiteral("1.5"));
    reg.WebSvcSendOrder(labProduct);
    // Sending stores the order with the shop's id in the product; that id is what storedOrder
    // looks for below.
    Commande2* first = labProduct->SentLabOrder();
    ASSERT_NE(first, nullptr);
    // The first order sent becomes the main one. The next sub-order refers to it through
    // CmdMainId, so the order of sending matters.
    EXPECT_EQ(reg.WebSvcFirstLabOrderSent(), first);
    reg.WebSvcValidateOrder(labProduct); // a lab sub-order: nothing to do

    reg.WebSvcInitOrderPrint(shopProduct);
    ASSERT_EQ(reg.SubOrder().lines->Count(), 1);
    reg.WebSvcSendOrder(shopProduct);
    ASSERT_NE(shopProduct->SentLabOrder(), nullptr);
    reg.WebSvcValidateOrder(shopProduct);
    reg.WebSvcOrderPayment(shopProduct, QStringLiteral("EUR"));
    // Validates the lab sub-order too, which the single call above left alone; without it the
    // validated flag checked below would still be false for that one.
    reg.WebSvcValidateAllOrders();

    const QJsonObject labStored = storedOrder(first->Id());
    const QJsonObject labRecord = labStored[QStringLiteral("order")].toObject();
    EXPECT_EQ(labStored[QStringLiteral("kind")].toString(), QStringLiteral("prints"));
    EXPECT_TRUE(labStored[QStringLiteral("validated")].toBool());
    EXPECT_EQ(labRecord[QStringLiteral("Statut")].toString(), QStringLiteral("ECC"));
    EXPECT_EQ(labRecord[QStringLiteral("ConsommateurId")].toInt(), 9001);
    EXPECT_EQ(labRecord[QStringLiteral("AdresseLivraisonId")].toInt(), 601);
    // The front's format "dd/MM/yy" with an "H" added, because the order asks for the date with
    // the time.
    EXPECT_EQ(labRecord[QStringLiteral("CmdPrintDateFormat")].toString(), QStringLiteral("dd/MM/yyH"));
    EXPECT_EQ(labRecord[QStringLiteral("Reference")].toString(), QStringLiteral("Summer"));
    EXPECT_FALSE(labRecord[QStringLiteral("CmdForImprimanteBorne")].toBool());
    // The main order has no parent, so the field has to be missing altogether and not sent as 0.
    EXPECT_FALSE(labRecord.contains(QStringLiteral("CmdMainId")));
    const QJsonArray labLines = labStored[QStringLiteral("lignes")].toArray();
    ASSERT_EQ(labLines.size(), 2);
    const QJsonObject line0 = labLines[0].toObject();
    EXPECT_EQ(line0[QStringLiteral("Quantite")].toInt(), 2);
    EXPECT_EQ(line0[QStringLiteral("TirageId")].toInt(), 11);
    EXPECT_EQ(line0[QStringLiteral("Channel")].toInt(), 3);
    EXPECT_EQ(line0[QStringLiteral("UnitePrix")].toDouble(), -1);
    // The upload name ends with the channel on three digits: channel 3 gives _CH003.
    EXPECT_TRUE(line0[QStringLiteral("Image")].toString().endsWith(QLatin1String("_CH003.jpg")));
    // Sizes in bytes, as the files are.
    EXPECT_EQ(line0[QStringLiteral("TailleImage")].toInteger() + labLines[1].toObject()[QStringLiteral("TailleImage")].toInteger(), 3001);

    const QJsonObject shopStored = storedOrder(shopProduct->SentLabOrder()->Id());
    const QJsonObject shopRecord = shopStored[QStringLiteral("order")].toObject();
    // Ties the shop's sub-order to the lab one sent before it.
    EXPECT_EQ(shopRecord[QStringLiteral("CmdMainId")].toInt(), first->Id());
    EXPECT_TRUE(shopRecord[QStringLiteral("CmdForImprimanteBorne")].toBool());
    EXPECT_EQ(shopStored[QStringLiteral("status")].toString(), QStringLiteral("TIT"));
    EXPECT_EQ(shopStored[QStringLiteral("paymentStatus")].toString(), QStringLiteral("EUR"));
    EXPECT_TRUE(shopStored[QStringLiteral("validated")].toBool());
    const QJsonObject shopLine = shopStored[QStringLiteral("lignes")].toArray()[0].toObject();
    EXPECT_EQ(shopLine[QStringLiteral("Image")].toString(), QStringLiteral("own pic"));
    EXPECT_EQ(shopLine[QStringLiteral("TailleImage")].toInteger(), 0);
    EXPECT_EQ(shopLine[QStringLiteral("Quantite")].toInt(), 3);

    // A failed sub-order is forgotten; the main order with it.
    reg.WebSvcSendReset(labProduct);
    EXPECT_EQ(labProduct->SentLabOrder(), nullptr);
    EXPECT_EQ(order->FirstSentLabOrder(), nullptr);
    EXPECT_EQ(raisedMessage<EappBase>([&] { reg.WebSvcFirstLabOrderSent(); }),
              QStringLiteral("TPrintOrder.WebSvcFirstLabOrderSent: no order sent found"));
}

TEST_F(Registration, TypedInAddressIsAddedOnceAndHandedToTheAccount)
{
    TTirageProduct* labProduct = order->TirageProductAdd(lab, 1);
    labProduct->ImageUsedSet(picture(QStringLiteral("a")), 0);
    uploadFilesOf(labProduct);
    auto* typed = new Adresse2;
    // An id of -1 marks an address the shop does not know yet; sending the order adds it and
    // writes the shop's id into this same object.
    typed->SetId(-1);
    typed->SetRue(QStringLiteral("3 rue des Lilas"));
    typed->SetVille(QStringLiteral("Lyon"));
    order->SetPostalAddress(typed);
    order->SetPostalShipping(true);

    TOrderRegistration reg(&main, *order);
    reg.WebSvcInitOrderPrint(labProduct);
    reg.WebSvcSendOrder(labProduct);
    // Stops here if the id was not replaced, since the lookups below depend on it.
    ASSERT_GT(typed->Id(), 0);
    EXPECT_EQ(typed->Type_(), QStringLiteral("LIVR"));
    // The account has to hold this very object and not a copy. The order must then give up owning
    // it, or it would be freed twice.
    EXPECT_EQ(main.fAddressesDelivery.findById(typed->Id()), typed); // the account's now
    const QJsonObject record = storedOrder(labProduct->SentLabOrder()->Id())[QStringLiteral("order")].toObject();
    EXPECT_EQ(record[QStringLiteral("AdresseLivraisonId")].toInt(), typed->Id());
    EXPECT_TRUE(record[QStringLiteral("LivraisonPostale")].toBool());
    // Done inside the test body so that the order goes while the account still holds the address.
    // TearDown resets the pointer again, which does nothing on an empty one.
    order.reset(); // frees nothing of the account's (checked under the sanitizers)
}

TEST_F(Registration, RefusalsAndMisuseRaiseTheirTexts)
{
    TTirageProduct* shopProduct = order->TirageProductAdd(direct, 1);
    TOrderRegistration reg(&main, *order);
    // With nothing sent, the calls fail on their own checks. The texts say "not sent", unlike the
    // refusals further down, which come after a request to the shop.
    EXPECT_EQ(raisedMessage<EOrder>([&] { reg.WebSvcValidateOrder(shopProduct); }),
              QStringLiteral("WebService: Can't modify order status, order not sent !"));
    EXPECT_EQ(raisedMessage<EOrder>([&] { reg.WebSvcOrderPayment(shopProduct, QStringLiteral("EUR")); }),
              QStringLiteral("WebService: Can't modify order payment status, order not sent !"));
    EXPECT_EQ(raisedMessage<EappBase>([&] { reg.WebSvcValidateAllOrders(); }),
              QStringLiteral("TPrintOrder.WebSvcValidateAllOrders: no order sent found"));

    // An order the shop does not know is refused.
    auto unknown = std::make_unique<Commande2>();
    unknown->SetId(999999);
    shopProduct->SetLabOrderSent(std::move(unknown));
    // unknown is empty after the move, so the pointer has to be read back from the product, which
    // now owns the record.
    order->SetFirstSentLabOrder(shopProduct->SentLabOrder());
    EXPECT_EQ(raisedMessage<EOrder>([&] { reg.WebSvcValidateAllOrders(); }),
              QStringLiteral("WebService: Can't validate orders !"));
    EXPECT_EQ(raisedMessage<EOrder>([&] { reg.WebSvcValidateOrder(shopProduct); }),
              QStringLiteral("WebService: Can't modify order status !"));
    // Clears the made-up order from the product and from the print order, so the kiosk part below
    // starts with nothing sent.
    reg.WebSvcSendReset(shopProduct);
    EXPECT_EQ(order->FirstSentLabOrder(), nullptr);

    // Kiosk-local: the sub-order number is required; the customer's name
    // stands in for an empty one.
    main.fMode = TOrderRegistration::KioskLocalMode;
    // A name of blanks counts as empty, so the customer's name "Martin" from SetUp is expected in
    // CmdNomConso.
    order->SetConsumerName(QStringLiteral("  "));
    // The number is checked while the record is being built, before anything could be sent.
    EXPECT_EQ(raisedMessage<EappBase>([&] { reg.WebSvcInitOrderPrint(shopProduct); }),
              QStringLiteral("TPrintOrder.WebSvcInitOrderCommande: order number is empty !"));
    // The same call now passes, and the number comes back as the local path of the record.
    shopProduct->SetNumCommande(QStringLiteral("K-17"));
    reg.WebSvcInitOrderPrint(shopProduct);
    EXPECT_TRUE(reg.SubOrder().record->CmdLocale());
    EXPECT_EQ(reg.SubOrder().record->CmdLocalePath(), QStringLiteral("K-17"));
    EXPECT_EQ(reg.SubOrder().record->CmdNomConso(), QStringLiteral("Martin"));
}

TEST_F(Registration, TemplateSubOrderIsPostedAsATemplateOrder)
{
    // A format of its own with no page added to the product: a template sub-order without any
    // picture has to be accepted too.
    auto* format = new Tirage2;
    format->SetId(21);
    format->SetChannel(6);
    format->SetTemplateLargeur(148);
    format->SetTemplateHauteur(105);
    main.fTemplateProducts.Add(format);
    TTemplateProduct* card = order->TemplateProductAdd(format, 2);

    TOrderRegistration reg(&main, *order);
    reg.WebSvcInitOrderTemplate(card);
    // Templates have their own sending method; the shop files the result under the kind
    // "template", not "prints".
    reg.WebSvcSendOrderTemplate(card);
    ASSERT_NE(card->SentLabOrder(), nullptr);
    const QJsonObject stored = storedOrder(card->SentLabOrder()->Id());
    EXPECT_EQ(stored[QStringLiteral("kind")].toString(), QStringLiteral("template"));
    const QJsonObject record = stored[QStringLiteral("order")].toObject();
    EXPECT_EQ(record[QStringLiteral("Type")].toString(), QStringLiteral("Templates"));
    EXPECT_EQ(record[QStringLiteral("TemplateQuantite")].toInt(), 2);
    EXPECT_EQ(record[QStringLiteral("TirageId")].toInt(), 21);
    EXPECT_EQ(record[QStringLiteral("TemplatePU")].toDouble(), -1);
}

TEST_F(Registration, PhotoBookSubOrderIsPostedWithItsPagesAndFrames)
{
    auto* album = new AlbumPhotographe2;
    album->SetAlbumPhotographeId(31);
    album->SetLargeurPage(200);
    album->SetHauteurPage(210);
    album->SetRectoVerso(true);
    album->SetChannel(4);
    // The album is not added to the main frame's catalogue here, so the test keeps ownership of it
    // itself.
    auto albumOwner = std::unique_ptr<AlbumPhotographe2>(album);
    TAlbumProduct* book = order->AlbumProductAdd(album, 2);
    auto* withPicture = new TCustomizedAlbumPage(book, &main, nullptr, nullptr, 3);
    auto* frame = new TCustomizedFrame(withPicture);
    frame->SetPositionX(10);
    frame->SetPositionY(20);
    frame->SetWidth(80);
    frame->SetHeight(60);
    // Registers the picture with the order first and gives the frame the registered object, as
    // frames only refer to pictures.
    frame->SetImage(order->GlobalImageUsedAdd(picture(QStringLiteral("beach"))));
    // A clipart border of 10-pixel bands at 127 dpi: 2 mm on each side.
    auto* border = new TFrameBorder(frame, nullptr, nullptr);
    auto* clip = new TClipartFrame;
    clip->SetImage(order->GlobalImageUsedAdd(picture(QStringLiteral("ribbon"))));
    clip->SetBorderLeft(10);
    clip->SetBorderTop(10);
    clip->SetBorderRight(10);
    clip->SetBorderBottom(10);
    // 10 pixels / 127 dpi * 25.4 = 2 mm. With the thickness of 100 set below, the bands are
    // expected at that full width.
    clip->SetDpiX(127);
    clip->SetDpiY(127);
    border->SetClipartFrame(clip);
    border->SetBorderThickness(100);
    frame->SetFrameBorder(border);
    withPicture->FrameAdd(frame);
    book->PageAdd(withPicture);
    book->PageAdd(new TCustomizedAlbumPage(book, &main, nullptr, nullptr, 4));
    // The frame and its clipart border are each uploaded as a file of their own. Different sizes,
    // 2048 and 1000, show below that each line was matched with the right file.
    for (auto [upload, size] : {std::pair<TImageToTransfer*, int>{frame, 2048}, {border, 1000}}) {
        QFile file(upload->FTPFilepathGet(&main, false));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }

    TOrderRegistration reg(&main, *order);
    reg.WebSvcInitOrderAlbum(book);
    reg.WebSvcSendOrderAlbum(book);
    ASSERT_NE(book->SentLabOrder(), nullptr);
    const QJsonObject stored = storedOrder(book->SentLabOrder()->Id());
    EXPECT_EQ(stored[QStringLiteral("kind")].toString(), QStringLiteral("album"));
    const QJsonObject record = stored[QStringLiteral("order")].toObject();
    EXPECT_EQ(record[QStringLiteral("Type")].toString(), QStringLiteral("Albums"));
    EXPECT_EQ(record[QStringLiteral("AlbumPhotographeId")].toInt(), 31);
    EXPECT_EQ(record[QStringLiteral("AlbumQuantite")].toInt(), 2);
    EXPECT_EQ(record[QStringLiteral("HauteurPage")].toInt(), 210);

    const QJsonArray lines = stored[QStringLiteral("lignes")].toArray();
    // One line for the frame's picture and one for the border's, in that order; the records of the
    // frames point at them by position.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toObject()[QStringLiteral("Image")].toString(), frame->FTPFilename());
    EXPECT_EQ(lines[0].toObject()[QStringLiteral("TailleImage")].toInt(), 2048);
    EXPECT_EQ(lines[1].toObject()[QStringLiteral("Image")].toString(), border->FTPFilename());
    EXPECT_EQ(lines[1].toObject()[QStringLiteral("TailleImage")].toInt(), 1000);
    const QJsonArray pages = stored[QStringLiteral("pages")].toArray();
    ASSERT_EQ(pages.size(), 2);
    const QJsonObject first = pages[0].toObject();
    EXPECT_EQ(first[QStringLiteral("NumeroPage")].toInt(), 1); // page 3 of a double-sided book
    const QJsonArray cadres = first[QStringLiteral("Cadres")].toArray();
    ASSERT_EQ(cadres.size(), 2);
    const QJsonObject picture = cadres[0].toObject();
    // The first line, the frame's own picture; the border's record has 1 and so points at the
    // second.
    EXPECT_EQ(picture[QStringLiteral("CmdLignId")].toInt(), 0);
    EXPECT_EQ(picture[QStringLiteral("Largeur")].toDouble(), 80);
    EXPECT_EQ(picture[QStringLiteral("Y")].toDouble(), 20);
    // The border's record covers the frame widened by its bands.
    const QJsonObject ribbon = cadres[1].toObject();
    EXPECT_EQ(ribbon[QStringLiteral("CmdLignId")].toInt(), 1);
    // The left and top edges move out by one band: 10 - 2 = 8 and 20 - 2 = 18.
    EXPECT_NEAR(ribbon[QStringLiteral("X")].toDouble(), 8, 1e-4);
    EXPECT_NEAR(ribbon[QStringLiteral("Y")].toDouble(), 18, 1e-4);
    // Both sides add a band: 80 + 2 + 2 = 84 wide and 60 + 2 + 2 = 64 high. The values are
    // compared with a tolerance because the bands are worked out from pixels and dpi.
    EXPECT_NEAR(ribbon[QStringLiteral("Largeur")].toDouble(), 84, 1e-4);
    EXPECT_NEAR(ribbon[QStringLiteral("Hauteur")].toDouble(), 64, 1e-4);
    EXPECT_FALSE(ribbon[QStringLiteral("ZoneTexte")].toBool());
    // A page without pictures still goes, with one empty frame.
    EXPECT_EQ(pages[1].toObject()[QStringLiteral("Cadres")].toArray().size(), 1);
}

TEST_F(Registration, PaymentIsRecordedByTariffTypeAndACardPaymentCallsNothing)
{
    TTirageProduct* shopProduct = order->TirageProductAdd(direct, 1);
    shopProduct->ImageUsedSet(picture(QStringLiteral("p")), 0);
    TOrderRegistration reg(&main, *order);
    // Makes one price step for format 12, the shop printer's, valid from 1 to 99 copies. The
    // order's single copy falls within it, so the price and tariff type given here decide the
    // total.
    auto tier = [](ServiceEnums::Tarif_TypeTarif type, double price) {
        auto* t = new Tarif2;
        t->SetTirageId(12);
        t->SetQuantiteMinimale(1);
        t->SetQuantiteMaximale(99);
        t->SetCoutEnPrix(price);
        t->SetTypeDeTarif(type);
        return t;
    };
    // A price of 0 has to stop the payment, even for a tariff paid by card.
    main.fPrintPrices.AddTarifs({tier(ServiceEnums::Tarif_TypeTarif::EurosCB, 0)});
    EXPECT_EQ(raisedMessage<EappBase>([&] { reg.WebSvcOrderMakePayment(shopProduct); }),
              QStringLiteral("Order with invalid price !"));

    // The old step has to go first, or two steps would cover the same format and quantity.
    main.fPrintPrices.Clear();
    main.fPrintPrices.AddTarifs({tier(ServiceEnums::Tarif_TypeTarif::EurosCB, 2.5)});
    // Makes sure the order really is on the card tariff; otherwise the next call could pass
    // without testing the card case.
    ASSERT_EQ(order->totalPrice().priceType, ServiceEnums::Tarif_TypeTarif::EurosCB);
    reg.WebSvcOrderMakePayment(shopProduct); // not sent, yet no call: the payment page records it

    // A payment at the shop is recorded by a request on the sent order, so from here on the
    // sub-order has to be sent first.
    reg.WebSvcInitOrderPrint(shopProduct);
    reg.WebSvcSendOrder(shopProduct);
    main.fPrintPrices.Clear();
    main.fPrintPrices.AddTarifs({tier(ServiceEnums::Tarif_TypeTarif::EurosMagasin, 2.5)});
    // The customer's tariff type changes along with the price step, so that the total is worked
    // out on the shop tariff.
    main.fConsumerFull->SetTypeTarif(ServiceEnums::Tarif_TypeTarif::EurosMagasin);
    ASSERT_EQ(order->totalPrice().priceType, ServiceEnums::Tarif_TypeTarif::EurosMagasin);
    reg.WebSvcOrderMakePayment(shopProduct);
    // The payment status is chosen from the tariff type: EurosMagasin is recorded as "EUR".
    EXPECT_EQ(storedOrder(shopProduct->SentLabOrder()->Id())[QStringLiteral("paymentStatus")].toString(),
              QStringLiteral("EUR"));
}
