#pragma once
// What the page canvas of the design screens adds to a frame's drawing: an
// observer of the frame bitmaps that also implements this interface is
// called last, while the canvas is still in the frame's own turned
// coordinates, to draw its selection handles and icons over the frame.

#include <QRectF>

class IMainFrame;
class QPainter;
class TCustomizedFrame;
class TThreadTaskQueueBase;

class ICustomizedFrameDraw {
public:
    virtual ~ICustomizedFrameDraw() = default;
    virtual void OnCustomizedFrameDraw(TCustomizedFrame* frame, IMainFrame* main, bool bForceLoad,
                                       TThreadTaskQueueBase* taskQueue, const QRectF& frameRect,
                                       QPainter& canvas) = 0;
};
