// The page canvas and the colour palette, on a photo book of the demo shop's
// catalogue built by the photo-book builder from the sample photographs: an
// inner page with a selected frame, its handles and action icons, in the
// photo-book design step's tab ("*-design-canvas"), then the border colour
// palette dropped down over it ("*-design-palette"). The design steps that
// will hold both are not built yet; the shots stage them in that tab.
#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/canvas/QDRguiCustomizedPageNotif.h"
#include "design/palette/ColorPalette.h"
#include "order/core/PrintOrder.h"
#include "order/products/AlbumProduct.h"
#include "platform/gui/StyleLookup.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"
#include "widgets/drag/DraggedImage.h"

#include "PictureStage.h"

#include <typeindex>

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextStream>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Defined in the second unnamed namespace below, which is the same namespace within one source
// file.
bool shootDesignCanvasStaged(TMainNavi& window, const QDir& outDir, const QString& prefix);

// Stands in for a design step behind the canvas: it supplies the main window and a task queue and
// ignores every notification. It does not own the window.
class TShotCanvasNotif : public IQDRguiCustomizedPageNotif {
public:
    explicit TShotCanvasNotif(TMainNavi* main) : fMain(main) {}
    IMainFrame* mainFrame() override { return fMain; }
    // Bitmap builds land on the GUI queue, which settleBitmaps empties by hand between two paints.
    TThreadTaskQueueBase* bitmapTaskQueue() override { return fMain->GuiQueue(); }
    void OnFrameSelectedChanged(TCustomizedFrame*) override {}
    void OnFrameSelectedDeleted() override {}
    void replaceFrameSelectedByMemo() override {}
    void SaveTextChanges(TCustomizedFrame*) override {}
    void OnPageInvalidated(TCustomizedPageBase*) override {}
    void effectFramingCorrect() override {}
    void imageEffectsChanged() override {}
    void imageZoomChanged() override {}
    void popupEditFrameSelected(TQDRguiCustomizedPage*, TCustomizedFrame*) override {}
    void PageScrollLock(TQDRguiCustomizedPage*) override {}
    void PageScrollUnlock(TQDRguiCustomizedPage*) override {}
    void OnSwapFrameSelectedChanged(TQDRguiCustomizedPage*, bool) override {}

private:
    TMainNavi* fMain;
};

