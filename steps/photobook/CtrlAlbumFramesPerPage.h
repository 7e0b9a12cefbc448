#pragma once
// The photos-per-page step: one picture per page, several, or blank pages
// to arrange by hand, each offered only when the page models of the book's
// size allow it and shown as a double page of a small preview book filled
// that way (built once per tile, its page bitmaps given back to the cache
// while the tile is hidden). The choice decides whether the picture
// selection and the page count steps come next; changing it on a book
// already built asks first, since the built pages are thrown away.

#include "order/cache/OrderBitmap.h"
#include "order/products/AlbumProduct.h"
#include "steps/tiles/CtrlTileChoiceBase.h"

#include <memory>

class GammeFond2;

class TAlbumFramesPerPageButton : public TTileButton, public IOrderBitmapNotif {
    Q_OBJECT
public:
    explicit TAlbumFramesPerPageButton(QWidget* parent = nullptr);
    ~TAlbumFramesPerPageButton() override;

    IMainFrame* fMain = nullptr;
    GammeFond2* fBackgroundRange = nullptr;
    std::unique_ptr<TAlbumProduct> fAlbumPreview;
    TAlbumProduct::TAlbumFramesPerPage fNbFramesPerPage = TAlbumProduct::afpp_noop;

    TAlbumProduct* AlbumPreview();
    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    void hideEvent(QHideEvent* event) override;

private:
    void layoutAlbumPaint(QPainter& painter, const QRectF& rect);
    class TStyledPaintPart* fDrawAlbumLayout = nullptr;
};

class TCtrlAlbumFramesPerPage : public TCtrlTileChoiceBase, public ICtrlToResize {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlAlbumFramesPerPage(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override;
    void onTileButtonStyleApplied(TTileButton* button) override;

    void buttonClick(TAlbumFramesPerPageButton* button);
    // Which choices the page models' frame counts allow: one, multiple (blank always).
    static void offeredChoices(int framesMin, int framesMax, bool& one, bool& multi);

protected:
    void buildButtonList() override;

private:
    void applyChoice(TAlbumProduct::TAlbumFramesPerPage value);
    IThreadTaskPtr fResizeTask;
};
