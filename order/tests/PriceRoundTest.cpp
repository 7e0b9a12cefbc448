/*
 * Checks price rounding from the raw mode byte up to the tax letters and the shop's decimals. A
 * table drives qdrRoundCurrency through signs, modes and unusual decimal counts. The later tests
 * check how letters select a mode and how a currency record's decimals are read before rounding.
 */
#include "order/pricing/PriceRound.h"

#include <gtest/gtest.h>

namespace {

// Amounts are text so that a value such as 1.005 reaches Currency as written, without passing
// through a binary double. The mode is a plain byte so that a case can hold a value outside the
// enum.
struct TRoundCase {
    const char* value;
    int decimals;
    quint8 mode;
    const char* expected;
};

const TRoundCase kRoundCases[] = {
    // 2 decimals: nearest, away from zero, toward zero, both signs.
    {"1.005", 2, 0, "1.01"},
    {"1.005", 2, 1, "1.01"},
    {"1.005", 2, 2, "1"},
    {"-1.005", 2, 0, "-1.01"},
    {"-1.005", 2, 1, "-1.01"},
    {"-1.005", 2, 2, "-1"},
    {"1.0049", 2, 0, "1"},
    {"-1.0049", 2, 0, "-1"},
    {"1.0001", 2, 1, "1.01"},
    {"-1.0001", 2, 1, "-1.01"},
    // No decimals.
    {"2.5", 0, 0, "3"},
    {"-2.5", 0, 0, "-3"},
    {"2.0001", 0, 1, "3"},
    {"2.9999", 0, 2, "2"},
    {"-2.9999", 0, 2, "-2"},
    // A negative number of decimals counts as none.
    {"2.5", -3, 0, "3"},
    // 4 or more decimals leave the amount alone.
    {"1.2345", 4, 0, "1.2345"},
    {"1.2345", 5, 1, "1.2345"},
    // An unknown mode byte truncates.
    {"1.009", 2, 7, "1"},
    // Exact amounts are unchanged in every mode.
    {"12.5", 1, 1, "12.5"},
    {"0", 2, 1, "0"},
};

} // namespace

TEST(PriceRound, RoundsByModeAndSignOnTheRawAmount)
{
    for (const TRoundCase& c : kRoundCases) {
        const Currency got = qdrRoundCurrency(Currency::fromString(QString::fromLatin1(c.value)), c.decimals, c.mode);
        // The mode is streamed as an int because a quint8 would be printed as a character.
        EXPECT_EQ(got, Currency::fromString(QString::fromLatin1(c.expected)))
            << c.value << " decimals=" << c.decimals << " mode=" << int(c.mode) << " gave " << got.toString().toStdString();
    }
}

TEST(PriceRound, TaxModeLettersChooseTheRounding)
{
    // U decides even when O is present too; with neither letter the amount is rounded away from
    // zero.
    EXPECT_EQ(taxRoundMode(QStringLiteral("UO")), TQdrRoundMode::TowardZero);
    EXPECT_EQ(taxRoundMode(QStringLiteral("TU")), TQdrRoundMode::TowardZero);
    EXPECT_EQ(taxRoundMode(QStringLiteral("TO")), TQdrRoundMode::Nearest);
    EXPECT_EQ(taxRoundMode(QStringLiteral("TE")), TQdrRoundMode::AwayFromZero);
    // Letters are case-sensitive.
    EXPECT_EQ(taxRoundMode(QStringLiteral("u")), TQdrRoundMode::AwayFromZero);

    // 0.0125 is 1.25 hundredths: cutting off and rounding to nearest both give 0.01, and only
    // rounding away from zero reaches 0.02.
    const Currency tax = Currency::fromString(QStringLiteral("0.0125"));
    EXPECT_EQ(priceTaxRound(tax, 2, QStringLiteral("U")), Currency::fromString(QStringLiteral("0.01")));
    EXPECT_EQ(priceTaxRound(tax, 2, QStringLiteral("O")), Currency::fromString(QStringLiteral("0.01")));
    EXPECT_EQ(priceTaxRound(tax, 2, QString()), Currency::fromString(QStringLiteral("0.02")));
}

TEST(PriceRound, ShopDecimalsFromTheCurrencyRecord)
{
    // A recorded 0 means 2 decimals, so a currency without decimals has to carry a negative
    // number.
    EXPECT_EQ(shopCurrencyDecimals(3), 3);
    EXPECT_EQ(shopCurrencyDecimals(0), 2);
    EXPECT_EQ(shopCurrencyDecimals(-1), 0);
    EXPECT_EQ(priceRound(Currency::fromString(QStringLiteral("1.235")), shopCurrencyDecimals(0)),
              Currency::fromString(QStringLiteral("1.24")));
}
