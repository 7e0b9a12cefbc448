/*
 * Covers the order as a whole: its changed flag, the checks before completion, its folder names,
 * the postal address and the removal of products. Tests that need an order take a fresh
 * TOrderFixture, whose fake main window supplies the shop data and records calls by name. The
 * removal tests also use WorkflowData, which holds the print product being worked on for a given
 * window. The order consults that state before it drops a product, so those tests set it first and
 * then look at both sides.
 */
#include "OrderTestSupport.h"

#include "order/workflow/WorkflowDataProducts.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(Order, NewOrderIsDirtyEmptyAndUnused)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    EXPECT_TRUE(order.Dirty());
    EXPECT_TRUE(order.IsEmpty());
    EXPECT_FALSE(order.isFilled());
    EXPECT_FALSE(order.isUsed());
    EXPECT_FALSE(order.IsReadyToPrint());
    EXPECT_EQ(order.sendType, TPrintOrder::stUpload);
    EXPECT_EQ(order.PrintDateFormat(), TPrintOrder::pdWithout);
    EXPECT_EQ(order.DateWithdrawal().time(), QTime(0, 0));

    order.UnsetDirty();
    // Being used is a flag of its own: setting it neither marks the order changed nor makes it
    // count as filled.
    order.markAsUsed();
    EXPECT_TRUE(order.isUsed());
    EXPECT_FALSE(order.Dirty());
    EXPECT_TRUE(order.IsEmpty());
}

TEST(Order, CreatingWithoutMainWindowIsRefused)
{
    EXPECT_EQ(raisedMessage<EappBase>([] { TPrintOrder order; }),
              QStringLiteral("TPrintOrder.Create without args not supported"));
}

TEST(Order, OnlyChangedCustomerFieldsMarkTheOrderChanged)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    order.SetConsumerName(QStringLiteral("Martin"));
    // The rows run in sequence on one order, so each starts from what the rows above left: "same
    // express" is no change only because the row before it set true. Moving a row can alter its
    // expected result. Adding a print product does not mark the order, whereas a template product
    // or a photo book does.
    struct {
        const char* what;
        std::function<void()> change;
        bool dirties;
    } const cases[] = {
        {"same name", [&] { order.SetConsumerName(QStringLiteral("Martin")); }, false},
        {"name in other case", [&] { order.SetConsumerName(QStringLiteral("martin")); }, true},
        {"phone", [&] { order.SetConsumerPhone(QStringLiteral("0102")); }, true},
        {"express", [&] { order.SetExpressOrder(true); }, true},
        {"same express", [&] { order.SetExpressOrder(true); }, false},
        {"comments", [&] { order.SetComments(QStringLiteral("soon")); }, true},
        {"date", [&] { order.SetDateOrder(order.DateOrder().addSecs(1)); }, true},
        {"same date", [&] { order.SetDateOrder(order.DateOrder()); }, false},
        {"terms accepted", [&] { order.SetacceptedCgv(true); }, false},
        {"date imprint", [&] { order.SetPrintDateFormat(TPrintOrder::pdWithDate); }, false},
        {"print product", [&] { order.TirageProductAdd(f.lab, 1); }, false},
        {"template product", [&] { order.TemplateProductAdd(f.lab, 1); }, true},
        {"photo book", [&] { order.AlbumProductAdd(nullptr, 1); }, true},
    };
    for (const auto& c : cases) {
        // Reset for each row, or the mark of an earlier change would hide that a later one leaves
        // the flag alone.
        order.UnsetDirty();
        c.change();
        EXPECT_EQ(order.Dirty(), c.dirties) << c.what;
    }
}

TEST(Order, ProductsValidAndReadiness)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    order.TirageProductAdd(f.lab, 1);
    EXPECT_FALSE(order.HasProductsValid()); // a print product without prints
    order.TemplateProductAdd(f.lab, 1);
    // One valid product is enough: the print product without prints is still in the order, and the
    // count below includes it.
    EXPECT_TRUE(order.HasProductsValid());
    EXPECT_FALSE(order.IsReadyToPrint()); // no picture in the registry
    EXPECT_EQ(order.ProductUsedCount(), 2);
}

