// The shop catalogue end to end against the demo shop: the connection, the
// part-by-part background load, its cache files, the offline start and the
// recovery from damaged files.
#include "ShopCatalogSupport.h"

#include "foundation/core/AppException.h"
#include "foundation/tools/AppTools.h"
#include "service/catalog/ShopCommonInfo.h"
#include "service/catalog/ShopConnection.h"
#include "service/catalog/ShopProdBookInfo.h"
#include "service/catalog/ShopProdPrintInfo.h"
#include "service/catalog/ShopProdTplInfo.h"
#include "testsupport/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <mutex>

namespace {

// The boot record's file, then those of the four parts. Unlike PartOperations, this list is not in
// load order: templates stand before books here.
const QStringList PartFiles{QStringLiteral("ShopInfoBoot.kdinf"), QStringLiteral("ShopInfoCommon.kdinf"),
                            QStringLiteral("ShopInfoPrint.kdinf"), QStringLiteral("ShopInfoTpl.kdinf"),
                            QStringLiteral("ShopInfoBook.kdinf")};

// Operations that fetch a part (the boot record's call is not one).
// In the order of the load's stages: common, prints, books, templates.
const QStringList PartOperations{QStringLiteral("GetConsumerByLogin"), QStringLiteral("GetConsumerPrints"),
                                 QStringLiteral("GetConsumerAlbums"), QStringLiteral("GetConsumerTemplates")};

// Comparing one joined string checks names, order and number of calls together, and a failure
// prints as readable text. An empty list gives "".
std::string joined(const QStringList& list)
{
    return list.join(QLatin1Char(' ')).toStdString();
}

// Keeps the order and any repeats, so a part fetched twice shows up twice. For example,
// GetQDRconsumerByLogin, GetConsumerByLogin, GetConsumerAlbums gives "GetConsumerByLogin
// GetConsumerAlbums", and "" means that no part was fetched.
std::string partCalls(const QStringList& operations)
{
    QStringList calls;
    for (const QString& op : operations)
        if (PartOperations.contains(op))
            calls << op;
    return joined(calls);
}

} // namespace

TEST_F(ShopCatalogTest, FirstConnectionLoadsEveryPartIntoOwnerOnlyScrambledFiles)
{
    std::shared_ptr<TShopInfo> root = connectAndLoad();
    ASSERT_TRUE(root);
    EXPECT_TRUE(main->ShopInfoOnline());
    EXPECT_TRUE(root->productInfoLoaded());
    EXPECT_TRUE(main->ShownErrors().empty());
    // Equality with the whole list means each part was fetched exactly once and in stage order.
    EXPECT_EQ(partCalls(operations()), joined(PartOperations));

    EXPECT_TRUE(root->ProdPrint()->hasPrints());
    EXPECT_TRUE(root->ProdTpl()->hasProducts());
    EXPECT_TRUE(root->ProdBook()->hasBooks());
    EXPECT_EQ(root->Common()->Consumer()->Id(), 9001);
    EXPECT_EQ(root->Common()->Photographer()->Id(), 1042);
    EXPECT_EQ(main->VisibilityOf(pvt_all), pvm_visible);
    for (TProductVisibilityType kind : {pvt_common, pvt_print, pvt_card, pvt_photoprod, pvt_calendar, pvt_book})
        EXPECT_EQ(main->VisibilityOf(kind), pvm_visible) << kind;

    // The shop prints dates on the back: its three pictures came with the prints.
    for (const QString& path : {settings->CalcFrontPrintImgWithDate(), settings->CalcFrontPrintImgWithDateTime(),
                                settings->CalcFrontPrintImgWithoutDate()})
        EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
    EXPECT_EQ(main->CallCount(QStringLiteral("EventObservedRaise")), 1);

    for (const QString& name : PartFiles) {
        QFile file(cacheFile(name));
        ASSERT_TRUE(file.exists()) << name.toStdString();
        // Only the read and write bits of group and others are masked out and compared with none;
        // the owner's bits are not looked at.
        EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                        | QFileDevice::WriteOther),
                  QFileDevice::Permissions()) << name.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains("XmlSerializerV1_0")) << "scrambled: " << name.toStdString();
        // The marker must be missing from the raw bytes and present after this step, which proves
        // both that the file is scrambled and that the key restores it. The passwords are searched
        // for in the restored text, since scrambling would hide them from the search.
        const QByteArray plain = TAppTools::CryptXOR(bytes, TAppTools::ScrambleKey());
        EXPECT_TRUE(plain.contains("XmlSerializerV1_0"));
        // The shop's own passwords, which the application never uses, are not kept.
        for (const char* secret : {"studio-back-office", "paypal-api-secret", "paypal-signature", "paypal-login"})
            EXPECT_FALSE(plain.contains(secret)) << name.toStdString() << " " << secret;
    }
    // The pair shows that the removal is selective: one password is gone while the FTP one, from
    // the same record, is kept.
    EXPECT_TRUE(root->Common()->Photographer()->Password().isEmpty());
    EXPECT_FALSE(root->Common()->Photographer()->PasswordFtp().isEmpty());
}

