// The photo-book design step on a book of the demo shop built from the sample
// photographs: a double page with a text and a clipart added
// ("*-design-album"), the background category ("*-design-album-backgrounds"),
// the home design's step in a 414x896 window ("narrow-design-album"),
// then the step's popups over it: the text edit popup, the clipart popup,
// the frame-template popup and the background popup
// ("*-design-album-popup-text", "-clipart", "-frametemplate", "-background").
#include "design/album/CtrlDesignAlbum.h"
#include "design/canvas/QDRguiCustomizedPage.h"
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

bool shootDesignAlbumStaged(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    const QString folder = QStringLiteral("/usr/share/backgrounds");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return true;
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

    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    runQueue(window);
    window.setWorkflowType(TWorkflowNone);
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductAlbum)), nullptr);
    window.setWorkflowData(WorkflowDataSourceClass(), nullptr);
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
