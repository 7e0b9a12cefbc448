// The checkout's screens with a cart of several products (glossy and matte
// prints, a photo book built by the book builder from sample photographs):
// the cart, the customer details, the order recap (its sub-steps on the
// narrow window) and the terms of service, from the recap and read only.
#include "PictureStage.h"

#include "checkout/recap/CtrlOrderRecap.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/Tirage2.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "shell/popups/CtrlPopupInfo.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace {

void settle(TMainNavi& window)
{
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 20 && window.GuiQueue()->onProcessTask(); ++i) {
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
}

bool saveShot(TMainNavi& window, const QDir& dir, const QString& name)
{
    settle(window);
    window.waitingIndicatorUpdate();
    // Thumbnails come from the bitmap queue: give them a moment.
    for (int i = 0; i < 30; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    settle(window);
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

void go(TMainNavi& window, const char* step)
{
    const TWorkflowStep target = TWorkflowStepClasses::Step(QLatin1String(step));
    window.setWorkflowStepMax(target);
    window.goWorkflowStep(target, false);
    settle(window);
    window.popupCloseAll();
    settle(window);
}

// Owns the sample pictures the order uses (the order does not own them).
std::vector<std::unique_ptr<TSamplePicture>>& samples()
{
    static std::vector<std::unique_ptr<TSamplePicture>> list;
    return list;
}

TOrderImageBase* sample(const QStringList& files, const QString& folder, int n)
{
    samples().push_back(std::make_unique<TSamplePicture>(QDir(folder).filePath(files[n % files.size()]),
                                                         QDateTime(QDate(2024, 6, 14), QTime(10, n % 60))));
    return samples().back().get();
}

bool fillCart(TMainNavi& window)
{
    const QString folder = QStringLiteral("/usr/share/backgrounds");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    TPrintOrder* order = window.GetOrder();
    if (files.isEmpty() || !order || !window.GetWebSvcPrintProducts())
        return false;
    int n = 0;
    for (Tirage2* format : *window.GetWebSvcPrintProducts()) {
        if (format->Id() != 101 && format->Id() != 104)
            continue;
        TTirageProduct* prints = order->TirageProductAdd(format, 1);
        for (int i = 0; i < 4; ++i)
            prints->ImageUsedSet(sample(files, folder, n++), 1 + i % 3);
    }
    auto album = WorkflowDataAlbum(&window);
    for (TChoiceAlbumProduct* choice : album->getChoiceAlbumProductList()) {
        TAlbumProduct* book = order->AlbumProductAdd(choice->fAlbum, 1);
        for (const TChoiceBackgroundRange& range : choice->fChoiceBackgroundRangeList)
            if (range.fIsDefault)
                book->SetBackgroundRange(range.fBackgroundRange);
        QList<TOrderImageBase*> photos;
        for (int i = 0; i < 14; ++i)
            photos << book->ImageUsedAdd(sample(files, folder, n++));
        album->setCurrentAlbumProduct(book);
        album->BuildAlbumIfEmpty();
        int next = 0;
        const TCustomizedPageArcList pages = book->GetPagesList();
        for (TCustomizedPageBase* page : *pages)
            for (TCustomizedFrame* frame : *page->FramesList())
                if (frame->isImageCustomizable() && !frame->GetImage())
                    frame->SetImage(photos[next++ % photos.size()]);
        break;
    }
    album->setCurrentAlbumProduct(nullptr);
    window.orderChanged();
    return true;
}

} // namespace

bool shootCart(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    bool ok = true;
    try {
        StepsWorkflowDataRegister();
        window.orderReset(false);
        settle(window);
        window.popupCloseAll();
        if (!fillCart(window)) {
            std::fprintf(stderr, "cart: no sample photographs or no catalogue\n");
            return true;
        }
        window.setWorkflowType(TWorkflowNone);
        go(window, "TCtrlShoppingCart");
        ok &= saveShot(window, outDir, prefix + QStringLiteral("cart"));
        go(window, "TCtrlCustomerDetails");
        ok &= saveShot(window, outDir, prefix + QStringLiteral("customer-details"));
        go(window, "TCtrlOrderRecap");
        ok &= saveShot(window, outDir, prefix + QStringLiteral("recap"));
        if (auto recap = std::dynamic_pointer_cast<TCtrlOrderRecap>(window.ActiveStep())) {
            if (recap->SubStep() != corss_full) {
                recap->TopBarBtnValidClick();
                ok &= saveShot(window, outDir, prefix + QStringLiteral("recap-delivery"));
                recap->TopBarBtnValidClick();
                ok &= saveShot(window, outDir, prefix + QStringLiteral("recap-summary"));
            }
            recap->labelCguAcceptClick();
            ok &= saveShot(window, outDir, prefix + QStringLiteral("terms-of-service-recap"));
            window.popupCloseAll();
        }
        window.popupOpenByClass(QStringLiteral("TCtrlPopupCgu"));
        ok &= saveShot(window, outDir, prefix + QStringLiteral("terms-of-service"));
        window.popupCloseAll();
        window.setWorkflowType(TWorkflowNone);
        window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
        settle(window);
        window.orderReset(false);
        settle(window);
        window.popupCloseAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cart: %s\n", e.what());
        ok = false;
    }
    return ok;
}
