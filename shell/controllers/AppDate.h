#pragma once
// The application's date format for the dates customers type: the system's
// short date with a four-digit year (a two-digit year would read back in
// another century). The "date" pattern of the field checks uses it.

#include <QDate>
#include <QString>

QString appDateFormat();
QString appDateToStr(const QDate& date);
// The text read as a date in that format; an invalid date when it is not one.
QDate appStrToDate(const QString& text);
