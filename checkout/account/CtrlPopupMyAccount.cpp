/*
 * Shows the customer's account in a popup, lets the customer edit it and saves it to the shop.
 * Open builds the form and creates the popup; OnOpen fills the fields and binds the handlers.
 * Edits go into copies of the addresses, and a TAddressAction per visited address notes what the
 * server must be told. Saving checks the addresses in turn, then saveAsync carries out the actions
 * on a worker and changes records and window through onMain. fOpInProgress tells whether an
 * address is being added, and fGeneration whether the window that started a save is still the one
 * open.
 */
#include "checkout/account/CtrlPopupMyAccount.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/settings/Config.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/Adresse2.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/service/VXTLabService.h"
#include "order/catalog/CatalogLists.h"
#include "platform/gui/ScaleLayer.h"
#include "platform/gui/StyleLookup.h"
#include "service/catalog/ShopCommonInfo.h"
#include "service/catalog/ShopInfo.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"
#include "shell/main/MainNavi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The genders, as the connection step names them.
extern TLangText ltxtCivMrs;
extern TLangText ltxtCivMr;
extern TLangText ltxtCivMiss;

namespace {

// A star in a caption marks a field that checkFields requires; the captions without one belong to
// fields with a minimum length of 0 or to ones it does not check.
TLangText ltxtAccLastName(QStringLiteral(u"Last Name *"));
TLangText ltxtAccFirstName(QStringLiteral(u"First Name *"));
TLangText ltxtAccEmail(QStringLiteral(u"Email Address *"));
TLangText ltxtAccGender(QStringLiteral(u"Gender"));
TLangText ltxtAccAddresses(QStringLiteral(u"My Addresses"));
TLangText ltxtAccBillingDifferent(QStringLiteral(u"My billing address is different from my main address"));
TLangText ltxtAccAddingAddress(QStringLiteral(u"Adding address"));
TLangText ltxtAccStreet(QStringLiteral(u"Street *"));
TLangText ltxtAccAddress1(QStringLiteral(u"Address 1"));
TLangText ltxtAccAddress2(QStringLiteral(u"Address 2"));
TLangText ltxtAccPostCode(QStringLiteral(u"Post Code *"));
TLangText ltxtAccPostBox(QStringLiteral(u"Post Box"));
TLangText ltxtAccCity(QStringLiteral(u"City *"));
TLangText ltxtAccCountry(QStringLiteral(u"Country *"));
TLangText ltxtAccPhone(QStringLiteral(u"Phone number"));
TLangText ltxtAccTitle(QStringLiteral(u"Address Title *"));
TLangText ltxtAccRecipient(QStringLiteral(u"Recipient *"));

const QString kEmailPattern = QStringLiteral("[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,6}$");
constexpr int RowHeight = 30;
constexpr int ButtonRowHeight = 57;
// Width of the account box below which the button row shrinks: at 280 it is drawn at 280 / 350 =
// 0.8 of its size, and from 350 on at full size.
constexpr int ButtonRowReference = 350;

// The calls to the shop go through the queue that runs the task.
IMainFrame* webSvcFrame(IMainFrame* main)
{
    // Outside such a queue there is no current one, and the main frame itself serves the calls.
    if (TThreadTaskWebSvcQueue* queue = TThreadTaskWebSvcQueue::Current())
        return queue;
    return main;
}

// Record changes of the save run happen on the main thread, where the
// window reads the records.
void onMain(const TThreadProc& proc)
{
    // The callers' procs write to local variables by reference and the next statements read them,
    // so the proc must have run by the time this returns.
    TThreadTaskQueueWithoutThread::MainThreadSynchro(proc);
}

std::unique_ptr<Adresse2> copyOf(const Adresse2& address)
{
    // The copy is a record of its own that keeps the id and type of the source; the caller owns
    // it.
    auto copy = std::make_unique<Adresse2>();
    TCtrlPopupMyAccount::CopyAddress(address, *copy);
    return copy;
}

} // namespace

// ---- TAddressAction ---------------------------------------------------------------

TAddressAction::TAddressAction(Adresse2* address, int tagId, TAddressActionOp action)
    : TagId(tagId), Addr(address), Action(action)
{
    // copyOfTag answers null for a tag it does not know, and this is where such a tag is stopped,
    // so an action starts out with an address.
    if (address == nullptr)
        throw EappBase(QStringLiteral("TAddressAction.Create(") + QString::number(tagId) + QStringLiteral("): Address id not found"));
    // Only a new address belongs to its action. For the other kinds Addr points into the window's
    // copies, which must outlive the action's use of it.
    if (action == aao_new)
        fOwned.reset(address);
}

TAddressAction::~TAddressAction() = default;

// A new address stays new after an edit: the server does not have it yet, and its creation sends
// the edited fields anyway. Any other state becomes an update.
void TAddressAction::Updated()
{
    if (Action != aao_new)
        Action = aao_update;
}

// Hands the new address to the caller and leaves Addr pointing at the same object, so Addr is good
// only as long as the new owner keeps it. Null for actions that were not created as new.
std::unique_ptr<Adresse2> TAddressAction::TakeAddress()
{
    return std::move(fOwned);
}

// ---- form -------------------------------------------------------------------------

