/*
 * Gives each popup test a window it can fill with data. SetUp makes the folders and the settings,
 * open() starts a TInfoNavi on them, settle() lets pending work finish, and closeWindow() takes
 * everything down again. The window answers from its own public fields, so a test changes those
 * and then looks at what the popup shows. The settings must outlive the window, which is given a
 * plain pointer to them.
 */
#pragma once
// A main window on settings of its own in a temporary folder, with an order,
// the shop's texts and the customer's records that the information popups
// read, and counters for what they ask of the window.

#include "ShellFixture.h"

#include "foundation/settings/Config.h"
#include "foundation/tests/MemoryCredentialStore.h"
#include "interfaces/records/Adresse2.h"
#include "interfaces/records/ConditionsKioskUse2.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/records/QDRconsumer2.h"
#include "order/core/PrintOrder.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"

#include <QCoreApplication>
#include <QTemporaryDir>

// The records are returned as pointers to members: the window keeps owning them, and they end with
// it.
class TInfoNavi : public TMainNavi {
public:
    using TMainNavi::TMainNavi;
    bool isCguMandatory() override { return mandatory; }
    QString GetWebSvcPhotographerCgv() override { return cgv; }
    TPrintOrder* GetOrder() override { return order.get(); }
    // Only counted; the order itself stays in place.
    void orderCancelAndUserPrefReset() override { ++resets; }
    bool ShopInfoLoaded() override { return true; }
    // Follows the use mode in the settings, so the mode given to open() decides it.
    bool IsKiosk() override { return KDUseMode() == TKDUseMode::Kiosk; }
    ConditionsKioskUse2* GetWebSvcCondKioskUse() override { return &conditions; }
    Adresse2* GetWebSvcAddressPhotographer() override { return &address; }
    Photographe2* GetWebSvcPhotographer() override { return &shop; }
    QString WebSvcPhotographerName() override { return QStringLiteral("Demo Photo Shop"); }
    Consommateur2* GetWebSvcConsumerFull() override { return &customer; }
    QDRconsumer2* GetWebSvcConsumerBoot() override { return &boot; }
    bool isJapanAddressStyle() override { return japan; }
    void showPhotographerMessage(const QString& message) override { messages << message; }

    bool mandatory = true;
    bool japan = false;
    QString cgv;
    // Null until open() has made it, and again once closeWindow() has dropped it.
    std::unique_ptr<TPrintOrder> order;
    int resets = 0;
    QStringList messages;
    ConditionsKioskUse2 conditions;
    Adresse2 address;
    Photographe2 shop;
    Consommateur2 customer;
    QDRconsumer2 boot;
};

class InfoPopupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(fDir.isValid());
        folders.persist = fDir.filePath(QStringLiteral("persist"));
        folders.cache = fDir.filePath(QStringLiteral("cache"));
        folders.temp = fDir.filePath(QStringLiteral("temp"));
        for (const QString& folder : {folders.persist, folders.cache, folders.temp})
            QDir().mkpath(folder);
        config = newConfig();
        config->Create();
    }

    void TearDown() override
    {
        // The window goes before the settings it points to, and the base class is torn down last.
        closeWindow();
        config.reset();
        ShellTest::TearDown();
    }

    // Each call uses the same settings file but a credential store of its own, so credentials do
    // not carry over from one to the next.
    std::unique_ptr<TConfig> newConfig()
    {
        return std::make_unique<TConfig>(QDir(folders.persist).filePath(TConfig::FileName), folders,
                                         std::make_shared<TMemoryCredentialStore>());
    }

    void open(TKDUseMode mode = TKDUseMode::Std, QSize size = QSize(1280, 800))
    {
        // Set before the window is built, so that its constructor already finds the mode.
        config->SetKDuseMode(mode);
        TMainNaviOptions options;
        options.startLanguageLoad = false;
        options.withWebSvcQueue = false;
        options.config = config.get();
        window = std::make_unique<TInfoNavi>(options);
        // The order is made on the window, so it comes after it and is destroyed before it in
        // closeWindow().
        window->order = std::make_unique<TPrintOrder>(static_cast<IMainFrame*>(window.get()));
        window->resize(size);
        window->show();
        settle();
    }

    void closeWindow()
    {
        // Lets TearDown run after a test that has already closed its window.
        if (!window)
            return;
        window->popupCloseAll();
        window->order.reset();
        window->ForceClose();
        window.reset();
    }

    // Runs the events and the "GUI Queue" until nothing is left.
    void settle()
    {
        // Several rounds, because events can queue tasks and tasks can post events; at most 10 x
        // 20 = 200 tasks are run.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            // A task waiting for the popups to close is tried again and
            // again: a bounded number of runs.
            for (int run = 0; run < 20 && window && window->GuiQueue() != nullptr && window->GuiQueue()->onProcessTask();
                 ++run) {
            }
        }
    }

    template <class T>
    std::shared_ptr<T> top()
    {
        // Null when no popup is shown or when the one at index 0 is not a T.
        return std::dynamic_pointer_cast<T>(window->popupShownGet(0));
    }

    template <class T>
    T* w(const QString& name)
    {
        return child<T>(window.get(), name);
    }

    // Declared first and so destroyed last: the folder is removed after the settings and the
    // window that use it.
    QTemporaryDir fDir;
    TConfigFolders folders;
    std::unique_ptr<TConfig> config;
    std::unique_ptr<TInfoNavi> window;
};
