/*
 * Exercises print products from their labels through adding pictures to saving and reloading an
 * order. An order holds products bound to catalogue formats, a registry of the pictures used, and
 * a group per printed picture whose prints point back to their product. Adding a picture through a
 * product registers it, then finds or makes its group, then adds the print, and the tests follow
 * that path from all three sides. The helpers below write an order to XML and read it back, after
 * which XMLloadFinalize ties products to the catalogue and prints to products again.
 */
#include "OrderTestSupport.h"

#include "foundation/serializer/XMLSerializer.h"
#include "order/effects/ImageEffects.h"

#include <gtest/gtest.h>

namespace {

// The caller owns the result: tests either hold it in a unique_ptr or put it in the main frame's
// catalogue list.
Tirage2* format(int id, int largeur, int longueur)
{
    auto* tir = new Tirage2;
    tir->SetId(id);
    tir->SetLargeur(largeur);
    tir->SetLongueur(longueur);
    return tir;
}

// What a sending puts in the shop's sub-order (direct) and the lab's: each
// print follows its product.
void splitPrints(TPrintOrder& order, QList<TImageTirageData*>& direct, QList<TImageTirageData*>& lab)
{
    // Walks from products to prints, the opposite way from groups to prints, so a print whose
    // product is wrong or missing shows up when the two walks are compared.
    for (TTirageProduct* product : order.TirageProducts()) {
        const auto prints = product->ImgsDataList();
        for (TImageTirageData* print : *prints)
            (product->IsDirectPrint() ? direct : lab).append(print);
    }
}

// Classes and handlers are registered before the object is written, and loadOrder registers the
// same ones before reading, so both directions agree on the elements.
QByteArray saveOrder(TPrintOrder& order)
{
    TXMLSerializer serializer;
    TPrintOrder::XMLclassRegister(serializer);
    order.XMLhandlersSet(serializer);
    serializer.SaveObject(&order);
    return serializer.SaveToBytes();
}

// The order is built on the address of main. In the tests the fixture is declared before the
// loaded order and so is destroyed after it.
std::unique_ptr<TPrintOrder> loadOrder(TOrderFakeMainFrame& main, const QByteArray& bytes)
{
    auto order = std::make_unique<TPrintOrder>(&main);
    TXMLSerializer serializer;
    TPrintOrder::XMLclassRegister(serializer);
    order->XMLhandlersSet(serializer);
    serializer.LoadFromBytes(bytes);
    serializer.LoadObject(order.get());
    // Cleared before finalizing, so a Dirty() that is true afterwards comes from XMLloadFinalize.
    // Clearing it later would hide a change made by the binding.
    order->UnsetDirty();
    order->XMLloadFinalize();
    return order;
}

} // namespace

TEST(PrintProduct, SizeLabels)
{
    // Sizes go in as millimetres and come out as centimetres: 102 becomes 10.2. When one side
    // needs a decimal both sides show one, hence 15.0 beside 10.2, while 100 x 150 shows none.
    struct {
        int w, h;
        TProductLabelMode mode;
        const char* label;
    } const sizes[] = {
        {100, 150, plm_full, "10 x 15 cm"},  {100, 150, plm_std, "10x15"},
        {102, 152, plm_full, "10.2 x 15.2 cm"}, {102, 150, plm_short, "10.2x15.0"},
        {100, 150, plm_full_2_lines, "10x15"},
    };
    for (const auto& c : sizes)
        EXPECT_EQ(TProduct::FormatSize(nullptr, c.w, c.h, c.mode), QString::fromLatin1(c.label)) << c.label;
    // With a variable length the two-line mode keeps the unit and the full wording, unlike the
    // fixed sizes above; the short mode drops the words about the length.
    EXPECT_EQ(TProduct::FormatSizeVariableLength(nullptr, 300, plm_full_2_lines),
              QStringLiteral("30 cm width, variable length"));
    EXPECT_EQ(TProduct::FormatSizeVariableLength(nullptr, 305, plm_short), QStringLiteral("30.5 cm width"));
}

