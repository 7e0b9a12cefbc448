// The connection's choice of what to fetch again, by the shop's update
// stamps and offers, the shop's message shown once, the statuses it reports
// and the data-initialising launch, against the demo shop.
#include "ShopCatalogSupport.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "service/catalog/ShopConnection.h"
#include "service/catalog/ShopProdBookInfo.h"
#include "testsupport/TestSupport.h"

#include <QFile>
#include <QJsonValue>
#include <gtest/gtest.h>

namespace {

// One operation for each part the tests follow: customer, prints, albums and templates. Other
// calls in the log are left out of the comparison.
const QStringList PartOperations{QStringLiteral("GetConsumerByLogin"), QStringLiteral("GetConsumerPrints"),
                                 QStringLiteral("GetConsumerAlbums"), QStringLiteral("GetConsumerTemplates")};

// Keeps the order and any repeats of the calls, so an expected string fixes which parts were
// fetched, how often and in what order. No part call gives an empty string.
std::string partCalls(const QStringList& operations)
{
    QStringList calls;
    for (const QString& op : operations)
        if (PartOperations.contains(op))
            calls << op;
    return calls.join(QLatin1Char(' ')).toStdString();
}

QString now()
{
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

} // namespace

class ShopConnectionStampsTest : public ShopCatalogTest {
protected:
    // The tests change the shop's customer: a fresh shop for each.
    void SetUp() override
    {
        // The new shop must be in place before the base SetUp runs, so that the rest of the
        // fixture is set up against it.
        shop = std::make_unique<TDemoShopProcess>();
        ShopCatalogTest::SetUp();
    }

    // A new start on the same installation after the shop changed.
    std::shared_ptr<TShopInfo> restartAfter(const QJsonObject& change)
    {
        changeConsumer(change);
        // The settings, and with them the cache on disk, are kept while the frame is new, so
        // whatever is not fetched must come from the cache. Clearing the log leaves only the calls
        // of this start for operations().
        main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
        clearLog();
        return connectAndLoad();
    }

    // The connection with a report; answers the statuses and the error text.
    QStringList connectReporting(QString* error = nullptr, TShopConnectionReport report = {})
    {
        // The lists are shared and captured by value because the task runs on the queue and may
        // still use them after this function has given up waiting.
        auto statuses = std::make_shared<QStringList>();
        // A status handler set by the caller is replaced; the other members of the report, such as
        // loadAll, go through unchanged.
        report.status = [statuses](const QString& text) { *statuses << text; };
        auto failure = std::make_shared<QString>();
        // The exception is caught inside the queued call so that its text can be handed back to
        // the test; an empty text means that none was thrown.
        IThreadTaskPtr task = main->fQueue->AddCall([this, report, failure]() {
            try {
                TShopConnection::AsyncConnect(main->fQueue.get(), report);
            } catch (const std::exception& e) {
                *failure = QString::fromUtf8(e.what());
            }
        });
        // A timeout after 30 seconds is marked as a failure, but the statuses collected so far are
        // still returned.
        EXPECT_TRUE(testsupport::waitFor([&]() { return task->IsDone(); }, 30000));
        if (error)
            *error = *failure;
        return *statuses;
    }
};

TEST_F(ShopConnectionStampsTest, ChangedStampsAndOffersChooseThePartsFetchedAgain)
{
    // The cases build on each other and must stay in this order. Each start leaves the cache
    // matching the shop: the third case needs the cache without a book stamp that the second
    // leaves, and the last fetches nothing because the fourth brought every part up to date.
    const struct {
        const char* name;
        QJsonObject change;
        const char* fetched;
    } cases[] = {
        {"only the calendars changed: only the templates",
         {{QStringLiteral("record"), QJsonObject{{QStringLiteral("LastUpdateCalendar"), now()}}}},
         "GetConsumerTemplates"},
        {"the service no longer sends the books' stamp: the books",
         {{QStringLiteral("record"), QJsonObject{{QStringLiteral("LastUpdateBook"), QJsonValue::Null}}}},
         "GetConsumerAlbums"},
        {"the service sends the books' stamp again, the cache has none: the books",
         {{QStringLiteral("record"), QJsonObject{{QStringLiteral("LastUpdateBook"), now()}}}},
         "GetConsumerAlbums"},
        {"the customer's stamp: every part", {{QStringLiteral("record"), QJsonObject{{QStringLiteral("LastUpdateConsumer"), now()}}}},
         "GetConsumerByLogin GetConsumerPrints GetConsumerAlbums GetConsumerTemplates"},
        {"nothing changed: nothing", {}, ""},
    };
    // Fills the cache. Without it the first case would be a first connection and would fetch all
    // four parts, not just the templates.
    connectAndLoad();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<TShopInfo> root = restartAfter(c.change);
        ASSERT_TRUE(root);
        EXPECT_EQ(partCalls(operations()), c.fetched);
        // Holds for the last case too, where no part is fetched and the whole catalogue has to
        // come from the cache.
        EXPECT_TRUE(root->productInfoLoaded());
    }
}

