// The picture selection steps: the print selection empty and with the sample
// photographs of three days (some printed, one of them three times, the
// current one with its buttons), its sort and go-to-date popups, the crop
// check, the express question, and the picture choice of a card.
#include "ShotStage.h"

#include "interfaces/records/Tirage2.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/prints/ImageTirageData.h"
#include "order/products/TirageProduct.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/print/CtrlPrintCropCheck.h"
#include "steps/select/CtrlSelectImageCommon.h"
#include "steps/select/CtrlSelectImagePrint.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataPrint.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <typeindex>

namespace {

// Walks one order through the picture steps and grabs each: print selection with its two popups,
// crop check, express question, then the picture choice of a card. The design decides where the
// pictures come from: at home they are put into the order first, elsewhere the source lists a
// folder and the pictures are tapped in the list. The later steps reuse the order filled by the
// selection, so the sequence matters. Each move goes through goStep and is pumped by the settling
// function, which also drives a list's timer and painting when given one. At the end the workflow
// data is taken out of the window and ownership of the pictures is sorted out.
void settleShot(TMainNavi& window, TKDguiVarSizeListViewImgSelBase* list = nullptr)
{
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 20 && window.GuiQueue()->onProcessTask(); ++i) {
        }
        if (list) {
            list->onTimer();
            list->repaint();
        }
        QCoreApplication::processEvents();
        QThread::msleep(list ? 25 : 5);
    }
}

using shots::saveShot;

// Raises the furthest allowed step to the target before jumping there. Popups are closed only
// after settling, so that those opened on arrival go too. Arrival is not checked here; callers
// that need the step cast ActiveStep themselves.
void goStep(TMainNavi& window, const char* name)
{
    const TWorkflowStep step = TWorkflowStepClasses::Step(QLatin1String(name));
    window.setWorkflowStepMax(step);
    window.goWorkflowStep(step, false);
    settleShot(window);
    window.popupCloseAll();
}

} // namespace

