#pragma once
// Positions and error records of the XML reader.

#include <QString>
#include <QtGlobal>

// A place in the text being read.
struct TvyxParseLocation {
    qint64 lineNo = 1;   // first line is 1
    qint64 colNo = 0;    // characters before the place on its line; first column is 0
    qint64 filePos = -1; // characters read so far; -1 marks "not set"
    QString url;         // always empty
};

// The last failure of a read; errorCode 0 means no failure.
struct TvyxParseErrorInfo {
    int errorCode = 0;     // 0 = no error, 1 = error
    QString errorCodeStr;  // class name of the failure
    QString url;
    QString reason;        // the failure's message
    QString srcText;       // never filled
    qint64 line = 0;
    qint64 linePos = 0;
    qint64 filePos = 0;
};
