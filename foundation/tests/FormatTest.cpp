/*
 * Drives the formatter through two tables of FormatCase rows and a few direct calls. A row travels
 * through run(), which turns its argument vector into the initializer list that Format takes, and
 * the result is compared as a QString. The table of failures uses the same rows but wants
 * EFormatError, and FormatSafe is then checked to turn the same kind of mismatch into text.
 */
#include "foundation/format/Format.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// In the table of failures expected stays nullptr, because only the exception is looked at there.
struct FormatCase {
    const char* fmt;
    std::vector<TFormatArg> args;
    const char* expected;
};

// Serves rows of up to four arguments: the default branch passes the first four and drops a fifth
// without a word, so a longer row needs its own case.
QString run(const QString& fmt, const std::vector<TFormatArg>& args)
{
    // The formatter takes an initializer list; rebuild one of the right size.
    switch (args.size()) {
    case 0:
        return Format(fmt, {});
    case 1:
        return Format(fmt, {args[0]});
    case 2:
        return Format(fmt, {args[0], args[1]});
    case 3:
        return Format(fmt, {args[0], args[1], args[2]});
    default:
        return Format(fmt, {args[0], args[1], args[2], args[3]});
    }
}

} // namespace

TEST(Format, TableOfSpecifiers)
{
    // A precision on an integer counts digits and not the sign, so -7 with %.3d gives -007, while
    // a width pads with spaces. In "%1:s %s %0:s %s" index 1 gives b, the next argument is c,
    // index 0 gives a, and the next after that is b again. The value 12.5 with %.0f must give 13,
    // which tells rounding away from zero from rounding to even.
    const std::vector<FormatCase> cases = {
        {"Page %d / %d", {2, 5}, "Page 2 / 5"},
        {"Select %1d - %2d Photos", {3, 5}, "Select 3 -  5 Photos"},
        {"(Inclusive tax %0:.2f%%)", {8.0}, "(Inclusive tax 8.00%)"},
        {"(Inclusive tax %0:.2f%%)", {8}, "(Inclusive tax 8.00%)"},
        {"%0:s (%1:d images)", {"x", 4}, "x (4 images)"},
        {"%1:s %0:s", {"a", "b"}, "b a"},
        {"%1:s %s %0:s %s", {"a", "b", "c"}, "b c a b"}, // after an index, the next argument follows it
        {"Type%03d", {7}, "Type  7"},                    // no zero flag: 03 is a width
        {"%.5d", {42}, "00042"},
        {"%.3d", {-7}, "-007"},
        {"[%-5d]", {7}, "[7    ]"},
        {"[%5s]", {"ab"}, "[   ab]"},
        {"[%.2s]", {"abcdef"}, "[ab]"},
        {"%S", {"upper"}, "upper"},
        {"%x", {255}, "FF"},
        {"%.4x", {255u}, "00FF"},
        {"%u", {4000000000u}, "4000000000"},
        {"%d", {std::numeric_limits<long long>::min()}, "-9223372036854775808"},
        {"%.0f x %.0f", {12.5, 3.0}, "13 x 3"},
        {"%2:.0f", {0, 0, 99.6}, "100"},
        {"%.3fMB", {183.25}, "183.250MB"},
        {"%f", {1.5}, "1.50"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {-0.00123}, "-1.23E-003"},
        {"%g", {0.5}, "0.5"},
        {"%g", {1e20}, "1E+20"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%.0n", {-1234.0}, "-1,234"},
        {"%m", {1000.0}, "1,000.00"},
        {"100%%", {}, "100%"},
        {"%d%%", {50}, "50%"},
        {"no args", {}, "no args"},
        {"%s", {QString::fromUtf8("\xC3\xA9t\xC3\xA9")}, "\xC3\xA9t\xC3\xA9"},
        {"%s and %d", {"x", 1, 99}, "x and 1"}, // extra arguments are ignored
    };
    // One assertion serves every row, so the format string is printed to tell which row failed.
    for (const FormatCase& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.fmt), c.args), QString::fromUtf8(c.expected)) << c.fmt;
}

TEST(Format, PointerIsFixedWidthUpperHex)
{
    // The address is made up and only printed, never read. The expected text has sixteen digits,
    // the full width of a 64-bit pointer, with zeros in front of ABC.
    const void* p = reinterpret_cast<const void*>(std::uintptr_t(0xabc));
    EXPECT_EQ(Format(QStringLiteral("%p"), {p}), QStringLiteral("0000000000000ABC"));
}

TEST(Format, MismatchesRaiseAndSafeFormGivesReadableText)
{
    const std::vector<FormatCase> bad = {
        {"Page %d / %d", {2}, nullptr},       // too few
        {"%d", {"x"}, nullptr},               // text for an integer
        {"%s", {3}, nullptr},                 // integer for a text
        {"%f", {"x"}, nullptr},               // text for a number
        {"%d", {1.5}, nullptr},               // float for an integer
        {"%3:s", {"a"}, nullptr},             // index out of range
        {"%z", {1}, nullptr},                 // unknown type
        {"trailing %", {}, nullptr},          // lone percent
        {"%5", {1}, nullptr},                 // no type letter
        {"%*d", {1, 2}, nullptr},             // star is not part of the syntax
    };
    for (const FormatCase& c : bad) {
        // Converted ahead of the assertion, so that the exception can only come from the
        // formatting call.
        const QString fmt = QString::fromUtf8(c.fmt);
        EXPECT_THROW(run(fmt, c.args), EFormatError) << c.fmt;
    }
    // FormatSafe must not throw here: its text opens with the untouched format string and also
    // carries the reason, naming the specifier that found no argument.
    const QString text = FormatSafe(QStringLiteral("Page %d / %d"), {2});
    EXPECT_TRUE(text.startsWith(QStringLiteral("Page %d / %d"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("No argument for format '%d'"))) << text.toStdString();
    EXPECT_TRUE(FormatSafe(QStringLiteral("%d"), {"x"}).contains(QStringLiteral("invalid or incompatible")));
    // With matching arguments the result is the plain formatted text, with no error words added.
    EXPECT_EQ(FormatSafe(QStringLiteral("%d items"), {3}), QStringLiteral("3 items"));
}

TEST(Format, NonFiniteNumbersAreWords)
{
    // The precision has no effect on such a value, and the sign of an infinity is kept.
    EXPECT_EQ(Format(QStringLiteral("%f"), {std::numeric_limits<double>::quiet_NaN()}), QStringLiteral("NAN"));
    EXPECT_EQ(Format(QStringLiteral("%.2f"), {-std::numeric_limits<double>::infinity()}), QStringLiteral("-INF"));
}

TEST(Format, HugeWidthIsCapped)
{
    // One digit padded to the requested width would need almost a billion characters; the result
    // must stop at exactly 4096.
    EXPECT_EQ(Format(QStringLiteral("%999999999d"), {1}).size(), 4096);
}
