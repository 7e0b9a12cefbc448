// The print road from the Prints tile to the cart through the real main
// window against the demo shop: format group, finish, size, date imprint,
// pictures from the demo folder through "Add Photos" (each printed once),
// "Select None", three taps that give "3 print(s)" and enable Next, the crop
// check with each picture once, then the cart step with one print product
// holding the three prints.
#include "RoadSupport.h"

#include "checkout/CheckoutScreens.h"
#include "checkout/cart/CtrlShoppingCart.h"
#include "checkout/cart/ShoppingCartLines.h"
#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "order/core/PrintOrder.h"
#include "order/prints/ImageTirageData.h"
#include "order/products/TirageProduct.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "sources/root/KDfsFolderRoot.h"
#include "steps/StepsScreens.h"
#include "steps/home/HomeButton.h"
#include "steps/print/CtrlPrintCropCheck.h"
#include "steps/print/CtrlProductChoicePrint.h"
#include "steps/select/CtrlSelectImagePrint.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataPrint.h"
#include "widgets/dragdrop/DraggedImages.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

class PrintSelectionRoadTest : public RoadTest {};

TEST_F(PrintSelectionRoadTest, ThreeTapsPrintThreePicturesThenCropCheckThenCart)
{
    ASSERT_NO_FATAL_FAILURE(loginToHome());
    ASSERT_NO_FATAL_FAILURE(homeTile("ButtonHomePrints"));

    // Format group, finish, size; the border passes by itself.
    ASSERT_NO_FATAL_FAILURE(firstGroupGlossy());
    click("ButtonPrintSize_010x15.G10");
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintFront"));
    ASSERT_NO_FATAL_FAILURE(orderFromDescription());
    click(named(QStringLiteral("ButtonPrintFrontWithout")));

    ASSERT_TRUE(isOn("TCtrlSelectImagePrint"));
    auto* next = named<QPushButton>(QStringLiteral("btnSelectImagePrintPlaceOrder"));
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isEnabled()) << "nothing to print yet";
    EXPECT_EQ(altInfo(), QString());

    // "Add Photos": the demo folder's pictures, each printed once.
    const QStringList files = demoPictures(QStringLiteral("demo"), 3);
    TDraggedFileSystemFiles::SetFileChooser([&](const QString&, const QString&) { return files; });
    click(named(QStringLiteral("btnSelectImagePrintAddPhotos")));
    auto selection = std::dynamic_pointer_cast<TCtrlSelectImagePrint>(fWindow->ActiveStep());
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(testsupport::waitFor([&]() { return printTiles().size() == 3; }, 20000))
        << printTiles().size() << " tiles, " << selection->List()->PictureFolders().size() << " pictures, "
        << altInfo().toStdString() << ", message: " << shownMessage().toStdString();
    ASSERT_TRUE(testsupport::waitFor([&]() { return altInfo() == QStringLiteral("3 print(s)"); }, 10000))
        << altInfo().toStdString();
    closeHintIfShown();

    // "Select None" after the question: no print left, Next disabled.
    click(named(QStringLiteral("btnSelectImagePrintSelectNone")));
    answer(QStringLiteral("Yes"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return altInfo().isEmpty(); }, 10000)) << altInfo().toStdString();
    EXPECT_FALSE(next->isEnabled());
    TTirageProduct* product = WorkflowDataPrint(fWindow.get())->getCurrentPrintProduct();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->ImgsDataList()->GetCount(), 0);

    // Three taps, three prints.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(testsupport::waitFor([&]() { return printTiles().size() == 3; }, 10000));
        TKDguiVarSizeListViewPrintCtrlImg* tile = printTiles()[size_t(i)];
        // Away from the corners, where the buttons are.
        click(tile, QPoint(tile->width() / 2, tile->height() / 2));
        ASSERT_TRUE(testsupport::waitFor(
            [&]() { return altInfo() == QStringLiteral("%1 print(s)").arg(i + 1); }, 10000))
            << altInfo().toStdString();
    }
    EXPECT_TRUE(next->isEnabled());
    auto* count = named<QLabel>(QStringLiteral("TextSelectImagePrintCount"));
    EXPECT_EQ(count->text(), QStringLiteral("3 print(s)"));
    // A second tap on the current picture adds nothing.
    click(printTiles()[2], QPoint(printTiles()[2]->width() / 2, printTiles()[2]->height() / 2));
    QTest::qWait(50);
    EXPECT_EQ(altInfo(), QStringLiteral("3 print(s)"));

    // The view options: by folder there is no day to jump to; back by date,
    // the day of the three pictures, and a tap on it closes the popup.
    auto selectionStep = std::dynamic_pointer_cast<TCtrlSelectImagePrint>(fWindow->ActiveStep());
    selectionStep->btnChangeViewClick();
    click(named(QStringLiteral("ButtonPhotoViewFolder")));
    ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->popupShownGet(0) == nullptr; }, 10000));
    EXPECT_EQ(WorkflowDataSourceOf(fWindow.get())->ImageGroupBy(), TPhotoSourceGroupBy::psgb_folder);
    EXPECT_FALSE(selectionStep->GoToDateAvailable());
    selectionStep->btnChangeViewClick();
    click(named(QStringLiteral("ButtonPhotoViewDate")));
    ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->popupShownGet(0) == nullptr; }, 10000));
    ASSERT_TRUE(selectionStep->GoToDateAvailable());
    selectionStep->btnGoToDateClick();
    auto* day = named<QPushButton>(QStringLiteral("ButtonGoToDate1"));
    ASSERT_NE(day, nullptr);
    EXPECT_TRUE(day->text().endsWith(QStringLiteral(" (3 images)"))) << day->text().toStdString();
    EXPECT_EQ(named(QStringLiteral("ButtonGoToDate2"), 0), nullptr) << "one day only";
    click(day);
    ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->popupShownGet(0) == nullptr; }, 10000));
    EXPECT_EQ(altInfo(), QStringLiteral("3 print(s)")) << "the view changes keep the prints";

    click(next);
    ASSERT_TRUE(isOn("TCtrlPrintCropCheck"));
    auto crop = std::dynamic_pointer_cast<TCtrlPrintCropCheck>(fWindow->ActiveStep());
    ASSERT_NE(crop, nullptr);
    ASSERT_TRUE(testsupport::waitFor([&]() { return crop->List()->PictureFolders().size() == 3; }, 20000));
    EXPECT_EQ(altInfo(), QStringLiteral("3 print(s)"));
    auto* cropNext = named<QPushButton>(QStringLiteral("btnPrintCropNext"));
    EXPECT_TRUE(cropNext->isEnabled());
    click(cropNext);

    ASSERT_TRUE(isOn("TCtrlShoppingCart"));
    TPrintOrder* order = fWindow->GetOrder();
    ASSERT_EQ(order->TirageProducts().Count(), 1);
    TTirageProduct* inCart = order->TirageProducts().First();
    EXPECT_EQ(inCart->Tirage()->Id(), 101);
    auto printsInCart = inCart->ImgsDataList();
    ASSERT_EQ(printsInCart->GetCount(), 3);
    for (int i = 0; i < printsInCart->GetCount(); ++i)
        EXPECT_EQ(printsInCart->GetItem(i)->Quantity(), 1);

    // The cart shows the product on one line. Its copies are the prints'
    // own, so the line offers no copy count of its own; an extra set raises
    // every print by one, and the line's price follows.
    auto cart = std::dynamic_pointer_cast<TCtrlShoppingCart>(fWindow->ActiveStep());
    ASSERT_NE(cart, nullptr);
    ASSERT_EQ(cart->Lines().size(), 1);
    auto* line = dynamic_cast<TShoppingCartLinePrint*>(cart->Lines().first());
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->ButtonCopieAdd()->isVisible());
    EXPECT_FALSE(line->EditCopyCount()->isVisible());
    EXPECT_TRUE(line->TextDescription()->text().contains(QStringLiteral("(3 prints)")))
        << line->TextDescription()->text().toStdString();
    const QString priceOfOne = line->TextTotalPrice()->text();
    click(line->ButtonAddExtraSet());
    for (int i = 0; i < printsInCart->GetCount(); ++i)
        EXPECT_EQ(printsInCart->GetItem(i)->Quantity(), 2);
    EXPECT_TRUE(line->TextDescription()->text().contains(QStringLiteral("(6 prints)")))
        << line->TextDescription()->text().toStdString();
    EXPECT_NE(line->TextTotalPrice()->text(), priceOfOne);
    click(line->ButtonRemoveExtraSet());
    EXPECT_EQ(line->TextTotalPrice()->text(), priceOfOne);

    // The express question, as the cart opens it: the shop's surcharge, and
    // the choice stored in the order.
    fWindow->goWorkflowStep(step("TCtrlOrderInfosAskExpress"), false);
    ASSERT_TRUE(isOn("TCtrlOrderInfosAskExpress"));
    auto* fees = named<QLabel>(QStringLiteral("lblPanelExpressOrderExpressPrice"));
    ASSERT_NE(fees, nullptr);
    EXPECT_TRUE(fees->text().startsWith(QStringLiteral("Fees : +"))) << fees->text().toStdString();
    EXPECT_FALSE(order->ExpressOrder());
    click(named(QStringLiteral("btnExpressPrinting")));
    ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->WorkflowStep() != step("TCtrlOrderInfosAskExpress"); }, 10000));
    EXPECT_TRUE(order->ExpressOrder());
}
