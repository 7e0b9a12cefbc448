#include "OrderTestSupport.h"

#include "foundation/serializer/XMLSerializer.h"

#include <gtest/gtest.h>

namespace {

QByteArray storedForm(TPrintOrder& order)
{
    TXMLSerializer serializer;
    TPrintOrder::XMLclassRegister(serializer);
    order.XMLhandlersSet(serializer);
    serializer.SaveObject(&order);
    return serializer.SaveToBytes();
}

// Loads bytes into a new order of main through the serializer alone.
std::unique_ptr<TPrintOrder> loadedOrder(IMainFrame* main, const QByteArray& bytes)
{
    TXMLSerializer serializer;
    TPrintOrder::XMLclassRegister(serializer);
    serializer.LoadFromBytes(bytes);
    auto order = std::make_unique<TPrintOrder>(main);
    order->XMLhandlersSet(serializer);
    serializer.LoadObject(order.get());
    return order;
}

} // namespace

// The serializer hands the address object it made to the order and keeps
// using it afterwards: the order must not free it on the spot (the
// sanitizer builds catch a use after free here).
TEST(OrderPostalAddress, AccountAddressLoadedThroughTheSerializerIsTheAccountsOwn)
{
    TOrderFixture f;
    auto* account = new Adresse2;
    account->SetId(12);
    account->SetVille(QStringLiteral("Lyon"));
    f.main.fAddressesDelivery.Add(account);
    f.order->SetPostalShipping(true);
    f.order->SetPostalAddressId(12);
    const QByteArray bytes = storedForm(*f.order);
    ASSERT_TRUE(bytes.contains("Lyon"));

    std::unique_ptr<TPrintOrder> loaded = loadedOrder(&f.main, bytes);
    EXPECT_EQ(loaded->PostalAddress(), account);
    EXPECT_EQ(loaded->PostalAddressDroppedId(), 0);
    loaded.reset();

    // Gone from the account: left out, the order still loads.
    f.main.fAddressesDelivery.Remove(account);
    loaded = loadedOrder(&f.main, bytes);
    EXPECT_EQ(loaded->PostalAddress(), nullptr);
    EXPECT_EQ(loaded->PostalAddressDroppedId(), 12);
    EXPECT_TRUE(loaded->PostalShipping());

    // A later typed-in address clears the mark.
    auto* typed = new Adresse2;
    typed->SetId(-1);
    loaded->SetPostalAddress(typed);
    EXPECT_EQ(loaded->PostalAddress(), typed);
    EXPECT_EQ(loaded->PostalAddressDroppedId(), 0);
}

// Handing the account's own object is not handing it over.
TEST(OrderPostalAddress, TheAccountsOwnObjectIsNotTakenOver)
{
    TOrderFixture f;
    auto* account = new Adresse2;
    account->SetId(12);
    f.main.fAddressesDelivery.Add(account);
    f.order->SetPostalAddress(account);
    EXPECT_EQ(f.order->PostalAddress(), account);
    f.order->SetPostalAddress(nullptr);
    EXPECT_EQ(f.main.fAddressesDelivery.findById(12), account); // still alive, still the account's
}
