#pragma once
// The cart step, where every product road ends: one line per product of the
// order with its preview, copies, price and delete button, the extra sets of
// prints, the reopening of a product for editing (a tap on its description
// or preview), the kiosk's CD and index options, and outside the mobile
// design the cross-selling tiles that start another product. The subtotal
// and the steps after the cart follow every change of the order. Prices,
// fees and taxes are the order's own; the cart only shows them.
//
// The step builds its components into its tab item on the first opening and
// finds them there afterwards.

#include "checkout/cart/ShoppingCartLines.h"
#include "interfaces/main/MainObserver.h"
#include "shell/controllers/CtrlScreenBase.h"

#include <QList>
#include <QMap>
#include <QPointer>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class TCtrlShoppingCart : public TCtrlStepBase, public IMainObserver, public IOptionNotif, public IProductNotif {
    Q_OBJECT
public:
    TCtrlShoppingCart(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlShoppingCart() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override;
    void OnGetTopBarAltInfo(QString& text) override;
    void OnStepNext() override;
    void OnStepResize(QWidget* tabControl) override;
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) override;

    void cartReload();
    void refreshTotal() override;
    void refreshOption(TShoppingCartOptions option) override;
    void askProductDel(TShoppingCartLineBase* line) override;
    void askOrderChanged() override;
    void askProductTransfert(TShoppingCartLineBase* line) override;
    void productListStepsChanged();

    const QList<TShoppingCartLineBase*>& Lines() const { return fShoppingCartList; }
    TShoppingCartOptionLine* OptionLine(TShoppingCartOptions option) const { return fShoppingCartOptionDictionary.value(option); }
    TShoppingCartCrossSelling* CrossSelling() const { return fShoppingCartCrossSelling; }

    QWidget* layoutShoppingCartContent = nullptr;
    QScrollArea* VertScrollBoxShoppingCart = nullptr;
    QWidget* LayoutShoppingCartCheckout = nullptr;
    QWidget* LayoutShoppingCartBottom = nullptr;
    QWidget* LayoutShoppingCartSubTotal = nullptr;
    QLabel* TextShoppingCartSubTotal = nullptr;
    QPushButton* ButtonShoppingCartHome = nullptr;
    QPushButton* ButtonShoppingCartOrder = nullptr;

private:
    void buildForm();
    void clearLines();
    void removeLine(TShoppingCartLineBase* line);
    void columnHeightUpdate();
    std::shared_ptr<IMainObserver> asObserver();
    QString cartCaption() const;
    bool mobile() const;

    QList<TShoppingCartLineBase*> fShoppingCartList;
    QMap<TShoppingCartOptions, TShoppingCartOptionLine*> fShoppingCartOptionDictionary;
    QPointer<TShoppingCartCrossSelling> fShoppingCartCrossSelling;
    QVBoxLayout* fColumn = nullptr;
    QList<QMetaObject::Connection> fHandlers;
    bool fObserving = false;
    double fBottomScale = 0;
};
