// The print selection list against the demo shop's print catalogue: the tap
// rule, the quantity buttons and their limits, a picture printed in another
// product of the current choice, a picture fed twice, the warnings, "Print
// All" / "Print None" with one order change each, the editor's moves from
// print to print, and the crop check's tiles.
#include "StepsTestSupport.h"

#include "interfaces/records/Channel2.h"
#include "order/prints/ImageTirageData.h"
#include "order/prints/ImageTirageGroupData.h"
#include "order/products/TirageProduct.h"
#include "steps/print/CtrlPrintCropCheck.h"
#include "steps/select/CtrlSelectImagePrint.h"
#include "steps/select/KDguiVarSizeListViewPrintImgSel.h"
#include "steps/workflow/WorkflowDataPrint.h"
#include "testsupport/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

// Clicks and feeds a real print selection list and checks what reaches the order. The fixture
// prepares an order with two print products, then makeList puts a list in a scroll area, feed
// hands it pictures and settle runs its timer until the tiles are built. Tests act through the
// items or their tile controls and read the result in three places: the item's TirageData, the
// counts of the shared workflow data, and orderChanges. The order of calls matters: items exist
// only after feed, and a control can be looked up only once its tile is on show.
class PrintSelectionListTest : public StepsCatalogTest {
protected:
    void SetUp() override
    {
        StepsCatalogTest::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failed base SetUp still
        // returns here. Without this check the lines below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        steps->fWorkflowType = TWorkflowPrint;
        // Tests compare this counter before and after an action, so that a bulk action that
        // reports each picture separately is noticed.
        steps->onOrderChanged = [this] { ++orderChanges; };
        // At 250 dpi a 10 x 15 cm print needs about 984 x 1476 pixels. The 1800 x 1200 pictures of
        // photos() pass that, a 400 x 300 one does not.
        shop.SetResolutionDpi(250);
        steps->fPhotographer = &shop;
        data = WorkflowDataPrint(steps.get());
        product = order->TirageProductAdd(steps->GetWebSvcPrintProducts()->findById(101), 1);
        other = order->TirageProductAdd(steps->GetWebSvcPrintProducts()->findById(103), 1);
        // Making each product current in turn puts both into the choice. The order counts:
        // `product` comes last and so stays the current one, which the tests rely on.
        data->setCurrentPrintProduct(other);
        data->setCurrentPrintProduct(product);
    }

    void TearDown() override
    {
        // The list goes first, while the order and the steps it works with still exist. A test
        // that made no list leaves a null pointer here, and deleting that does nothing.
        delete scroll;
        // The order frees the pictures it took.
        if (order)
            for (TOrderImageBase* img : order->usedImagesList())
                adopt(img);
        // The data was built on the raw steps pointer, so the fixture lets go of it before the
        // base class takes the steps down.
        data.reset();
        StepsCatalogTest::TearDown();
    }

    // Built from an empty shared_ptr, the result points at the steps but owns nothing. Dropping
    // the last copy never deletes them, and the steps must outlive whoever holds it.
    std::shared_ptr<IMainFrame> main() { return std::shared_ptr<IMainFrame>(std::shared_ptr<IMainFrame>(), steps.get()); }

    // The type parameter lets the crop check's list run in the same frame. The scroll area is kept
    // in the fixture for TearDown, so a test that calls this twice must delete the first area
    // itself.
    template <class TList = TKDguiVarSizeListViewPrintImgSel>
    TList* makeList()
    {
        scroll = new QScrollArea;
        scroll->resize(900, 700);
        auto* made = new TList(main(), nullptr);
        made->attachToScrollArea(scroll);
        // A child widget counts as visible only when its parents are shown, and controlOf looks
        // for visible controls only.
        scroll->show();
        return made;
    }

    // Camera-sized pictures (good enough for 10 x 15) of two days.
    std::vector<TOrderImageBase*> photos(int count)
    {
        std::vector<TOrderImageBase*> list;
        for (int i = 1; i <= count; ++i) {
            // Two digits with a leading zero, cam01 to cam12, keep the names in feed order when
            // they are sorted as text.
            const QString name = QStringLiteral("cam%1").arg(i, 2, 10, QLatin1Char('0'));
            // Steps of 30 degrees give up to twelve pictures a hue of their own; the twelfth wraps
            // round to 0.
            const QString path = picture(name, 1800, 1200, QColor::fromHsv(i * 30 % 360, 150, 200));
            list.push_back(keep(new TOrderImageFile(QStringLiteral("disk:/pictures/") + name + QStringLiteral(".png"), path)));
        }
        return list;
    }

