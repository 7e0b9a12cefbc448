// The photo-book choice steps with the demo shop's books: the type step,
// the book sizes with their preview books, the themes, the photos-per-page
// choices and the page count of a book holding 25 sample photographs.
#include "PictureStage.h"
#include "ShotStage.h"

#include "order/core/PrintOrder.h"
#include "order/products/AlbumProduct.h"
#include "order/workflow/WorkflowDataProductBase.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <typeindex>

namespace {

// Moves and preview bitmaps: run the "GUI Queue" and the events for a while,
// so that the page bitmaps built on the picture queue are drawn.
TSampleDataSource* gBookSource = nullptr;

void settleBook(TMainNavi& window, int ms = 1500)
{
    QElapsedTimer timer;
    timer.start();
    // Paint, let the bitmap queue build what the paint asked for, and again
    // until nothing is left to build.
    while (timer.elapsed() < ms || (gBookSource != nullptr && gBookSource->busy() && timer.elapsed() < 20000)) {
        window.grab();
        for (int i = 0; i < 20 && window.GuiQueue()->onProcessTask(); ++i) {
        }
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    window.waitingIndicatorUpdate();
    QCoreApplication::processEvents();
}

bool saveBook(TMainNavi& window, const QDir& dir, const QString& name)
{
    return shots::grabTo(window, dir, name);
}

bool showBookStep(TMainNavi& window, const char* ctrlClass, const QDir& dir, const QString& name)
{
    const TWorkflowStep step = TWorkflowStepClasses::Step(QLatin1String(ctrlClass));
    window.setWorkflowStepMax(step);
    window.goWorkflowStep(step, false);
    settleBook(window, 300);
    window.popupCloseAll();
    settleBook(window);
    return saveBook(window, dir, name);
}

} // namespace

bool shootPhotoBookSteps(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    bool ok = true;
    StepsWorkflowDataRegister();
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductAlbum)), nullptr);
    window.setWorkflowType(TWorkflowAlbum);
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(&window);
    if (!album || album->getChoiceAlbumProductList().Count() == 0) {
        std::fprintf(stderr, "the demo shop offers no photo book\n");
        return false;
    }
    // The preview books take the sample photographs, as they take the
    // customer's pictures from the picture source in the application.
    const QString folder = QStringLiteral("/usr/share/backgrounds");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    const QDateTime date(QDate(2026, 6, 12), QTime(10, 0));
    const auto previousProvider = TWorkflowDataProductBase::PreviewImageProvider;
    // The page bitmaps are built on a picture source's bitmap queue, as in the application.
    const IWorkflowDataSourcePtr previousSource = WorkflowDataSourceOf(&window);
    auto source = std::make_shared<TSampleDataSource>(&window, folder);
    window.setWorkflowData(WorkflowDataSourceClass(), source);
    gBookSource = source.get();
    TWorkflowDataProductBase::PreviewImageProvider = [folder, files, date](IMainFrame*, int& index,
                                                                           std::shared_ptr<void>& keepAlive) -> TOrderImageBase* {
        if (files.isEmpty() || index >= 64)
            return nullptr;
        auto picture = std::make_shared<TSamplePicture>(QDir(folder).filePath(files[index % files.size()]), date);
        ++index;
        keepAlive = picture;
        return picture.get();
    };
    ok &= showBookStep(window, "TCtrlTileChoiceAlbumTypes", outDir, prefix + QStringLiteral("photobook-types"));
    ok &= showBookStep(window, "TCtrlProductSizeAlbum", outDir, prefix + QStringLiteral("photobook-size"));

    // The book the customer chose, in its default theme.
    TChoiceAlbumProduct* chosen = album->getChoiceAlbumProductList()[0];
    TAlbumProduct* book = window.GetOrder()->AlbumProductAdd(chosen->fAlbum, 1);
    for (const TChoiceBackgroundRange& range : chosen->fChoiceBackgroundRangeList)
        if (range.fIsDefault)
            book->SetBackgroundRange(range.fBackgroundRange);
    album->setCurrentAlbumProduct(book);
    ok &= showBookStep(window, "TCtrlAlbumTheme", outDir, prefix + QStringLiteral("photobook-theme"));
    ok &= showBookStep(window, "TCtrlAlbumFramesPerPage", outDir, prefix + QStringLiteral("photobook-frames-per-page"));

    // 25 photographs chosen, several per page.
    for (int i = 0; i < 25 && !files.isEmpty(); ++i)
        book->ImageUsedAdd(new TSamplePicture(QDir(folder).filePath(files[i % files.size()]), date.addSecs(i * 600)));
    album->SetNbFramesPerPage(TAlbumProduct::afpp_multi);
    ok &= showBookStep(window, "TCtrlAlbumPagesCount", outDir, prefix + QStringLiteral("photobook-pages-count"));

    // Back to an empty order at home.
    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    settleBook(window, 300);
    album->setCurrentAlbumProduct(nullptr);
    window.GetOrder()->AlbumProductDel(book, false);
    window.setWorkflowType(TWorkflowNone);
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductAlbum)), nullptr);
    settleBook(window, 300);
    TWorkflowDataProductBase::PreviewImageProvider = previousProvider;
    gBookSource = nullptr;
    window.setWorkflowData(WorkflowDataSourceClass(), previousSource);
    settleBook(window, 300);
    return ok;
}
