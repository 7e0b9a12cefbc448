// The card and designer-print roads through the real main window against
// the demo shop, as a customer walks them: the home tile, the theme (only
// the road's own themes), the format (paper and sides, "From" price), the
// design with the format's description, the pictures chosen, the design
// step with its pages filled and a text written on the card in place, and
// the cart holding the card or designer print.
#include "RoadSupport.h"

#include "checkout/CheckoutScreens.h"
#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "design/DesignScreens.h"
#include "design/card/CtrlDesignCard.h"
#include "order/albums/AlbumSize.h"
#include "order/core/PrintOrder.h"
#include "sources/res/ShopPictures.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/pages/PageTypes.h"
#include "order/workflow/WorkflowDataProductBase.h"
#include "order/pages/TextBloc.h"
#include "order/products/TemplateProduct.h"
#include "interfaces/records/Tirage2.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "sources/disk/OrderImageFile.h"
#include "sources/root/KDfsFolderRoot.h"
#include "steps/StepsScreens.h"
#include "steps/card/CtrlCardBackground.h"
#include "steps/card/CtrlProductChoiceCardGroups.h"
#include "steps/card/CtrlProductSizeCard.h"
#include "steps/home/HomeButton.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCard.h"
#include "widgets/dragdrop/DraggedImages.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

// Fixture for both roads. The helpers act on the one fWindow, and each expects the step that the
// previous one left open: startFamily, a theme and a size tile, chooseDesign, choosePictures, then
// placePicturesAndWriteText on the design step. What they changed is read back from the current
// card product or from the order, not returned.
class CardRoadEndToEndTest : public RoadTest {
protected:
    // Logged in, on the home screen, then the family's tile.
    void startFamily(const char* tileName)
    {
        // An ASSERT in a helper returns from that helper only, so the login is wrapped: otherwise
        // the tile would be looked for on a window that never reached the home screen.
        ASSERT_NO_FATAL_FAILURE(loginToHome());
        homeTile(tileName);
    }

    // Collects the tiles whether visible or not. It serves the failure message when an expected
    // design is not found.
    QStringList designNames()
    {
        QStringList names;
        for (auto* tile : fWindow->findChildren<TCardBackgroundButton*>())
            names << tile->objectName();
        return names;
    }

    // A design is chosen once its preview shows, its layout loaded.
    // With questionFollows, the design replaces the card's own and asks first.
    void chooseDesign(TCardBackgroundButton* tile, bool questionFollows = false)
    {
        // With questionFollows the question is still open when this returns; the caller must
        // answer it before checking the next step.
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(testsupport::waitFor([&]() { return tile->PreviewPainted(); }, 30000));
        click(tile);
        orderFromDescription(questionFollows);
    }

    // findChildren also returns hidden tiles, hence the visibility check. The sort makes the
    // result independent of the order of the children, but it compares text: "101" would come
    // before "3".
    QStringList visibleThemes()
    {
        QStringList ids;
        for (auto* tile : fWindow->findChildren<TProductThemeButton*>())
            if (tile->isVisible())
                ids << QString::number(tile->getThemeId());
        ids.sort();
        return ids;
    }

    // Pictures added with "Add Photos", all of them chosen, then "Next".
    void choosePictures(int count)
    {
        const QStringList files = demoPictures(QStringLiteral("card"), count, QSize(1500, 1000));
        // The chooser captures the list by value because it is called later, when the button is
        // clicked, and stays set after this method has returned.
        TDraggedFileSystemFiles::SetFileChooser([files](const QString&, const QString&) { return files; });
        click(named(QStringLiteral("btnSelectImageCommonAddPhoto")));
        TWorkflowDataProductCardImpl* card = WorkflowDataCard(fWindow.get()).get();
        // The count is that of the product's whole list, not of the pictures just added, so this
        // helper suits a product that starts without pictures. The product is fetched again in
        // each round and may still be null in the first ones.
        ASSERT_TRUE(testsupport::waitFor(
            [&]() {
                // A hint can open while the pictures are arriving, so it is closed in each round
                // and once more before Next.
                closeHintIfShown();
                TTemplateProduct* product = card->getCurrentCardProduct();
                return product && product->ImgsAvailableList()->Count() == count;
            },
            30000))
            << "message: " << shownMessage().toStdString();
        closeHintIfShown();
        auto* next = named<QPushButton>(QStringLiteral("btnSelectImageCommonPlaceOrder"));
        // The full count does not yet mean that Next is enabled, and a disabled button ignores a
        // click.
        ASSERT_TRUE(testsupport::waitFor([&]() { return next->isEnabled(); }, 10000));
        click(next);
    }

