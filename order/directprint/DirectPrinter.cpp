/*
 * Drives QPrinter and QPainter for one document at a time, on a platform printer or on a PDF
 * printer added by title. Title and copy count are merely stored when set; makePrinter turns them
 * into a configured QPrinter when PageSize or BeginDoc needs one. BeginDoc then holds printer and
 * painter open for Draw until EndDoc or Abort frees both.
 */
#include "order/directprint/DirectPrinter.h"

#include "foundation/core/AppException.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

TQtDirectPrinter::TQtDirectPrinter() = default;

// Defined here, where QPrinter and QPainter are complete types; the header just declares them. The
// painter must end while its printer still exists.
TQtDirectPrinter::~TQtDirectPrinter()
{
    if (fPainter && fPainter->isActive())
        fPainter->end();
}

void TQtDirectPrinter::AddPdfPrinter(const QString& title, const QString& folder, const QSizeF& pageMm, int dpi)
{
    fPdfPrinters.append({title, folder, pageMm, dpi});
}

const TQtDirectPrinter::TPdfPrinter* TQtDirectPrinter::pdfPrinter(const QString& title) const
{
    // The first match wins if two PDF printers share a title. The pointer leads into the list, so
    // it holds until the list next changes.
    for (const TPdfPrinter& pdf : fPdfPrinters)
        if (pdf.title == title)
            return &pdf;
    return nullptr;
}

QStringList TQtDirectPrinter::PrinterTitles()
{
    QStringList titles;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        titles.append(info.printerName());
    for (const TPdfPrinter& pdf : fPdfPrinters)
        titles.append(pdf.title);
    return titles;
}

void TQtDirectPrinter::SetActivePrinter(const QString& title)
{
    // The title is not checked here; an unknown one raises in makePrinter. An empty one is
    // accepted, which lets a caller put back the state with no active printer.
    fActive = title;
}

std::unique_ptr<QPrinter> TQtDirectPrinter::makePrinter()
{
    // PDF printers are looked up first, so one hides a platform printer of the same title.
    if (const TPdfPrinter* pdf = pdfPrinter(fActive)) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setResolution(pdf->dpi);
        printer->setOutputFormat(QPrinter::PdfFormat);
        // Page size and resolution together give the pixel size: 100 mm at 300 dpi is about 1181
        // pixels.
        printer->setPageSize(QPageSize(pdf->pageMm, QPageSize::Millimeter));
        printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        printer->setFullPage(true);
        QString path;
        // Counting starts after the files this object has written, for whichever PDF printer, and
        // skips names on disk: after two files the next is "-3", or "-4" if "-3" exists.
        for (int n = fPdfFiles.size() + 1;; ++n) {
            path = QDir(pdf->folder).filePath(pdf->title + QLatin1Char('-') + QString::number(n) + QStringLiteral(".pdf"));
            if (!QFileInfo::exists(path))
                break;
        }
        printer->setOutputFileName(path);
        return printer;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(fActive);
    if (info.isNull())
        throw EappBase(QStringLiteral("Printer not found (") + fActive + QLatin1Char(')'));
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setFullPage(true);
    return printer;
}

QSize TQtDirectPrinter::PageSize()
{
    // With no document open, a temporary printer is built just to be measured; it prints nothing.
    std::unique_ptr<QPrinter> probe = fPrinter ? nullptr : makePrinter();
    QPrinter* printer = fPrinter ? fPrinter.get() : probe.get();
    return printer->pageRect(QPrinter::DevicePixel).toRect().size();
}

void TQtDirectPrinter::BeginDoc()
{
    fPrinter = makePrinter();
    // The count is read here, so a later SetCopies affects the next document and not this one.
    fPrinter->setCopyCount(fCopies);
    fPainter = std::make_unique<QPainter>();
    if (!fPainter->begin(fPrinter.get())) {
        // Both are dropped, painter first, so a failed start leaves no half-open document behind.
        fPainter.reset();
        fPrinter.reset();
        throw EappBase(QStringLiteral("Printer not ready (") + fActive + QLatin1Char(')'));
    }
    if (fPrinter->outputFormat() == QPrinter::PdfFormat)
        fPdfFiles.append(fPrinter->outputFileName());
}

void TQtDirectPrinter::Draw(const QImage& picture, const QRect& source, const QRect& target)
{
    if (!fPainter)
        throw EappBase(QStringLiteral("TQtDirectPrinter.Draw: no document"));
    fPainter->setOpacity(1.0);
    fPainter->drawImage(target, picture, source);
}

void TQtDirectPrinter::EndDoc()
{
    // Ending the painter is what completes the document, so it comes before the printer is freed.
    if (fPainter)
        fPainter->end();
    fPainter.reset();
    fPrinter.reset();
}

void TQtDirectPrinter::Abort()
{
    // Abort must precede the painter's end, which would otherwise complete the job normally.
    if (fPrinter)
        fPrinter->abort();
    if (fPainter && fPainter->isActive())
        fPainter->end();
    fPainter.reset();
    fPrinter.reset();
}
