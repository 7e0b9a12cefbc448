/*
 * Runs the form that takes the name, phone number and note for an order. OnOpen builds or finds
 * the widgets, fills them from the order and only then connects the handlers. An edit rechecks the
 * fields and makes this the furthest step of the workflow. The texts go back to the order only
 * through the button, so leaving the step another way does not store them. OnClose removes the
 * handlers but leaves the widgets in the tab.
 */
#include "checkout/customer/CtrlCustomerDetails.h"

#include "checkout/CheckoutForm.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "order/core/PrintOrder.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace checkoutform;

TCtrlCustomerDetails::TCtrlCustomerDetails(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlStepBase(mainFrame, tabItem) {}

void TCtrlCustomerDetails::buildForm()
{
    QWidget* tab = fStepTabItem;
    // The group box's name marks a form that is already built. The widgets belong to the tab item,
    // so a later opening skips the building and only looks them up again.
    if (!tab->findChild<QWidget*>(QStringLiteral("GroupBoxCustomerDetails"))) {
        auto* column = qobject_cast<QVBoxLayout*>(tab->layout());
        if (!column)
            column = new QVBoxLayout(tab);
        auto* box = new QGroupBox(QStringLiteral("Your details"), tab);
        box->setObjectName(QStringLiteral("GroupBoxCustomerDetails"));
        // Hidden until its rows are complete, so a half-built form does not appear; the show at
        // the end of the block undoes it.
        box->hide();
        platform::setStyleLookup(box, QStringLiteral("GroupBoxSimpleStyle"));
        box->setMinimumWidth(300);
        box->setMaximumWidth(560);
        // The stretches of 1 above and 2 below share out the spare height: with 300 pixels left
        // over, 100 go above the box and 200 below.
        column->addStretch(1);
        column->addWidget(box, 0, Qt::AlignHCenter);
        column->addStretch(2);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(28, 72, 28, 20);
        inner->setSpacing(12);
        // Puts the label above its input in a container of its own, so that a whole row can be
        // hidden at once. The input arrives without a parent, and setParent makes the row its
        // owner.
        const auto row = [&](const char* layoutName, const char* labelName, const QString& text, QWidget* input) {
            QWidget* line = widget(box, QLatin1String(layoutName));
            auto* layout = new QVBoxLayout(line);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(4);
            layout->addWidget(label(line, QLatin1String(labelName), text, QStringLiteral("lblFieldStyle")));
            input->setParent(line);
            layout->addWidget(input);
            inner->addWidget(line);
        };
        row("LayoutCustomerDetailsName", "LabelCustomerDetailsName", QStringLiteral("Name"),
            edit(nullptr, QStringLiteral("EditCustomerDetailsName")));
        row("LayoutCustomerDetailsPhone", "LabelCustomerDetailsPhone", QStringLiteral("Phone number"),
            edit(nullptr, QStringLiteral("EditCustomerDetailsPhone")));
        auto* memo = new QPlainTextEdit;
        memo->setObjectName(QStringLiteral("MemoCustomerDetailsNotes"));
        memo->setFixedHeight(96);
        platform::setStyleLookup(memo, QStringLiteral("editFieldStyle"));
        row("LayoutCustomerDetailsNotes", "LabelCustomerDetailsNotes", QStringLiteral("Notes"), memo);
        inner->addWidget(button(box, QStringLiteral("ButtonCustomerDetailsPlaceOrder"), ltxtNext.Text(),
                                QStringLiteral("BackBtnNext")),
                         0, Qt::AlignRight);
        box->show();
    }
    // The lookups run on every opening and go by object name, so a name changed in the block above
    // must be changed here too.
    LayoutCustomerDetailsName = find<QWidget>(tab, "LayoutCustomerDetailsName");
    LayoutCustomerDetailsPhone = find<QWidget>(tab, "LayoutCustomerDetailsPhone");
    LayoutCustomerDetailsNotes = find<QWidget>(tab, "LayoutCustomerDetailsNotes");
    LabelCustomerDetailsName = find<QLabel>(tab, "LabelCustomerDetailsName");
    LabelCustomerDetailsPhone = find<QLabel>(tab, "LabelCustomerDetailsPhone");
    LabelCustomerDetailsNotes = find<QLabel>(tab, "LabelCustomerDetailsNotes");
    EditCustomerDetailsName = find<QLineEdit>(tab, "EditCustomerDetailsName");
    EditCustomerDetailsPhone = find<QLineEdit>(tab, "EditCustomerDetailsPhone");
    MemoCustomerDetailsNotes = find<QPlainTextEdit>(tab, "MemoCustomerDetailsNotes");
    ButtonCustomerDetailsPlaceOrder = find<QPushButton>(tab, "ButtonCustomerDetailsPlaceOrder");
}

// Visibility, checking and focus all ask this same question, so a hidden phone field cannot keep
// the button disabled.
bool TCtrlCustomerDetails::phoneShown() const
{
    return fMain->customerDetailMode() == cdm_NamePhoneNote;
}

void TCtrlCustomerDetails::OnGetTopBarTitle(QString& text)
{
    text = QStringLiteral("Your details");
}

void TCtrlCustomerDetails::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    buildForm();
    // Without an order the fields keep the text they already hold.
    if (TPrintOrder* order = fMain->GetOrder()) {
        EditCustomerDetailsName->setText(order->ConsumerName());
        EditCustomerDetailsPhone->setText(order->ConsumerPhone());
        MemoCustomerDetailsNotes->setPlainText(order->Comments());
    }
    // Must stay after the filling above. Line edits send textEdited only for the user's own
    // typing, but the memo's textChanged also fires on setPlainText; connected earlier, merely
    // opening the step would call setWorkflowStepMax and pull the workflow back to here.
    const auto changing = [this]() { guarded("TCtrlCustomerDetails.FormElementChanging", [this]() { FormElementChanging(); }); };
    fHandlers << connect(EditCustomerDetailsName, &QLineEdit::textEdited, this, changing);
    fHandlers << connect(EditCustomerDetailsPhone, &QLineEdit::textEdited, this, changing);
    fHandlers << connect(MemoCustomerDetailsNotes, &QPlainTextEdit::textChanged, this, changing);
    fHandlers << connect(ButtonCustomerDetailsPlaceOrder, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlCustomerDetails.ButtonCustomerDetailsPlaceOrderClick",
                [this]() { ButtonCustomerDetailsPlaceOrderClick(); });
    });
    ButtonCustomerDetailsPlaceOrder->setEnabled(false);
    LayoutCustomerDetailsName->show();
    LayoutCustomerDetailsNotes->show();
    LayoutCustomerDetailsPhone->setVisible(phoneShown());
    // Texts taken from the order may already be complete, so the button's state is worked out once
    // without waiting for an edit.
    onInfosChanged();
    EditCustomerDetailsName->setFocus();
    // The later call wins: the cursor starts in the phone field when it is shown, otherwise in the
    // name.
    if (phoneShown())
        EditCustomerDetailsPhone->setFocus();
}

