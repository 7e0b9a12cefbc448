// The checkout's screens with a cart of several products (glossy and matte
// prints, a photo book built by the book builder from sample photographs):
// the cart, the customer details, the order recap (its sub-steps on the
// narrow window) and the terms of service, from the recap and read only.
#include "PictureStage.h"
#include "ShotStage.h"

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

#include <QCheckBox>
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

// The bitmap queue of the shots' picture source, once it is installed.
TSampleDataSource*& stageSource()
{
    static TSampleDataSource* source = nullptr;
    return source;
}

bool saveShot(TMainNavi& window, const QDir& dir, const QString& name)
{
    settle(window);
    window.waitingIndicatorUpdate();
    // The thumbnails come from the picture source's bitmap queue: paint,
    // let the queue load what the paint asked for, and paint again until
    // nothing is left to load.
    for (int i = 0; i < 500; ++i) {
        window.grab();
        settle(window);
        if (!stageSource() || !stageSource()->busy()) {
            if (i > 2)
                break;
            continue;
        }
        QThread::msleep(10);
    }
    settle(window);
    return shots::grabTo(window, dir, name);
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

using TSamples = std::vector<std::unique_ptr<TSamplePicture>>;

TOrderImageBase* sample(TSamples& samples, const QStringList& files, const QString& folder, int n)
{
    samples.push_back(std::make_unique<TSamplePicture>(QDir(folder).filePath(files[n % files.size()]),
                                                       QDateTime(QDate(2024, 6, 14), QTime(10, n % 60))));
    return samples.back().get();
}

bool fillCart(TMainNavi& window, TSamples& samples, const QString& folder)
{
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
            prints->ImageUsedSet(sample(samples, files, folder, n++), 1 + i % 3);
    }
    auto album = WorkflowDataAlbum(&window);
    for (TChoiceAlbumProduct* choice : album->getChoiceAlbumProductList()) {
        TAlbumProduct* book = order->AlbumProductAdd(choice->fAlbum, 1);
        for (const TChoiceBackgroundRange& range : choice->fChoiceBackgroundRangeList)
            if (range.fIsDefault)
                book->SetBackgroundRange(range.fBackgroundRange);
        QList<TOrderImageBase*> photos;
        for (int i = 0; i < 14; ++i)
            photos << book->ImageUsedAdd(sample(samples, files, folder, n++));
        album->setCurrentAlbumProduct(book);
        album->BuildAlbumIfEmpty();
        int next = 0;
        const TCustomizedPageArcList pages = book->GetPagesList();
        for (TCustomizedPageBase* page : *pages)
            for (TCustomizedFrame* frame : *page->FramesList())
                // The builder leaves a placeholder where it ran out of photos.
                if (frame->isImageCustomizable() && !frame->GetIsImageValid())
                    frame->SetImage(photos[next++ % photos.size()]);
        break;
    }
    album->setCurrentAlbumProduct(nullptr);
    // The order owns the pictures it took; the others stay the shot's.
    for (std::unique_ptr<TSamplePicture>& picture : samples)
        if (order->ImageUsedFind(picture->ImageID()) == picture.get())
            picture.release();
    window.orderChanged();
    return true;
}

} // namespace

bool shootCart(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    const QString folder = QStringLiteral("/usr/share/backgrounds");
    // The sample pictures the order did not take (it owns the others).
    TSamples samples;
    // The thumbnails are loaded on a bitmap queue, as the application's own
    // picture source does.
    const IWorkflowDataSourcePtr previous = WorkflowDataSourceOf(&window);
    auto source = std::make_shared<TSampleDataSource>(&window, folder);
    window.setWorkflowData(WorkflowDataSourceClass(), source);
    stageSource() = source.get();
    bool ok = true;
    try {
        StepsWorkflowDataRegister();
        window.orderReset(false);
        settle(window);
        window.popupCloseAll();
        if (fillCart(window, samples, folder)) {
            window.setWorkflowType(TWorkflowNone);
            go(window, "TCtrlShoppingCart");
            ok &= saveShot(window, outDir, prefix + QStringLiteral("cart"));
            go(window, "TCtrlCustomerDetails");
            ok &= saveShot(window, outDir, prefix + QStringLiteral("customer-details"));
            go(window, "TCtrlOrderRecap");
            ok &= saveShot(window, outDir, prefix + QStringLiteral("recap"));
            if (auto recap = std::dynamic_pointer_cast<TCtrlOrderRecap>(window.ActiveStep())) {
                // Delivery by post: the address form with the main address.
                const auto post = [&]() {
                    QCheckBox* byPost = recap->chkPanelOrderRecapConsPostDelivery;
                    if (!byPost->isVisible() || !byPost->isEnabled() || byPost->isChecked())
                        return;
                    byPost->click();
                    ok &= saveShot(window, outDir, prefix + QStringLiteral("recap-post"));
                };
                if (recap->SubStep() == corss_full)
                    post();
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
        } else {
            std::fprintf(stderr, "cart: no sample photographs or no catalogue\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cart: %s\n", e.what());
        ok = false;
    }
    try {
        window.setWorkflowType(TWorkflowNone);
        window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
        settle(window);
        while (source->busy()) {
            QThread::msleep(10);
            settle(window);
        }
        window.orderReset(false);
        settle(window);
        window.popupCloseAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cart: %s\n", e.what());
        ok = false;
    }
    stageSource() = nullptr;
    window.setWorkflowData(WorkflowDataSourceClass(), previous);
    return ok;
}
