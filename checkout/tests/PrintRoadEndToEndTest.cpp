// The print road through the real main window against the demo shop, as a
// customer walks it after logging in: the Prints tile, the paged size
// screen (tiles in the catalogue's order, "From" prices, "Page 1 / 2"), the
// finish, the border (a single choice passes by itself), the date imprint,
// and the picture selection step current with the print product of the
// chosen format in the order. Also the alternative road of a catalogue with
// several format groups (group, surface, size, border), and a size with a
// single finish, whose step is passed and stays hidden.
#include "RoadSupport.h"

#include "order/core/PrintOrder.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "order/products/TirageProduct.h"
#include "interfaces/records/Tirage2.h"
#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "steps/StepsScreens.h"
#include "steps/home/HomeButton.h"
#include "steps/paging/CtrlProductSizeBase.h"
#include "steps/print/CtrlProductChoicePrint.h"
#include "steps/print/CtrlProductChoicePrintBorder.h"
#include "steps/tiles/CtrlPopupProductInfo.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "testsupport/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include <functional>

class PrintRoadEndToEndTest : public RoadTest {
protected:
    // The demo shop again, on a copy of its fixture whose print catalogue
    // has one format group, and the matte 10 x 15 under the glossy one's
    // prefix: one size with two finishes.
    void restartShopWithOneFormatGroup()
    {
        restartShopWithPrints([](QJsonObject& prints) {
            QJsonObject groups = prints[QStringLiteral("groups")].toObject();
            groups[QStringLiteral("Tirages_Format")] =
                QJsonArray{groups[QStringLiteral("Tirages_Format")].toArray().first()};
            prints[QStringLiteral("groups")] = groups;
            QJsonArray list = prints[QStringLiteral("prints")].toArray();
            for (qsizetype i = 0; i < list.size(); ++i) {
                QJsonObject p = list[i].toObject();
                p[QStringLiteral("NumeroGroupeFormat")] = 11;
                if (p[QStringLiteral("Id")].toInt() == 102)
                    p[QStringLiteral("Prefixe")] = QStringLiteral("G10");
                list[i] = p;
            }
            prints[QStringLiteral("prints")] = list;
        });
    }

    // The demo shop again, on a copy of its fixture with its print catalogue changed by edit.
    void restartShopWithPrints(const std::function<void(QJsonObject&)>& edit)
    {
        restartShopWithFixture([&](const QString& file, QJsonObject& object) {
            if (file == QStringLiteral("prints.json"))
                edit(object);
        });
    }

    // Logged in, on the home screen, then the Prints tile (the shop's
    // privacy policy changed since the customer accepted it).
    void startPrints()
    {
        ASSERT_NO_FATAL_FAILURE(loginToHome());
        ASSERT_NO_FATAL_FAILURE(homeTile("ButtonHomePrints"));
    }

    std::vector<TProductSizeButton*> sizeTiles()
    {
        std::vector<TProductSizeButton*> tiles;
        for (TProductSizeButton* tile : fWindow->findChildren<TProductSizeButton*>())
            if (tile->parent() != nullptr)
                tiles.push_back(tile);
        return tiles;
    }
};

