/*
 * Encodes a text as a Code 128 pattern, a string with "1" for each dark module and "0" for each
 * light one. TCode128Table holds one row per symbol value, with the text that the symbol stands
 * for in sets A, B and C and its modules. TCode128 splits the text into elements, puts a start
 * symbol before the first and a switch symbol wherever the set changes, then joins the modules of
 * every element, the check symbol and the stop. These steps share fFormattedData and
 * fStartCharacter and must run in that order. Failures go through error(), which throws.
 */
#include "checkout/barcode/Code128.h"

namespace {

// Bar and space widths of the symbols 0 to 105 and of the stop symbol, in
// modules, starting with a bar (ISO/IEC 15417, symbol character table).
const char* const Widths[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", // 0
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", // 10
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", // 20
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313", // 30
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331", // 40
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111", // 50
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214", // 60
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", // 70
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141", // 80
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141", // 90
    "114131", "311141", "411131", "211412", "211214", "211232",                                         // 100
    "233111", // stop: its final two-module bar is appended to every pattern
};

// The widths alternate between bar and space, so "212222" gives "11011001100". The widths of each
// table entry add up to 11 modules.
QString modulesOf(const char* widths)
{
    QString out;
    bool dark = true;
    for (const char* w = widths; *w; ++w) {
        out += QString(*w - '0', dark ? QLatin1Char('1') : QLatin1Char('0'));
        dark = !dark;
    }
    return out;
}

// ASCII digits only. QChar::isDigit would also accept digits of other scripts, and pairs of those
// have no row in the set C column.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The set letter of a start or switch symbol's name ("START_C" gives "C").
QString setLetter(const QString& symbol)
{
    const int underscore = symbol.indexOf(QLatin1Char('_'));
    return underscore < 0 ? QString() : symbol.mid(underscore + 1);
}

} // namespace

// Each function symbol is keyed by one accented letter, so such a letter in the text finds a
// function symbol and is not encoded as a letter.
const QString TCode128Table::FNC1 = QStringLiteral(u"\u00CA");
const QString TCode128Table::FNC2 = QStringLiteral(u"\u00C5");
const QString TCode128Table::FNC3 = QStringLiteral(u"\u00C4");
const QString TCode128Table::FNC4 = QStringLiteral(u"\u00C7");

// Row v describes symbol value v, so the rows must stay in the order of Widths. Below 64, sets A
// and B share a character: value 33 is "A" in both. From 64 to 95 they part: value 65 is control
// character 1 in set A and "a" in set B.
TCode128Table::TCode128Table()
{
    fRowList.reserve(107);
    for (int v = 0; v <= 106; ++v) {
        auto row = std::make_unique<TCode128Row>();
        row->fValue = QString::number(v);
        row->fEncoding = modulesOf(Widths[v]);
        if (v < 64) {
            row->fA = row->fB = QString(QChar(32 + v));
        } else if (v < 96) {
            row->fA = QString(QChar(v - 64));
            row->fB = QString(QChar(32 + v));
        }
        // Padded to two digits, because the elements are digit pairs: "07" has to match value 7.
        if (v < 100)
            row->fC = QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        // From 96 on, the columns hold symbol names. A switch has the same value from either other
        // set, such as 100 for CODE_B from A or C. The column of the set that is switched to holds
        // something else or nothing, which is why symbolRow tries several columns.
        switch (v) {
        case 96: row->fA = row->fB = FNC3; break;
        case 97: row->fA = row->fB = FNC2; break;
        case 98: row->fA = row->fB = QStringLiteral("SHIFT"); break;
        case 99: row->fA = row->fB = QStringLiteral("CODE_C"); break;
        case 100:
            row->fA = row->fC = QStringLiteral("CODE_B");
            row->fB = FNC4;
            break;
        case 101:
            row->fA = FNC4;
            row->fB = row->fC = QStringLiteral("CODE_A");
            break;
        case 102: row->fA = row->fB = row->fC = FNC1; break;
        case 103: row->fA = row->fB = row->fC = QStringLiteral("START_A"); break;
        case 104: row->fA = row->fB = row->fC = QStringLiteral("START_B"); break;
        case 105: row->fA = row->fB = row->fC = QStringLiteral("START_C"); break;
        case 106: row->fA = row->fB = row->fC = QStringLiteral("STOP"); break;
        default: break;
        }
        fRowList.push_back(std::move(row));
    }
}

