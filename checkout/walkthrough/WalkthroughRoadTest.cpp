// The first road a customer takes, through the real main window against the
// demo shop: the login, the home screen, 10 x 15 prints of three pictures,
// 13 x 18 prints of the same three, the cart, the recap with the terms,
// and "Your order has been sent". With QUINDRA_WALKTHROUGH_DIR set, the
// window is saved as a PNG at every step into that folder
// (tools/walkthrough.sh runs it so under Xvfb and keeps the pictures). The
// window wears the application's look, as the customer sees it.
#include "RoadSupport.h"

#include "resources/AppLook.h"

#include <QProcessEnvironment>

class WalkthroughRoadTest : public RoadTest {
protected:
    static void SetUpTestSuite()
    {
        RoadTest::SetUpTestSuite();
        installAppLook(*qApp);
    }

    void SetUp() override
    {
        fProgramPictures = TProgramPictures::Application;
        RoadTest::SetUp();
    }

    // The window as it looks now, once what is queued for it has run.
    void shot(const char* name)
    {
        if (fShotDir.isEmpty() || !fWindow)
            return;
        testsupport::waitFor([&]() { return !fWindow->GuiQueue()->hasTasks(); }, 5000);
        QApplication::processEvents();
        const QString path =
            QDir(fShotDir).filePath(QStringLiteral("%1-%2.png").arg(++fShots, 2, 10, QLatin1Char('0')).arg(QLatin1String(name)));
        EXPECT_TRUE(fWindow->grab().save(path)) << path.toStdString();
    }

    // Waits until the screen's pictures have come (the grid paints them from
    // the bitmap cache as they arrive), for the screenshot only.
    void settle() { QTest::qWait(fShotDir.isEmpty() ? 0 : 700); }

    QString fShotDir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("QUINDRA_WALKTHROUGH_DIR"));
    int fShots = 0;
};

TEST_F(WalkthroughRoadTest, PrintsOfThreePicturesInTwoSizesFromLoginToOrderSent)
{
    if (!fShotDir.isEmpty())
        QDir().mkpath(fShotDir);
    start();
    fWindow->resize(1280, 800);
    if (!get<QLineEdit>("EditLogin")->isVisible())
        QTest::mouseClick(get<QPushButton>("LabelChangeConnect"), Qt::LeftButton);
    typeInto("EditLogin", Login);
    typeInto("EditPassword", Password);
    shot("login");
    QTest::mouseClick(get<QPushButton>("btnConnectStepNext"), Qt::LeftButton);
    ASSERT_TRUE(waitConnected());
    ASSERT_NO_FATAL_FAILURE(acceptShopPopups());
    ASSERT_NO_FATAL_FAILURE(waitCatalogue());
    auto* prints = fWindow->findChild<THomeButton*>(QStringLiteral("ButtonHomePrints"));
    ASSERT_TRUE(testsupport::waitFor(
        [&]() { return prints && prints->isVisible() && prints->getVisibilityMode() == pvm_visible; }, 60000));
    settle();
    shot("home");

    // 10 x 15 glossy, without dates, of three pictures.
    click(prints);
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintGroup"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return visibleChoices() == 4; }, 10000));
    settle();
    shot("print-format");
    click("ButtonPrintChoice1");
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintSurface"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return visibleChoices() == 2; }, 10000));
    shot("print-finish");
    click("ButtonPrintChoice1");
    ASSERT_TRUE(isOn("TCtrlProductSizePrint"));
    settle();
    shot("print-size");
    click("ButtonPrintSize_010x15.G10");
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintFront"));
    shot("print-description");
    ASSERT_NO_FATAL_FAILURE(orderFromDescription());
    shot("print-date");
    click("ButtonPrintFrontWithout");
    const QStringList pictures = demoPictures(QStringLiteral("walk"), 3);
    ASSERT_NO_FATAL_FAILURE(printPictures(pictures));
    settle();
    shot("choose-photos");
    click("btnSelectImagePrintPlaceOrder");
    ASSERT_TRUE(isOn("TCtrlPrintCropCheck"));
    settle();
    shot("crop-photos");
    click("btnPrintCropNext");
    ASSERT_TRUE(isOn("TCtrlShoppingCart"));
    settle();
    shot("cart");

    // 13 x 18 of the same three, from the cart's Prints tile.
    click("buttonprint");
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintGroup"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return visibleChoices() == 4; }, 10000));
    click("ButtonPrintChoice2");
    ASSERT_TRUE(isOn("TCtrlProductSizePrint"));
    click("ButtonPrintSize_013x18.G13");
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintFront"));
    ASSERT_NO_FATAL_FAILURE(orderFromDescription());
    click("ButtonPrintFrontWithout");
    ASSERT_NO_FATAL_FAILURE(printPictures(pictures));
    settle();
    shot("choose-photos-13x18");
    ASSERT_NO_FATAL_FAILURE(printsToCart());
    settle();
    shot("cart-two-sizes");

    TPrintOrder* order = fWindow->GetOrder();
    ASSERT_EQ(order->TirageProducts().Count(), 2);
    for (TTirageProduct* product : order->TirageProducts())
        EXPECT_EQ(product->ImgsDataList()->GetCount(), 3);

    ASSERT_NO_FATAL_FAILURE(orderFromCart([&]() {
        settle();
        shot("recap");
    }));
    ASSERT_TRUE(isOn("TCtrlImgSend"));
    shot("sending");
    const QString sent = orderSentText();
    settle();
    shot("order-sent");
    EXPECT_EQ(sent, QStringLiteral("Your order has been sent")) << shownMessage().toStdString();
    EXPECT_EQ(count(QStringLiteral("PasserCommande")), 1) << "one lab order for both sizes";
}
