// The account popup in the real main window against the demo shop: a new
// delivery address, a changed one, a billing address added and removed
// reach the shop's records and show again on reopening; nothing reaches the
// shop while an address fails its check or a billing address is added and
// dropped again; closing during the save never blocks.
#include "ConnecDemoShopSupport.h"

#include "checkout/account/CtrlPopupMyAccount.h"
#include "order/catalog/CatalogLists.h"

#include "platform/gui/StyleLookup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

// Drives the account popup through its real widgets, found by object name, and checks the result
// in three places: the popup itself, the account record read back from the demo shop, and the
// shop's log of calls. A test connects first, which logs in and clears the shop's own popups, then
// opens the popup, edits fields and saves. Edits collect inside the popup until a save sends them,
// so a test can compare what is pending with what the shop holds. Reopening the popup then shows
// whether the saved state comes back.
class MyAccountDemoShopTest : public ConnecShopWindowTest {
protected:
    // Returns a reference, so only the non-fatal EXPECT checks can be used here: a wait that times
    // out is reported, yet the remaining steps still run. The popup is installed before the window
    // is shown and before the login, so the account action finds it ready.
    TMainNavi& connect()
    {
        TMainNavi& window = open(true);
        window.resize(1024, 700);
        installMyAccountPopup(window);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.goWorkflowStep(connecStep(), false);
        EXPECT_TRUE(testsupport::waitFor([&]() { return window.WorkflowStep() != nullptr; }, 10000));
        loginWith(Login, Password);
        EXPECT_TRUE(waitConnected());
        EXPECT_TRUE(testsupport::waitFor([&]() { return window.GetWebSvcConsumerFull() != nullptr; }, 30000));
        // The catalogue's background load ends first: it replaces the records.
        if (std::shared_ptr<TShopInfo> root = window.GetWebSvcShopInfo()) {
            // A null task counts as not finished, so this also waits for the load to be created.
            // Without shop information the wait is skipped altogether.
            EXPECT_TRUE(testsupport::waitFor(
                [&]() { return root->productInfoTask() && root->productInfoTask()->IsDone(); }, 60000));
        }
        runGui();
        answerShopPopups();
        return window;
    }

    // The shop's message, then its privacy policy question (the policy
    // changed since the demo customer accepted it), answered as the customer
    // does: the account popup then opens on a window without popups. Left
    // waiting, the question comes the moment the account popup closes, and
    // opening the account again closes it unanswered, which logs out.
    void answerShopPopups()
    {
        EXPECT_TRUE(testsupport::waitFor([&]() { return !shownMessage().isEmpty(); }, 30000));
        closeMessage();
        QPushButton* agree = nullptr;
        // The button is matched by visible state, caption and name prefix together, since other
        // message box buttons share the prefix. The lambda stores its find in the outer variable,
        // which the click after the wait uses; it stays null on a timeout, hence the test before
        // clicking.
        EXPECT_TRUE(testsupport::waitFor(
            [&]() {
                for (auto* button : fWindow->findChildren<QPushButton*>())
                    if (button->isVisible() && button->text() == QStringLiteral("Agree") &&
                        button->objectName().startsWith(QStringLiteral("ButtonPopUpMsgBox")))
                        agree = button;
                return agree != nullptr;
            },
            30000))
            << "message: " << shownMessage().toStdString();
        if (agree != nullptr)
            QTest::mouseClick(agree, Qt::LeftButton);
        EXPECT_TRUE(testsupport::waitFor([&]() { return fWindow->popupShownGet(0) == nullptr; }, 10000));
    }

    // Takes whatever popup is at index 0 and casts it. If another popup, such as a message, is
    // there instead, the cast gives null and the failure text quotes the message. Callers
    // therefore assert the result before using it.
    std::shared_ptr<TCtrlPopupMyAccount> openPopup()
    {
        QAction* action = fWindow->findChild<QAction*>(QStringLiteral("ActionMyAccount"));
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        auto popup = std::dynamic_pointer_cast<TCtrlPopupMyAccount>(fWindow->popupShownGet(0));
        EXPECT_TRUE(popup) << "message: " << shownMessage().toStdString();
        return popup;
    }

