/*
 * Checks the order file written for the lab, both as XML and through the amounts that writing it
 * puts back into the sub-order's record. A fixture supplies a customer, an order with postal
 * shipping, express service and a disc, and fixed fees with an easily followed tax. The tests
 * build a sub-order, generate the file or its bytes, then read the text and the record. The main
 * window holds a bare pointer to the order, so the order must outlive the generation.
 */
#include "OrderTestSupport.h"

#include "foundation/serializer/XSDateTime.h"
#include "order/labfile/LabOrderFees.h"
#include "order/labfile/LabOrderFile.h"
#include "order/labfile/LabSubOrder.h"
#include "testsupport/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class TLabMainFrame : public TOrderFakeMainFrame {
public:
    using TOrderFakeMainFrame::TOrderFakeMainFrame;
    // Handed out by address, so a test can still change the customer after the fixture is built,
    // as the packs test does.
    Consommateur2 fFull;
    Consommateur2* GetWebSvcConsumerFull() override { return &fFull; }
};

// Fixed amounts with a tax of one fifth: 4.5 gives 0.9, 6.5 gives 1.3 and 1.25 gives 0.25. The
// expected totals in the tests follow from these.
class TFixedFees : public ILabOrderFees {
public:
    Currency express = Currency::fromDouble(4.5);
    Currency shipping = Currency::fromDouble(6.5);
    Currency handling = Currency::fromDouble(1.25);
    bool taxOn = true;
    bool inclusive = true;
    Currency ExpressFees() override { return express; }
    Currency ShippingFees() override { return shipping; }
    Currency HandlingFees() override { return handling; }
    bool TaxModeEnabled() override { return taxOn; }
    bool TaxModeInclusive() override { return inclusive; }
    // A fifth of the amount, easy to follow in the file.
    Currency TaxOf(Currency amount) override { return Currency::fromDouble(amount.toDouble() / 5); }
};

struct TLabFixture {
    TLabFixture()
    {
        // The disc costs 3, which adds a tax of 0.6 wherever it is charged.
        main.fPhotographer->SetPrixCd(3);
        main.fPhotographer->SetPrixIndex(2);
        Consommateur2& c = main.fFull;
        c.SetAdresseCouranteId(21);
        c.SetEmail(QStringLiteral("ana@example.org"));
        c.SetId(1234);
        c.SetLogin(QStringLiteral("ana"));
        c.SetNom(QStringLiteral("Lopes"));
        // A recognisable text, so the golden file test can search the output for it.
        c.SetPassword(QStringLiteral("s3cret-Pa55"));
        c.SetPrenom(QStringLiteral("Ana"));
        auto* date = new TXSDateTime;
        date->XSToNative(QStringLiteral("2024-03-01T10:00:00"));
        c.SetLastUpdateConsumer(date);
        c.SetSoldePacks(7);
        c.SetTypeTarif(ServiceEnums::Tarif_TypeTarif::EurosMagasin);
        order = std::make_unique<TPrintOrder>(&main);
        main.fOrder = order.get();
        auto* address = new Adresse2;
        address->SetId(-1);
        address->SetRue(QStringLiteral("3 rue des Lilas"));
        address->SetVille(QStringLiteral("Lyon"));
        address->SetType_(QStringLiteral("LIVR"));
        order->SetPostalAddress(address);
        // These switches bring in the shipping, express and disc amounts; without them there would
        // be nothing to tell the first sub-order from a later one.
        order->SetPostalShipping(true);
        order->SetExpressOrder(true);
        order->SetCdWanted(true);
    }
    ~TLabFixture()
    {
        // The order is built on main and goes before it; the pointer is then cleared so that main
        // is not left with a dead one.
        order.reset();
        main.fOrder = nullptr;
    }

    // A print sub-order for the lab with two lines, as registration builds it.
    void printSubOrder(TLabSubOrder& sub, bool direct = false)
    {
        auto record = std::make_unique<Commande2>();
        record->SetId(-1);
        record->SetConsommateurId(1234);
        auto* when = new TXSDateTime;
        when->XSToNative(QStringLiteral("2024-05-02T09:30:00"));
        record->SetDateCommande(when);
        record->SetStatut(QStringLiteral("ECC"));
        record->SetCmdForImprimanteBorne(direct);
        // The tax already on the prints. Generation adds the tax of the fees to it and does not
        // overwrite it.
        record->SetCmdTaxPrice(1.5);
        record->SetType_(ServiceEnums::Commande_TypeCommande::Tirages);
        sub.record = std::move(record);
        // The two lines differ in image, quantity and size, so a swapped or repeated line shows in
        // the file.
        for (int i = 0; i < 2; ++i) {
            auto* line = new LigneDeCommande2;
            line->SetChannel(3);
            line->SetId(-1);
            line->SetImage(QString::number(i + 1) + QStringLiteral("_101010123_CH003.jpg"));
            line->SetQuantite(i + 1);
            line->SetTailleImage(20480 + i);
            line->SetTirageId(11);
            sub.lines->Add(line);
        }
    }

    QTemporaryDir dir;
    TLabMainFrame main{dir.path()};
    std::unique_ptr<TPrintOrder> order;
    TFixedFees fees;
};

