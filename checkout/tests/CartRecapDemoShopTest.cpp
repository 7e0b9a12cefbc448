// The cart, the terms of service and the order recap in the real main
// window, logged in to the demo shop: an order of prints and a photo book
// made through the order model shows the shop's prices and the order's
// totals, copies and deletion go through the cart, and the recap asks for
// the terms and offers the account's addresses before it moves on.
#include "RoadSupport.h"

#include "checkout/CheckoutScreens.h"
#include "checkout/cart/CtrlShoppingCart.h"
#include "checkout/CheckoutForm.h"
#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "checkout/customer/CtrlCustomerDetails.h"
#include "checkout/recap/CtrlOrderRecap.h"
#include "checkout/receipt/Receipt.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/Adresse2.h"
#include "interfaces/records/Tirage2.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/prints/ImageTirageData.h"
#include "shell/navigation/CtrlWorkflow.h"
#include "order/tests/OrderTestSupport.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "platform/gui/StyleLookup.h"
#include "shell/controllers/AppDate.h"
#include "shell/popups/CtrlPopupCg.h"
#include "steps/StepsScreens.h"
#include "steps/home/HomeButton.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

class CartRecapDemoShopTest : public RoadTest {
protected:
    void SetUp() override
    {
        fProgramPictures = TProgramPictures::None;
        RoadTest::SetUp();
    }

    // 3 + 2 glossy 10 x 15 prints and the demo shop's square photo book with
    // its pictures, as the print road and the book builder leave them.
    void printsAndBook()
    {
        TPrintOrder* order = fWindow->GetOrder();
        Tirage2* glossy = nullptr;
        for (Tirage2* format : *fWindow->GetWebSvcPrintProducts())
            if (format->Id() == 101)
                glossy = format;
        ASSERT_NE(glossy, nullptr);
        fPrints = order->TirageProductAdd(glossy, 1);
        fPrints->ImageUsedSet(testPicture(QStringLiteral("beach"), QColor(40, 120, 180)), 3);
        fPrints->ImageUsedSet(testPicture(QStringLiteral("harbour"), QColor(100, 120, 180)), 2);
        fBook = addSquareBook(12);
        ASSERT_NE(fBook, nullptr);
        fWindow->orderChanged();
    }

    std::shared_ptr<TCtrlShoppingCart> openCart()
    {
        fWindow->goWorkflowStep(step("TCtrlShoppingCart"), false);
        if (!isOn("TCtrlShoppingCart"))
            return nullptr;
        return std::dynamic_pointer_cast<TCtrlShoppingCart>(fWindow->ActiveStep());
    }

    QString price(const TProductPrice& p) { return fWindow->priceToStr(p, true); }

    TTirageProduct* fPrints = nullptr;
    TAlbumProduct* fBook = nullptr;
};