TEST_F(ShopConnectionStampsTest, AShopThatStopsOfferingBooksDropsThemThoughTheirStampStayed)
{
    connectAndLoad();
    // Makes sure that the book file was there; otherwise its absence after the restart would prove
    // nothing.
    ASSERT_TRUE(QFile::exists(cacheFile(QStringLiteral("ShopInfoBook.kdinf"))));
    std::shared_ptr<TShopInfo> root = restartAfter({{QStringLiteral("boot"), QJsonObject{{QStringLiteral("HasBook"), false}}}});
    ASSERT_TRUE(root);
    // The offer alone decides here: no part is asked for, yet the cached books are removed.
    EXPECT_EQ(partCalls(operations()), "");
    EXPECT_FALSE(QFile::exists(cacheFile(QStringLiteral("ShopInfoBook.kdinf"))));
    // Either outcome will do: no book part loaded, or one without books. ProdBook() is only asked
    // once the part is known to be loaded.
    EXPECT_FALSE(root->ProdBookLoaded() && root->ProdBook()->hasBooks());
}

TEST_F(ShopConnectionStampsTest, ShopMessageIsShownOnceWhateverItsLineEnds)
{
    changeConsumer({{QStringLiteral("boot"), QJsonObject{{QStringLiteral("Message"), QStringLiteral("Closed on\r\nSunday")}}}});
    connect();
    EXPECT_EQ(main->CallCount(QStringLiteral("showPhotographerMessage")), 1) << "a first connection shows it";

    // A new frame starts its call count at zero, so what was already shown has to be remembered by
    // the installation and not by the frame.
    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    // Only the line end differs from the first message, "\n" for "\r\n", which must not make it
    // count as a new one.
    changeConsumer({{QStringLiteral("boot"), QJsonObject{{QStringLiteral("Message"), QStringLiteral("Closed on\nSunday")}}}});
    connect();
    EXPECT_EQ(main->CallCount(QStringLiteral("showPhotographerMessage")), 0) << "the same words are not shown again";

    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    changeConsumer({{QStringLiteral("boot"), QJsonObject{{QStringLiteral("Message"), QStringLiteral("Open on Sunday")}}}});
    connect();
    EXPECT_EQ(main->CallCount(QStringLiteral("showPhotographerMessage")), 1) << "new words are";
}

TEST_F(ShopConnectionStampsTest, StatusesOnlineThenOfflineAndWithoutCache)
{
    QString error;
    // This online start also fills the cache that the offline start below reads.
    EXPECT_EQ(connectReporting(&error),
              (QStringList{QStringLiteral("Loading shop information..."), QStringLiteral("Connecting..."), QStringLiteral("Connected")}));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    // The service down: the cache gives an offline start.
    main = std::make_unique<TCatalogMainFrame>(settings.get(), QStringLiteral("http://127.0.0.1:9/"));
    // The loading text comes twice: once at the start, and again when the cache is turned to after
    // the connection failed.
    const QStringList offline{QStringLiteral("Loading shop information..."), QStringLiteral("Connecting..."),
                              QStringLiteral("Loading shop information..."), QStringLiteral("Offline mode")};
    EXPECT_EQ(connectReporting(&error), offline);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_NE(main->GetWebSvcShopInfo(), nullptr);

    // A data-initialising launch has no offline fall-back.
    main = std::make_unique<TCatalogMainFrame>(settings.get(), QStringLiteral("http://127.0.0.1:9/"));
    main->fLaunchMode = TLaunchMode::InitData;
    // The first two statuses only: the launch ends at the failed connection. The cache that served
    // the offline start is still there, so it is the launch mode that rules it out, and no
    // catalogue reaches the frame.
    EXPECT_EQ(connectReporting(&error), offline.mid(0, 2));
    EXPECT_EQ(error, ltxtConnectionToAppServerNotAvailablePleaseConnect.Text());
    EXPECT_EQ(main->GetWebSvcShopInfo(), nullptr);
}

TEST_F(ShopConnectionStampsTest, DataInitialisingLaunchLoadsAllAfterTheHandOverWithoutTheMessage)
{
    main->fLaunchMode = TLaunchMode::InitData;
    TShopConnectionReport report;
    auto order = std::make_shared<QStringList>();
    TCatalogMainFrame* frame = main.get();
    // Comparing the frame's catalogue with the one passed in tells whether the hand-over had
    // already happened when loadAll ran. The message has to be blank by then as well.
    report.loadAll = [order, frame](const std::shared_ptr<TShopInfo>& root) {
        *order << (frame->GetWebSvcShopInfo() == root ? QStringLiteral("loadAll(handed)") : QStringLiteral("loadAll(kept)"));
        EXPECT_TRUE(root->Consumer()->Message_().isEmpty());
    };
    QString error;
    const QStringList statuses = connectReporting(&error, report);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // A list of exactly one entry also shows that loadAll ran once and not again.
    EXPECT_EQ(*order, QStringList{QStringLiteral("loadAll(handed)")});
    EXPECT_EQ(statuses.last(), QStringLiteral("Connected"));
    EXPECT_EQ(main->CallCount(QStringLiteral("showPhotographerMessage")), 0);

    // A normal launch does not load all at once.
    order->clear();
    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    connectReporting(&error, report);
    EXPECT_TRUE(order->isEmpty());
}