void TCtrlPopupMyAccount::BuildForm(QWidget* panel)
{
    // The panel outlives the popup, so the form is built once per panel and found again by its
    // name on later openings.
    if (panel->findChild<QGroupBox*>(QStringLiteral("GroupBoxMyAccount")) != nullptr)
        return;
    auto* center = new QGridLayout(panel);
    center->setContentsMargins(10, 20, 10, 20);
    auto* box = new QGroupBox(panel);
    box->setObjectName(QStringLiteral("GroupBoxMyAccount"));
    platform::setStyleLookup(box, QStringLiteral("MyAccountBoxStyle"));
    box->setFixedSize(ReferenceWidth, ReferenceHeight);
    center->addWidget(box, 0, 0, Qt::AlignCenter);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* content = new QWidget(box);
    content->setObjectName(QStringLiteral("LayoutMyAccount"));
    platform::setStyleLookup(content, QStringLiteral("MyAccountContent"));
    // The grid stays empty here; addrCtrlPlace puts the widgets into it at each opening, because
    // the row order depends on the shop's country.
    auto* grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("GridMyAccount"));
    grid->setContentsMargins(24, 52, 24, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    // The two helpers create widgets under the content with their name and look but without a
    // place in the grid. The names matter: the constructor finds the parts through them.
    const auto label = [content](const QString& name) {
        auto* l = new QLabel(content);
        l->setObjectName(name);
        platform::setStyleLookup(l, QStringLiteral("lblFieldStyle"));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    const auto edit = [content](const QString& name) {
        auto* e = new QLineEdit(content);
        e->setObjectName(name);
        platform::setStyleLookup(e, QStringLiteral("editFieldStyle"));
        e->setFixedHeight(RowHeight - 4);
        return e;
    };
    auto* civility = new QComboBox(content);
    civility->setObjectName(QStringLiteral("ComboBoxPopupMyAccountCivility"));
    label(QStringLiteral("LabelPopupMyAccountCivility"));
    for (const char* name : {"LastName", "FirstName", "Email"}) {
        label(QStringLiteral("LabelPopupMyAccount") + QLatin1String(name));
        edit(QStringLiteral("EditPopupMyAccount") + QLatin1String(name));
    }
    auto* addresses = new QComboBox(content);
    addresses->setObjectName(QStringLiteral("ComboBoxPopupMyAccountAddresses"));
    label(QStringLiteral("LabelPopupMyAccountAddresses"));
    auto* add = new QPushButton(QStringLiteral("+"), content);
    add->setObjectName(QStringLiteral("ButtonPopupMyAccountAdd"));
    platform::setStyleLookup(add, QStringLiteral("MyAccountAddButton"));
    add->setFixedSize(RowHeight, RowHeight - 4);
    auto* adding = label(QStringLiteral("LabelPopupMyAccountAddAddress"));
    // Replaces the ordinary label look that the helper has just set.
    platform::setStyleLookup(adding, QStringLiteral("MyAccountAddingLabel"));
    // These endings must equal the name entries of fAddr, from which the constructor composes the
    // names it looks for; a missing one makes it throw.
    for (const char* name : {"Street", "Address1", "Address2", "PostCode", "PostBox", "City", "Country", "Label", "Phone",
                             "Recipient"}) {
        label(QStringLiteral("LabelPopupMyAccount") + QLatin1String(name));
        edit(QStringLiteral("EditPopupMyAccount") + QLatin1String(name));
    }
    auto* billing = new QCheckBox(content);
    billing->setObjectName(QStringLiteral("CheckBoxPopupMyAccountBillingDifferent"));
    column->addWidget(content, 1);

    // The buttons sit in a bar of their own so that OnPopupResize can scale them apart from the
    // fields.
    auto* bar = new QWidget(box);
    bar->setObjectName(QStringLiteral("LayoutButtonMyAccount"));
    bar->setFixedHeight(ButtonRowHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(12);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), bar);
    cancel->setObjectName(QStringLiteral("ButtonPanelPopupMyAccountCancel"));
    platform::setStyleLookup(cancel, QStringLiteral("BackBtnPrevious"));
    row->addWidget(cancel);
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), bar);
    ok->setObjectName(QStringLiteral("ButtonPanelPopupMyAccount"));
    platform::setStyleLookup(ok, QStringLiteral("BackBtnNext"));
    row->addWidget(ok);
    column->addWidget(bar);
    panel->hide();
}

std::shared_ptr<TCtrlPopupMyAccount> TCtrlPopupMyAccount::Open(IMainFrame* main, bool readOnly)
{
    // A main frame that is null or no widget ends in the same error as a window without the panel.
    auto* window = dynamic_cast<QWidget*>(main);
    QWidget* panel = window != nullptr ? window->findChild<QWidget*>(QStringLiteral("PanelPopupMyAccount")) : nullptr;
    if (panel == nullptr)
        throw EappBase(QStringLiteral("TCtrlPopupMyAccount.Open: no panel PanelPopupMyAccount"));
    // The account comes with the shop's common information.
    if (main->GetWebSvcConsumerFull() == nullptr)
        throw EUser(ltxtConnectionToAppServerNotAvailablePleaseConnect);
    // The form has to exist before the popup is created, because the constructor throws when a
    // part is missing.
    BuildForm(panel);
    auto popup = ctrlCreate<TCtrlPopupMyAccount>(main, panel, readOnly);
    main->popupAdd(popup->AsPopup());
    return popup;
}

TCtrlPopupMyAccount::TCtrlPopupMyAccount(IMainFrame* mainFrame, QWidget* backgroundPanel, bool readOnly)
    : TCtrlPopupHard(mainFrame, backgroundPanel), fReadOnly(readOnly)
{
    fOriginalWidth = ReferenceWidth;
    fOriginalHeight = ReferenceHeight;
    // Finds a part by its name at any depth of the panel and throws if there is none, so the casts
    // below are given an existing widget.
    const auto part = [backgroundPanel](const QString& name) {
        auto* widget = backgroundPanel->findChild<QWidget*>(name);
        if (widget == nullptr)
            throw EappBase(QStringLiteral("TCtrlPopupMyAccount: no component ") + name);
        return widget;
    };
    GroupBoxMyAccount = qobject_cast<QGroupBox*>(part(QStringLiteral("GroupBoxMyAccount")));
    LayoutMyAccount = part(QStringLiteral("LayoutMyAccount"));
    fGrid = qobject_cast<QGridLayout*>(LayoutMyAccount->layout());
    LayoutButtonMyAccount = part(QStringLiteral("LayoutButtonMyAccount"));
    ButtonPanelPopupMyAccount = qobject_cast<QPushButton*>(part(QStringLiteral("ButtonPanelPopupMyAccount")));
    ButtonPanelPopupMyAccountCancel = qobject_cast<QPushButton*>(part(QStringLiteral("ButtonPanelPopupMyAccountCancel")));
    ComboBoxPopupMyAccountCivility = qobject_cast<QComboBox*>(part(QStringLiteral("ComboBoxPopupMyAccountCivility")));
    LabelPopupMyAccountCivility = qobject_cast<QLabel*>(part(QStringLiteral("LabelPopupMyAccountCivility")));
    EditPopupMyAccountLastName = qobject_cast<QLineEdit*>(part(QStringLiteral("EditPopupMyAccountLastName")));
    LabelPopupMyAccountLastName = qobject_cast<QLabel*>(part(QStringLiteral("LabelPopupMyAccountLastName")));
    EditPopupMyAccountFirstName = qobject_cast<QLineEdit*>(part(QStringLiteral("EditPopupMyAccountFirstName")));
    LabelPopupMyAccountFirstName = qobject_cast<QLabel*>(part(QStringLiteral("LabelPopupMyAccountFirstName")));
    EditPopupMyAccountEmail = qobject_cast<QLineEdit*>(part(QStringLiteral("EditPopupMyAccountEmail")));
    LabelPopupMyAccountEmail = qobject_cast<QLabel*>(part(QStringLiteral("LabelPopupMyAccountEmail")));
    ComboBoxPopupMyAccountAddresses = qobject_cast<QComboBox*>(part(QStringLiteral("ComboBoxPopupMyAccountAddresses")));
    LabelPopupMyAccountAddresses = qobject_cast<QLabel*>(part(QStringLiteral("LabelPopupMyAccountAddresses")));
    ButtonPopupMyAccountAdd = qobject_cast<QPushButton*>(part(QStringLiteral("ButtonPopupMyAccountAdd")));
    CheckBoxPopupMyAccountBillingDifferent =
        qobject_cast<QCheckBox*>(part(QStringLiteral("CheckBoxPopupMyAccountBillingDifferent")));
    LabelPopupMyAccountAddAddress = qobject_cast<QLabel*>(part(QStringLiteral("LabelPopupMyAccountAddAddress")));
    for (TAddrField& field : fAddr) {
        field.label = qobject_cast<QLabel*>(part(QStringLiteral("LabelPopupMyAccount") + QLatin1String(field.name)));
        field.edit = qobject_cast<QLineEdit*>(part(QStringLiteral("EditPopupMyAccount") + QLatin1String(field.name)));
    }
    // Home and billing stay null when the shop knows no such address; the rest of the window reads
    // that as "there is none".
    if (Adresse2* home = mainFrame->GetWebSvcAddressHome())
        fAddressHomeCopy = copyOf(*home);
    // A billing address that is the main address under the same id is not copied. With home 12 and
    // invoice 12 the billing box starts clear; with invoice 15 a copy is made and OnOpen ticks the
    // box. An id of 0 does not count as a match.
    Adresse2* invoice = mainFrame->GetWebSvcAddressInvoice();
    if (invoice != nullptr && !(fAddressHomeCopy && invoice->Id() != 0 && invoice->Id() == fAddressHomeCopy->Id()))
        fAddressBillingCopy = copyOf(*invoice);
}

