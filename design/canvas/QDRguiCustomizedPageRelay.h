#pragma once
// What the order model, the bitmap cache and the snap guides hold of a page
// canvas: a small object shared with them, which forwards to the canvas while
// it lives and does nothing once it is gone. Bitmaps built on other threads
// only queue a repaint on the main thread, so a cache worker never waits for
// the GUI.

#include "design/canvas/QDRguiCustomizedPage.h"
#include "order/cache/OrderBitmap.h"
#include "order/render/CustomizedFrameDraw.h"

#include <QPixmap>
#include <QPointer>

class TQDRguiCustomizedPage::TRelay : public IOrderBitmapNotif,
                                      public ICustomizedFrameDraw,
                                      public IKDguiMagnetTargetNotif,
                                      public std::enable_shared_from_this<TQDRguiCustomizedPage::TRelay> {
public:
    explicit TRelay(TQDRguiCustomizedPage* canvas) : fCanvas(canvas) {}
    // The canvas is going: nothing is forwarded any more (main thread).
    void Detach() { fCanvas = nullptr; }
    TQDRguiCustomizedPage* Canvas() const { return fCanvas.data(); }

    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;
    void OnCustomizedFrameDraw(TCustomizedFrame* frame, IMainFrame* main, bool bForceLoad,
                               TThreadTaskQueueBase* taskQueue, const QRectF& frameRect, QPainter& canvas) override;
    void InvalidateMagnetTarget(IKDguiMagnetTarget* target) override;
    TMagnetFrameList GetMagnetTargetFrames(IKDguiMagnetTarget* target) override;
    TCustomizedPageBase* GetMagnetTargetPage(IKDguiMagnetTarget* target) override;
    void OnMagnetTargetMoveCorrec(IKDguiMagnetTarget* target, const TPointClickInfo& info,
                                  const QPointF& delta) override;
    void OnMagnetTargetUpdateLocMatrix(IKDguiMagnetTarget* target, TCustomizedFrame* frame,
                                       QRectF& localRect) override;

private:
    QPointer<TQDRguiCustomizedPage> fCanvas;
};

// The canvas's action pictograms ("picto_rotate", "picto_foreground",
// "picto_delete_cross", "picto_fullscreen", "picto_swap"): white glyphs of the
// application's icon font, drawn inside the black discs of the icons.
QPixmap pictogram(const QString& name);
