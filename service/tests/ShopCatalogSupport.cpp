/*
 * Drives the shop catalogue against one demo shop process shared by the suite, while each test
 * gets its own temporary folder, settings and main window. The window passes background calls to a
 * real task queue and answers the catalogue's questions from the root handed over to it. A test
 * connects first, which runs on the queue, and then loads, which starts that root's background
 * task and waits for it. The shop's call log shows afterwards which operations were called and
 * with which checksums, so it has to be cleared where the counting is meant to start.
 */
#include "ShopCatalogSupport.h"

#include "foundation/core/AppException.h"
#include "interfaces/service/VXTLabService.h"
#include "service/catalog/ShopCommonInfo.h"
#include "service/catalog/ShopConnection.h"
#include "service/catalog/ShopProdTplInfo.h"
#include "service/soap/WebSvcAsker.h"
#include "service/soap/WebSvcProxyFactory.h"
#include "testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <gtest/gtest.h>

std::unique_ptr<TDemoShopProcess> ShopCatalogTest::shop;
const QString ShopCatalogTest::Login = QStringLiteral("claire.martin@example.org");

TCatalogMainFrame::TCatalogMainFrame(TConfig* settings, QString serviceRoot)
    : fSettings(settings),
      fServiceRoot(std::move(serviceRoot)),
      fAsker(TWebSvcAsker::Create(QStringLiteral("claire.martin@example.org"), QStringLiteral("demo1234")))
{
    // Created in the body because the queue is given this window, whose members, fAsker included,
    // are all built by now.
    fQueue = std::make_unique<TThreadTaskWebSvcQueue>(qApp, this, QStringLiteral("WebSvc Queue"));
}

TCatalogMainFrame::~TCatalogMainFrame()
{
    // The root's load task must end before the queue does.
    SetWebSvcShopInfo(nullptr, false);
    // fAsker and fServiceRoot are declared after fQueue, so plain member destruction would remove
    // them while the queue still exists.
    fQueue.reset();
}

QString TCatalogMainFrame::GetWebSvcAskerClearLogin()
{
    return QStringLiteral("claire.martin@example.org");
}

bool TCatalogMainFrame::GetWebSvcFrontPrintActivated()
{
    // The local shared pointer keeps the root alive until the answer is worked out.
    std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
    if (!root || !root->CommonLoaded() || !root->Common()->Photographer())
        return false;
    const Photographe2* shop = root->Common()->Photographer();
    // One empty value is enough for false: the date format and all three picture checksums must be
    // known.
    return !shop->FrontPrintDateFormat().isEmpty() && !shop->FrontPrintWithDateMD5().isEmpty()
           && !shop->FrontPrintWithDateTimeMD5().isEmpty() && !shop->FrontPrintWithoutDateMD5().isEmpty();
}

void TCatalogMainFrame::WebSvcInit(const std::shared_ptr<IVXTLabService>& proxy)
{
    TFakeMainFrame::WebSvcInit(proxy);
    proxy->SetServiceRoot(fServiceRoot);
}

IThreadTaskPtr TCatalogMainFrame::WebSvcAddCall(const TThreadProc& proc)
{
    // The base's task is dropped; callers wait on the one from the real queue.
    TFakeMainFrame::WebSvcAddCall(proc);
    return fQueue->AddCall(proc);
}

void TCatalogMainFrame::MemCheckAll(const QString& label)
{
    // The base is called before the throw so that a failing check still counts in
    // CallCount("MemCheckAll").
    TFakeMainFrame::MemCheckAll(label);
    if (fNotReady)
        throw ETaskNotReady(QStringLiteral("Template info not ready"));
}

// This accessor and the three after it need a root already handed over.
TTemplateTervaloList* TCatalogMainFrame::GetWebSvcTemplatesTervalo()
{
    return GetWebSvcShopInfo()->ProdTpl()->TemplatesTervaloList();
}

TTemplateCalendarList* TCatalogMainFrame::GetWebSvcTemplateCalendars()
{
    return GetWebSvcShopInfo()->ProdTpl()->CalendarList();
}

TTirageList* TCatalogMainFrame::GetWebSvcTemplateProducts()
{
    return GetWebSvcShopInfo()->ProdTpl()->TemplateList();
}

TPrintTarifList* TCatalogMainFrame::GetWebSvcTemplatePrices()
{
    return GetWebSvcShopInfo()->ProdTpl()->TemplateTarifList();
}

