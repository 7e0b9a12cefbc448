// Start-up from the cache: the real main window with the application's
// steps, a customer whose login and password are known and whose shop
// catalogue is in the cache, against the demo shop, until the home screen is
// complete (the home step shown with the shop's five families as tiles and
// the GUI queue idle). Compared in the same run with a bare Qt window's
// first paint. Goal: the home screen within 8 times the bare window.
//
// Runs on the display it is given (Xvfb), else offscreen:
//   DISPLAY=:NN build-rel/bench/startup_bench

#include "checkout/connection/CtrlConnec.h"
#include "foundation/settings/Config.h"
#include "foundation/settings/CredentialStore.h"
#include "service/catalog/ShopInfo.h"
#include "service/soap/WebSvcProxyFactory.h"
#include "service/tests/NetHttpDemoShop.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "steps/StepsScreens.h"
#include "steps/home/HomeButton.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QPaintEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QString kLogin = QStringLiteral("claire.martin@example.org");
const QString kPassword = QStringLiteral("demo1234");

class TBenchStore : public ICredentialStore {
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

// Waits, serving events, until done answers true; false after timeoutMs.
template <class F>
bool pumpUntil(F done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

class TFirstPaintWidget : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        painted = true;
    }
};

struct TStartupWorld {
    TDemoShopProcess shop;
    QTemporaryDir dir;
    TConfigFolders folders;
    std::shared_ptr<TBenchStore> store = std::make_shared<TBenchStore>();
    std::unique_ptr<TConfig> settings;

    TStartupWorld()
    {
        folders = {dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("cache")),
                   dir.filePath(QStringLiteral("cache/tmp"))};
        QDir().mkpath(folders.persist);
        QDir().mkpath(folders.temp);
        settings = std::make_unique<TConfig>(QDir(folders.persist).filePath(TConfig::FileName), folders, store);
        settings->Create();
        settings->CredentialStoreReady();
        settings->SetServerUrl(shop.BaseUrl());
        settings->SetLogin(kLogin);
        settings->SetPassword(kPassword);
        settings->SetAutoLogin(true);
        settings->Save();
    }
};

TStartupWorld* gWorld = nullptr;

bool homeComplete(TMainNavi& window)
{
    if (window.WorkflowStep() != TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")))
        return false;
    if (window.GuiQueue()->hasTasks() || window.GuiQueue()->hasTaskInProgress())
        return false;
    for (const char* name : {"ButtonHomePrints", "ButtonHomePhotoBooks", "ButtonHomeCalendars", "ButtonHomeCards",
                             "ButtonHomeDesignerPrints"}) {
        auto* tile = window.findChild<THomeButton*>(QLatin1String(name));
        if (!tile || !tile->isVisible() || tile->getVisibilityMode() != pvm_visible)
            return false;
    }
    return true;
}

void closeMessage(TMainNavi& window)
{
    for (const char* name : {"ButtonPopUpMsgBox2", "ButtonPopUpMsgBox1"}) {
        auto* button = window.findChild<QPushButton*>(QLatin1String(name));
        if (button != nullptr && button->isVisible()) {
            button->click();
            return;
        }
    }
}

// One start of the window as the application does it; answers false when
// the home screen did not come.
bool startOnce(double& seconds, bool firstStart = false)
{
    TMainNaviOptions options;
    options.config = gWorld->settings.get();
    options.withWebSvcQueue = true;
    options.workflowDataSourceFactory = [](IMainFrame* frame) -> IWorkflowDataSourcePtr {
        return std::make_shared<TWorkflowDataSource>(frame);
    };
    QElapsedTimer clock;
    clock.start();
    bool ok = false;
    {
        TMainNavi window(options);
        window.resize(1280, 800);
        window.show();
        window.GuiQueueAddCall(
            [&window]() { window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false); },
            false);
        ok = pumpUntil(
            [&]() {
                // The first start shows the shop's message; the customer reads
                // it. Later starts from the cache show it no more.
                if (firstStart && window.popupShownGet(0) != nullptr)
                    closeMessage(window);
                return homeComplete(window);
            },
            60000);
        if (!ok)
            std::fprintf(stderr, "not at home: step %s, GUI tasks %d, popup %d\n",
                         window.WorkflowStep() ? window.WorkflowStep()->className() : "none", int(window.GuiQueue()->hasTasks()),
                         int(window.popupShownGet(0) != nullptr));
        seconds = clock.elapsed() / 1000.0;
        // Let the catalogue's background load end before the window goes.
        if (std::shared_ptr<TShopInfo> root = window.GetWebSvcShopInfo())
            pumpUntil([&]() { return root->productInfoTask() && root->productInfoTask()->IsDone(); }, 60000);
        window.ForceClose();
    }
    QCoreApplication::processEvents();
    return ok;
}

void BM_BareWindowFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        double seconds = 0;
        {
            TFirstPaintWidget window;
            window.resize(1280, 800);
            window.show();
            pumpUntil([&]() { return window.painted; }, 10000);
            seconds = clock.elapsed() / 1000.0;
        }
        QCoreApplication::processEvents();
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_BareWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartFromCacheToHomeScreen(benchmark::State& state)
{
    // The first start fills the cache; it is not measured.
    double seconds = 0;
    if (!startOnce(seconds, true)) {
        state.SkipWithError("the first start did not reach the home screen");
        return;
    }
    for (auto _ : state) {
        if (!startOnce(seconds)) {
            state.SkipWithError("the home screen did not come");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartFromCacheToHomeScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallWebSvcProxyFactory();
    StepsScreensRegister();
    TWorkflowStepClasses::Register<TCtrlConnec>();
    TStartupWorld world;
    if (!world.shop.Error().isEmpty()) {
        std::fprintf(stderr, "demo shop: %s\n", qPrintable(world.shop.Error()));
        return 1;
    }
    TCtrlConnec::AddDemoShopServer(world.shop.BaseUrl());
    gWorld = &world;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gWorld = nullptr;
    return 0;
}
