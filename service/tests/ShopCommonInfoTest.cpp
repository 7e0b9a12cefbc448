// The common part of the catalogue against the demo shop: the checksums of
// the downloaded files, the names the shop gives them, and the formats that
// cannot be ordered.
#include "ShopCatalogSupport.h"

#include "interfaces/records/Tarif2.h"
#include "interfaces/records/Tirage2.h"
#include "order/catalog/TarifList.h"
#include "service/catalog/ShopCommonInfo.h"
#include "testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// What the client sends in place of a checksum when it holds no copy of a file; the first test
// meets it on a first connection and after a file was removed by hand.
const QString Deleted = QStringLiteral("DELETED");

class ShopCommonInfoTest : public ShopCatalogTest {
protected:
    void TearDown() override
    {
        // Null is sent for the overrides the tests here make, the price list's name and the logo,
        // and for the price list file too. This goes before the base TearDown, while the fixture
        // still has its shop to talk to.
        shop->Control(QStringLiteral("shop"),
                      R"({"fileNames": {"priceList": null}, "files": {"logo": null, "priceList": null}})");
        ShopCatalogTest::TearDown();
    }
    // The common part fetched again under a new stamp (the customer's data changed).
    std::shared_ptr<TShopInfo> reloadCommon()
    {
        // Qt::ISODate writes whole seconds, so two reloads within one second would carry the same
        // stamp and the second would not count as a change. Adding 1, then 2, then 3 seconds makes
        // each stamp later than the one before.
        changeConsumer({{QStringLiteral("record"),
                         QJsonObject{{QStringLiteral("LastUpdateConsumer"),
                                      QDateTime::currentDateTime().addSecs(fShift++).toString(Qt::ISODate)}}}});
        // The new frame starts without a loaded catalogue but on the same settings, so files and
        // checksums kept on disk stay in play. The log is cleared before connecting so that
        // md5Sent sees this load alone.
        main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
        clearLog();
        return connectAndLoad();
    }
    QString internalRes(const QString& name) const { return QDir(settings->CalcInternalResPath()).filePath(name); }

    // Seconds added to the next stamp. It is never set back within a test, or a later reload could
    // repeat an earlier stamp.
    int fShift = 1;
};

} // namespace

TEST_F(ShopCommonInfoTest, ChecksumsAreSentSoThatOnlyMissingOrChangedFilesComeAgain)
{
    std::shared_ptr<TShopInfo> root = connectAndLoad();
    ASSERT_TRUE(root);
    // A first connection holds nothing.
    for (const QString& op : {QStringLiteral("GetPhotographerLogo"), QStringLiteral("GetPhotographerPriceList"),
                              QStringLiteral("GetPhotographerCalibration")})
        EXPECT_EQ(md5Sent(op), QStringList{Deleted}) << op.toStdString();
    const QString logo = settings->CalcLogoPath();
    // The logo has a fixed path in the settings, but the price list's path depends on the name the
    // shop gave, so it is asked of the loaded common part.
    const QString priceList = root->Common()->GetPhotographerPriceFilepath(settings.get());
    ASSERT_TRUE(QFileInfo::exists(logo));
    ASSERT_FALSE(priceList.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(settings->CalcCalibrationPath()));
    const QString logoMd5 = root->Common()->PhotographerLogoMD5();
    EXPECT_FALSE(logoMd5.isEmpty());
    // The time shows whether the file was written again; the checksum could not, as the same bytes
    // give the same one.
    const QDateTime logoTime = QFileInfo(logo).lastModified();

    // Unchanged files: their checksums go out, nothing is written again.
    root = reloadCommon();
    EXPECT_EQ(md5Sent(QStringLiteral("GetPhotographerLogo")), QStringList{logoMd5});
    EXPECT_EQ(QFileInfo(logo).lastModified(), logoTime);
    EXPECT_EQ(root->Common()->PhotographerLogoMD5(), logoMd5);

    // A file deleted by hand is asked for again and comes back.
    QFile::remove(logo);
    // A remembered checksum is not enough: with the file gone, DELETED must go out although the
    // load before had the checksum, or the shop would have no reason to send the logo.
    root = reloadCommon();
    EXPECT_EQ(md5Sent(QStringLiteral("GetPhotographerLogo")), QStringList{Deleted});
    EXPECT_TRUE(QFileInfo::exists(logo));
    EXPECT_EQ(root->Common()->PhotographerLogoMD5(), logoMd5);

    // The shop no longer has a logo: the copy and its checksum go.
    shop->Control(QStringLiteral("shop"), R"({"files": {"logo": ""}})");
    root = reloadCommon();
    EXPECT_FALSE(QFileInfo::exists(logo));
    EXPECT_TRUE(root->Common()->PhotographerLogoMD5().isEmpty());
}

