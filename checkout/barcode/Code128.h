#pragma once
// Code 128 (ISO/IEC 15417): a text becomes the bar pattern of one symbol, a
// text of "1" (dark module) and "0" (light module). The code set of each
// element is chosen as the shop's scanners expect it: pairs of digits in set
// C, characters of set A in set A, the others (lower case) in set B, with a
// switch symbol wherever the set changes. The pattern ends with the check
// symbol, the stop symbol and its final two-module bar.
//
// TBarCode (BarCode.h) draws such a pattern into a bitmap; the receipt prints
// the sub-order numbers with it.

#include "foundation/core/AppException.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A barcode that cannot be built from its text.
QUINDRA_DECLARE_EXCEPTION(EBarCode, EappBase)

// One symbol of the Code 128 table.
class TCode128Row {
public:
    QString fValue;    // symbol value as decimal text ("0" to "106")
    QString fA;        // what the symbol stands for in set A
    QString fB;        // ... in set B
    QString fC;        // ... in set C
    QString fEncoding; // 11 modules, "1" dark, "0" light

    int value() const { return fValue.toInt(); }
};

// The 107 symbols in value order (0 to 105 and the stop symbol). Special
// symbols are held by name in the set columns; the function characters FNC1
// to FNC4 as single accented Latin-1 characters that the order numbers
// never hold.
class TCode128Table {
public:
    TCode128Table();

    static const QString FNC1;
    static const QString FNC2;
    static const QString FNC3;
    static const QString FNC4;

    // The first row whose column equals the text exactly, or nothing.
    const TCode128Row* findByA(const QString& text) const;
    const TCode128Row* findByB(const QString& text) const;
    const TCode128Row* findByC(const QString& text) const;
    const TCode128Row* findByValue(const QString& text) const;
    const TCode128Row* findByEncoding(const QString& text) const;

    int count() const { return int(fRowList.size()); }
    const TCode128Row& row(int index) const { return *fRowList[index]; }

private:
    std::vector<std::unique_ptr<TCode128Row>> fRowList;
};

class TBarCodeCommon {
public:
    explicit TBarCodeCommon(const QString& rawData) : fRawData(rawData) {}
    virtual ~TBarCodeCommon() = default;

    const QStringList& errors() const { return fErrors; }

protected:
    // Keeps the message and raises EBarCode "TBarCodeCommon.error: " + message.
    [[noreturn]] void error(const QString& message);
    static bool isNumeric(const QString& text);

    QString fRawData;
    QStringList fErrors;
};

class TCode128 : public TBarCodeCommon {
public:
    explicit TCode128(const QString& text);

    // The bar pattern of the text.
    QString getEncodedValue();

    // The elements to encode once start and switch symbols are in place
    // ("START_C", "12", "34", "CODE_A", "5"); filled by getEncodedValue.
    const QStringList& formattedData() const { return fFormattedData; }
    // The check symbol's value; valid after getEncodedValue.
    int checkValue() const { return fCheckValue; }

private:
    void breakUpDataForEncoding();
    // The start symbol (no start chosen yet) or switch symbols of the sets
    // that can hold the element, in table order.
    QStringList findStartorCodeCharacter(const QString& element);
    const TCode128Row* symbolRow(const QString& name);
    void insertStartandCodeCharacters();
    // The element's row: set A, else B, else C.
    const TCode128Row* lookup(const QString& element) const;
    QString calculateCheckDigit();
    QString getEncoding();

    QStringList fFormattedData;
    std::unique_ptr<TCode128Table> fc128Code;
    const TCode128Row* fStartCharacter = nullptr;
    int fCheckValue = -1;
};
