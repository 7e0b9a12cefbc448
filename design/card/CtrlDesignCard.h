#pragma once
// The design step of cards and designer prints on the design step base: the
// product's pages one at a time (a card may have several, a designer print
// has one), the strip of its pages, automatic filling and emptying of the
// frames, a photo as the page's background when the design allows it, and
// "Complete Card" / "Complete Designer Print" on to the cart.

#include "design/designbase/CtrlDesignBase.h"

class TCustomizedPage;
class TTemplateProduct;

class TCtrlDesignCard : public TCtrlDesignBase {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlDesignCard(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnGetTopBarTitle(QString& text) override;

    QString getPageLabel(int index) override;
    QString pageFrameStyle() override { return QStringLiteral("productsizecalendarannual"); }
    int pageCount() override;
    TCustomizedPageBase* pageByIndex(int index) override;
    // An index outside the card's pages is refused with the range in the message.
    void goToPageIndex(int index) override;
    void goToAskedPageNum() override;
    QSizeF getPageWidthHeight() override;
    bool hasCompleteProductButton() override { return true; }
    TQDRguiOverviewBaseList* createOverviewList(QWidget* parent) override;
    TProductBase* imagesProduct() override;

    void ButtonRemoveAllClick() override;
    void ButtonAutofillClick() override;
    void ButtonChangeLayoutMobileClick();
    void ButtonPhotoBackgroundClick();

    // IPopupImageJumpNotif: a photo chosen as background goes on the page
    // (or every page); other choices are the base's.
    void OnImageClick(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op, TKDguiVarSizeImgDesignSel* item) override;
    QString OnGetTitle(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op) override;
    // Puts picture on page as its background photo, in place of any other.
    void applyBgPhoto(TCustomizedPageBase* page, TOrderImageBase* picture, TCustomizedPageBase* selectedPage);

    QPushButton* ButtonOptionsCategoryBackground() const { return fButtonOptionsCategoryBackground; }

private:
    TTemplateProduct* card();
    QPointer<QPushButton> fButtonOptionsCategoryBackground;
};
