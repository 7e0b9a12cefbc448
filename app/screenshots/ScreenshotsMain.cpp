// Renders the main window offscreen into PNG files, one per screen and popup
// that exists, in the home design at 1280x800 and the mobile design at
// 414x896, so that the look can be checked without a display.
// Usage: quindra_screenshots OUTDIR (tools/screenshots.sh sets up the rest).
#include "foundation/settings/Config.h"
#include "foundation/trace/LogFile.h"
#include "platform/gui/ActionBinder.h"
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/NaviTabControl.h"
#include "resources/AppLook.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/main/MainNavi.h"
#include "shell/popups/DriveListVolumes.h"
#include "shell/popups/CtrlPopupLangText.h"
#include "shell/navigation/WorkflowTable.h"
#include "interfaces/records/Adresse2.h"
#include "interfaces/records/ConditionsKioskUse2.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/records/QDRconsumer2.h"
#include "order/core/PrintOrder.h"
#include "shell/browser/CtrlPopupWebBrowserBase.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "shell/popups/CtrlPopupCg.h"
#include "shell/popups/CtrlPopupHelpInfo.h"
#include "shell/popups/CtrlPopupInfo.h"

#include <QAction>
#include <QDir>
#include <QPixmap>
#include <QTextStream>

#include <cstdio>

