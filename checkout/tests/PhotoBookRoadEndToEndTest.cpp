// The photo-book road through the real main window against the demo shop,
// as a customer walks it after logging in: the Photo Books tile, the book
// size (the square book of 24 to 60 pages, described, so ordered from its
// information popup), its theme, "Multiple Photos Per Page", 25 demo
// pictures added at the picture selection with "Add Photos", the page count
// (front and back: steps of two), and the book overview with the book built
// and its double pages in the strip. Also a second book started while one is
// being made.
#include "RoadSupport.h"

#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/GammeFond2.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/products/AlbumProduct.h"
#include "design/DesignScreens.h"
#include "design/overview/OverviewAlbum.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "sources/disk/OrderImageFile.h"
#include "sources/folders/SourceFolders.h"
#include "sources/root/KDfsFolderRoot.h"
#include "steps/StepsScreens.h"
#include "steps/home/HomeButton.h"
#include "steps/photobook/CtrlAlbumPagesCount.h"
#include "steps/photobook/CtrlAlbumTheme.h"
#include "steps/photobook/CtrlProductSizeAlbum.h"
#include "steps/select/CtrlSelectImageCommon.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"
#include "widgets/dragdrop/DraggedImages.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include <memory>

class PhotoBookRoadEndToEndTest : public RoadTest {
protected:
    // Logged in, on the home screen, then the Photo Books tile.
    void startPhotoBooks()
    {
        ASSERT_NO_FATAL_FAILURE(loginToHome());
        ASSERT_NO_FATAL_FAILURE(homeTile("ButtonHomePhotoBooks"));
    }

    // The square book, ordered from its description.
    void chooseSquareBook()
    {
        click("ButtonAlbumSize_701");
        orderFromDescription();
    }

    // count demo pictures, as the picture selection takes them into the book.
    void addDemoPictures(TAlbumProduct* book, int count)
    {
        const QString folder = fPictures.filePath(QStringLiteral("demo"));
        QDir().mkpath(folder);
        for (int i = 1; i <= count; ++i) {
            const bool portrait = i % 4 == 0;
            QImage picture(portrait ? 400 : 600, portrait ? 600 : 400, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv((i * 29) % 360, 160, 210));
            const QString name = QStringLiteral("demo%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(picture.save(QDir(folder).filePath(name)));
            // The order keeps a picture it takes; one it has already (an
            // earlier book's) stays the caller's.
            auto demo = std::make_unique<TImageDemo>(QStringLiteral("demo:/") + name, QDir(folder).filePath(name));
            if (book->ImageUsedAdd(demo.get()) == demo.get())
                demo.release();
        }
        fWindow->orderChanged();
    }
};

TEST_F(PhotoBookRoadEndToEndTest, SizeThemeMultiplePhotosPicturesPageCountThenTheBuiltBook)
{
    ASSERT_NO_FATAL_FAILURE(startPhotoBooks());
    ASSERT_TRUE(isOn("TCtrlProductSizeAlbum")) << "the type step has no place on this road";

    // The square book varies from 24 to 60 pages, printed front and back.
    auto* square = named<TProductAlbumSizeButton>(QStringLiteral("ButtonAlbumSize_701"));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->getDescription(), QStringLiteral("From 24 to 60 pages\nPages front and back printed"));
    EXPECT_TRUE(square->getPriceTxt().startsWith(QStringLiteral("From "))) << square->getPriceTxt().toStdString();
    EXPECT_EQ(square->SubText(), QStringLiteral("Square photo book 20 x 20, hard cover"));
    ASSERT_NO_FATAL_FAILURE(chooseSquareBook());

