/*
 * Gives each test fresh settings over temporary folders and a main window built on them. SetUp
 * makes the settings and open() the window; runGui() and shownMessage() work on that window, so
 * they need an open() first. The window gets a plain pointer to the settings, which therefore have
 * to outlive it.
 */
#pragma once
// A main window on settings of its own (temporary folders, passwords kept in
// memory), for the tests of the window's link to the shop.

#include "ShellFixture.h"

#include "foundation/settings/Config.h"
#include "foundation/settings/CredentialStore.h"
#include "interfaces/main/MainObserver.h"
#include "interfaces/records/QDRconsumer2.h"
#include "service/catalog/ShopInfo.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"

#include <QHash>
#include <QLabel>

class TTestMemoryStore : public ICredentialStore {
public:
    Result Read(const QString& key, QString& value, QString&) override
    {
        // On NotFound the caller's value is left as it was.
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
        // Removing a key that isn't there is Ok as well.
        fValues.remove(key);
        return Result::Ok;
    }

private:
    QHash<QString, QString> fValues;
};

// Counts the main events it hears.
class TEventCounter : public IMainObserver {
public:
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam&) override { fEvents.push_back(event); }
    int count(TMainObservedEvent event) const { return int(std::count(fEvents.begin(), fEvents.end(), event)); }
    std::vector<TMainObservedEvent> fEvents;
};

class ShopLinkTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(fDir.isValid());
        const TConfigFolders folders{fDir.filePath(QStringLiteral("data")), fDir.filePath(QStringLiteral("cache")),
                                     fDir.filePath(QStringLiteral("cache/tmp"))};
        QDir().mkpath(folders.persist);
        QDir().mkpath(folders.cache);
        fSettings = std::make_unique<TConfig>(QDir(folders.persist).filePath(QStringLiteral("Quindra.kdcfg")), folders,
                                              std::make_shared<TTestMemoryStore>());
    }

    void TearDown() override
    {
        // Window first, as it points to the settings, and the log last, so that both can still
        // trace while they are destroyed.
        fWindow.reset();
        fSettings.reset();
        ShellTest::TearDown();
    }

    // What a fixture adds to the window's options (picture sources, ...).
    virtual void windowOptions(TMainNaviOptions&) {}

    TMainNavi& open(bool withQueue = false)
    {
        TMainNaviOptions options;
        options.config = fSettings.get();
        options.startLanguageLoad = false;
        options.withWebSvcQueue = withQueue;
        // Called after the defaults, so a derived fixture can change any of them.
        windowOptions(options);
        // The new window is built before the assignment destroys the old one, so for a moment both
        // exist on the same settings. References from an earlier open() are dead afterwards.
        fWindow = newWindow(options);
        return *fWindow;
    }

    // A catalogue root with a customer record only (no part loaded).
    std::shared_ptr<TShopInfo> root(char kioskLetter = 'N')
    {
        auto result = std::make_shared<TShopInfo>(fSettings.get());
        auto boot = std::make_unique<QDRconsumer2>();
        boot->SetId(9001);
        boot->SetPhotographeId(1042);
        boot->SetShopName(QStringLiteral("Studio"));
        boot->SetBorneModeCommunication(kioskLetter);
        result->SetConsumer(std::move(boot));
        return result;
    }

    // Runs the "GUI Queue" until it has nothing to do.
    void runGui(int maxTasks = 20)
    {
        // Stops when onProcessTask() returns false or after maxTasks, so tasks that keep adding
        // others can't hang a test.
        for (int i = 0; i < maxTasks && fWindow->GuiQueue()->onProcessTask(); ++i) {
        }
    }

    // Empty when no message is up. isHidden() reads the panel's own state and so works in a window
    // that was never shown, where isVisible() is false for every child.
    QString shownMessage()
    {
        QWidget* panel = child<QWidget>(fWindow.get(), QStringLiteral("PanelPopUpMsgBox"));
        return panel->isHidden() ? QString() : child<QLabel>(fWindow.get(), QStringLiteral("TextPopUpMsgBox"))->text();
    }

    QTemporaryDir fDir;
    std::unique_ptr<TConfig> fSettings;
    std::unique_ptr<TMainNavi> fWindow;
};

// The web-service queues' proxy change counter.
struct TProxyTick : TThreadTaskQueueWithoutThread {
    using TThreadTaskQueueWithoutThread::webSvcChangeCounter;
};