TEST_F(CartRecapDemoShopTest, CartShowsShopPricesCopiesChangeTotalsDeleteAsksFirst)
{
    ASSERT_NO_FATAL_FAILURE(loginToHome("ButtonHomePhotoBooks"));
    printsAndBook();
    if (HasFatalFailure())
        return;
    auto cart = openCart();
    ASSERT_NE(cart, nullptr);
    ASSERT_EQ(cart->Lines().size(), 2);
    TShoppingCartLineBase* printLine = cart->Lines()[0];
    TShoppingCartLineBase* bookLine = cart->Lines()[1];
    EXPECT_EQ(printLine->getProduct(), fPrints);
    EXPECT_EQ(bookLine->getProduct(), fBook);
    EXPECT_TRUE(testsupport::waitFor([&]() { return printLine->isVisible(); }, 5000));

    // The demo shop's tariffs: 5 glossy 10 x 15 at 0.25, the square book at 34.90.
    EXPECT_TRUE(printLine->TextDescription()->text().endsWith(QStringLiteral("(5 prints)")))
        << printLine->TextDescription()->text().toStdString();
    EXPECT_TRUE(printLine->TextTotalPrice()->text().contains(QStringLiteral("1.25")))
        << printLine->TextTotalPrice()->text().toStdString();
    EXPECT_TRUE(bookLine->TextTotalPrice()->text().contains(QStringLiteral("34.90")))
        << bookLine->TextTotalPrice()->text().toStdString();
    TPrintOrder* order = fWindow->GetOrder();
    auto* subTotal = present<QLabel>(QStringLiteral("TextShoppingCartSubTotal"));
    const QString totalBefore = price(order->totalPrice());
    EXPECT_EQ(subTotal->text(), QStringLiteral("Subtotal: ") + totalBefore);
    EXPECT_TRUE(totalBefore.contains(QStringLiteral("36.15"))) << totalBefore.toStdString();

    // "+" on the book: two copies, its line and the total follow.
    click(bookLine->ButtonCopieAdd());
    EXPECT_EQ(fBook->Quantity(), 2);
    EXPECT_EQ(bookLine->EditCopyCount()->text(), QStringLiteral("2"));
    EXPECT_EQ(bookLine->TextTotalPrice()->text(), price(fBook->GetPrice()));
    EXPECT_TRUE(bookLine->TextTotalPrice()->text().contains(QStringLiteral("69.80")));
    EXPECT_EQ(subTotal->text(), QStringLiteral("Subtotal: ") + price(order->totalPrice()));
    EXPECT_NE(subTotal->text(), QStringLiteral("Subtotal: ") + totalBefore);

    // Typing past the maximum marks the field and keeps the copies.
    QLineEdit* copies = bookLine->EditCopyCount();
    copies->setFocus();
    copies->selectAll();
    QTest::keyClicks(copies, QStringLiteral("10000"));
    EXPECT_EQ(fBook->Quantity(), 1000) << "the digits up to 1000 were taken";
    EXPECT_EQ(copies->toolTip(), QStringLiteral("Maximum value is 9999"));
    EXPECT_EQ(platform::styleLookup(copies), QStringLiteral("editFieldRequiredStyle"));
    emit copies->editingFinished();
    EXPECT_EQ(copies->text(), QStringLiteral("1000"));
    cart->Lines()[1]->setCopyCount(1);

    // Minus at one copy asks first; "No" keeps one copy.
    click(bookLine->ButtonCopieSub());
    ASSERT_TRUE(testsupport::waitFor([&]() { return !shownMessage().isEmpty(); }, 5000));
    EXPECT_EQ(shownMessage(), QStringLiteral("Are you sure you want to delete product '%1' ?").arg(fBook->ProductLabel()));
    click(present<QPushButton>(QStringLiteral("ButtonPopUpMsgBox2")));
    EXPECT_EQ(fBook->Quantity(), 1);
    EXPECT_EQ(order->AlbumsProducts().Count(), 1);

    // Delete asks too; "Yes" removes the prints and their line.
    click(printLine->ButtonDelete());
    ASSERT_TRUE(testsupport::waitFor([&]() { return !shownMessage().isEmpty(); }, 5000));
    EXPECT_EQ(order->TirageProducts().Count(), 1) << "nothing is deleted before the answer";
    click(present<QPushButton>(QStringLiteral("ButtonPopUpMsgBox1")));
    EXPECT_EQ(order->TirageProducts().Count(), 0);
    ASSERT_EQ(cart->Lines().size(), 1);
    EXPECT_EQ(cart->Lines()[0]->getProduct(), fBook);
    EXPECT_EQ(subTotal->text(), QStringLiteral("Subtotal: ") + price(order->totalPrice()));
}

