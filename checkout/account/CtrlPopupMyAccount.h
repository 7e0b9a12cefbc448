#pragma once
// The customer's account as the shop keeps it: gender, names, e-mail, the
// main address, an optional separate billing address and further delivery
// addresses. Edits are kept in the popup as pending address actions and go
// to the shop in one task of the "WebSvc Queue" when OK is pressed; the
// window's copies of the account are then updated and saved. Delivery
// addresses can be added and edited, never removed; the billing address is
// added by ticking "My billing address is different from my main address"
// and removed by unticking it.
//
// Address tags: -1 the main address, -2 the billing address, a positive
// number the shop's Id of a delivery address, -3, -4, ... new delivery
// addresses not yet created.
//
// A billing address that is the main address itself (the same Id) is no
// separate billing address: it is shown as the main address only, so that
// unticking can never delete the main address.
//
// Closing never waits for the save task: a save under way runs to its end
// (the window's records follow the shop) and the popup's screen parts are
// left alone.
//
// Threads: main thread; the save run on the "WebSvc Queue" worker, which
// changes records only through the synchronous main-thread call.

#include "interfaces/tasks/ThreadTask.h"
#include "shell/controllers/CtrlPopupHard.h"

#include <memory>
#include <vector>

class Adresse2;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMainNavi;

enum TAddressActionOp { aao_noop, aao_new, aao_update, aao_delete };
enum TPopupMyAccountOp { pma_noop, pma_newAddr, pma_newAddrBilling };

// One pending change of an address. The action owns its address only while
// it is new (aao_new); otherwise the address is one of the popup's copies.
class TAddressAction {
public:
    // Raises "TAddressAction.Create(tagId): Address id not found" without
    // an address.
    TAddressAction(Adresse2* address, int tagId, TAddressActionOp action);
    ~TAddressAction();
    TAddressAction(const TAddressAction&) = delete;
    TAddressAction& operator=(const TAddressAction&) = delete;

    // Any action but a creation becomes an update.
    void Updated();
    // The address leaves the action (a created address joins the popup's copies).
    std::unique_ptr<Adresse2> TakeAddress();

    int TagId;
    Adresse2* Addr;
    TAddressActionOp Action;

private:
    std::unique_ptr<Adresse2> fOwned;
};

class TCtrlPopupMyAccount : public TCtrlPopupHard {
    Q_OBJECT
public:
    static constexpr int ReferenceWidth = 522;
    static constexpr int ReferenceHeight = 632;
    static constexpr int TagMain = -1;
    static constexpr int TagBilling = -2;

    TCtrlPopupMyAccount(IMainFrame* mainFrame, QWidget* backgroundPanel, bool readOnly);
    ~TCtrlPopupMyAccount() override;

    // Builds the popup's form into its panel (once).
    static void BuildForm(QWidget* panel);
    // Makes the popup on the main window's panel (read-only when the
    // configuration is server-offline) and opens it.
    static std::shared_ptr<TCtrlPopupMyAccount> Open(IMainFrame* main, bool readOnly);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnWaitStart() override;
    void OnWaitEnd() override;
    void OnPopupResize(QWidget* mainWindow) override;
    void PanelClick(QObject*) override {}

    // The customer's actions, as the buttons run them.
    void ComboBoxPopupMyAccountAddressesChange();
    void ButtonPopupMyAccountAddClick();
    void CheckBoxPopupMyAccountBillingDifferentChange();
    void ButtonPopupSaveClick();
    void ButtonPopupCancelClick();

    // Copies the members the popup shows, with Type_ and Id.
    static void CopyAddress(const Adresse2& from, Adresse2& to);

    // For tests: the pending actions and the save task.
    const std::vector<std::unique_ptr<TAddressAction>>& Actions() const { return fAddressesActions; }
    TPopupMyAccountOp OpInProgress() const { return fOpInProgress; }
    IThreadTaskPtr SaveTask() const { return fSaveTask; }

signals:
    // The save run ended (saved and closed, or failed with its message shown).
    void saveEnded(bool ok);

private:
    struct TAddrField {
        const char* name;
        QLabel* label = nullptr;
        QLineEdit* edit = nullptr;
    };
    enum TAddrFieldIdx { afStreet, afAddress1, afAddress2, afPostCode, afPostBox, afCity, afCountry, afLabel, afPhone,
                         afRecipient, afCount };

    void translate();
    void missRuleApply();
    void copyAddressList();
    void fillAddressCombo();
    void unCheckFields();
    bool checkFields(bool customerOnly);
    void addrCtrlPlace();
    void addressModifEnd();
    void showAddress(const Adresse2* address);
    void readAddress(Adresse2& address) const;
    void clearAddressFields();
    void setAddressFieldsEnabled(bool enabled);
    void startAdding();
    void endAdding();
    int comboIndexOfTag(int tag) const;
    TAddressAction* actionOfTag(int tag) const;
    Adresse2* copyOfTag(int tag) const;
    void selectIndex(int index);
    void bindHandlers();
    void unbindHandlers();
    void saveAsync(int generation);

    bool fReadOnly = false;
    int fTagIDnewLast = TagBilling;
    std::vector<std::unique_ptr<Adresse2>> fAddressList;
    std::vector<std::unique_ptr<TAddressAction>> fAddressesActions;
    bool fModifyAddress = false;
    bool fModifyConsumer = false;
    TPopupMyAccountOp fOpInProgress = pma_noop;
    std::unique_ptr<Adresse2> fAddressHomeCopy;
    std::unique_ptr<Adresse2> fAddressBillingCopy;
    TAddressAction* fCurrentAddress = nullptr;
    IThreadTaskPtr fSaveTask;
    // Raised at each close: a save run ended after it leaves the screen alone.
    int fGeneration = 0;
    std::vector<QMetaObject::Connection> fHandlers;

    QGroupBox* GroupBoxMyAccount = nullptr;
    QWidget* LayoutMyAccount = nullptr;
    QGridLayout* fGrid = nullptr;
    QWidget* LayoutButtonMyAccount = nullptr;
    QPushButton* ButtonPanelPopupMyAccount = nullptr;
    QPushButton* ButtonPanelPopupMyAccountCancel = nullptr;
    QComboBox* ComboBoxPopupMyAccountCivility = nullptr;
    QLabel* LabelPopupMyAccountCivility = nullptr;
    QLineEdit* EditPopupMyAccountLastName = nullptr;
    QLabel* LabelPopupMyAccountLastName = nullptr;
    QLineEdit* EditPopupMyAccountFirstName = nullptr;
    QLabel* LabelPopupMyAccountFirstName = nullptr;
    QLineEdit* EditPopupMyAccountEmail = nullptr;
    QLabel* LabelPopupMyAccountEmail = nullptr;
    QComboBox* ComboBoxPopupMyAccountAddresses = nullptr;
    QLabel* LabelPopupMyAccountAddresses = nullptr;
    QPushButton* ButtonPopupMyAccountAdd = nullptr;
    QCheckBox* CheckBoxPopupMyAccountBillingDifferent = nullptr;
    QLabel* LabelPopupMyAccountAddAddress = nullptr;
    TAddrField fAddr[afCount] = {{"Street"}, {"Address1"}, {"Address2"}, {"PostCode"}, {"PostBox"},
                                 {"City"},   {"Country"},  {"Label"},    {"Phone"},    {"Recipient"}};
};

// The main window opens the popup from its "My Account" command (the
// application installs it at start).
void installMyAccountPopup(TMainNavi& window);