TEST_F(PrintRoadEndToEndTest, SizeFinishBorderDateImprintThenPictureSelectionWithTheProduct)
{
    ASSERT_NO_FATAL_FAILURE(restartShopWithOneFormatGroup());
    ASSERT_NO_FATAL_FAILURE(startPrints());
    ASSERT_TRUE(isOn("TCtrlProductSizePrint"));
    EXPECT_FALSE(fWindow->isAltPrintWorkflow());

    // Five sizes, three per page, in the catalogue's order, each "From" its lowest price.
    auto* counter = present<QLabel>(QStringLiteral("TextPaging"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return counter && counter->isVisible(); }, 10000));
    EXPECT_EQ(counter->text(), QStringLiteral("Page 1 / 2"));
    const auto& list = std::dynamic_pointer_cast<TCtrlPagingTileChoiceBase>(fWindow->ActiveStep())->ButtonList();
    QStringList keys;
    for (TCtrlPagingTileChoiceButton* tile : list) {
        keys << static_cast<TProductSizeButton*>(tile)->fKey;
        EXPECT_TRUE(tile->getPriceTxt().startsWith(QStringLiteral("From "))) << tile->getPriceTxt().toStdString();
    }
    EXPECT_EQ(keys, QStringList({"010x15.G10", "013x18.G13", "015x20.G15", "020x30.G20", "010x15.K10"}));
    auto* glossy = present<TProductSizeButton>(QStringLiteral("ButtonPrintSize_010x15.G10"));
    EXPECT_TRUE(glossy->getPriceTxt().contains(QStringLiteral("0.15"))) << glossy->getPriceTxt().toStdString();
    EXPECT_TRUE(present(QStringLiteral("SvgImageIphone5"))->isVisible());

    click(present(QStringLiteral("ButtonPagingNext")));
    EXPECT_EQ(counter->text(), QStringLiteral("Page 2 / 2"));
    click(present(QStringLiteral("ButtonPagingMore")));
    EXPECT_EQ(counter->text(), QStringLiteral("Page 1 / 2")) << "more sizes on the last page goes back to the first";

    // 10 x 15 comes glossy and matte: the finish step.
    click(glossy);
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintFinish"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return choiceTexts().size() == 2; }, 10000));
    click(present(QStringLiteral("ButtonPrintChoice2")));

    // No bordered 10 x 15: the border step passes by itself to the date imprint.
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintFront"));
    EXPECT_FALSE(fWindow->getWorkflowStepVisible(step("TCtrlProductChoicePrintBorder")));
    // The format's description comes over the date imprint step.
    ASSERT_NO_FATAL_FAILURE(orderFromDescription());
    click(present(QStringLiteral("ButtonPrintFrontWithDate")));

    ASSERT_TRUE(isOn("TCtrlSelectImagePrint"));
    TPrintOrder* order = fWindow->GetOrder();
    ASSERT_EQ(order->TirageProducts().Count(), 1);
    EXPECT_EQ(order->TirageProducts().First()->Tirage()->Id(), 102) << "the matte 10 x 15";
    EXPECT_EQ(order->PrintDateFormat(), TPrintOrder::pdWithDate);
    EXPECT_EQ(WorkflowDataPrint(fWindow.get())->getCurrentPrintProduct(), order->TirageProducts().First());
}

TEST_F(PrintRoadEndToEndTest, ASizeWithOneFinishPassesTheFinishStepAndBackSkipsIt)
{
    ASSERT_NO_FATAL_FAILURE(restartShopWithOneFormatGroup());
    ASSERT_NO_FATAL_FAILURE(startPrints());
    ASSERT_TRUE(isOn("TCtrlProductSizePrint"));
    click(present(QStringLiteral("ButtonPrintSize_013x18.G13")));
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintFront"));
    EXPECT_FALSE(fWindow->getWorkflowStepVisible(step("TCtrlProductChoicePrintFinish")));
    EXPECT_EQ(WorkflowDataPrint(fWindow.get())->getFinish(), 21);
    ASSERT_NO_FATAL_FAILURE(orderFromDescription());
    fWindow->goWorkflowPrevious(false);
    ASSERT_TRUE(isOn("TCtrlProductSizePrint")) << "back skips the steps that chose by themselves";
}

TEST_F(PrintRoadEndToEndTest, SeveralFormatGroupsTakeTheAlternativeRoad)
{
    ASSERT_NO_FATAL_FAILURE(startPrints());
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintGroup"));
    EXPECT_TRUE(fWindow->isAltPrintWorkflow());
    ASSERT_NO_FATAL_FAILURE(firstGroupGlossy());
    EXPECT_EQ(WorkflowDataPrint(fWindow.get())->getGroup(), 11);
    EXPECT_EQ(WorkflowDataPrint(fWindow.get())->getFinish(), 21);
    click(present(QStringLiteral("ButtonPrintSize_010x15.G10")));
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintFront")) << "the size goes to the border, which passes by itself";
    ASSERT_NO_FATAL_FAILURE(orderFromDescription());
    click(present(QStringLiteral("ButtonPrintFrontWithout")));
    ASSERT_TRUE(isOn("TCtrlSelectImagePrint"));
    ASSERT_EQ(fWindow->GetOrder()->TirageProducts().Count(), 1);
    EXPECT_EQ(fWindow->GetOrder()->TirageProducts().First()->Tirage()->Id(), 101);
}

