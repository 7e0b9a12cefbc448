// The product parts of the catalogue as the demo shop's fixture fills them,
// and read back from their cache files unchanged; the cleaning of calendar
// grids by their months.
#include "ShopCatalogSupport.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/TemplateCalendrierImage2.h"
#include "order/catalog/CatalogLists.h"
#include "order/prints/ImageTirageData.h"
#include "service/catalog/ShopCommonInfo.h"
#include "service/catalog/ShopProdBookInfo.h"
#include "service/catalog/ShopProdPrintInfo.h"
#include "service/catalog/ShopProdTplInfo.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

template <class T>
QByteArray stored(T* part)
{
    TXMLSerializer serializer;
    serializer.SetClassesOptions(true);
    T::XMLclassRegister(serializer);
    serializer.SaveObject(part);
    // An empty text is read back as not given: the same value, told apart only here.
    QString text = QString::fromUtf8(serializer.SaveToBytes());
    text.remove(QRegularExpression(QStringLiteral("\\s*<[^<>]*type=\"UString\"/>")));
    return text.toUtf8();
}

QList<qint32> formatIds(const TTirageList& list)
{
    QList<qint32> result;
    for (Tirage2* format : list)
        result << format->Id();
    return result;
}

} // namespace

TEST_F(ShopCatalogTest, PartsHoldTheShopsOfferAndReadBackFromTheirFilesUnchanged)
{
    std::shared_ptr<TShopInfo> fresh = connectAndLoad();
    ASSERT_TRUE(fresh && fresh->productInfoLoaded());

    TShopProdPrintInfo* prints = fresh->ProdPrint();
    EXPECT_EQ(formatIds(*prints->PrintList()), (QList<qint32>{101, 102, 103, 104, 105, 106, 107}));
    EXPECT_EQ((*prints->PrintList())[0]->PositionAffichage(), 1000);
    EXPECT_EQ((*prints->PrintList())[5]->PositionAffichage(), 1005);
    EXPECT_EQ(prints->PrintTarifList()->Count(), 7);
    EXPECT_EQ(prints->PrintTarifList()->find(101)->Count(), 3);
    EXPECT_EQ(prints->PrintTarifList()->find(106)->Count(), 1);
    // The cheapest tier of each format is the one its price starts from.
    EXPECT_EQ(prints->PrintTarifList()->find(101)->getMinimumPrice()->Id(), 5003);
    EXPECT_EQ(prints->PrintTarifList()->find(105)->getMinimumPrice()->Id(), 5012);
    EXPECT_EQ(fresh->ProdTpl()->TemplateTarifList()->find(203)->getMinimumPrice()->Id(), 6005);
    EXPECT_EQ(prints->ProductGroupList()->Count(), 4);
    EXPECT_EQ(prints->SurfaceGroupList()->Count(), 2);

    TShopProdTplInfo* templates = fresh->ProdTpl();
    EXPECT_EQ(formatIds(*templates->TemplateList()), (QList<qint32>{201, 202, 203, 204, 205}));
    QList<qint32> designs;
    for (QDRtemplateTervalo2* tpl : *templates->TemplatesTervaloList())
        designs << tpl->Id();
    EXPECT_EQ(designs, (QList<qint32>{301, 302, 303, 304, 311, 313, 312, 321}));
    // The annual grid fits no monthly calendar product.
    QList<qint32> grids;
    for (TemplateCalendrier2* grid : *templates->CalendarList())
        grids << grid->Id();
    EXPECT_EQ(grids, (QList<qint32>{401, 402, 404}));
    EXPECT_EQ((*templates->CalendarList())[0]->Images().size(), 24);
    EXPECT_TRUE(templates->hasCards() && templates->hasCalendars() && templates->hasPhotoprod());

    TShopProdBookInfo* books = fresh->ProdBook();
    EXPECT_EQ(books->PhotographerAlbumList()->Count(), 2);
    EXPECT_EQ(books->AlbumSizeList()->Count(), 2);
    EXPECT_EQ(books->AlbumPriceList()->Count(), 5);
    EXPECT_GT(books->AlbumCoverList()->Count(), 0);
    EXPECT_GT(books->MaterColorList()->Count(), 0);
    EXPECT_GT(books->BackgroundRangeList()->Count(), 0);
    for (TAlbumSize* size : *books->AlbumSizeList()) {
        EXPECT_GT(size->AlbumBackgroundList().Count(), 0) << size->cx();
        EXPECT_GT(size->PageModelList().Count(), 0) << size->cx();
    }

    // A restart reads the very same parts from the cache.
    const QByteArray freshBytes[] = {stored(fresh->Common()), stored(prints), stored(templates), stored(books)};
    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    fresh.reset();
    std::shared_ptr<TShopInfo> cached = connectAndLoad();
    ASSERT_TRUE(cached && cached->productInfoLoaded());
    EXPECT_FALSE(cached->ProdTpl()->Dirty());
    EXPECT_EQ(stored(cached->Common()), freshBytes[0]);
    EXPECT_EQ(stored(cached->ProdPrint()), freshBytes[1]);
    EXPECT_EQ(stored(cached->ProdTpl()), freshBytes[2]);
    EXPECT_EQ(stored(cached->ProdBook()), freshBytes[3]);
}

