// The Code 128 encoder (code-set choice, check symbol, module counts), the
// bitmap that always holds the whole symbol, the order-number clean-up, and
// every test number read back by a scanner.

#include "BarcodeTestSupport.h"

#include "checkout/barcode/BarCode.h"
#include "checkout/barcode/Code128.h"

#include <gtest/gtest.h>

namespace {

QString raised(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EappBase& e) {
        return e.Message();
    }
    return QStringLiteral("<none>");
}

struct TEncodingCase {
    const char* text;
    QStringList elements;
    int check;
    int modules;
};

} // namespace

TEST(Code128, SetChoiceCheckSymbolAndModuleCount)
{
    const TEncodingCase cases[] = {
        // 105 + 12 + 34 x 2 = 185, mod 103 = 82.
        {"1234", {"START_C", "12", "34"}, 82, 57},
        // 105 + 12 + 68 + 101 x 3 + 21 x 4 = 572, mod 103 = 57.
        {"12345", {"START_C", "12", "34", "CODE_A", "5"}, 57, 79},
        {"1234567", {"START_C", "12", "34", "56", "CODE_A", "7"}, 48, 90},
        // Lower case only in set B; a digit pair switches to set C.
        {"ab12", {"START_B", "a", "b", "CODE_C", "12"}, 28, 79},
        // Characters of both sets A and B are encoded in set A.
        {"A1B", {"START_A", "A", "1", "B"}, 66, 68},
        {"K-0042", {"START_A", "K", "-", "CODE_C", "00", "42"}, 61, 90},
    };
    for (const TEncodingCase& c : cases) {
        SCOPED_TRACE(c.text);
        TCode128 code(QString::fromLatin1(c.text));
        const QString pattern = code.getEncodedValue();
        EXPECT_EQ(code.formattedData(), c.elements);
        EXPECT_EQ(code.checkValue(), c.check);
        EXPECT_EQ(pattern.size(), c.modules);
        // Every symbol starts with a bar and ends with a space; the stop
        // symbol and its final bar close the pattern.
        EXPECT_TRUE(pattern.startsWith(QStringLiteral("11010")));
        EXPECT_TRUE(pattern.endsWith(QStringLiteral("1100011101011")));
    }
}

TEST(Code128, TableHoldsTheSpecialSymbolsByName)
{
    TCode128Table table;
    ASSERT_EQ(table.count(), 107);
    EXPECT_EQ(table.findByA(QStringLiteral("START_C"))->value(), 105);
    EXPECT_EQ(table.findByA(QStringLiteral("CODE_B"))->value(), 100);
    EXPECT_EQ(table.findByA(QStringLiteral("CODE_A")), nullptr); // set A has no switch to itself
    EXPECT_EQ(table.findByB(QStringLiteral("CODE_A"))->value(), 101);
    EXPECT_EQ(table.findByC(QStringLiteral("07"))->value(), 7);
    EXPECT_EQ(table.findByB(TCode128Table::FNC4)->value(), 100);
    EXPECT_EQ(table.findByA(TCode128Table::FNC4)->value(), 101);
    EXPECT_EQ(table.findByEncoding(QStringLiteral("11010011100"))->fValue, QStringLiteral("105"));
    for (int i = 0; i < table.count(); ++i)
        EXPECT_EQ(table.row(i).fEncoding.size(), 11) << i;
}

TEST(Code128, CharacterOutsideTheSetsIsRefused)
{
    EXPECT_EQ(raised([] { TCode128(QStringLiteral(u"A\u00e9")).getEncodedValue(); }),
              QStringLiteral("TBarCodeCommon.error: TCode128.findStartorCodeCharacter: Could not determine start character"));
}

TEST(BarCode, ModuleWidthIsWholeAndCentred)
{
    TBarCode barcode;
    const QImage bitmap = barcode.encode(QStringLiteral("1234"), 520, 40);
    EXPECT_EQ(bitmap.size(), QSize(520, 40));
    EXPECT_EQ(barcode.ModuleWidth(), 9);
    EXPECT_EQ(barcode.LeftOffset(), 4); // (520 - 57 x 9) / 2 = 3.5, halves to even
    EXPECT_EQ(qAlpha(bitmap.pixel(3, 10)), 0);
    EXPECT_EQ(bitmap.pixel(4, 10), qRgb(0, 0, 0));
    // The first bar is two modules wide, then one light module.
    EXPECT_EQ(bitmap.pixel(4 + 17, 10), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(bitmap.pixel(4 + 18, 10)), 0);
    // The final bar ends on the last module.
    EXPECT_EQ(bitmap.pixel(4 + 57 * 9 - 1, 39), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(bitmap.pixel(4 + 57 * 9, 39)), 0);
}

// Where the module width would round up, the symbol still fits whole: the
// outer bars are never cut by the bitmap's edges.
TEST(BarCode, SymbolAlwaysFitsTheBitmap)
{
    for (int width : {564, 570, 113, 57}) {
        SCOPED_TRACE(width);
        TBarCode barcode;
        const QImage bitmap = barcode.encode(QStringLiteral("1234"), width, 10);
        EXPECT_EQ(barcode.ModuleWidth(), width / 57);
        EXPECT_GE(barcode.LeftOffset(), 0);
        EXPECT_LE(barcode.LeftOffset() + 57 * barcode.ModuleWidth(), width);
        int dark = 0;
        for (int x = 0; x < bitmap.width(); ++x)
            dark += qAlpha(bitmap.pixel(x, 5)) != 0;
        // "1234" has 30 dark modules of its 57.
        EXPECT_EQ(dark, 30 * barcode.ModuleWidth());
    }
}

