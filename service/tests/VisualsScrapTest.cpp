// The thumbnail and decoration lists against the demo shop: files deleted
// only when their picture changed or went, frames kept, hostile names refused.
#include "ShopCatalogSupport.h"

#include "service/catalog/VisualsInfos.h"
#include "foundation/lang/LangTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

class VisualsScrapTest : public ShopCatalogTest {
protected:
    void TearDown() override
    {
        shop->Control(QStringLiteral("shop"), R"({"pictureVersions": {"scrap-star.png": 0, "tpl-301-recto-sd": 0},
                                                  "decorations": {"../x": null, "/etc/x": null}})");
        ShopCatalogTest::TearDown();
    }
    // The pictures as the first use downloads them.
    void touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("picture");
    }
    std::shared_ptr<TShopInfo> restart()
    {
        main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
        clearLog();
        return connectAndLoad();
    }
};

} // namespace

TEST_F(VisualsScrapTest, PicturesAreDeletedOnlyWhenTheirChecksumChanges)
{
    ASSERT_TRUE(connectAndLoad());
    std::unique_ptr<TVisualsInfosList> visuals = TVisualsInfosList::LoadFromXmlFile(main.get());
    std::unique_ptr<TScrapInfosList> scrap = TScrapInfosList::LoadFromXmlFile(main.get());
    ASSERT_TRUE(visuals && scrap);
    EXPECT_TRUE(visuals->findById(3011));
    EXPECT_GT(visuals->Items().size(), 20);
    EXPECT_EQ(scrap->Items().size(), 4);
    EXPECT_EQ(scrap->Frames().size(), 2);
    for (TVisualsInfos* item : visuals->Items())
        touch(item->GetFilepath(main.get()));
    for (TScrapInfos* item : scrap->Items())
        touch(item->GetFilepath(main.get()));
    const QString visualsList = TVisualsInfosList::XmlPath(main.get());
    const QDateTime listTime = QFileInfo(visualsList).lastModified();

    // Nothing changed: no picture goes, the thumbnail list is not rewritten.
    restart();
    for (TVisualsInfos* item : visuals->Items())
        EXPECT_TRUE(QFileInfo::exists(item->GetFilepath(main.get()))) << item->Id();
    for (TScrapInfos* item : scrap->Items())
        EXPECT_TRUE(QFileInfo::exists(item->GetFilepath(main.get()))) << item->Id().toStdString();
    EXPECT_EQ(QFileInfo(visualsList).lastModified(), listTime);

    // The shop replaces one thumbnail (its templates' stamp changes with it)
    // and one decoration: only those go.
    shop->Control(QStringLiteral("shop"), R"({"pictureVersions": {"scrap-star.png": 3, "tpl-301-recto-sd": 3}})");
    changeConsumer({{QStringLiteral("record"),
                     QJsonObject{{QStringLiteral("LastUpdateTemplate"),
                                  QDateTime::currentDateTime().addDays(1).toString(Qt::ISODate)}}}});
    restart();
    for (TVisualsInfos* item : visuals->Items())
        EXPECT_EQ(QFileInfo::exists(item->GetFilepath(main.get())), item->Id() != 3011) << item->Id();
    for (TScrapInfos* item : scrap->Items())
        EXPECT_EQ(QFileInfo::exists(item->GetFilepath(main.get())), item->Id() != QStringLiteral("star.png"))
            << item->Id().toStdString();
    std::unique_ptr<TScrapInfosList> after = TScrapInfosList::LoadFromXmlFile(main.get());
    EXPECT_NE(after->byId(QStringLiteral("star.png"))->Md5(), scrap->byId(QStringLiteral("star.png"))->Md5());
    // Case matters in decoration names.
    EXPECT_FALSE(after->findById(QStringLiteral("STAR.png")));
}

TEST_F(VisualsScrapTest, DecorationNamesThatAreNoPlainFileNameAreRefused)
{
    QDir().mkpath(dir.filePath(QStringLiteral("cache")));
    const QString outside = dir.filePath(QStringLiteral("cache/x"));
    touch(outside);
    shop->Control(QStringLiteral("shop"), R"({"decorations": {"../x": "star.png", "/etc/x": "heart.png"}})");
    std::shared_ptr<TShopInfo> root = connectAndLoad();
    ASSERT_TRUE(root && root->productInfoLoaded());
    std::unique_ptr<TScrapInfosList> scrap = TScrapInfosList::LoadFromXmlFile(main.get());
    ASSERT_TRUE(scrap);
    EXPECT_EQ(scrap->Items().size(), 4);
    EXPECT_FALSE(scrap->findById(QStringLiteral("../x")));
    EXPECT_FALSE(scrap->findById(QStringLiteral("/etc/x")));
    EXPECT_TRUE(QFileInfo::exists(outside));

    // A list file changed by hand with such a name: the entry goes, the file outside stays.
    QFile list(TScrapInfosList::XmlPath(main.get()));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QByteArray text = list.readAll();
    list.close();
    text.replace("heart.png", "../x");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write(text);
    list.close();
    restart();
    scrap = TScrapInfosList::LoadFromXmlFile(main.get());
    EXPECT_FALSE(scrap->findById(QStringLiteral("../x")));
    EXPECT_TRUE(scrap->findById(QStringLiteral("heart.png")));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

// A whole load shows its progress: each renewed thumbnail and decoration is
// counted against the shop's list, under its own text.
TEST_F(VisualsScrapTest, PictureUpdatesReportTheirProgress)
{
    std::shared_ptr<TShopInfo> root = connectAndLoad();
    ASSERT_TRUE(root);
    QFile::remove(TVisualsInfosList::XmlPath(main.get()));
    struct TReport {
        int done;
        int total;
        QString text;
    };
    std::vector<TReport> reports;
    const TShopInfo::TPictureProgress progress = [&](int done, int total, const TLangText& text) {
        reports.push_back({done, total, text.Text()});
    };
    root->loadVisualsDatas(main.get(), progress);
    ASSERT_FALSE(reports.empty());
    const int total = reports.front().total;
    EXPECT_GT(total, 20);
    EXPECT_EQ(reports.front().done, 0);
    EXPECT_EQ(reports.back().done, total);
    EXPECT_EQ(int(reports.size()), total + 1);
    EXPECT_EQ(reports.back().text, ltxtUpdatingVisualsImages.Text());

    // Nothing to renew: nothing to report.
    reports.clear();
    root->loadVisualsDatas(main.get(), progress);
    EXPECT_TRUE(reports.empty());
}