TEST_F(ShopCatalogTest, RestartWithEqualStampsReadsEveryPartFromItsFile)
{
    connectAndLoad();
    // A restart is a new window over the same settings, and so over the same cache folder. The log
    // is cleared afterwards so that only the second start is counted.
    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    clearLog();

    std::shared_ptr<TShopInfo> root = connectAndLoad();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->productInfoLoaded());
    EXPECT_EQ(partCalls(operations()), "") << joined(operations());
    // The boot record is still asked of the shop even when no part is; without this check an empty
    // list of part calls could also mean that the shop was not reached.
    EXPECT_TRUE(operations().contains(QStringLiteral("GetQDRconsumerByLogin")));
    // A part read from its file has nothing new to save.
    EXPECT_FALSE(root->ProdPrint()->Dirty());
    EXPECT_TRUE(root->ProdBook()->hasBooks());
}

namespace {

// Records the families' modes as the catalogue sets them, one line per call
// ("family=mode ..."); the print part's families are told slowly, so that
// a part read meanwhile has every chance to jump the queue.
class TVisibilityOrderFrame : public TCatalogMainFrame {
public:
    using TCatalogMainFrame::TCatalogMainFrame;
    // Noted as a list of one pair, so both ways of telling a mode end up in the same record and
    // their relative order can be compared.
    void setProductVisibility(TProductVisibilityType family, TProductVisibilityMode mode) override
    {
        note({{family, mode}});
        TCatalogMainFrame::setProductVisibility(family, mode);
    }
    void setProductVisibilities(const TProductVisibilities& modes) override
    {
        // Only a call for the print family alone is delayed; the opening call, which names seven
        // families, is not. The sleep comes before the note, so a part told in the meantime would
        // stand ahead of "1=2" and fail the comparison.
        if (modes.size() == 1 && modes.front().first == pvt_print)
            QThread::msleep(150);
        note(modes);
        TCatalogMainFrame::setProductVisibilities(modes);
    }
    // Returns a copy taken under the lock, so the caller can read it while another thread adds
    // lines.
    QStringList Told() const
    {
        std::scoped_lock locker(fToldLock);
        return fTold;
    }

private:
    void note(const TProductVisibilities& modes)
    {
        QStringList line;
        // Numbers rather than names are written: calendar (4) becoming visible (2) reads "4=2".
        // The line is built before the lock is taken, which then covers only the append.
        for (const auto& [family, mode] : modes)
            line << QString::number(family) + QLatin1Char('=') + QString::number(mode);
        std::scoped_lock locker(fToldLock);
        fTold << line.join(QLatin1Char(' '));
    }
    mutable std::mutex fToldLock;
    QStringList fTold;
};

} // namespace

