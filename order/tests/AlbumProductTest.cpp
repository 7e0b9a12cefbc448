// Photo books built page by page in the builder's order: extra pages and
// their price, labels of pages and spreads, lab numbering, photo limits and
// the check before sending.

#include "order/tests/PageTestSupport.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "order/albums/CustomizedAlbumCover.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/pages/CustomizedFrame.h"
#include "order/products/AlbumProduct.h"

#include "interfaces/records/PrixAlbum2.h"

#include <gtest/gtest.h>

namespace {

// A price for one range of quantities of an album. The last flag tells whether the price is for
// the book itself or for one extra page.
PrixAlbum2* albumTier(int albumId, int qmin, int qmax, double cost, bool extraPage)
{
    auto* p = new PrixAlbum2;
    p->SetAlbumId(albumId);
    p->SetQuantiteMinimale(qmin);
    p->SetQuantiteMaximale(qmax);
    p->SetCout(cost);
    p->SetEstTarifPageSupplementaire(extraPage);
    return p;
}

// A double-sided 200x200 mm album with printed covers, 20 to 60 inner pages and its price tiers.
// Books are added to the order, so the fixture has no product of its own to delete.
struct TAlbumFixture : TPageFixture {
    TAlbumFixture()
    {
        album = new AlbumPhotographe2;
        album->SetAlbumPhotographeId(31);
        album->SetNomAlbumPhotographe(QStringLiteral("Classic"));
        album->SetLargeurPage(200);
        album->SetHauteurPage(200);
        album->SetNombrePagesMini(20);
        album->SetNombrePagesMaxi(60);
        album->SetRectoVerso(true);
        album->SetCouvertureImprimee(true);
        album->SetChannel(4);
        main.fAlbums.Add(album);
        material = new CouleurMatiere2;
        material->SetId(2);
        main.fMaterColors.Add(material);
        // The two book tiers leave quantities 4 to 9 uncovered on purpose for the test of the
        // nearest bound. The extra-page tier covers 1 to 99.
        main.fAlbumPrices.Add(albumTier(31, 1, 3, 30.0, false));
        main.fAlbumPrices.Add(albumTier(31, 10, 20, 25.0, false));
        main.fAlbumPrices.Add(albumTier(31, 1, 99, 0.5, true));
        main.fConsumerFull->SetTypeTarif(ServiceEnums::Tarif_TypeTarif::EurosMagasin);
        bg = solid(QStringLiteral("bg"), Qt::white);
    }

    // The photo-book builder's order: front cover, inside front cover, the
    // inner pages, inside back cover, back cover.
    TAlbumProduct* buildBook(int pageCount, int qty = 1)
    {
        // pageCount includes the four cover pages, so the inner pages run from 3 to pageCount - 2.
        // A count of 24 gives pages 3 to 22, which are 20 inner pages, the album's minimum.
        TAlbumProduct* book = order->AlbumProductAdd(album, qty);
        book->PageAdd(new TCustomizedAlbumCover(book, &main, material, bg, 1));
        book->PageAdd(new TCustomizedAlbumCover(book, &main, 0xFFFFFFFFu, 2));
        for (int n = 3; n <= pageCount - 2; ++n)
            book->PageAdd(new TCustomizedAlbumPage(book, &main, nullptr, bg, n));
        book->PageAdd(new TCustomizedAlbumCover(book, &main, 0xFFFFFFFFu, pageCount - 1));
        book->PageAdd(new TCustomizedAlbumCover(book, &main, material, bg, pageCount));
        return book;
    }

    AlbumPhotographe2* album = nullptr;
    CouleurMatiere2* material = nullptr;
    TTestImage* bg = nullptr;
};

} // namespace

TEST(AlbumProduct, MinimumBookHasNoExtraPages)
{
    TAlbumFixture fx;
    TAlbumProduct* book = fx.buildBook(24, 2);
    ASSERT_EQ(book->GetPages().size(), 24);
    // Page numbers start at 1 and list positions at 0.
    EXPECT_EQ(book->GetPages()[5]->PageNum(), 6);
    EXPECT_EQ(book->PageSuppCount(), 0);
    // The part of the label after the dash is for extra pages, and this book has none.
    EXPECT_FALSE(book->ProductLabel().contains(QStringLiteral(" - "))) << book->ProductLabel().toStdString();
    EXPECT_TRUE(book->ProductLabel().endsWith(QStringLiteral(" Classic")));
    const TProductPrice price = book->GetPrice();
    EXPECT_EQ(price.qty, 2);
    // Two books fall in the tier of 1 to 3 at 30.00 each.
    EXPECT_EQ(price.price, Currency::fromDouble(60.0));
    EXPECT_EQ(price.priceType, ServiceEnums::Tarif_TypeTarif::EurosMagasin);
}

