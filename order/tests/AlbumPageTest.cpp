// Photo-book pages: lab numbering of inner pages, the blank backs of a
// single-sided book, the first-page photo frame with its bleed, and covers.

#include "order/tests/PageTestSupport.h"

#include "order/albums/CustomizedAlbumCover.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/pages/CustomizedFrame.h"
#include "order/products/AlbumProduct.h"

#include "interfaces/records/AlbumPhotographe2.h"

#include <gtest/gtest.h>

namespace {

// A book with 200x100 mm pages on channel 4. Tests change the album's settings and then make the
// pages they need, without adding them to the product unless the test does so itself.
struct TBookFixture : TPageFixture {
    TBookFixture()
    {
        album = new AlbumPhotographe2;
        album->SetAlbumPhotographeId(31);
        album->SetLargeurPage(200);
        album->SetHauteurPage(100);
        album->SetNombrePagesMini(20);
        album->SetNombrePagesMaxi(60);
        album->SetChannel(4);
        main.fAlbums.Add(album);
        product = new TAlbumProduct(order.get());
        product->SetAlbum(album);
        bg = solid(QStringLiteral("bg"), Qt::white);
    }
    // The product was created directly and not through the order, so it is deleted here. This body
    // runs before the base fixture's members are destroyed, so the order it was made with still
    // exists.
    ~TBookFixture() { delete product; }

    std::unique_ptr<TCustomizedAlbumPage> inner(int pageNum)
    {
        return std::make_unique<TCustomizedAlbumPage>(product, &main, nullptr, bg, pageNum);
    }

    AlbumPhotographe2* album = nullptr;
    TAlbumProduct* product = nullptr;
    TTestImage* bg = nullptr;
};

} // namespace

TEST(AlbumPage, LabNumbersOfInnerPages)
{
    TBookFixture fx;
    struct TCase {
        bool rectoVerso;
        int pageNum;
        int lab;
        bool customizable;
    };
    // In a single-sided book only odd pages are printed: 3 gives 1, 5 gives 2, and page 4 is a
    // blank back with -1. In a double-sided book the lab number is the page number less the two
    // front cover pages, so 5 gives 3.
    const TCase cases[] = {
        {false, 3, 1, true}, {false, 4, -1, false}, {false, 5, 2, true},
        {true, 3, 1, true},  {true, 4, 2, true},    {true, 5, 3, true},
    };
    for (const TCase& c : cases) {
        // Set before the page is made, so each case gets a page built under its own setting.
        fx.album->SetRectoVerso(c.rectoVerso);
        auto page = fx.inner(c.pageNum);
        EXPECT_EQ(page->GetPageNumForLab(), c.lab) << c.rectoVerso << " " << c.pageNum;
        EXPECT_EQ(page->GetIsCustomizable(), c.customizable) << c.rectoVerso << " " << c.pageNum;
        EXPECT_EQ(page->PageWidth(), 200);
        EXPECT_EQ(page->OutputChannelId(), 4);
    }
}

TEST(AlbumPage, BlankBackOfASingleSidedBookIsDrawnWhite)
{
    TBookFixture fx;
    fx.album->SetRectoVerso(false);
    // Page 4 shows a red background, but it is the back of a sheet.
    auto page = std::make_unique<TCustomizedAlbumPage>(fx.product, &fx.main, nullptr,
                                                       fx.solid(QStringLiteral("red"), Qt::red), 4);
    page->GetFrames()[0]->SetImage(nullptr);
    TBitmapBuildTaskScope scope(&fx.queue, {});
    // 200x100 pixels for a 200x100 mm page is 1 px per mm, so the page fills the surface and both
    // the centre and the corner tested below belong to it.
    const QImage img = paintedSurface(200, 100, [&](QPainter& p) {
        page->draw(&fx.main, p, QRectF(0, 0, 200, 100), &fx.queue, nullptr, TPagePlacement::PageCenter, nullptr);
    });
    EXPECT_EQ(img.pixelColor(100, 50), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::white));
}

TEST(AlbumPage, FirstPagePhotoFrameWithItsBleed)
{
    TBookFixture fx;
    fx.album->SetPhotoEn1erePage(true);
    // The expected frame follows from these values: x = 3 - 3 = 0, y = 20 - 7 = 13, width = 3 +
    // 100 + 7 = 110 and height = 7 + 50 + 7 = 64.
    fx.album->SetXPhoto1erePage(3);
    fx.album->SetYPhoto1erePage(20);
    fx.album->SetLargeurPhoto1erePage(100);
    fx.album->SetHauteurPhoto1erePage(50);
    auto page3 = fx.inner(3);
    ASSERT_EQ(page3->GetFrames().size(), 2);
    TCustomizedFrame* photo = page3->GetFrames()[1];
    EXPECT_EQ(photo->TypeFrame(), TTypeFrame::FrameFixed);
    // Left bleed 3 mm (the window is 3 mm from the edge), the others 7 mm.
    EXPECT_EQ(photo->RectInMm(), QRectF(0, 13, 110, 64));
    // The frame starts out with the drop example as its picture, until a photo takes its place.
    EXPECT_EQ(photo->GetImage(), fx.main.fDropExample);
    // The photo frame fixes the layout of page 3: it can still be customized, but it is neither
    // moveable nor open to templates.
    EXPECT_FALSE(page3->GetIsMoveable());
    EXPECT_FALSE(page3->IsFrameTemplatable());
    EXPECT_TRUE(page3->GetIsCustomizable());
    // The photo frame belongs to page 3 alone; page 5 of the same album has a single frame and
    // stays moveable.
    auto page5 = fx.inner(5);
    EXPECT_EQ(page5->GetFrames().size(), 1);
    EXPECT_TRUE(page5->GetIsMoveable());
    // Near the right edge the bleed still counts from the page less the
    // window: the frame then reaches past the page.
    fx.album->SetXPhoto1erePage(95);
    // x = 95 - 7 = 88 and width = 7 + 100 + 7 = 114, so the right edge lies at 202, 2 mm beyond
    // the 200 mm page.
    EXPECT_EQ(TCustomizedAlbumPage::FirstPagePhotoRect(fx.album), QRectF(88, 13, 114, 64));
}