// A layout that is not there becomes ETaskNotReady, so the caller never receives null.
QDRtemplateTervaloFrameInfo* TCatalogMainFrame::GetWebSvcTemplateTervaloInfo(const QDRtemplateTervalo2* tpl)
{
    if (QDRtemplateTervaloFrameInfo* layout = GetWebSvcShopInfo()->GetTemplateTervaloInfo(tpl))
        return layout;
    throw ETaskNotReady(QStringLiteral("Template info not ready"));
}

void ShopCatalogTest::SetUpTestSuite()
{
    shop = std::make_unique<TDemoShopProcess>();
    InstallWebSvcProxyFactory();
}

void ShopCatalogTest::TearDownTestSuite()
{
    shop.reset();
}

void ShopCatalogTest::SetUp()
{
    // A fatal failure in SetUp skips the test body but not TearDown, which copes with pointers
    // that are still empty.
    ASSERT_TRUE(shop->Error().isEmpty()) << shop->Error().toStdString();
    ASSERT_TRUE(dir.isValid());
    TConfigFolders folders{dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("cache")),
                           dir.filePath(QStringLiteral("cache/tmp"))};
    QDir().mkpath(folders.persist);
    QDir().mkpath(folders.cache);
    settings = std::make_unique<TConfig>(QDir(folders.persist).filePath(QStringLiteral("Quindra.kdcfg")), folders,
                                         std::make_shared<TMemoryStore>());
    main = std::make_unique<TCatalogMainFrame>(settings.get(), shop->BaseUrl());
    // The delay is static and outlives a test, so a shorter one set by an earlier test is undone
    // here.
    TShopInfo::SetLoadRetryFirstDelayMs(500);
    // Faults and log live in the shared shop process; leftovers would reach the next test.
    shop->Control(QStringLiteral("faults/clear"));
    clearLog();
}

void ShopCatalogTest::TearDown()
{
    // The window holds a raw pointer to the settings, so it goes first.
    main.reset();
    settings.reset();
}

void ShopCatalogTest::connect()
{
    IThreadTaskPtr task = main->fQueue->AddCall([this]() { TShopConnection::AsyncConnect(main->fQueue.get()); });
    // A timeout leaves only connect() itself; connectAndLoad() still goes on to load().
    ASSERT_TRUE(testsupport::waitFor([&]() { return task->IsDone(); }, 30000));
}

std::shared_ptr<TShopInfo> ShopCatalogTest::load()
{
    std::shared_ptr<TShopInfo> root = main->GetWebSvcShopInfo();
    if (!root)
        return nullptr;
    root->productInfoLoad(main.get());
    IThreadTaskPtr task = root->productInfoTask();
    // A missing task fails after the full 60 seconds instead of being dereferenced. ASSERT cannot
    // be used in a function that returns a value.
    EXPECT_TRUE(testsupport::waitFor([&]() { return task && task->IsDone(); }, 60000));
    return root;
}

std::shared_ptr<TShopInfo> ShopCatalogTest::connectAndLoad()
{
    connect();
    return load();
}

QStringList ShopCatalogTest::operations() const
{
    QStringList names;
    const QJsonArray calls =
        QJsonDocument::fromJson(shop->Control(QStringLiteral("log"))).object()[QStringLiteral("calls")].toArray();
    for (const QJsonValue& call : calls)
        if (call.toObject()[QStringLiteral("kind")].toString() == QStringLiteral("soap"))
            names << call.toObject()[QStringLiteral("op")].toString();
    return names;
}

QStringList ShopCatalogTest::md5Sent(const QString& operation) const
{
    QStringList sent;
    const QJsonArray calls =
        QJsonDocument::fromJson(shop->Control(QStringLiteral("log"))).object()[QStringLiteral("calls")].toArray();
    for (const QJsonValue& value : calls) {
        const QJsonObject call = value.toObject();
        // A call without an md5 parameter adds an empty string, so the list's size is still the
        // number of calls.
        if (call[QStringLiteral("op")].toString() == operation)
            sent << call[QStringLiteral("params")].toObject()[QStringLiteral("md5")].toString();
    }
    return sent;
}

void ShopCatalogTest::clearLog() const
{
    shop->Control(QStringLiteral("log/clear"));
}

// The change stays in the shared shop after the test, because SetUp does not undo it.
void ShopCatalogTest::changeConsumer(const QJsonObject& change) const
{
    QJsonObject body = change;
    body[QStringLiteral("login")] = Login;
    shop->Control(QStringLiteral("consumer"), QJsonDocument(body).toJson());
}

QString ShopCatalogTest::cacheFile(const QString& name) const
{
    return dir.filePath(QStringLiteral("cache/") + name);
}