TCtrlPopupMyAccount::~TCtrlPopupMyAccount() = default;

// Used in both directions: to make the working copies, and to bring a saved copy back into the
// shop's record. A field left out here would be lost on the way, in either direction.
void TCtrlPopupMyAccount::CopyAddress(const Adresse2& from, Adresse2& to)
{
    to.SetRue(from.Rue());
    to.SetComplementAdresse1(from.ComplementAdresse1());
    to.SetComplementAdresse2(from.ComplementAdresse2());
    to.SetCodePostal(from.CodePostal());
    to.SetBoitePostale(from.BoitePostale());
    to.SetVille(from.Ville());
    to.SetPays(from.Pays());
    to.SetLibelle(from.Libelle());
    to.SetTelephone(from.Telephone());
    to.SetIdentite(from.Identite());
    to.SetType_(from.Type_());
    to.SetId(from.Id());
}

// ---- opening and closing ----------------------------------------------------------

void TCtrlPopupMyAccount::translate()
{
    // The OK button is not among these texts, because its caption changes between OK and Add with
    // the state of the window.
    GroupBoxMyAccount->setTitle(ltxtMyAccount.Text());
    LabelPopupMyAccountCivility->setText(ltxtAccGender.Text());
    LabelPopupMyAccountLastName->setText(ltxtAccLastName.Text());
    LabelPopupMyAccountFirstName->setText(ltxtAccFirstName.Text());
    LabelPopupMyAccountEmail->setText(ltxtAccEmail.Text());
    LabelPopupMyAccountAddresses->setText(ltxtAccAddresses.Text());
    LabelPopupMyAccountAddAddress->setText(ltxtAccAddingAddress.Text());
    CheckBoxPopupMyAccountBillingDifferent->setText(ltxtAccBillingDifferent.Text());
    // Entry i is the caption of fAddr[i], so this order must follow that of TAddrFieldIdx; the
    // address title stands at afLabel.
    const TLangText* texts[afCount] = {&ltxtAccStreet, &ltxtAccAddress1, &ltxtAccAddress2, &ltxtAccPostCode,
                                       &ltxtAccPostBox, &ltxtAccCity,    &ltxtAccCountry,  &ltxtAccTitle,
                                       &ltxtAccPhone,   &ltxtAccRecipient};
    for (int i = 0; i < afCount; ++i)
        fAddr[i].label->setText(texts[i]->Text());
    ButtonPanelPopupMyAccountCancel->setText(ltxtCancel.Text());
}

void TCtrlPopupMyAccount::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    translate();
    addrCtrlPlace();
    ButtonPanelPopupMyAccount->setText(ltxtOK.Text());
    // A read-only window shows the same data but offers neither saving nor adding, and the billing
    // box cannot be changed.
    ButtonPanelPopupMyAccount->setVisible(!fReadOnly);
    ButtonPopupMyAccountAdd->setVisible(!fReadOnly);
    CheckBoxPopupMyAccountBillingDifferent->setEnabled(!fReadOnly);
    GroupBoxMyAccount->setEnabled(true);
    fOpInProgress = pma_noop;

    Consommateur2* consumer = mainFrame->GetWebSvcConsumerFull();
    missRuleApply();
    // Three entries mean that missRuleApply has offered "Miss".
    const bool withMiss = ComboBoxPopupMyAccountCivility->count() == 3;
    // The civility counts from 1: Mrs, Mr, Miss. Where Miss is not offered, a stored 3 becomes 1
    // in the record itself, so that the list has an entry to show for it.
    if (consumer != nullptr && !withMiss && consumer->Civilite() == 3)
        consumer->SetCivilite(1);
    {
        const QSignalBlocker block(ComboBoxPopupMyAccountCivility);
        const int civility = consumer != nullptr ? consumer->Civilite() : 0;
        // Entry 0 stands for civility 1. A value outside the list, such as 0 for a missing
        // consumer, selects nothing.
        ComboBoxPopupMyAccountCivility->setCurrentIndex(civility >= 1 && civility <= ComboBoxPopupMyAccountCivility->count()
                                                            ? civility - 1
                                                            : -1);
    }
    {
        const QSignalBlocker block(CheckBoxPopupMyAccountBillingDifferent);
        // The box starts clear with its signal blocked; it is ticked further down, once the
        // handlers are bound and the address list is filled.
        CheckBoxPopupMyAccountBillingDifferent->setChecked(false);
        CheckBoxPopupMyAccountBillingDifferent->show();
    }
    copyAddressList();
    EditPopupMyAccountLastName->setText(consumer != nullptr ? consumer->Nom() : QString());
    EditPopupMyAccountFirstName->setText(consumer != nullptr ? consumer->Prenom() : QString());
    EditPopupMyAccountEmail->setText(consumer != nullptr ? consumer->Email() : QString());
    fillAddressCombo();
    ComboBoxPopupMyAccountAddresses->show();
    LabelPopupMyAccountAddresses->show();
    LabelPopupMyAccountAddAddress->hide();
    // Bound after the fields and lists are filled, so that the filling does not run the handlers,
    // and before the billing box is ticked, which needs its handler.
    bindHandlers();
    unCheckFields();
    if (ComboBoxPopupMyAccountAddresses->count() == 0) {
        // With no address there is nothing to type into: the fields stay disabled until the add
        // button starts a new address.
        clearAddressFields();
        setAddressFieldsEnabled(false);
        ButtonPopupMyAccountAdd->setVisible(!fReadOnly);
    } else {
        setAddressFieldsEnabled(true);
        // Ticking the box runs its handler, which puts the billing entry into the list at position
        // 1 and shows it.
        if (fAddressBillingCopy)
            CheckBoxPopupMyAccountBillingDifferent->setChecked(true);
        // Counted after the billing entry went in: with a main, a billing and two delivery
        // addresses this selects index 3, the last delivery address.
        selectIndex(ComboBoxPopupMyAccountAddresses->count() - 1);
    }
    // Cleared last, so that nothing done while opening counts as an edit by the customer.
    fModifyConsumer = false;
    fModifyAddress = false;
}

void TCtrlPopupMyAccount::OnClose()
{
    // A save still running compares this number with the one it was started with, and from now on
    // leaves the window alone.
    ++fGeneration;
    // The save task is not waited for (it may itself wait for this thread):
    // it runs to its end and only the window's records follow it.
    while (isWaiting())
        waitEnd();
    unbindHandlers();
    // The pointer refers to an action in the list; dropping it ends the link between the fields
    // and that address.
    fCurrentAddress = nullptr;
    TCtrlPopupHard::OnClose();
}

void TCtrlPopupMyAccount::OnWaitStart()
{
    // The whole box is disabled, buttons included, so the customer cannot change fields or the
    // address actions while the save is working on them.
    GroupBoxMyAccount->setEnabled(false);
}

void TCtrlPopupMyAccount::OnWaitEnd()
{
    GroupBoxMyAccount->setEnabled(true);
}