void TCtrlCustomerDetails::OnClose()
{
    TCtrlStepBase::OnClose();
    // The widgets outlive this opening. Connections left in place would run each handler twice
    // after the next OnOpen.
    for (const QMetaObject::Connection& c : fHandlers)
        disconnect(c);
    fHandlers.clear();
}

// Old results are cleared first, so each pass judges only the present texts. The note is not
// checked and may stay empty.
void TCtrlCustomerDetails::onInfosChanged()
{
    fieldCheckClear();
    fieldCheck(LabelCustomerDetailsName, EditCustomerDetailsName, 0, 1, QString(), false);
    if (phoneShown())
        fieldCheck(LabelCustomerDetailsPhone, EditCustomerDetailsPhone, 0, 1, QString(), false);
    ButtonCustomerDetailsPlaceOrder->setEnabled(fieldCheckOk());
}

void TCtrlCustomerDetails::FormElementChanging()
{
    onInfosChanged();
    fMain->setWorkflowStepMax(&staticMetaObject);
}

void TCtrlCustomerDetails::ButtonCustomerDetailsPlaceOrderClick()
{
    // Checks once more before writing; a failed check leaves both the order and the workflow
    // untouched.
    onInfosChanged();
    if (!fieldCheckOk())
        return;
    if (TPrintOrder* order = fMain->GetOrder()) {
        order->SetConsumerName(EditCustomerDetailsName->text());
        // Written even when the phone row is hidden. The field was filled from the order in
        // OnOpen, so a number already there is written back unchanged.
        order->SetConsumerPhone(EditCustomerDetailsPhone->text());
        order->SetComments(MemoCustomerDetailsNotes->toPlainText());
    }
    // Typing has set the furthest step to this one, so the limit is moved on before goWorkflowNext
    // is called.
    fMain->setWorkflowStepNextMax(&staticMetaObject);
    fMain->goWorkflowNext(true);
}