    ASSERT_TRUE(isOn("TCtrlAlbumTheme"));
    TPrintOrder* order = fWindow->GetOrder();
    auto album = WorkflowDataAlbum(fWindow.get());
    ASSERT_EQ(order->AlbumsProducts().Count(), 1);
    TAlbumProduct* book = album->getCurrentAlbumProduct();
    ASSERT_EQ(book, order->AlbumsProducts()[0]);
    EXPECT_EQ(book->Album()->AlbumPhotographeId(), 701);
    ASSERT_NE(book->BackgroundRange(), nullptr);
    EXPECT_EQ(book->BackgroundRange()->Id(), 1) << "the book's default range";
    auto* theme = named<TBackgroundRangeButton>(QStringLiteral("ButtonAlbumTheme_1"));
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->getDescription(), QStringLiteral("Quiet tones"));
    EXPECT_EQ(named<QPushButton>(QStringLiteral("ButtonPagingMore"))->text(), QStringLiteral("More Themes"));
    click(theme);

    ASSERT_TRUE(isOn("TCtrlAlbumFramesPerPage"));
    auto* multi = named<TTileButton>(QStringLiteral("ButtonAlbumFramesPerPageMulti"));
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->getDescription(), QStringLiteral("Multiple Photos Per Page"));
    EXPECT_NE(named(QStringLiteral("ButtonAlbumFramesPerPageNone")), nullptr);
    click(multi);

    ASSERT_TRUE(isOn("TCtrlSelectImageCommon"));
    EXPECT_EQ(album->GetNbFramesPerPage(), TAlbumProduct::afpp_multi);
    EXPECT_TRUE(fWindow->getWorkflowStepVisible(step("TCtrlAlbumPagesCount"))) << "the book's page count varies";
    closeHintIfShown();
    // "Add Photos": 25 pictures of the demo folder, each one of the book's.
    const QStringList files = demoPictures(QStringLiteral("demo"), 25, QSize(1200, 800), 4);
    TDraggedFileSystemFiles::SetFileChooser([&](const QString&, const QString&) { return files; });
    click(named(QStringLiteral("btnSelectImageCommonAddPhoto")));
    ASSERT_TRUE(testsupport::waitFor([&]() { return altInfo() == QStringLiteral("25 Selected"); }, 30000))
        << altInfo().toStdString() << ", message: " << shownMessage().toStdString();
    EXPECT_EQ(book->ImgsAvailableList()->Count(), 25);
    // Once the whole set is in the list the help says the book can be made
    // now (the step beneath waits, Next on): its button goes on to the page
    // count.
    QPushButton* create = helpButton();
    ASSERT_NE(create, nullptr);
    auto* next = named<QPushButton>(QStringLiteral("btnSelectImageCommonPlaceOrder"));
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->testAttribute(Qt::WA_ForceDisabled)) << "Next is on with the pictures chosen";
    click(create);

    ASSERT_TRUE(isOn("TCtrlAlbumPagesCount"));
    auto* slider = named<QSlider>(QStringLiteral("TrackBarAlbumPages"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), 24);
    EXPECT_EQ(slider->maximum(), 60);
    EXPECT_EQ(slider->singleStep(), 2) << "printed front and back";
    EXPECT_EQ(named<QLabel>(QStringLiteral("LabelAlbumPagesSelImgValue"))->text(), QStringLiteral("25"));
    EXPECT_EQ(named<QLabel>(QStringLiteral("LabelAlbumPagesMinPages"))->text(), QStringLiteral("Minimum\n24 pages"));
    EXPECT_EQ(named<QLabel>(QStringLiteral("LabelAlbumPagesMaxPages"))->text(), QStringLiteral("Maximum\n60 pages"));
    auto* price = named<QLabel>(QStringLiteral("LabelAlbumPagesPriceValue"));
    EXPECT_TRUE(price->text().contains(QStringLiteral("0.00"))) << "no extra page at the minimum: " << price->text().toStdString();
    // An odd count comes back even, and the slider follows.
    slider->setValue(29);
    EXPECT_EQ(album->GetNbPagesForBuid(), 30);
    EXPECT_EQ(slider->value(), 30);
    EXPECT_EQ(named<QLabel>(QStringLiteral("LabelAlbumPagesPagesValue"))->text(), QStringLiteral("30"));
    EXPECT_TRUE(price->text().contains(QStringLiteral("5.40"))) << "6 extra pages at 0.90: " << price->text().toStdString();
    EXPECT_FALSE(present(QStringLiteral("LayoutAlbumPagesRowWarn"))->isVisible()) << "25 pictures fit in 30 pages";
    fWindow->goWorkflowNext(false);

    ASSERT_TRUE(isOn("TCtrlOverviewAlbum"));
    // The overview builds the book when it opens and shows its double pages.
    EXPECT_TRUE(album->isAlbumBuilt());
    ASSERT_EQ(order->AlbumsProducts().Count(), 1);
    const int pages = book->GetPagesList()->Count();
    EXPECT_GE(pages, 30);
    auto overview = std::dynamic_pointer_cast<TCtrlOverviewAlbum>(fWindow->ActiveStep());
    ASSERT_NE(overview, nullptr);
    ASSERT_NE(overview->AlbumOverviewList(), nullptr);
    EXPECT_EQ(overview->AlbumOverviewList()->Items().size(), static_cast<std::size_t>(pages / 2 + 1))
        << "front cover alone, double pages, back cover alone";
    QSet<TOrderImageBase*> chosen;
    for (TOrderImageBase* picture : *book->ImgsAvailableList())
        chosen.insert(picture);
    QSet<TOrderImageBase*> placed;
    for (TCustomizedPageBase* page : *book->GetPagesList())
        for (TCustomizedFrame* frame : page->GetFrames())
            if (chosen.contains(frame->GetImage()))
                placed.insert(frame->GetImage());
    EXPECT_EQ(placed.size(), 25) << "every picture placed in the book, of " << book->GetPagesList()->Count() << " pages";
    EXPECT_EQ(book->ImgsAvailableList()->Count(), 25);
}

