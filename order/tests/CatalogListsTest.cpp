/*
 * Checks how the catalog lists find, compare and group their records, and how the page and layout
 * records read and write their one-line text form. Most tests fill a list with raw heap records,
 * ask for one of them and compare the answer by pointer or by id. Failures are checked through
 * messageOf, which turns a raised EappBase into its message, so an expected error reads as a plain
 * string comparison. The text tests load a record with setInfo and compare both its fields and the
 * text that info writes back.
 */
#include "order/albums/AlbumSize.h"
#include "order/catalog/CatalogLists.h"
#include "order/catalog/PageModeleQDR.h"
#include "order/catalog/TarifList.h"
#include "order/catalog/TemplateTervaloFrameInfo.h"

#include <gtest/gtest.h>

using ServiceEnums::Tarif_TypeTarif;

namespace {

// Sets money and packs together whatever the type, so a test can leave the unused one at zero. The
// caller owns the record until a list takes it.
Tarif2* makeTarif(qint32 id, qint32 tirageId, Tarif_TypeTarif type, double money, qint32 packs = 0)
{
    auto* t = new Tarif2;
    t->SetId(id);
    t->SetTirageId(tirageId);
    t->SetTypeDeTarif(type);
    t->SetCoutEnPrix(money);
    t->SetCoutEnPacks(packs);
    return t;
}

// Only EappBase is caught; another exception type escapes and fails the test. The marker text
// returned when nothing was raised also lets a test demand some error without fixing its wording,
// by comparing for inequality.
QString messageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EappBase& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

} // namespace

TEST(CatalogLists, ChannelZeroIsNoChannelAndAnUnknownNumberRaises)
{
    TChannelList channels;
    auto* ch = new Channel2;
    ch->SetNumero(3);
    channels.Add(ch);
    // No channel 0 was added, yet byId answers null instead of raising as it does for 5. findById
    // answers null for an unknown number.
    EXPECT_EQ(channels.byId(0), nullptr);
    EXPECT_EQ(channels.byId(3), ch);
    EXPECT_EQ(channels.findById(5), nullptr);
    EXPECT_EQ(messageOf([&] { channels.byId(5); }), QStringLiteral("Channel not found"));
}

TEST(CatalogLists, LookupsTakeTheFirstMatchAndRaiseTheListsMessage)
{
    TTirageList formats;
    for (int i = 0; i < 3; ++i) {
        auto* t = new Tirage2;
        t->SetId(10 + i);
        // Channels become 0, 7, 7, so a search for 7 has two candidates and must return
        // formats[1], the earlier one.
        t->SetChannel(i == 0 ? 0 : 7);
        t->SetIdImageTirage(100 + i);
        formats.Add(t);
    }
    EXPECT_EQ(formats.findById(11), formats[1]);
    EXPECT_EQ(formats.findByChannelId(7), formats[1]);
    EXPECT_EQ(formats.findByVisualId(102), formats[2]);
    EXPECT_EQ(formats.findByVisualId(99), nullptr);
    EXPECT_EQ(messageOf([&] { formats.byId(42); }), QStringLiteral("Tirage not found"));

    TAdresseList addresses;
    auto* a = new Adresse2;
    a->SetId(12);
    addresses.Add(a);
    EXPECT_TRUE(addresses.AddressExist(12));
    EXPECT_FALSE(addresses.AddressExist(13));
    EXPECT_EQ(messageOf([&] { addresses.byId(13); }), QStringLiteral("Adresse not found"));
    // An empty temporary list is enough here, since every id is unknown to it.
    EXPECT_EQ(messageOf([] { TPhotographerAlbumList().byId(1); }), QStringLiteral("Photographe album not found"));
    EXPECT_EQ(messageOf([] { TProductGroupList().byId(1); }), QStringLiteral("GroupeProduitPhotographe2 not found"));
}

TEST(CatalogLists, MinimumPriceKeepsTheFirstOfEqualsAndRefusesMixedTypes)
{
    TTarifList empty;
    EXPECT_EQ(empty.getMinimumPrice(), nullptr);

    TTarifList equal;
    equal.Add(makeTarif(1, 5, Tarif_TypeTarif::EurosCB, 0.30));
    equal.Add(makeTarif(2, 5, Tarif_TypeTarif::EurosCB, 0.25));
    equal.Add(makeTarif(3, 5, Tarif_TypeTarif::EurosCB, 0.25));
    // Ids 2 and 3 both cost 0.25. A comparison that replaced the minimum on equality would answer
    // 3.
    EXPECT_EQ(equal.getMinimumPrice()->Id(), 2);

    TTarifList packs;
    packs.Add(makeTarif(1, 5, Tarif_TypeTarif::Packs, 0, 4));
    packs.Add(makeTarif(2, 5, Tarif_TypeTarif::Packs, 0, 3));
    // Money is 0 in both records, so comparing money would keep id 1. Getting id 2 shows that 4
    // and 3 packs were compared.
    EXPECT_EQ(packs.getMinimumPrice()->Id(), 2);

    TTarifList mixed;
    mixed.Add(makeTarif(1, 5, Tarif_TypeTarif::Packs, 0, 1));
    mixed.Add(makeTarif(2, 5, Tarif_TypeTarif::EurosCB, 0.10));
    EXPECT_EQ(messageOf([&] { mixed.getMinimumPrice(); }),
              QStringLiteral("TTarifList.priceCompare: prices not comparable"));

    // Both records share the type Undef, so this is not the mixed case above: the type itself has
    // no comparison. No list takes these two, hence the unique_ptr.
    std::unique_ptr<Tarif2> u1(makeTarif(1, 5, Tarif_TypeTarif::Undef, 1));
    std::unique_ptr<Tarif2> u2(makeTarif(2, 5, Tarif_TypeTarif::Undef, 2));
    EXPECT_EQ(messageOf([&] { TTarifList::priceCompare(*u1, *u2); }),
              QStringLiteral("TTarifList.priceCompare: unsupported currency mode"));
}

