/*
 * Checks the pricing rules on hand-made tiers, without building an order. GetAppliedPrices picks
 * the tiers for a quantity; addPrintPrice then adds one format's cost to a running result and
 * writes receipt lines, and calcPrintPrice sums several formats. The tables give tiers as short
 * literals, which makeTier turns into tariff records. The last test covers the lines of templates
 * and photo books, which take a ready unit price instead of tiers.
 */
#include "order/catalog/TarifList.h"
#include "order/pricing/PriceRounder.h"
#include "order/pricing/ReceiptLineList.h"
#include "order/pricing/TariffPricing.h"

#include "foundation/lang/LangTexts.h"
#include "interfaces/records/Tarif2.h"
#include "interfaces/records/Tirage2.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

using ServiceEnums::Tarif_TypeTarif;

Currency money(const char* text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

// One tier: a money price as text, or a price in packs when packs >= 0.
struct TTier {
    // Both bounds belong to the tier: with 1-9 and 10-99, quantity 9 takes the first and 10 the
    // second.
    int min;
    int max;
    // May be null when packs is set, because makeTier then does not read it.
    const char* price;
    // The default -1 marks a money price, so 0 remains usable as a price of no packs.
    int packs = -1;
};

Tarif2* makeTier(const TTier& t, int tirageId)
{
    auto* tier = new Tarif2;
    tier->SetTirageId(tirageId);
    tier->SetQuantiteMinimale(t.min);
    tier->SetQuantiteMaximale(t.max);
    // Only the cost that matches the tier's type is set; the other keeps its default.
    if (t.packs >= 0) {
        tier->SetTypeDeTarif(Tarif_TypeTarif::Packs);
        tier->SetCoutEnPacks(t.packs);
    } else {
        tier->SetTypeDeTarif(Tarif_TypeTarif::EurosCB);
        tier->SetCoutEnPrix(QString::fromLatin1(t.price).toDouble());
    }
    return tier;
}

// Each tier gets format id 7, the id the tests give to the format they price.
std::unique_ptr<TTarifList> makeTiers(std::initializer_list<TTier> tiers)
{
    auto list = std::make_unique<TTarifList>(true);
    for (const TTier& t : tiers)
        list->Add(makeTier(t, 7));
    return list;
}

// The bounds of the applied tiers, as "min-max" joined by blanks.
std::string appliedBounds(const TTarifList& applied)
{
    // The order of the list is kept, so a comparison also checks that the free tier comes before
    // the paid one. An empty list gives an empty string.
    std::string s;
    for (Tarif2* t : applied)
        s += (s.empty() ? "" : " ") + std::to_string(t->QuantiteMinimale()) + "-" + std::to_string(t->QuantiteMaximale());
    return s;
}

struct TLine {
    const char* suffix; // "" for a normal line, "PRO" for a gallery line
    const char* unit;
    int qty;
};

// The initializer lists refer to arrays that live as long as the table they were written in. Use
// the cases in place by reference; copies kept after the table is gone would refer to dead arrays.
struct TPrintCase {
    const char* name;
    std::initializer_list<TTier> tiers;
    int packQty;
    int normal;
    int lumadex;
    double coeff;
    // Counted in packs where the format has a pack size: 5 normal and 10 gallery prints in packs
    // of 10 make 2, not 15.
    int expectedQty;
    const char* expectedPrice;
    std::initializer_list<TLine> lines;
};

} // namespace

