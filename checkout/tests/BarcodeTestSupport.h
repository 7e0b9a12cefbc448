#pragma once
// Reading barcodes back as a shop's scanner would: pictures are decoded with
// zbarimg (Debian zbar-tools) and printed receipts read with poppler's
// pdftotext and pdftoppm. The files are kept in the build's test-out folder
// so that a failure can be looked at.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "testsupport/ChildProcess.h"

inline QString testOutDir()
{
    const QString dir = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../test-out"));
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}

// The program's standard output, or "<program missing>" / "<failed>".
inline QString runTool(const QString& program, const QStringList& args)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return QStringLiteral("<%1 missing: install zbar-tools and poppler-utils>").arg(program);
    int exitCode = -1;
    const QByteArray out = testsupport::runToEnd(program, args, 60000, &exitCode);
    if (exitCode < 0)
        return QStringLiteral("<failed>");
    return QString::fromUtf8(out);
}

// The texts zbarimg reads in a picture file, one per symbol found.
inline QStringList decodeBarcodes(const QString& pngPath)
{
    const QString out = runTool(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), pngPath});
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The barcode bitmap on white paper with the quiet zone a receipt leaves
// around it.
inline QImage onPaper(const QImage& barcode, int quiet)
{
    QImage paper(barcode.width() + 2 * quiet, barcode.height() + 2 * quiet, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(quiet, quiet, barcode);
    painter.end();
    return paper;
}
