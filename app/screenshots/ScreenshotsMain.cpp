// Renders the main window offscreen into PNG files, one per screen and popup
// that exists, in the home design at 1280x800 and the mobile design at
// 414x896, so that the look can be checked without a display.
// Usage: quindra_screenshots OUTDIR (tools/screenshots.sh sets up the rest).
#include "checkout/connection/CtrlConnec.h"
#include "foundation/settings/Config.h"
#include "foundation/trace/LogFile.h"
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/NaviTabControl.h"
#include "resources/AppLook.h"
#include "order/images/OrderImageBase.h"
#include "platform/gui/StyleLookup.h"
#include "service/catalog/ShopInfo.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/main/MainNavi.h"
#include "shell/popups/DriveListVolumes.h"
#include "shell/popups/CtrlPopupLangText.h"
#include "shell/navigation/WorkflowTable.h"
#include "sources/res/ShopPictures.h"
#include "sources/root/KDfsFolderRoot.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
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

// The application menu and its two sub-menus, each opened as the customer
// would see it, side by side in one picture.
bool saveMenus(TMainNavi& window, const QDir& dir, const QString& name)
{
    QMenuBar* bar = window.MainMenuApp();
    if (bar == nullptr || bar->actions().isEmpty())
        return false;
    QMenu* app = bar->actions()[0]->menu();
    QList<QMenu*> menus{app};
    for (QAction* a : app->actions())
        if (a->menu() != nullptr)
            menus << a->menu();
    QList<QPixmap> shots;
    int width = 0;
    int height = 0;
    for (QMenu* menu : menus) {
        menu->popup(window.mapToGlobal(QPoint(0, 0)));
        settle();
        shots << menu->grab();
        menu->hide();
        width += shots.last().width() + 16;
        height = std::max(height, shots.last().height());
    }
    QPixmap all(width + 16, height + 32);
    all.fill(QColor(0xF6, 0xF6, 0xF3));
    QPainter painter(&all);
    int x = 16;
    for (const QPixmap& shot : shots) {
        painter.drawPixmap(x, 16, shot);
        x += shot.width() + 16;
    }
    painter.end();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!all.save(path))
        return false;
    QTextStream(stdout) << path << '\n';
    return true;
}

// The pictures the window gives screens for empty and failed places: the
// three drop examples and the placeholders of pictures not found or too big.
bool savePlaceholders(TMainNavi& window, const QDir& dir, const QString& name, QSize size)
{
    QWidget page;
    page.setAttribute(Qt::WA_StyledBackground);
    platform::setStyleLookup(&page, QStringLiteral("AppBackground"));
    page.resize(size);
    auto* grid = new QGridLayout(&page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(16);
    const bool narrow = size.width() < 600;
    const int side = narrow ? 150 : 220;
    struct Entry {
        TOrderImageBase* image;
        const char* caption;
    };
    const Entry entries[] = {{window.GetDropImgExample(10, 10), "Drop example (square)"},
                             {window.GetDropImgExample(15, 10), "Drop example (landscape)"},
                             {window.GetDropImgExample(10, 15), "Drop example (portrait)"},
                             {window.GetImgNotFound(), "Picture not found"},
                             {window.GetImgTooBig(), "Picture too big"}};
    int index = 0;
    for (const Entry& entry : entries) {
        auto* cell = new QWidget(&page);
        auto* column = new QVBoxLayout(cell);
        auto* picture = new QLabel(cell);
        picture->setFixedSize(side, side);
        picture->setAlignment(Qt::AlignCenter);
        if (entry.image != nullptr) {
            QImage image;
            entry.image->LoadBitmap(image, side, side, obm_sizeMax);
            picture->setPixmap(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
        auto* caption = new QLabel(QString::fromLatin1(entry.caption), cell);
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(picture, 0, Qt::AlignHCenter);
        column->addWidget(caption);
        const int columns = narrow ? 2 : 3;
        grid->addWidget(cell, index / columns, index % columns);
        ++index;
    }
    const int columns = narrow ? 2 : 3;
    grid->setRowStretch((index + columns - 1) / columns, 1);
    page.show();
    return save(&page, dir, name);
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

    TWorkflowStepClasses::Register<TCtrlConnec>();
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
        options.folderRootFactory = [&config](IMainFrame* frame, TThreadTaskQueueBase* copyQueue) -> IKDfsRootPtr {
            const QString cache = config.CalcImagesCachePath();
            return TKDfsFolderRoot::Create(frame, cache, nullptr, copyQueue);
        };
        options.resImageFactory = [](IMainFrame* frame, const QString& name, const QString& extension) -> TOrderImagePtr {
            return std::make_unique<TImageExeResource>(frame, name, extension);
        };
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
        // The mobile design has no bar (its top bar carries the actions).
        if (design.useMode != TKDUseMode::Mobile) {
            for (const RoadShot& road : Roads) {
                walkRoad(window, road.type);
                ok &= save(&window, outDir, prefix + QStringLiteral("breadcrumb-") + QString::fromLatin1(road.name));
            }
        }
        // Connected to a shop whose products are all shown: the tool bar
        // and the menu offer the customer's commands.
        window.SetWebSvcShopInfo(std::make_shared<TShopInfo>(&config), true);
        window.setProductVisibility(pvt_all, pvm_visible);
        window.setWorkflowType(TWorkflowNone);
        window.orderReset(false);
        runMoves(window);
        ok &= save(&window, outDir, prefix + QStringLiteral("toolbar"));
        if (design.useMode != TKDUseMode::Mobile)
            ok &= saveMenus(window, outDir, prefix + QStringLiteral("menu"));
        ok &= savePlaceholders(window, outDir, prefix + QStringLiteral("placeholders"), design.size);
        window.SetWebSvcShopInfo(nullptr, false);
        // The connection step: the shop code of a first start, then the
        // login form of a known customer.
        window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false);
        runMoves(window);
        ok &= save(&window, outDir, prefix + QStringLiteral("connection-key"));
        if (auto* change = window.findChild<QPushButton*>(QStringLiteral("LabelChangeConnect")))
            change->click();
        ok &= save(&window, outDir, prefix + QStringLiteral("connection-login"));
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
