#pragma once
// The design step of the card and designer-print roads: one small tile per
// design (template) of the chosen theme that fits the chosen format, each
// showing the design filled with sample pictures. Choosing one (after the
// format's description, when it has one) puts a new card or designer print
// of that design into the order in place of the one being made, and moves
// on to the pictures.

#include "order/cache/OrderBitmap.h"
#include "steps/tiles/CtrlPopupProductInfo.h"
#include "steps/tiles/CtrlTileChoiceBase.h"
#include "interfaces/main/MainObserver.h"
#include "order/products/ProductBase.h"

#include <memory>

class Tirage2;
class TStyledPaintPart;
class TTemplateProduct;
class TTemplateTervaloData;

class TCardBackgroundButton : public TProductButtonText3lines, public IOrderBitmapNotif {
    Q_OBJECT
public:
    TCardBackgroundButton(IMainFrame* main, Tirage2* cardProduct, TTemplateTervaloData* tpl, QWidget* parent);
    ~TCardBackgroundButton() override;

    TTemplateTervaloData* fTemplateTervaloData;
    IMainFrame* fMain;
    Tirage2* fCardProduct;

    // The preview card, made on the first paint.
    TTemplateProduct* CardPreview() const { return fCardPreview.get(); }
    // Paints the preview into rect; false while it is not complete.
    bool paintPreview(QPainter& painter, const QRectF& rect);
    // Whether the last paint showed the complete preview.
    bool PreviewPainted() const { return fPreviewPainted; }
    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    void hideEvent(QHideEvent* event) override;

private:
    TStyledPaintPart* fDrawCardLayout = nullptr;
    std::unique_ptr<TTemplateProduct> fCardPreview;
    bool fPreviewComplete = false;
    bool fPreviewPainted = false;
};

class TCtrlCardBackground : public TCtrlProductChoiceBase, public IProductInfoPopup, public IMainObserver {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlCardBackground(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override;

    void buttonCardBackgroundClick(TCardBackgroundButton* button);
    // Whether a design fits the chosen format: same sides (either way
    // round), and a back picture for a format printed on both sides.
    static bool templateFits(const Tirage2* chosen, const Tirage2* ofTemplate, bool hasBackPicture);

    // IProductInfoPopup.
    QString choiceButtonTitle(TTileButton* button) override;
    QString choiceButtonDescription(TTileButton* button) override;
    TTileButton* choiceButtonPreview(TTileButton* button) override;
    QSizeF choiceButtonSizeRef(TTileButton*) override { return QSizeF(-1, -1); }
    void executeChoiceButtonClick(TTileButton* button, bool flag) override;
    void cancelChoiceButtonClick(bool) override {}
    IMainFrame* getMainFrame() override { return fMain; }

    // IMainObserver: a design's frame layout arrived.
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) override;

protected:
    void buildButtonList() override;

private:
    void commit(TCardBackgroundButton* button, const TImageArcList& pictures);
};
