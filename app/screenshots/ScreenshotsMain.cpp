// Renders the main window offscreen into PNG files, one per screen and popup
// that exists, in the home design at 1280x800 and the mobile design at
// 414x896, so that the look can be checked without a display.
// Usage: quindra_screenshots OUTDIR (tools/screenshots.sh sets up the rest).
#include "foundation/settings/Config.h"
#include "foundation/trace/LogFile.h"
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/NaviTabControl.h"
#include "resources/AppLook.h"
#include "shell/main/MainNavi.h"
#include "shell/popups/DriveListVolumes.h"
#include "shell/popups/CtrlPopupLangText.h"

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
        window.ForceClose();
    }
    config.SetKDuseMode(TKDUseMode::Std);
    return ok ? 0 : 1;
}