// Normally one tier answers for the whole quantity. A free first tier that is too short is
// followed by the tier of the quantity, so 6 prints with 3 free use both 1-3 and 4-99.
TEST(PriceTariff, AppliedTiersPickTheContainingOrNearestTierAfterTheFreeOne)
{
    struct TCase {
        std::initializer_list<TTier> tiers;
        int qty;
        bool freeAllowed;
        const char* expected;
    };
    // For the tie, 7 lies 2 above the bound 5 and 2 below the bound 9, so the earlier tier is
    // taken. Quantity 12 lies 2 from 10 but 7 from 5, which picks 6-10. A lone free tier appears
    // once in the answer even when the quantity exceeds it.
    const TCase cases[] = {
        {{{1, 9, "0.30"}, {10, 99, "0.25"}}, 10, true, "10-99"},
        {{{1, 9, "0.30"}, {10, 99, "0.25"}}, 9, true, "1-9"},
        // A free first tier, then the tier of the quantity.
        {{{1, 3, "0"}, {4, 99, "0.25"}}, 6, true, "1-3 4-99"},
        // The free tier covers everything.
        {{{1, 3, "0"}, {4, 99, "0.25"}}, 3, true, "1-3"},
        // Free tiers are skipped where they are not allowed.
        {{{1, 3, "0"}, {4, 99, "0.25"}}, 2, false, "4-99"},
        {{{1, 3, "0"}, {4, 99, "0.25"}}, 6, false, "4-99"},
        // Beyond every tier: the nearest bound wins, of equal distances the first.
        {{{1, 5, "0.50"}, {6, 10, "0.40"}}, 12, true, "6-10"},
        {{{1, 5, "0.50"}, {9, 12, "0.40"}}, 7, true, "1-5"},
        {{{3, 5, "0.50"}, {6, 10, "0.40"}}, 0, true, "3-5"},
        // Only the first tier may be free: a later tier from 1 at 0 is an ordinary one.
        {{{5, 10, "0.20"}, {1, 3, "0"}}, 2, true, "1-3"},
        // A free first tier that does not cover the quantity, and nothing else.
        {{{1, 3, "0"}}, 5, true, "1-3"},
        {{}, 5, true, ""},
    };
    for (const TCase& c : cases) {
        const auto tiers = makeTiers(c.tiers);
        const auto applied = TTariffPricing::GetAppliedPrices(*tiers, c.qty, c.freeAllowed);
        EXPECT_EQ(appliedBounds(*applied), c.expected) << "qty " << c.qty;
    }
}

TEST(PriceTariff, AppliedTierListRefersToTheTiersWithoutOwningThem)
{
    const auto tiers = makeTiers({{1, 9, "0.30"}});
    {
        // The inner block destroys the answer before the tiers are read again, which would fail if
        // the answer had deleted them.
        const auto applied = TTariffPricing::GetAppliedPrices(*tiers, 4, true);
        ASSERT_EQ(applied->Count(), 1);
        // Compares pointers: the answer holds the very same tier object, not a copy.
        EXPECT_EQ(applied->First(), tiers->First());
    }
    // Still ours after the answer is gone.
    EXPECT_EQ(tiers->First()->QuantiteMaximale(), 9);
}