TEST(PrintProduct, FormatNames)
{
    std::unique_ptr<Tirage2> tir(format(1, 15, 10));
    // The width sits in the low 16 bits and the length above them: 15 + 10 * 65536 = 655375. The
    // same paper upright gives 10 + 15 * 65536 = 983050, so orientation makes a different ID.
    EXPECT_EQ(TTirageProductBase::tirageFormatMakeID(tir.get()), 15 + 10 * 65536);
    std::unique_ptr<Tirage2> upright(format(2, 10, 15));
    EXPECT_EQ(TTirageProductBase::tirageFormatMakeID(upright.get()), 983050);

    // The cases start from a 15 x 10 format, yet the names put the smaller side first. A name is
    // the prefix, a blank and the size, so an empty prefix leaves a leading blank. Line breaks in
    // a prefix become blanks, except in the two-line mode, which keeps the prefix's first line and
    // puts the size on the second. Variable length shows the width as stored, 15 cm.
    struct {
        std::function<void(Tirage2&)> setup;
        TProductLabelMode mode;
        const char* name;
    } const cases[] = {
        {[](Tirage2&) {}, plm_std, " 10x15"}, // turned, no prefix: the blank stays
        {[](Tirage2& t) { t.SetPrefixe(QStringLiteral("Panorama")); t.SetMasquerFormatTirage(true); }, plm_std,
         "Panorama"},
        {[](Tirage2& t) { t.SetPrefixe(QStringLiteral("Big\r\nPrint")); }, plm_full, "Big Print 10 x 15 cm"},
        {[](Tirage2& t) { t.SetPrefixe(QStringLiteral("Big\r\nPrint")); }, plm_full_2_lines, "Big\n10x15"},
        {[](Tirage2& t) { t.SetPrefixe(QStringLiteral(" Big\nPrint ")); }, plm_short, "Big Print 10x15"},
        {[](Tirage2& t) { t.SetAvecMarges(true); }, plm_std, " 10x15 w/borders"},
        {[](Tirage2& t) { t.SetNumeroGroupePapier(99); }, plm_std, " 10x15 "}, // unknown finish: a blank
        {[](Tirage2& t) { t.SetAvecMarges(true); t.SetMasquerSurfaceAndBorderTirage(true); }, plm_std, " 10x15"},
        {[](Tirage2& t) { t.SetMasquerCadreRedim(true); }, plm_full, " 15 cm width, variable length"},
    };
    for (const auto& c : cases) {
        // A new format per case, so that a flag set by one setup does not reach the next.
        std::unique_ptr<Tirage2> t(format(3, 15, 10));
        c.setup(*t);
        EXPECT_EQ(TTirageProductBase::FormatTirageName(nullptr, t.get(), c.mode, nullptr), QString::fromLatin1(c.name))
            << c.name;
    }
}

TEST(PrintProduct, ProductLabelWithDateWordsAndWithoutFormat)
{
    TOrderFixture f;
    TTirageProduct* product = f.order->TirageProductAdd(f.lab, 1);
    // Two blanks: one ends the word Print and one comes from the empty prefix of the format's
    // name.
    EXPECT_EQ(product->ProductLabel(), QStringLiteral("Print  10x15"));
    EXPECT_EQ(product->ProductCartLabel(), QStringLiteral(" 10 x 15 cm"));
    EXPECT_EQ(product->DebugLabel(), QStringLiteral("Print  10x15(ID : 11)"));
    // The front print flag and the date format are both set before the label is read again; the
    // test does not tell what one of them alone would give.
    f.main.fFrontPrintActivated = true;
    f.order->SetPrintDateFormat(TPrintOrder::pdWithDateTime);
    EXPECT_EQ(product->ProductLabel(), QStringLiteral("Print  10x15 with datetime"));
    // A product without a format still has a label, with a question mark for the name, but asking
    // it for the format's ID raises.
    TTirageProduct orphan;
    EXPECT_EQ(orphan.ProductLabel(), QStringLiteral("Print ?"));
    EXPECT_EQ(raisedMessage<EappBase>([&] { orphan.TirageId(); }),
              QStringLiteral("TTirageProductBase.GetTirageId: no tirage"));
    // A print product has no pages, so this call raises and does not return an empty label.
    EXPECT_EQ(raisedMessage<EappBase>([&] { product->PageLabel(1, plm_std); }),
              QStringLiteral("TTirageProduct.PageLabel: unexpected call"));
}

