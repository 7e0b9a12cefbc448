/*
 * Walks the order's print groups and sends the prints marked for direct printing to the printer
 * their format names, one document per print. The path of a print is: switch printer, set copies,
 * measure the page, open the document, render at page size, write the picture file, draw, close,
 * switch back. A failure aborts an open document, restores the printer and goes on to the caller,
 * so the prints after it are not made.
 */
#include "order/directprint/DirectPrint.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/format/Format.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"

#include "interfaces/records/Tirage2.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/core/PrintOrder.h"
#include "order/directprint/DirectPrinter.h"
#include "order/prints/ImageTirageData.h"
#include "order/prints/ImageTirageGroupData.h"
#include "order/products/TirageProduct.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

TDirectPrint::TDirectPrint(IMainFrame* main, TPrintOrder& order, IDirectPrinter& printer)
    : fMain(main), fOrder(order), fPrinter(printer)
{
}

void TDirectPrint::SetActivePrinter(const QString& title)
{
    const QStringList titles = fPrinter.PrinterTitles();
    if (!titles.contains(title, Qt::CaseSensitive))
        throw EappBase(Format(QStringLiteral("Printer not found (%s)"), {title}));
    // Noted after the title check, so a refused title leaves this note and the active printer as
    // they were. A second call before restorePrinter would overwrite it with the printer just
    // chosen.
    fPreviousPrinter = fPrinter.ActivePrinter();
    fPrinter.SetActivePrinter(title);
}

// Also runs inside SendDirectPrint's catch block: a std::exception raised here is traced and
// dropped, or it would replace the error being rethrown.
void TDirectPrint::restorePrinter()
{
    try {
        fPrinter.SetActivePrinter(fPreviousPrinter);
        fPrinter.SetCopies(1);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TPrintOrder.SendDirectPrint"), &e);
    }
}

QString TDirectPrint::UniqueFilePath(const QString& folder, const QString& pictureId)
{
    const QString given = QFileInfo(pictureId).fileName();
    QString name = given.trimmed().isEmpty() ? QString() : TAppTools::CleanFileName(given, cfnm_Xreplace).trimmed();
    // A leading dot is refused because a name such as ".jpg" has an empty base name.
    if (name.isEmpty() || !TFileTools::IsSafeName(name) || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("print.jpg");
    const QFileInfo parts(name);
    const QString base = parts.completeBaseName();
    const QByteArray suffix = parts.suffix().toLower().toLatin1();
    // The suffix later picks the writer's format, so one Qt cannot write becomes .jpg: "a.b.xyz"
    // gives "a.b.jpg", then "a.b-2.jpg" if that is taken.
    const QString ext = QImageWriter::supportedImageFormats().contains(suffix)
                            ? QLatin1Char('.') + QString::fromLatin1(suffix)
                            : QStringLiteral(".jpg");
    QString path = TFileTools::SafeJoin(folder, base + ext);
    // Taken names are known from the disk alone, so the caller must write the file before asking
    // for the next name.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = TFileTools::SafeJoin(folder, base + QLatin1Char('-') + QString::number(n) + ext);
    return path;
}

void TDirectPrint::SendDirectPrint(const QString& PathToSave)
{
    for (TImageTirageGroupData* group : fOrder.ImagesSelectionneesTirage()) {
        for (TImageTirageData* print : group->LstFormats()) {
            if (!print->IsDirectPrint())
                continue;
            TTirageProduct* product = print->Product();
            const Tirage2* format = product ? product->Tirage() : nullptr;
            // Stays outside the try: when the title is refused there is no printer to restore. A
            // print without product or format passes an empty title.
            SetActivePrinter(format ? format->ImprimanteBorneNomWindows() : QString());
            bool docOpen = false;
            try {
                // Copies go in before BeginDoc, which hands them to the new document.
                fPrinter.SetCopies(print->Quantity());
                const QSize page = fPrinter.PageSize();
                fPrinter.BeginDoc();
                docOpen = true;
                QImage surface;
                std::unique_ptr<TQDRbitmap> bitmap;
                print->onAsyncBitmapBuild(fMain, page.width(), page.height(), obm_sizeMax, surface, bitmap);
                // The rendering may arrive in either object; from here on surface is the one used.
                if (surface.isNull() && bitmap)
                    bitmap->AssignTo(surface);
                bitmap.reset();
                if (surface.isNull())
                    throw ESystem(QStringLiteral("TPrintOrder.SendDirectPrint: nothing rendered"));
                // The file is committed before anything is drawn, so a print that cannot be saved
                // is aborted rather than printed.
                const QString path = UniqueFilePath(PathToSave, group->Image() ? group->Image()->ImageID() : QString());
                QSaveFile file(path);
                QImageWriter writer(&file, QFileInfo(path).suffix().toLatin1());
                writer.setQuality(95);
                if (!file.open(QIODevice::WriteOnly) || !writer.write(surface) || !file.commit())
                    throw EappBase(QStringLiteral("TPrintOrder.SendDirectPrint: cannot write \"") + path
                                   + QStringLiteral("\": ") + writer.errorString());
                const QRect rect(QPoint(0, 0), page);
                fPrinter.Draw(surface, rect, rect);
                // Cleared before EndDoc, so an EndDoc that raises is not followed by Abort.
                docOpen = false;
                fPrinter.EndDoc();
            } catch (...) {
                if (docOpen) {
                    try {
                        fPrinter.Abort();
                    } catch (const std::exception& e) {
                        fatalTrace(QStringLiteral("TPrintOrder.SendDirectPrint/Abort"), &e);
                    }
                }
                restorePrinter();
                throw;
            }
            restorePrinter();
        }
    }
}
