// The editor's print-size rows: one row per format, quantities at their
// limits, prints and products made on the fly and cleaned up with the rows.
#include "ImageEditorFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class ImageEditorTirageQtyTest : public ImageEditorTest {
protected:
    TCtrlImageEditorTirageQty* row(Tirage2* format)
    {
        for (TCtrlImageEditorTirageQty* r : editor->TirageSelList())
            if (r->Tirage() == format)
                return r;
        return nullptr;
    }
    std::shared_ptr<TWorkflowDataProductPrintImpl> workflow() { return WorkflowDataPrint(window.get()); }
};

TEST_F(ImageEditorTirageQtyTest, OneRowPerFormatEditedPrintFirst)
{
    openWindow();
    TImageTirageData* print = addPrint(QStringLiteral("rows"), 1, 2);
    // The same picture also in the 20x30 product.
    TTirageProduct* large = window->order->TirageProductAdd(nav->formats[2], 1);
    large->ImageUsedSet(print->GetImage(), 1);
    workflow()->setCurrentPrintProduct(print->Product());
    openEditor(print);
    const auto& rows = editor->TirageSelList();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->Tirage(), nav->formats[1]);
    EXPECT_EQ(rows[0]->GetQty(), 2);
    EXPECT_EQ(rows[1]->Tirage(), nav->formats[2]);
    EXPECT_EQ(rows[1]->GetQty(), 1);
    EXPECT_EQ(rows[2]->Tirage(), nav->formats[0]);
    EXPECT_EQ(rows[2]->GetQty(), 0);
    EXPECT_EQ(rows[2]->Product(), nullptr);
    EXPECT_EQ(rows[2]->TextPart()->text().isEmpty(), false);
}

TEST_F(ImageEditorTirageQtyTest, QuantitiesStopAtZeroAndAtTheMaximum)
{
    openWindow();
    TImageTirageData* print = addPrint(QStringLiteral("limits"), 0, 1);
    workflow()->setCurrentPrintProduct(print->Product());
    openEditor(print);
    TCtrlImageEditorTirageQty* edited = row(nav->formats[0]);
    TCtrlImageEditorTirageQty* other = row(nav->formats[2]);
    ASSERT_TRUE(edited && other);
    // Less on a size without print changes nothing in the order.
    const int products = window->order->TirageProducts().Count();
    QTest::mouseClick(other->BtnLess(), Qt::LeftButton);
    EXPECT_EQ(other->GetQty(), 0);
    EXPECT_EQ(other->Product(), nullptr);
    EXPECT_EQ(window->order->TirageProducts().Count(), products);
    // Typed values: 10000 and -1 are refused with the limit, 9999 taken.
    struct Case {
        const char* text;
        int qty;
        const char* hint;
    };
    const Case cases[] = {{"10000", 1, "Maximum value is 9999"}, {"-1", 1, "Minimum value is 0"},
                          {"abc", 1, nullptr},                   {"9999", 9999, ""},
                          {"0", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edited->Edit()->setText(QLatin1String(c.text));
        edited->onEditChanged(QLatin1String(c.text));
        EXPECT_EQ(edited->GetQty(), c.qty);
        if (c.hint == nullptr)
            EXPECT_FALSE(edited->Edit()->toolTip().isEmpty());
        else
            EXPECT_EQ(edited->Edit()->toolTip(), QLatin1String(c.hint));
    }
    edited->SetQty(9999);
    QTest::mouseClick(edited->BtnMore(), Qt::LeftButton);
    EXPECT_EQ(edited->GetQty(), 9999);
    edited->SetQty(0);
    QTest::mouseClick(edited->BtnLess(), Qt::LeftButton);
    EXPECT_EQ(edited->GetQty(), 0);
    EXPECT_GT(info->qtyChanged, 0);
}

TEST_F(ImageEditorTirageQtyTest, MoreCreatesTheProductAndPrintAndTheRowsCleanUpWhenTheyGo)
{
    openWindow();
    TImageTirageData* print = addPrint(QStringLiteral("make"), 0, 1);
    workflow()->setCurrentPrintProduct(print->Product());
    openEditor(print);
    TCtrlImageEditorTirageQty* large = row(nav->formats[2]);
    ASSERT_NE(large, nullptr);
    QTest::mouseClick(large->BtnMore(), Qt::LeftButton);
    ASSERT_NE(large->Product(), nullptr);
    ASSERT_NE(large->TirageData(), nullptr);
    EXPECT_EQ(large->GetQty(), 1);
    EXPECT_EQ(window->order->TirageProductFind(nav->formats[2]), large->Product());
    EXPECT_TRUE(workflow()->getCurrentPrintProductList()->Contains(large->Product()));
    // The new print is now the edited one.
    EXPECT_EQ(info->current, large->TirageData());
    // Back to 0: the print stays while the rows live...
    QTest::mouseClick(large->BtnLess(), Qt::LeftButton);
    EXPECT_EQ(large->GetQty(), 0);
    EXPECT_NE(window->order->TirageProductFind(nav->formats[2]), nullptr);
    info->current = print;
    // ...and goes with them, with its emptied product; the current product stays.
    editor->Close();
    settle();
    EXPECT_EQ(window->order->TirageProductFind(nav->formats[2]), nullptr);
    EXPECT_FALSE(workflow()->getCurrentPrintProductList()->Contains(nullptr));
    EXPECT_NE(window->order->TirageProductFind(nav->formats[0]), nullptr);
    EXPECT_GT(info->destroyed, 0);
    // The current product emptied by a row is kept.
    openEditor(print);
    row(nav->formats[0])->SetQty(0);
    editor->Close();
    settle();
    EXPECT_NE(window->order->TirageProductFind(nav->formats[0]), nullptr);
}