TEST(Order, CheckRefusesSilentlyThenWithTheCartAndPictureMessages)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    // The photographer check comes before the cart check. The cart is empty in both calls, yet the
    // first refusal is a cancel with an empty message.
    f.main.fCheckPhotographer = false;
    EXPECT_EQ(raisedMessage<ECancel>([&] { order.Check(); }), QString());
    f.main.fCheckPhotographer = true;
    EXPECT_EQ(raisedMessage<EUser>([&] { order.Check(); }),
              QStringLiteral("Your cart is empty, you can't complete your order"));

    TTirageProduct* product = order.TirageProductAdd(f.lab, 1);
    TTestImage* img = f.makeImage(QStringLiteral("beach"));
    ASSERT_EQ(product->ImageUsedAdd(img), img);
    EXPECT_NO_THROW(order.Check());
    // The same order passed just before, so Check asks the picture for its validity at each call
    // and does not rely on what held when it was added.
    img->fValid = false; // its file went away
    EXPECT_EQ(raisedMessage<EUser>([&] { order.Check(); }),
              QStringLiteral("The product 'Print  10x15' has at least one invalid image (beach)"));
}

TEST(Order, TemporaryFolderSkipsTakenNamesAndIsKept)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    order.SetDateOrder(QDateTime(QDate(2017, 5, 4), QTime(14, 5, 9)));
    const QString temp = f.main.fConfig.CalcTempPath();
    // The name is O followed by the order date as yyMMddHHmmss. Creating that folder beforehand
    // forces the suffix -1.
    ASSERT_TRUE(QDir().mkpath(QDir(temp).filePath(QStringLiteral("O170504140509"))));
    const QString folder = order.tempFolderGet();
    EXPECT_EQ(folder, QDir(temp).filePath(QStringLiteral("O170504140509-1")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // By now the folder with -1 exists as well, so a new search would have to move on to another
    // name; the first answer has to be remembered.
    EXPECT_EQ(order.tempFolderGet(), folder);
    order.tempFolderDel();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(Order, TemporaryFolderAskedFromSeveralThreadsAtOnceIsOneFolder)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    order.SetDateOrder(QDateTime(QDate(2017, 5, 4), QTime(14, 5, 9)));
    // Sized before the threads start, so that each writes to its own element and the vector is
    // never reallocated under them.
    std::vector<QString> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&order, &seen, i] { seen[i] = order.tempFolderGet(); });
    for (std::thread& t : threads)
        t.join();
    for (const QString& folder : seen)
        EXPECT_EQ(folder, seen[0]);
    // Equal answers alone would not reveal a stray folder. Had two threads each searched for a
    // free name, a second one with a suffix would be listed here.
    EXPECT_EQ(QDir(f.main.fConfig.CalcTempPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("O170504140509")});
    order.tempFolderDel();
}

TEST(Order, UploadFolderNameIsFixedAtFirstUse)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    order.SetDateOrder(QDateTime(QDate(2017, 5, 4), QTime(14, 5, 9)));
    // 1234 is the id the fixture gives fConsumerBoot. The time is written with underscores in
    // place of colons.
    EXPECT_EQ(order.ftpPathGet(&f.main), QStringLiteral("#1234_2017-05-04T14_05_09"));
    // A name built anew would now start its date with 2018-01-01; the one from the first call is
    // kept.
    order.SetDateOrder(QDateTime(QDate(2018, 1, 1), QTime(0, 0)));
    EXPECT_EQ(order.ftpPathGet(&f.main), QStringLiteral("#1234_2017-05-04T14_05_09"));
}

TEST(Order, PostalAddressTypedInIsOwnedAccountAddressIsLookedUp)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    auto* account = new Adresse2;
    account->SetId(12);
    f.main.fAddressesDelivery.Add(account);
    f.main.fAddressHome->SetId(1);

    auto* typed = new Adresse2;
    // The id -1 stands for an address typed in by hand: the order keeps this very object.
    typed->SetId(-1);
    order.UnsetDirty();
    order.SetPostalAddress(typed);
    EXPECT_EQ(order.PostalAddress(), typed);
    EXPECT_TRUE(order.Dirty());

    auto* given = new Adresse2; // freed by the order (checked under the sanitizers)
    given->SetId(12);
    // An object with an account's id only serves to carry that id. The order looks up 12 and
    // points to the window's own address, so PostalAddress returns account and not given.
    order.SetPostalAddress(given);
    EXPECT_EQ(order.PostalAddress(), account);

    // The lookup also covers the home address, which is not in the delivery list.
    order.SetPostalAddressId(1);
    EXPECT_EQ(order.PostalAddress(), f.main.fAddressHome.get());

    // A failed lookup does not fall back on the earlier address: after the exception the order has
    // none.
    EXPECT_EQ(raisedMessage<EappBase>([&] { order.SetPostalAddressId(77); }), QStringLiteral("Adresse not found"));
    EXPECT_EQ(order.PostalAddress(), nullptr);
}