const TCode128Row* TCode128Table::findByA(const QString& text) const
{
    for (const auto& row : fRowList)
        if (row->fA == text)
            return row.get();
    return nullptr;
}

const TCode128Row* TCode128Table::findByB(const QString& text) const
{
    for (const auto& row : fRowList)
        if (row->fB == text)
            return row.get();
    return nullptr;
}

const TCode128Row* TCode128Table::findByC(const QString& text) const
{
    for (const auto& row : fRowList)
        if (row->fC == text)
            return row.get();
    return nullptr;
}

const TCode128Row* TCode128Table::findByValue(const QString& text) const
{
    for (const auto& row : fRowList)
        if (row->fValue == text)
            return row.get();
    return nullptr;
}

const TCode128Row* TCode128Table::findByEncoding(const QString& text) const
{
    for (const auto& row : fRowList)
        if (row->fEncoding == text)
            return row.get();
    return nullptr;
}

// Never returns. Callers count on the throw: symbolRow has no return after it, and
// calculateCheckDigit would go on to use a null row.
void TBarCodeCommon::error(const QString& message)
{
    fErrors.append(message);
    throw EBarCode(QStringLiteral("TBarCodeCommon.error: ") + message);
}

// Tests for a signed 64-bit integer, not for digits alone: "-5" passes, while an empty text or a
// digit run too long for 64 bits does not.
bool TBarCodeCommon::isNumeric(const QString& text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

TCode128::TCode128(const QString& text) : TBarCodeCommon(text) {}

// Everything is reset so that a repeated call starts afresh. fStartCharacter points into the table
// just replaced, and while it is set, findStartorCodeCharacter offers switch symbols instead of
// start symbols.
QString TCode128::getEncodedValue()
{
    fc128Code = std::make_unique<TCode128Table>();
    fStartCharacter = nullptr;
    fCheckValue = -1;
    return getEncoding();
}

// Left to right with a pending digit: two digits make one element, anything
// else is an element of its own ("12345" gives "12", "34", "5").
void TCode128::breakUpDataForEncoding()
{
    fFormattedData.clear();
    QString pending;
    for (const QChar c : fRawData) {
        if (isDigit(c)) {
            if (pending.isEmpty()) {
                pending = c;
            } else {
                fFormattedData.append(pending + c);
                pending.clear();
            }
            continue;
        }
        if (!pending.isEmpty()) {
            fFormattedData.append(pending);
            pending.clear();
        }
        fFormattedData.append(QString(c));
    }
    if (!pending.isEmpty())
        fFormattedData.append(pending);
}

// Gives the symbols that would select a set containing the element, as START names until a start
// character is chosen and as CODE names after that. An element found in no set, such as a Chinese
// character, raises an error.
QStringList TCode128::findStartorCodeCharacter(const QString& element)
{
    QStringList candidates;
    const auto symbol = [this](const char* start, const char* code) {
        return QString::fromLatin1(fStartCharacter ? code : start);
    };
    // A digit pair exists in set C alone. A single digit falls through to the search below and
    // ends up in set A.
    if (element.size() == 2 && isDigit(element[0]) && isDigit(element[1])) {
        candidates.append(symbol("START_C", "CODE_C"));
        return candidates;
    }
    // A row that stands for the element in set A is not asked about set B:
    // characters of both sets are encoded in set A.
    bool inA = false;
    bool inB = false;
    for (int i = 0; i < fc128Code->count(); ++i) {
        const TCode128Row& row = fc128Code->row(i);
        if (!inA && row.fA == element) {
            inA = true;
            candidates.append(symbol("START_A", "CODE_A"));
            continue;
        }
        if (!inB && row.fB == element) {
            inB = true;
            candidates.append(symbol("START_B", "CODE_B"));
        }
    }
    if (candidates.isEmpty())
        error(QStringLiteral("TCode128.findStartorCodeCharacter: Could not determine start character"));
    return candidates;
}

// The row of a start or switch symbol: its name is looked for in the set A
// column, then B, then C ("CODE_A" is no set A symbol).
const TCode128Row* TCode128::symbolRow(const QString& name)
{
    if (const TCode128Row* row = fc128Code->findByA(name))
        return row;
    if (const TCode128Row* row = fc128Code->findByB(name))
        return row;
    if (const TCode128Row* row = fc128Code->findByC(name))
        return row;
    error(QStringLiteral("TCode128.insertStartandCodeCharacters: No start character found in CurrentCodeSet"));
}

// Adds a symbol only where the current set cannot hold the next element. "12", "34", "5" becomes
// START_C, "12", "34", CODE_A, "5". current is empty before the first element, so the list always
// gets its start symbol there.
void TCode128::insertStartandCodeCharacters()
{
    QStringList out;
    QString current;
    for (const QString& element : fFormattedData) {
        const QStringList candidates = findStartorCodeCharacter(element);
        bool inCurrentSet = false;
        for (const QString& candidate : candidates)
            if (!current.isEmpty() && setLetter(candidate) == current)
                inCurrentSet = true;
        if (!inCurrentSet) {
            const QString& first = candidates.front();
            const TCode128Row* row = symbolRow(first);
            out.append(first);
            current = setLetter(first);
            // Set once, by the first symbol. From here on, findStartorCodeCharacter names
            // switches.
            if (!fStartCharacter)
                fStartCharacter = row;
        }
        out.append(element);
    }
    fFormattedData = out;
}

// Needs no current set for ordinary text: a character in both A and B has one row for both, and
// two-digit texts occur in column C only. Gives null when no column holds the element.
const TCode128Row* TCode128::lookup(const QString& element) const
{
    QString e = element;
    if (e == QStringLiteral("''"))
        e = QStringLiteral("'");
    if (const TCode128Row* row = fc128Code->findByA(e))
        return row;
    if (const TCode128Row* row = fc128Code->findByB(e))
        return row;
    return fc128Code->findByC(e);
}

// Works on the list with start and switch symbols already in it, since they count in the sum too.
// For "12345" the values are 105, 12, 34, 101 and 21, so the sum is 105 + 12 + 2 * 34 + 3 * 101 +
// 4 * 21 = 572, and 572 mod 103 = 57.
QString TCode128::calculateCheckDigit()
{
    qint64 sum = 0;
    for (int i = 0; i < fFormattedData.size(); ++i) {
        const TCode128Row* row = lookup(fFormattedData[i]);
        if (!row)
            error(QStringLiteral("TCode128.getEncoding : could not find encoding of a value(") + fFormattedData[i]
                  + QStringLiteral(") in C128"));
        // The start symbol and the first symbol after it both have weight 1; the weight then grows
        // by one per position.
        sum += qint64(row->value()) * (i == 0 ? 1 : i);
    }
    fCheckValue = int(sum % 103);
    // The remainder lies in 0 to 102 and each of these values has a row, so the result needs no
    // null check.
    return fc128Code->findByValue(QString::number(fCheckValue))->fEncoding;
}

QString TCode128::getEncoding()
{
    breakUpDataForEncoding();
    insertStartandCodeCharacters();
    QString pattern;
    for (const QString& element : fFormattedData) {
        const TCode128Row* row = lookup(element);
        if (!row)
            error(QStringLiteral("TCode128.getEncoding : could not find encoding of a value(") + element
                  + QStringLiteral(") in C128"));
        pattern += row->fEncoding;
    }
    // The check symbol covers everything before it and stands directly ahead of the stop. With the
    // closing bar the stop is 13 modules wide, so "12345" comes to 5 * 11 + 11 + 13 = 79 modules.
    pattern += calculateCheckDigit();
    pattern += fc128Code->findByA(QStringLiteral("STOP"))->fEncoding;
    pattern += QStringLiteral("11");
    return pattern;
}
