#pragma once
// Text forms of stored values: floats in the general format with "." as
// separator, date-times as day numbers (days since 30 December 1899, the
// fraction being the time of day) and as XML-schema text.

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// At most 15 significant digits, no exponent unless needed ("1.5", "1E20",
// "1E-5"); "." as decimal separator whatever the locale.
QString floatToText(double value);
// The same text as ASCII at out (room for 32 bytes); answers its end.
char* floatToChars(double value, char* out);
// Reads what floatToText writes, and any plain or exponent form with ".".
bool floatFromText(const QString& text, double& value);

// The day number of a date-time, from its own date and time fields. A null
// date-time gives 0.
double dateTimeToDayNumber(const QDateTime& value);
// A local date-time from a day number, to the nearest millisecond.
QDateTime dayNumberToDateTime(double dayNumber);

// XML-schema date-time text: yyyy-mm-ddThh:nn:ss, the milliseconds after "."
// without trailing zeros when not 0, then "Z" or "+hh:mm" when there is a zone.
QString xsDateTimeToText(const QDate& date, const QTime& time, std::optional<int> zoneOffset);
// Reads that form with any number of fraction digits; a date alone is also taken.
bool xsDateTimeFromText(const QString& text, QDate& date, QTime& time, std::optional<int>& zoneOffset);

// Base64 text decoded as QByteArray::fromBase64Encoding decodes it with
// AbortOnBase64DecodingErrors: the same bytes, and nothing where it refuses
// the text. Runs of whole groups of the alphabet are decoded four characters
// at a time; whatever follows the first other character (padding, a blank,
// any other byte) is left to Qt's decoder, which starts there in the state
// it would have reached itself.
std::optional<QByteArray> base64Decode(QByteArrayView text);