void TCtrlPopupMyAccount::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupHard::OnPopupResize(mainWindow);
    // Read after the base class has handled the new size, as the bar's scale follows the resulting
    // width of the box.
    const int width = GroupBoxMyAccount->width();
    const double barScale = width < ButtonRowReference ? double(width) / ButtonRowReference : 1.0;
    // Applied only when the scale differs from the one in force, so a resize that leaves it at 1.0
    // costs nothing.
    if (platform::appliedScale(LayoutButtonMyAccount) != barScale) {
        platform::applyScale(LayoutButtonMyAccount, barScale);
        // Computed from the unscaled constant, not from the current height, so that repeated
        // resizes do not add up.
        LayoutButtonMyAccount->setFixedHeight(platform::scaledSize(QSize(0, ButtonRowHeight), barScale).height());
    }
}

void TCtrlPopupMyAccount::bindHandlers()
{
    // Drops earlier connections first, so that binding twice does not run a handler twice.
    unbindHandlers();
    // Connects a signal to a handler without parameters and keeps the connection for
    // unbindHandlers. An exception from the handler is dealt with by guarded under the given
    // context name. The shared pointer keeps the window alive to the end of the handler, which may
    // close it.
    const auto on = [this](auto* sender, auto signal, const char* context, void (TCtrlPopupMyAccount::*handler)()) {
        fHandlers.push_back(connect(sender, signal, this, [this, context, handler]() {
            guarded(context, [this, handler]() {
                std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
                (this->*handler)();
            });
        }));
    };
    on(ComboBoxPopupMyAccountAddresses, &QComboBox::currentIndexChanged,
       "TCtrlPopupMyAccount.ComboBoxPopupMyAccountAddressesChange", &TCtrlPopupMyAccount::ComboBoxPopupMyAccountAddressesChange);
    on(ButtonPanelPopupMyAccountCancel, &QPushButton::clicked, "TCtrlPopupMyAccount.ButtonPopupCancelClick",
       &TCtrlPopupMyAccount::ButtonPopupCancelClick);
    on(ButtonPanelPopupMyAccount, &QPushButton::clicked, "TCtrlPopupMyAccount.ButtonPopupSaveClick",
       &TCtrlPopupMyAccount::ButtonPopupSaveClick);
    on(CheckBoxPopupMyAccountBillingDifferent, &QCheckBox::toggled,
       "TCtrlPopupMyAccount.CheckBoxPopupMyAccountBillingDifferentChange",
       &TCtrlPopupMyAccount::CheckBoxPopupMyAccountBillingDifferentChange);
    on(ButtonPopupMyAccountAdd, &QPushButton::clicked, "TCtrlPopupMyAccount.ButtonPopupMyAccountAddClick",
       &TCtrlPopupMyAccount::ButtonPopupMyAccountAddClick);
    // textEdited comes from typing and not from setText, so showing another address does not count
    // as a change.
    for (TAddrField& field : fAddr)
        fHandlers.push_back(connect(field.edit, &QLineEdit::textEdited, this, [this]() { fModifyAddress = true; }));
    for (QLineEdit* edit : {EditPopupMyAccountLastName, EditPopupMyAccountFirstName, EditPopupMyAccountEmail})
        fHandlers.push_back(connect(edit, &QLineEdit::textEdited, this, [this]() { fModifyConsumer = true; }));
    // activated likewise reports a choice by the user and not an index set by the code.
    fHandlers.push_back(
        connect(ComboBoxPopupMyAccountCivility, &QComboBox::activated, this, [this]() { fModifyConsumer = true; }));
}

void TCtrlPopupMyAccount::unbindHandlers()
{
    for (const QMetaObject::Connection& connection : fHandlers)
        disconnect(connection);
    // The empty list also tells selectIndex that no handler is bound.
    fHandlers.clear();
}

// "Miss" is offered only where the language tells it from "Mrs".
void TCtrlPopupMyAccount::missRuleApply()
{
    const QSignalBlocker block(ComboBoxPopupMyAccountCivility);
    ComboBoxPopupMyAccountCivility->clear();
    // The order is fixed by the civility numbers: index 0 is saved as 1, index 1 as 2, and index
    // 2, if present, as 3.
    ComboBoxPopupMyAccountCivility->addItem(ltxtCivMrs.Text(), QStringLiteral("ListBoxPopupMyAccountMrs"));
    ComboBoxPopupMyAccountCivility->addItem(ltxtCivMr.Text(), QStringLiteral("ListBoxPopupMyAccountMr"));
    const QString miss = ltxtCivMiss.Text();
    if (!miss.isEmpty() && miss != ltxtCivMrs.Text())
        ComboBoxPopupMyAccountCivility->addItem(miss, QStringLiteral("ListBoxPopupMyAccountMiss"));
}

// Adds copies of the delivery addresses that the window does not hold yet. With a main address 4
// and delivery ids 4, 7 and 7, the list gains one copy, of 7: the first is already held as the
// main address and the second 7 is known by then.
void TCtrlPopupMyAccount::copyAddressList()
{
    TAdresseList* delivery = fMain->GetWebSvcAddressesDelivery();
    // Without a delivery list the window goes on with the main and billing addresses alone.
    if (delivery == nullptr)
        return;
    for (int i = 0; i < delivery->Count(); ++i) {
        const Adresse2* address = delivery->GetItem(i);
        if (address == nullptr)
            continue;
        const int id = address->Id();
        const bool known = std::any_of(fAddressList.begin(), fAddressList.end(),
                                       [id](const std::unique_ptr<Adresse2>& a) { return a->Id() == id; });
        if (known || (fAddressHomeCopy && fAddressHomeCopy->Id() == id) ||
            (fAddressBillingCopy && fAddressBillingCopy->Id() == id))
            continue;
        fAddressList.push_back(copyOf(*address));
    }
}

void TCtrlPopupMyAccount::fillAddressCombo()
{
    const QSignalBlocker block(ComboBoxPopupMyAccountAddresses);
    ComboBoxPopupMyAccountAddresses->clear();
    // The item data is the tag by which actions and copies are found: TagMain for the main address
    // and the id for a delivery address. The billing entry is left to the handler of the billing
    // box.
    if (fAddressHomeCopy)
        ComboBoxPopupMyAccountAddresses->addItem(ltxtMainAddress.Text(), TagMain);
    int number = 0;
    for (const std::unique_ptr<Adresse2>& address : fAddressList) {
        // Counts titled addresses too, so an untitled third one is listed as "3".
        ++number;
        const QString caption = address->Libelle().trimmed();
        ComboBoxPopupMyAccountAddresses->addItem(caption.isEmpty() ? QString::number(number) : caption, address->Id());
    }
    // A combo box selects the first item added to it; undoing that makes the later selectIndex a
    // real change, also for index 0.
    ComboBoxPopupMyAccountAddresses->setCurrentIndex(-1);
}

// ---- fields -----------------------------------------------------------------------

void TCtrlPopupMyAccount::unCheckFields()
{
    // Puts back the neutral look without checking anything, so that a form just emptied for a new
    // address does not show its empty fields as wrong.
    const auto clear = [](QLabel* label, QWidget* edit) {
        platform::setStyleLookup(label, QStringLiteral("lblFieldStyle"));
        platform::setStyleLookup(edit, QStringLiteral("editFieldStyle"));
    };
    clear(LabelPopupMyAccountLastName, EditPopupMyAccountLastName);
    clear(LabelPopupMyAccountFirstName, EditPopupMyAccountFirstName);
    clear(LabelPopupMyAccountEmail, EditPopupMyAccountEmail);
    for (TAddrField& field : fAddr)
        clear(field.label, field.edit);
}