namespace {

// A main window that knows only the shop's channels and print formats.
class TPrintSizeFrame : public TFakeMainFrame {
public:
    TPrintSizeFrame(TChannelList* channels, TTirageList* formats) : fChannels(channels), fFormats(formats) {}
    TChannelList* GetWebSvcChannels() override { return fChannels; }
    TTirageList* GetWebSvcPrintProducts() override { return fFormats; }

private:
    TChannelList* fChannels;
    TTirageList* fFormats;
};

} // namespace

// A format's size is in whole centimetres; the channel that prints it gives
// the exact size in millimetres. A print is framed at that size, so a channel
// that gave a paper roll, or a format read as millimetres, would show the
// customer a strip and a resolution ten times too low.
TEST_F(ShopCatalogTest, EveryPrintFormatIsFramedAtItsOwnSizeInMillimetres)
{
    std::shared_ptr<TShopInfo> fresh = connectAndLoad();
    ASSERT_TRUE(fresh && fresh->productInfoLoaded());
    TTirageList* formats = fresh->ProdPrint()->PrintList();
    TPrintSizeFrame frame(fresh->Common()->ChannelList(), formats);
    ASSERT_GT(formats->Count(), 0);
    for (Tirage2* format : *formats) {
        for (const int channel : {format->Channel(), 0}) {
            TImageTirageData print;
            print.SetTirageId(format->Id());
            print.SetChannel(channel);
            const QSizeF mm = print.GetPrintProductSizeInMm(&frame);
            EXPECT_NEAR(mm.width(), format->Largeur() * 10.0, 5.0) << format->Id() << " channel " << channel;
            EXPECT_NEAR(mm.height(), format->Longueur() * 10.0, 5.0) << format->Id() << " channel " << channel;
        }
    }
}

namespace {

std::unique_ptr<TemplateCalendrier2> gridOf(const QList<std::pair<int, int>>& yearMonths)
{
    auto grid = std::make_unique<TemplateCalendrier2>();
    QList<TemplateCalendrierImage2*> months;
    for (const auto& [year, month] : yearMonths) {
        auto* image = new TemplateCalendrierImage2;
        image->SetAnnee(year);
        image->SetMois(month);
        months << image;
    }
    grid->SetImages(months);
    return grid;
}

QList<std::pair<int, int>> monthsFrom(int year, int month, int count)
{
    QList<std::pair<int, int>> result;
    for (int i = 0; i < count; ++i)
        result.append({year + (month - 1 + i) / 12, (month - 1 + i) % 12 + 1});
    return result;
}

} // namespace

TEST(ShopProdTplInfo, CalendarGridsKeepTheirAcceptedRunOfMonths)
{
    const int year = 2026;
    const int first = year - 1;
    struct TCase {
        const char* what;
        QList<std::pair<int, int>> months;
        int kept;
        bool usable;
    };
    QList<std::pair<int, int>> gap = monthsFrom(year, 1, 6);
    gap += monthsFrom(year, 8, 5);
    const TCase cases[] = {
        {"14 months from January of last year", monthsFrom(first, 1, 14), 14, true},
        {"months of two years ago only", monthsFrom(year - 2, 1, 12), 0, false},
        {"11 months", monthsFrom(year, 1, 11), 11, false},
        {"January to June and August to December: the longer run", gap, 6, false},
        {"old months before a full year", monthsFrom(year - 2, 6, 3) + monthsFrom(year, 1, 12), 12, true},
    };
    for (const TCase& c : cases) {
        auto grid = gridOf(c.months);
        EXPECT_EQ(TShopProdTplInfo::CalendarCleanGrid(*grid, first), c.usable) << c.what;
        EXPECT_EQ(grid->Images().size(), c.kept) << c.what;
    }
    auto bad = gridOf({{year, 13}});
    EXPECT_THROW(TShopProdTplInfo::CalendarCleanGrid(*bad, first), EappBase);
}
