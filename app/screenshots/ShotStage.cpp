/*
 * Stages the window for screenshots and saves them as PNG files. Callers first install the sample
 * photographs with stagePictures, whose file list stagePhotoBook then needs to fill a book;
 * unstagePhotoBook undoes the staging. Between steps, settle alternates painting with runQueue
 * until the picture source is idle, so that a grab shows finished bitmaps. Failures are told on
 * stderr and by a false or null result, while the paths written go to stdout.
 */
#include "ShotStage.h"

#include "order/core/PrintOrder.h"
#include "order/products/AlbumProduct.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <typeindex>

namespace shots {

void runQueue(TMainNavi& window)
{
    // Stops at the first call that returns false; the cap keeps tasks that queue further tasks
    // from holding the caller here.
    for (int i = 0; i < 30 && window.GuiQueue()->onProcessTask(); ++i) {
    }
    QCoreApplication::processEvents();
}

void settle(TMainNavi& window, TSampleDataSource& source)
{
    for (int i = 0; i < 300; ++i) {
        window.repaint();
        runQueue(window);
        // An idle source proves nothing in the first rounds, as the painting may not have asked
        // for its bitmaps yet. The earliest exit is therefore at i = 16, after 16 sleeps or 320
        // ms; a source that stays busy is given up after 300 rounds, at least 6 seconds.
        if (i > 15 && !source.busy())
            break;
        QThread::msleep(20);
    }
    window.repaint();
    runQueue(window);
}

bool grabTo(QWidget& window, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

bool saveShot(TMainNavi& window, const QDir& dir, const QString& name)
{
    return grabTo(window, dir, name);
}

bool stagePictures(TMainNavi& window, TShotPictures& pictures)
{
    pictures.folder = QStringLiteral("/usr/share/backgrounds");
    pictures.files = QDir(pictures.folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    // Leaves before the window is touched, so a false result needs no unstaging.
    if (pictures.files.isEmpty()) {
        std::fprintf(stderr, "no sample photographs in %s (tools/install-deps.sh installs them)\n",
                     qPrintable(pictures.folder));
        return false;
    }
    pictures.source = std::make_shared<TSampleDataSource>(&window, pictures.folder);
    window.setWorkflowData(WorkflowDataSourceClass(), pictures.source);
    return true;
}

TAlbumProduct* stagePhotoBook(TMainNavi& window, const TShotPictures& pictures,
                              std::shared_ptr<TWorkflowDataProductAlbumImpl>& album)
{
    StepsWorkflowDataRegister();
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductAlbum)), nullptr);
    window.setWorkflowType(TWorkflowAlbum);
    album = WorkflowDataAlbum(&window);
    // The count check also guards the element 0 taken below.
    if (!album || album->getChoiceAlbumProductList().Count() == 0) {
        std::fprintf(stderr, "the demo shop offers no photo book\n");
        return nullptr;
    }
    TChoiceAlbumProduct* chosen = album->getChoiceAlbumProductList()[0];
    TAlbumProduct* book = window.GetOrder()->AlbumProductAdd(chosen->fAlbum, 1);
    for (const TChoiceBackgroundRange& range : chosen->fChoiceBackgroundRangeList)
        if (range.fIsDefault)
            book->SetBackgroundRange(range.fBackgroundRange);
    // Ten minutes apart on one day, the files taken again where they run out.
    const QDateTime date(QDate(2026, 6, 12), QTime(10, 0));
    const QDir folder(pictures.folder);
    // The modulo needs a non-empty file list, so stagePictures must have succeeded. With 6 files,
    // i = 6 takes the first file again but dates it 11:00; the last picture, i = 39, is dated
    // 16:30.
    for (int i = 0; i < 40; ++i)
        book->ImageUsedAdd(
            new TSamplePicture(folder.filePath(pictures.files[i % pictures.files.size()]), date.addSecs(i * 600)));
    album->setCurrentAlbumProduct(book);
    album->SetNbFramesPerPage(TAlbumProduct::afpp_multi);
    return book;
}

void unstagePhotoBook(TMainNavi& window)
{
    // The step is left and the queue run while the workflow data is still set; only then are the
    // type and the data cleared.
    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    runQueue(window);
    window.setWorkflowType(TWorkflowNone);
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductAlbum)), nullptr);
    window.setWorkflowData(WorkflowDataSourceClass(), nullptr);
}

} // namespace shots
