// Galleries: page models drawn as miniature layouts, the border gallery's
// selection and its pictures from the bitmap cache. The entries come from a
// small fixture standing for the shop's catalogue.

#include "GalleryTestSupport.h"
#include "PictureTestSupport.h"

#include "order/albums/AlbumSize.h"
#include "order/catalog/PageModeleQDR.h"
#include "order/images/OrderImageBase.h"
#include "widgets/galleries/Galleries.h"

#include <QDir>
#include <QVBoxLayout>

#include <array>

#include <gtest/gtest.h>

namespace {

using TBorderPicture = TGalleryPicture;

// Serves both galleries from one set of entries: it answers their questions by index or as a list
// and records what they report, in order.
struct TGalleryScreen : IQDRguiClipartFrameNotif, IQDRguiPageModelNotif {
    std::shared_ptr<TWidgetsFakeMainFrame> main = std::make_shared<TWidgetsFakeMainFrame>();
    std::shared_ptr<TFakeMainBitmapCache> cache = std::make_shared<TFakeMainBitmapCache>();
    // The screen owns the pictures; galleries, cache and clipart entries only point to them.
    std::vector<std::unique_ptr<TBorderPicture>> borders;
    std::vector<TOrderImageBase*> reported;
    // The models below point to these three sizes. Declared earlier, the sizes are still there
    // when the models are destroyed.
    TAlbumSize landscape{300, 200};
    TAlbumSize square{200, 200};
    TAlbumSize portrait{200, 300};
    std::vector<std::unique_ptr<PageModeleQDR>> models;
    std::vector<PageModeleQDR*> chosen;

    TGalleryScreen()
    {
        main->SetBitmapCache(cache);
        const QColor colours[] = {QColor(0x8a, 0x6f, 0xc4), QColor(0xd9, 0x8c, 0x3f), QColor(0x3d, 0xa5, 0xa8)};
        // Five borders take turns with three colours, so border3 looks like border0, but
        // neighbours in a row always differ.
        for (int i = 0; i < 5; ++i)
            borders.push_back(std::make_unique<TBorderPicture>(QStringLiteral("border%1").arg(i), colours[i % 3]));
        // Frames are x, y, width and height in the units of the page size. Here the first fills
        // the left half, 0 to 150 of 300, and the others start at 160, which leaves a white gap of
        // 10 that a test looks for.
        addModel(landscape, {{0, 0, 150, 200}, {160, 10, 130, 85}, {160, 105, 130, 85}});
        addModel(square, {{10, 10, 180, 180}});
        addModel(portrait, {{10, 10, 180, 135}, {10, 155, 180, 135}});
    }
    ~TGalleryScreen() { main->SetBitmapCache(nullptr); }
    // The model keeps the address of the size, so it has to be a member of the screen and not a
    // temporary.
    void addModel(TAlbumSize& size, std::initializer_list<std::array<int, 4>> frames)
    {
        auto model = std::make_unique<PageModeleQDR>();
        model->Parent = &size;
        for (const auto& f : frames) {
            auto* frame = new PageModelFrameQDR;
            frame->X = f[0];
            frame->Y = f[1];
            frame->Largeur = f[2];
            frame->Hauteur = f[3];
            model->Cadres().Add(frame);
        }
        models.push_back(std::move(model));
    }
    // The cache builds every border picture in its colour.
    void buildBorders()
    {
        for (auto& [key, entry] : cache->entries)
            if (!entry->loaded) {
                // The casts are unchecked, so this may run only while the cache holds nothing but
                // borders of this screen.
                entry->complete(static_cast<TBorderPicture*>(static_cast<TOrderImageBase*>(std::get<0>(key)))->render());
            }
    }