TEST(PrintProduct, TwoProductsShareOnePictureRegisteredOnce)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    TTirageProduct* lab = order.TirageProductAdd(f.lab, 1);
    TTirageProduct* shop = order.TirageProductAdd(f.direct, 2);
    // Creating the products may have marked the order, so the flag is cleared to let the check
    // below see the effect of adding a picture.
    order.UnsetDirty();
    EXPECT_TRUE(lab->IsEmpty());

    TTestImage* a = f.makeImage(QStringLiteral("a"));
    TTestImage* b = f.makeImage(QStringLiteral("b"));
    TTestImage* c = f.makeImage(QStringLiteral("c"));
    ASSERT_EQ(lab->ImageUsedAdd(a), a);
    EXPECT_TRUE(order.Dirty());
    ASSERT_EQ(lab->ImageUsedAdd(b), b);
    ASSERT_EQ(shop->ImageUsedAdd(c), c);
    // The same picture as another object: the registered one is used.
    std::unique_ptr<TTestImage> aAgain(f.makeImage(QStringLiteral("a")));
    // The picture's ID decides, not the object: the call returns the object registered first. The
    // second one was not taken over, so the unique_ptr still has to delete it.
    EXPECT_EQ(shop->ImageUsedAdd(aAgain.get()), a);
    EXPECT_EQ(order.ImageUsedCount(), 3);
    EXPECT_EQ(order.ImagesSelectionneesTirage().Count(), 3);
    // One group for the picture with two prints, one for lab and one for shop.
    EXPECT_EQ(order.ImagesSelectionneesTirageFind(a)->LstFormats().Count(), 2);
    EXPECT_EQ(lab->ImgsAvailableList()->Count(), 2);
    EXPECT_EQ(shop->ImgsAvailableList()->Count(), 2);
    EXPECT_TRUE(shop->IsImageUsed(a));
    EXPECT_FALSE(shop->IsImageUsed(b));

    // Quantities: the product's new quantity reaches its prints when asked,
    // a picture's own quantity only that print.
    lab->SetQuantity(3);
    // SetQuantity alone leaves existing prints as they are; adding the product again with true
    // passes the 3 on to a's lab print. The print of b then gets its own 5, and a's shop print
    // keeps the 2 of its product.
    order.ImagesSelectionneesTirageFind(a)->TirageProductAdd(lab, true);
    order.UnsetDirty();
    ASSERT_EQ(lab->ImageUsedSet(b, 5), b);
    EXPECT_TRUE(order.Dirty());
    const auto labPrints = lab->ImgsDataList();
    ASSERT_EQ(labPrints->Count(), 2);
    EXPECT_EQ((*labPrints)[0]->Quantity(), 3);
    EXPECT_EQ((*labPrints)[1]->Quantity(), 5);
    EXPECT_EQ((*shop->ImgsDataList())[0]->Quantity(), 2);
    EXPECT_EQ((*shop->ImgsDataList())[0]->TirageId(), 12);

    // Removing the last print of a picture removes its group; the picture
    // stays registered while the order lives.
    lab->TirageDel(&f.main, order.ImagesSelectionneesTirageFind(b)->LstFormats()[0], false);
    EXPECT_EQ(order.ImagesSelectionneesTirageFind(b), nullptr);
    EXPECT_EQ(order.ImageUsedCount(), 3);
    shop->ImageUsedDel(&f.main, c, false);
    EXPECT_EQ(order.ImagesSelectionneesTirageFind(c), nullptr);
    EXPECT_EQ(order.ImageUsedCount(), 3);
    // The group of a is left, with a print from each product, which is why neither product is
    // empty.
    EXPECT_EQ(order.ImagesSelectionneesTirage().Count(), 1);
    EXPECT_FALSE(lab->IsEmpty());
    EXPECT_FALSE(shop->IsEmpty());
}