TEST(CatalogLists, PrintTarifDictionaryKeepsTheServiceOrderPerFormat)
{
    TPrintTarifList prices;
    prices.AddTarifs({makeTarif(1, 7, Tarif_TypeTarif::EurosCB, 0.30), makeTarif(2, 8, Tarif_TypeTarif::EurosCB, 1),
                      makeTarif(3, 7, Tarif_TypeTarif::EurosCB, 0.25)});
    // Three prices give two entries, one per format id: 7 holds ids 1 and 3, and 8 holds id 2.
    // Within 7 the 0.30 price stays ahead of the cheaper 0.25, so nothing is sorted by price.
    ASSERT_EQ(prices.Count(), 2);
    TTarifList* of7 = prices.find(7);
    ASSERT_NE(of7, nullptr);
    ASSERT_EQ(of7->Count(), 2);
    EXPECT_EQ((*of7)[0]->Id(), 1);
    EXPECT_EQ((*of7)[1]->Id(), 3);
    EXPECT_EQ(prices.find(9), nullptr);
}

TEST(CatalogLists, PageModelTextRoundTripsCountsAndFrames)
{
    PageModeleQDR model;
    // The two counts stand before the bar, and the frames after it are parted by #. In the second
    // frame, 100;0;50;75, the first field is X, the third Largeur and the fourth Hauteur.
    model.setInfo(QStringLiteral("2;1|0;0;100;150#100;0;50;75"));
    EXPECT_EQ(model.NombreCadreOrientationVerticale, 2);
    EXPECT_EQ(model.NombreCadreOrientationHorizontale, 1);
    ASSERT_EQ(model.Cadres().Count(), 2);
    EXPECT_EQ(model.Cadres()[1]->X, 100);
    EXPECT_EQ(model.Cadres()[1]->Hauteur, 75);
    EXPECT_EQ(model.info(), QStringLiteral("2;1|0;0;100;150#100;0;50;75"));
}

TEST(CatalogLists, TemplateLayoutTextRoundTripsAndEmptyLayoutHasNoFrames)
{
    QDRtemplateTervaloFrameInfo layout;
    // An empty part after the bar must mean no frames, not one blank frame.
    layout.setInfo(QStringLiteral("7|"));
    EXPECT_EQ(layout.Id(), 7);
    EXPECT_EQ(layout.Cadres().Count(), 0);
    EXPECT_EQ(layout.info(), QStringLiteral("7|"));

    // The same object is loaded again, so id 7 and its empty frame list must give way to the new
    // content. The sixth field is Background and the seventh AngleRot; the word true is read as
    // false and therefore written back as 0.
    layout.setInfo(QStringLiteral("9|1;10.5;20;30.25;40;1;-12.5#2;0;0;5;5;true;0"));
    ASSERT_EQ(layout.Cadres().Count(), 2);
    EXPECT_TRUE(layout.Cadres()[0]->Background);
    EXPECT_FALSE(layout.Cadres()[1]->Background); // only "1" is true
    EXPECT_DOUBLE_EQ(layout.Cadres()[0]->AngleRot, -12.5);
    EXPECT_EQ(layout.info(), QStringLiteral("9|1;10.5;20;30.25;40;1;-12.5#2;0;0;5;5;0;0"));
}

TEST(CatalogLists, MalformedNumberRaisesAndLeavesAConsistentRecord)
{
    PageModeleQDR model;
    // A valid record is loaded first so that leftovers would show. Its single frame has Largeur 3,
    // so after the failed load the count of 1 alone proves nothing; Largeur 100 proves that the
    // frame is the new one.
    model.setInfo(QStringLiteral("1;1|1;2;3;4"));
    EXPECT_NE(messageOf([&] { model.setInfo(QStringLiteral("2;1|0;0;100;150#x;0;50;75")); }),
              QStringLiteral("<no exception>"));
    // The counts and the first frame were read; the broken frame is not there.
    EXPECT_EQ(model.NombreCadreOrientationVerticale, 2);
    ASSERT_EQ(model.Cadres().Count(), 1);
    EXPECT_EQ(model.Cadres()[0]->Largeur, 100);

    QDRtemplateTervaloFrameInfo layout;
    EXPECT_NE(messageOf([&] { layout.setInfo(QStringLiteral("abc|")); }), QStringLiteral("<no exception>"));
}

TEST(CatalogLists, PageModelBelongsToAPhotoBookSize)
{
    PageModeleQDR model;
    TAlbumSize size;
    QObject stranger;
    // A null result means the parent was accepted. A refusal returns the meta object of the class
    // that was expected and leaves Parent untouched.
    EXPECT_EQ(model.onSerializerSetParent(&stranger), &TAlbumSize::staticMetaObject);
    EXPECT_EQ(model.Parent, nullptr);
    EXPECT_EQ(model.onSerializerSetParent(&size), nullptr);
    EXPECT_EQ(model.Parent, &size);
}