    QComboBox* addresses() const { return get<QComboBox>("ComboBoxPopupMyAccountAddresses"); }
    QStringList addressItems() const
    {
        QStringList items;
        for (int i = 0; i < addresses()->count(); ++i)
            items << addresses()->itemText(i);
        return items;
    }
    // The text must match an item exactly, including case. ASSERT_GE leaves only this helper, so
    // after a missing item the test continues with the previous address still selected.
    void choose(const QString& item)
    {
        const int index = addresses()->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        addresses()->setCurrentIndex(index);
    }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }

    // OK, then the end of the save run.
    bool save(const std::shared_ptr<TCtrlPopupMyAccount>& popup)
    {
        // The spy has to exist before the click, or a save that ends during the click would be
        // missed. The signal's first argument carries success. On a timeout the && stops before
        // ended.first() is read from an empty list, and the result is false.
        QSignalSpy ended(popup.get(), &TCtrlPopupMyAccount::saveEnded);
        click("ButtonPanelPopupMyAccount");
        const bool done = testsupport::waitFor([&]() { return !ended.isEmpty(); }, 30000);
        return done && ended.first().first().toBool();
    }

    // Asks the shop again on each call, so a value kept by a test is a snapshot and must be
    // fetched anew after another save. An answer that is not a JSON object gives an empty object,
    // whose fields read as empty strings or 0.
    QJsonObject account() const
    {
        return QJsonDocument::fromJson(fShop->Control(QStringLiteral("account?login=") + Login)).object();
    }
    // Returns the first delivery address whose Libelle equals the title, or an empty object.
    // Comparing a field of that empty object with a non-empty text then fails, so tests need no
    // separate existence check.
    QJsonObject shippingNamed(const QString& title) const
    {
        for (const QJsonValue& value : account().value(QStringLiteral("shipping")).toArray())
            if (value.toObject().value(QStringLiteral("Libelle")).toString() == title)
                return value.toObject();
        return {};
    }
    QStringList calls() const
    {
        QStringList ops;
        const QJsonArray all =
            QJsonDocument::fromJson(fShop->Control(QStringLiteral("log"))).object().value(QStringLiteral("calls")).toArray();
        for (const QJsonValue& call : all)
            ops << call.toObject().value(QStringLiteral("op")).toString();
        return ops;
    }
    // Compares whole operation names, so reading calls in the log do not count; only these adding,
    // modifying and deleting operations do.
    static bool anyAccountCall(const QStringList& ops)
    {
        for (const char* op : {"AddAddress", "AddConsumerAddress", "ModifyAddress", "ModifyConsumer", "DeleteAddress"})
            if (ops.contains(QLatin1String(op)))
                return true;
        return false;
    }
};

} // namespace

TEST_F(MyAccountDemoShopTest, AddedAndChangedDeliveryAddressesReachTheShopAndShowOnReopening)
{
    connect();
    auto popup = openPopup();
    ASSERT_TRUE(popup);
    // The demo customer's billing address is the main address itself: no
    // separate billing address is shown.
    EXPECT_EQ(addressItems(), (QStringList{QStringLiteral("Main address"), QStringLiteral("Paul")}));
    EXPECT_FALSE(get<QCheckBox>("CheckBoxPopupMyAccountBillingDifferent")->isChecked());
    EXPECT_EQ(get<QLineEdit>("EditPopupMyAccountLastName")->text(), QStringLiteral("Martin"));

    // A new delivery address.
    click("ButtonPopupMyAccountAdd");
    EXPECT_TRUE(get<QLabel>("LabelPopupMyAccountAddAddress")->isVisible());
    EXPECT_EQ(get<QPushButton>("ButtonPanelPopupMyAccount")->text(), QStringLiteral("Add"));
    EXPECT_EQ(get<QLineEdit>("EditPopupMyAccountRecipient")->text(), QStringLiteral("Martin Claire"));
    typeInto("EditPopupMyAccountLabel", QStringLiteral("Studio"));
    typeInto("EditPopupMyAccountStreet", QStringLiteral("3 quai Saint-Vincent"));
    typeInto("EditPopupMyAccountPostCode", QStringLiteral("69001"));
    typeInto("EditPopupMyAccountCity", QStringLiteral("Lyon"));
    typeInto("EditPopupMyAccountCountry", QStringLiteral("France"));
    // The same button serves two steps. While an address is being added it reads "Add" and only
    // takes the entry into the popup's list; then it reads "OK" again, and the next click saves.
    click("ButtonPanelPopupMyAccount");
    EXPECT_EQ(addresses()->currentText(), QStringLiteral("Studio"));
    EXPECT_EQ(get<QPushButton>("ButtonPanelPopupMyAccount")->text(), QStringLiteral("OK"));

    // Paul's street changes.
    choose(QStringLiteral("Paul"));
    EXPECT_EQ(get<QLineEdit>("EditPopupMyAccountStreet")->text(), QStringLiteral("21 rue Oberkampf"));
    typeInto("EditPopupMyAccountStreet", QStringLiteral("4 rue de la Roquette"));
    ASSERT_TRUE(save(popup));
    EXPECT_FALSE(popup->IsOpened());

    const QJsonObject studio = shippingNamed(QStringLiteral("Studio"));
    EXPECT_EQ(studio.value(QStringLiteral("Rue")).toString(), QStringLiteral("3 quai Saint-Vincent"));
    EXPECT_EQ(studio.value(QStringLiteral("Type")).toString(), QStringLiteral("LIVR"));
    EXPECT_EQ(shippingNamed(QStringLiteral("Paul")).value(QStringLiteral("Rue")).toString(),
              QStringLiteral("4 rue de la Roquette"));
    // The main address must keep its street, which shows that the edit of Paul went to Paul's
    // record alone.
    EXPECT_EQ(account().value(QStringLiteral("home")).toObject().value(QStringLiteral("Rue")).toString(),
              QStringLiteral("8 avenue Lacassagne"));

    popup = openPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(addressItems(), (QStringList{QStringLiteral("Main address"), QStringLiteral("Paul"), QStringLiteral("Studio")}));
    choose(QStringLiteral("Paul"));
    EXPECT_EQ(get<QLineEdit>("EditPopupMyAccountStreet")->text(), QStringLiteral("4 rue de la Roquette"));
}