    std::shared_ptr<IMainFrame> mainFrame() override { return main; }
    TThreadTaskQueueBase* bitmapTaskQueue() override { return nullptr; }
    TOrderImageBase* getBorderImageByIndice(int index) override
    {
        return index >= 0 && index < int(borders.size()) ? borders[size_t(index)].get() : nullptr;
    }
    void onBorderImageSelectedChanged(TQDRguiClipartFrame*, TOrderImageBase* picture) override
    {
        // Null is recorded too: it is how the gallery reports that the selection was cleared.
        reported.push_back(picture);
    }
    std::vector<TOrderImageBase*> getBorderImageList() override
    {
        std::vector<TOrderImageBase*> list;
        for (auto& b : borders)
            list.push_back(b.get());
        return list;
    }
    QObject* getFrameSelected() override { return nullptr; }
    void onPageModelSelectedChanged(TQDRguiPageModel*, PageModeleQDR* model, bool) override { chosen.push_back(model); }
    PageModeleQDR* getAlbumPageModelByIndice(int index) override
    {
        return index >= 0 && index < int(models.size()) ? models[size_t(index)].get() : nullptr;
    }
    std::vector<PageModeleQDR*> getAlbumPageModelList() override
    {
        std::vector<PageModeleQDR*> list;
        for (auto& m : models)
            list.push_back(m.get());
        return list;
    }
};

template <class G>
struct TInBox {
    // Owns the gallery once it is set, so in the tests the gallery goes before the screen, which
    // is declared earlier.
    QScrollArea box;
    G* gallery;
    explicit TInBox(G* g, QSize size = QSize(400, 400)) : gallery(g)
    {
        box.setWidgetResizable(true);
        // With the frame gone, all 400 pixels of width are left for cells, so three columns of 130
        // fit. The fixed click points of the tests depend on that.
        box.setFrameShape(QFrame::NoFrame);
        box.setWidget(g);
        box.resize(size);
        box.show();
        g->contentCountChanged();
        QCoreApplication::processEvents();
    }
};

} // namespace

// The longer side of a page is scaled to 100. A page of 300 by 200 becomes 100 by 66.667 and one
// of 200 by 300 becomes 66.667 by 100, both centred on (65, 65) in the cell.
TEST(Galleries, PageModelsAreDrawnToScale)
{
    const QRectF cell(0, 0, 130, 165);
    TGalleryScreen screen;
    double k = 0;
    const QRectF wide = TQDRguiPageModel::pageRectInCell(cell, *screen.models[0], &k);
    EXPECT_DOUBLE_EQ(wide.width(), 100);
    EXPECT_NEAR(wide.height(), 66.667, 1e-3);
    EXPECT_NEAR(wide.center().x(), 65, 1e-9);
    EXPECT_NEAR(wide.center().y(), 65, 1e-9);
    EXPECT_EQ(TQDRguiPageModel::pageRectInCell(cell, *screen.models[1]), QRectF(15, 15, 100, 100));
    const QRectF tall = TQDRguiPageModel::pageRectInCell(cell, *screen.models[2]);
    EXPECT_NEAR(tall.width(), 66.667, 1e-3);
    EXPECT_DOUBLE_EQ(tall.height(), 100);

    auto* gallery = new TQDRguiPageModel(&screen);
    TInBox<TQDRguiPageModel> box(gallery);
    // The first page covers x from 15 to 115 and y from about 31.7 to 98.3 at a third of its size.
    // Pixel (20, 40) is page point (15, 25), inside the first frame; (66, 45) is (153, 40), in the
    // gap between 150 and 160; y 28 lies above the page.
    const QImage shot = gallery->grab().toImage();
    EXPECT_EQ(shot.pixelColor(20, 40), QColor(0xD3, 0xD3, 0xD3)); // a frame of the first model
    EXPECT_EQ(shot.pixelColor(66, 45), QColor(Qt::white));        // the page between its frames
    EXPECT_EQ(shot.pixelColor(65, 28), QColor(0xD3, 0xD3, 0xD3)); // the box above the page
    // The point (190, 60) lies in the second cell, which runs from 130 to 260.
    QTest::mouseClick(gallery, Qt::LeftButton, {}, QPoint(130 + 60, 60));
    EXPECT_EQ(screen.chosen, std::vector<PageModeleQDR*>{screen.models[1].get()});
}

