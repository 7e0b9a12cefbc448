#pragma once
// The card size step ("Select Product"): one to-scale tile per card format
// of the chosen theme, with its paper, whether it is printed on both sides
// and its "From" price. A tap keeps the format and its size in the card
// workflow data and moves on to the designs of that format.

#include "steps/paging/CtrlProductSizeBase.h"

class Tirage2;

class TProductCardSizeButton : public TProductSizeButton {
    Q_OBJECT
public:
    explicit TProductCardSizeButton(QWidget* parent = nullptr);
    Tirage2* fCardProduct = nullptr;
};

class TCtrlProductSizeCard : public TCtrlProductSizeBase {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlProductSizeCard(IMainFrame* mainFrame, QWidget* tabItem);

    void OnGetTopBarTitle(QString& text) override;

    // The tile's description of a format: its paper (when it names one),
    // then the sides it is printed on, each on a line of its own.
    static QString formatDescription(const Tirage2* format);
    // A tariff's price as the customer reads it (empty without one), and
    // "From <that price>".
    static QString priceText(IMainFrame* main, const class Tarif2* price);
    static QString fromPriceText(IMainFrame* main, const class Tarif2* price);

protected:
    void onChoiceButtonListInit(std::vector<TCtrlPagingTileChoiceButton*>& list, QWidget* parent) override;
    void choiceButtonClick(TCtrlPagingTileChoiceButton* button) override;
};
