/*
 * Writes a print order to an XML file and reads it back. Saving goes through the order's own
 * serializer handlers, with an optional callback that may change the id, label and data stored for
 * a picture. Loading puts a check in front of the order's picture handler, so that pictures
 * outside the given roots are left out and reported, then removes the print groups left without a
 * picture and finalizes the order. A file that fails to load is copied aside before the error goes
 * on to the caller.
 */
#include "order/backup/OrderBackup.h"

#include "foundation/core/AppException.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/trace/Trace.h"
#include "foundation/xml/DOMElement.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/Adresse2.h"
#include "order/backup/PictureRoots.h"
#include "order/core/PrintOrder.h"
#include "order/images/OrderImageBase.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// A copy of a file that failed to load, under a name no save uses.
QString keepDamagedCopy(const QString& fpath)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString copy = fpath + QStringLiteral(".damaged-") + stamp;
    // QFile::copy does not overwrite an existing file, so a second failure within the same second
    // needs another name: it ends in -2, the next in -3.
    for (int n = 2; QFile::exists(copy); ++n)
        copy = fpath + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    // An empty result tells the caller that no copy could be made.
    if (!QFile::copy(fpath, copy))
        return QString();
    return copy;
}

// Print groups whose picture was refused have nothing to print.
void dropGroupsWithoutPicture(TPrintOrder& order)
{
    TOwnerList<TImageTirageGroupData>& groups = order.ImagesSelectionneesTirage();
    // Goes from the end because a deletion moves the later groups down. Going forward, deleting
    // group 0 would put group 1 in its place, and the next step would pass over it.
    for (int g = groups.Count() - 1; g >= 0; --g)
        if (!groups[g]->Image())
            groups.Delete(g);
}

} // namespace

void TOrderBackup::ForceSave(TPrintOrder& order, const QString& fpath)
{
    ForceSave(order, fpath, TPictureToSave());
}

void TOrderBackup::ForceSave(TPrintOrder& order, const QString& fpath, const TPictureToSave& pictureToSave)
{
    debugTrace(QStringLiteral("TPrintOrder.Save: path=") + fpath);
    TXMLSerializer serializer;
    TPrintOrder::XMLclassRegister(serializer);
    order.XMLhandlersSet(serializer);
    if (pictureToSave) {
        // The order's handler is copied before it is replaced, so the new one can call it. This
        // must therefore come after XMLhandlersSet.
        const TxsOnStartObjectSave pictureSave = serializer.OnStartObjectSave;
        serializer.OnStartObjectSave = [pictureSave, &pictureToSave](
                                           TXMLSerializer& sender, QObject* object, const QString& objectName,
                                           const TvyxElementRef& nodeParent, TvyxElementRef& nodeResult,
                                           bool& skipObject) {
            // The order's handler runs first because it supplies the node whose attributes are
            // read and rewritten below. Objects that are not pictures, or that got no node, are
            // left as it made them.
            pictureSave(sender, object, objectName, nodeParent, nodeResult, skipObject);
            auto* img = qobject_cast<TOrderImageBase*>(object);
            if (img == nullptr || !nodeResult)
                return;
            QString id = nodeResult->getAttribute(QStringLiteral("id"));
            QString label = nodeResult->getAttribute(QStringLiteral("label"));
            QString data = nodeResult->getAttribute(QStringLiteral("data"));
            pictureToSave(*img, id, label, data);
            nodeResult->setAttribute(QStringLiteral("id"), id);
            nodeResult->setAttribute(QStringLiteral("label"), label);
            nodeResult->setAttribute(QStringLiteral("data"), data);
        };
    }
    serializer.SaveObject(&order);
    serializer.SaveToFile(fpath); // a temporary file renamed into place
}

void TOrderBackup::Save(TPrintOrder& order, const QString& fpath)
{
    if (!order.Dirty())
        return;
    ForceSave(order, fpath);
    // Reached only when the save has not thrown, so a failed save leaves the order marked as
    // changed and a later call tries again.
    order.UnsetDirty();
}

