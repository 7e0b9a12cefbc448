#pragma once
// The photo-book theme step: one tile per background range of the chosen
// book, each showing a double page of a small preview book dressed in the
// range (built once per tile; its page bitmaps given back to the cache
// while the tile is hidden), six to a page in two rows on the desktop, two
// stacked in the mobile design. A tap gives the book the range, dresses the
// pages already made in it, and moves on to the photos-per-page step.

#include "order/cache/OrderBitmap.h"
#include "steps/paging/CtrlPagingTileChoiceBase.h"

#include <QRectF>
#include <QSizeF>

#include <memory>
#include <vector>

class GammeFond2;
class TAlbumProduct;

// The tiles of one theme page: the grid (2 rows on a horizontal box, one
// column on a vertical one), the page's share of the list (page from 1),
// every tile scaled alike from the first tile's layout size with a gap of 35
// and a caption of captionHeight below each picture, centred.
std::vector<QRectF> themePageLayout(QSizeF pageSize, int itemPerPage, bool vertScroll, double captionHeight,
                                    QSizeF tileLayoutSize, int tileCount, int pageNo);

class TBackgroundRangeButton : public TCtrlPagingTileChoiceButton, public IOrderBitmapNotif {
    Q_OBJECT
public:
    explicit TBackgroundRangeButton(QWidget* parent = nullptr);
    ~TBackgroundRangeButton() override;

    GammeFond2* fBackgroundRange = nullptr;
    std::unique_ptr<TAlbumProduct> fAlbumPreview;
    // The preview book, built on first use.
    TAlbumProduct* AlbumPreview();
    // True once every page of the preview has been drawn from its bitmap.
    bool PreviewComplete() const { return fPreviewComplete; }

    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    void hideEvent(QHideEvent* event) override;

private:
    void layoutAlbumPaint(QPainter& painter, const QRectF& rect);
    class TStyledPaintPart* fDrawAlbumLayout = nullptr;
    bool fPreviewComplete = false;
};

class TBackgroundRangePage : public TCtrlPagingTileChoicePage {
    Q_OBJECT
public:
    using TCtrlPagingTileChoicePage::TCtrlPagingTileChoicePage;
    void choiceListResize() override;
};

class TCtrlAlbumTheme : public TCtrlPagingTileChoiceBase {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlAlbumTheme(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnGetTopBarTitle(QString& text) override;

protected:
    TCtrlPagingTileChoiceScrollBox* onCreateScrollBox(QWidget* parent) override;
    TCtrlPagingTileChoicePage* onCreatePage(TCtrlPagingTileChoiceScrollBox* scrollBox, int pageNo) override;
    void onChoiceButtonListInit(std::vector<TCtrlPagingTileChoiceButton*>& list, QWidget* parent) override;
    void choiceButtonClick(TCtrlPagingTileChoiceButton* button) override;
};
