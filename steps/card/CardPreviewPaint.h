#pragma once
// The picture of a card road tile: a theme's picture or a design's preview
// page, asked of the bitmap cache at the size drawn and built on the picture
// source's bitmap queue (at once when there is none); a light sheet stands
// in while it is being built.

class IMainFrame;
class QObject;
class QPainter;
class QRectF;
class TImageSource;

// Draws source fitted and centred into rect; widthMm x heightMm (both above
// 0) gives the sheet's proportions before the picture is there. control is
// told through the cache when the picture is ready. False while it is being
// built.
bool cardPreviewPaint(IMainFrame* main, QObject* control, TImageSource* source, QPainter& painter, const QRectF& rect,
                      double widthMm, double heightMm);