    // Runs one whole feed in the order the list expects: start, reset with the grouping, the
    // pictures, end. It settles the list too, so the caller can use the items at once. With the
    // default grouping, the folder index follows the position in `pictures`.
    void feed(TKDguiVarSizeListViewPrintImgSel* list, const std::vector<TOrderImageBase*>& pictures,
              TPhotoSourceGroupBy groupBy = TPhotoSourceGroupBy::psgb_addOrder)
    {
        list->ImageFeedStart();
        list->ImageFeedReset(groupBy);
        for (TOrderImageBase* img : pictures)
            list->ImageFeed(nullptr, img);
        list->ImageFeedEnd();
        settle(list);
    }

    // The list does its work in timer steps. Calling onTimer by hand, with the event loop run in
    // between, gets it done without waiting for real time; the fixed number of rounds means that a
    // list that never finishes fails a check instead of hanging.
    void settle(TKDguiVarSizeListViewPrintImgSel* list)
    {
        for (int i = 0; i < 30; ++i) {
            list->onTimer();
            QApplication::processEvents();
        }
    }

    // A folder stands for one picture. Its main item shows the print in the current product and
    // exists without one too; prints in other products of the choice are further items of the same
    // folder.
    TKDguiVarSizePrintImg* mainItem(TKDguiVarSizeListViewPrintImgSel* list, size_t index)
    {
        return list->PictureFolders().at(index)->MainItem();
    }

    // Returns null when no visible control shows the item, so callers assert on the result before
    // using it. Call settle after a change that may build or swap controls.
    TKDguiVarSizeListViewPrintCtrlImg* controlOf(TKDguiVarSizeListViewPrintImgSel* list, TKDguiVarSizePrintImg* item)
    {
        for (auto* control : list->findChildren<TKDguiVarSizeListViewPrintCtrlImg*>())
            if (control->isVisible() && control->Item() == item)
                return control;
        return nullptr;
    }

    std::shared_ptr<TWorkflowDataProductPrintImpl> data;
    TTirageProduct* product = nullptr;
    TTirageProduct* other = nullptr;
    QScrollArea* scroll = nullptr;
    int orderChanges = 0;
    // The steps hold the address of this member, which stays valid through TearDown because
    // members are destroyed only afterwards.
    Photographe2 shop;
};

TEST_F(PrintSelectionListTest, ATapAddsOnePrintAndASecondTapOnTheCurrentPictureNone)
{
    auto* list = makeList();
    feed(list, photos(2));
    TKDguiVarSizePrintImg* item = mainItem(list, 0);
    ASSERT_NE(item, nullptr);
    // Null means that the picture has no print in the item's product; there is no print record
    // with quantity 0.
    EXPECT_EQ(item->TirageData(), nullptr);
    item->Click();
    ASSERT_NE(item->TirageData(), nullptr);
    EXPECT_EQ(item->TirageData()->Quantity(), 1);
    EXPECT_EQ(item->TirageData()->Product(), product);
    EXPECT_EQ(data->ImageSelectedCount(), 1);
    EXPECT_EQ(orderChanges, 1);
    EXPECT_TRUE(item->GetCurrent());
    // The first tap made the item current, so this one meets a current picture that has its print:
    // the count stays at 1 and no order change is reported.
    item->Click();
    EXPECT_EQ(data->ImageSelectedCount(), 1) << "the current picture keeps its one print";
    EXPECT_EQ(orderChanges, 1);
}