bool shootPictureSelection(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    const QString folder = QStringLiteral("/usr/share/backgrounds");
    const QStringList photos = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    const bool home = window.QDRdesign() == qdrd_home;
    window.orderReset(false);
    settleShot(window);
    window.popupCloseAll();
    // Read after the reset above, because this pointer is used down to the card scene.
    TPrintOrder* order = window.GetOrder();
    TTirageList* formats = window.GetWebSvcPrintProducts();
    if (photos.isEmpty() || !order || !formats || formats->Count() == 0) {
        std::fprintf(stderr, "picture selection: no sample photograph, order or print format\n");
        // Having nothing to show counts as success, so a machine without sample photographs does
        // not fail the run.
        return true;
    }
    bool ok = true;
    StepsWorkflowDataRegister();
    // The bitmaps are built on a data source's queues, as in the application.
    // Elsewhere than at home the list shows the pictures of the chosen source.
    auto source = std::make_shared<TSampleDataSource>(&window, home ? QString() : folder);
    // The window gets the source before the step opens, and the local pointer keeps it alive until
    // the clean-up at the end.
    window.setWorkflowData(WorkflowDataSourceClass(), source);
    WorkflowDataReset<TWorkflowDataProductPrint>(&window);
    window.setWorkflowType(TWorkflowPrint);
    TTirageProduct* product = order->TirageProductAdd(formats->findById(101) ? formats->findById(101) : (*formats)[0], 1);
    auto print = WorkflowDataPrint(&window);
    print->setCurrentPrintProduct(product);

    if (home) {
        // This shot must come before the loop below, which fills the order. Elsewhere the list
        // shows the source's pictures, so there is no empty state to show.
        goStep(window, "TCtrlSelectImagePrint");
        ok &= saveShot(window, outDir, prefix + QStringLiteral("print-select-empty"));
    }

    // The order's pictures: three days, a few left without print.
    for (int n = 0; home && n < photos.size() && n < 10; ++n) {
        // Remainders 0, 1 and 2 of n by 3 go back 0, 1 and 5 days: pictures 0, 3, 6 and 9 fall on
        // 14 June, 1, 4 and 7 on the 13th, 2, 5 and 8 on the 9th. The time varies as well: n = 4
        // gives 13:28 and n = 9 gives 09:03.
        const QDate day = QDate(2024, 6, 14).addDays(-(n % 3 == 0 ? 0 : n % 3 == 1 ? 1 : 5));
        auto* photo = new TSamplePicture(QDir(folder).filePath(photos[n]), QDateTime(day, QTime(9 + n % 9, 7 * n % 60)));
        TOrderImageBase* used = product->ImageUsedSet(photo, n == 4 ? 3 : 1);
        // When the product answers with another object it has not kept this one, which is then
        // still ours to delete.
        if (used != photo)
            delete photo;
        if (n == 2 || n == 5 || n == 7) {
            auto list = product->ImgsDataList();
            // The last entry is taken to be the print just added, so this has to follow
            // ImageUsedSet within the same round.
            product->TirageDel(&window, list->GetItem(list->GetCount() - 1), true);
        }
    }
    // At home the selection step is already active from the empty shot. Going to the home screen
    // and back makes it open again on the filled order.
    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    settleShot(window);
    goStep(window, "TCtrlSelectImagePrint");
    auto step = std::dynamic_pointer_cast<TCtrlSelectImagePrint>(window.ActiveStep());
    if (step && step->List()) {
        settleShot(window, step->List());
        window.popupCloseAll();
        const std::vector<TKDguiVarSizePrintFolder*> pictures = step->List()->PictureFolders();
        // Away from home the customer taps the pictures to print.
        for (size_t i = 0; !home && i < pictures.size(); i += 2)
            pictures[i]->MainItem()->printSelect(product);
        if (pictures.size() > 1)
            pictures[1]->MainItem()->Focus();
        settleShot(window, step->List());
        ok &= saveShot(window, outDir, prefix + QStringLiteral("print-select"));
        step->btnChangeViewClick();
        settleShot(window);
        ok &= saveShot(window, outDir, prefix + QStringLiteral("print-select-sort"));
        // The sort popup is closed and settled before the date popup opens, so that the next shot
        // shows only one of them.
        window.popupCloseAll();
        settleShot(window);
        step->btnGoToDateClick();
        settleShot(window);
        ok &= saveShot(window, outDir, prefix + QStringLiteral("print-select-goto-date"));
        window.popupCloseAll();
        settleShot(window);
    } else {
        std::fprintf(stderr, "picture selection: the print step did not open\n");
        ok = false;
    }

    goStep(window, "TCtrlPrintCropCheck");
    // If the step did not open, its shot is left out and the result stays as it is, unlike for the
    // selection step above.
    if (auto crop = std::dynamic_pointer_cast<TCtrlPrintCropCheck>(window.ActiveStep())) {
        settleShot(window, crop->List());
        ok &= saveShot(window, outDir, prefix + QStringLiteral("print-crop-check"));
    }
    goStep(window, "TCtrlOrderInfosAskExpress");
    ok &= saveShot(window, outDir, prefix + QStringLiteral("print-express"));

    // A card that wants twelve photos, four chosen.
    window.setWorkflowType(TWorkflowCard);
    // The card lives on the stack and the workflow data only points to it, so the window has to
    // drop that data before this function returns.
    TSampleProduct card;
    auto cardData = std::make_shared<TSampleCardData>(&window);
    cardData->product = &card;
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductCard)), cardData);
    // Indices 0, 2, 4 and 6 give four pictures at most; an order with five pictures gives three.
    for (int i = 0; i < order->GetImageUsedCount() && i < 8; i += 2)
        card.used.push_back(order->usedImagesList()[i]);
    goStep(window, "TCtrlSelectImageCommon");
    if (auto common = std::dynamic_pointer_cast<TCtrlSelectImageCommon>(window.ActiveStep())) {
        settleShot(window, common->getCtrlList());
        window.popupCloseAll();
        settleShot(window, common->getCtrlList());
        ok &= saveShot(window, outDir, prefix + QStringLiteral("common-select"));
    }

    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    settleShot(window);
    // Done after leaving the card step and before the local card goes out of scope.
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductCard)), nullptr);
    window.setWorkflowType(TWorkflowNone);
    WorkflowDataReset<TWorkflowDataProductPrint>(&window);
    // The source outlives this call through the local pointer, so its list can still be walked
    // below. A picture found in both the order and the source is released from the source, or both
    // would delete it.
    window.setWorkflowData(WorkflowDataSourceClass(), nullptr);
    // The pictures the order took are the order's now.
    for (TOrderImageBase* img : window.GetOrder()->usedImagesList())
        for (auto& kept : source->pictures)
            if (kept.get() == img)
                (void)kept.release();
    return ok;
}
