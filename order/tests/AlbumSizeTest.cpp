// Photo-book sizes: frame limits of the page models, the fit score, the
// random choice among the best models, thumbnails, and the lookup by size.

#include "order/tests/PageTestSupport.h"

#include "foundation/core/AppException.h"
#include "order/albums/AlbumSize.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// A model text: "<portrait>;<landscape>|" then frames "X;Y;W;H" joined by "#".
QString model(int portrait, int landscape, const QStringList& frames)
{
    // The empty frame list leaves the text ending at the bar: model(0, 0, {}) gives "0;0|", while
    // model(1, 0, {"0;0;10;10"}) gives "1;0|0;0;10;10".
    return QStringLiteral("%1;%2|").arg(portrait).arg(landscape) + frames.join(QLatin1Char('#'));
}

} // namespace

TEST(AlbumSize, FrameLimitsOfThePageModels)
{
    TAlbumSize size(210, 297);
    // These models hold 1, 2 and 4 frames, by header and by frame list alike, hence the limits 1
    // and 4.
    size.PageModelListStr({model(1, 0, {"0;0;10;10"}), model(1, 1, {"0;0;10;10", "20;0;10;10"}),
                           model(2, 2, {"0;0;1;1", "1;1;1;1", "2;2;1;1", "3;3;1;1"})});
    EXPECT_EQ(size.getPageModelFramesLimit().min, 1);
    EXPECT_EQ(size.getPageModelFramesLimit().max, 4);
    TAlbumSize empty(210, 297);
    empty.PageModelListStr({model(0, 0, {})});
    // A model without frames narrows neither limit. The result has min above max (9999 against
    // -1), which a caller must read as no usable range.
    EXPECT_EQ(empty.getPageModelFramesLimit().min, 9999);
    EXPECT_EQ(empty.getPageModelFramesLimit().max, -1);
    EXPECT_EQ(size.PageModelList()[0]->Parent, &size);
}

TEST(AlbumSize, FitScoresWeighTheFrameCountFarAboveOrientation)
{
    struct TCase {
        int p, l, v, h;
        double score;
    };
    // The expected scores follow smaller count over larger, weighted 1000 for the total and 50 for
    // each orientation, with 0 against 0 as a full match. For 2,1 against 2,2 that is 1000*3/4 +
    // 50*2/2 + 50*1/2 = 825.
    const TCase cases[] = {
        {2, 1, 2, 1, 1100},
        {2, 1, 0, 3, 1000 + 0 + 50.0 / 3},
        {2, 1, 2, 2, 750 + 50 + 25},
        {0, 0, 0, 0, 1100},
        {0, 0, 0, 3, 50},
    };
    for (const TCase& c : cases)
        EXPECT_NEAR(TAlbumSize::getPageModelAvailableScore(c.p, c.l, c.v, c.h), c.score, 1e-9)
            << c.p << c.l << c.v << c.h;
}

TEST(AlbumSize, BestModelChosenAtRandomAmongEqualScores)
{
    TAlbumSize size(200, 200);
    // For one portrait frame, models 0 and 2 score 1100, model 1 scores 1000 (right count, wrong
    // orientation) and model 3 scores 575.
    size.PageModelListStr({model(1, 0, {"10;10;50;50"}), model(0, 1, {"10;10;80;50"}),
                           model(1, 0, {"100;10;50;50"}), model(2, 0, {"0;0;10;10", "5;5;10;10"})});
    QSet<PageModeleQDR*> seen;
    // With two equally likely models, 200 draws leave practically no chance of missing one.
    for (int i = 0; i < 200; ++i)
        seen.insert(size.getRandomInBestPageModelAvailable(1, 0, false));
    EXPECT_EQ(seen, (QSet<PageModeleQDR*>{size.PageModelList()[0], size.PageModelList()[2]}));
}

TEST(AlbumSize, FullSizeModelsLeftOutWhenAsked)
{
    TAlbumSize size(200, 100);
    // On a 200 x 100 page the first frame fits exactly and the second overflows by 5 on each side;
    // both count as full size.
    size.PageModelListStr({model(0, 1, {"0;0;200;100"}), model(0, 1, {"-5;-5;210;110"}), model(1, 1, {"1;1;5;5", "9;9;5;5"})});
    EXPECT_TRUE(size.pageModelWithFullSizeFrame(*size.PageModelList()[0]));
    EXPECT_TRUE(size.pageModelWithFullSizeFrame(*size.PageModelList()[1]));
    EXPECT_FALSE(size.pageModelWithFullSizeFrame(*size.PageModelList()[2]));
    // Models 0 and 1 would win with 1100, so getting model 2, which scores 550, shows that the
    // filter comes before the ranking.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(size.getRandomInBestPageModelAvailable(0, 1, true), size.PageModelList()[2]);
    TAlbumSize only(200, 100);
    only.PageModelListStr({model(0, 1, {"0;0;200;100"})});
    // When the filter removes the last candidate the call raises; it does not fall back on a
    // full-size model.
    EXPECT_EQ(raisedMessage<EappBase>([&] { only.getRandomInBestPageModelAvailable(0, 1, true); }),
              QStringLiteral("TAlbumSize.getRandomInBestPageModelAvailable: no page model found !"));
}

TEST(AlbumSize, LookupBySizeDoesNotTurn)
{
    TAlbumSizeList sizes;
    sizes.Add(new TAlbumSize(210, 297));
    sizes.Add(new TAlbumSize(300, 300));
    EXPECT_EQ(sizes.byWidthHeight(210, 297), sizes[0]);
    EXPECT_EQ(sizes.byWidthHeight(297, 210), nullptr);
}

TEST(AlbumSize, BackgroundThumbnailsMadeOnceAndFoundById)
{
    TPageFixture fx;
    TAlbumSize size(210, 297);
    QList<FondAlbum2*> backgrounds;
    for (int id : {4, 9}) {
        auto* bg = new FondAlbum2;
        bg->SetId(id);
        auto* v = new Vignette2;
        v->SetVignetteId(id * 10);
        bg->SetImage(v);
        backgrounds.append(bg);
    }
    size.SetBackgrounds(backgrounds);
    QList<int> asked;
    TBgAlbumData::ThumbnailFactory = [&](IMainFrame*, int vignetteId) -> TOrderImageBase* {
        asked.append(vignetteId);
        return new TTestImage(QStringLiteral("thumb%1").arg(vignetteId), QSizeF(10, 10));
    };
    // Background 9 is asked for first, yet the requests come out as 40 then 90: the first lookup
    // makes the thumbnails of the whole list in order, and the second makes none.
    EXPECT_EQ(size.bgAlbumDataById(&fx.main, 9)->BackgroundAlbum(), backgrounds[1]);
    EXPECT_EQ(size.bgAlbumDataById(&fx.main, 4)->Image()->ImageID(), QStringLiteral("thumb40"));
    EXPECT_EQ(asked, (QList<int>{40, 90}));
    EXPECT_EQ(raisedMessage<EappBase>([&] { size.bgAlbumDataById(&fx.main, 5); }),
              QStringLiteral("AlbumSize.bgAlbumDataById: background not found"));
    // The factory is static and captures the local list by reference, so it must be cleared before
    // that list goes away.
    TBgAlbumData::ThumbnailFactory = nullptr;
}
