// Direct printing on the shop's printers, with PDF "printers".
#include "BitmapCacheFixture.h"
#include "OrderTestSupport.h"

#include "order/cache/OrderBitmapCache.h"
#include "order/directprint/DirectPrint.h"
#include "order/directprint/DirectPrinter.h"
#include "order/prints/ImageTirageData.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Records what each job was asked, and passes everything on.
class TRecordingPrinter : public IDirectPrinter {
public:
    // Keeps only a reference, so the wrapped printer must outlive this object.
    explicit TRecordingPrinter(IDirectPrinter& inner) : fInner(inner) {}
    QStringList jobs; // "title x copies"

    QStringList PrinterTitles() override { return fInner.PrinterTitles(); }
    QString ActivePrinter() override { return fInner.ActivePrinter(); }
    void SetActivePrinter(const QString& title) override { fInner.SetActivePrinter(title); }
    int Copies() override { return fInner.Copies(); }
    void SetCopies(int copies) override { fInner.SetCopies(copies); }
    QSize PageSize() override { return fInner.PageSize(); }
    void BeginDoc() override
    {
        // Printer and copies are noted at the moment the job starts, so settings restored
        // afterwards do not change the record. The entry is made before the call is passed on, so
        // even a job that fails to begin is listed.
        jobs.append(fInner.ActivePrinter() + QStringLiteral(" x ") + QString::number(fInner.Copies()));
        fInner.BeginDoc();
    }
    void Draw(const QImage& picture, const QRect& source, const QRect& target) override
    {
        fInner.Draw(picture, source, target);
    }
    void EndDoc() override { fInner.EndDoc(); }
    void Abort() override { fInner.Abort(); }

private:
    IDirectPrinter& fInner;
};

