// Screenshots of the past orders: the popup listing the demo shop's orders
// of the connected customer, one of them archived on this computer.
#include "checkout/archive/PrintOrderZipper.h"
#include "ShotStage.h"
#include "checkout/pastorders/CtrlMyOrders.h"
#include "foundation/settings/ConfigInfo.h"
#include "shell/main/MainNavi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTextStream>

#include <cstdio>

// Saves the current order as an archive in the configured folder, then opens the past orders
// popup, which thus finds one order on this computer, and grabs it once its list has loaded. The
// archive has to be written before the popup opens.
bool shootPastOrders(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    const QString folder = window.Config()->CalcOrderArchivePath();
    QDir().mkpath(folder);
    const QString archive = QDir(folder).filePath(QStringLiteral("DEMO-65001.qdz"));
    bool ok = true;
    try {
        TPrintOrderZipper::saveOrder(&window, archive, {});
        window.popupCloseAll();
        std::shared_ptr<TCtrlMyOrders> popup = TCtrlMyOrders::Open(&window);
        QDeadlineTimer deadline(30000);
        // Each pass handles events for at most 50 ms. After 30 seconds the wait ends and the shot
        // is taken as the popup stands.
        while (popup->isWaiting() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        window.popupResize();
        ok = shots::grabTo(window, outDir, prefix + QStringLiteral("past-orders"));
        window.popupCloseAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "past orders: %s\n", e.what());
        ok = false;
    }
    // This stands outside the try block so that the archive also goes after an exception; a file
    // that was never written only makes remove return false.
    QFile::remove(archive);
    return ok;
}