TEST_F(CartRecapDemoShopTest, RecapWantsTheTermsAndOffersTheAccountAddresses)
{
    ASSERT_NO_FATAL_FAILURE(loginToHome("ButtonHomePhotoBooks"));
    printsAndBook();
    if (HasFatalFailure())
        return;
    ASSERT_NE(openCart(), nullptr);
    click(present<QPushButton>(QStringLiteral("ButtonShoppingCartOrder")));
    ASSERT_TRUE(isOn("TCtrlOrderRecap"));
    auto recap = std::dynamic_pointer_cast<TCtrlOrderRecap>(fWindow->ActiveStep());
    ASSERT_NE(recap, nullptr);
    TPrintOrder* order = fWindow->GetOrder();

    // The summary is the receipt's, with the order's fees and taxes.
    auto* receipt = dynamic_cast<TReceipt*>(order->Receipt());
    ASSERT_NE(receipt, nullptr);
    Currency lines;
    for (const auto& sub : receipt->Orders())
        lines += sub->getTotalPrice().price;
    EXPECT_EQ(lines, order->totalPrice().price);
    EXPECT_TRUE(present(QStringLiteral("LayoutRecapOrder"))->isVisible());

    // The shop has terms: Next refuses and the box blinks.
    auto* accept = present<QCheckBox>(QStringLiteral("checkBoxCguAccept"));
    ASSERT_TRUE(accept->isVisible());
    EXPECT_FALSE(accept->isChecked());
    auto* next = present<QPushButton>(QStringLiteral("btnPanelBottomRecapNext"));
    EXPECT_EQ(next->text(), QStringLiteral("Place Order"));
    click(next);
    ASSERT_TRUE(testsupport::waitFor([&]() { return !shownMessage().isEmpty(); }, 5000));
    EXPECT_EQ(shownMessage(), QStringLiteral("You must accept the Terms and Conditions"));
    EXPECT_EQ(recap->BlinkCount(), 7);
    closeMessage();
    fWindow->goWorkflowNext(false);
    ASSERT_TRUE(testsupport::waitFor([&]() { return !shownMessage().isEmpty(); }, 5000)) << "the breadcrumb's next is refused too";
    closeMessage();
    EXPECT_EQ(fWindow->WorkflowStep(), step("TCtrlOrderRecap"));
    // Seven ticks outside popups, ending black.
    ASSERT_TRUE(testsupport::waitFor([&]() { return recap->BlinkCount() == 0; }, 5000));
    EXPECT_EQ(accept->styleSheet(), QStringLiteral("color: #000000;"));

    // The terms read through their label: Agree ticks the box.
    QTest::mouseClick(present(QStringLiteral("labelCguAccept")), Qt::LeftButton);
    auto* agree = present<QPushButton>(QStringLiteral("ButtonPopUpCguAgree"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return agree->isVisible(); }, 5000));
    EXPECT_TRUE(present(QStringLiteral("ButtonPopUpCguDisagree"))->isVisible());
    click(agree);
    EXPECT_TRUE(accept->isChecked());
    EXPECT_EQ(fWindow->popupShownGet(0), nullptr);

    // Delivery by post offers the account's addresses.
    auto* post = present<QCheckBox>(QStringLiteral("chkPanelOrderRecapConsPostDelivery"));
    auto* choice = present<QComboBox>(QStringLiteral("CbOrderRecapAddressChoose"));
    ASSERT_TRUE(post->isVisible());
    post->click();
    EXPECT_TRUE(order->PostalShipping());
    QStringList items;
    for (int i = 0; i < choice->count(); ++i)
        items << choice->itemText(i);
    EXPECT_EQ(items, QStringList({"New", "Main address", "Invoicing address", "Paul"}));
    EXPECT_EQ(choice->currentIndex(), 1);
    EXPECT_EQ(present<QLineEdit>(QStringLiteral("editLayoutRecapOrderAddressName"))->text(), QStringLiteral("Claire Martin"));
    EXPECT_EQ(present<QLineEdit>(QStringLiteral("editLayoutRecapOrderAddressCity"))->text(), QStringLiteral("Lyon"));
    EXPECT_TRUE(present<QLineEdit>(QStringLiteral("editLayoutRecapOrderAddressAdr1"))->isReadOnly());

    // A withdrawal date in the past becomes today.
    auto* date = present<QLineEdit>(QStringLiteral("editPanelOrderRecapConsDate"));
    date->setText(appDateToStr(QDate(2001, 1, 1)));
    emit date->editingFinished();
    EXPECT_EQ(order->DateWithdrawal().date(), QDate::currentDate()) << date->text().toStdString();

    click(next);
    ASSERT_TRUE(isOn("TCtrlImgSend"));
    EXPECT_TRUE(order->PostalShipping());
    ASSERT_NE(order->PostalAddress(), nullptr);
    EXPECT_EQ(order->PostalAddress()->Id(), 601);
    EXPECT_EQ(order->sendType, TPrintOrder::stUpload);
}

// Read from the menu the terms have one button, "Close", and change nothing.
TEST_F(CartRecapDemoShopTest, TermsOfServiceFromTheMenuAreReadOnly)
{
    ASSERT_NO_FATAL_FAILURE(loginToHome("ButtonHomePhotoBooks"));
    fWindow->popupOpenByClass(QStringLiteral("TCtrlPopupCgu"));
    auto* close = present<QPushButton>(QStringLiteral("ButtonPopUpCguAgree"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return close->isVisible(); }, 5000));
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    EXPECT_FALSE(present(QStringLiteral("ButtonPopUpCguDisagree"))->isVisible());
    auto* details = present(QStringLiteral("LayoutPopUpCguDetails"));
    EXPECT_GE(details->height(), present<QScrollArea>(QStringLiteral("VertScrollBoxPopUpCguContent"))->viewport()->height());
    click(close);
    EXPECT_EQ(fWindow->popupShownGet(0), nullptr);
    EXPECT_FALSE(fWindow->GetOrder()->Dirty() && fWindow->GetOrder()->isFilled());
}