TEST(PrintProduct, InvalidPictureIsNotAdded)
{
    TOrderFixture f;
    TTirageProduct* product = f.order->TirageProductAdd(f.lab, 1);
    // Nothing takes this picture over when the add is refused, so the test keeps it in a
    // unique_ptr.
    std::unique_ptr<TTestImage> broken(f.makeImage(QStringLiteral("x")));
    broken->fValid = false;
    f.order->UnsetDirty();
    EXPECT_EQ(product->ImageUsedAdd(broken.get()), nullptr);
    // The refusal leaves no trace: no dirty flag, no group, no registration.
    EXPECT_FALSE(f.order->Dirty());
    EXPECT_EQ(f.order->ImagesSelectionneesTirage().Count(), 0);
    EXPECT_EQ(f.order->ImageUsedCount(), 0);
}

TEST(PrintProduct, NoMoreThan9999PicturesWithPrints)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    TTirageProduct* product = order.TirageProductAdd(f.lab, 1);
    TTestImage* first = f.makeImage(QStringLiteral("first"));
    ASSERT_EQ(product->ImageUsedAdd(first), first);
    // Fill up to the limit without 9999 files: groups of one picture.
    while (order.ImagesSelectionneesTirage().Count() < TTirageProduct::MaxPrintGroups)
        order.ImagesSelectionneesTirage().Add(new TImageTirageGroupData(&order, first, product, 1));
    // Taken just before the failing add, to compare with the count after it.
    const int registered = order.ImageUsedCount();

    TTestImage* extra = f.makeImage(QStringLiteral("extra"));
    // The limit stops the add after the picture was registered, so that registration has to be
    // taken back. If it stayed, the order would hold a picture the caller is about to delete.
    EXPECT_EQ(raisedMessage<EUser>([&] { product->ImageUsedAdd(extra); }),
              QStringLiteral("You can't have more than 9999 photos to print per order"));
    EXPECT_EQ(order.ImageUsedCount(), registered); // the registration was undone
    EXPECT_EQ(order.ImageUsedFind(extra->ImageID()), nullptr);
    delete extra; // handed back to us

    // A picture that has its group already still takes more prints.
    TTirageProduct* other = order.TirageProductAdd(f.direct, 1);
    // The limit counts groups, not prints, so a picture that already has a group passes even when
    // the order is full.
    EXPECT_EQ(other->ImageUsedAdd(first), first);
}

TEST(PrintProduct, EveryPrintOfAMixedOrderLandsInExactlyOneSubOrder)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    // A format naming a printer but sent to a lab channel, and one naming a
    // printer's system name without printer id: both are lab formats.
    auto* namedOnLab = format(13, 15, 20);
    // The channel outweighs the printer ID: with both set, the format counts as a lab format.
    namedOnLab->SetChannel(3);
    namedOnLab->SetImprimanteBorneId(5);
    namedOnLab->SetImprimanteBorneNomWindows(QStringLiteral("Shop printer"));
    f.main.fPrintProducts.Add(namedOnLab);
    auto* nameOnly = format(14, 20, 30);
    nameOnly->SetImprimanteBorneNomWindows(QStringLiteral("Shop printer"));
    f.main.fPrintProducts.Add(nameOnly);

    // A braced list is evaluated from left to right, so the indexes here match the order of
    // creation: products[0] is the first lab product and products[1] the direct one.
    QList<TTirageProduct*> products = {order.TirageProductAdd(f.lab, 1), order.TirageProductAdd(f.direct, 1),
                                       order.TirageProductAdd(namedOnLab, 1), order.TirageProductAdd(nameOnly, 1)};
    for (const char* name : {"m1", "m2", "m3"}) {
        for (TTirageProduct* product : products) {
            TTestImage* img = f.makeImage(QString::fromLatin1(name));
            // The first product keeps the new object. The other three get that one back for the
            // same name, so their own copies are deleted here.
            if (product->ImageUsedAdd(img) != img)
                delete img; // the order kept its first object of that picture
        }
    }
    EXPECT_TRUE(order.HasDirectPrint());
    EXPECT_TRUE(order.HasLabPrint());
    EXPECT_FALSE(order.HasOnlyDirectPrint());
    EXPECT_EQ(order.GetFirstDirectPrintProduct(), products[1]);
    EXPECT_EQ(order.GetFirstLabPrintProduct(), products[0]);

    QList<TImageTirageData*> direct;
    QList<TImageTirageData*> lab;
    splitPrints(order, direct, lab);
    int prints = 0;
    for (TImageTirageGroupData* group : order.ImagesSelectionneesTirage()) {
        for (TImageTirageData* print : group->LstFormats()) {
            ++prints;
            // A sum of 1 catches both errors: 0 means a print that no product lists, 2 a print
            // sent twice.
            EXPECT_EQ(direct.count(print) + lab.count(print), 1);
            EXPECT_EQ(print->IsDirectPrint(), direct.contains(print));
        }
    }
    // 3 pictures times 4 products make 12 prints, and the 3 of the one direct product go to the
    // shop.
    EXPECT_EQ(prints, 12);
    EXPECT_EQ(direct.size(), 3);
}