TEST_F(ShopCommonInfoTest, PriceListNamesThatAreNoPlainFileNameAreRefused)
{
    // One name climbs out of its folder, one is absolute, one points into a subfolder and the last
    // is itself a folder. Each is refused by leaving both name and checksum empty, without failing
    // the load.
    for (const QString& name : {QStringLiteral("../evil.pdf"), QStringLiteral("/tmp/evil.pdf"),
                                QStringLiteral("a/b.pdf"), QStringLiteral("..")}) {
        SCOPED_TRACE(name.toStdString());
        QJsonObject names{{QStringLiteral("priceList"), name}};
        shop->Control(QStringLiteral("shop"),
                      QJsonDocument(QJsonObject{{QStringLiteral("fileNames"), names}}).toJson());
        std::shared_ptr<TShopInfo> root = reloadCommon();
        ASSERT_TRUE(root);
        // The fill went on; nothing was written outside the resource folder.
        EXPECT_TRUE(root->productInfoLoaded());
        EXPECT_TRUE(root->Common()->PhotographerPriceMD5().isEmpty());
        EXPECT_TRUE(root->Common()->PhotographerPriceFilename().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("cache/evil.pdf"))));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evil.pdf")));
    }
    // A plain name is taken again after the refusals, space included. On disk it gets
    // "price-file-" in front, while PhotographerPriceFilename still answers the shop's own name.
    shop->Control(QStringLiteral("shop"), R"({"fileNames": {"priceList": "prices 2025.pdf"}})");
    std::shared_ptr<TShopInfo> root = reloadCommon();
    EXPECT_EQ(root->Common()->PhotographerPriceFilename(), QStringLiteral("prices 2025.pdf"));
    EXPECT_TRUE(QFileInfo::exists(internalRes(QStringLiteral("price-file-prices 2025.pdf"))));
}

