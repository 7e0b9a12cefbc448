// The template catalogue views against the demo shop's catalogue: which
// templates, themes and calendar grids suit a card, a monthly and an annual
// calendar and a designer print, in the customer's language or in all.
#include "ShopCatalogSupport.h"

#include "interfaces/records/QDRtemplateTervalo2.h"
#include "interfaces/records/TemplateCalendrier2.h"
#include "service/catalog/ShopProdTplInfo.h"
#include "service/catalog/TemplatesInfo.h"
#include "order/core/PrintOrder.h"
#include "order/products/TemplateProduct.h"

#include "testsupport/TestSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Holds a root whose template part is loaded and the views built on the same main frame. Since the
// views answer for main->fLanguage, the two list helpers set that field before every question, and
// the value stays set for whatever a test asks next.
class TemplatesInfoTest : public ShopCatalogTest {
protected:
    void SetUp() override
    {
        ShopCatalogTest::SetUp();
        root = connectAndLoad();
        // A fatal failure here ends SetUp before the views exist, and gtest then skips the test
        // body but still runs TearDown, whose resets accept null pointers.
        ASSERT_TRUE(root && root->ProdTplLoaded());
        views = std::make_unique<TTemplatesInfo>(main.get());
    }
    void TearDown() override
    {
        // The views were given main as a raw pointer, so they go before the base fixture is torn
        // down.
        views.reset();
        root.reset();
        ShopCatalogTest::TearDown();
    }
    Tirage2* product(int id) { return root->ProdTpl()->TemplateList()->findById(id); }
    // The template ids of a filter answer, in the customer's language.
    QList<int> templates(const QString& language, int productId, int type)
    {
        // An empty language has a second effect: it makes the last argument of the filter true,
        // which asks for the templates of all languages.
        main->fLanguage = language;
        // Product 0 stands for no product: the filter gets a null pointer and only the type and
        // the language narrow the answer.
        const auto answer = views->getTplBackgroundFilteredList(productId ? product(productId) : nullptr, type,
                                                                language.isEmpty());
        // The ids keep the order of the answer, so the comparisons in the tests check the order as
        // well as the content.
        QList<int> ids;
        for (int i = 0; i < answer->GetCount(); ++i)
            ids << answer->GetItem(i)->TplTervalo()->Id();
        return ids;
    }
    QList<int> types(const QString& language, int productId)
    {
        main->fLanguage = language;
        const auto answer = views->getTplBackgroundFilteredTypeList(productId ? product(productId) : nullptr,
                                                                    language.isEmpty());
        QList<int> result;
        for (int i = 0; i < answer->GetCount(); ++i)
            result << answer->GetItem(i);
        return result;
    }

    std::shared_ptr<TShopInfo> root;
    std::unique_ptr<TTemplatesInfo> views;
};

} // namespace

// Two products and two languages separate the filters. Template 302 has no back, so it drops out
// for the two-sided 201 but stays for 202; it is also absent in German, where 304 takes its place.
// Asking for type 7 cuts the German answer 301, 303, 304 down to 301. The three French templates
// of 202 give only two types, so a type shared by several templates is listed once.
TEST_F(TemplatesInfoTest, CardsFollowSizeSidesAndLanguage)
{
    // 201: folded two-sided card; 202: flat single-sided card of the same size.
    EXPECT_EQ(templates(QStringLiteral("fr"), 201, TTemplatesInfo::TypeAny), (QList<int>{301, 303}));
    EXPECT_EQ(templates(QStringLiteral("fr"), 202, TTemplatesInfo::TypeAny), (QList<int>{301, 302, 303}));
    EXPECT_EQ(templates(QStringLiteral("de"), 202, TTemplatesInfo::TypeAny), (QList<int>{301, 303, 304}));
    EXPECT_EQ(templates(QStringLiteral("de"), 202, 7), (QList<int>{301}));
    EXPECT_EQ(templates(QString(), 202, TTemplatesInfo::TypeAny), (QList<int>{301, 302, 303, 304}));
    EXPECT_EQ(types(QStringLiteral("fr"), 202), (QList<int>{7, 3}));
}