// The photo-book part is read from its file while the common and print parts
// are put in place; it is still installed after them, the template part
// after it, each part's families told in one call on the main thread.
TEST_F(ShopCatalogTest, PartsReadFromTheCacheAreInstalledInTheLoadsOrder)
{
    connectAndLoad();
    auto ordered = std::make_unique<TVisibilityOrderFrame>(settings.get(), shop->BaseUrl());
    // main is typed as the base class, so this pointer is kept to reach Told(). It stays valid
    // until main is replaced or reset.
    TVisibilityOrderFrame* frame = ordered.get();
    main = std::move(ordered);
    clearLog();

    std::shared_ptr<TShopInfo> root = connectAndLoad();
    ASSERT_TRUE(root);
    EXPECT_EQ(partCalls(operations()), "") << "every part from its file";
    // Families: common 0, print 1, card 2, designer print 3, calendar 4,
    // book 5, all 6; modes: loading 1, visible 2.
    EXPECT_EQ(frame->Told(), QStringList({QStringLiteral("0=1 1=1 2=1 3=1 4=1 5=1 6=1"), QStringLiteral("0=2"),
                                          QStringLiteral("1=2"), QStringLiteral("5=2"), QStringLiteral("2=2 3=2 4=2"),
                                          QStringLiteral("6=2")}));
    EXPECT_TRUE(root->ProdBook()->hasBooks());
    EXPECT_FALSE(root->ProdBook()->Dirty());
    // The order alone would not show which thread did the telling, so each recorded visibility
    // call is checked for it as well.
    for (const TFakeMainFrame::TCall& call : frame->Calls())
        if (call.name == QLatin1String("setProductVisibilities") || call.name == QLatin1String("setProductVisibility"))
            EXPECT_TRUE(call.onMainThread) << call.name.toStdString();
}

TEST_F(ShopCatalogTest, ChangedStampReloadsOnlyItsPart)
{
    connectAndLoad();
    // Taken before the second start: a print file written again would carry a later time than this
    // one.
    const QDateTime old = QFileInfo(cacheFile(QStringLiteral("ShopInfoPrint.kdinf"))).lastModified();
    // Moves only the template stamp, to the present moment, so it differs from the one cached by
    // the first load. Later tests are not disturbed by it, as each begins with an empty cache
    // folder.
    changeConsumer({{QStringLiteral("record"),
                     QJsonObject{{QStringLiteral("LastUpdateTemplate"), QDateTime::currentDateTime()
                                                                            .toString(Qt::ISODate)}}}});
    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    clearLog();

    std::shared_ptr<TShopInfo> root = connectAndLoad();
    ASSERT_TRUE(root);
    EXPECT_EQ(partCalls(operations()), "GetConsumerTemplates");
    EXPECT_TRUE(root->ProdTpl()->hasProducts());
    EXPECT_EQ(QFileInfo(cacheFile(QStringLiteral("ShopInfoPrint.kdinf"))).lastModified(), old);
}