TEST_F(PrintSelectionListTest, PlusStopsAt9999AndMinusAtOneTakesThePrintBack)
{
    auto* list = makeList();
    feed(list, photos(1));
    TKDguiVarSizePrintImg* item = mainItem(list, 0);
    item->Click();
    // The control is looked up only after the tap has been worked through, since its buttons
    // depend on the print that now exists.
    settle(list);
    TKDguiVarSizeListViewPrintCtrlImg* control = controlOf(list, item);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->BtnMore()->isVisible());
    QTest::mouseClick(control->BtnMore(), Qt::LeftButton);
    EXPECT_EQ(item->TirageData()->Quantity(), 2);
    EXPECT_EQ(control->qtyText(), QStringLiteral("2 prints"));
    EXPECT_EQ(control->titleText(), product->ProductShortLabel());

    // Starting one below the limit, a single click reaches it and has to disable the button.
    item->TirageData()->SetQuantity(PrintQuantityMax - 1);
    QTest::mouseClick(control->BtnMore(), Qt::LeftButton);
    EXPECT_EQ(item->TirageData()->Quantity(), PrintQuantityMax);
    EXPECT_FALSE(control->BtnMore()->isEnabled());
    // A disabled button ignores mouse clicks, so the handler is called directly to show that it
    // keeps the limit by itself.
    control->onBtnMore();
    EXPECT_EQ(item->TirageData()->Quantity(), PrintQuantityMax);

    // Set before the counter is read, so that the difference below belongs to the click on minus
    // alone.
    item->TirageData()->SetQuantity(1);
    const int changes = orderChanges;
    QTest::mouseClick(control->BtnLess(), Qt::LeftButton);
    // Taking back the last print removes the record itself. A pointer from TirageData must
    // therefore not be kept across a click on minus.
    EXPECT_EQ(item->TirageData(), nullptr);
    EXPECT_FALSE(data->HasImageSelected());
    EXPECT_EQ(orderChanges, changes + 1);
    EXPECT_FALSE(control->BtnLess()->isVisible()) << "the tile is back to unprinted";
    EXPECT_FALSE(control->qtyBarVisible());
}

TEST_F(PrintSelectionListTest, APicturePrintedInAnotherProductOfTheChoiceShowsASecondTile)
{
    std::vector<TOrderImageBase*> pictures = photos(1);
    // The print exists before the list is fed, so the second tile has to come from the feed and
    // not from a tap.
    TOrderImageBase* kept = other->ImageUsedAdd(pictures[0]);
    ASSERT_EQ(kept, pictures[0]);
    auto* list = makeList();
    feed(list, pictures);
    settle(list);
    TKDguiVarSizePrintFolder* folder = list->PictureFolders().at(0);
    // The folder's main item is not among the numbered ones; "01" is the first extra tile. If it
    // is missing, the cast gives null and the assertion below reports it.
    auto* extra = dynamic_cast<TKDguiVarSizePrintImg*>(folder->itemByPath(QStringLiteral("01"), vf_optional).get());
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->Product(), other);
    ASSERT_NE(extra->TirageData(), nullptr);
    EXPECT_EQ(folder->MainItem()->TirageData(), nullptr) << "not printed in the current product";
    TKDguiVarSizeListViewPrintCtrlImg* control = controlOf(list, extra);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->titleText(), other->ProductShortLabel());

    // The other product's print goes: so does its tile.
    other->TirageDel(steps.get(), extra->TirageData(), true);
    // The folder has to be told after the print is gone. It then marks the tile as deleted without
    // freeing it at once, which is why `extra` can still be asked.
    folder->currentImageDataDestroyed();
    EXPECT_TRUE(extra->ImgDeleted());
}

TEST_F(PrintSelectionListTest, APictureFedTwiceGivesOneTile)
{
    std::vector<TOrderImageBase*> pictures = photos(2);
    for (TPhotoSourceGroupBy groupBy : {TPhotoSourceGroupBy::psgb_date, TPhotoSourceGroupBy::psgb_filename}) {
        auto* list = makeList();
        // Three feeds of two pictures: the repeated first one must find its existing folder,
        // whichever grouping is used.
        feed(list, {pictures[0], pictures[1], pictures[0]}, groupBy);
        EXPECT_EQ(list->PictureFolders().size(), 2u);
        // makeList overwrites the pointer in the next round, so this area is deleted here and set
        // to null, which also keeps TearDown from deleting it again.
        delete scroll;
        scroll = nullptr;
    }
}

