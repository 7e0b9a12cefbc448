/*
 * Pins down the number format of Currency, a 64-bit integer that counts ten-thousandths, so
 * 12.3456 is held as raw 123456. The cases cover conversion from text and double, arithmetic, and
 * passage through a QVariant. Bad text makes tryFromString return false, while results out of
 * range throw ECurrencyError.
 */
#include "foundation/core/Currency.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <limits>

TEST(Currency, TextFormIsExactWithoutTrailingZeros)
{
    struct Case {
        const char* text;
        qint64 raw;
        const char* written;
    };
    // A fifth decimal is rounded, with ties going to the even neighbour: 0.00005 is raw 0.5 and
    // gives 0, 0.00015 is raw 1.5 and gives 2, but 0.000051 lies past the tie and gives 1.
    const Case cases[] = {
        {"12.3456", 123456, "12.3456"},  {"-0.5", -5000, "-0.5"},   {"3", 30000, "3"},
        {"3.10", 31000, "3.1"},          {"0.00005", 0, "0"},       {"0.00015", 2, "0.0002"},
        {"0.000051", 1, "0.0001"},       {"-1.00005", -10000, "-1"}, {"1E2", 1000000, "100"},
        {" 7.25 ", 72500, "7.25"},       {"922337203685477.5807", std::numeric_limits<qint64>::max(),
                                          "922337203685477.5807"},
    };
    for (const Case& c : cases) {
        Currency value;
        ASSERT_TRUE(Currency::tryFromString(QString::fromLatin1(c.text), value)) << c.text;
        EXPECT_EQ(value.raw(), c.raw) << c.text;
        EXPECT_EQ(value.toString(), QString::fromLatin1(c.written)) << c.text;
    }
    Currency value;
    // 922337203685477.5808 is one ten-thousandth above the largest raw value, so it must be
    // refused rather than wrap round.
    for (const char* bad : {"", "abc", "1.2.3", "922337203685477.5808", "--1"})
        EXPECT_FALSE(Currency::tryFromString(QString::fromLatin1(bad), value)) << bad;
    EXPECT_EQ(Currency::fromRaw(std::numeric_limits<qint64>::min()).toString(),
              QStringLiteral("-922337203685477.5808"));
}

TEST(Currency, FromDoubleRoundsHalvesToEven)
{
    // Raw 2.5 goes down to 2 and raw 3.5 goes up to 4, both even.
    EXPECT_EQ(Currency::fromDouble(0.00025).raw(), 2);
    EXPECT_EQ(Currency::fromDouble(0.00035).raw(), 4);
    EXPECT_EQ(Currency::fromDouble(-0.00025).raw(), -2);
    EXPECT_EQ(Currency::fromDouble(1.5).raw(), 15000);
    EXPECT_THROW(Currency::fromDouble(1e300), ECurrencyError);
}

TEST(Currency, ArithmeticIsExactAndRefusesOverflow)
{
    const Currency a = Currency::fromString(QStringLiteral("0.1"));
    const Currency b = Currency::fromString(QStringLiteral("0.2"));
    EXPECT_EQ(a + b, Currency::fromString(QStringLiteral("0.3")));
    EXPECT_EQ(b - a - a, Currency());
    EXPECT_EQ(a * 3, Currency::fromString(QStringLiteral("0.3")));
    EXPECT_EQ(3 * a, a * 3);
    EXPECT_LT(a, b);
    EXPECT_EQ(-a, Currency::fromRaw(-1000));
    EXPECT_EQ(Currency::fromInt(-2).raw(), -20000);
    const Currency max = Currency::fromRaw(std::numeric_limits<qint64>::max());
    EXPECT_THROW(max + a, ECurrencyError);
    EXPECT_THROW(max * 2, ECurrencyError);
    // The smallest qint64 has no positive counterpart, so negating it overflows.
    EXPECT_THROW(-Currency::fromRaw(std::numeric_limits<qint64>::min()), ECurrencyError);
    // fromInt multiplies by 10000, which this value cannot bear.
    EXPECT_THROW(Currency::fromInt(std::numeric_limits<qint64>::max()), ECurrencyError);
}

TEST(Currency, TravelsInAVariant)
{
    const QVariant v = QVariant::fromValue(Currency::fromString(QStringLiteral("4.5")));
    EXPECT_EQ(v.value<Currency>().raw(), 45000);
}