// An unreadable file comes back empty, so a missing golden file shows up as a difference.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(LabFile, PrintSubOrderMatchesTheGoldenFileAndHoldsNoPassword)
{
    TLabFixture f;
    TLabSubOrder sub;
    f.printSubOrder(sub);
    // The argument true marks the first sub-order, the one that carries the fees of the whole
    // order.
    const QString path = TLabOrderFile::GenerateLabOrderFile(&f.main, *f.order, sub, true, f.fees, f.dir.path());
    EXPECT_TRUE(path.endsWith(QLatin1String("/order.xml")));
    const QByteArray bytes = readAll(path);
    // Looks for the element name as well as the value, so an empty password element would also
    // fail.
    EXPECT_FALSE(bytes.contains("Password"));
    EXPECT_FALSE(bytes.contains("s3cret"));
    const QString golden = testsupport::testData(QStringLiteral("labfile/order-prints.xml"));
    // With this variable set, the golden file is rewritten from the current output and the
    // comparison below then passes by itself. The new file has to be read before it is kept.
    if (qEnvironmentVariableIsSet("QUINDRA_UPDATE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Compared byte by byte, so element order, number format and white space count too.
    EXPECT_EQ(bytes, readAll(golden));
    // The record posted next carries what the file says: disc copy, express,
    // shipping and handling, each with its tax (1.5 + 0.6 + 0.9 + 1.3 + 0.25).
    EXPECT_DOUBLE_EQ(sub.record->FraisCD(), 3);
    EXPECT_DOUBLE_EQ(sub.record->CmdExpressFrais(), 4.5);
    EXPECT_DOUBLE_EQ(sub.record->FraisDePort(), 6.5);
    EXPECT_DOUBLE_EQ(sub.record->FraisDePriseEnCharge(), 1.25);
    EXPECT_DOUBLE_EQ(sub.record->CmdTaxPrice(), 4.55);
}

TEST(LabFile, OnlyTheFirstSubOrderCarriesTheOrderFees)
{
    TLabFixture f;
    TLabSubOrder later;
    f.printSubOrder(later);
    // With false, the order fees are written as 0 but their elements stay, so the customer is not
    // charged twice for them. The disc is still charged here: 1.5 + 0.6 = 2.1.
    const QByteArray bytes = TLabOrderFile::GenerateLabOrderBytes(&f.main, *f.order, later, false, f.fees);
    EXPECT_TRUE(bytes.contains("<CmdExpressFrais>0</CmdExpressFrais>"));
    EXPECT_TRUE(bytes.contains("<FraisDePort>0</FraisDePort>"));
    EXPECT_TRUE(bytes.contains("<FraisDePriseEnCharge>0</FraisDePriseEnCharge>"));
    EXPECT_DOUBLE_EQ(later.record->CmdTaxPrice(), 2.1); // the disc copy's tax only

    // Prints for the shop's printer: no disc copy, no index.
    TLabSubOrder shop;
    f.printSubOrder(shop, true);
    // The index is asked for on purpose: its absence below then comes from the shop printer flag
    // and not from an order without an index.
    f.order->SetIndexWanted(true);
    const QByteArray shopBytes = TLabOrderFile::GenerateLabOrderBytes(&f.main, *f.order, shop, false, f.fees);
    EXPECT_FALSE(shopBytes.contains("FraisCD"));
    EXPECT_FALSE(shopBytes.contains("FraisIndex"));
}

TEST(LabFile, PacksCustomerGetsShippingInPacksAndItsBalance)
{
    TLabFixture f;
    // For this tariff the shipping is a whole number of packs under its own element, and the
    // element in money must disappear so that shipping is not stated twice.
    f.main.fFull.SetTypeTarif(ServiceEnums::Tarif_TypeTarif::Packs);
    TLabSubOrder sub;
    f.printSubOrder(sub);
    const QByteArray bytes = TLabOrderFile::GenerateLabOrderBytes(&f.main, *f.order, sub, true, f.fees);
    EXPECT_TRUE(bytes.contains("<FraisDePortPacks>6</FraisDePortPacks>")); // 6.5: halves to even
    EXPECT_FALSE(bytes.contains("<FraisDePort>"));
    // The balance of 7 comes from the customer; the record built by the fixture does not set it.
    EXPECT_EQ(sub.record->SoldePacks(), 7);
}

TEST(LabFile, TemplateSubOrderIsWrittenUnderCommandeTemplate)
{
    TLabFixture f;
    TLabSubOrder sub;
    // A different record type and no print lines: generation has to choose the layout from the
    // record it finds.
    auto record = std::make_unique<CommandeTemplate2>();
    record->SetId(-1);
    record->SetTemplateQuantite(2);
    auto* frame = new CommandeTemplateCadre2;
    frame->SetCmdLignId(0);
    frame->SetNumeroPage(1);
    record->SetTemplateCadres({frame});
    sub.record = std::move(record);
    const QByteArray bytes = TLabOrderFile::GenerateLabOrderBytes(&f.main, *f.order, sub, true, f.fees);
    EXPECT_TRUE(bytes.contains("<TypeCommande>Templates</TypeCommande>"));
    EXPECT_TRUE(bytes.contains("<CommandeTemplateCadre>"));
    // An empty element may be spelled in three ways, and which one is used does not matter here.
    EXPECT_TRUE(bytes.contains("<Commande />") || bytes.contains("<Commande/>") || bytes.contains("<Commande></Commande>"))
        << bytes.constData();
    // The fixture's order does ask for a disc, yet a template sub-order must not charge for it.
    EXPECT_FALSE(bytes.contains("<FraisCD>"));
}