TEST_F(ShopCatalogTest, AnotherShopDropsThePartFilesAndReusesTheCommonChecksums)
{
    connectAndLoad();
    // The cached boot record says the customer belonged to another shop.
    {
        std::shared_ptr<TShopInfo> cached = TShopInfo::TryLoadCreate(settings.get());
        ASSERT_TRUE(cached);
        // The demo customer belongs to shop 1042, so 77 makes the cached record disagree with what
        // the shop will answer.
        cached->Consumer()->SetPhotographeId(77);
        cached->SetDirty();
        cached->Save(settings.get());
    }
    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    clearLog();

    // Connecting and loading are separate here because the load writes the part files again; after
    // connectAndLoad() their deletion could no longer be seen.
    connect();
    for (const QString& name : {QStringLiteral("ShopInfoPrint.kdinf"), QStringLiteral("ShopInfoTpl.kdinf"),
                                QStringLiteral("ShopInfoBook.kdinf")})
        EXPECT_FALSE(QFileInfo::exists(cacheFile(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(cacheFile(QStringLiteral("ShopInfoCommon.kdinf"))));

    std::shared_ptr<TShopInfo> root = load();
    // All four parts are fetched, the common one included, although its file was kept.
    EXPECT_EQ(partCalls(operations()), joined(PartOperations));
    // The common file was reused: the files held are current, nothing is sent again.
    for (const QString& op : {QStringLiteral("GetPhotographerLogo"), QStringLiteral("GetPhotographerPriceList"),
                              QStringLiteral("GetPhotographerCalibration")}) {
        const QStringList sent = md5Sent(op);
        ASSERT_EQ(sent.size(), 1) << op.toStdString();
        // ChecksumDeleted would mean that no file is held. Any other value shows that the checksum
        // came from the kept common file.
        EXPECT_NE(sent[0], TShopCommonInfo::ChecksumDeleted) << op.toStdString();
    }
    // The shop's answer has replaced the 77 written into the cached record.
    EXPECT_EQ(root->Consumer()->PhotographeId(), 1042);
}

TEST_F(ShopCatalogTest, OfflineStartWorksFromTheCacheWithoutAnyCall)
{
    connectAndLoad();
    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    // Set before connecting, so the whole start sees the window as offline.
    main->fOnline = false;
    // A plain 503 with no SOAP fault in it stands for a shop that cannot be reached. The
    // connection then falls back on the cache, unlike with a fault sent by the shop itself.
    shop->Fault(R"({"op": "GetQDRconsumerByLogin", "kind": "status", "status": 503, "body": "down"})");
    clearLog();

    std::shared_ptr<TShopInfo> root = connectAndLoad();
    ASSERT_TRUE(root);
    EXPECT_FALSE(main->ShopInfoOnline());
    EXPECT_TRUE(main->ShownErrors().empty());
    EXPECT_TRUE(root->productInfoLoaded());
    // The full list is compared, not just the part calls: the single entry is the connection
    // attempt that got the 503, and nothing may follow it, not even a request for a picture or
    // price list.
    EXPECT_EQ(joined(operations()), "GetQDRconsumerByLogin");
    EXPECT_EQ(main->VisibilityOf(pvt_book), pvm_visible);
    EXPECT_EQ(main->VisibilityOf(pvt_print), pvm_visible);
}

TEST_F(ShopCatalogTest, OfflineStartWithoutCacheTellsTheCustomerToConnect)
{
    // The folder is new for this test, so there is no boot record to fall back on when the call
    // fails.
    shop->Fault(R"({"op": "GetQDRconsumerByLogin", "kind": "status", "status": 503, "body": "down"})");
    connect();
    EXPECT_FALSE(main->GetWebSvcShopInfo());
    // The error may be shown after the connection task has ended, hence the wait. Its result is
    // not checked, because the size assertion below fails anyway if nothing arrived.
    testsupport::waitFor([&]() { return !main->ShownErrors().empty(); });
    const auto shown = main->ShownErrors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].className, QStringLiteral("EUser"));
    // Only the start of the message is compared; what follows it is left open.
    EXPECT_TRUE(shown[0].message.startsWith(QStringLiteral("Connection to "))) << shown[0].message.toStdString();
}

// A shop that refuses the customer answers a fault: that is the shop's own
// error, shown as it is, and nothing starts offline from the cache.
TEST_F(ShopCatalogTest, AFaultOfTheShopIsShownAndStartsNothingOffline)
{
    // The cache is filled first, so the missing root further down can be blamed on the fault and
    // not on an empty cache.
    connectAndLoad();
    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    shop->Fault(R"({"op": "GetQDRconsumerByLogin", "kind": "soap-fault", "status": 500,
                    "message": "Access denied: invalid login or password"})");
    connect();
    EXPECT_FALSE(main->GetWebSvcShopInfo());
    testsupport::waitFor([&]() { return !main->ShownErrors().empty(); });
    const auto shown = main->ShownErrors();
    ASSERT_EQ(shown.size(), 1u);
    // The class and text are those of the shop's fault, not the EUser message given when the shop
    // cannot be reached.
    EXPECT_EQ(shown[0].className, QStringLiteral("ESoapFault"));
    EXPECT_EQ(shown[0].message, QStringLiteral("Access denied: invalid login or password"));
}

TEST_F(ShopCatalogTest, DamagedCacheFilesAreSetAsideAndFetchedAgain)
{
    connectAndLoad();
    // One file from the first stage and one from a later stage are damaged, while the boot, print
    // and template files stay intact to show that damage in one part does not spread to the
    // others.
    for (const QString& name : {QStringLiteral("ShopInfoCommon.kdinf"), QStringLiteral("ShopInfoBook.kdinf")}) {
        QFile file(cacheFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a scrambled document");
    }
    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    clearLog();

    std::shared_ptr<TShopInfo> root = connectAndLoad();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->productInfoLoaded());
    EXPECT_TRUE(main->ShownErrors().empty());
    // Just the two damaged parts are fetched, in stage order; prints and templates still come from
    // their files.
    EXPECT_EQ(partCalls(operations()), "GetConsumerByLogin GetConsumerAlbums");
    EXPECT_TRUE(QFileInfo::exists(cacheFile(QStringLiteral("ShopInfoCommon.kdinf.broken"))));
    EXPECT_TRUE(QFileInfo::exists(cacheFile(QStringLiteral("ShopInfoBook.kdinf.broken"))));
    // The fresh files read back.
    EXPECT_TRUE(TShopCommonInfo::TryLoadCreate(settings.get()));
    // The root's value for the book part is passed in, so this also checks that the new file
    // matches the boot record in use.
    EXPECT_TRUE(TShopProdBookInfo::TryLoadCreate(settings.get(), root->TSprodBookInfo()));
}