TEST_F(TemplatesInfoTest, CalendarsAndDesignerPrints)
{
    // The designs found must be the same in both languages; only the grids checked after the loop
    // differ.
    for (const QString& language : {QStringLiteral("fr"), QStringLiteral("de")}) {
        SCOPED_TRACE(language.toStdString());
        // Monthly calendar: the two designs that have a grid in the language.
        EXPECT_EQ(templates(language, 203, TTemplatesInfo::TypeAny), (QList<int>{311, 313}));
        // Without a product the monthly type alone must lead to the same designs as monthly
        // product 203 with any type.
        EXPECT_EQ(templates(language, 0, TTemplatesInfo::TypeCalendarMonthly), (QList<int>{311, 313}));
        // Annual calendar and designer print: their own size only.
        EXPECT_EQ(templates(language, 204, TTemplatesInfo::TypeCalendarAnnual), QList<int>{312});
        EXPECT_EQ(templates(language, 205, TTemplatesInfo::TypeAny), QList<int>{321});
        EXPECT_EQ(templates(language, 205, 101), QList<int>{321});
        // A type that does not suit the product gives an empty list, not an error.
        EXPECT_TRUE(templates(language, 205, 7).isEmpty());
    }
    // The grids of the monthly template: "xx" for everyone, "fr" in French only.
    QDRtemplateTervalo2* monthly = root->ProdTpl()->TemplatesTervaloList()->findById(311);
    main->fLanguage = QStringLiteral("fr");
    EXPECT_EQ(views->getTplCalendarFilteredList(monthly, false)->GetCount(), 3);
    main->fLanguage = QStringLiteral("de");
    const auto grids = views->getTplCalendarFilteredList(monthly, false);
    // Fatal on purpose, because the next lines read items 0 and 1. The list stays in a variable
    // since its grids are used down to the end of the test.
    ASSERT_EQ(grids->GetCount(), 2);
    EXPECT_EQ(grids->GetItem(0)->Calendar()->Id(), 401);
    EXPECT_EQ(grids->GetItem(1)->Calendar()->Id(), 404);
    // Both wall-calendar designs go with the classic grid.
    EXPECT_EQ(views->getTplBackgroundCalFilteredList(grids->GetItem(0)->Calendar(), false)->GetCount(), 2);
    EXPECT_EQ(TTemplatesInfo::GetTplCalendarById(views->getTplCalendarGlobalList(), 402)->Calendar()->Id(), 402);
    // An unknown id throws instead of giving a null pointer, so callers need no null check on the
    // result.
    EXPECT_THROW(TTemplatesInfo::GetTplCalendarById(views->getTplCalendarGlobalList(), 999), EappBase);
    // A grid's accepted run covers its two years of months.
    TTemplateCalendar* grid = grids->GetItem(0);
    // Both end months count: 24 months from the first to the last make a difference of 23.
    EXPECT_EQ(grid->DateMax() - grid->DateMin(), 23);
}

