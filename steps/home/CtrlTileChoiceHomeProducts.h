#pragma once
// The home step, the first customer screen of every visit: one picture tile
// per product family the shop's catalogue offers (prints, photo books,
// calendars, cards, designer prints), each loading or failed while its
// catalogue part is, the shop's contact details with the customer's message
// and pack balance below the tiles (home design), the terms-of-sale check
// (in kiosk use the conditions of kiosk use) before a product starts, and
// the start of a product: its workflow data reset, the workflow type set,
// the next step.
//
// The shop information area is built into the step's tab item on the first
// opening and kept there; each of its components carries its name.

#include "interfaces/main/MainObserver.h"
#include "steps/tiles/CtrlTileChoiceBase.h"

#include <functional>

class QLabel;
class THomeButton;

class TCtrlTileChoiceHomeProducts : public TCtrlTileChoiceBase, public IMainObserver {
    Q_OBJECT
public:
    TCtrlTileChoiceHomeProducts(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlTileChoiceHomeProducts() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnStepResize(QWidget* tabControl) override;
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) override;

    // True when the customer may start a product now; otherwise the terms
    // (or kiosk conditions) popup opens and runs retry after acceptance.
    bool checkCgv(const std::function<void()>& retry);
    // Fills the shop information area from the shop's and customer's records.
    void refreshBottomShopInfos();

    THomeButton* ButtonHomePrints = nullptr;
    THomeButton* ButtonHomePhotoBooks = nullptr;
    THomeButton* ButtonHomeCalendars = nullptr;
    THomeButton* ButtonHomeCards = nullptr;
    THomeButton* ButtonHomeDesignerPrints = nullptr;

    QWidget* LayoutHomeProductsShopInfo = nullptr;
    QWidget* LayoutHomeProductsInfosContent = nullptr;
    QWidget* LayoutInfosPackBalance = nullptr;
    QWidget* LayoutInfosMessage = nullptr;
    QWidget* RectangleHomeProductsPack = nullptr;
    QWidget* RectangleHomeProductsTextBox = nullptr;
    QLabel* TextHomeProductsContact = nullptr;
    QLabel* TextHomeProductsEmail = nullptr;
    QLabel* TextHomeProductsAddress = nullptr;
    QLabel* TextHomeProductsPhone = nullptr;
    QLabel* TextHomeProductsShopName = nullptr;
    QLabel* TextHomeProductsMessage = nullptr;
    QLabel* TextHomeProductsPackBalance = nullptr;

protected:
    void buildButtonList() override;

private:
    struct TFamily;
    static const TFamily* families();
    void buildShopInfo();
    void shopInfoShow(bool visible);
    void shopInfoFit();
    void mobileButtonsUpdate();
    void resetEditorLeftovers();
    void mediaForgottenCheck();
    void tileClick(int family);
    THomeButton* tileOf(int family) const;
    std::shared_ptr<IMainObserver> asObserver();

    bool fObserving = false;
    // The shop information area's height is in fHeightAlreadyUsed (home design).
    bool fShopInfoReserved = false;
};