    // One bracket per frame in page order, then the number of available pictures. It tells apart
    // the reasons for a failed fill: no fillable frame, a picture that is not valid, or no
    // pictures at all. A frame without a picture shows "-", and the && keeps IsImageValid from
    // being called on null.
    static QString frameDump(TTemplateProduct* product)
    {
        QString out;
        for (TCustomizedPageBase* page : *product->GetPagesList())
            for (TCustomizedFrame* frame : *page->FramesList())
                out += QStringLiteral("[type %1 fill %2 img %3 valid %4]")
                           .arg(int(frame->TypeFrame()))
                           .arg(TWorkflowDataProductBase::frameFillable(frame))
                           .arg(frame->GetImage() ? frame->GetImage()->GetImageID() : QStringLiteral("-"))
                           .arg(frame->GetImage() && frame->GetImage()->IsImageValid());
        out += QStringLiteral(" pictures %1").arg(product->ImgsAvailableList()->Count());
        return out;
    }

    // On the design step: the pictures in the frames, then a text typed into
    // a new text frame in place, kept when the design is completed.
    void placePicturesAndWriteText(const QString& text)
    {
        auto design = std::dynamic_pointer_cast<TCtrlDesignCard>(fWindow->ActiveStep());
        ASSERT_NE(design, nullptr);
        TTemplateProduct* product = WorkflowDataCard(fWindow.get())->getCurrentCardProduct();
        ASSERT_NE(product, nullptr);
        click(named(QStringLiteral("ButtonAutofill")));
        // One filled frame is enough here, since a design may have fewer frames than there are
        // pictures.
        ASSERT_TRUE(testsupport::waitFor([&]() { return filledFrames(product) > 0; }, 10000))
            << "message: " << shownMessage().toStdString() << " " << frameDump(product).toStdString();

        click(named(QStringLiteral("ButtonOptionsCategoryText")));
        QPlainTextEdit* memo = design->MemoText();
        ASSERT_TRUE(testsupport::waitFor([&]() { return memo && memo->isVisible(); }, 10000));
        // The text category must leave a text frame selected, since that is the frame the memo
        // writes to.
        ASSERT_NE(design->getFrameSelected(), nullptr);
        ASSERT_TRUE(design->getFrameSelected()->isText());
        // Selecting everything first makes the typed text replace whatever the memo holds;
        // cardTexts later compares the whole text.
        memo->selectAll();
        QTest::keyClicks(memo, text);
    }

    // Texts in page and frame order, empty ones included. Comparing the result with a one-entry
    // list therefore also proves that the product has no second text frame.
    static QStringList cardTexts(TTemplateProduct* product)
    {
        QStringList texts;
        for (TCustomizedPageBase* page : *product->GetPagesList())
            for (TCustomizedFrame* frame : *page->FramesList())
                if (frame->isText())
                    texts << frame->TextBloc()->Text();
        return texts;
    }
};