TEST_F(MyAccountDemoShopTest, ABillingAddressIsAddedLinkedThenUnlinkedAndDeleted)
{
    connect();
    auto popup = openPopup();
    ASSERT_TRUE(popup);
    // Ticking the box is enough to start the entry of a billing address, with its label already
    // filled in; the list later shows it as "Invoicing address".
    get<QCheckBox>("CheckBoxPopupMyAccountBillingDifferent")->setChecked(true);
    EXPECT_EQ(popup->OpInProgress(), pma_newAddrBilling);
    EXPECT_EQ(get<QLineEdit>("EditPopupMyAccountLabel")->text(), QStringLiteral("Invoicing"));
    typeInto("EditPopupMyAccountStreet", QStringLiteral("10 place Bellecour"));
    typeInto("EditPopupMyAccountPostCode", QStringLiteral("69002"));
    typeInto("EditPopupMyAccountCity", QStringLiteral("Lyon"));
    typeInto("EditPopupMyAccountCountry", QStringLiteral("France"));
    click("ButtonPanelPopupMyAccount");
    EXPECT_EQ(addresses()->currentText(), QStringLiteral("Invoicing address"));
    ASSERT_TRUE(save(popup));

    QJsonObject shop = account();
    const int billingId = shop.value(QStringLiteral("record")).toObject().value(QStringLiteral("AdresseFacturationId")).toInt();
    // 601 is the Id of the main address, as the end of this test confirms. The account must now
    // point to a separate billing record instead of the main one.
    EXPECT_NE(billingId, 601);
    EXPECT_EQ(shop.value(QStringLiteral("invoice")).toObject().value(QStringLiteral("Rue")).toString(),
              QStringLiteral("10 place Bellecour"));
    EXPECT_EQ(shop.value(QStringLiteral("invoice")).toObject().value(QStringLiteral("Type")).toString(),
              QStringLiteral("FACT"));

    // Shown again on reopening, then removed.
    popup = openPopup();
    ASSERT_TRUE(popup);
    auto* billing = get<QCheckBox>("CheckBoxPopupMyAccountBillingDifferent");
    EXPECT_TRUE(billing->isChecked());
    EXPECT_EQ(addressItems(), (QStringList{QStringLiteral("Main address"), QStringLiteral("Invoicing address"),
                                           QStringLiteral("Paul")}));
    choose(QStringLiteral("Invoicing address"));
    EXPECT_EQ(get<QLineEdit>("EditPopupMyAccountStreet")->text(), QStringLiteral("10 place Bellecour"));
    // Unticking takes the address out of the list at once, while the shop learns of it only
    // through the save that follows.
    billing->setChecked(false);
    EXPECT_EQ(addressItems(), (QStringList{QStringLiteral("Main address"), QStringLiteral("Paul")}));
    ASSERT_TRUE(save(popup));
    shop = account();
    EXPECT_EQ(shop.value(QStringLiteral("record")).toObject().value(QStringLiteral("AdresseFacturationId")).toInt(), 0);
    // isNull is true only for an explicit JSON null; a field absent from the answer would be
    // undefined and fail here.
    EXPECT_TRUE(shop.value(QStringLiteral("invoice")).isNull());
    EXPECT_TRUE(calls().contains(QStringLiteral("DeleteAddress")));
    // Deleting the billing address must leave the main address in place under its old Id.
    EXPECT_EQ(shop.value(QStringLiteral("home")).toObject().value(QStringLiteral("Id")).toInt(), 601);

    popup = openPopup();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(get<QCheckBox>("CheckBoxPopupMyAccountBillingDifferent")->isChecked());
}