namespace {

struct Design {
    const char* name;
    TKDUseMode useMode;
    QSize size;
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool save(QWidget* window, const QDir& dir, const QString& name)
{
    settle();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

void runMoves(TMainNavi& window)
{
    for (int i = 0; i < 20 && window.GuiQueue()->onProcessTask(); ++i) {
    }
}

// One product's road walked to its second breadcrumb step: the first is
// done, the second current, the third reachable, the rest ahead.
void walkRoad(TMainNavi& window, TWorkflowType type)
{
    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    runMoves(window);
    window.setWorkflowType(type);
    for (int i = 0; i < 2; ++i) {
        window.setWorkflowStepNextMax(window.WorkflowStep());
        window.goWorkflowNext(false);
        runMoves(window);
    }
    window.setWorkflowStepNextMax(window.WorkflowStep());
}

// The window with the shop's texts and the customer's records that the
// information popups show.
class TShotNavi : public TMainNavi {
public:
    explicit TShotNavi(TMainNaviOptions options) : TMainNavi(std::move(options))
    {
        order = std::make_unique<TPrintOrder>(static_cast<IMainFrame*>(this));
        address.SetIdentite(QStringLiteral("Demo Photo Shop"));
        address.SetRue(QStringLiteral("12 Harbour Street"));
        address.SetCodePostal(QStringLiteral("75011"));
        address.SetVille(QStringLiteral("Paris"));
        address.SetTelephone(QStringLiteral("+33 1 00 00 00 00"));
        shop.SetEmail(QStringLiteral("hello@demo-photo-shop.example"));
        customer.SetTypeTarif(Tarif_TypeTarif::Packs);
        customer.SetSoldePacks(12);
        boot.SetMessage_(QStringLiteral("We are closed on Sunday."));
        QStringList terms;
        for (int i = 1; i <= 40; ++i)
            terms << QStringLiteral("Article %1. Every order placed with the shop is subject to these terms of sale. "
                                    "Prices include taxes; prints are made within two working days and can be "
                                    "collected in the shop or sent by post.")
                         .arg(i);
        cgv = terms.join(QStringLiteral("\n\n"));
    }
    ~TShotNavi() override { order.reset(); }
    bool isCguMandatory() override { return true; }
    QString GetWebSvcPhotographerCgv() override { return cgv; }
    TPrintOrder* GetOrder() override { return order.get(); }
    Adresse2* GetWebSvcAddressPhotographer() override { return &address; }
    Photographe2* GetWebSvcPhotographer() override { return &shop; }
    QString WebSvcPhotographerName() override { return QStringLiteral("Demo Photo Shop"); }
    Consommateur2* GetWebSvcConsumerFull() override { return &customer; }
    QDRconsumer2* GetWebSvcConsumerBoot() override { return &boot; }

    QString cgv;
    std::unique_ptr<TPrintOrder> order;
    Adresse2 address;
    Photographe2 shop;
    Consommateur2 customer;
    QDRconsumer2 boot;
};

// A page in the web-browser popup (the scripted engine shows its HTML).
class TShotBrowserPopup : public TCtrlPopupWebBrowserBase {
public:
    using TCtrlPopupWebBrowserBase::TCtrlPopupWebBrowserBase;
    void startBrowser() override
    {
        TCtrlPopupWebBrowserBase::startBrowser();
        if (auto* engine = dynamic_cast<TFakeBrowserEngineBasic*>(WebBrowser()->Service())) {
            engine->setHtml(QStringLiteral(
                "<h1>Privacy policy</h1><p>The demo shop keeps your photos only as long as it needs them to "
                "make your prints, and shares them with no one.</p><p>You may ask the shop to delete your "
                "account and your orders at any time.</p>"));
            engine->autoLoad = true;
            engine->setUrl(QUrl(QStringLiteral("http://127.0.0.1/privacy.html")));
        }
    }
    void browserPageScanDo() override {}
};

// Every information popup and hint, one picture each.
bool shootInfoPopups(TShotNavi& window, const QDir& outDir, const QString& prefix)
{
    bool ok = true;
    const auto shot = [&](const QString& name, const std::function<void()>& openIt) {
        window.popupCloseAll();
        openIt();
        // The long texts take their height from the first paint.
        for (int i = 0; i < 3; ++i) {
            settle();
            runMoves(window);
        }
        window.popupResize();
        ok &= save(&window, outDir, prefix + name);
    };
    shot(QStringLiteral("terms-of-sale"), [&]() { openPopupCgv(&window, []() {}); });
    shot(QStringLiteral("kiosk-conditions"), [&]() { openPopupCondKioskUse(&window, []() {}); });
    // As after a connection: every action on (until the end of these shots).
    std::vector<std::pair<QAction*, bool>> actionsBefore;
    for (QAction* action : window.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        actionsBefore.emplace_back(action, action->isVisible() && action->isEnabled());
        platform::setActionActivated(action, true);
    }
    shot(QStringLiteral("more-actions"), [&]() { openPopupHelp(&window); });
    shot(QStringLiteral("mobile-menu"), [&]() { openMobileMenu(&window); });
    shot(QStringLiteral("shop-info"), [&]() { openPopupShopInfo(&window); });
    shot(QStringLiteral("back-home"), [&]() { openPopupBackHome(&window); });
    shot(QStringLiteral("user-idle"), [&]() { window.popupAdd(newPopupUserIdle(&window)); });
    shot(QStringLiteral("media-forgotten"), [&]() {
        TCtrlPopupMediaForgotten::setMediaPresenceProbe([](IMainFrame*) { return true; });
        openPopupMediaForgotten(&window);
    });
    shot(QStringLiteral("calibration"), [&]() { openPopupCalibration(&window); });
    window.setWorkflowType(TWorkflowCalendarMonthly);
    shot(QStringLiteral("hint-page-order"), [&]() {
        window.Config()->getPopupHelpOpenedList().clear();
        window.GetOrder()->getPopupHelpOpenedList().clear();
        openPopupHelpInfo<TCtrlPopupHelpInfoPageOrder>(&window);
    });
    window.setWorkflowType(TWorkflowPrint);
    shot(QStringLiteral("hint-print-selection"), [&]() {
        window.Config()->getPopupHelpOpenedList().clear();
        openPopupHelpInfo<TCtrlPopupHelpInfoPrintSelection>(&window);
    });
    window.setWorkflowType(TWorkflowCard);
    shot(QStringLiteral("hint-photo-count"), [&]() {
        window.Config()->getPopupHelpOpenedList().clear();
        openPopupHelpInfo<TCtrlPopupHelpInfoPhotoMin>(&window, 2);
    });
    window.setWorkflowType(TWorkflowNone);
    window.Config()->getPopupHelpOpenedList().clear();
    shot(QStringLiteral("web-page"), [&]() {
        window.popupAdd(ctrlCreate<TShotBrowserPopup>(&window, window.findChild<QWidget*>(QStringLiteral("PanelPopUpWebBrowser")))
                            ->AsPopup());
    });
    window.popupCloseAll();
    for (const auto& [action, on] : actionsBefore)
        platform::setActionActivated(action, on);
    return ok;
}

struct RoadShot {
    const char* name;
    TWorkflowType type;
};

const RoadShot Roads[] = {{"prints", TWorkflowPrint},
                          {"cards", TWorkflowCard},
                          {"calendar-monthly", TWorkflowCalendarMonthly},
                          {"calendar-annual", TWorkflowCalendarAnnual},
                          {"photobook", TWorkflowAlbum}};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Quindra"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quindra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUINDRA_VERSION));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QDir outDir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(outDir.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    platform::TGuardedApplication app(argc, argv);
    installAppLook(app);
    platform::TNaviTabControl::setAnimationsEnabled(false);
    setBrowserEngineFactory([]() -> IBrowserEnginePtr { return std::make_shared<TFakeBrowserEngine>(); });
    setSoundPlayerFactory([](const QString&, const QString&) -> ISoundPlayerPtr { return nullptr; });
    TConfig& config = TConfig::Instance();
    config.CredentialStoreReady();

    bool ok = true;
    for (const Design& design : {Design{"home", TKDUseMode::Std, QSize(1280, 800)},
                                 Design{"mobile", TKDUseMode::Mobile, QSize(414, 896)}}) {
        config.SetKDuseMode(design.useMode);
        TMainNaviOptions options;
        options.startLanguageLoad = false;
        // One stick in the support popup's drive list, whatever this machine has.
        options.driveList = std::make_shared<TDriveListVolumes>([]() {
            return QList<TMountedVolume>{{QStringLiteral("/media/support/USB STICK"), QStringLiteral("USB STICK")}};
        });
        TShotNavi window(options);
        window.resize(design.size);
        window.show();
        const QString prefix = QString::fromLatin1(design.name) + QLatin1Char('-');
        ok &= save(&window, outDir, prefix + QStringLiteral("start"));
        window.close(); // the close question
        ok &= save(&window, outDir, prefix + QStringLiteral("close-question"));
        window.popupClose(nullptr);
        window.ShowError(QStringLiteral("Configuration file problem :\r\nThe settings file could not be read."));
        ok &= save(&window, outDir, prefix + QStringLiteral("error-box"));
        window.popupClose(nullptr);
        window.PopUpHiddenBckOpen();
        ok &= save(&window, outDir, prefix + QStringLiteral("hidden-support"));
        window.popupClose(nullptr);
        window.langPopupOpen(TCtrlPopupLangMode::LangChoose);
        ok &= save(&window, outDir, prefix + QStringLiteral("language-popup"));
        window.popupCloseAll();
        // The language load: only the waiting indicator over the dimmed window.
        window.langPopupOpen(TCtrlPopupLangMode::LangLoad);
        ok &= save(&window, outDir, prefix + QStringLiteral("waiting"));
        window.popupCloseAll();
        ok &= shootInfoPopups(window, outDir, prefix);
        // The mobile design has no bar (its top bar carries the actions).
        if (design.useMode != TKDUseMode::Mobile) {
            for (const RoadShot& road : Roads) {
                walkRoad(window, road.type);
                ok &= save(&window, outDir, prefix + QStringLiteral("breadcrumb-") + QString::fromLatin1(road.name));
            }
        }
        window.ForceClose();
    }
    // The bar in a narrow window of the home design (the mobile design
    // shows the next and previous actions in its top bar instead).
    {
        config.SetKDuseMode(TKDUseMode::Std);
        TMainNaviOptions options;
        options.startLanguageLoad = false;
        TMainNavi window(options);
        window.resize(414, 896);
        window.show();
        for (const RoadShot& road : Roads) {
            walkRoad(window, road.type);
            ok &= save(&window, outDir, QStringLiteral("narrow-breadcrumb-") + QString::fromLatin1(road.name));
        }
        window.ForceClose();
    }
    config.SetKDuseMode(TKDUseMode::Std);
    return ok ? 0 : 1;
}