TEST(Galleries, BorderTapSelectsAndTapsAgainToClear)
{
    TGalleryScreen screen;
    auto* gallery = new TQDRguiClipartFrame(&screen);
    TInBox<TQDRguiClipartFrame> box(gallery);
    QTest::mouseClick(gallery, Qt::LeftButton, {}, QPoint(130 + 60, 60));
    EXPECT_EQ(gallery->selected(), screen.borders[1].get());
    QTest::mouseClick(gallery, Qt::LeftButton, {}, QPoint(130 + 60, 60));
    EXPECT_EQ(gallery->selected(), nullptr);
    // The second tap on the same border is reported as well, with null in place of a picture.
    EXPECT_EQ(screen.reported, (std::vector<TOrderImageBase*>{screen.borders[1].get(), nullptr}));
    // A picture that is not ready is not chosen.
    screen.borders[2]->ready = false;
    QTest::mouseClick(gallery, Qt::LeftButton, {}, QPoint(260 + 60, 60));
    EXPECT_EQ(gallery->selected(), nullptr);
    // The refused tap reports nothing at all, not even a null, so the count stays at the two taps
    // before.
    EXPECT_EQ(screen.reported.size(), 2u);
}

TEST(Galleries, PicturesAppearOnceBuiltAndTheSelectionIsBlue)
{
    TGalleryScreen screen;
    auto* gallery = new TQDRguiClipartFrame(&screen);
    TInBox<TQDRguiClipartFrame> box(gallery);
    // Selected from code and before the picture is built, so the blue box shows across the whole
    // cell centre in the next grab.
    gallery->SetSelected(screen.borders[0].get());
    QImage shot = gallery->grab().toImage();
    EXPECT_EQ(shot.pixelColor(65, 65), QColor(0x1E, 0x90, 0xFF)); // selected box, picture not built
    EXPECT_EQ(shot.pixelColor(130 + 65, 65), QColor(0xD3, 0xD3, 0xD3));
    // The grab above made the gallery ask for its pictures. Completing them and running the
    // pending events is enough for the next grab to show them.
    screen.buildBorders();
    QCoreApplication::processEvents();
    shot = gallery->grab().toImage();
    EXPECT_EQ(shot.pixelColor(130 + 65, 65), screen.borders[1]->fColour);
    EXPECT_EQ(shot.pixelColor(130 + 65, 18), QColor(0xD3, 0xD3, 0xD3)); // the box around it
}

TEST(Galleries, Look)
{
    const QString dir = qEnvironmentVariable("QUINDRA_GRAB_DIR");
    for (QSize size : {QSize(1280, 800), QSize(414, 896)}) {
        // A new screen for each size also means a new cache, so each round goes through asking,
        // building and painting again.
        TGalleryScreen screen;
        // Nine more borders make fourteen, enough for several rows on the narrow page. Their hues
        // run from 125 to 325 in steps of 25, so none repeats.
        for (int i = 5; i < 14; ++i)
            screen.borders.push_back(std::make_unique<TBorderPicture>(QStringLiteral("border%1").arg(i),
                                                                      QColor::fromHsv(i * 25 % 360, 120, 200)));
        QWidget page;
        page.resize(size);
        page.setStyleSheet(QStringLiteral("background: #FFFFFF;"));
        auto* layout = new QVBoxLayout(&page);
        auto* borders = new TQDRguiClipartFrame(&screen);
        auto* models = new TQDRguiPageModel(&screen);
        auto* top = new QScrollArea;
        top->setWidgetResizable(true);
        top->setWidget(borders);
        auto* bottom = new QScrollArea;
        bottom->setWidgetResizable(true);
        bottom->setWidget(models);
        // The borders get two thirds of the height to share and the page models one third.
        layout->addWidget(top, 2);
        layout->addWidget(bottom, 1);
        page.show();
        QCoreApplication::processEvents();
        borders->SetSelected(screen.borders[2].get());
        // Paints once so that the cache is asked for the borders; without it buildBorders could
        // find nothing to complete.
        borders->grab();
        screen.buildBorders();
        QCoreApplication::processEvents();
        const QImage shot = page.grab().toImage();
        EXPECT_EQ(shot.size(), size);
        if (!dir.isEmpty())
            shot.save(QDir(dir).filePath(QStringLiteral("galleries-%1.png").arg(size.width())));
    }
}