// 20 x 30 glossy comes with a white border (described) and without (no
// description here): the border step shows both.
TEST_F(PrintRoadEndToEndTest, BorderChoiceOrdersItsExactFormatOnceAndDescribesOnlyADescribedFormat)
{
    restartShopWithPrints([](QJsonObject& prints) {
        QJsonArray list = prints[QStringLiteral("prints")].toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            QJsonObject p = list[i].toObject();
            if (p[QStringLiteral("Id")].toInt() == 107)
                p[QStringLiteral("Description")] = QString();
            list[i] = p;
        }
        prints[QStringLiteral("prints")] = list;
    });
    ASSERT_NO_FATAL_FAILURE(startPrints());
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintGroup"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return choiceTexts().size() == 4; }, 10000));
    click(present(QStringLiteral("ButtonPrintChoice4")));
    ASSERT_TRUE(isOn("TCtrlProductSizePrint")) << "20 x 30 comes in one finish only";
    click(present(QStringLiteral("ButtonPrintSize_020x30.G20")));
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintBorder"));

    TPrintOrder* order = fWindow->GetOrder();
    auto popupShown = [&]() {
        auto* details = fWindow->findChild<QLabel*>(QStringLiteral("TextPopupProductInfoDetails"));
        return details != nullptr && details->isVisible() ? details->text() : QString();
    };
    auto productsOf = [&](int formatId) {
        int count = 0;
        for (TTirageProduct* product : order->TirageProducts())
            count += product->Tirage()->Id() == formatId ? 1 : 0;
        return count;
    };
    const struct {
        const char* tile;
        int formatId;
        QString description; // empty: no popup
        bool cancel;         // cancel the popup
    } choices[] = {
        {"ButtonPrintWithBorder", 105, QStringLiteral("20 x 30 glossy"), true},
        {"ButtonPrintWithBorder", 105, QStringLiteral("20 x 30 glossy"), false},
        {"ButtonPrintWithoutBorder", 107, QString(), false},
        {"ButtonPrintWithBorder", 105, QStringLiteral("20 x 30 glossy"), false},
    };
    TTirageProduct* cancelled = nullptr;
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.tile + std::string(" for ") + std::to_string(choice.formatId));
        if (fWindow->WorkflowStep() != step("TCtrlProductChoicePrintBorder")) {
            fWindow->goWorkflowPrevious(false);
            ASSERT_TRUE(isOn("TCtrlProductChoicePrintBorder"));
        }
        click(present(QString::fromLatin1(choice.tile)));
        ASSERT_TRUE(isOn("TCtrlProductChoicePrintFront"));
        TTirageProduct* current = WorkflowDataPrint(fWindow.get())->getCurrentPrintProduct();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->Tirage()->Id(), choice.formatId);
        EXPECT_EQ(productsOf(choice.formatId), 1) << "a format already in the order is not added again";
        if (cancelled != nullptr) {
            EXPECT_EQ(current, cancelled) << "the product kept by the cancel is current again";
            cancelled = nullptr;
        }
        if (choice.description.isEmpty()) {
            // Let a popup that would come show itself first.
            ASSERT_TRUE(testsupport::waitFor([&]() { return !fWindow->GuiQueue()->hasTasks(); }, 10000));
            EXPECT_EQ(popupShown(), QString());
            continue;
        }
        ASSERT_TRUE(testsupport::waitFor([&]() { return !popupShown().isEmpty(); }, 10000));
        EXPECT_EQ(popupShown(), choice.description);
        click(present(QString::fromLatin1(choice.cancel ? "ButtonPopupProductInfoCancel" : "ButtonPopupProductInfoOrder")));
        if (choice.cancel) {
            ASSERT_TRUE(isOn("TCtrlProductChoicePrintBorder")) << "cancelling the description comes back one step";
            EXPECT_EQ(WorkflowDataPrint(fWindow.get())->getCurrentPrintProduct(), nullptr);
            EXPECT_EQ(productsOf(choice.formatId), 1) << "the product stays in the order";
            cancelled = current;
        } else {
            ASSERT_TRUE(testsupport::waitFor([&]() { return popupShown().isEmpty(); }, 10000));
            EXPECT_TRUE(isOn("TCtrlProductChoicePrintFront"));
        }
    }
}
