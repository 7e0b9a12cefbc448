/*
 * Checks how the print offer shrinks as group, size and finish are chosen, and which "From" price
 * stands beside each choice. Most checks reduce a product list to its ids and compare them in
 * order, so a changed sort order fails just as a missing product does. Filters are set on the
 * object that WorkflowDataPrint returns, and the lists are then read from that same object. The
 * kiosk test replaces a static printer names provider, which outlives a single test and so has to
 * be set again at its end.
 */
#include "StepsTestSupport.h"

#include "order/catalog/TarifList.h"
#include "order/pricing/ProductPrice.h"
#include "steps/workflow/WorkflowDataPrint.h"

#include <gtest/gtest.h>

namespace {
// Keeps list order and duplicates, so a comparison covers both. The list is dereferenced without a
// check and must not be null.
QList<int> idsOf(const TTirageArcList& list)
{
    QList<int> ids;
    for (Tirage2* product : *list)
        ids << product->Id();
    return ids;
}

// What one choice tile would show: its group id and its price line. The equality operator lets
// EXPECT_EQ compare whole vectors of them.
struct TChoiceSeen {
    int id;
    QString from;
    bool operator==(const TChoiceSeen& other) const { return id == other.id && from == other.from; }
};

// Keeps only the text before the first line break of the full description, so the tests pin the
// "From" line and leave further lines free to change.
std::vector<TChoiceSeen> choicesOf(TGroupIdChoiceList& list, IMainFrame* main)
{
    std::vector<TChoiceSeen> seen;
    for (TGroupIdChoice* choice : list)
        seen.push_back({choice->fGroupId, choice->FullDescription(main).section(QLatin1Char('\n'), 0, 0)});
    return seen;
}

// One tariff covering quantities 1 to 9999. The amount goes into both the money and the pack field
// whatever the type, and the pack count is cut to a whole number: 0.30 gives 0 packs, 1 gives 1.
Tarif2* tariff(int productId, double price, ServiceEnums::Tarif_TypeTarif type = ServiceEnums::Tarif_TypeTarif::EurosMagasin)
{
    auto* t = new Tarif2();
    t->SetTirageId(productId);
    t->SetCoutEnPrix(price);
    t->SetCoutEnPacks(int(price));
    t->SetTypeDeTarif(type);
    t->SetQuantiteMinimale(1);
    t->SetQuantiteMaximale(9999);
    return t;
}
} // namespace

class WorkflowDataPrintTest : public StepsCatalogTest {};