void TOrderBackup::SaveOrDelete(TPrintOrder& order, const QString& fpath)
{
    // An empty order is not written: its file is removed instead, so that no old content is loaded
    // the next time.
    if (!order.IsEmpty()) {
        Save(order, fpath);
        return;
    }
    if (!QFile::exists(fpath))
        return;
    if (!QFile::remove(fpath))
        throw EappBase(QStringLiteral("TPrintOrder.SaveOrDelete: cannot delete \"") + fpath + QLatin1Char('"'));
    order.UnsetDirty();
}

std::unique_ptr<TPrintOrder> TOrderBackup::TryLoadCreate(IMainFrame* main, const QString& fpath,
                                                         const TPictureRoots& roots, TOrderBackupLoadReport* report)
{
    // No file is an ordinary case and gives null without touching the report; a file that cannot
    // be read throws instead.
    if (fpath.isEmpty() || !QFileInfo(fpath).isFile())
        return nullptr;
    debugTrace(QStringLiteral("TPrintOrder.TryLoadCreate: path=") + fpath);
    TOrderBackupLoadReport localReport;
    // Everything below writes to one report, whether or not the caller gave one. It is reset
    // first, so a reused report carries nothing over.
    TOrderBackupLoadReport& out = report ? *report : localReport;
    out = TOrderBackupLoadReport();
    try {
        TXMLSerializer serializer;
        TPrintOrder::XMLclassRegister(serializer);
        serializer.LoadFromFile(fpath);
        auto order = std::make_unique<TPrintOrder>(main);
        order->XMLhandlersSet(serializer);

        // A stored picture id becomes a path only inside the picture roots.
        const TxsOnStartObjectLoad pictureLoad = serializer.OnStartObjectLoad;
        // The handler borrows the order; the unique_ptr keeps it alive for the whole of
        // LoadObject.
        TPrintOrder* target = order.get();
        serializer.OnStartObjectLoad = [pictureLoad, target, &roots, &out](
                                           TXMLSerializer& sender, QObject*& object, const QString& objectName,
                                           const TvyxElementRef& node, bool loadingPartial, bool& skipObject) {
            if (!loadingPartial && objectName.compare(QStringLiteral("OrderImage"), Qt::CaseInsensitive) == 0) {
                const QString id = node->getAttribute(QStringLiteral("id"));
                // A picture is refused only if the order does not already use its id and the roots
                // do not contain it.
                if (!target->ImageUsedFind(id) && !roots.Contains(id)) {
                    skipObject = true;
                    object = nullptr;
                    // Several elements may name the same picture; its id is listed and traced
                    // once.
                    if (!out.PicturesRefused.contains(id)) {
                        out.PicturesRefused.append(id);
                        warnTrace(QStringLiteral("TPrintOrder.TryLoadCreate: picture outside the picture folders left "
                                                 "out: %s"),
                                  {id});
                    }
                    return;
                }
            }
            if (pictureLoad)
                pictureLoad(sender, object, objectName, node, loadingPartial, skipObject);
        };
        // A stored account address is looked up on the account by the order
        // itself; one the account no longer has is left out (and traced).
        serializer.LoadObject(order.get());
        out.PostalAddressDropped = order->PostalAddressDroppedId() != 0;
        // Must follow LoadObject, since it is the refused pictures that leave groups empty.
        dropGroupsWithoutPicture(*order);
        // Clears any change mark set by reading or by dropping groups, so a freshly loaded order
        // is not saved again for that. Finalizing comes afterwards, so a mark it sets would
        // remain.
        order->UnsetDirty();
        order->XMLloadFinalize();
        return order;
    } catch (const std::exception& e) {
        // The copy is made before the error leaves this method, because a later save to the same
        // path would replace the unreadable file.
        out.DamagedCopyPath = keepDamagedCopy(fpath);
        errorTrace(QStringLiteral("TPrintOrder.TryLoadCreate: %s could not be read, a copy is kept as %s"),
                   {fpath, out.DamagedCopyPath}, &e);
        // The same exception goes on to the caller, who can find the copy's path in the report.
        throw;
    }
}