TEST_F(PrintSelectionListTest, WarningsForADateImprintWithoutDateAndForAPoorResolution)
{
    std::vector<TOrderImageBase*> pictures = photos(1);
    pictures.push_back(keep(new TOrderImageFile(QStringLiteral("disk:/pictures/tiny.png"),
                                                picture(QStringLiteral("tiny"), 400, 300, Qt::red))));
    auto* list = makeList();
    feed(list, pictures);
    TKDguiVarSizePrintImg* good = mainItem(list, 0);
    TKDguiVarSizePrintImg* tiny = mainItem(list, 1);
    good->printSelect(product);
    tiny->printSelect(product);
    // The channel prints at the shop's full resolution.
    Channel2* channel = steps->GetWebSvcChannels()->byId(good->TirageData()->GetImageChannelId());
    ASSERT_NE(channel, nullptr);
    channel->SetTauxReduction(100);
    settle(list);
    ASSERT_NE(tiny->TirageData(), nullptr);
    auto* goodTile = controlOf(list, good);
    auto* tinyTile = controlOf(list, tiny);
    ASSERT_TRUE(goodTile && tinyTile);
    // The good picture warns only when dates are to be printed, as it has no shooting date. The
    // tiny one warns in both rows.
    const struct {
        TPrintOrder::TPrintDateFormat dates;
        bool goodWarns;
    } cases[] = {{TPrintOrder::pdWithout, false}, {TPrintOrder::pdWithDate, true}};
    for (const auto& c : cases) {
        // No settle follows, so the tiles must work out the warning from the order's present
        // setting when asked.
        order->SetPrintDateFormat(c.dates);
        EXPECT_EQ(goodTile->hasImageWarning(), c.goodWarns) << "no shooting date, dates " << c.dates;
        EXPECT_TRUE(tinyTile->hasImageWarning()) << "poor resolution warns whatever the dates";
    }
    QString shown;
    steps->onShowWarning = [&](const QString& text) { shown = text; };
    // The loop ends with dates switched on. The tiny picture's text must still open with the
    // resolution, and the good one has a reason to warn at all only in this state.
    tinyTile->imageWarnClick();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The resolution of the image is too small"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Size: 400 x 300"))) << shown.toStdString();
    goodTile->imageWarnClick();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The image source has no taken date"))) << shown.toStdString();
}

TEST_F(PrintSelectionListTest, PrintAllAndPrintNoneChangeTheOrderOnce)
{
    auto* list = makeList();
    feed(list, photos(12), TPhotoSourceGroupBy::psgb_date);
    mainItem(list, 3)->printSelect(product);
    mainItem(list, 3)->TirageData()->SetQuantity(4);
    // The preparation above changed the order as well; from here on only the two bulk actions
    // count.
    orderChanges = 0;
    list->printSelectAll(product);
    EXPECT_EQ(data->ImageSelectedCount(), 11 + 4) << "only pictures without a print get one";
    EXPECT_EQ(orderChanges, 1);
    // The list's own counter is not touched by the reset above: the single printSelect and "Print
    // All" make 2.
    EXPECT_EQ(list->OrderChangedCount(), 2);
    list->printSelectNone(product);
    EXPECT_FALSE(data->HasImageSelected()) << "whatever their quantity";
    EXPECT_EQ(orderChanges, 2);
}

TEST_F(PrintSelectionListTest, EditorMovesSkipUnprintedPicturesAcrossDays)
{
    std::vector<TOrderImageBase*> pictures = photos(4);
    auto* list = makeList();
    // One picture a day (the files' dates are today's: give each its own folder).
    feed(list, pictures, TPhotoSourceGroupBy::psgb_filename);
    // Pictures 0 and 2 are printed in the current product, 1 not at all and 3 only in the other
    // one. Going forward from 0 must land on 2 and end there; going back from 2 must return to 0.
    mainItem(list, 0)->printSelect(product);
    mainItem(list, 2)->printSelect(product);
    mainItem(list, 3)->printSelect(other);
    TKDguiVarSizePrintImg* first = mainItem(list, 0);
    EXPECT_FALSE(first->hasPreviousImageData());
    ASSERT_TRUE(first->hasNextImageData());
    first->goNextImageData();
    EXPECT_EQ(list->CurrentPrintItem(), mainItem(list, 2)) << "the unprinted picture is skipped";
    EXPECT_FALSE(mainItem(list, 2)->hasNextImageData()) << "a print of another product is not visited";
    mainItem(list, 2)->goPreviousImageData();
    EXPECT_EQ(list->CurrentPrintItem(), first);
}

