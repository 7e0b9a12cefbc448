#pragma once
// The border step, the last product choice of the print workflow: prints
// with a white border or without. The choice settles the exact print
// format, finds it among the order's print products or adds it, makes it
// the print workflow's current product and moves on to the date imprint
// step (when the shop prints shooting dates and the format is not printed
// in the shop) or to the picture selection. A format with a description
// shows it in the product information popup over the next step;
// cancelling that popup undoes the choice and comes back here.

#include "steps/tiles/CtrlPopupProductInfo.h"
#include "steps/tiles/CtrlTileChoiceBase.h"

class TTirageProduct;
class TStyledPaintPart;
class Tirage2;

class TProductBorderButton : public TProductButton {
    Q_OBJECT
public:
    TProductBorderButton(bool border, QWidget* parent);
    bool fBorder;

protected:
    void ApplyStyle() override;
    void FreeStyle() override;

private:
    TStyledPaintPart* fDrawLayout = nullptr;
};

// Draws a sample print with or without its white border into rect.
void paintBorderExample(QPainter& painter, const QRectF& rect, bool border);

class TCtrlProductChoicePrintBorder : public TCtrlProductChoiceBase, public IProductInfoPopup {
    Q_OBJECT
public:
    TCtrlProductChoicePrintBorder(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnGetTopBarTitle(QString& text) override;

    void buttonBorderClick(TProductBorderButton* button);
    TTirageProduct* PrintProduct() const { return fPrintProduct; }
    bool PrintProductAdded() const { return fPrintProductAdded; }

    // IProductInfoPopup.
    QString choiceButtonTitle(TTileButton* button) override;
    QString choiceButtonDescription(TTileButton* button) override;
    TTileButton* choiceButtonPreview(TTileButton* button) override { return nullptr; }
    QSizeF choiceButtonSizeRef(TTileButton* button) override { return QSizeF(-1, -1); }
    void executeChoiceButtonClick(TTileButton* button, bool flag) override;
    void cancelChoiceButtonClick(bool flag) override;
    IMainFrame* getMainFrame() override { return fMain; }

protected:
    void buildButtonList() override;

private:
    Tirage2* chosenFormat() const;

    TTirageProduct* fPrintProduct = nullptr;
    bool fPrintProductAdded = false;
    Tirage2* fFormat = nullptr;
};
