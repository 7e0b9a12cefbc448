// Prices as the customer reads them, in two currencies with different
// decimals, with the symbol on either side, and in packs.
#include "interfaces/records/Monnaie2.h"
#include "order/pricing/PriceText.h"
#include "order/pricing/ProductPrice.h"

#include <gtest/gtest.h>

namespace {

Currency money(const char* text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

// The symbol comes as a QString because the euro sign does not exist in Latin-1; the code is plain
// letters. left puts the symbol before the amount.
std::unique_ptr<Monnaie2> currency(const char* code, const QString& symbol, int decimals, bool left)
{
    auto result = std::make_unique<Monnaie2>();
    result->SetCode(QString::fromLatin1(code));
    result->SetSymbole(symbol);
    result->SetDecimals(decimals);
    result->SetSymboleAgauche(left);
    return result;
}

} // namespace

TEST(PriceText, TwoCurrenciesWithDifferentDecimals)
{
    // The cases below borrow these records by raw pointer, so both must stay alive until the loop
    // has ended.
    const auto euro = currency("EUR", QStringLiteral("\u20ac"), 2, false);
    const auto dinar = currency("KWD", QStringLiteral("KD"), 3, true);
    struct Case {
        const char* amount;
        const Monnaie2* currency;
        bool withSymbol;
        const char* point;
        QString text;
    };
    // Halves go away from zero on both sides, so -1.005 reads -1.01. With three decimals 0.0125
    // becomes 0.013, and -3.0004 keeps its sign and its zeros as -3.000. Large amounts get no
    // thousands separator.
    const Case cases[] = {
        {"12.5", euro.get(), true, ".", QStringLiteral("12.50 \u20ac")},
        {"12.5", euro.get(), false, ",", QStringLiteral("12,50")},
        {"1.005", euro.get(), false, ".", QStringLiteral("1.01")},
        {"-1.005", euro.get(), true, ".", QStringLiteral("-1.01 \u20ac")},
        {"1234567.8", euro.get(), false, ".", QStringLiteral("1234567.80")},
        {"0", euro.get(), true, ".", QStringLiteral("0.00 \u20ac")},
        {"12.5", dinar.get(), true, ".", QStringLiteral("KD 12.500")},
        {"0.0125", dinar.get(), true, ",", QStringLiteral("KD 0,013")},
        {"-3.0004", dinar.get(), false, ".", QStringLiteral("-3.000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // The decimal point is passed in, so the expected text does not depend on the machine's
        // locale.
        EXPECT_EQ(priceText(money(c.amount), c.currency, c.withSymbol, QString::fromLatin1(c.point)), c.text);
    }
}

// Decimals 0 means 2, a negative count none, 5 more than the amount keeps.
TEST(PriceText, ShopDecimalsAndSymbols)
{
    // A symbol of a bare question mark is not shown; the currency code takes its place, after the
    // amount as the record asks.
    const auto zero = currency("EUR", QStringLiteral("?"), 0, false);
    EXPECT_EQ(priceText(money("12.5"), zero.get(), true, QStringLiteral(".")), QStringLiteral("12.50 EUR"));
    const auto none = currency("JPY", QStringLiteral("\u00a5"), -1, true);
    // Without decimals the point disappears as well, and the half in 1250.5 goes up to 1251.
    EXPECT_EQ(priceText(money("1250.5"), none.get(), true, QStringLiteral(".")), QStringLiteral("\u00a5 1251"));
    EXPECT_EQ(priceText(money("-2.5"), none.get(), false, QStringLiteral(".")), QStringLiteral("-3"));
    const auto five = currency("XXX", QStringLiteral("X"), 5, false);
    // The amount has only four decimals, so the fifth digit is a filled-in zero.
    EXPECT_EQ(priceText(money("1.2345"), five.get(), false, QStringLiteral(".")), QStringLiteral("1.23450"));
    // Without a currency record the text falls back to two decimals and has no symbol, even though
    // one is asked for.
    EXPECT_EQ(priceText(money("7"), nullptr, true, QStringLiteral(".")), QStringLiteral("7.00"));
}

// The price type decides the format: for packs the currency's decimals and symbol are not used,
// and the flag for the symbol adds the word instead.
TEST(PriceText, PacksAreWholeCounts)
{
    const auto euro = currency("EUR", QStringLiteral("\u20ac"), 2, false);
    TProductPrice packs;
    packs.priceType = ServiceEnums::Tarif_TypeTarif::Packs;
    packs.price = money("3");
    EXPECT_EQ(priceText(packs, euro.get(), true, QStringLiteral(".")), QStringLiteral("3 packs"));
    EXPECT_EQ(priceText(packs, euro.get(), false, QStringLiteral(".")), QStringLiteral("3"));
    // Halves go to the even count.
    packs.price = money("2.5");
    // 2.5 is the telling value: rounding halves away from zero, as money texts do, would give 3.
    // For 3.5 both ways give 4.
    EXPECT_EQ(priceText(packs, euro.get(), false, QStringLiteral(".")), QStringLiteral("2"));
    packs.price = money("3.5");
    EXPECT_EQ(priceText(packs, euro.get(), false, QStringLiteral(".")), QStringLiteral("4"));
    // The word stays the same for a count of one.
    EXPECT_EQ(pricePackText(1, true), QStringLiteral("1 packs"));

    // The same number 3 under a money type gets the euro's decimals and symbol again.
    TProductPrice card;
    card.priceType = ServiceEnums::Tarif_TypeTarif::EurosCB;
    card.price = money("3");
    EXPECT_EQ(priceText(card, euro.get(), true, QStringLiteral(".")), QStringLiteral("3.00 \u20ac"));
}