TEST_F(PrintSelectionListTest, TheCropCheckListsEachPictureOnceWithAllItsPrints)
{
    std::vector<TOrderImageBase*> pictures = photos(2);
    TTirageProduct* third = order->TirageProductAdd(steps->GetWebSvcPrintProducts()->findById(105), 1);
    // As in SetUp, the third product joins the choice by being current once, then `product` takes
    // its place again.
    data->setCurrentPrintProduct(third);
    data->setCurrentPrintProduct(product);
    for (TTirageProduct* p : {product, other, third})
        p->ImageUsedAdd(pictures[0]);
    product->ImageUsedAdd(pictures[1]);

    auto* list = makeList<TKDguiVarSizeListViewPrintImgCrop>();
    // The pictures offered are each picture once, at its first print.
    std::vector<TOrderImageBase*> offered;
    // `product` yields both pictures; `other` and `third` yield the first one again, which the
    // search drops. Four prints thus give two offered pictures.
    for (TTirageProduct* p : {product, other, third}) {
        auto prints = p->ImgsDataList();
        for (int i = 0; i < prints->GetCount(); ++i)
            if (std::find(offered.begin(), offered.end(), prints->GetItem(i)->GetImage()) == offered.end())
                offered.push_back(prints->GetItem(i)->GetImage());
    }
    ASSERT_EQ(offered.size(), 2u);
    TCtrlPrintCropCheck::feedPrints(list, offered, TPhotoSourceGroupBy::psgb_addOrder);
    settle(list);
    ASSERT_EQ(list->PictureFolders().size(), 2u);
    int tiles = 0;
    // Counts only live tiles that have a print: the main item for `product` and one extra each for
    // `other` and `third`, 3 in all.
    for (const IKDguiVarSizeItemBasePtr& child : list->PictureFolders().at(0)->Enum())
        if (auto* item = dynamic_cast<TKDguiVarSizePrintImg*>(child.get()); item && !item->ImgDeleted())
            tiles += item->TirageData() ? 1 : 0;
    EXPECT_EQ(tiles, 3);
    // A tap never adds a print in the crop check.
    TKDguiVarSizePrintImg* second = list->PictureFolders().at(1)->MainItem();
    const int before = data->ImageSelectedCount();
    second->Click();
    EXPECT_EQ(data->ImageSelectedCount(), before);
}

// The picture editor opens from a current print; without one its moves
// have nothing to go from.
TEST_F(PrintSelectionListTest, EditorMovesWithoutACurrentPrintRaiseTheStepsText)
{
    // Both steps are created without a parent widget and never opened, so neither has a current
    // print.
    auto selection = ctrlCreate<TCtrlSelectImagePrint>(steps.get(), nullptr);
    auto crop = ctrlCreate<TCtrlPrintCropCheck>(steps.get(), nullptr);
    const struct {
        ICtrlImageEditor* editor;
        const char* step;
    } hosts[] = {{selection.get(), "TCtrlSelectImagePrint"}, {crop.get(), "TCtrlPrintCropCheck"}};
    for (const auto& host : hosts) {
        // Each name serves both the failure text and the expected message, so it must match the
        // method called beside it.
        const std::pair<const char*, std::function<void()>> moves[] = {
            {"goNextImageData", [&] { host.editor->goNextImageData(); }},
            {"goPreviousImageData", [&] { host.editor->goPreviousImageData(); }},
            {"hasNextImageData", [&] { host.editor->hasNextImageData(); }},
            {"hasPreviousImageData", [&] { host.editor->hasPreviousImageData(); }},
        };
        for (const auto& [name, move] : moves) {
            try {
                move();
                // Reached only when the move did not raise. The failure is not fatal, so the
                // remaining moves and the second step are still checked.
                ADD_FAILURE() << host.step << "." << name << " did not raise";
            } catch (const EappBase& e) {
                // For the first pair this expects "TCtrlSelectImagePrint.goNextImageData: no
                // current image".
                EXPECT_EQ(e.Message(), QStringLiteral("%1.%2: no current image").arg(QLatin1String(host.step), QLatin1String(name)));
            }
        }
        // What only reads or tells answers nothing without a current print.
        EXPECT_EQ(host.editor->getCurrentImageData(), nullptr);
        EXPECT_EQ(host.editor->getCurrentOrderImg(), nullptr);
        // These two have no result to compare; an exception from either would fail the test.
        host.editor->currentImageDataChanged();
        host.editor->currentImageQtyChanged();
    }
}
