#pragma once
// The calendar size step: one tile per calendar template of the chosen kind,
// drawn to scale with a preview of the template filled with sample pictures
// (it completes itself once the template's frame layout has arrived). A
// tap, after the format's description when it has one, replaces the
// calendar being made by a new one of that format (the pictures and the
// copy count come along; choosing the same page-per-month format again asks
// first), builds its pages and moves on: to the start month for a
// page-per-month calendar, to the picture choice for a single-page one.

#include "order/cache/OrderBitmap.h"
#include "steps/paging/CtrlProductSizeBase.h"
#include "steps/tiles/CtrlPopupProductInfo.h"

#include "foundation/lists/ArcList.h"
#include "order/products/ProductBase.h"

#include <memory>

class Tirage2;
class TTemplateProduct;
class TTemplateTervaloData;
class TOrderImageBase;

class TProductCalendarSizeButton : public TProductSizeButton, public IOrderBitmapNotif {
    Q_OBJECT
public:
    TProductCalendarSizeButton(bool monthly, IMainFrame* main, QWidget* parent);
    ~TProductCalendarSizeButton() override;

    void setCalendarProduct(Tirage2* product) { fCalendarProduct = product; }
    Tirage2* CalendarProduct() const { return fCalendarProduct; }
    void setTemplateTervaloData(TTemplateTervaloData* tpl) { fTemplateTervaloData = tpl; }
    TTemplateTervaloData* TemplateTervaloData() const { return fTemplateTervaloData; }
    // The preview calendar (made on the first paint).
    TTemplateProduct* CalendarPreview() const { return fCalendarPreview.get(); }

    // The design's front as the tile shows it: empty (the placeholder frame)
    // until the front picture has arrived and the page is rendered with it.
    QImage PreviewPicture() const { return fLastGood; }

    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;

protected:
    void ApplyStyle() override;
    void hideEvent(QHideEvent* event) override;

private:
    // The tile's drawing area paints the preview calendar.
    void hookCalendarPaint();
    void layoutCalendarPaint(QPainter& painter, const QRectF& area);

    Tirage2* fCalendarProduct = nullptr;
    TTemplateTervaloData* fTemplateTervaloData = nullptr;
    TStyledPaintPart* fDrawCalendarLayout = nullptr;
    std::unique_ptr<TTemplateProduct> fCalendarPreview;
    QImage fLastGood;
    int fFrontRetries = 0;
    bool fFrontRetryQueued = false;
    bool fRenderedWithoutFront = false;
};

class TCtrlProductSizeCalendar : public TCtrlProductSizeBase, public IProductInfoPopup {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlProductSizeCalendar(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override;

    // Commits a tile: the new calendar in the order, its pages built, then the next step.
    void executeChoiceButtonClick(TTileButton* button, bool flag) override;
    void executeChoiceButtonClick(TProductCalendarSizeButton* tile, const TImageArcList& pictures);
    // The first month of a new page-per-month calendar (month indexes): next
    // month, not so late that twelve months overrun the grid's run, not
    // before the run begins.
    static int defaultStartMonth(int today, int gridFrom, int gridTo);

    // IProductInfoPopup.
    QString choiceButtonTitle(TTileButton* button) override;
    QString choiceButtonDescription(TTileButton* button) override;
    TTileButton* choiceButtonPreview(TTileButton* button) override;
    QSizeF choiceButtonSizeRef(TTileButton* button) override;
    void cancelChoiceButtonClick(bool) override {}
    IMainFrame* getMainFrame() override { return fMain; }

    // The "From" text of a format's lowest price.
    QString priceTextOf(const Tirage2* product);

protected:
    void onChoiceButtonListInit(std::vector<TCtrlPagingTileChoiceButton*>& list, QWidget* parent) override;
    void choiceButtonClick(TCtrlPagingTileChoiceButton* button) override;

private:
    QString sizeText(TProductCalendarSizeButton* tile);
    std::shared_ptr<class IMainObserver> fObserver;
};