// Each case prices a single format and then compares the total, the quantity and every receipt
// line, since a wrong split between normal and gallery prints can still give the right sum.
TEST(PriceTariff, PrintPricesByTiersPacksAndGallerySurcharge)
{
    // In the case with a gallery pack of its own, 5 normal prints fill 1 pack at 2. All 15 prints
    // need 2 packs, so the gallery adds 1 pack at 2 x 1.5 = 3, making 5. In the money surcharge
    // case 0.33 x 1.5 = 0.495 becomes 0.50 per print, so the total is 0.33 + 2 x 0.50 = 1.33.
    // Rounding the unit first keeps the receipt lines and the total in step.
    const TPrintCase cases[] = {
        {"tier of the quantity", {{1, 9, "0.30"}, {10, 99, "0.25"}}, 0, 10, 0, 1, 10, "2.50", {{"", "0.25", 10}}},
        {"free first units", {{1, 3, "0"}, {4, 99, "0.25"}}, 0, 6, 0, 1, 6, "0.75", {{"", "0", 3}, {"", "0.25", 3}}},
        {"nearest tier prices all", {{1, 5, "0.50"}, {6, 10, "0.40"}}, 1, 12, 0, 1, 12, "4.80", {{"", "0.40", 12}}},
        {"only a free tier", {{1, 3, "0"}}, 0, 5, 0, 1, 5, "0", {{"", "0", 5}}},
        // Packs of 10: gallery prints inside the normal prints' last pack cost nothing more.
        {"gallery in the normal pack", {{1, 99, nullptr, 2}}, 10, 5, 5, 1.5, 1, "2", {{"", "2", 1}}},
        {"gallery pack of its own", {{1, 99, nullptr, 2}}, 10, 5, 10, 1.5, 2, "5", {{"", "2", 1}, {"PRO", "3", 1}}},
        {"gallery only", {{1, 99, nullptr, 2}}, 10, 0, 5, 1.5, 1, "3", {{"PRO", "3", 1}}},
        // A gallery price in packs is whole packs, halves to even.
        {"pack surcharge 2.5 to 2", {{1, 99, nullptr, 2}}, 0, 0, 1, 1.25, 1, "2", {{"PRO", "2", 1}}},
        {"pack surcharge 7.5 to 8", {{1, 99, nullptr, 6}}, 0, 0, 1, 1.25, 1, "8", {{"PRO", "8", 1}}},
        // A money surcharge is rounded to the shop decimals.
        {"money surcharge", {{1, 99, "0.33"}}, 0, 1, 2, 1.5, 3, "1.33", {{"", "0.33", 1}, {"PRO", "0.50", 2}}},
        // A coefficient below 1 never lowers a price.
        {"coefficient below 1", {{1, 99, "0.30"}}, 0, 0, 2, 0.5, 2, "0.60", {{"PRO", "0.30", 2}}},
        // The free tier takes normal prints first, then gallery prints.
        {"free tier with gallery prints", {{1, 3, "0"}, {4, 99, "0.20"}}, 0, 2, 3, 2, 5, "0.80",
         {{"", "0", 2}, {"PRO", "0", 1}, {"PRO", "0.40", 2}}},
        {"nothing to price", {}, 0, 0, 0, 1, 0, "0", {}},
    };
    TShopPriceRounder rounder(2, QStringLiteral("T"));
    const QString pro = QStringLiteral("Prints 10x15 ") + ltxtPROPictures.Text();
    for (const TPrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tirage2 format;
        format.SetId(7);
        format.SetPackQty(c.packQty);
        const auto tiers = makeTiers(c.tiers);
        TPrintCount count;
        // The count only points to the format, and the receipt lines point to it too, so the
        // format has to live until the comparisons are done.
        count.format = &format;
        count.label = QStringLiteral("Prints 10x15");
        count.normal = c.normal;
        count.lumadex = c.lumadex;
        TReceiptLineList receipt;
        // addPrintPrice adds to what it is given, so each case needs a fresh result.
        TProductPrice result;
        TTariffPricing::addPrintPrice(result, count, *tiers, c.coeff, rounder, &receipt);
        EXPECT_EQ(result.qty, c.expectedQty);
        EXPECT_EQ(result.price, money(c.expectedPrice)) << result.price.toString().toStdString();
        // A fatal check, because the loop below indexes the receipt by the expected lines and
        // would read past its end if lines were missing.
        ASSERT_EQ(receipt.Count(), int(c.lines.size()));
        int i = 0;
        for (const TLine& line : c.lines) {
            const TReceiptLine& got = receipt.Lines()[i++];
            EXPECT_EQ(got.format, &format);
            // The suffix is only tested for being empty; the words compared come from the
            // program's own text, so they may change without touching the table.
            EXPECT_EQ(got.description, *line.suffix ? pro : count.label);
            EXPECT_EQ(got.unitPrice.price, money(line.unit)) << got.unitPrice.price.toString().toStdString();
            EXPECT_EQ(got.qty, line.qty);
        }
    }
}

// Rounding happens on the unit price before multiplying: 2 x 0.3 = 0.6, whereas rounding the total
// of 2 x 0.25 would give 0.5.
TEST(PriceTariff, UnitPricesCarryTheTierTypeAndTheShopRounding)
{
    TShopPriceRounder rounder(1, QString());
    Tirage2 format;
    format.SetId(7);
    const auto tiers = makeTiers({{1, 99, "0.25"}});
    TPrintCount count{&format, QStringLiteral("P"), 2, 0};
    TReceiptLineList receipt;
    TProductPrice result;
    TTariffPricing::addPrintPrice(result, count, *tiers, 1, rounder, &receipt);
    // One decimal: 0.25 is shown and added as 0.3.
    EXPECT_EQ(result.price, money("0.6"));
    EXPECT_EQ(receipt.Lines()[0].unitPrice.priceType, Tarif_TypeTarif::EurosCB);
}

TEST(PriceTariff, EmptyTierListIsACalcProblemOnceThereIsAPrint)
{
    TShopPriceRounder rounder(2, QString());
    Tirage2 format;
    format.SetId(7);
    TTarifList empty(true);
    TProductPrice result;
    // With no prints the missing tiers do not matter. A single gallery print, as in the next
    // count, is enough to raise the error.
    TPrintCount none{&format, QStringLiteral("P"), 0, 0};
    EXPECT_NO_THROW(TTariffPricing::addPrintPrice(result, none, empty, 1, rounder, nullptr));
    TPrintCount one{&format, QStringLiteral("P"), 0, 1};
    try {
        TTariffPricing::addPrintPrice(result, one, empty, 1, rounder, nullptr);
        // FAIL leaves the test by returning, so the handler below sees only an error raised by the
        // pricing.
        FAIL() << "no error";
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Calc problem"));
    }
}