// The page size of a PDF file in points, from its MediaBox.
QSizeF pdfPageSize(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an invalid size of -1 by -1, as does a file without a match, so the
    // size checks fail instead of passing by accident.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Accepts only a box that starts at 0 0, where the last two numbers are width and height.
    // Latin-1 turns each byte into one character, so binary data in the PDF cannot upset the
    // search.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"))
            .match(QString::fromLatin1(file.readAll()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Joins an order, a bitmap cache and a PDF printer that stands in for the shop's printer, with a
// recorder in front of it to show which jobs were started.
class DirectPrint : public ::testing::Test {
protected:
    DirectPrint()
    {
        cache = std::make_shared<TOrderBitmapCache>(&f.main, serviceTaskServices());
        f.main.SetBitmapCache(cache);
        // The saved pictures get a folder of their own, apart from the one given to the PDF
        // printer, so a test can check that nothing was saved by finding it empty.
        saveDir = QDir(f.dir.path()).filePath(QStringLiteral("kiosk"));
        QDir().mkpath(saveDir);
        pdf.AddPdfPrinter(QStringLiteral("Shop printer"), f.dir.path(), QSizeF(100, 150), 72);
        // Makes a printer other than the shop's active, so the tests can tell whether printing
        // puts the earlier choice back.
        pdf.SetActivePrinter(QStringLiteral("Office"));
    }
    ~DirectPrint() override
    {
        // The order is released while the frame still has its cache, and the cache is detached
        // before it is emptied. Left to the members, the fixture's hold on the cache would end
        // before f is destroyed, as members go in reverse order.
        f.order.reset();
        f.main.SetBitmapCache(nullptr);
        cache->ClearAll();
    }

    TOrderFixture f;
    std::shared_ptr<TOrderBitmapCache> cache;
    QString saveDir;
    TQtDirectPrinter pdf;
    // Must stay below pdf, which it refers to.
    TRecordingPrinter printer{pdf};
};

} // namespace

TEST_F(DirectPrint, PrintsEachShopPrintWithItsCopiesOnAPageOfThePrintersSize)
{
    TTirageProduct* shop = f.order->TirageProductAdd(f.direct, 3);
    TTirageProduct* lab = f.order->TirageProductAdd(f.lab, 1);
    TOrderImageBase* a = shop->ImageUsedSet(f.makeImage(QStringLiteral("IMG_0001")), 0);
    // The same picture also goes into the lab product, so a lab print sent by mistake would show
    // up as a second job.
    lab->ImageUsedSet(a, 0);

    TDirectPrint direct(&f.main, *f.order, printer);
    direct.SendDirectPrint(saveDir);
    EXPECT_EQ(printer.jobs, QStringList{QStringLiteral("Shop printer x 3")});
    // The job ran with 3 copies on the shop printer; both settings must be back to their earlier
    // values afterwards.
    EXPECT_EQ(pdf.Copies(), 1);
    EXPECT_EQ(pdf.ActivePrinter(), QStringLiteral("Office"));
    ASSERT_EQ(pdf.PdfFiles().size(), 1);
    const QSizeF page = pdfPageSize(pdf.PdfFiles()[0]);
    // Millimetres to points: 100 / 25.4 * 72 is about 283.5 and 150 gives about 425.2. The
    // tolerance of 1 allows for rounding.
    EXPECT_NEAR(page.width(), 100 / 25.4 * 72, 1);
    EXPECT_NEAR(page.height(), 150 / 25.4 * 72, 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(saveDir).filePath(QStringLiteral("IMG_0001.png"))));

    // Printed again: the first file stays.
    direct.SendDirectPrint(saveDir);
    EXPECT_TRUE(QFileInfo::exists(QDir(saveDir).filePath(QStringLiteral("IMG_0001.png"))));
    // A taken name gets a number before the extension, starting at 2.
    EXPECT_TRUE(QFileInfo::exists(QDir(saveDir).filePath(QStringLiteral("IMG_0001-2.png"))));
}

TEST_F(DirectPrint, NothingForLabPrintsAndAnUnknownPrinterStopsBeforePrinting)
{
    TTirageProduct* lab = f.order->TirageProductAdd(f.lab, 1);
    lab->ImageUsedSet(f.makeImage(QStringLiteral("a")), 0);
    TDirectPrint direct(&f.main, *f.order, printer);
    direct.SendDirectPrint(saveDir);
    EXPECT_TRUE(printer.jobs.isEmpty());
    EXPECT_TRUE(QDir(saveDir).isEmpty());

    // Letter case counts.
    f.direct->SetImprimanteBorneNomWindows(QStringLiteral("shop printer"));
    TTirageProduct* shop = f.order->TirageProductAdd(f.direct, 1);
    shop->ImageUsedSet(f.makeImage(QStringLiteral("b")), 0);
    // The name is checked before any job begins, so the job list stays empty and the active
    // printer is unchanged.
    EXPECT_EQ(raisedMessage<EappBase>([&] { direct.SendDirectPrint(saveDir); }),
              QStringLiteral("Printer not found (shop printer)"));
    EXPECT_TRUE(printer.jobs.isEmpty());
    EXPECT_EQ(pdf.ActivePrinter(), QStringLiteral("Office"));
}

TEST(DirectPrintNames, PictureNamesAreCleanedAndKeptInsideTheFolder)
{
    QTemporaryDir dir;
    // Only the part after the last slash is kept, its space included, and the extension is put in
    // lower case.
    EXPECT_EQ(QFileInfo(TDirectPrint::UniqueFilePath(dir.path(), QStringLiteral("card:/DCIM/IMG 1.JPG"))).fileName(),
              QStringLiteral("IMG 1.jpg"));
    // The last part here is "..", which joined to the folder unchanged would lead to its parent.
    const QFileInfo dots(TDirectPrint::UniqueFilePath(dir.path(), QStringLiteral("x/..")));
    EXPECT_EQ(dots.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_FALSE(dots.fileName().startsWith(QLatin1Char('.')));
    // An empty name falls back to a fixed one.
    EXPECT_EQ(QFileInfo(TDirectPrint::UniqueFilePath(dir.path(), QString())).fileName(), QStringLiteral("print.jpg"));
}