bool TCtrlPopupMyAccount::checkFields(bool customerOnly)
{
    // The checks below add up to one result, read through fieldCheckOk, so the previous one is
    // cleared first. The result stays readable after the return, and the save click makes use of
    // that.
    fieldCheckClear();
    fieldCheck(LabelPopupMyAccountLastName, EditPopupMyAccountLastName, 50, 1, QString(), true);
    fieldCheck(LabelPopupMyAccountFirstName, EditPopupMyAccountFirstName, 50, 1, QString(), true);
    fieldCheck(LabelPopupMyAccountEmail, EditPopupMyAccountEmail, 50, 1, kEmailPattern, true);
    // Stops before the address rules, for a save that concerns the customer's own data, or when no
    // address exists.
    if (customerOnly)
        return fieldCheckOk();
    const bool japan = fMain->isJapanAddressStyle();
    // A minimum of 0 makes a field optional: the post code needs 1 to 20 characters, while the
    // phone may be empty or hold up to 20.
    const struct {
        TAddrFieldIdx field;
        int minLen;
        int maxLen;
    } rules[] = {{afStreet, 1, 38},   {afAddress1, 0, 38}, {afAddress2, 0, 38}, {afPostBox, 0, 38},
                 {afPostCode, 1, 20}, {afCity, 1, 32},     {afCountry, 1, 38},  {afLabel, 1, 30},
                 {afRecipient, 1, 38}, {afPhone, 0, 20}};
    for (const auto& rule : rules) {
        // The Japanese layout has no country row: nothing to ask there.
        if (rule.field == afCountry && japan)
            continue;
        // fieldCheck takes the maximum length before the minimum, the reverse of the table's
        // columns.
        fieldCheck(fAddr[rule.field].label, fAddr[rule.field].edit, rule.maxLen, rule.minLen, QString(), true);
    }
    return fieldCheckOk();
}

// The rows: names and e-mail, the address list, the title and recipient,
// then the postal rows in the order of the shop's country (the Japanese
// layout starts with the post code and has no country row) and the phone;
// the billing box comes last.
void TCtrlPopupMyAccount::addrCtrlPlace()
{
    // The layout's items go; the widgets stay and are placed again.
    for (int i = fGrid->count() - 1; i >= 0; --i)
        delete fGrid->takeAt(i);
    int row = 0;
    int tab = 0;
    QWidget* previous = nullptr;
    // Links the widgets in the order they are placed, so the tab key follows the rows of either
    // layout.
    const auto chain = [&](QWidget* widget) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
        ++tab;
    };
    // Label in the first column, field over the other two; the address list is placed by hand
    // because the add button takes its third column.
    const auto place = [&](QLabel* label, QWidget* edit) {
        fGrid->addWidget(label, row, 0);
        fGrid->addWidget(edit, row, 1, 1, 2);
        fGrid->setRowMinimumHeight(row, RowHeight);
        chain(edit);
        ++row;
    };
    place(LabelPopupMyAccountCivility, ComboBoxPopupMyAccountCivility);
    place(LabelPopupMyAccountLastName, EditPopupMyAccountLastName);
    place(LabelPopupMyAccountFirstName, EditPopupMyAccountFirstName);
    place(LabelPopupMyAccountEmail, EditPopupMyAccountEmail);
    fGrid->addWidget(LabelPopupMyAccountAddresses, row, 0);
    fGrid->addWidget(ComboBoxPopupMyAccountAddresses, row, 1);
    // Shares its cell with the address list. startAdding and endAdding show one and hide the
    // other, so both never appear together.
    fGrid->addWidget(LabelPopupMyAccountAddAddress, row, 1);
    fGrid->addWidget(ButtonPopupMyAccountAdd, row, 2);
    fGrid->setRowMinimumHeight(row, RowHeight + 8);
    chain(ComboBoxPopupMyAccountAddresses);
    chain(ButtonPopupMyAccountAdd);
    ++row;
    place(fAddr[afLabel].label, fAddr[afLabel].edit);
    place(fAddr[afRecipient].label, fAddr[afRecipient].edit);
    const bool japan = fMain->isJapanAddressStyle();
    const TAddrFieldIdx usual[] = {afStreet, afAddress1, afAddress2, afPostBox, afPostCode, afCity, afCountry};
    // The country is missing here, so in the Japanese layout its widgets have no cell; they are
    // hidden below, as they would otherwise float over the form.
    const TAddrFieldIdx japanese[] = {afPostCode, afCity, afStreet, afAddress1, afAddress2, afPostBox};
    if (japan)
        for (TAddrFieldIdx field : japanese)
            place(fAddr[field].label, fAddr[field].edit);
    else
        for (TAddrFieldIdx field : usual)
            place(fAddr[field].label, fAddr[field].edit);
    fAddr[afCountry].label->setVisible(!japan);
    fAddr[afCountry].edit->setVisible(!japan);
    place(fAddr[afPhone].label, fAddr[afPhone].edit);
    fGrid->addWidget(CheckBoxPopupMyAccountBillingDifferent, row, 0, 1, 3);
    chain(CheckBoxPopupMyAccountBillingDifferent);
    ++row;
    // The empty row after the last takes the spare height, which keeps the rows above together at
    // the top.
    fGrid->setRowStretch(row, 1);
}

void TCtrlPopupMyAccount::showAddress(const Adresse2* address)
{
    // setText does not raise textEdited, so fModifyAddress stays as it was. The address must not
    // be null, which the TAddressAction constructor sees to.
    fAddr[afStreet].edit->setText(address->Rue());
    fAddr[afAddress1].edit->setText(address->ComplementAdresse1());
    fAddr[afAddress2].edit->setText(address->ComplementAdresse2());
    fAddr[afPostCode].edit->setText(address->CodePostal());
    fAddr[afPostBox].edit->setText(address->BoitePostale());
    fAddr[afCity].edit->setText(address->Ville());
    fAddr[afCountry].edit->setText(address->Pays());
    fAddr[afLabel].edit->setText(address->Libelle());
    fAddr[afPhone].edit->setText(address->Telephone());
    fAddr[afRecipient].edit->setText(address->Identite());
}

void TCtrlPopupMyAccount::readAddress(Adresse2& address) const
{
    // The counterpart of showAddress. Id and type have no field and are not touched, so an edited
    // address keeps its identity on the server.
    address.SetRue(fAddr[afStreet].edit->text());
    address.SetComplementAdresse1(fAddr[afAddress1].edit->text());
    address.SetComplementAdresse2(fAddr[afAddress2].edit->text());
    address.SetCodePostal(fAddr[afPostCode].edit->text());
    address.SetBoitePostale(fAddr[afPostBox].edit->text());
    address.SetVille(fAddr[afCity].edit->text());
    address.SetPays(fAddr[afCountry].edit->text());
    address.SetLibelle(fAddr[afLabel].edit->text());
    address.SetTelephone(fAddr[afPhone].edit->text());
    address.SetIdentite(fAddr[afRecipient].edit->text());
}

