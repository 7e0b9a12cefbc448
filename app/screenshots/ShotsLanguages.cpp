// The home screen and the cart in other languages (German, Japanese,
// Russian), to see that translated texts fit their controls: the window is
// switched as the language popup does it, shot, and set back to English.
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "ShotStage.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "shell/popups/CtrlPopupLangText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include <cstdio>

// The cart and its neighbours (ShotsCart.cpp).
bool shootCart(TMainNavi& window, const QDir& outDir, const QString& prefix);

namespace {

void settleLanguage(TMainNavi& window)
{
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 20 && window.GuiQueue()->onProcessTask(); ++i) {
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
}

// Loads and applies a language as the popup does after a tap on its button.
bool switchLanguage(TMainNavi& window, const QString& code)
{
    window.internalChangeLang(code, false);
    window.langPopupOpen(TCtrlPopupLangMode::LangLoad);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        settleLanguage(window);
        auto* panel = window.findChild<QWidget*>(QStringLiteral("PanelPopupLangText"));
        if (window.popupShownGet(0) == nullptr && (!panel || !panel->isVisible()))
            return true;
        QThread::msleep(10);
    }
    std::fprintf(stderr, "language %s: the load did not end\n", qPrintable(code));
    return false;
}

bool saveLanguageShot(TMainNavi& window, const QDir& dir, const QString& name)
{
    settleLanguage(window);
    window.waitingIndicatorUpdate();
    window.grab();
    settleLanguage(window);
    return shots::grabTo(window, dir, name);
}

} // namespace

bool shootLanguages(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    bool ok = true;
    const TWorkflowStep home = TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts"));
    for (const char* code : {"de", "ja", "ru"}) {
        const QString shot = prefix + QStringLiteral("lang-") + QLatin1String(code) + QLatin1Char('-');
        if (!switchLanguage(window, QLatin1String(code))) {
            ok = false;
            continue;
        }
        window.setWorkflowType(TWorkflowNone);
        window.goWorkflowStep(home, false);
        settleLanguage(window);
        window.popupCloseAll();
        ok &= saveLanguageShot(window, outDir, shot + QStringLiteral("home"));
        ok &= shootCart(window, outDir, shot);
    }
    ok &= switchLanguage(window, QStringLiteral("en"));
    window.goWorkflowStep(home, false);
    settleLanguage(window);
    return ok;
}