// The demo shop's print offer, narrowed choice by choice, with its "From"
// prices: the packs format (106) sits among money formats and never hides
// their prices.
TEST_F(WorkflowDataPrintTest, OfferAndFromPricesAfterEachChoice)
{
    auto print = WorkflowDataPrint(steps.get());
    // The order finds the same object under its own class.
    EXPECT_EQ(WorkflowDataIfExists<TWorkflowDataProductPrint>(steps.get()).get(), print.get());

    // Product 105 belongs to the full offer here. KioskPrinterRule ties it to a printer and then
    // sees it drop out.
    EXPECT_EQ(idsOf(print->getPrintProductListNoFilter()), (QList<int>{101, 102, 103, 104, 105, 106, 107}));
    TProductPrice lowest;
    print->getMinPrice(lowest);
    EXPECT_EQ(lowest.qty, 1);
    EXPECT_EQ(lowest.priceType, ServiceEnums::Tarif_TypeTarif::EurosMagasin);
    EXPECT_EQ(lowest.price, Currency::fromDouble(0.15));

    // The lowest price of the whole offer, 0.15, comes back as the price of group 11; the other
    // groups each show their own lowest.
    EXPECT_EQ(choicesOf(print->getPrintGroupList(), steps.get()),
              (std::vector<TChoiceSeen>{{11, "From 0.15 EUR"}, {12, "From 0.35 EUR"}, {13, "From 0.75 EUR"},
                                        {14, "From 2.90 EUR"}}));

    // Group 11 also holds the packs format 106, yet both of its finishes show a money price.
    print->setGroup(11);
    EXPECT_EQ(idsOf(print->getPrintProductListWithGroupFilter()), (QList<int>{101, 102, 106}));
    EXPECT_EQ(choicesOf(print->getPrintFinishListWithGroupFilter(), steps.get()),
              (std::vector<TChoiceSeen>{{21, "From 0.15 EUR"}, {22, "From 0.17 EUR"}}));

    // No size chosen: nothing to offer for a size.
    EXPECT_EQ(print->getPrintProductListWithSizeFilter()->Count(), 0);
    EXPECT_EQ(print->getPrintProductListWithSizeAndFinishFilter()->Count(), 0);

    // Width, height and prefix together name a size. With 10 by 15, prefix M10 leaves product 102,
    // while the next test uses the same measures with G10 and gets 101.
    print->setFilterWidth(10);
    print->setFilterHeight(15);
    print->setPrefix(QStringLiteral("M10"));
    EXPECT_EQ(idsOf(print->getPrintProductListWithSizeFilter()), (QList<int>{102}));
    EXPECT_EQ(choicesOf(print->getPrintFinishListWithSizeFilter(), steps.get()),
              (std::vector<TChoiceSeen>{{22, "From 0.17 EUR"}}));
    print->setFinish(22);
    // Size with finish and group with finish meet in the same product: 106 is in group 11 but
    // falls out once finish 22 is asked for.
    EXPECT_EQ(idsOf(print->getPrintProductListWithSizeAndFinishFilter()), (QList<int>{102}));
    EXPECT_EQ(idsOf(print->getPrintProductListWithGroupAndFinishFilter()), (QList<int>{102}));

    // The alternative road offers sizes of the chosen group and surface.
    steps->fAltPrintWorkflow = true;
    // With the switch on, group 11 and finish 22 both count and leave 102; with it off, only the
    // group does. The same object answers both ways, so the switch has to be read at each call.
    EXPECT_EQ(idsOf(print->getPrintProductListForSizeChoice()), (QList<int>{102}));
    steps->fAltPrintWorkflow = false;
    EXPECT_EQ(idsOf(print->getPrintProductListForSizeChoice()), (QList<int>{101, 102, 106}));
}

// A finish change keeps the size list; a group change drops everything below it.
TEST_F(WorkflowDataPrintTest, FilterChangesDropOnlyTheListsThatDependOnThem)
{
    auto print = WorkflowDataPrint(steps.get());
    print->setGroup(11);
    print->setFilterWidth(10);
    print->setFilterHeight(15);
    print->setPrefix(QStringLiteral("G10"));
    // The lists themselves are kept, not their ids, so that the checks below can tell a list that
    // was kept from one built again with equal content.
    const TTirageArcList sizeList = print->getPrintProductListWithSizeFilter();
    const TTirageArcList groupList = print->getPrintProductListWithGroupFilter();
    print->setFinish(21);
    EXPECT_EQ(print->getPrintProductListWithSizeFilter(), sizeList);
    EXPECT_EQ(idsOf(print->getPrintProductListWithSizeAndFinishFilter()), (QList<int>{101}));
    print->setGroup(12);
    EXPECT_NE(print->getPrintProductListWithGroupFilter(), groupList);
    // The size chosen under group 11 gives nothing under group 12, so no product of the old group
    // is left on offer.
    EXPECT_EQ(print->getPrintProductListWithSizeFilter()->Count(), 0);
}

