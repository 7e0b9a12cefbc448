// The order as the connection leaves it: a new empty order on every change
// of shop, so that no screen ever finds none. Reloading the backup file is
// the order actions' work; until they take this over, a reload starts an
// empty order and leaves the backup file where it is.
#include "shell/main/MainNavi.h"

#include "foundation/trace/Trace.h"
#include "order/core/PrintOrder.h"
#include "platform/gui/ActionBinder.h"

#include <QAction>

void TMainNavi::orderReset(bool loadBackup)
{
    if (loadBackup)
        debugTrace(QStringLiteral("TMainNavi.orderReset: backup kept for the order actions"));
    fOrder = std::make_unique<TPrintOrder>(static_cast<IMainFrame*>(this));
    platform::setActionActivated(action(QStringLiteral("ActionCancelOrder")), false);
    EventObservedRaise(moe_cartEmptiedOrReloaded);
}