// The order holds one card throughout while its design is replaced twice. Replacing within format
// 201 keeps the 3 pictures but resets the quantity from 2 to 1; changing to format 202 keeps both
// the pictures and the quantity of 3.
TEST_F(CardRoadEndToEndTest, ThemeFormatDesignPicturesAndTextThenTheCardInTheCartReplacingEarlierDesigns)
{
    startFamily("ButtonHomeCards");
    ASSERT_TRUE(isOn("TCtrlProductChoiceCardGroups"));
    // The tiles may come after the step is shown, hence the wait. Comparing the full list also
    // proves that theme 101, which the designer-print road shows, is absent here.
    ASSERT_TRUE(testsupport::waitFor([&]() { return visibleThemes() == QStringList({"3", "7"}); }, 10000))
        << visibleThemes().join(',').toStdString();
    click(named(QStringLiteral("ButtonCardTheme7")));

    ASSERT_TRUE(isOn("TCtrlProductSizeCard"));
    auto* folded = named<TProductCardSizeButton>(QStringLiteral("ButtonCardSize_201"));
    ASSERT_NE(folded, nullptr);
    EXPECT_TRUE(folded->getDescription().contains(QStringLiteral("Both sides"))) << folded->getDescription().toStdString();
    EXPECT_TRUE(folded->getPriceTxt().startsWith(QStringLiteral("From "))) << folded->getPriceTxt().toStdString();
    click(folded);

    ASSERT_TRUE(isOn("TCtrlCardBackground"));
    // Theme 7 in English: the one design with a back picture fits the folded card.
    auto* design = named<TCardBackgroundButton>(QStringLiteral("ButtonCardBackground301"));
    ASSERT_NE(design, nullptr) << designNames().join(',').toStdString();
    // Checked after tile 301 was found, so that the absence does not merely mean the designs are
    // not there yet.
    EXPECT_EQ(named(QStringLiteral("ButtonCardBackground302"), 0), nullptr);
    chooseDesign(design);

    ASSERT_TRUE(isOn("TCtrlSelectImageCommon"));
    TTemplateProduct* card = WorkflowDataCard(fWindow.get())->getCurrentCardProduct();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->TplType(), TTemplateProduct::ClassicTemplate);
    EXPECT_EQ(card->Tirage()->Id(), 201);
    choosePictures(3);

    ASSERT_TRUE(isOn("TCtrlDesignCard"));
    QString title;
    fWindow->ActiveStep()->OnGetTopBarTitle(title);
    EXPECT_EQ(title, QStringLiteral("Edit Card"));
    EXPECT_EQ(named<QPushButton>(QStringLiteral("ButtonCompleteProduct"))->text(), QStringLiteral("Complete Card"));
    auto designStep = std::dynamic_pointer_cast<TCtrlDesignCard>(fWindow->ActiveStep());
    const int pages = designStep->pageCount();
    ASSERT_GE(pages, 1);
    try {
        // Indexes start at 0, so the page count is the first index out of range. With 2 pages the
        // call must throw "page index 2 not in range [0-1]"; the next line is reached only if it
        // does not throw.
        designStep->goToPageIndex(pages);
        ADD_FAILURE() << "a page past the last one was shown";
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TCtrlDesignCard.goToPageIndex: page index %1 not in range [0-%2]")
                                   .arg(pages)
                                   .arg(pages - 1));
    }
    // Another design of the same format: asked first, then the new card
    // takes the pictures of the one it replaces.
    TPrintOrder* order = fWindow->GetOrder();
    // A quantity other than 1, so that the check after the replacement can tell a new card from
    // the old one.
    card->SetQuantity(2);
    fWindow->goWorkflowStep(step("TCtrlCardBackground"), false);
    ASSERT_TRUE(isOn("TCtrlCardBackground"));
    // The tile is 301 again: choosing the design already in use also builds a new card and asks
    // first.
    chooseDesign(named<TCardBackgroundButton>(QStringLiteral("ButtonCardBackground301")), true);
    EXPECT_EQ(answer(QStringLiteral("Yes")), QStringLiteral("Do you want to delete the current card before creating the new one ?"));
    ASSERT_TRUE(isOn("TCtrlSelectImageCommon"));
    ASSERT_EQ(order->TemplatesProducts().Count(), 1);
    // Read anew from the order, because card still points to the product that was replaced.
    TTemplateProduct* again = order->TemplatesProducts().First();
    EXPECT_EQ(again->ImgsAvailableList()->Count(), 3);
    EXPECT_EQ(again->Quantity(), 1);

    // Another format: no question; the pictures and the copies move over.
    again->SetQuantity(3);
    fWindow->goWorkflowStep(step("TCtrlProductSizeCard"), false);
    ASSERT_TRUE(isOn("TCtrlProductSizeCard"));
    click(named(QStringLiteral("ButtonCardSize_202")));
    ASSERT_TRUE(isOn("TCtrlCardBackground"));
    chooseDesign(named<TCardBackgroundButton>(QStringLiteral("ButtonCardBackground301")));
    ASSERT_TRUE(isOn("TCtrlSelectImageCommon"));
    ASSERT_EQ(order->TemplatesProducts().Count(), 1);
    TTemplateProduct* flat = order->TemplatesProducts().First();
    EXPECT_EQ(flat->Tirage()->Id(), 202);
    EXPECT_EQ(flat->ImgsAvailableList()->Count(), 3);
    EXPECT_EQ(flat->Quantity(), 3);
    EXPECT_EQ(flat->GetPagesList()->Count(), 1) << "a flat card has its front only";
    // Clicked directly, not through choosePictures: the three pictures came with the card, and
    // adding more would spoil its exact count.
    click(named(QStringLiteral("btnSelectImageCommonPlaceOrder")));

    ASSERT_TRUE(isOn("TCtrlDesignCard"));
    placePicturesAndWriteText(QStringLiteral("Happy holidays"));
    click(named(QStringLiteral("ButtonCompleteProduct")));

    ASSERT_TRUE(isOn("TCtrlShoppingCart"));
    ASSERT_EQ(order->TemplatesProducts().Count(), 1);
    TTemplateProduct* inCart = order->TemplatesProducts().First();
    // The cart must hold the very object that was designed, not a copy.
    EXPECT_EQ(inCart, flat);
    EXPECT_GT(filledFrames(inCart), 0);
    EXPECT_EQ(cardTexts(inCart), QStringList{QStringLiteral("Happy holidays")});
}

