#pragma once
// Small number helpers shared by the edit log, the name sorting and others.

#include <QString>

#include <optional>

// Remainder of a / b that is never negative for a positive b: the result of
// dmod(-90, 360) is 270. Used to keep rotation angles within one turn.
float dmod(float a, float b);

// Reads a run of ASCII digits. The caller has just stepped over the first
// digit: position is one past it. The value of the whole run is returned and
// position is left on the first character after the run. A run too long for
// a 64-bit number gives the largest 64-bit number.
qint64 parseNumber(const QString& text, qsizetype& position);

// A whole decimal integer and nothing else: an optional sign followed by
// ASCII digits, within the 64-bit range. Text after the digits (a blank, a NUL,
// a letter) makes it no number; the plain conversion stops at an embedded NUL.
std::optional<qint64> wholeInteger(const QString& text);