TEST(AlbumPage, CoverChannelAndInsideColour)
{
    TBookFixture fx;
    fx.album->SetChannelCouvertureImprimee(9);
    auto* material = new CouleurMatiere2;
    material->SetId(2);
    fx.main.fMaterColors.Add(material);
    TCustomizedAlbumCover front(fx.product, &fx.main, material, fx.bg, 1);
    EXPECT_EQ(front.OutputChannelId(), 9);
    EXPECT_EQ(front.GetFrames().size(), 1);
    EXPECT_EQ(front.Cover(), material);
    EXPECT_TRUE(front.IsBgAlbumOptional());
    // The same cover object answers differently after this change, so the channel is worked out at
    // each call: without a channel for printed covers it falls back to the album's channel 4.
    fx.album->SetChannelCouvertureImprimee(0);
    EXPECT_EQ(front.OutputChannelId(), 4);
    // The inside of a cover is made from a colour instead of a material and a background. It has
    // no frames, cannot be customized and has no lab number.
    TCustomizedAlbumCover inside(fx.product, &fx.main, 0xFF102030u, 2);
    EXPECT_EQ(inside.GetFrames().size(), 0);
    EXPECT_FALSE(inside.GetIsCustomizable());
    EXPECT_EQ(inside.GetPageNumForLab(), -1);
    // Preparing with a null image and a zero colour must keep the colour given at construction.
    inside.DataPrepare(&fx.main, nullptr, quint32(0));
    EXPECT_EQ(inside.ColorInside(), 0xFF102030u);
}

TEST(AlbumPage, FrontCoverShowsPageThreeThroughItsWindow)
{
    TBookFixture fx;
    fx.album->SetPhotoEn1erePage(true);
    fx.album->SetXPhoto1erePage(50);
    fx.album->SetYPhoto1erePage(25);
    fx.album->SetLargeurPhoto1erePage(60);
    fx.album->SetHauteurPhoto1erePage(40);
    // Read as red, green, blue: the inside cover is expected in pure blue.
    fx.album->SetCouleurInterieur(QStringLiteral("0000FF"));
    auto* material = new CouleurMatiere2;
    fx.main.fMaterColors.Add(material);
    // The builder's order: covers 1 and 2, page 3 (green, with its photo frame), covers 4 and 5... 6.
    fx.product->PageAdd(new TCustomizedAlbumCover(fx.product, &fx.main, material,
                                                  fx.solid(QStringLiteral("cover"), Qt::red), 1));
    // The zero colour leaves the choice to the album's inside colour; the blue pixels checked at
    // the end depend on it.
    auto* inside = new TCustomizedAlbumCover(fx.product, &fx.main, 0u, 2);
    fx.product->PageAdd(inside);
    auto* page3 = new TCustomizedAlbumPage(fx.product, &fx.main, nullptr, fx.solid(QStringLiteral("p3"), Qt::green), 3);
    // Yellow for the photo against the green page tells which of the two shows through the window.
    // With its 7 mm bleed the photo covers 43..117 x 18..72, more than the whole window.
    page3->GetFrames()[1]->SetImage(fx.solid(QStringLiteral("photo"), Qt::yellow));
    fx.product->PageAdd(page3);
    fx.product->PageAdd(new TCustomizedAlbumPage(fx.product, &fx.main, nullptr, fx.bg, 4));
    fx.product->PageAdd(new TCustomizedAlbumCover(fx.product, &fx.main, 0u, 5));
    fx.product->PageAdd(new TCustomizedAlbumCover(fx.product, &fx.main, material, fx.bg, 6));

    TBitmapBuildTaskScope scope(&fx.queue, {});
    // Each page is drawn alone on a surface of its own, at 1 px per mm, with no observer and no
    // selected frame.
    auto draw = [&](TCustomizedPageBase* page) {
        return paintedSurface(200, 100, [&](QPainter& p) {
            page->draw(&fx.main, p, QRectF(0, 0, 200, 100), &fx.queue, nullptr, TPagePlacement::PageCenter,
                       nullptr);
        });
    };
    // At 1 px/mm the window is 50..110 x 25..65: it shows page 3's photo.
    const QImage front = draw(fx.product->GetPageByNum(1));
    EXPECT_EQ(front.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(front.pixelColor(150, 80), QColor(Qt::red));
    // The centre of the window, and below it a point 2 px inside its top left corner, so that the
    // photo is known to fill the window and not just its middle.
    EXPECT_EQ(front.pixelColor(80, 45), QColor(Qt::yellow));
    EXPECT_EQ(front.pixelColor(52, 27), QColor(Qt::yellow));
    // The inside of the front cover: its colour, and the window seen from
    // behind (90..150 x 25..65), white.
    const QImage back = draw(inside);
    EXPECT_EQ(back.pixelColor(10, 10), QColor(Qt::blue));
    // Seen from behind, the window is mirrored across the page width: 200 - 110 = 90 and 200 - 50
    // = 150. The next point, x = 70, lies in the window as seen from the front but outside the
    // mirrored one, so it must be blue.
    EXPECT_EQ(back.pixelColor(120, 45), QColor(Qt::white));
    EXPECT_EQ(back.pixelColor(70, 45), QColor(Qt::blue));
}
