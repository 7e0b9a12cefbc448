// Screenshot of the kiosk code's entry while a wrong code's delay runs: the
// entry and OK closed, the wait said.
#include "shell/controllers/CtrlScreenBase.h"
#include "ShotStage.h"
#include "shell/kiosk/CodeAttempts.h"
#include "shell/main/MainNavi.h"
#include "shell/popups/CtrlPopupHiddenBck.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

// Opens the hidden code popup with failed attempts already on record and grabs it. The attempts
// object is shared with the popup and filled before the popup is created, so the entry is closed
// from its first drawing. An exception is printed and turns the result false.
bool shootKioskCode(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    bool ok = true;
    try {
        window.popupCloseAll();
        auto attempts = std::make_shared<TCodeAttempts>();
        attempts->Failed();
        attempts->Failed();
        auto code = ctrlCreate<TCtrlPopupHiddenCode>(&window, window.findChild<QWidget*>(QStringLiteral("PanelPopUpHiddenBck")),
                                                     QStringLiteral("0000"), std::function<void()>(), attempts);
        window.popupAdd(code);
        // The popup's pending events are handled before it is resized and grabbed.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        window.popupResize();
        ok = shots::grabTo(window, outDir, prefix + QStringLiteral("kiosk-code-wait"));
        window.popupCloseAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kiosk code: %s\n", e.what());
        ok = false;
    }
    return ok;
}