namespace {

// Only points to a border of the screen, which frees it.
struct TClipartEntry : IClipart {
    TBorderPicture* picture;
    explicit TClipartEntry(TBorderPicture* p) : picture(p) {}
    TOrderImageBase* Image() override { return picture; }
};

struct TClipartScreen : TGalleryScreen, IQDRguiClipartNotif {
    // The base has already made the borders when these entries are built from them, and frees them
    // only after the entries are gone.
    std::vector<std::unique_ptr<TClipartEntry>> cliparts;
    std::vector<IClipart*> added;
    TClipartScreen()
    {
        for (auto& b : borders)
            cliparts.push_back(std::make_unique<TClipartEntry>(b.get()));
    }
    // One override answers for both bases, so the clipart gallery and the inherited galleries work
    // with the same frame and cache.
    std::shared_ptr<IMainFrame> mainFrame() override { return main; }
    TThreadTaskQueueBase* bitmapTaskQueue() override { return nullptr; }
    IClipart* getClipartImageByIndice(int index) override
    {
        return index >= 0 && index < int(cliparts.size()) ? cliparts[size_t(index)].get() : nullptr;
    }
    std::vector<IClipart*> getClipartImageList() override
    {
        std::vector<IClipart*> list;
        for (auto& c : cliparts)
            list.push_back(c.get());
        return list;
    }
    void addImgIntoCustomizedPage(IClipart* clipart) override { added.push_back(clipart); }
};

} // namespace

TEST(Galleries, ClipartTapAddsAndSwipeDragsOnlyWhenReady)
{
    TClipartScreen screen;
    auto* gallery = new TQDRguiClipart(&screen);
    TInBox<TQDRguiClipart> box(gallery);
    // The tap adds the clipart although the cache has not built its picture yet. For a tap it is
    // the picture's own readiness that counts; a drag also needs the built image.
    QTest::mouseClick(gallery, Qt::LeftButton, {}, QPoint(130 + 60, 60));
    EXPECT_EQ(screen.added, std::vector<IClipart*>{screen.cliparts[1].get()});
    // Not built in the cache yet: no drag, retried on each move.
    QTest::mousePress(gallery, Qt::LeftButton, {}, QPoint(20, 60));
    QTest::mouseMove(gallery, QPoint(80, 60));
    QTest::mouseMove(gallery, QPoint(90, 60));
    // Both moves are far enough for a swipe, 60 and 70 from the press at x 20, so it is the
    // missing picture that holds the drag back.
    EXPECT_EQ(screen.main->CallCount(QStringLiteral("BeginDrag")), 0);
    screen.buildBorders();
    // The same press is still held, so the first move after the picture is built starts the drag.
    QTest::mouseMove(gallery, QPoint(100, 60));
    QTest::mouseRelease(gallery, Qt::LeftButton, {}, QPoint(100, 60));
    EXPECT_EQ(screen.main->CallCount(QStringLiteral("BeginDrag")), 1);
    // The release that ends a swipe does not count as a tap, so nothing more is added.
    EXPECT_EQ(screen.added.size(), 1u);
    // A clipart whose picture is not ready is neither added nor dragged.
    screen.borders[2]->ready = false;
    QTest::mouseClick(gallery, Qt::LeftButton, {}, QPoint(260 + 60, 60));
    EXPECT_EQ(screen.added.size(), 1u);
}
