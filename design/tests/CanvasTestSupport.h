#pragma once
// A page canvas on a plain page of its own: a 300 x 200 mm page shown at two
// pixels a millimetre (600 x 400 pixels), a main window that answers the
// delete question as told and records order changes, and a design screen
// that records what the canvas tells it.

#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/canvas/QDRguiCustomizedPageNotif.h"
#include "interfaces/records/Photographe2.h"
#include "order/fakes/OrderFakeMainFrame.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"

#include <QCoreApplication>
#include <QTest>
#include <QMouseEvent>
#include <memory>
#include <vector>

// One move of the mouse with the left button held, delivered at once (the
// order change it causes waits for the next pass of the event loop).
inline void moveMouse(QWidget* widget, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), widget->mapToGlobal(QPointF(pos)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

class TCanvasMainFrame : public TOrderFakeMainFrame {
public:
    bool answerYes = true;
    TQDRdesign design = qdrd_home;
    QStringList questions;
    TQDRdesign QDRdesign() override { return design; }
    void ConfirmYesNo(const QString& text, const TThreadProc& onYes, const TThreadProc& onNo) override
    {
        TOrderFakeMainFrame::ConfirmYesNo(text, onYes, onNo);
        questions << text;
        if (answerYes && onYes)
            onYes();
        else if (!answerYes && onNo)
            onNo();
    }
};

class TCanvasTestPage : public TCustomizedPageBase {
public:
    TCanvasTestPage(int width, int height) : fWidth(width), fHeight(height) {}
    bool XMLloadFinalize(TPrintOrder*, IMainFrame*) override { return true; }
    bool GetIsCustomizable() override { return true; }
    int GetPageNumForLab() override { return 0; }
    int PageWidth() override { return fWidth; }
    int PageHeight() override { return fHeight; }

    TCustomizedFrame* add(double x, double y, double w, double h, float angle = 0,
                          TTypeFrame type = TTypeFrame::FrameUser)
    {
        auto* frame = new TCustomizedFrame(this);
        frame->SetPositionX(float(x));
        frame->SetPositionY(float(y));
        frame->SetWidth(float(w));
        frame->SetHeight(float(h));
        frame->SetRotationAngle(angle);
        frame->SetTypeFrame(type);
        FrameAdd(frame);
        return frame;
    }

private:
    int fWidth;
    int fHeight;
};

class TCanvasTestNotif : public IQDRguiCustomizedPageNotif {
public:
    explicit TCanvasTestNotif(IMainFrame* main) : fMain(main) {}
    IMainFrame* fMain;
    std::vector<TCustomizedFrame*> selections;
    int deleted = 0;
    int pageInvalidated = 0;
    int memo = 0;
    int scrollLocks = 0;
    int scrollUnlocks = 0;
    int editPopups = 0;
    std::vector<bool> swapChanges;

    IMainFrame* mainFrame() override { return fMain; }
    TThreadTaskQueueBase* bitmapTaskQueue() override { return nullptr; }
    void OnFrameSelectedChanged(TCustomizedFrame* frame) override { selections.push_back(frame); }
    void OnFrameSelectedDeleted() override { ++deleted; }
    void replaceFrameSelectedByMemo() override { ++memo; }
    void SaveTextChanges(TCustomizedFrame*) override {}
    void OnPageInvalidated(TCustomizedPageBase*) override { ++pageInvalidated; }
    void effectFramingCorrect() override {}
    void imageEffectsChanged() override {}
    void imageZoomChanged() override {}
    void popupEditFrameSelected(TQDRguiCustomizedPage*, TCustomizedFrame*) override { ++editPopups; }
    void PageScrollLock(TQDRguiCustomizedPage*) override { ++scrollLocks; }
    void PageScrollUnlock(TQDRguiCustomizedPage*) override { ++scrollUnlocks; }
    void OnSwapFrameSelectedChanged(TQDRguiCustomizedPage*, bool started) override { swapChanges.push_back(started); }
};

// One canvas of 600 x 400 pixels on a 300 x 200 mm page.
struct TCanvasFixture {
    explicit TCanvasFixture(int margin = 0, int pageWidth = 300, int pageHeight = 200, QSize size = QSize(600, 400))
        : page(pageWidth, pageHeight)
    {
        main.fPhotographer->SetMargeSecu(margin);
        canvas = std::make_unique<TQDRguiCustomizedPage>();
        canvas->setNotif(&notif);
        canvas->resize(size);
        canvas->setCurrentPage(&page);
    }
    ~TCanvasFixture() { canvas.reset(); }
    // Shown and painted: the icons of the selection get their places.
    void show()
    {
        canvas->show();
        (void)QTest::qWaitForWindowExposed(canvas.get());
        canvas->repaint();
    }
    QPointF px(const QPointF& mm) const { return canvas->PointMmToPointPx(mm); }
    // A point given in the frame's own unturned millimetres, in pixels.
    QPointF pxOfFrame(TCustomizedFrame* frame, const QPointF& frameMm) const
    {
        return canvas->PointMmToPointPx(canvas->FrameMmToPointMm(frame, frameMm));
    }
    // The centre of an icon of the selection, in pixels of the canvas.
    QPointF iconCentre(TPointClickLocation icon) const
    {
        TCustomizedFrame* frame = canvas->GetFrameSelected().frame;
        return frame->getLocMatrix().map(canvas->pictoRect(icon).center());
    }

    TCanvasMainFrame main;
    TCanvasTestNotif notif{&main};
    TCanvasTestPage page;
    std::unique_ptr<TQDRguiCustomizedPage> canvas;
};
