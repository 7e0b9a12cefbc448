#pragma once
// What the photo-book choice tiles share: the picture of a preview book's
// pages drawn side by side (one page, or the two pages of a spread meeting
// at the spine), each page's bitmap asked of the bitmap cache and built on
// the picture source's bitmap queue, a light sheet standing in until it is
// there; and the look of those tiles (the drawn book, then the captions).

#include <QList>

class IMainFrame;
class QObject;
class QPainter;
class QRectF;
class TAlbumProduct;

// Draws the pages (indexes into the book's page list) into rect, each in its
// share of the width; control is told through the cache when a page that
// was not ready is; rightHalf draws only the right half of each page (the
// front of a cover). False while any page is still being built.
bool albumPreviewPaint(IMainFrame* main, QObject* control, TAlbumProduct* book, const QList<int>& pages,
                       QPainter& painter, const QRectF& rect, bool rightHalf = false);
// The first full inner spread of a preview book (past the cover and the
// page facing it), or what it has of it.
QList<int> albumPreviewSpread(TAlbumProduct* book);
// The cover of a preview book, whose front shows the book.
QList<int> albumPreviewPage(TAlbumProduct* book);
// Registers the tile looks "productsizealbum" and "productthemealbum".
void albumTileStylesRegister();