TEST(BarCode, LimitsAndFailures)
{
    TBarCode barcode;
    barcode.SetBarWidthMax(3);
    barcode.encode(QStringLiteral("1234"), 520, 40);
    EXPECT_EQ(barcode.ModuleWidth(), 3);
    EXPECT_EQ(barcode.LeftOffset(), 174); // (520 - 171) / 2 = 174.5, halves to even

    EXPECT_EQ(raised([] { TBarCode().encode(QStringLiteral("  ")); }),
              QStringLiteral("TBarCode.encode: Input data not allowed to be blank."));
    EXPECT_EQ(raised([] { TBarCode().GenerateBitmap(); }),
              QStringLiteral("TBarCode.GenerateBitmap:  Must be encoded first."));
    EXPECT_EQ(raised([] { TBarCode().encode(QStringLiteral("1234"), 56, 10); }),
              QStringLiteral("Image size specified not large enough to draw image. (Bar size determined to be less than 1 pixel)"));
}

TEST(BarCodeForOrder, OrderNumberIsMadeSafeInPlace)
{
    const std::pair<const char*, const char*> cases[] = {
        {"k-0042", "K-0042"},
        {"ab_\xc3\xa9" "1", "AB..1"},
        {"stra\xc3\x9f" "e", "STRA.E"}, // a sharp s never becomes two letters
        {"a^b{c}~", "A.B.C.."},
        {"[12] 3", "[12] 3"},
    };
    for (const auto& [in, out] : cases) {
        const QString number = QString::fromUtf8(in);
        EXPECT_EQ(TBarCodeForOrder::orderToIntBarCode(number), QString::fromUtf8(out)) << in;
        EXPECT_EQ(TBarCodeForOrder::orderToIntBarCode(number).size(), number.size());
    }
    EXPECT_EQ(TBarCodeForOrder(QStringLiteral("k-0042")).RawData(), QStringLiteral("K-0042"));
}

TEST(BarCodeForOrder, ScanningSideCleansAndCompares)
{
    EXPECT_TRUE(TBarCodeForOrder::orderCharValid(QLatin1Char('z')));
    EXPECT_TRUE(TBarCodeForOrder::orderCharValid(QLatin1Char(']')));
    EXPECT_FALSE(TBarCodeForOrder::orderCharValid(QLatin1Char('^')));
    EXPECT_FALSE(TBarCodeForOrder::orderCharValid(QChar(9)));

    QString order;
    EXPECT_TRUE(TBarCodeForOrder::orderFromScanClean(QStringLiteral("\x02k-0042\r\n"), order));
    EXPECT_EQ(order, QStringLiteral("K-0042"));
    EXPECT_FALSE(TBarCodeForOrder::orderFromScanClean(QStringLiteral("\x02\x03"), order));
    EXPECT_TRUE(order.isEmpty());

    EXPECT_TRUE(TBarCodeForOrder::orderToIntBarCodeCompare(QStringLiteral("k-0042"), QStringLiteral("K-0042")));
    EXPECT_TRUE(TBarCodeForOrder::orderToIntBarCodeCompare(QStringLiteral("k-0042"), QStringLiteral("XYK-0042")));
    EXPECT_FALSE(TBarCodeForOrder::orderToIntBarCodeCompare(QStringLiteral("k-0042"), QStringLiteral("XYZK-0042")));
    EXPECT_FALSE(TBarCodeForOrder::orderToIntBarCodeCompare(QStringLiteral("k-0042"), QStringLiteral("K-0043")));
}

// Each test number, drawn as the receipt draws it (44 mm at 300 dpi, 8 mm
// high) and put on white paper, reads back as the number's barcode text.
TEST(BarCodeForOrder, EveryTestNumberDecodesBack)
{
    const QStringList numbers = {
        QStringLiteral("1234"),   QStringLiteral("12345"),        QStringLiteral("1234567"),
        QStringLiteral("ab12"),   QStringLiteral("A1B"),          QStringLiteral("k-0042"),
        QStringLiteral("7"),      QStringLiteral("20240117-0042"), QStringLiteral("ORDER 7/B"),
        QStringLiteral(u"ab_\u00e91"), QStringLiteral("QDR4711"),
    };
    int n = 0;
    for (const QString& number : numbers) {
        SCOPED_TRACE(number.toStdString());
        TBarCodeForOrder barcode(number);
        barcode.SetWidth(520);
        barcode.SetHeight(94);
        const QString path = QDir(testOutDir()).filePath(QStringLiteral("barcode-%1.png").arg(++n, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(onPaper(barcode.encode(), 40).save(path));
        EXPECT_EQ(decodeBarcodes(path), QStringList{TBarCodeForOrder::orderToIntBarCode(number)});
    }
    // Lower case, in set B, as the encoder itself takes it.
    const QString path = QDir(testOutDir()).filePath(QStringLiteral("barcode-lower.png"));
    ASSERT_TRUE(onPaper(TBarCode().encode(QStringLiteral("ab12cd"), 520, 94), 40).save(path));
    EXPECT_EQ(decodeBarcodes(path), QStringList{QStringLiteral("ab12cd")});
}
