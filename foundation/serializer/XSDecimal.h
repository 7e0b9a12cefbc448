#pragma once
// An exact decimal number held as an object ("XS:Decimal" in stored files):
// its text is kept as read, so no digit is lost to floating point.

#include "foundation/serializer/RemotableXS.h"

class TXSDecimal : public TRemotableXS {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TXSDecimal(QObject* parent = nullptr);

    QString NativeToXS() const override { return fText; }
    // Accepts [sign] digits [. digits] (at least one digit), blanks trimmed.
    void XSToNative(const QString& text) override;

    QString DecimalString() const { return fText; }
    void SetDecimalString(const QString& text) { XSToNative(text); }
    double ToDouble() const { return fText.toDouble(); }

private:
    QString fText = QStringLiteral("0");
};
