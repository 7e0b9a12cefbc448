// The calendar road with the demo shop's catalogue and the sample
// photographs: the kind ("*-calendar-types"), the wall calendars' size
// screen with their previews ("*-calendar-size"; a design's description
// first, "*-calendar-size-info"), the start month
// ("*-calendar-start-date"), the overview of the thirteen months filled by
// the automatic fill ("*-overview-calendar"), a month's design page with
// the grids and with the backgrounds ("*-design-calendar",
// "*-design-calendar-background"; in the mobile design also its "Change
// Layout" popup, "mobile-design-calendar-change-background"), then the year planner's size screen and
// design page ("*-calendar-size-annual", "*-design-calendar-annual").
#include "design/calendar/CtrlDesignCalendar.h"
#include "order/albums/AlbumSize.h"
#include "order/core/PrintOrder.h"
#include "order/products/TemplateProduct.h"
#include "service/catalog/TemplatesInfo.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "sources/res/ShopPictures.h"
#include "steps/calendar/CtrlProductSizeCalendar.h"
#include "steps/overview/CtrlOverview.h"
#include "steps/tiles/CtrlPopupProductInfo.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCalendar.h"

#include "ShotStage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <typeindex>

namespace {

using shots::runQueue;
using shots::saveShot;

// Unlike shots::settle, this one takes a limit on the rounds and closes all popups before the last
// paint. A shot that is meant to show a popup can't use it and has to wait in a loop of its own.
void settle(TMainNavi& window, TSampleDataSource& source, int rounds = 300)
{
    for (int i = 0; i < rounds; ++i) {
        window.repaint();
        runQueue(window);
        // The earliest exit is at i = 26, so a call with 30 rounds runs 27 to 30 of them, while
        // the default allows 300.
        if (i > 25 && !source.busy())
            break;
        QThread::msleep(20);
    }
    window.popupCloseAll();
    window.repaint();
    runQueue(window);
}

// Goes straight to a step by its class name. The maximum step is moved to the target first,
// because the shots jump over the steps that would normally lead there.
void goStep(TMainNavi& window, const char* name)
{
    const TWorkflowStep step = TWorkflowStepClasses::Step(QLatin1String(name));
    window.setWorkflowStepMax(step);
    window.goWorkflowStep(step, false);
    runQueue(window);
}

// Repeats the load call until it reports true. Each miss runs the event loop for up to 50 ms, so
// that replies can be handled on this thread, and after 30 seconds the result is false. The limit
// is tested after a call, so at least one attempt is made.
bool templatesLoaded(TMainNavi& window, int context)
{
    QElapsedTimer timer;
    timer.start();
    while (!window.LoadWebSvcTemplateTervaloInfo(context, -1, -1)) {
        if (timer.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// The size screen of a kind, then its first tile chosen.
bool sizeAndChoose(TMainNavi& window, TSampleDataSource& source, TCalendarType kind, const QDir& outDir,
                   const QString& name)
{
    // The kind is set on the shared calendar data before the workflow type and the step, so the
    // size screen opens for the right kind. Callers fetch the same data again afterwards to get
    // the product that the chosen tile made.
    auto calendar = WorkflowDataCalendar(&window);
    calendar->setCalType(kind);
    window.setWorkflowType(kind == TCalendarType::ct_month ? TWorkflowCalendarMonthly : TWorkflowCalendarAnnual);
    // The layouts have to be there before the size step is opened; without them no shot of this
    // kind is taken.
    if (!templatesLoaded(window, TWorkflowDataProductCalendarImpl::contextOf(kind))) {
        std::fprintf(stderr, "the calendar templates' layouts did not arrive\n");
        return false;
    }
    goStep(window, "TCtrlProductSizeCalendar");
    settle(window, source);
    // Null when the active step is of another class. The preview wait then ends at once, the
    // screen is still saved, and the check after the shot returns false.
    auto size = std::dynamic_pointer_cast<TCtrlProductSizeCalendar>(window.ActiveStep());
    // The designs' fronts come from the shop on first use: the shot waits
    // (a while at most) until every tile shows its design.
    QElapsedTimer waited;
    waited.start();
    // Only visible tiles of the calendar class count: a hidden tile or one of another class must
    // not hold up the shot.
    auto previewsShown = [&size] {
        if (!size)
            return true;
        for (TCtrlPagingTileChoiceButton* tile : size->ButtonList())
            if (auto* calendarTile = dynamic_cast<TProductCalendarSizeButton*>(tile);
                calendarTile && calendarTile->isVisible() && calendarTile->PreviewPicture().isNull())
                return false;
        return true;
    };
    // After 20 seconds the shot is taken with whatever previews have arrived; a missing one is not
    // counted as a failure.
    while (!previewsShown() && waited.elapsed() < 20000) {
        window.repaint();
        runQueue(window);
        QThread::msleep(50);
    }
    bool ok = saveShot(window, outDir, name);
    // Tested after saving, so the picture shows what the screen looked like when no tile came. It
    // also guards the front() below.
    if (!size || size->ButtonList().empty()) {
        std::fprintf(stderr, "the calendar size step shows no tile\n");
        return false;
    }
    auto* first = static_cast<TProductCalendarSizeButton*>(size->ButtonList().front());
    // A format with a description shows it first, with its preview and "Add to order".
    if (!first->CalendarProduct()->Description().isEmpty()) {
        TCtrlPopupProductInfo::Open(std::dynamic_pointer_cast<IProductInfoPopup>(size), first, first->getPriceTxt());
        // Waits here instead of in settle, which would close the popup before it is saved. The
        // earliest exit is at i = 11, and the limit is 60 rounds.
        for (int i = 0; i < 60; ++i) {
            window.repaint();
            runQueue(window);
            if (i > 10 && !source.busy())
                break;
            QThread::msleep(20);
        }
        // The &= keeps an earlier failure while the remaining shots are still taken.
        ok &= saveShot(window, outDir, name + QStringLiteral("-info"));
        window.popupCloseAll();
        runQueue(window);
    }
    // Chooses the tile by a direct call rather than a mouse click. The caller relies on this to
    // have made the current calendar product and moved on from the size screen.
    size->executeChoiceButtonClick(first, TImageArcList());
    runQueue(window);
    return ok;
}

bool shootCalendarStaged(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    const QString folder = QStringLiteral("/usr/share/backgrounds");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    // A machine without photographs counts as success, so the calendar shots are skipped without
    // failing the run. Nothing on the window has been changed yet.
    if (files.isEmpty()) {
        std::fprintf(stderr, "no sample photographs in %s (tools/install-deps.sh installs them)\n", qPrintable(folder));
        return true;
    }
    auto source = std::make_shared<TSampleDataSource>(&window, folder);
    window.setWorkflowData(WorkflowDataSourceClass(), source);
    StepsWorkflowDataRegister();
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductCalendar)), nullptr);
    window.setWorkflowType(TWorkflowCalendarMonthly);
    bool ok = true;

    goStep(window, "TCtrlTileChoiceCalendarTypes");
    settle(window, *source, 30);
    ok &= saveShot(window, outDir, prefix + QStringLiteral("calendar-types"));

    ok &= sizeAndChoose(window, *source, TCalendarType::ct_month, outDir, prefix + QStringLiteral("calendar-size"));
    settle(window, *source, 30);
    ok &= saveShot(window, outDir, prefix + QStringLiteral("calendar-start-date"));

    auto calendar = WorkflowDataCalendar(&window);
    TTemplateProduct* product = calendar->getCurrentCalendarProduct();
    // A failed size step doesn't stop the run by itself, but everything below fills or shows this
    // product, so it ends here without one.
    if (!product) {
        std::fprintf(stderr, "the calendar size step made no calendar\n");
        return false;
    }
    const QDateTime date(QDate(2026, 6, 12), QTime(10, 0));
    // Fourteen pictures, ten minutes apart from 10:00 to 12:10, are added before the automatic
    // fill is asked for. With 5 files, i = 5 starts again at the first.
    for (int i = 0; i < 14; ++i)
        product->ImageUsedAdd(new TSamplePicture(QDir(folder).filePath(files[i % files.size()]), date.addSecs(i * 600)));
    calendar->autofillUserFramesToDo();
    goStep(window, "TCtrlOverviewCalendar");
    settle(window, *source);
    ok &= saveShot(window, outDir, prefix + QStringLiteral("overview-calendar"));

    // The page is asked for before the step opens, so that the design screen starts on it.
    calendar->setAskedPageNum(3);
    goStep(window, "TCtrlDesignCalendar");
    runQueue(window);
    // The widgets are looked up by object name, so renaming them in the design makes the lookup
    // return null. Each click below is then left out, but the grid and background shots are still
    // taken. Visibility is tested because click() would also fire a hidden button that is enabled.
    auto* designTab = window.findChild<QWidget*>(QStringLiteral("TabItem_4210designCalendar"));
    if (auto* grids = designTab ? designTab->findChild<QPushButton*>(QStringLiteral("ButtonOptionsCategoryCalendarGrid"))
                                : nullptr;
        grids && grids->isVisible())
        grids->click();
    settle(window, *source);
    ok &= saveShot(window, outDir, prefix + QStringLiteral("design-calendar"));
    if (auto* backgrounds = designTab ? designTab->findChild<QPushButton*>(QStringLiteral("ButtonOptionsCategoryBackground"))
                                      : nullptr;
        backgrounds && backgrounds->isVisible())
        backgrounds->click();
    settle(window, *source);
    ok &= saveShot(window, outDir, prefix + QStringLiteral("design-calendar-background"));
    // The mobile design's "Change Layout": the background popup.
    if (auto* changeLayout = designTab ? designTab->findChild<QPushButton*>(QStringLiteral("ButtonChangeLayoutMobile"))
                                       : nullptr;
        changeLayout && changeLayout->isVisible()) {
        changeLayout->click();
        // Another wait of its own, for the same reason as at the size screen's description: settle
        // closes popups.
        for (int i = 0; i < 60; ++i) {
            window.repaint();
            runQueue(window);
            if (i > 10 && !source->busy())
                break;
            QThread::msleep(20);
        }
        ok &= saveShot(window, outDir, prefix + QStringLiteral("design-calendar-change-background"));
        window.popupCloseAll();
        runQueue(window);
    }

    // The year planner.
    window.GetOrder()->TemplateProductDel(product, true);
    // The monthly calendar has been taken out of the order, so product must not be used from here
    // on. Clearing the data as well lets the annual kind start without the monthly state.
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductCalendar)), nullptr);
    goStep(window, "TCtrlTileChoiceHomeProducts");
    ok &= sizeAndChoose(window, *source, TCalendarType::ct_year, outDir, prefix + QStringLiteral("calendar-size-annual"));
    // Fetched again because the data was cleared above; the earlier pointer was taken before that.
    calendar = WorkflowDataCalendar(&window);
    // Without a planner this block is passed over and the clearing up below still runs.
    if (TTemplateProduct* planner = calendar->getCurrentCalendarProduct()) {
        // Starts at the fourth file, so with 5 files the planner gets files[3] and files[4], and
        // with 4 files files[3] and files[0].
        for (int i = 0; i < 2; ++i)
            planner->ImageUsedAdd(new TSamplePicture(QDir(folder).filePath(files[(i + 3) % files.size()]), date));
        calendar->autofillUserFrames(false);
        goStep(window, "TCtrlDesignCalendar");
        settle(window, *source);
        ok &= saveShot(window, outDir, prefix + QStringLiteral("design-calendar-annual"));
        window.GetOrder()->TemplateProductDel(planner, true);
    }

    // Home first, then the type and the data, so that no calendar step is open when its data goes.
    goStep(window, "TCtrlTileChoiceHomeProducts");
    window.setWorkflowType(TWorkflowNone);
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductCalendar)), nullptr);
    window.setWorkflowData(WorkflowDataSourceClass(), nullptr);
    return ok;
}

} // namespace

// Runs the staged shots with the thumbnail factory replaced. The factory is static and so shared
// by the whole program, which is why the former one is kept and put back after the run. A standard
// exception is caught and printed so that the restoring line is still reached, and ok then stays
// false.
bool shootCalendar(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    // The shop's thumbnails: the templates' fronts and the grids.
    auto kept = TBgAlbumData::ThumbnailFactory;
    TBgAlbumData::ThumbnailFactory = [](IMainFrame* frame, int vignetteId) -> TOrderImageBase* {
        return new TResWebSvcVignetteBg(frame, vignetteId);
    };
    bool ok = false;
    try {
        ok = shootCalendarStaged(window, outDir, prefix);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "calendar shots: %s\n", e.what());
    }
    TBgAlbumData::ThumbnailFactory = kept;
    return ok;
}