void TCtrlPopupMyAccount::clearAddressFields()
{
    for (TAddrField& field : fAddr)
        field.edit->clear();
}

void TCtrlPopupMyAccount::setAddressFieldsEnabled(bool enabled)
{
    // Read-only wins over the request, so callers can ask for enabled fields without testing it.
    for (TAddrField& field : fAddr)
        field.edit->setEnabled(enabled && !fReadOnly);
}

// ---- addresses --------------------------------------------------------------------

int TCtrlPopupMyAccount::comboIndexOfTag(int tag) const
{
    // Answers -1 when no entry carries the tag; the callers use this to learn whether the billing
    // entry is in the list.
    return ComboBoxPopupMyAccountAddresses->findData(tag);
}

TAddressAction* TCtrlPopupMyAccount::actionOfTag(int tag) const
{
    // Null means that nothing has been noted for the address yet, because it was neither shown nor
    // unticked.
    for (const std::unique_ptr<TAddressAction>& action : fAddressesActions)
        if (action->TagId == tag)
            return action.get();
    return nullptr;
}

Adresse2* TCtrlPopupMyAccount::copyOfTag(int tag) const
{
    if (tag == TagMain)
        return fAddressHomeCopy.get();
    if (tag == TagBilling)
        return fAddressBillingCopy.get();
    // An address just added is not found here: until it is saved it lives in its action, which is
    // why callers look for the action first.
    for (const std::unique_ptr<Adresse2>& address : fAddressList)
        if (address->Id() == tag)
            return address.get();
    return nullptr;
}

// Selects an item and shows it, also when it was already selected.
void TCtrlPopupMyAccount::selectIndex(int index)
{
    if (ComboBoxPopupMyAccountAddresses->currentIndex() == index) {
        ComboBoxPopupMyAccountAddressesChange();
        return;
    }
    // With the handlers bound, the change of index itself runs the handler through its signal.
    ComboBoxPopupMyAccountAddresses->setCurrentIndex(index);
    // Without the handlers bound (opening), show it here.
    if (fHandlers.empty())
        ComboBoxPopupMyAccountAddressesChange();
}

void TCtrlPopupMyAccount::addressModifEnd()
{
    // Brings the typed text into the copy and marks it for an update. Must run while the fields
    // still show the old address; an address merely looked at keeps its state and causes no call
    // to the server.
    if (fModifyAddress && fCurrentAddress != nullptr) {
        fCurrentAddress->Updated();
        readAddress(*fCurrentAddress->Addr);
    }
    fCurrentAddress = nullptr;
    fModifyAddress = false;
}

void TCtrlPopupMyAccount::ComboBoxPopupMyAccountAddressesChange()
{
    // First of all the edits of the address shown so far are kept, because showAddress overwrites
    // the fields.
    addressModifEnd();
    const int index = ComboBoxPopupMyAccountAddresses->currentIndex();
    if (index < 0)
        throw EappBase(QStringLiteral("TCtrlPopupMyAccount.ComboBoxPopupMyAccountAddressesChange: No address selected"));
    const int tag = ComboBoxPopupMyAccountAddresses->itemData(index).toInt();
    TAddressAction* action = actionOfTag(tag);
    if (action == nullptr) {
        // A first visit notes an action that asks for nothing. A later visit finds the same
        // action, and with it the edits made before.
        fAddressesActions.push_back(std::make_unique<TAddressAction>(copyOfTag(tag), tag, aao_noop));
        action = fAddressesActions.back().get();
    }
    showAddress(action->Addr);
    fCurrentAddress = action;
    fModifyAddress = false;
    // Marks faulty fields at once, and leaves the result that the save click reads through
    // fieldCheckOk.
    checkFields(false);
}

void TCtrlPopupMyAccount::startAdding()
{
    // Keeps pending edits and clears fCurrentAddress, so that what is typed next is not written
    // into the address shown before.
    addressModifEnd();
    setAddressFieldsEnabled(true);
    clearAddressFields();
    // The country field is hidden in this layout and its check is skipped, so the value is
    // supplied here.
    if (fMain->isJapanAddressStyle())
        fAddr[afCountry].edit->setText(QStringLiteral("JAPAN"));
    ButtonPopupMyAccountAdd->hide();
    ComboBoxPopupMyAccountAddresses->hide();
    CheckBoxPopupMyAccountBillingDifferent->hide();
    LabelPopupMyAccountAddAddress->show();
    // The OK button now adds the address instead of saving the account; ButtonPopupSaveClick tells
    // the two apart by fOpInProgress.
    ButtonPanelPopupMyAccount->setText(ltxtAdd.Text());
    fOpInProgress = pma_newAddr;
    // Suggests the customer as recipient, last name first; the text can be changed like any other.
    fAddr[afRecipient].edit->setText(EditPopupMyAccountLastName->text() + QLatin1Char(' ') +
                                     EditPopupMyAccountFirstName->text());
    unCheckFields();
    fAddr[afLabel].edit->setFocus();
}

void TCtrlPopupMyAccount::endAdding()
{
    // Restores the controls and the state only. What is shown next differs between adding and
    // cancelling, so the callers select it.
    ComboBoxPopupMyAccountAddresses->show();
    ButtonPopupMyAccountAdd->setVisible(!fReadOnly);
    LabelPopupMyAccountAddAddress->hide();
    ButtonPanelPopupMyAccount->setText(ltxtOK.Text());
    CheckBoxPopupMyAccountBillingDifferent->show();
    fOpInProgress = pma_noop;
}

void TCtrlPopupMyAccount::ButtonPopupMyAccountAddClick()
{
    startAdding();
}

void TCtrlPopupMyAccount::CheckBoxPopupMyAccountBillingDifferentChange()
{
    // Edits of the address on screen are kept before the list changes under it.
    addressModifEnd();
    if (ComboBoxPopupMyAccountAddresses->count() == 0)
        return;
    if (CheckBoxPopupMyAccountBillingDifferent->isChecked()) {
        if (fOpInProgress != pma_noop)
            throw EappBase(QStringLiteral("TCtrlPopupMyAccount.CheckBoxPopupMyAccountBillingDifferentChange: invalid context"));
        if (comboIndexOfTag(TagBilling) < 0) {
            // Blocked, since the insertion shifts the selected entry and would otherwise run the
            // change handler. Position 1 is right after the main address.
            const QSignalBlocker block(ComboBoxPopupMyAccountAddresses);
            ComboBoxPopupMyAccountAddresses->insertItem(1, ltxtInvoicingAddress.Text(), TagBilling);
        }
        // Ticked without any billing address to show: the customer is asked to enter one.
        if (!fAddressBillingCopy && actionOfTag(TagBilling) == nullptr) {
            startAdding();
            // Set after startAdding, which has just marked the state as an ordinary new address.
            fOpInProgress = pma_newAddrBilling;
            fAddr[afLabel].edit->setText(ltxtInvoicing.Text());
            return;
        }
        selectIndex(1);
        // Unticked and ticked again before saving: the pending delete turns into an update, so the
        // address stays.
        if (TAddressAction* action = actionOfTag(TagBilling); action != nullptr && action->Action == aao_delete)
            action->Action = aao_update;
        return;
    }
    if (fOpInProgress == pma_newAddr)
        throw EappBase(QStringLiteral("TCtrlPopupMyAccount.CheckBoxPopupMyAccountBillingDifferentChange: invalid context(2)"));
    const int index = comboIndexOfTag(TagBilling);
    if (index < 0)
        return;
    {
        const QSignalBlocker block(ComboBoxPopupMyAccountAddresses);
        ComboBoxPopupMyAccountAddresses->removeItem(index);
        // No selection remains after the removal, so the selectIndex(0) below is a change and
        // shows the first address.
        ComboBoxPopupMyAccountAddresses->setCurrentIndex(-1);
    }
    for (auto it = fAddressesActions.begin(); it != fAddressesActions.end(); ++it) {
        if ((*it)->TagId != TagBilling)
            continue;
        // A billing address entered but not yet saved is unknown to the server, so it is dropped
        // together with its action. A stored one is marked for deletion and goes when the account
        // is saved.
        if ((*it)->Action == aao_new) {
            if (fCurrentAddress == it->get())
                fCurrentAddress = nullptr;
            fAddressesActions.erase(it);
        } else {
            (*it)->Action = aao_delete;
        }
        // Leaves the loop at once, as the iterator is no longer valid after erase.
        break;
    }
    // A stored billing address that was never shown has no action yet; without this one the save
    // would not learn that it has to go.
    if (actionOfTag(TagBilling) == nullptr && fAddressBillingCopy)
        fAddressesActions.push_back(std::make_unique<TAddressAction>(fAddressBillingCopy.get(), TagBilling, aao_delete));
    // Skipped while a billing address is being cancelled: ButtonPopupCancelClick chooses the
    // address to show itself.
    if (fOpInProgress == pma_noop)
        selectIndex(0);
}