TEST_F(MyAccountDemoShopTest, NothingReachesTheShopForAFailingAddressOrABillingAddressDroppedBeforeOk)
{
    connect();
    auto popup = openPopup();
    ASSERT_TRUE(popup);
    // Empties the log after the popup is open, so that calls made during login and opening cannot
    // affect the checks below.
    fShop->Control(QStringLiteral("log/clear"), "{}");

    // Added, then dropped again before OK.
    auto* billing = get<QCheckBox>("CheckBoxPopupMyAccountBillingDifferent");
    billing->setChecked(true);
    typeInto("EditPopupMyAccountStreet", QStringLiteral("1 rue X"));
    typeInto("EditPopupMyAccountPostCode", QStringLiteral("69002"));
    typeInto("EditPopupMyAccountCity", QStringLiteral("Lyon"));
    typeInto("EditPopupMyAccountCountry", QStringLiteral("France"));
    click("ButtonPanelPopupMyAccount");
    billing->setChecked(false);
    // Reaching the end of the list means that no pending action carries the billing tag any more,
    // so a later OK would have nothing to send for it.
    EXPECT_EQ(popup->Actions().end(),
              std::find_if(popup->Actions().begin(), popup->Actions().end(),
                           [](const auto& a) { return a->TagId == TCtrlPopupMyAccount::TagBilling; }));

    // Paul's city emptied, then another address shown: OK brings Paul back.
    choose(QStringLiteral("Paul"));
    typeInto("EditPopupMyAccountCity", QString());
    QTest::keyClick(get<QLineEdit>("EditPopupMyAccountCity"), Qt::Key_Backspace);
    // Leaving an incomplete address is allowed; the check runs on OK, covers addresses not
    // currently shown, and selects the failing one with its City label marked.
    choose(QStringLiteral("Main address"));
    click("ButtonPanelPopupMyAccount");
    EXPECT_TRUE(popup->IsOpened());
    EXPECT_EQ(addresses()->currentText(), QStringLiteral("Paul"));
    EXPECT_EQ(platform::styleLookup(get<QLabel>("LabelPopupMyAccountCity")), QStringLiteral("lblFieldRequiredStyle"));
    // Gives events queued by the OK click a chance to run before the log is read, so a call sent
    // from one of them would be noticed.
    QApplication::processEvents();
    EXPECT_FALSE(anyAccountCall(calls()));

    // Cancel drops every pending action.
    click("ButtonPanelPopupMyAccountCancel");
    EXPECT_FALSE(popup->IsOpened());
    // Read again because closing must not send the edits that were still pending.
    EXPECT_FALSE(anyAccountCall(calls()));
}

TEST_F(MyAccountDemoShopTest, ClosingWhileTheSaveRunsNeverBlocksAndTheSaveEnds)
{
    connect();
    auto popup = openPopup();
    ASSERT_TRUE(popup);
    choose(QStringLiteral("Paul"));
    typeInto("EditPopupMyAccountPhone", QStringLiteral("+33 6 11 22 33 44"));
    // Set before OK so that ModifyAddress is still being answered when the popup is closed.
    fShop->Fault(R"({"op": "ModifyAddress", "kind": "delay", "delay": 2})");
    click("ButtonPanelPopupMyAccount");
    ASSERT_TRUE(popup->SaveTask());
    EXPECT_FALSE(get<QGroupBox>("GroupBoxMyAccount")->isEnabled());

    QElapsedTimer closing;
    closing.start();
    // The close has to return in under 1000 ms instead of waiting for the delayed answer. The
    // test's shared pointer keeps the popup object alive afterwards, so its save task can still be
    // followed to the end.
    fWindow->popupClose(popup->AsPopup());
    EXPECT_LT(closing.elapsed(), 1000);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(popup->isWaiting());

    ASSERT_TRUE(testsupport::waitFor([&]() { return popup->SaveTask()->IsDone(); }, 30000));
    runGui();
    EXPECT_EQ(shippingNamed(QStringLiteral("Paul")).value(QStringLiteral("Telephone")).toString(),
              QStringLiteral("+33 6 11 22 33 44"));
    // The window's own copy of Paul's address, Id 602, must also carry the new number, although
    // the popup was closed before the save ended.
    EXPECT_EQ(fWindow->GetWebSvcAddressesDelivery()->findById(602)->Telephone(), QStringLiteral("+33 6 11 22 33 44"));
}
