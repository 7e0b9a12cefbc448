// The catalogue root's template frame layouts: one set in memory by theme
// and size range, loaded once per key on the "WebSvc Queue", cached in its
// own file valid under the template part's stamp.
#include "ShopCatalogSupport.h"

#include "interfaces/records/QDRtemplateTervalo2.h"
#include "service/catalog/ShopProdTplInfo.h"
#include "service/catalog/ShopTplInfo.h"
#include "testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

double fixedClock = 46000.25;
double testClock() { return fixedClock; }

class TemplateFramesTest : public ShopCatalogTest {
protected:
    void SetUp() override
    {
        ShopCatalogTest::SetUp();
        TShopInfo::SetClockForTests(&testClock);
        root = connectAndLoad();
        ASSERT_TRUE(root && root->ProdTplLoaded());
    }
    void TearDown() override
    {
        TShopInfo::SetClockForTests(nullptr);
        root.reset();
        ShopCatalogTest::TearDown();
    }
    // Asks until the set is in memory (or the load failed).
    bool loaded(int theme, int a, int b)
    {
        if (root->LoadTemplateTervaloInfo(theme, a, b, main.get()))
            return true;
        IThreadTaskPtr task = root->TemplateTervaloInfoTask();
        testsupport::waitFor([&]() { return task->IsDone(); }, 30000);
        return root->LoadTemplateTervaloInfo(theme, a, b, main.get());
    }
    QDRtemplateTervalo2* design(int id) { return root->ProdTpl()->TemplatesTervaloList()->findById(id); }
    int frameCalls() { return int(operations().count(QStringLiteral("GetQDRtemplatesTervaloFrames"))); }

    std::shared_ptr<TShopInfo> root;
};

} // namespace

TEST_F(TemplateFramesTest, OneLoadPerKeyAndLayoutsByTemplate)
{
    clearLog();
    main->fQueue->SetQueuePaused(true);
    EXPECT_FALSE(root->LoadTemplateTervaloInfo(7, 152, 102, main.get()));
    IThreadTaskPtr first = root->TemplateTervaloInfoTask();
    // The same key in the other order: the same task.
    EXPECT_FALSE(root->LoadTemplateTervaloInfo(7, 102, 152, main.get()));
    EXPECT_EQ(root->TemplateTervaloInfoTask(), first);
    main->fQueue->SetQueuePaused(false);
    ASSERT_TRUE(testsupport::waitFor([&]() { return first->IsDone(); }, 30000));
    EXPECT_TRUE(root->LoadTemplateTervaloInfo(7, 102, 152, main.get()));
    EXPECT_EQ(frameCalls(), 1);
    EXPECT_TRUE(QFileInfo::exists(cacheFile(QStringLiteral("ShopTplInfo-7-102-152.kdinf"))));

    QDRtemplateTervaloFrameInfo* layout = root->GetTemplateTervaloInfo(design(301));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->Id(), 301);
    EXPECT_GT(layout->Cadres().Count(), 0);
    // A card template the set lacks: the empty layout; another theme: nothing.
    QDRtemplateTervalo2 unknown;
    unknown.SetId(999);
    unknown.SetType_(7);
    ASSERT_TRUE(root->GetTemplateTervaloInfo(&unknown));
    EXPECT_EQ(root->GetTemplateTervaloInfo(&unknown)->Id(), 0);
    EXPECT_FALSE(root->GetTemplateTervaloInfo(design(303)));
    EXPECT_FALSE(root->GetTemplateTervaloInfo(design(311)));
    EXPECT_EQ(TShopTplInfo::ThemeIdFrom(design(311)), -2);
    EXPECT_EQ(TShopTplInfo::ThemeIdFrom(design(312)), -3);
    unknown.SetType_(0);
    EXPECT_THROW(TShopTplInfo::ThemeIdFrom(&unknown), EappBase);
}

TEST_F(TemplateFramesTest, AnotherKeyCancelsTheWaitingLoad)
{
    clearLog();
    main->fQueue->SetQueuePaused(true);
    EXPECT_FALSE(root->LoadTemplateTervaloInfo(7, 102, 152, main.get()));
    IThreadTaskPtr cards = root->TemplateTervaloInfoTask();
    EXPECT_FALSE(root->LoadTemplateTervaloInfo(-2, 210, 297, main.get()));
    main->fQueue->SetQueuePaused(false);
    EXPECT_TRUE(cards->GetToCancel());
    ASSERT_TRUE(loaded(-2, 210, 297));
    EXPECT_EQ(frameCalls(), 1);
    EXPECT_TRUE(root->GetTemplateTervaloInfo(design(311)));
    EXPECT_FALSE(QFileInfo::exists(cacheFile(QStringLiteral("ShopTplInfo-7-102-152.kdinf"))));
}

TEST_F(TemplateFramesTest, SetFilesExpireWithTheTemplateStamp)
{
    ASSERT_TRUE(loaded(7, 102, 152));
    const QString file = cacheFile(QStringLiteral("ShopTplInfo-7-102-152.kdinf"));
    ASSERT_TRUE(QFileInfo::exists(file));
    QFile::copy(file, file + QStringLiteral(".old"));

    // Same stamp on a new root: the file serves, no call.
    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    root = connectAndLoad();
    clearLog();
    ASSERT_TRUE(loaded(7, 102, 152));
    EXPECT_EQ(frameCalls(), 0);

    // The templates change the next day: the template part comes again and
    // takes every set file with it.
    fixedClock += 1;
    changeConsumer({{QStringLiteral("record"),
                     QJsonObject{{QStringLiteral("LastUpdateTemplate"),
                                  QDateTime::currentDateTime().addDays(2).toString(Qt::ISODate)}}}});
    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    root = connectAndLoad();
    EXPECT_FALSE(QFileInfo::exists(file));
    // A set file that survived all the same is refused by its stamp.
    QFile::copy(file + QStringLiteral(".old"), file);
    clearLog();
    ASSERT_TRUE(loaded(7, 102, 152));
    EXPECT_EQ(frameCalls(), 1);
    std::unique_ptr<TShopTplInfo> rewritten =
        TShopTplInfo::TryLoadCreate(settings.get(), 7, 102, 152, root->TSprodTplInfo());
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->TSprodTplInfo(), fixedClock);
}
