#pragma once
// The shop's printers as direct printing sees them: the printers by title,
// the active one, the number of copies and one document at a time, drawn
// from a picture. TQtDirectPrinter answers it with the platform's printers
// (QPrinter); tests may give it PDF "printers" instead.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QPrinter;

class IDirectPrinter {
public:
    virtual ~IDirectPrinter() = default;
    // Titles of the known printers, in the platform's order.
    virtual QStringList PrinterTitles() = 0;
    // Empty when none is active.
    virtual QString ActivePrinter() = 0;
    virtual void SetActivePrinter(const QString& title) = 0;
    virtual int Copies() = 0;
    virtual void SetCopies(int copies) = 0;
    // The active printer's page in device pixels.
    virtual QSize PageSize() = 0;
    virtual void BeginDoc() = 0;
    // Draws the part source of picture onto the part target of the page.
    virtual void Draw(const QImage& picture, const QRect& source, const QRect& target) = 0;
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
};

class TQtDirectPrinter : public IDirectPrinter {
public:
    TQtDirectPrinter();
    ~TQtDirectPrinter() override;

    // A printer of that title that writes each document as a PDF file into
    // folder ("<title>-<n>.pdf"), on a page of pageMm millimetres at dpi.
    void AddPdfPrinter(const QString& title, const QString& folder, const QSizeF& pageMm, int dpi);
    // The PDF files written so far.
    QStringList PdfFiles() const { return fPdfFiles; }

    QStringList PrinterTitles() override;
    QString ActivePrinter() override { return fActive; }
    void SetActivePrinter(const QString& title) override;
    int Copies() override { return fCopies; }
    void SetCopies(int copies) override { fCopies = copies; }
    QSize PageSize() override;
    void BeginDoc() override;
    void Draw(const QImage& picture, const QRect& source, const QRect& target) override;
    void EndDoc() override;
    void Abort() override;

private:
    struct TPdfPrinter {
        QString title;
        QString folder;
        QSizeF pageMm;
        int dpi;
    };
    std::unique_ptr<QPrinter> makePrinter();
    const TPdfPrinter* pdfPrinter(const QString& title) const;

    QList<TPdfPrinter> fPdfPrinters;
    QStringList fPdfFiles;
    QString fActive;
    int fCopies = 1;
    std::unique_ptr<QPrinter> fPrinter;
    std::unique_ptr<QPainter> fPainter;
};
