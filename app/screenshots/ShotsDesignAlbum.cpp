// The photo-book design step on a book of the demo shop built from the sample
// photographs: a double page with a text and a clipart added
// ("*-design-album"), the background category ("*-design-album-backgrounds"),
// the home design's step in a 414x896 window ("narrow-design-album"),
// then the step's popups over it: the text edit popup, the clipart popup,
// the frame-template popup and the background popup
// ("*-design-album-popup-text", "-clipart", "-frametemplate", "-background").
#include "design/album/CtrlDesignAlbum.h"
#include "design/canvas/QDRguiCustomizedPage.h"
#include "order/products/AlbumProduct.h"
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

bool shootDesignAlbumStaged(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    shots::TShotPictures pictures;
    if (!shots::stagePictures(window, pictures))
        return true;
    TSampleDataSource* source = pictures.source.get();
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album;
    if (!shots::stagePhotoBook(window, pictures, album))
        return false;
    album->setAskedPageNum(6);

    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlDesignAlbum")), false);
    runQueue(window);
    window.popupCloseAll();
    runQueue(window);
    auto step = std::dynamic_pointer_cast<TCtrlDesignAlbum>(window.ActiveStep());
    if (!step) {
        std::fprintf(stderr, "the photo-book design step did not open\n");
        return false;
    }
    const bool mobile = window.QDRdesign() == qdrd_mobile;
    settle(window, *source);
    // A text on the page shown, and a clipart.
    step->setFrameSelected(nullptr);
    step->ButtonAddTextClick();
    window.popupCloseAll();
    TCustomizedFrame* text = step->getFrameSelected();
    if (text) {
        step->MemoText()->setPlainText(QStringLiteral("Summer by the sea"));
        step->SaveTextChanges(text);
    }
    const std::vector<IClipart*> cliparts = step->getClipartImageList();
    if (!cliparts.empty())
        step->addImgIntoCustomizedPage(cliparts.front());
    settle(window, *source);
    bool ok = saveShot(window, outDir, prefix + QStringLiteral("design-album"));
    if (!mobile) {
        // The same step in a phone-sized window of the home design: its
        // blocks shrink to the width.
        const QSize size = window.size();
        window.resize(414, 896);
        settle(window, *source);
        ok &= saveShot(window, outDir, QStringLiteral("narrow-design-album"));
        window.resize(size);
        settle(window, *source);
    }

    if (!mobile) {
        if (auto* category = window.findChild<QPushButton*>(QStringLiteral("ButtonOptionsCategoryBackground")))
            category->click();
        settle(window, *source);
        ok &= saveShot(window, outDir, prefix + QStringLiteral("design-album-backgrounds"));
    } else if (auto* more = window.findChild<QPushButton*>(QStringLiteral("ButtonMoreMobile"))) {
        more->click();
        settle(window, *source);
        ok &= saveShot(window, outDir, prefix + QStringLiteral("design-album-more"));
    }

    auto popupShot = [&](const QString& name, const std::function<void()>& open) {
        open();
        settle(window, *source);
        ok &= saveShot(window, outDir, prefix + QStringLiteral("design-album-popup-") + name);
        window.popupCloseAll();
        runQueue(window);
    };
    if (text)
        popupShot(QStringLiteral("text"), [&] {
            step->setFrameSelected(text);
            step->openEditTextPopup();
        });
    popupShot(QStringLiteral("clipart"), [&] { step->openClipartPopup(); });
    popupShot(QStringLiteral("frametemplate"), [&] { step->ButtonChangeLayoutMobileClick(); });
    popupShot(QStringLiteral("background"), [&] { step->ButtonChangeBackgroundMobileClick(); });

    shots::unstagePhotoBook(window);
    return ok;
}

} // namespace

bool shootDesignAlbum(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    try {
        return shootDesignAlbumStaged(window, outDir, prefix);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "photo-book design shots: %s\n", e.what());
        return false;
    }
}
