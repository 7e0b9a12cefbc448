/*
 * Turns a text into a Code 128 image and converts order numbers to the text such an image carries.
 * The encode overloads store their arguments in members and end in encode(), which has TCode128
 * build a string of "1" and "0" modules and then calls GenerateBitmap to paint it. GenerateBitmap
 * reads members only, so size, colours and pattern must be set before it runs. The order functions
 * are static and test characters against one shared range.
 */
#include "checkout/barcode/BarCode.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr ushort FirstSafe = 32; // space
constexpr ushort LastSafe = 93;  // "]"

bool inSafeRange(QChar c)
{
    return c.unicode() >= FirstSafe && c.unicode() <= LastSafe;
}

} // namespace

TBarCode::TBarCode(const QString& text) : fRawData(text) {}

QImage TBarCode::encode()
{
    // Only the test trims: the text itself is encoded with its leading and trailing spaces.
    if (fRawData.trimmed().isEmpty())
        throw EBarCode(QStringLiteral("TBarCode.encode: Input data not allowed to be blank."));
    fEncodedValue = TCode128(fRawData).getEncodedValue();
    return GenerateBitmap();
}

QImage TBarCode::encode(const QString& text)
{
    fRawData = text;
    return encode();
}

QImage TBarCode::encode(const QString& text, const QColor& foreColor, const QColor& backColor)
{
    fForeColor = foreColor;
    fBackColor = backColor;
    return encode(text);
}

QImage TBarCode::encode(const QString& text, int width, int height)
{
    fWidth = width;
    fHeight = height;
    return encode(text);
}

QImage TBarCode::encode(const QString& text, const QColor& foreColor, int width, int height, const QColor& backColor)
{
    fForeColor = foreColor;
    fBackColor = backColor;
    fWidth = width;
    fHeight = height;
    return encode(text);
}

QImage TBarCode::GenerateBitmap()
{
    if (fEncodedValue.isEmpty())
        throw EBarCode(QStringLiteral("TBarCode.GenerateBitmap:  Must be encoded first."));
    // For example, "12345" gives 79 modules: in 300 pixels each is 300 / 79 = 3 wide, the symbol
    // takes 237, and the offset of 31.5 becomes 32.
    const int modules = int(fEncodedValue.size());
    // Whole pixels per module, rounded down so that the symbol always fits.
    int moduleWidth = fWidth / modules;
    if (moduleWidth <= 0)
        throw EBarCode(
            QStringLiteral("Image size specified not large enough to draw image. (Bar size determined to be less than 1 pixel)"));
    if (fBarWidthMax > 0 && fBarWidthMax < moduleWidth)
        moduleWidth = fBarWidthMax;
    const int offset = int(std::nearbyint((fWidth - modules * moduleWidth) / 2.0)); // halves to even
    fModuleWidth = moduleWidth;
    fLeftOffset = offset;

    // An image of height 0 would be null and could not be painted on.
    QImage bitmap(fWidth, std::max(1, fHeight), QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    for (int i = 0; i < modules; ++i) {
        if (fEncodedValue[i] != QLatin1Char('1'))
            continue;
        // A run of dark modules is one bar.
        int end = i;
        while (end + 1 < modules && fEncodedValue[end + 1] == QLatin1Char('1'))
            ++end;
        painter.fillRect(QRect(i * moduleWidth + offset, 0, (end - i + 1) * moduleWidth, bitmap.height()), fBackColor);
        // The loop's own increment then steps to the light module after the bar.
        i = end;
    }
    painter.end();
    return bitmap;
}

TBarCodeForOrder::TBarCodeForOrder(const QString& orderNumber) : TBarCode(orderToIntBarCode(orderNumber)) {}

QString TBarCodeForOrder::orderToIntBarCode(const QString& orderNumber)
{
    // Character by character, so that no upper case form (a German sharp s
    // becoming "SS") can change the length.
    QString out;
    out.reserve(orderNumber.size());
    for (const QChar c : orderNumber) {
        const QChar upper = c.toUpper();
        if (inSafeRange(upper)) {
            out += upper;
        } else {
            out += QLatin1Char('.');
        }
    }
    if (out.size() != orderNumber.size())
        throw EBarCode(QStringLiteral("TBarCodeForOrder.orderToIntBarCode: length mismatch"));
    return out;
}

// Stricter than orderToIntBarCode: a dotless i is refused here, while toUpper there makes it a
// plain "I".
bool TBarCodeForOrder::orderCharValid(QChar c)
{
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        c = c.toUpper();
    return inSafeRange(c);
}

bool TBarCodeForOrder::orderFromScanClean(const QString& scanned, QString& order)
{
    const QString text = scanned.toUpper().trimmed();
    int first = 0;
    int last = int(text.size()) - 1;
    while (first <= last && !inSafeRange(text[first]))
        ++first;
    while (last >= first && !inSafeRange(text[last]))
        --last;
    // With nothing left, first is last + 1, so the length is 0 and the result empty. Unsafe
    // characters between safe ones stay.
    order = text.mid(first, last - first + 1);
    return !order.isEmpty();
}

bool TBarCodeForOrder::orderToIntBarCodeCompare(const QString& orderNumber, const QString& scanned)
{
    const QString expected = orderToIntBarCode(orderNumber);
    if (scanned == expected)
        return true;
    // The comparison is case-sensitive and expected is upper case. For "ab12", "AB12" and "xAB12"
    // match, but "ab12" and "AB12x" do not.
    const int extra = int(scanned.size() - expected.size());
    return (extra == 1 || extra == 2) && scanned.right(expected.size()) == expected;
}
