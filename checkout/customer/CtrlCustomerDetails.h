#pragma once
// The customer details step of kiosk use, after the cart: the name, in one
// mode also the phone number, and a note, which the shop needs to hand the
// order over. The button goes on only when the shown fields are filled;
// typing makes this step the furthest one again, so details changed after
// coming back must be confirmed before the later steps open. The values
// live in the order.
//
// The step builds its components into its tab item on the first opening
// and finds them there afterwards.

#include "shell/controllers/CtrlScreenBase.h"

#include <QList>
#include <QMetaObject>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TCtrlCustomerDetails : public TCtrlStepBase {
    Q_OBJECT
public:
    TCtrlCustomerDetails(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override;

    // Checks the shown fields; the button follows the result.
    void onInfosChanged();
    void FormElementChanging();
    void ButtonCustomerDetailsPlaceOrderClick();

    QWidget* LayoutCustomerDetailsName = nullptr;
    QWidget* LayoutCustomerDetailsPhone = nullptr;
    QWidget* LayoutCustomerDetailsNotes = nullptr;
    QLabel* LabelCustomerDetailsName = nullptr;
    QLabel* LabelCustomerDetailsPhone = nullptr;
    QLabel* LabelCustomerDetailsNotes = nullptr;
    QLineEdit* EditCustomerDetailsName = nullptr;
    QLineEdit* EditCustomerDetailsPhone = nullptr;
    QPlainTextEdit* MemoCustomerDetailsNotes = nullptr;
    QPushButton* ButtonCustomerDetailsPlaceOrder = nullptr;

private:
    void buildForm();
    bool phoneShown() const;

    QList<QMetaObject::Connection> fHandlers;
};