// Paints, runs the bitmap builds queued on the GUI queue, and again, until
// the pictures are there.
void settleBitmaps(TMainNavi& window, QWidget* canvas)
{
    // Painting comes first because it is what queues the builds. There is no test for completion:
    // 40 rounds always run, with at least 400 ms of sleep and up to 20 tasks in each.
    for (int i = 0; i < 40; ++i) {
        canvas->repaint();
        for (int j = 0; j < 20 && window.GuiQueue()->onProcessTask(); ++j) {
        }
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

// Written paths go to the standard output and failures to the error output, so the first stays a
// plain list of pictures.
bool saveGrab(const QPixmap& shot, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

} // namespace

namespace {

bool shootDesignCanvasStaged(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    const QString folder = QStringLiteral("/usr/share/backgrounds");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    // Missing photographs skip the shots without failing the run, whereas a missing photo book
    // below is a failure.
    if (files.isEmpty()) {
        std::fprintf(stderr, "no sample photographs in %s (tools/install-deps.sh installs them)\n", qPrintable(folder));
        return true;
    }
    // The steps' photo-book data, as the application registers it at start-up.
    StepsWorkflowDataRegister();
    // Clears any earlier album data, so that the book is built from a fresh state.
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductAlbum)), nullptr);
    window.setWorkflowType(TWorkflowAlbum);
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(&window);
    if (!album || album->getChoiceAlbumProductList().Count() == 0) {
        std::fprintf(stderr, "the demo shop offers no photo book\n");
        return false;
    }
    TChoiceAlbumProduct* chosen = album->getChoiceAlbumProductList()[0];
    TAlbumProduct* book = window.GetOrder()->AlbumProductAdd(chosen->fAlbum, 1);
    for (const TChoiceBackgroundRange& range : chosen->fChoiceBackgroundRangeList)
        if (range.fIsDefault)
            book->SetBackgroundRange(range.fBackgroundRange);
    QDateTime date(QDate(2026, 6, 12), QTime(10, 0));
    // The files are reused in turn when there are fewer than 60: with 7 files, the eighth picture
    // is the first file again. Dates are ten minutes apart, from 10:00 to 19:50 on the same day,
    // so repeated files still differ in date.
    for (int i = 0; i < 60; ++i)
        book->ImageUsedAdd(new TSamplePicture(QDir(folder).filePath(files[i % files.size()]), date.addSecs(i * 600)));
    album->setCurrentAlbumProduct(book);
    // Set before the build, which lays out the pages from the pictures added above.
    album->SetNbFramesPerPage(TAlbumProduct::afpp_multi);
    album->BuildAlbumIfEmpty();

    // The page the customer may design with the most pictures, its first movable frame selected.
    TCustomizedPageBase* page = nullptr;
    TCustomizedFrame* selected = nullptr;
    // Starting from 0 with a strict comparison, a page without a usable picture is never chosen
    // and the first page wins a tie: counts of 2, 4 and 4 select the second page.
    int most = 0;
    for (TCustomizedPageBase* p : *book->GetPagesList()) {
        if (!p->GetIsCustomizable())
            continue;
        int pictures = 0;
        TCustomizedFrame* first = nullptr;
        // Placeholders and fixed frames do not count. The image pointer is tested before its
        // validity is asked.
        for (TCustomizedFrame* f : p->GetFrames())
            if (f->isMoveableAndResizable() && f->GetImage() && f->GetImage()->IsImageValid()) {
                ++pictures;
                if (!first)
                    first = f;
            }
        if (pictures > most) {
            most = pictures;
            page = p;
            selected = first;
        }
    }
    if (!page) {
        std::fprintf(stderr, "the photo book has no page with a picture\n");
        return false;
    }

    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlDesignAlbum")), false);
    for (int i = 0; i < 20 && window.GuiQueue()->onProcessTask(); ++i) {
    }
    // Looked up by object name once the step has been entered.
    auto* tab = window.findChild<QWidget*>(QStringLiteral("TabItem_4420designAlbum"));
    if (!tab) {
        std::fprintf(stderr, "no tab item for the photo-book design step\n");
        return false;
    }
    // Everything staged below is a child of this panel, so deleting it removes the whole set from
    // the tab. It is placed by hand over the tab's current area and does not follow a later
    // resize.
    auto* host = new QWidget(tab);
    host->setObjectName(QStringLiteral("CanvasHostPanel"));
    host->setGeometry(tab->rect());
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(16, 12, 16, 16);
    auto* tools = new QHBoxLayout();
    tools->addStretch(1);
    auto* label = new QLabel(QStringLiteral("Border colour"), host);
    tools->addWidget(label);
    auto* palette = new TColorPalette(host, true);
    palette->setObjectName(QStringLiteral("ColorPaletteBorder"));
    palette->setFixedSize(60, 30);
    palette->SetColor(0xFF2A4BD7u);
    tools->addWidget(palette);
    column->addLayout(tools);
    // The canvas keeps a pointer to this local object, so the panel holding the canvas is deleted
    // before the function returns.
    TShotCanvasNotif notif(&window);
    auto* canvas = new TQDRguiCustomizedPage(host);
    canvas->setNotif(&notif);
    canvas->MagnetTargetCreate();
    column->addWidget(canvas, 1);
    // A child added to a visible parent stays hidden until it is shown. The events then run so
    // that the layout gives the canvas its size before it receives a page.
    host->show();
    QCoreApplication::processEvents();
    canvas->setCurrentPage(page);
    // The customer drops one more photograph on the page, makes it smaller,
    // puts it in a corner and turns it a little.
    canvas->FrameUnselect();
    canvas->addImgIntoCustomizedPage(std::make_shared<TDraggedImage>(
        &window, new TSamplePicture(QDir(folder).filePath(files.last()), date), true));
    // The canvas selects the frame it has just added, which is how it is found here. If there is
    // none, the frame chosen from the page stays the selection.
    if (TCustomizedFrame* added = canvas->GetFrameSelected().frame) {
        const QRectF area = canvas->PageRectInMm();
        const double w = area.width() * 0.42;
        // Keeps the frame's proportions, and the lower bound of 1 avoids a division by zero. On a
        // 200 by 200 mm page starting at 0, a 120 by 80 frame becomes 84 by 56 and lands at (100,
        // 128), 16 mm from the right and bottom edges.
        const double h = w * added->Height() / std::max(1.0f, added->Width());
        added->SetWidth(float(w));
        added->SetHeight(float(h));
        added->SetPositionX(float(area.right() - w - area.width() * 0.08));
        added->SetPositionY(float(area.bottom() - h - area.height() * 0.08));
        added->SetRotationAngle(-8);
        // Called after size, position and angle are all set, so that the check sees the final
        // geometry.
        canvas->checkFrameSizeAndPos(added, TPointClickLocation::None);
        selected = added;
    }
    // Selected afresh, since the frame's geometry changed after the canvas first selected it.
    canvas->FrameUnselect();
    canvas->SetFrameSelected(selected);
    canvas->flushOrderChanged();
    settleBitmaps(window, canvas);

    bool ok = saveGrab(window.grab(), outDir, prefix + QStringLiteral("design-canvas"));
    // The palette's popup is a window of its own: drawn over the main window's picture.
    palette->DropDown();
    QCoreApplication::processEvents();
    QPixmap shot = window.grab();
    {
        // The inner block ends the painter before the picture is saved. The popup's corner goes
        // through screen coordinates: at (500, 300) on screen, with the window's corner at (100,
        // 50), it is drawn at (400, 250).
        QPainter painter(&shot);
        const QPoint at = window.mapFromGlobal(palette->Popup()->mapToGlobal(QPoint(0, 0)));
        painter.drawPixmap(at, palette->Popup()->grab());
    }
    ok &= saveGrab(shot, outDir, prefix + QStringLiteral("design-palette"));
    palette->ClosePopup();
    // The canvas lets go of the page before it is destroyed, while the book and the notification
    // object still exist.
    canvas->setCurrentPage(nullptr);
    delete host;
    QCoreApplication::processEvents();
    // Leaves the design step for the home step, and lets its queued tasks run, before the workflow
    // type is reset.
    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    for (int i = 0; i < 20 && window.GuiQueue()->onProcessTask(); ++i) {
    }
    window.setWorkflowType(TWorkflowNone);
    return ok;
}

} // namespace

bool shootDesignCanvas(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    try {
        return shootDesignCanvasStaged(window, outDir, prefix);
    } catch (const std::exception& e) {
        // An exception counts as a failed shot and does not reach the caller, so other screens can
        // still be taken.
        std::fprintf(stderr, "design canvas shots: %s\n", e.what());
        return false;
    }
}