TEST(PrintProduct, ReloadBindsProductsToTheCatalogueAndPrintsByRank)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    TTirageProduct* first = order.TirageProductAdd(f.lab, 1);
    TTirageProduct* shop = order.TirageProductAdd(f.direct, 2);
    // A second product of the same format: after a reload the format's ID alone cannot tell it
    // from the first, so its prints are found by rank.
    TTirageProduct* second = order.TirageProductAdd(f.lab, 4);
    TTestImage* a = f.makeImage(QStringLiteral("a"));
    TTestImage* b = f.makeImage(QStringLiteral("b"));
    first->ImageUsedAdd(a);
    second->ImageUsedAdd(a);
    second->ImageUsedAdd(b);
    shop->ImageUsedAdd(b);
    // The first print of b belongs to second, which was added before shop. The sepia must come
    // back on that print and leave the shop's print without effects.
    order.ImagesSelectionneesTirageFind(b)->LstFormats()[0]->GetImageEffects()->SetSepia(true);

    const QByteArray bytes = saveOrder(order);
    // Pictures are references: twice for a (registry and group), never objects.
    EXPECT_EQ(bytes.count("<OrderImage"), 4);
    EXPECT_FALSE(bytes.contains("TTestImage"));
    EXPECT_TRUE(bytes.contains(("id=\"" + a->ImageID() + "\"").toUtf8()));

    int reloads = 0;
    // Supplies a new object for a saved ID. Two calls are expected for four references, so the
    // groups must reuse what the registry loaded.
    f.main.onOrderImageReload = [&](const QString& id, const QString&, const QString&) {
        ++reloads;
        return new TTestImage(id);
    };
    std::unique_ptr<TPrintOrder> loaded = loadOrder(f.main, bytes);
    EXPECT_EQ(reloads, 2);
    EXPECT_FALSE(loaded->Dirty());
    ASSERT_EQ(loaded->TirageProducts().Count(), 3);
    EXPECT_EQ(loaded->ImageUsedCount(), 2);
    // The products point to the catalogue's own formats and not to copies of them, as the pointer
    // comparisons below confirm.
    for (TTirageProduct* product : loaded->TirageProducts())
        EXPECT_FALSE(product->TirageOwned());
    TTirageProduct* first2 = loaded->TirageProducts()[0];
    TTirageProduct* shop2 = loaded->TirageProducts()[1];
    TTirageProduct* second2 = loaded->TirageProducts()[2];
    EXPECT_EQ(first2->Tirage(), f.lab);
    EXPECT_EQ(shop2->Tirage(), f.direct);
    EXPECT_EQ(second2->Quantity(), 4);
    // The loaded order has picture objects of its own, so a is looked up by ID and not by its old
    // pointer.
    TOrderImageBase* a2 = loaded->ImageUsedFind(a->ImageID());
    TImageTirageGroupData* groupA = loaded->ImagesSelectionneesTirageFind(a2);
    ASSERT_NE(groupA, nullptr);
    EXPECT_EQ(groupA->Image(), loaded->usedImagesList()[0]); // one object per picture
    ASSERT_EQ(groupA->LstFormats().Count(), 2);
    // Ranks count within one format: rank 0 finds the first lab product and rank 1 the second,
    // although the shop product stands between them.
    EXPECT_EQ(groupA->LstFormats()[0]->Product(), first2);
    EXPECT_EQ(groupA->LstFormats()[1]->Product(), second2);
    EXPECT_EQ(second2->ImgsDataList()->Count(), 2);
    EXPECT_EQ(first2->ImgsDataList()->Count(), 1);
    TImageTirageData* shopPrint = (*shop2->ImgsDataList())[0];
    EXPECT_TRUE(shopPrint->GetImageEffects()->isEmpty());
    EXPECT_TRUE((*second2->ImgsDataList())[1]->GetImageEffects()->GetSepia());

    // Saved again, the reloaded order gives the same file.
    EXPECT_EQ(saveOrder(*loaded), bytes);

    // A rank the format's products do not reach belongs to the first product.
    groupA->LstFormats()[1]->SetProductOrder(5);
    groupA->LstFormats()[1]->SetProduct(nullptr);
    // The second product is finalized first, to show that it leaves the stray print alone and that
    // the first product then takes it.
    second2->XMLloadFinalize(loaded.get(), &f.main);
    first2->XMLloadFinalize(loaded.get(), &f.main);
    EXPECT_EQ(groupA->LstFormats()[1]->Product(), first2);
}