// A format printed on the shop's own printer is offered only where that
// printer is installed and direct printing is on.
TEST_F(WorkflowDataPrintTest, KioskPrinterRule)
{
    // One name carries a server path and capitals, while the product asks for plain "lab1". The
    // match therefore has to ignore both the path and the case.
    TWorkflowDataProductPrintImpl::PrinterNamesProvider = []() {
        return QStringList{QStringLiteral("\\\\srv\\LAB1"), QStringLiteral("Office")};
    };
    Tirage2* large = steps->GetWebSvcPrintProducts()->findById(105);
    large->SetImprimanteBorneId(3);
    large->SetImprimanteBorneNomWindows(QStringLiteral("lab1"));

    EXPECT_EQ(idsOf(WorkflowDataPrint(steps.get())->getPrintProductListNoFilter()),
              (QList<int>{101, 102, 103, 104, 106, 107}));
    // The object used above was made with direct printing off. Dropping it makes the next
    // WorkflowDataPrint call start afresh with the switch on.
    WorkflowDataReset<TWorkflowDataProductPrint>(steps.get());
    steps->fDirectPrint = true;
    auto print = WorkflowDataPrint(steps.get());
    EXPECT_EQ(idsOf(print->getPrintProductListNoFilter()), (QList<int>{101, 102, 103, 104, 105, 106, 107}));
    EXPECT_TRUE(print->isPrintProductAvailable(steps->GetWebSvcPrintProducts()->findById(101)));
    // The product changes while the workflow object stays, so availability must follow the
    // product's present printer name and not the list built earlier.
    large->SetImprimanteBorneNomWindows(QStringLiteral("lab2"));
    EXPECT_FALSE(print->isPrintProductAvailable(large));
    // The provider is static and would otherwise hand this test's printer names to later tests. A
    // failed EXPECT does not leave the test, so this line is still reached.
    TWorkflowDataProductPrintImpl::PrinterNamesProvider = []() { return QStringList(); };
}

// One print kind per size (either orientation), paper, prefix and
// border: the cheaper product stays, the later one at equal price.
TEST_F(WorkflowDataPrintTest, PrintKindsKeepTheCheapestProduct)
{
    // Paper group 21 and prefix X are the same for all, so only size, orientation and borders can
    // separate two products.
    auto make = [](int id, int width, int length, bool borders) {
        auto* p = new Tirage2();
        p->SetId(id);
        p->SetLargeur(width);
        p->SetLongueur(length);
        p->SetNumeroGroupePapier(21);
        p->SetPrefixe(QStringLiteral("X"));
        p->SetAvecMarges(borders);
        return std::unique_ptr<Tirage2>(p);
    };
    auto a = make(901, 102, 152, false);
    auto b = make(902, 152, 102, false);
    auto c = make(903, 102, 152, false);
    auto d = make(904, 102, 152, true);
    steps->GetWebSvcPrintPrices()->AddTarifs(
        {tariff(901, 0.30), tariff(902, 0.20), tariff(903, 0.20), tariff(904, 0.10),
         tariff(905, 1, ServiceEnums::Tarif_TypeTarif::Packs)});
    auto packs = make(905, 102, 152, false);

    // The list receives raw pointers. The products are declared before it and so are destroyed
    // after it.
    TTirageSpecList specs(steps.get());
    // 901 costs 0.30 and 902, the same format turned, costs 0.20, so 902 takes its place.
    specs.TirageAdd(a.get(), false);
    specs.TirageAdd(b.get(), false);
    EXPECT_EQ(specs.TirageList(), (QList<Tirage2*>{b.get()}));
    specs.TirageAdd(c.get(), false);
    EXPECT_EQ(specs.TirageList(), (QList<Tirage2*>{c.get()}));
    // 904 is cheapest at 0.10 but has borders, which makes it a kind of its own: it joins 903
    // instead of replacing it.
    specs.TirageAdd(d.get(), false);
    // A pack price does not compare with money: the product kept stays.
    specs.TirageAdd(packs.get(), false);
    EXPECT_EQ(specs.TirageList(), (QList<Tirage2*>{c.get(), d.get()}));
}

// A product without pictures does not count as a selection. The count adds up copies, not
// pictures: 2 of the first and 3 of the second give 5.
TEST_F(WorkflowDataPrintTest, CurrentProductsAndSelectedPrints)
{
    auto print = WorkflowDataPrint(steps.get());
    TTirageProduct* product = order->TirageProductAdd(steps->GetWebSvcPrintProducts()->findById(101), 1);
    print->setCurrentPrintProduct(product);
    EXPECT_TRUE(print->hasCurrentPrintProduct(product));
    EXPECT_FALSE(print->HasImageSelected());
    std::vector<TOrderImageBase*> photos = samplePictures(2);
    adopt(product->ImageUsedSet(photos[0], 2));
    adopt(product->ImageUsedSet(photos[1], 3));
    EXPECT_TRUE(print->HasImageSelected());
    EXPECT_EQ(print->ImageSelectedCount(), 5);
    EXPECT_TRUE(print->isUsingImage(photos[0]));
    EXPECT_FALSE(print->hasMinMaxPhotos());
}