// Tiers of several formats share one tariff list, and each count is priced from those with its own
// format id: 5 x 0.20 + 2 x 1.50 = 4.
TEST(PriceTariff, OrderPrintPriceSumsFormatsAndRefusesAFormatWithoutTiers)
{
    TShopPriceRounder rounder(2, QString());
    Tirage2 small;
    small.SetId(1);
    Tirage2 large;
    large.SetId(2);
    Tirage2 unknown;
    unknown.SetId(3);
    TPrintTarifList tariffs;
    tariffs.AddTarifs({makeTier({1, 99, "0.20"}, 1), makeTier({1, 99, "1.50"}, 2)});

    const std::vector<TPrintCount> counts = {{&small, QStringLiteral("S"), 5, 0}, {&large, QStringLiteral("L"), 2, 0}};
    TReceiptLineList receipt;
    const TProductPrice p =
        TTariffPricing::calcPrintPrice(counts, tariffs, 1, Tarif_TypeTarif::EurosMagasin, rounder, &receipt);
    EXPECT_EQ(p.qty, 7);
    EXPECT_EQ(p.price, money("4"));
    // The total has the type passed by the caller, although the tiers themselves are of type
    // EurosCB.
    EXPECT_EQ(p.priceType, Tarif_TypeTarif::EurosMagasin);
    ASSERT_EQ(receipt.Count(), 2);
    EXPECT_EQ(receipt.Lines()[1].lineTotal(), money("3"));

    // No tier was added for id 3. The sum is refused instead of treating the format as free.
    const std::vector<TPrintCount> withUnknown = {{&unknown, QStringLiteral("U"), 1, 0}};
    EXPECT_THROW(TTariffPricing::calcPrintPrice(withUnknown, tariffs, 1, Tarif_TypeTarif::EurosCB, rounder, nullptr),
                 EappBase);
}

TEST(PriceTariff, TemplateAndPhotoBookLinesWithExtraPages)
{
    TReceiptLineList receipt;
    TProductPrice result;
    // Made-up addresses that only serve as identities to store and compare. They point to no
    // object, so this test works only as long as the pricing does not look inside a product.
    TProduct* card = reinterpret_cast<TProduct*>(0x10);
    TProduct* book = reinterpret_cast<TProduct*>(0x20);
    const TProductPrice cardUnit{1, money("2.50"), Tarif_TypeTarif::EurosCB};
    TTariffPricing::addTemplatePrice(result, card, QStringLiteral("Card"), 3, cardUnit, &receipt);
    // Quantity 0 leaves the totals at 3 cards and 7.50 and writes no line.
    TTariffPricing::addTemplatePrice(result, card, QStringLiteral("Card"), 0, cardUnit, &receipt);
    EXPECT_EQ(result.qty, 3);
    EXPECT_EQ(result.price, money("7.50"));

    const TProductPrice bookUnit{1, money("20"), Tarif_TypeTarif::EurosCB};
    const TProductPrice pageUnit{1, money("0.50"), Tarif_TypeTarif::EurosCB};
    TTariffPricing::addAlbumPrice(result, book, QStringLiteral("Book"), 2, 24, bookUnit, &receipt);
    // 2 books with 3 extra pages each are charged as 6 pages at 0.50, which gives 3.
    TTariffPricing::addAlbumExtraPages(result, book, 2, 3, pageUnit, &receipt);
    // Quantity 0 reaches neither the price nor the receipt.
    TTariffPricing::addAlbumPrice(result, book, QStringLiteral("Book"), 0, 24, bookUnit, &receipt);
    TTariffPricing::addAlbumExtraPages(result, book, 0, 3, pageUnit, &receipt);

    EXPECT_EQ(result.qty, 5); // extra pages add to the price only
    EXPECT_EQ(result.price, money("7.50") + money("40") + money("3"));
    // Six calls were made, but the three with quantity 0 leave no line.
    ASSERT_EQ(receipt.Count(), 3);
    EXPECT_EQ(receipt.Lines()[0].product, card);
    // The page count 24 goes into the description only; the price stays 2 x 20.
    EXPECT_EQ(receipt.Lines()[1].description, QStringLiteral("Book ") + ltxtNPagesParen.Text({24}));
    EXPECT_EQ(receipt.Lines()[1].qty, 2);
    EXPECT_EQ(receipt.Lines()[2].description, ltxtAdditionalPages.Text());
    EXPECT_EQ(receipt.Lines()[2].qty, 6);
    EXPECT_EQ(receipt.Lines()[2].lineTotal(), money("3"));
}