TEST_F(ShopCommonInfoTest, FormatsWithoutPriceChannelOrKioskRightAreRemoved)
{
    std::shared_ptr<TShopInfo> root = connectAndLoad();
    ASSERT_TRUE(root);
    TShopCommonInfo& common = *root->Common();
    // A channel the demo shop really has; 999 below relies on the shop having no channel of that
    // number.
    const qint32 channel = common.ChannelList()->First()->Numero();
    struct TCase {
        qint32 id;
        qint32 channel;
        qint32 kioskPrinter;
        bool priced;
    };
    const TCase cases[] = {
        {1, channel, 0, true},  // kept
        {2, channel, 0, false}, // no price
        {3, 999, 0, true},      // unknown channel
        {4, 0, 5, true},        // kiosk printer: only for a kiosk
        {5, 0, 0, true},        // channel 0 without kiosk printer
    };
    // Formats and prices are built anew for each run, since the removal takes entries out of the
    // list. The kept ids come back in list order, which the comparisons below rely on.
    auto run = [&](int kioskMode) {
        // The mode is the code of a letter held as an integer, so 'N' is 78.
        common.Consumer()->SetBorneModeCommunication(kioskMode);
        TTirageList formats(true);
        QList<Tarif2*> tarifs;
        for (const TCase& c : cases) {
            auto* format = new Tirage2;
            format->SetId(c.id);
            format->SetChannel(c.channel);
            format->SetImprimanteBorneId(c.kioskPrinter);
            formats.Add(format);
            // A price belongs to a format by TirageId alone; format 2 gets none, and so is dropped
            // in both modes although its channel is known.
            if (c.priced) {
                auto* tarif = new Tarif2;
                tarif->SetTirageId(c.id);
                tarifs << tarif;
            }
        }
        TPrintTarifList prices;
        prices.AddTarifs(tarifs);
        TShopCommonInfo::tirageWithoutPriceOrChannelRemove(common, formats, prices);
        QList<qint32> kept;
        for (Tirage2* format : formats)
            kept << format->Id();
        return kept;
    };
    // Outside a kiosk only format 1 has both price and channel. In mode 'I' format 4 passes
    // through its printer 5 despite channel 0, while format 5, with neither channel nor printer,
    // still goes.
    EXPECT_EQ(run('N'), QList<qint32>{1});
    EXPECT_EQ(run('I'), (QList<qint32>{1, 4}));
    for (int mode : {'I', 'L', 'O'}) {
        common.Consumer()->SetBorneModeCommunication(mode);
        EXPECT_TRUE(common.IsForKiosk());
    }
    // The letters are case-sensitive: 'i' is no kiosk mode, and neither is an unset 0.
    for (int mode : {int('i'), int('N'), 0}) {
        common.Consumer()->SetBorneModeCommunication(mode);
        EXPECT_FALSE(common.IsForKiosk());
    }
}

TEST_F(ShopCommonInfoTest, PrintPixelSizeFollowsResolutionChannelAndLimits)
{
    std::shared_ptr<TShopInfo> root = connectAndLoad();
    ASSERT_TRUE(root);
    TShopCommonInfo& common = *root->Common();
    common.Photographer()->SetResolutionDpi(300);
    Channel2* channel = common.ChannelList()->First();
    // The reduction is a percentage, applied to rows that name this channel; rows with channel 0
    // use the photographer's 300 dpi unreduced.
    channel->SetTauxReduction(50);
    struct TCase {
        int channel;
        QSizeF mm;
        bool limit;
        QSizeF px;
        double dpi;
    };
    // Pixels are mm / 25.4 * dpi: 254 mm is 10 inches, so 3000 pixels at 300 dpi. A 2 mm side
    // would give about 24, so it is raised to 50, which means 635 dpi and 75 pixels for 3 mm. For
    // 508 mm, 4096 pixels over 20 inches is 204.8 dpi, answered as 205, while the pixel size keeps
    // the unrounded ratio.
    const TCase cases[] = {
        {0, {2, 3}, false, {50, 75}, 635},                     // raised to 50 pixels
        {0, {254, 127}, false, {3000, 1500}, 300},             // as it is
        {channel->Numero(), {254, 127}, false, {1500, 750}, 150}, // halved by the channel
        {0, {508, 254}, true, {4096, 2048}, 205},              // within the device's limit
        {0, {508, 254}, false, {6000, 3000}, 300},             // no limit asked
    };
    for (const TCase& c : cases) {
        double dpi = 0;
        const QSizeF px = root->BitmapSizeMmToPixel(main.get(), c.channel, c.mm, &dpi, c.limit);
        EXPECT_NEAR(px.width(), c.px.width(), 0.01) << c.mm.width();
        EXPECT_NEAR(px.height(), c.px.height(), 0.01) << c.mm.width();
        EXPECT_EQ(dpi, c.dpi) << c.mm.width();
    }
    // Unlike channel 0, a number that is not in the channel list is an error and does not fall
    // back to the full resolution.
    EXPECT_THROW(root->BitmapSizeMmToPixel(main.get(), 4242, {10, 10}, nullptr, false), EappBase);
}