TEST(PrintProduct, ReloadDropsProductsTheCatalogueNoLongerOffersAndPrintsWithoutQuantity)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    TTirageProduct* lab = order.TirageProductAdd(f.lab, 1);
    TTirageProduct* shop = order.TirageProductAdd(f.direct, 1);
    TTestImage* a = f.makeImage(QStringLiteral("a"));
    TTestImage* b = f.makeImage(QStringLiteral("b"));
    lab->ImageUsedAdd(a);
    lab->ImageUsedAdd(b);
    shop->ImageUsedAdd(a);
    // This is the only print of b, so dropping it on reload must also drop b's group.
    order.ImagesSelectionneesTirageFind(b)->LstFormats()[0]->SetQuantity(0);
    const QByteArray bytes = saveOrder(order);

    f.main.onOrderImageReload = [&](const QString& id, const QString&, const QString&) {
        auto* img = new TTestImage(id);
        // The object is still returned, but marked invalid, so the order can register it and count
        // it as missing.
        img->fValid = !id.endsWith(QLatin1String("b.png")); // b's file is gone
        return img;
    };
    // Removed between saving and loading, so the file names a format that the catalogue no longer
    // has. The fixture's pointer is cleared along with it.
    f.main.fPrintProducts.Remove(f.direct); // the shop stopped the format
    f.direct = nullptr;
    std::unique_ptr<TPrintOrder> loaded = loadOrder(f.main, bytes);
    ASSERT_EQ(loaded->TirageProducts().Count(), 1);
    // The message starts with a line break, so entries can be appended to a heading or to one
    // another.
    EXPECT_EQ(loaded->ProductReloadMessage(), QStringLiteral("\r\n- Print  13x18: not found, removed"));
    EXPECT_EQ(loaded->ImageUsedInvalidCount(), 1);
    EXPECT_EQ(loaded->ImageUsedCount(), 2); // the missing picture stays registered
    ASSERT_EQ(loaded->ImagesSelectionneesTirage().Count(), 1); // b's only print had no quantity
    // The picture a had a lab print and a shop print; the shop print went with its product.
    EXPECT_EQ(loaded->ImagesSelectionneesTirage()[0]->LstFormats().Count(), 1);
}
