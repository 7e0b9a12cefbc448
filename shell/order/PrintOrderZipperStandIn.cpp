/*
 * Saves an order as a plain .kdo file and offers the dialogs for choosing a path. saveOrder writes
 * through TOrderBackup::ForceSave, while loadOrder and archiveOrder throw whatever their
 * arguments. isZipperFile tells archives apart by the suffix alone, not by the content.
 */
#include "shell/order/PrintOrderZipperStandIn.h"

#include "foundation/core/AppException.h"
#include "interfaces/main/MainFrame.h"
#include "order/backup/OrderBackup.h"
#include "order/core/PrintOrder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace {

const QString PlainFilter = QStringLiteral("Order files (*.kdo)");
const QString LoadFilter = QStringLiteral("Orders (*.kdo *.qdz)");

// A frame that is no QWidget gives null, and the dialog then opens without a parent.
QWidget* dialogParent(IMainFrame* main)
{
    return main != nullptr ? dynamic_cast<QWidget*>(main) : nullptr;
}

} // namespace

QString TPrintOrderZipperStandIn::loadOrderDialog(IMainFrame* main)
{
    return QFileDialog::getOpenFileName(dialogParent(main), QString(), QString(), LoadFilter);
}

QString TPrintOrderZipperStandIn::saveOrderDialog(IMainFrame* main)
{
    QString path = QFileDialog::getSaveFileName(dialogParent(main), QString(), QString(), PlainFilter);
    // "trip" becomes "trip.kdo" and "trip.v2" becomes "trip.v2.kdo", while "trip.KDO" stays. The
    // empty path of a cancelled dialog stays empty, so callers can still recognise it.
    if (!path.isEmpty() && QFileInfo(path).suffix().toLower() != QLatin1String("kdo"))
        path += QStringLiteral(".kdo");
    return path;
}

bool TPrintOrderZipperStandIn::isZipperFile(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("qdz");
}

void TPrintOrderZipperStandIn::loadOrder(IMainFrame*, const QString&, const TProgress&)
{
    throw EUser(QStringLiteral("Order archives (.qdz) cannot be opened by this version yet."));
}

void TPrintOrderZipperStandIn::saveOrder(IMainFrame* main, const QString& path, const TProgress& progress)
{
    TPrintOrder* order = main != nullptr ? main->GetOrder() : nullptr;
    if (order == nullptr)
        throw EappBase(QStringLiteral("TPrintOrderZipperStandIn.saveOrder: no order"));
    if (progress)
        progress(0);
    // If this throws, 100 is not reported.
    TOrderBackup::ForceSave(*order, path);
    if (progress)
        progress(100);
}

QString TPrintOrderZipperStandIn::archiveOrder(IMainFrame*, const TProgress&)
{
    throw EappBase(QStringLiteral("TPrintOrderZipperStandIn.archiveOrder: order archives are not built yet"));
}
