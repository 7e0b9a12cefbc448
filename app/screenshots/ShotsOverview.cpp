// The photo book's overview and design steps on a real book of the demo
// shop's catalogue, built from the sample photographs: the overview's strip
// of double pages ("*-overview-album"), then a touch on a double page opens
// the design step on that page with a frame selected and the border colour
// palette open ("*-design-base").
#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/designbase/CtrlDesignBase.h"
#include "design/overview/OverviewAlbum.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/WorkflowDataAlbum.h"

#include "ShotStage.h"

#include <QDir>
#include <QPushButton>

#include <cstdio>

namespace {

using shots::runQueue;
using shots::saveShot;
using shots::settle;

bool shootOverviewStaged(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    shots::TShotPictures pictures;
    if (!shots::stagePictures(window, pictures))
        return true;
    TSampleDataSource* source = pictures.source.get();
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album;
    if (!shots::stagePhotoBook(window, pictures, album))
        return false;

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

    shots::unstagePhotoBook(window);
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