void TCtrlPopupMyAccount::ButtonPopupSaveClick()
{
    // While an address is being added the button only puts it on the list; nothing reaches the
    // server before the next click on OK.
    if (fOpInProgress != pma_noop) {
        if (!checkFields(false))
            return;
        fModifyAddress = false;
        const bool billing = fOpInProgress == pma_newAddrBilling;
        auto address = std::make_unique<Adresse2>();
        readAddress(*address);
        address->SetType_(billing ? QStringLiteral("FACT") : QStringLiteral("LIVR"));
        // A new delivery address gets a temporary tag by counting down, so two additions never
        // share one; saveAsync replaces it with the id from the server. The billing address keeps
        // its fixed tag, and its entry was put in by the box.
        const int tag = billing ? TagBilling : --fTagIDnewLast;
        if (!billing) {
            // An item added to an empty list is selected at once; blocked, so that the handler
            // does not run before the action exists.
            const QSignalBlocker block(ComboBoxPopupMyAccountAddresses);
            const QString caption = address->Libelle().trimmed();
            ComboBoxPopupMyAccountAddresses->addItem(
                caption.isEmpty() ? QString::number(ComboBoxPopupMyAccountAddresses->count()) : caption, tag);
        }
        // release passes the address to the action, which owns it because it is created as new.
        fAddressesActions.push_back(std::make_unique<TAddressAction>(address.release(), tag, aao_new));
        endAdding();
        selectIndex(comboIndexOfTag(tag));
        return;
    }
    if (fModifyConsumer || fModifyAddress) {
        // When no address field was edited, the customer's own data is enough for this first
        // check.
        if (!checkFields(!fModifyAddress))
            return;
    }
    // Every address on screen in turn: the edits of the one shown are kept,
    // and the first that fails its check stays shown.
    for (int i = 0; i < ComboBoxPopupMyAccountAddresses->count(); ++i) {
        {
            // Blocked and followed by a direct call, so that the handler runs exactly once, even
            // for the entry already selected, and its exceptions reach this method.
            const QSignalBlocker block(ComboBoxPopupMyAccountAddresses);
            ComboBoxPopupMyAccountAddresses->setCurrentIndex(i);
        }
        ComboBoxPopupMyAccountAddressesChange();
        if (!fieldCheckOk())
            return;
    }
    // With an empty list the loop has checked nothing, so the customer's fields are checked here.
    if (ComboBoxPopupMyAccountAddresses->count() == 0 && !checkFields(true))
        return;
    // From here on no address counts as being edited, and the worker finds the actions complete.
    addressModifEnd();
    waitStart();
    try {
        // Taken on the main thread before the task is queued, to recognise later whether the
        // window was closed in between.
        const int generation = fGeneration;
        // The queued task does not keep the window alive: if it is gone when the task's turn
        // comes, nothing is saved.
        std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
        fSaveTask = fMain->WebSvcAddCall([self, generation]() {
            if (auto alive = std::static_pointer_cast<TCtrlPopupMyAccount>(self.lock()))
                alive->saveAsync(generation);
        });
    } catch (const std::exception& e) {
        // If the call cannot be queued no task will end the wait, so it is ended here with the
        // error.
        waitEndEx(e);
    }
}

void TCtrlPopupMyAccount::ButtonPopupCancelClick()
{
    if (fOpInProgress == pma_noop) {
        // With no addition under way, cancel closes the window and the edits in the copies are not
        // sent.
        Close();
        return;
    }
    if (fOpInProgress == pma_newAddrBilling)
        CheckBoxPopupMyAccountBillingDifferent->setChecked(false);
    fModifyAddress = false;
    endAdding();
    if (ComboBoxPopupMyAccountAddresses->currentIndex() >= 0) {
        // Shows the address selected before, since the fields still hold the abandoned input.
        selectIndex(ComboBoxPopupMyAccountAddresses->currentIndex());
    } else if (ComboBoxPopupMyAccountAddresses->count() > 0) {
        // After a cancelled billing address nothing is selected, so the first entry is shown.
        selectIndex(0);
    } else {
        clearAddressFields();
        setAddressFieldsEnabled(false);
        unCheckFields();
    }
}

// ---- the save run (web-service worker) ---------------------------------------------