TEST_F(PhotoBookRoadEndToEndTest, ASecondBookAsksFirstAndYesReplacesTheBookKeepingItsPictures)
{
    ASSERT_NO_FATAL_FAILURE(startPhotoBooks());
    ASSERT_TRUE(isOn("TCtrlProductSizeAlbum"));
    ASSERT_NO_FATAL_FAILURE(chooseSquareBook());
    ASSERT_TRUE(isOn("TCtrlAlbumTheme"));
    auto album = WorkflowDataAlbum(fWindow.get());
    TAlbumProduct* first = album->getCurrentAlbumProduct();
    ASSERT_NE(first, nullptr);
    addDemoPictures(first, 3);
    // Built, as the overview leaves it: a book the order keeps.
    album->SetNbFramesPerPage(TAlbumProduct::afpp_multi);
    album->BuildAlbumIfEmpty();
    ASSERT_GT(first->GetPagesList()->Count(), 0);

    // The same model again: still a question.
    fWindow->goWorkflowPrevious(false);
    ASSERT_TRUE(isOn("TCtrlProductSizeAlbum"));
    click(named(QStringLiteral("ButtonAlbumSize_701")));
    click(named<QPushButton>(QStringLiteral("ButtonPopupProductInfoOrder")));
    ASSERT_TRUE(testsupport::waitFor([&]() {
        return shownMessage() == QStringLiteral("Do you want to delete the current book before creating the new one ?");
    }, 10000)) << shownMessage().toStdString();
    answer(QStringLiteral("No"));
    ASSERT_TRUE(isOn("TCtrlAlbumTheme"));
    EXPECT_EQ(fWindow->GetOrder()->AlbumsProducts().Count(), 2) << "No keeps the first book in the order";
    TAlbumProduct* second = album->getCurrentAlbumProduct();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->ImgsAvailableList()->Count(), 0);

    fWindow->goWorkflowPrevious(false);
    ASSERT_TRUE(isOn("TCtrlProductSizeAlbum"));
    addDemoPictures(second, 2);
    click(named(QStringLiteral("ButtonAlbumSize_701")));
    click(named<QPushButton>(QStringLiteral("ButtonPopupProductInfoOrder")));
    answer(QStringLiteral("Yes"));
    ASSERT_TRUE(isOn("TCtrlAlbumTheme"));
    EXPECT_EQ(fWindow->GetOrder()->AlbumsProducts().Count(), 2) << "Yes replaces the current book";
    TAlbumProduct* third = album->getCurrentAlbumProduct();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->ImgsAvailableList()->Count(), 2) << "the replaced book's pictures go to the new one";
    EXPECT_EQ(fWindow->GetOrder()->AlbumsProducts()[0], first);
    EXPECT_EQ(fWindow->GetOrder()->AlbumsProducts()[1], third);
}