// The same steps as for cards, entered from the other tile. What differs is the theme list, the
// template type and the wording on the design step.
TEST_F(CardRoadEndToEndTest, DesignerPrintRoadShowsOnlyItsThemesAndEndsInTheCart)
{
    startFamily("ButtonHomeDesignerPrints");
    ASSERT_TRUE(isOn("TCtrlProductChoiceCardGroups"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return visibleThemes() == QStringList({"101"}); }, 10000))
        << visibleThemes().join(',').toStdString();
    click(named(QStringLiteral("ButtonCardTheme101")));

    ASSERT_TRUE(isOn("TCtrlProductSizeCard"));
    auto* poster = named<TProductCardSizeButton>(QStringLiteral("ButtonCardSize_205"));
    ASSERT_NE(poster, nullptr);
    EXPECT_TRUE(poster->getDescription().contains(QStringLiteral("Single side")));
    click(poster);

    ASSERT_TRUE(isOn("TCtrlCardBackground"));
    chooseDesign(named<TCardBackgroundButton>(QStringLiteral("ButtonCardBackground321")));

    ASSERT_TRUE(isOn("TCtrlSelectImageCommon"));
    TTemplateProduct* print = WorkflowDataCard(fWindow.get())->getCurrentCardProduct();
    ASSERT_NE(print, nullptr);
    // The type follows from the road taken; the card road gives ClassicTemplate at this same step.
    EXPECT_EQ(print->TplType(), TTemplateProduct::DesignerPrint);
    choosePictures(2);

    ASSERT_TRUE(isOn("TCtrlDesignCard"));
    QString title;
    fWindow->ActiveStep()->OnGetTopBarTitle(title);
    EXPECT_EQ(title, QStringLiteral("Edit Designer Print"));
    EXPECT_EQ(named<QPushButton>(QStringLiteral("ButtonCompleteProduct"))->text(),
              QStringLiteral("Complete Designer Print"));
    // One page: neither paging button leads anywhere.
    EXPECT_FALSE(named<QPushButton>(QStringLiteral("ButtonNext"))->isEnabled());
    EXPECT_FALSE(named<QPushButton>(QStringLiteral("ButtonBack"))->isEnabled());
    placePicturesAndWriteText(QStringLiteral("Summer 2026"));
    click(named(QStringLiteral("ButtonCompleteProduct")));

    ASSERT_TRUE(isOn("TCtrlShoppingCart"));
    TPrintOrder* order = fWindow->GetOrder();
    ASSERT_EQ(order->TemplatesProducts().Count(), 1);
    TTemplateProduct* inCart = order->TemplatesProducts().First();
    EXPECT_TRUE(inCart->IsDesignerPrint());
    // The print was completed right after typing, so this also shows that the last text reaches
    // the product without leaving the memo first.
    EXPECT_EQ(cardTexts(inCart), QStringList{QStringLiteral("Summer 2026")});
}