// An extra set raises every print of the product by one; taking it back
// lowers exactly what it raised: not a print it could not raise, not one the
// customer changed by hand since, and nothing once no set is left.
TEST_F(CartRecapDemoShopTest, ExtraSetsLowerExactlyWhatTheyRaised)
{
    ASSERT_NO_FATAL_FAILURE(loginToHome("ButtonHomePhotoBooks"));
    printsAndBook();
    if (HasFatalFailure())
        return;
    TImageTirageData* three = nullptr;
    TImageTirageData* two = nullptr;
    const auto prints = fPrints->ImgsDataList();
    for (TImageTirageData* print : *prints)
        (print->Quantity() == 3 ? three : two) = print;
    ASSERT_NE(three, nullptr);
    ASSERT_NE(two, nullptr);
    two->SetQuantity(CartCopyCountMax);
    auto cart = openCart();
    ASSERT_NE(cart, nullptr);
    auto* line = dynamic_cast<TShoppingCartLinePrint*>(cart->Lines()[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->ButtonRemoveExtraSet()->isVisible());

    click(line->ButtonAddExtraSet());
    click(line->ButtonAddExtraSet());
    EXPECT_EQ(three->Quantity(), 5);
    EXPECT_EQ(two->Quantity(), CartCopyCountMax) << "the maximum is not passed";
    EXPECT_EQ(line->ExtraSetCount(), 2);
    EXPECT_TRUE(line->ButtonRemoveExtraSet()->isVisible());
    EXPECT_EQ(line->TextTotalPrice()->text(), price(fPrints->GetPrice()));
    EXPECT_EQ(present<QLabel>(QStringLiteral("TextShoppingCartSubTotal"))->text(),
              QStringLiteral("Subtotal: ") + price(fWindow->GetOrder()->totalPrice()));

    click(line->ButtonRemoveExtraSet());
    click(line->ButtonRemoveExtraSet());
    EXPECT_EQ(three->Quantity(), 3);
    EXPECT_EQ(two->Quantity(), CartCopyCountMax) << "a print the sets did not raise is not lowered";
    EXPECT_EQ(line->ExtraSetCount(), 0);
    EXPECT_FALSE(line->ButtonRemoveExtraSet()->isVisible());
    line->ButtonRemoveExtraSetClick();
    EXPECT_EQ(three->Quantity(), 3);
    EXPECT_EQ(line->ExtraSetCount(), 0);

    // Changed by hand after the set: the customer's number stays.
    click(line->ButtonAddExtraSet());
    three->SetQuantity(8);
    click(line->ButtonRemoveExtraSet());
    EXPECT_EQ(three->Quantity(), 8);
    EXPECT_EQ(line->ExtraSetCount(), 0);
}

// The customer details: Next waits for a name and a phone number (the note
// is free), stores them in the order, and typing again afterwards makes the
// step the furthest one until Next is pressed again.
TEST_F(CartRecapDemoShopTest, CustomerDetailsWantNameAndPhoneAndBlockLaterStepsUntilConfirmed)
{
    ASSERT_NO_FATAL_FAILURE(loginToHome("ButtonHomePhotoBooks"));
    printsAndBook();
    if (HasFatalFailure())
        return;
    ASSERT_NE(openCart(), nullptr);
    ASSERT_EQ(fWindow->customerDetailMode(), quint8(cdm_NamePhoneNote));
    fWindow->goWorkflowStep(step("TCtrlCustomerDetails"), false);
    ASSERT_TRUE(isOn("TCtrlCustomerDetails"));
    auto* name = present<QLineEdit>(QStringLiteral("EditCustomerDetailsName"));
    auto* phone = present<QLineEdit>(QStringLiteral("EditCustomerDetailsPhone"));
    auto* notes = present<QPlainTextEdit>(QStringLiteral("MemoCustomerDetailsNotes"));
    auto* next = present<QPushButton>(QStringLiteral("ButtonCustomerDetailsPlaceOrder"));
    ASSERT_TRUE(phone->isVisible());
    EXPECT_FALSE(next->isEnabled());
    QTest::keyClicks(name, QStringLiteral("Claire"));
    EXPECT_FALSE(next->isEnabled()) << "the phone is still missing";
    QTest::keyClicks(phone, QStringLiteral("0472000000"));
    EXPECT_TRUE(next->isEnabled()) << "an empty note does not block";
    QTest::keyClicks(notes, QStringLiteral("After 5 pm"));
    click(next);
    ASSERT_TRUE(isOn("TCtrlOrderRecap"));
    TPrintOrder* order = fWindow->GetOrder();
    EXPECT_EQ(order->ConsumerName(), QStringLiteral("Claire"));
    EXPECT_EQ(order->ConsumerPhone(), QStringLiteral("0472000000"));
    EXPECT_EQ(order->Comments(), QStringLiteral("After 5 pm"));

    // Back on the step: stored details enable Next at once; typing blocks the recap again.
    fWindow->goWorkflowStep(step("TCtrlCustomerDetails"), false);
    ASSERT_TRUE(isOn("TCtrlCustomerDetails"));
    EXPECT_TRUE(next->isEnabled());
    QTest::keyClick(name, Qt::Key_Backspace);
    ASSERT_NE(fWindow->CtrlWorkflow()->StepMax(), nullptr);
    EXPECT_EQ(fWindow->CtrlWorkflow()->StepMax()->Step(), step("TCtrlCustomerDetails"));
    EXPECT_FALSE(fWindow->CtrlWorkflow()->HasNextStep());
}

// At 800 wide or less the recap walks Information, Delivery and Summary,
// and back; saving on a medium stores the backup's name with ".txz".
TEST_F(CartRecapDemoShopTest, NarrowRecapWalksItsSubStepsAndSavesOnAMediaAsTxz)
{
    ASSERT_NO_FATAL_FAILURE(loginToHome("ButtonHomePhotoBooks"));
    printsAndBook();
    if (HasFatalFailure())
        return;
    fWindow->resize(780, 700);
    ASSERT_NE(openCart(), nullptr);
    click(present<QPushButton>(QStringLiteral("ButtonShoppingCartOrder")));
    ASSERT_TRUE(isOn("TCtrlOrderRecap"));
    auto recap = std::dynamic_pointer_cast<TCtrlOrderRecap>(fWindow->ActiveStep());
    ASSERT_NE(recap, nullptr);
    auto* next = present<QPushButton>(QStringLiteral("btnPanelBottomRecapNext"));
    auto* summary = present(QStringLiteral("LayoutBottomRecapOrder"));
    auto* accept = present<QCheckBox>(QStringLiteral("checkBoxCguAccept"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return recap->SubStep() == corss_orderInfo; }, 5000));
    EXPECT_EQ(next->text(), QStringLiteral("Next"));
    EXPECT_FALSE(summary->isVisible());
    EXPECT_FALSE(accept->isVisible());
    EXPECT_TRUE(recap->HasTopBarBtnCancel());

    click(next);
    EXPECT_EQ(recap->SubStep(), corss_orderDelivery);
    EXPECT_TRUE(present(QStringLiteral("GroupBoxTopRightRecapOrder"))->isVisible());
    EXPECT_FALSE(present(QStringLiteral("GroupBoxTopLeftRecapOrder"))->isVisible());
    EXPECT_TRUE(recap->TopBarBtnCancelClick());
    EXPECT_EQ(recap->SubStep(), corss_orderInfo);
    click(next);
    click(next);
    EXPECT_EQ(recap->SubStep(), corss_orderRecap);
    EXPECT_EQ(next->text(), QStringLiteral("Place Order"));
    EXPECT_TRUE(summary->isVisible());
    EXPECT_TRUE(accept->isVisible());

    // Wider than 800: everything on one screen again.
    fWindow->resize(1024, 700);
    ASSERT_TRUE(testsupport::waitFor([&]() { return recap->SubStep() == corss_full; }, 5000));
    EXPECT_FALSE(recap->HasTopBarBtnCancel());

    QString offered;
    TCtrlOrderRecap::setSaveDialog([&](const QString& initial) {
        offered = initial;
        return fPictures.filePath(QStringLiteral("backup"));
    });
    accept->click();
    click(present<QPushButton>(QStringLiteral("btnSaveOnMedia")));
    TCtrlOrderRecap::setSaveDialog({});
    ASSERT_TRUE(isOn("TCtrlImgSend"));
    TPrintOrder* order = fWindow->GetOrder();
    EXPECT_EQ(order->SendSavePath, fPictures.filePath(QStringLiteral("backup.txz")));
    EXPECT_EQ(order->sendType, TPrintOrder::stSave);
    EXPECT_FALSE(order->PostalShipping());
}