TEST(AlbumProduct, LargerBookPaysItsExtraPages)
{
    TAlbumFixture fx;
    TAlbumProduct* book = fx.buildBook(28, 2);
    // 28 pages less 4 cover pages are 24 inner pages, 4 more than the minimum of 20.
    EXPECT_EQ(book->PageSuppCount(), 4);
    EXPECT_TRUE(book->ProductLabel().endsWith(QStringLiteral(" - 4 additional pages")))
        << book->ProductLabel().toStdString();
    // 2 books at 30.00, and 4 extra pages in each at 0.50.
    EXPECT_EQ(book->GetPrice().price, Currency::fromDouble(64.0));
    // With the flag set, the unit price is that of one extra page, not of the book.
    EXPECT_EQ(book->GetUnitPrice(2, true).price, Currency::fromDouble(0.5));
    // A single-sided book counts its sheets: 48 pages give 22 sheets.
    fx.album->SetRectoVerso(false);
    // A new book under the changed setting: (48 - 4) / 2 = 22 sheets against a minimum of 20
    // leaves 2 extra.
    TAlbumProduct* single = fx.buildBook(48);
    EXPECT_EQ(single->PageSuppCount(), 2);
}

TEST(AlbumProduct, QuantityBetweenTiersTakesTheNearestBound)
{
    TAlbumFixture fx;
    // 5 is 2 away from the tier ending at 3 and 5 away from the one starting at 10, so the first
    // tier applies. For 8 the distances are 5 and 2, and the second applies.
    EXPECT_EQ(TAlbumProduct::GetAlbumPrice(&fx.main, 31, 5, false, true)->Cout(), 30.0);
    EXPECT_EQ(TAlbumProduct::GetAlbumPrice(&fx.main, 31, 8, false, true)->Cout(), 25.0);
    // Album 32 has no tiers. The last argument decides what happens then: with true an exception
    // is raised, with false the tier comes back null and the base price comes back as zero.
    EXPECT_EQ(TAlbumProduct::GetAlbumPrice(&fx.main, 32, 1, false, false), nullptr);
    EXPECT_EQ(raisedMessage<EappBase>([&] { TAlbumProduct::GetAlbumPrice(&fx.main, 32, 1, false, true); }),
              QStringLiteral("TAlbumProduct.GetAlbumPrice: PrixAlbum2 not found"));
    EXPECT_EQ(raisedMessage<EappBase>([&] { TAlbumProduct::GetBasePrice(&fx.main, 32, 1, false, true); }),
              QStringLiteral("TAlbumProduct.GetBasePrice: price not found"));
    EXPECT_EQ(TAlbumProduct::GetBasePrice(&fx.main, 32, 1, false, false).price, Currency());
}

TEST(AlbumProduct, PageAndSpreadLabels)
{
    TAlbumFixture fx;
    TAlbumProduct* book = fx.buildBook(24);
    EXPECT_EQ(book->PageLabel(1, plm_short), QStringLiteral("Front Cover"));
    EXPECT_EQ(book->PageLabel(1, plm_std), QStringLiteral("the front cover"));
    EXPECT_EQ(book->PageLabel(24, plm_short), QStringLiteral("Back Cover"));
    // The reader's page number leaves out the two front cover pages, so page 5 is shown as 3.
    EXPECT_EQ(book->PageLabel(5, plm_short), QStringLiteral("Page 3"));
    EXPECT_EQ(book->PageLabel(5, plm_std), QStringLiteral("the page 3"));
    // The argument is the number of the left page of a spread. 0 stands before the front cover; 2
    // is the inside cover, so only page 3 is named, as 1; 4 names pages 4 and 5 as 2 and 3; 22
    // faces the inside back cover and is named alone.
    EXPECT_EQ(book->DoublePageLabel(0, plm_std), QStringLiteral("Front Cover"));
    EXPECT_EQ(book->DoublePageLabel(2, plm_std), QStringLiteral("Page 1"));
    EXPECT_EQ(book->DoublePageLabel(4, plm_std), QStringLiteral("Pages 2 and 3"));
    EXPECT_EQ(book->DoublePageLabel(22, plm_std), QStringLiteral("Page 20"));
    EXPECT_EQ(book->DoublePageLabel(24, plm_short), QStringLiteral("Back Cover"));
}

TEST(AlbumProduct, LabNumberingOfCoversAndPages)
{
    TAlbumFixture fx;
    TAlbumProduct* book = fx.buildBook(24);
    QList<int> labs;
    for (TCustomizedPageBase* page : book->GetPages())
        labs.append(page->GetPageNumForLab());
    // The front cover is 0 and the back cover 9999, so they sort around the inner pages, numbered
    // 1 to 20. Both inside covers have -1.
    EXPECT_EQ(labs.first(), 0);
    EXPECT_EQ(labs[1], -1);
    EXPECT_EQ(labs[2], 1);
    EXPECT_EQ(labs[21], 20);
    EXPECT_EQ(labs[22], -1);
    EXPECT_EQ(labs.last(), 9999);
    EXPECT_EQ(book->GetPageByNum(24)->OutputChannelId(), 4);
    // Covers that are not printed get -1 too, and the pages already built follow the change at
    // once.
    fx.album->SetCouvertureImprimee(false);
    EXPECT_EQ(book->GetPageByNum(1)->GetPageNumForLab(), -1);
    EXPECT_EQ(book->GetPageByNum(24)->GetPageNumForLab(), -1);
    // Customizable covers: printed and open on that side.
    fx.album->SetCouvertureImprimee(true);
    fx.album->SetCouvertureBackCustomizable(true);
    EXPECT_TRUE(book->GetPageByNum(24)->GetIsCustomizable());
    // Only the back was opened, so the front cover stays closed, and so does page 23, the inside
    // of the back cover.
    EXPECT_FALSE(book->GetPageByNum(1)->GetIsCustomizable());
    EXPECT_FALSE(book->GetPageByNum(23)->GetIsCustomizable());
}

