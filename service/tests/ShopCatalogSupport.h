#pragma once
// The shop catalogue against the demo shop on 127.0.0.1: real settings on a
// temporary folder, the real "WebSvc Queue" with the SOAP proxy, and a main
// window that answers what the catalogue asks of it (settings, requester,
// online state, visibility, tasks) and keeps the root handed over.

#include "NetHttpDemoShop.h"

#include "foundation/settings/Config.h"
#include "foundation/settings/CredentialStore.h"
#include "interfaces/fakes/FakeMainFrame.h"
#include "interfaces/records/Demandeur2.h"
#include "service/catalog/ShopInfo.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <atomic>
#include <memory>

class TMemoryStore : public ICredentialStore {
public:
    Result Read(const QString& key, QString& value, QString&) override
    {
        if (!fValues.contains(key))
            return Result::NotFound;
        value = fValues.value(key);
        return Result::Ok;
    }
    Result Write(const QString& key, const QString& value, QString&) override
    {
        fValues.insert(key, value);
        return Result::Ok;
    }
    Result Remove(const QString& key, QString&) override
    {
        fValues.remove(key);
        return Result::Ok;
    }

private:
    QHash<QString, QString> fValues;
};

class TCatalogMainFrame : public TFakeMainFrame {
public:
    TCatalogMainFrame(TConfig* settings, QString serviceRoot);
    ~TCatalogMainFrame() override;

    std::atomic<bool> fOnline{true};
    std::atomic<bool> fCalibration{true};
    // Raised by every memory check of the background load while set.
    std::atomic<bool> fNotReady{false};
    std::unique_ptr<TThreadTaskWebSvcQueue> fQueue;

    TConfigInfo* Config() override { return fSettings; }
    Demandeur2* GetWebSvcAsker() override { return fAsker.get(); }
    QString GetWebSvcAskerClearLogin() override;
    bool IsOnline() override { return fOnline; }
    bool isCalibrationEnabledForDevice() override { return fCalibration; }
    int MaxBitmapSizeSupported() override { return 4096; }
    bool GetWebSvcFrontPrintActivated() override;
    void WebSvcInit(const std::shared_ptr<IVXTLabService>& proxy) override;
    IThreadTaskPtr WebSvcAddCall(const TThreadProc& proc) override;
    void MemCheckAll(const QString& label) override;
    // The catalogue accessors answer from the root handed over, as the main window's do.
    TTemplateTervaloList* GetWebSvcTemplatesTervalo() override;
    TTemplateCalendarList* GetWebSvcTemplateCalendars() override;
    TTirageList* GetWebSvcTemplateProducts() override;
    TPrintTarifList* GetWebSvcTemplatePrices() override;
    QDRtemplateTervaloFrameInfo* GetWebSvcTemplateTervaloInfo(const QDRtemplateTervalo2* tpl) override;
    QString Lang() override { return fLanguage; }
    QString fLanguage = QStringLiteral("en");
    TLaunchMode GetLaunchMode() override { return fLaunchMode; }
    std::atomic<TLaunchMode> fLaunchMode{TLaunchMode::Normal};

private:
    TConfig* fSettings;
    QString fServiceRoot;
    std::unique_ptr<Demandeur2> fAsker;
};

class ShopCatalogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs the connection as the connection step does and waits for it.
    void connect();
    // Starts the background load of the root handed over and waits for it.
    std::shared_ptr<TShopInfo> load();
    // connect() then load().
    std::shared_ptr<TShopInfo> connectAndLoad();

    // The service operations called since the last clearLog, by name.
    QStringList operations() const;
    // The md5 argument of each call of the operation.
    QStringList md5Sent(const QString& operation) const;
    void clearLog() const;
    void changeConsumer(const QJsonObject& change) const;
    QString cacheFile(const QString& name) const;

    static std::unique_ptr<TDemoShopProcess> shop;
    static const QString Login;
    QTemporaryDir dir;
    std::unique_ptr<TConfig> settings;
    std::unique_ptr<TCatalogMainFrame> main;
};