TEST_F(ShopCatalogTest, ShopWithoutPrintsHidesThemAndDeletesTheirFile)
{
    connectAndLoad();
    changeConsumer({{QStringLiteral("boot"), QJsonObject{{QStringLiteral("HasPrint"), false}}}});
    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    std::shared_ptr<TShopInfo> root = connectAndLoad();
    // Restored before the first assertion: a failing ASSERT returns at once and would leave the
    // shared shop without prints for the tests that follow.
    changeConsumer({{QStringLiteral("boot"), QJsonObject{{QStringLiteral("HasPrint"), true}}}});
    ASSERT_TRUE(root);
    EXPECT_FALSE(QFileInfo::exists(cacheFile(QStringLiteral("ShopInfoPrint.kdinf"))));
    EXPECT_EQ(main->VisibilityOf(pvt_print), pvm_hidden);
    EXPECT_FALSE(root->ProdPrintLoaded());
    // Asking for an absent part throws instead of giving null, so code that cannot be sure has to
    // ask ProdPrintLoaded() first.
    try {
        root->ProdPrint();
        ADD_FAILURE() << "no exception";
    } catch (const ETaskNotReady& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Prints shop info not ready"));
    }
}

TEST_F(ShopCatalogTest, FailingCommonPartShowsErrorsAndCanBeRetried)
{
    // The boot record's call is left alone, so the connection succeeds and a root exists even
    // though its load fails.
    shop->Fault(R"({"op": "GetConsumerByLogin", "kind": "soap-fault", "status": 500, "message": "down"})");
    std::shared_ptr<TShopInfo> root = connectAndLoad();
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->productInfoLoaded());
    EXPECT_EQ(main->VisibilityOf(pvt_common), pvm_error);
    // No fault was set for the book call. The part is in error because the common part, which
    // comes before it, failed.
    EXPECT_EQ(main->VisibilityOf(pvt_book), pvm_error);
    testsupport::waitFor([&]() { return !main->ShownErrors().empty(); });
    // One error for the whole load, not one for each family marked as failed.
    EXPECT_EQ(main->ShownErrors().size(), 1u);

    // The customer retries: the same root loads once the shop answers.
    root->productInfoLoad(main.get());
    // The task is asked for again after the new start; the first load's task is already done, and
    // waiting on it would return at once. No faults are cleared in between, so the test relies on
    // the shop using up a fault on one call.
    IThreadTaskPtr task = root->productInfoTask();
    ASSERT_TRUE(testsupport::waitFor([&]() { return task->IsDone(); }, 60000));
    EXPECT_TRUE(root->productInfoLoaded());
    EXPECT_EQ(main->VisibilityOf(pvt_all), pvm_visible);
}

TEST_F(ShopCatalogTest, LoadThatNeverGetsReadyIsRetriedABoundedNumberOfTimes)
{
    // Replaces the 500 ms from SetUp so that the waits between attempts stay short.
    TShopInfo::SetLoadRetryFirstDelayMs(1);
    connect();
    // Raised after the connection and before the load, so the failing checks are those of the
    // load. It is not lowered again, so no attempt can succeed.
    main->fNotReady = true;
    std::shared_ptr<TShopInfo> root = load();
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->productInfoLoaded());
    // The first attempt plus LoadRetryMax repeats: a maximum of 3 would give 4 checks. Each
    // attempt counts once because the check throws and ends it there.
    EXPECT_EQ(main->CallCount(QStringLiteral("MemCheckAll")), TShopInfo::LoadRetryMax + 1);
    EXPECT_EQ(main->VisibilityOf(pvt_all), pvm_error);
    testsupport::waitFor([&]() { return !main->ShownErrors().empty(); });
    const auto shown = main->ShownErrors();
    // Failed attempts are not reported one by one; the customer sees a single error once the load
    // has given up.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].className, QStringLiteral("EUser"));
}