TEST(AlbumProduct, PhotoLimitsFromThePageModels)
{
    TAlbumFixture fx;
    // The size equals the album's page size, 200x200. Its two models have one and three frames,
    // which gives the minimum and maximum per page below.
    auto* size = new TAlbumSize(200, 200);
    size->PageModelListStr({QStringLiteral("1;0|0;0;50;50"), QStringLiteral("2;1|0;0;5;5#9;9;5;5#20;20;5;5")});
    fx.main.fAlbumSizes.Add(size);
    // Page 3 then holds exactly one photo, so 19 of the 20 inner pages count with the models: at
    // least 19 * 1 + 1 = 20 photos and at most 19 * 3 + 1 = 58. The real maximum counts the 60
    // pages the album allows: 59 * 3 + 1 = 178.
    fx.album->SetPhotoEn1erePage(true);
    TAlbumProduct* book = fx.buildBook(24);
    EXPECT_EQ(book->getMinFramesPerPageOnModels(), 1);
    EXPECT_EQ(book->getMaxFramesPerPageOnModels(), 3);
    EXPECT_EQ(book->getMinPhotos(), 20);
    EXPECT_EQ(book->getMaxPhotos(), 19 * 3 + 1);
    EXPECT_EQ(book->getRealMaxPhotos(), 59 * 3 + 1);
    EXPECT_EQ(book->toRealNbFrames(TAlbumProduct::afpp_none), 0);
    EXPECT_EQ(book->getMinPhotosForFramesPerPage(TAlbumProduct::afpp_one), 20);
    // This mode has no number of frames, so asking for one raises an exception, while the mode for
    // none gives 0.
    EXPECT_EQ(raisedMessage<EappBase>([&] { book->toRealNbFrames(TAlbumProduct::afpp_noop); }),
              QStringLiteral("TAlbumProduct.toRealNbFrames: invalid mode"));
}

TEST(AlbumProduct, CheckedBeforeSending)
{
    TAlbumFixture fx;
    TAlbumProduct* book = fx.buildBook(24);
    // The covers and pages already have background pictures, yet the book counts as empty:
    // backgrounds are not the customer's photos.
    EXPECT_TRUE(book->IsEmpty());
    EXPECT_EQ(raisedMessage<EUser>([&] { book->Check(); }),
              ltxtTheProductHasNoImageAndItRequires.Text({book->ProductLabel()}));
    // Page 7 is shown to the customer as page 5, which is the label expected in the message.
    TCustomizedPageBase* page = book->GetPageByNum(7);
    auto* frame = new TCustomizedFrame(page);
    frame->SetTypeFrame(TTypeFrame::FrameFromModel);
    // The drop example does not count as a photo. The check now names the page with the unfilled
    // frame instead of saying that the product has no image.
    frame->SetImage(fx.main.fDropExample);
    page->FrameAdd(frame);
    EXPECT_EQ(raisedMessage<EUser>([&] { book->Check(); }),
              ltxtTheProductHasAtLeastOneInvalidOr.Text({book->ProductLabel(), QStringLiteral("the page 5")}));
    // One real photo is enough for the check to pass, although the other inner pages have none.
    frame->SetImage(fx.solid(QStringLiteral("photo"), Qt::red));
    EXPECT_NO_THROW(book->Check());
    EXPECT_FALSE(book->IsEmpty());
    // A product without an album cannot count its extra pages and raises an exception.
    EXPECT_EQ(raisedMessage<EappBase>([&] { TAlbumProduct(fx.order.get()).PageSuppCount(); }),
              QStringLiteral("TAlbumProduct.PageSuppCount: album = nil"));
}

TEST(AlbumProduct, OrderTotalCountsTheBooksWithTheirExtraPages)
{
    TAlbumFixture fx;
    // Two books of 28 pages cost 2 * 30.00 plus 2 * 4 * 0.50, so 64.00; the single 24-page book
    // adds 30.00 with no extra pages. The quantity picks the tier for each product separately.
    fx.buildBook(28, 2);
    fx.buildBook(24, 1);
    const TProductPrice total = fx.order->totalPrice();
    EXPECT_EQ(total.price, Currency::fromDouble(64.0 + 30.0));
}
