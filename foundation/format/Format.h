#pragma once
// The one formatter of the program's texts (translated texts, traces).
// Syntax: '%' [index ':'] ['-'] [width] ['.' precision] type, with the types
// d u x e f g n m s p, and "%%". A width pads with blanks; a precision pads
// integers with zeros ("%.3d" of 7 gives "007", "%03d" gives "  7").
// QString::arg is never used on these texts.

#include "foundation/core/AppException.h"

#include <QString>
#include <initializer_list>
#include <cstdint>

// One argument of a format call. Built implicitly from numbers, texts and pointers.
class TFormatArg {
public:
    enum class Kind { Int, UInt, Float, String, Pointer };

    TFormatArg(int v) : fKind(Kind::Int), fInt(v) {}
    TFormatArg(long v) : fKind(Kind::Int), fInt(v) {}
    TFormatArg(long long v) : fKind(Kind::Int), fInt(v) {}
    TFormatArg(unsigned v) : fKind(Kind::UInt), fUInt(v) {}
    TFormatArg(unsigned long v) : fKind(Kind::UInt), fUInt(v) {}
    TFormatArg(unsigned long long v) : fKind(Kind::UInt), fUInt(v) {}
    TFormatArg(double v) : fKind(Kind::Float), fFloat(v) {}
    TFormatArg(const QString& v) : fKind(Kind::String), fString(v) {}
    TFormatArg(const char* v) : fKind(Kind::String), fString(QString::fromUtf8(v)) {}
    TFormatArg(const void* v) : fKind(Kind::Pointer), fUInt(reinterpret_cast<std::uintptr_t>(v)) {}

    Kind kind() const { return fKind; }
    qint64 toInt() const { return fInt; }
    quint64 toUInt() const { return fUInt; }
    double toFloat() const { return fFloat; }
    const QString& toString() const { return fString; }

private:
    Kind fKind;
    union {
        qint64 fInt;
        quint64 fUInt;
        double fFloat;
    };
    QString fString;
};

using TFormatArgs = std::initializer_list<TFormatArg>;

// Raised by Format when the text and its arguments do not match.
QUINDRA_DECLARE_EXCEPTION(EFormatError, EappBase)

// Formats fmt with args; raises EFormatError on a mismatch.
QString Format(const QString& fmt, TFormatArgs args);
// Same, but never raises: on a mismatch it returns a readable error text
// naming the format string.
QString FormatSafe(const QString& fmt, TFormatArgs args) noexcept;