// Checks the list of frame sets to preload, then that a preloaded set spares the root its server
// call. The log is cleared before each half, so each count covers that half alone.
TEST_F(TemplatesInfoTest, ThemeListAndFramePreloading)
{
    // All languages keep the monthly calendars; the customer's language
    // leaves them out of the theme list.
    EXPECT_EQ(types(QString(), 0), (QList<int>{7, 3, 101, TTemplatesInfo::TypeCalendarMonthly,
                                              TTemplatesInfo::TypeCalendarAnnual}));
    EXPECT_EQ(types(QStringLiteral("fr"), 0), (QList<int>{7, 3, 101, TTemplatesInfo::TypeCalendarAnnual}));

    const QList<TTemplatesInfo::TplInfoRec> records = views->getTplInfoList();
    EXPECT_TRUE(records.contains(TTemplatesInfo::TplInfoRec{7, 102, 152}));
    EXPECT_TRUE(records.contains(TTemplatesInfo::TplInfoRec{101, 203, 305}));
    // The monthly calendars have one record with -1 for both sides, where the cards of type 7 have
    // a record with their real size, smaller side first.
    EXPECT_TRUE(records.contains(TTemplatesInfo::TplInfoRec{-2, -1, -1}));
    clearLog();
    // The loads run one after the other inside a single task on the main frame's queue. The lambda
    // refers to local variables, so the test has to wait for its end.
    IThreadTaskPtr task = main->fQueue->AddCall([&]() {
        for (const auto& rec : records)
            TTemplatesInfo::loadTplInfo(main->fQueue.get(), rec, root->TSprodTplInfo());
    });
    ASSERT_TRUE(testsupport::waitFor([&]() { return task->IsDone(); }, 30000));
    // One server call per record: no set is fetched twice and none is skipped.
    EXPECT_EQ(int(operations().count(QStringLiteral("GetQDRtemplatesTervaloFrames"))), records.size());
    EXPECT_TRUE(QFileInfo::exists(cacheFile(QStringLiteral("ShopTplInfo-CM.kdinf"))));
    EXPECT_TRUE(QFileInfo::exists(cacheFile(QStringLiteral("ShopTplInfo-7-102-152.kdinf"))));
    // Preloaded: the root's request is served from the file.
    clearLog();
    // Even with the set on disk the first request answers false: the file is read by a task, and
    // only a request made after that task has ended finds the set in memory.
    EXPECT_FALSE(root->LoadTemplateTervaloInfo(7, 102, 152, main.get()));
    IThreadTaskPtr load = root->TemplateTervaloInfoTask();
    ASSERT_TRUE(testsupport::waitFor([&]() { return load->IsDone(); }, 30000));
    EXPECT_TRUE(root->LoadTemplateTervaloInfo(7, 102, 152, main.get()));
    EXPECT_EQ(operations().count(QStringLiteral("GetQDRtemplatesTervaloFrames")), 0);
    EXPECT_TRUE(views->getTplBackgroundGlobalList()->GetItem(0)->isReady());
}

// Builds pages from templates. The frame set of the theme and size has to be in memory before a
// build, so the card products are built first and the calendar set is requested only after them.
TEST_F(TemplatesInfoTest, NewProductsGetTheTemplatesPages)
{
    // Answers true at once if the set is in memory. Otherwise it waits for the task started by the
    // refused request and asks again, so a false result means that the load failed or took more
    // than 30 seconds.
    auto loadFrames = [&](int theme, int a, int b) {
        if (root->LoadTemplateTervaloInfo(theme, a, b, main.get()))
            return true;
        IThreadTaskPtr task = root->TemplateTervaloInfoTask();
        testsupport::waitFor([&]() { return task->IsDone(); }, 30000);
        return root->LoadTemplateTervaloInfo(theme, a, b, main.get());
    };
    auto wrapper = [&](int id) {
        const auto all = views->getTplBackgroundGlobalList();
        for (int i = 0; i < all->GetCount(); ++i)
            if (all->GetItem(i)->TplTervalo()->Id() == id)
                return all->GetItem(i);
        // The cast gives both return statements the same type; a bare nullptr would break the
        // deduction of the lambda's return type.
        return static_cast<TTemplateTervaloData*>(nullptr);
    };
    TPrintOrder order(main.get());

    ASSERT_TRUE(loadFrames(7, 102, 152));
    TTemplateProduct* folded = order.TemplateProductAdd(product(201), 1);
    views->BuildClassicTemplate(main.get(), folded, wrapper(301));
    EXPECT_EQ(folded->GetPages().size(), 2);
    // A two-sided card on a template without back: the front page only.
    TTemplateProduct* wrong = order.TemplateProductAdd(product(201), 1);
    EXPECT_THROW(views->BuildClassicTemplate(main.get(), wrong, wrapper(302)), EappBase);
    // The exception does not take back the page added before it, so the product is left with one
    // page.
    EXPECT_EQ(wrong->GetPages().size(), 1);

    ASSERT_TRUE(loadFrames(-2, 210, 297));
    TTemplateProduct* calendar = order.TemplateProductAdd(product(203), 1);
    TTemplateCalendar* grid = TTemplatesInfo::GetTplCalendarById(views->getTplCalendarGlobalList(), 401);
    // The start month is set before the build and lies at the lower end of the range the grid
    // accepts.
    calendar->SetDateStart(grid->DateMin());
    views->BuildCalendarTemplate(main.get(), calendar, wrapper(311), grid);
    ASSERT_EQ(calendar->GetPages().size(), 13);
    // Page numbers start at 1, so the last of the 13 pages, at index 12, has number 13.
    EXPECT_EQ(calendar->GetPages()[12]->PageNum(), 13);
}