void TCtrlPopupMyAccount::saveAsync(int generation)
{
    // Holds the window for the whole run, and the failure report queued at the end holds it too.
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    // True while the window is open and has not been closed since this save began; a window closed
    // and opened again counts as another one.
    const auto onScreen = [this, generation]() { return fGeneration == generation && IsOpened(); };
    try {
        IMainFrame* frame = webSvcFrame(fMain);
        const std::shared_ptr<IVXTLabService> service = frame->GetWebSvcVXT();
        const Demandeur2* asker = frame->GetWebSvcAsker();
        Consommateur2* consumer = nullptr;
        TShopCommonInfo* common = nullptr;
        std::shared_ptr<TShopInfo> root;
        QString email, lastName, firstName;
        int civility = 0;
        // Widgets and records are read on the main thread, all in one go, so that the values
        // belong together; the worker then uses the local copies.
        onMain([&]() {
            consumer = fMain->GetWebSvcConsumerFull();
            root = fMain->GetWebSvcShopInfo();
            // root is held for the whole run, because common points into it.
            common = root != nullptr && root->CommonLoaded() ? root->Common() : nullptr;
            email = EditPopupMyAccountEmail->text();
            lastName = EditPopupMyAccountLastName->text();
            firstName = EditPopupMyAccountFirstName->text();
            // The reverse of OnOpen: index 0 is saved as 1, and no selection (-1) as 0.
            civility = ComboBoxPopupMyAccountCivility->currentIndex() + 1;
        });
        if (!service || consumer == nullptr || common == nullptr)
            throw EUser(ltxtConnectionToAppServerNotAvailablePleaseConnect);

        // Goes by index because a deletion takes its action out of the list. An action carried out
        // returns to aao_noop, so a second save after a failure does not repeat it.
        for (size_t i = 0; i < fAddressesActions.size(); ++i) {
            TAddressAction* action = fAddressesActions[i].get();
            switch (action->Action) {
            case aao_new: {
                const bool billing = action->TagId == TagBilling;
                // A billing address is created on its own and linked to the customer through the
                // invoice id further down; a delivery address is created directly under the
                // customer.
                const int id = billing ? service->AddAddress(asker, action->Addr)
                                       : service->AddConsumerAddress(asker, consumer->Id(), action->Addr);
                // An id of 0 or less means that the server created nothing; the exception ends the
                // run, and the action remains new.
                if (id <= 0)
                    throw EUser(QStringLiteral("Customer address creation failed"));
                onMain([&]() {
                    // The id goes in first, so that the copies made below carry it.
                    action->Addr->SetId(id);
                    std::unique_ptr<Adresse2> address = action->TakeAddress();
                    if (billing) {
                        consumer->SetAdresseFacturationId(id);
                        // The shop's information gets a copy of its own to keep, and the window
                        // keeps the address itself; neither depends on the other's lifetime.
                        common->SetAddressInvoice(copyOf(*address).release());
                        fAddressBillingCopy = std::move(address);
                        // The new invoice id reaches the server with the customer's record, so the
                        // update after the loop has to run even if no name was edited.
                        fModifyConsumer = true;
                    } else {
                        const int oldTag = action->TagId;
                        // The action and the list entry change together from the temporary tag to
                        // the server's id, so that they still find each other.
                        action->TagId = id;
                        if (TAdresseList* delivery = fMain->GetWebSvcAddressesDelivery())
                            delivery->Add(copyOf(*address));
                        fAddressList.push_back(std::move(address));
                        const int index = comboIndexOfTag(oldTag);
                        if (index >= 0)
                            ComboBoxPopupMyAccountAddresses->setItemData(index, id);
                    }
                    action->Action = aao_noop;
                });
                break;
            }
            case aao_update: {
                // The server is asked first; the shop's own record is changed only after it has
                // accepted the address.
                if (!service->ModifyAddress(asker, action->Addr))
                    throw EUser(QStringLiteral("Customer address update failed"));
                onMain([&]() {
                    Adresse2* target = nullptr;
                    if (action->TagId == TagMain)
                        target = fMain->GetWebSvcAddressHome();
                    else if (action->TagId == TagBilling)
                        target = fMain->GetWebSvcAddressInvoice();
                    else if (TAdresseList* delivery = fMain->GetWebSvcAddressesDelivery())
                        target = delivery->findById(action->TagId);
                    // The record may have gone meanwhile; then the server has the new data and
                    // there is nothing to bring up to date here.
                    if (target != nullptr)
                        CopyAddress(*action->Addr, *target);
                    action->Action = aao_noop;
                });
                break;
            }
            case aao_delete: {
                // Only the billing address is ever marked for deletion. Its id is read now,
                // because the address is released below.
                const int id = action->Addr->Id();
                int previous = 0;
                onMain([&]() {
                    // The customer is unlinked from the address before it is deleted; the old id
                    // is kept so that a refusal can be undone.
                    previous = consumer->AdresseFacturationId();
                    consumer->SetAdresseFacturationId(0);
                });
                if (!service->ModifyConsumer(asker, consumer)) {
                    onMain([&]() { consumer->SetAdresseFacturationId(previous); });
                    throw EUser(QStringLiteral("Customer address delete failed"));
                }
                onMain([&]() { common->SetAddressInvoice(nullptr); });
                // Only an address of its own goes: one that is also the main
                // or a delivery address stays, merely unlinked.
                bool shared = false;
                onMain([&]() {
                    shared = (fAddressHomeCopy && fAddressHomeCopy->Id() == id) ||
                             (fMain->GetWebSvcAddressesDelivery() != nullptr &&
                              fMain->GetWebSvcAddressesDelivery()->findById(id) != nullptr);
                });
                if (shared || service->DeleteAddress(asker, id)) {
                    onMain([&]() {
                        action->Action = aao_noop;
                        // Releases the address that the action still points to, so Addr is cleared
                        // in the same step and the action is removed right after.
                        fAddressBillingCopy.reset();
                        action->Addr = nullptr;
                    });
                    onMain([&]() {
                        // The action's address went with the copy.
                        fAddressesActions.erase(fAddressesActions.begin() + static_cast<std::ptrdiff_t>(i));
                    });
                    // The next action has moved into this place. At index 0 the unsigned value
                    // wraps around, and the loop's increment brings it back to 0.
                    --i;
                } else {
                    // The customer no longer refers to the address at this point, so a failed
                    // deletion is merely traced and the save goes on.
                    errorTrace(QStringLiteral("TCtrlPopupMyAccount.SaveAsync: Address delete failed"));
                }
                break;
            }
            case aao_noop:
                break;
            }
        }
        // Comes after the addresses, so that an invoice id set in the loop goes out with the same
        // call as the name and e-mail.
        if (fModifyConsumer) {
            onMain([&]() {
                consumer->SetEmail(email);
                consumer->SetNom(lastName);
                consumer->SetPrenom(firstName);
                consumer->SetCivilite(civility);
            });
            if (!service->ModifyConsumer(asker, consumer))
                throw EUser(QStringLiteral("Customer information update failed"));
            onMain([&]() { fModifyConsumer = false; });
        }
        onMain([&]() {
            // The saved state is written to the local copy even when the window was closed
            // meanwhile; only the steps after the onScreen test concern the window.
            common->SetDirty();
            common->Save(fMain->Config());
            if (!onScreen())
                return;
            waitEnd();
            // Listeners hear of the success before the window closes.
            emit saveEnded(true);
            Close();
        });
    } catch (const std::exception& e) {
        warnTrace(QStringLiteral("TCtrlPopupMyAccount.SaveAsync"), &e);
        // Kind and message are taken out here, because the exception is gone by the time the
        // queued call runs.
        const bool cancelled = dynamic_cast<const ECancel*>(&e) != nullptr;
        const QString message = QString::fromUtf8(e.what());
        // Queued to the window's thread instead of run in place, so the worker ends without
        // waiting for the error to be shown.
        QMetaObject::invokeMethod(
            this,
            [this, onScreen, cancelled, message, keep]() {
                guarded("TCtrlPopupMyAccount.SaveAsync", [&]() {
                    if (!onScreen())
                        return;
                    // A cancelled run ends the wait without a message; any other failure shows its
                    // text and leaves the window open for another try.
                    if (cancelled)
                        waitEnd();
                    else
                        waitEndError(message);
                    emit saveEnded(false);
                });
            },
            Qt::QueuedConnection);
    }
}

// ---- the window's command ---------------------------------------------------------

void installMyAccountPopup(TMainNavi& window)
{
    TMainNavi* main = &window;
    window.setPopupOpener(QStringLiteral("TCtrlPopupMyAccount"), [main]() {
        // Without a server connection the account opens for reading only. A configuration of
        // another type counts as connected.
        TConfig* config = dynamic_cast<TConfig*>(main->Config());
        TCtrlPopupMyAccount::Open(main, config != nullptr && config->ServerOffline());
    });
}
