#pragma once
// The photo-book size step: one to-scale tile per book the shop offers, a
// small preview book drawn in it (built once per tile, its page bitmaps
// given back to the cache while the tile is hidden), captioned with the
// size label, the book's name, its page range and printing, and its price.
// Choosing a book (after its description, when it has one) replaces the book
// being made by a new one in the order and moves on to the theme step.
// Also the type step before it (same-day or premium books), which leads to
// the same size screen whichever the customer picks.

#include "order/cache/OrderBitmap.h"
#include "steps/paging/CtrlProductSizeBase.h"
#include "steps/tiles/CtrlPopupProductInfo.h"
#include "steps/tiles/CtrlTileChoiceBase.h"

#include <memory>

class TAlbumProduct;
class TChoiceAlbumProduct;
class PrixAlbum2;

class TProductAlbumSizeButton : public TProductSizeButton, public IOrderBitmapNotif {
    Q_OBJECT
public:
    explicit TProductAlbumSizeButton(QWidget* parent = nullptr);
    ~TProductAlbumSizeButton() override;

    TChoiceAlbumProduct* fChoiceAlbumProduct = nullptr;
    std::unique_ptr<TAlbumProduct> fAlbumPreview;
    bool fHideLabel = false;

    void setSubText(const QString& text);
    QString SubText() const { return fTTextSubTextVal; }
    // The preview book, built on first use.
    TAlbumProduct* AlbumPreview();

    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;

    // The caption texts of a book: "From 20 to 100 pages" or "40 pages",
    // then how its pages are printed; the price, "From" when the page
    // count can vary.
    static QString descriptionText(int pagesMin, int pagesMax, bool frontAndBack);
    static QString priceText(IMainFrame* main, const PrixAlbum2* price, bool variablePages);

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    void hideEvent(QHideEvent* event) override;

private:
    void layoutAlbumPaint(QPainter& painter, const QRectF& rect);
    void updateLabels();
    QString fTTextSubTextVal;
    QLabel* fTTextSubText = nullptr;
};

class TCtrlProductSizeAlbum : public TCtrlProductSizeBase, public IProductInfoPopup {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlProductSizeAlbum(IMainFrame* mainFrame, QWidget* tabItem);

    void OnGetTopBarTitle(QString& text) override;

    // IProductInfoPopup.
    QString choiceButtonTitle(TTileButton* button) override;
    QString choiceButtonDescription(TTileButton* button) override;
    TTileButton* choiceButtonPreview(TTileButton* button) override;
    QSizeF choiceButtonSizeRef(TTileButton* button) override;
    void executeChoiceButtonClick(TTileButton* button, bool flag) override;
    void cancelChoiceButtonClick(bool flag) override {}
    IMainFrame* getMainFrame() override { return fMain; }

protected:
    TCtrlPagingTileChoiceScrollBox* onCreateScrollBox(QWidget* parent) override;
    void onChoiceButtonListInit(std::vector<TCtrlPagingTileChoiceButton*>& list, QWidget* parent) override;
    void choiceButtonClick(TCtrlPagingTileChoiceButton* button) override;

private:
    // "Do you want to delete the current book...": yes replaces it (its
    // pictures go to the new one), no starts a new book beside it.
    void askReplaceBook(TProductAlbumSizeButton* tile);
    // The commit, with the pictures of a book replaced at the customer's word.
    void commitBook(TProductAlbumSizeButton* tile, const QList<class TOrderImageBase*>& pictures);
};

class TCtrlTileChoiceAlbumTypes : public TCtrlTileChoiceBase {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlTileChoiceAlbumTypes(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;

    QPointer<TTileButton> ButtonAlbumTypes1Day;
    QPointer<TTileButton> ButtonAlbumTypesPremium;

protected:
    void buildButtonList() override;
};