TEST(Order, ProductsCleanKeepsWhatWorkflowsHoldAndTellsTheWindowOnce)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    TTirageProduct* held = order.TirageProductAdd(f.lab, 1);
    TTirageProduct* loose = order.TirageProductAdd(f.direct, 1);
    TAlbumProduct* book = order.AlbumProductAdd(nullptr, 1);
    auto printData = WorkflowData<TWorkflowDataProductPrint>(&f.main);
    printData->setCurrentPrintProduct(held);
    // Being the current product protects held although it has no pictures. Being in the workflow's
    // list does not protect loose, and the list has to lose it too, or it would keep a pointer to
    // a product the order no longer has.
    printData->getCurrentPrintProductList()->Add(loose);
    f.main.ClearCalls();

    order.ProductsClean();
    ASSERT_EQ(order.TirageProducts().Count(), 1);
    EXPECT_EQ(order.TirageProducts()[0], held);
    EXPECT_EQ(order.AlbumsProducts().Count(), 0);
    EXPECT_FALSE(printData->getCurrentPrintProductList()->Contains(loose));
    // Two products went, loose and book, but the window is told once for the whole clean-up.
    EXPECT_EQ(f.main.CallCount(QStringLiteral("orderChanged")), 1);
    (void)book;

    f.main.ClearCalls();
    order.ProductsClean(); // nothing more to remove
    EXPECT_EQ(f.main.CallCount(QStringLiteral("orderChanged")), 0);
}

TEST(Order, SelectionClearDropsOtherWorkflowsProducts)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    TTirageProduct* product = order.TirageProductAdd(f.lab, 1);
    auto printData = WorkflowData<TWorkflowDataProductPrint>(&f.main);
    printData->setCurrentPrintProduct(product);
    f.main.fWorkflowType = TWorkflowPrint;
    EXPECT_FALSE(order.ProductsSelectionClear());
    EXPECT_EQ(order.TirageProducts().Count(), 1);
    // Under the album workflow the print selection belongs to another workflow, so it is cleared.
    // With that hold gone, the empty product is removed as well.
    f.main.fWorkflowType = TWorkflowAlbum;
    EXPECT_TRUE(order.ProductsSelectionClear());
    EXPECT_EQ(printData->getCurrentPrintProduct(), nullptr);
    EXPECT_EQ(order.TirageProducts().Count(), 0);
}

TEST(Order, DeletingTheWorkflowsProductEndsTheWorkflowEvenWhenItsCleanUpRemovesIt)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    TTirageProduct* product = order.TirageProductAdd(f.lab, 1);
    auto printData = WorkflowData<TWorkflowDataProductPrint>(&f.main);
    printData->setCurrentPrintProduct(product);
    f.main.fWorkflowType = TWorkflowPrint;
    // Like the real window: ending a workflow clears the selections, which
    // cleans up, which removes this very (empty) product.
    f.main.onWorkflowTypeSet = [&](TWorkflowType) { order.ProductsSelectionClear(); };
    // The hook runs while ProductDel is still at work, so the product may be gone before
    // ProductDel comes to remove it. It must not use or free the pointer again after ending the
    // workflow.
    order.ProductDel(product);
    EXPECT_EQ(f.main.fWorkflowType, TWorkflowNone);
    EXPECT_EQ(order.TirageProducts().Count(), 0);
}

TEST(Order, ProductDelRefusesAnotherKindOfProduct)
{
    TOrderFixture f;
    // A product class the order does not know.
    struct TStrange : TTirageProductBase {
        TTirageList* AvailablePrintList(IMainFrame*) override { return nullptr; }
        QString ProductLabel() override { return {}; }
        QString ProductCartLabel() override { return {}; }
        QString PageLabel(int, TProductLabelMode) override { return {}; }
        bool IsEmpty() override { return true; }
        bool onImageUsedReplace(TOrderImageBase*, TOrderImageBase*) override { return false; }
        TOrderImageBase* ImageUsedAdd(TOrderImageBase*) override { return nullptr; }
        void ImageUsedDel(IMainFrame*, TOrderImageBase*, bool) override {}
        bool IsImageUsed(TOrderImageBase*) override { return false; }
        TImageArcList ImgsAvailableList() override { return nullptr; }
        bool HasImgsAvailable() override { return false; }
    } strange;
    // The refusal has to come before anything is freed: strange lives on the stack and was never
    // added to the order.
    EXPECT_EQ(raisedMessage<EappBase>([&] { f.order->ProductDel(&strange); }),
              QStringLiteral("TPrintOrder.ProductDel: unsupported product type"));
}
