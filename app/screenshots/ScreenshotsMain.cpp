// Renders the main window offscreen into PNG files, one per screen and popup
// that exists, in the home design at 1280x800 and the mobile design at
// 414x896, so that the look can be checked without a display.
// Usage: quindra_screenshots OUTDIR (tools/screenshots.sh sets up the rest).
#include "foundation/settings/Config.h"
#include "foundation/trace/LogFile.h"
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/NaviTabControl.h"
#include "resources/AppLook.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/main/MainNavi.h"
#include "shell/popups/DriveListVolumes.h"
#include "shell/popups/CtrlPopupLangText.h"
#include "shell/navigation/WorkflowTable.h"
#include "widgets/pictures/CtrlPopupImageSelect.h"

#include "PictureStage.h"

#include <QDir>
#include <QPixmap>
#include <QThread>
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

struct RoadShot {
    const char* name;
    TWorkflowType type;
};

// The picture selection popup over the card road with the sample
// photographs of three days, four of them chosen.
bool savePictureSelect(TMainNavi& window, const QDir& outDir, const QString& name)
{
    const QString folder = QStringLiteral("/usr/share/backgrounds");
    if (QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty()) {
        std::fprintf(stderr, "no sample photographs in %s (tools/install-deps.sh installs them)\n", qPrintable(folder));
        return true;
    }
    window.setWorkflowType(TWorkflowCard);
    auto source = std::make_shared<TSampleDataSource>(&window, folder);
    window.setWorkflowData(WorkflowDataSourceClass(), source);
    TSampleProduct product;
    auto card = std::make_shared<TSampleCardData>(&window);
    card->product = &product;
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductCard)), card);
    for (int i : {0, 2, 4, 7})
        if (i < int(source->pictures.size()))
            product.used.push_back(source->pictures[size_t(i)].get());
    auto* panel = qobject_cast<QWidget*>(window.GetFieldValueByName(QStringLiteral("PanelPopupSelectImage")));
    auto popup = ctrlCreate<TCtrlPopupImageSelect>(&window, nullptr, panel);
    window.popupAdd(popup);
    settle();
    // The home design lists the order's pictures; here the samples stand in for them.
    if (window.QDRdesign() == qdrd_home && popup->List())
        source->registerControlToFeed(popup->List()->FeedTarget());
    for (int i = 0; i < 400 && popup->List(); ++i) {
        popup->List()->onTimer();
        popup->List()->repaint();
        QCoreApplication::processEvents();
        if (i > 20 && !source->busy() && !popup->List()->LayoutWanted() && !popup->List()->LayoutInProgress())
            break;
        QThread::msleep(20);
    }
    const bool ok = save(&window, outDir, name);
    window.popupCloseAll();
    settle();
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductCard)), nullptr);
    window.setWorkflowData(WorkflowDataSourceClass(), nullptr);
    return ok;
}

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
        TMainNavi window(options);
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
        ok &= savePictureSelect(window, outDir, prefix + QStringLiteral("picture-select"));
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
