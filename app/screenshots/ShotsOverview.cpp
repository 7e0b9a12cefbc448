// The photo book's overview and design steps on a real book of the demo
// shop's catalogue, built from the sample photographs: the overview's strip
// of double pages ("*-overview-album"), then a touch on a double page opens
// the design step on that page with a frame selected and the border colour
// palette open ("*-design-base").
#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/designbase/CtrlDesignBase.h"
#include "design/overview/OverviewAlbum.h"
#include "order/core/PrintOrder.h"
#include "order/products/AlbumProduct.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"

#include "PictureStage.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <typeindex>

namespace {

void runQueue(TMainNavi& window)
{
    for (int i = 0; i < 30 && window.GuiQueue()->onProcessTask(); ++i) {
    }
    QCoreApplication::processEvents();
}

// Paints, lets the bitmap queue build the pages and the GUI queue tell the
// controls, and again, until nothing is left to build.
void settle(TMainNavi& window, TSampleDataSource& source)
{
    for (int i = 0; i < 300; ++i) {
        window.repaint();
        runQueue(window);
        if (i > 15 && !source.busy())
            break;
        QThread::msleep(20);
    }
    window.repaint();
    runQueue(window);
}

bool saveShot(TMainNavi& window, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

bool shootOverviewStaged(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    const QString folder = QStringLiteral("/usr/share/backgrounds");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no sample photographs in %s (tools/install-deps.sh installs them)\n", qPrintable(folder));
        return true;
    }
    auto source = std::make_shared<TSampleDataSource>(&window, folder);
    window.setWorkflowData(WorkflowDataSourceClass(), source);
    StepsWorkflowDataRegister();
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
    const QDateTime date(QDate(2026, 6, 12), QTime(10, 0));
    for (int i = 0; i < 40; ++i)
        book->ImageUsedAdd(new TSamplePicture(QDir(folder).filePath(files[i % files.size()]), date.addSecs(i * 600)));
    album->setCurrentAlbumProduct(book);
    album->SetNbFramesPerPage(TAlbumProduct::afpp_multi);

    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlOverviewAlbum")), false);
    runQueue(window);
    window.popupCloseAll();
    runQueue(window);
    auto* tab = window.findChild<QWidget*>(QStringLiteral("TabItem_4410overviewAlbum"));
    auto* list = tab ? tab->findChild<TQDRguiOverviewAlbumList*>() : nullptr;
    if (!list) {
        std::fprintf(stderr, "the photo-book overview shows no strip\n");
        return false;
    }
    settle(window, *source);
    bool ok = saveShot(window, outDir, prefix + QStringLiteral("overview-album"));

    // A touch on the right half of the third double page.
    TQDRguiOverviewBaseItemCtrl* touched = nullptr;
    for (TQDRguiOverviewBaseItem* item : list->Items())
        if (item->Key() == QStringLiteral("0007"))
            touched = item->Control();
    if (!touched) {
        std::fprintf(stderr, "the photo-book overview has no double page 6-7\n");
        return false;
    }
    const QPointF at(touched->width() * 0.75, touched->height() / 2.0);
    touched->MouseDown(at);
    touched->MouseUp(at);
    runQueue(window);
    auto* designTab = window.findChild<QWidget*>(QStringLiteral("TabItem_4420designAlbum"));
    auto* canvas = designTab ? designTab->findChild<TQDRguiCustomizedPage*>(QStringLiteral("CustomizedPage")) : nullptr;
    if (!canvas || !canvas->CurrentPage()) {
        std::fprintf(stderr, "the photo-book design step shows no page\n");
        return false;
    }
    for (TCustomizedFrame* frame : canvas->CurrentPage()->GetFrames())
        if (frame->isMoveableAndResizable() && frame->GetImage() && frame->GetImage()->IsImageValid()) {
            canvas->SetFrameSelected(frame);
            break;
        }
    if (auto* border = designTab->findChild<QPushButton*>(QStringLiteral("ButtonOptionsCategoryBorder"));
        border && border->isVisible() && border->isEnabled())
        border->click();
    settle(window, *source);
    ok &= saveShot(window, outDir, prefix + QStringLiteral("design-base"));

    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    runQueue(window);
    window.setWorkflowType(TWorkflowNone);
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductAlbum)), nullptr);
    window.setWorkflowData(WorkflowDataSourceClass(), nullptr);
    return ok;
}

} // namespace

bool shootOverview(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    try {
        return shootOverviewStaged(window, outDir, prefix);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "overview shots: %s\n", e.what());
        return false;
    }
}
