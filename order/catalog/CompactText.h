#pragma once
// Numbers of the catalogue's compact layout texts ("7|0;1.5;2;...#..."):
// integers in decimal, floating values in the SOAP text form with a point as
// separator. A piece that is no number raises, naming the piece.

#include <QString>
#include <QtGlobal>

namespace CompactText {

qint32 toInt(const QString& piece);
double toFloat(const QString& piece);
QString fromFloat(double value);

} // namespace CompactText
