// The order receipt: its sub-orders as the price calculation meets them, the
// paper receipt (read back from PDF with pdftotext and its barcodes with
// zbarimg), the tax layouts, the shop's address and date by currency, and
// the recap painting.

#include "BarcodeTestSupport.h"
#include "ReceiptTestSupport.h"

#include "checkout/receipt/Receipt.h"

#include "foundation/trace/LogFile.h"
#include "foundation/trace/Trace.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Receipts go to PDF files only where the computer has no printer.
#define SKIP_WITH_SYSTEM_PRINTER()                                                                   \
    if (!QPrinterInfo::defaultPrinter().isNull())                                                   \
    GTEST_SKIP() << "a system printer is installed: the receipt would be printed on paper"

// Prints one copy and answers the PDF's text, kept as test-out/<name>.pdf.
QString printedText(TReceipt& receipt, const QString& name, QString* pdfPath = nullptr)
{
    const QStringList files = receipt.print();
    // Any other count comes back as a text such as "<0 files>", which then appears in the failure
    // message of the calling test.
    if (files.size() != 1)
        return QStringLiteral("<%1 files>").arg(files.size());
    const QString kept = QDir(testOutDir()).filePath(name + QStringLiteral(".pdf"));
    // QFile::copy does not overwrite, so a PDF left by an earlier run would otherwise be read
    // instead of the new one.
    QFile::remove(kept);
    QFile::copy(files.first(), kept);
    if (pdfPath)
        *pdfPath = kept;
    // The -layout option keeps the left and right parts of a receipt line on one text line, and
    // the final dash sends the text to standard output instead of a file.
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), kept, QStringLiteral("-")});
}

// Drops blank lines and shrinks each run of spaces to one, so that the gap between a designation
// and its price does not matter and index + 1 is the next line with text.
QStringList lines(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            out.append(line.simplified());
    return out;
}

// The index of the first line from `from` on that starts with prefix, or -1.
int lineStarting(const QStringList& all, const QString& prefix, int from = 0)
{
    for (int i = from; i < all.size(); ++i)
        if (all[i].startsWith(prefix))
            return i;
    return -1;
}

int lineContaining(const QStringList& all, const QString& part, int from = 0)
{
    for (int i = from; i < all.size(); ++i)
        if (all[i].contains(part))
            return i;
    return -1;
}

// A left/right line: its price may have taken the next line of its own.
QString withNext(const QStringList& all, int index)
{
    // The index must be that of a found line, not -1. For the last line there is no next one, and
    // value() returns that line alone.
    return index + 1 < all.size() ? all[index] + QLatin1Char(' ') + all[index + 1] : all.value(index);
}

QString eur(TReceiptMainFrame& main, Currency amount)
{
    // Uses the receipt's own price formatting and then the same space reduction as lines(), since
    // otherwise special spaces in a price would prevent a match.
    return main.priceToStr(true, amount).simplified();
}

} // namespace

// Follows one order from attaching to paper: the sub-orders get their numbers, the PDF's text is
// walked block by block, and the barcodes are read from an image of the same PDF.
TEST(Receipt, PrintedReceiptShowsTheFourSubOrdersInOrderWithTheirBarcodes)
{
    SKIP_WITH_SYSTEM_PRINTER();
    TReceiptFixture f;
    f.fourBlockOrder();
    // The shop's logo above the customer.
    QImage logo(300, 100, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    ASSERT_TRUE(logo.save(f.main.fReceiptConfig.CalcFileReceiptLogoPath()));
    // The temporary folder has to exist before print() writes its PDF there.
    QDir().mkpath(f.main.fReceiptConfig.CalcTempPath());

    TReceipt* receipt = TReceipt::attachToOrder(&f.main);
    ASSERT_EQ(f.order->Receipt(), receipt);
    ASSERT_EQ(receipt->Orders().size(), 4u);
    const QStringList numbers = {QStringLiteral("4711-01"), QStringLiteral("4711-02"), QStringLiteral("4711-03"),
                                 QStringLiteral("4711-04")};
    // The numbers are given after attaching, because the sub-orders exist only from then on, and
    // before printing, because the text and the barcodes both show them.
    receipt->getPrintOrder()->setNumber(numbers[0]);
    receipt->getDirectPrintOrder()->setNumber(numbers[1]);
    receipt->getTemplateOrderByTemplate(f.cards)->setNumber(numbers[2]);
    receipt->getAlbumOrderByAlbum(f.book)->setNumber(numbers[3]);
    EXPECT_EQ(receipt->Orders()[0].get(), receipt->getPrintOrder());
    EXPECT_EQ(receipt->Orders()[1].get(), receipt->getDirectPrintOrder());
    EXPECT_EQ(receipt->Orders()[3].get(), receipt->getAlbumOrderByAlbum(f.book));

    QString pdf;
    const QStringList text = lines(printedText(*receipt, QStringLiteral("receipt"), &pdf));
    // Stops early if printing or the text tool failed, since the result would then be a single
    // short line and each later search would fail with less to go on.
    ASSERT_GT(text.size(), 10) << text.join(QLatin1Char('\n')).toStdString();
    const std::string dump = text.join(QLatin1Char('\n')).toStdString();

    // Header: date, the customer.
    EXPECT_EQ(lineContaining(text, receipt->Date()), 0) << dump;
    EXPECT_GE(lineContaining(text, QStringLiteral("Mr./Ms.Claire Martin")), 0) << dump;

    // Each block: its number, its lines with quantities, its sub-total as the
    // order model prices it. Disc and index belong to the lab prints.
    const Currency subTotals[] = {
        f.labProduct->GetPrice().price + money("2") + money("1.5"),
        f.directProduct->GetPrice().price,
        f.cards->GetPrice().price,
        f.book->GetPrice().price,
    };
    const char* quantities[] = {"5 x", "2 x", "3 x", "2 x"};
    // Start of the search for the next block. It moves past each sub-total, so a repeated word
    // such as "Sub-total" is found in the block being checked and not in an earlier one.
    int at = 0;
    for (int block = 0; block < 4; ++block) {
        SCOPED_TRACE(block);
        const int number = lineContaining(text, numbers[block], at);
        ASSERT_GE(number, 0) << dump;
        const QString designation = receipt->Orders()[block]->Items()[0]->Designation();
        const int item = lineContaining(text, designation.simplified(), number);
        ASSERT_GT(item, number) << dump;
        EXPECT_TRUE(withNext(text, item).contains(QString::fromLatin1(quantities[block]))) << dump;
        const int sub = lineStarting(text, QStringLiteral("Sub-total"), item);
        ASSERT_GT(sub, item) << dump;
        EXPECT_TRUE(text[sub].endsWith(eur(f.main, subTotals[block]))) << text[sub].toStdString();
        // These two searches run to the end of the text, so -1 in a later block means that no disc
        // or index line follows anywhere below.
        const int cd = lineStarting(text, QStringLiteral("CD price"), number);
        const int index = lineStarting(text, QStringLiteral("Index price"), number);
        if (block == 0) {
            // The order within the first block is item, disc, index, sub-total.
            EXPECT_TRUE(cd > item && cd < sub) << dump;
            EXPECT_TRUE(index > cd && index < sub) << dump;
        } else {
            EXPECT_EQ(cd, -1);
            EXPECT_EQ(index, -1);
        }
        at = sub + 1;
    }
    // The lab prints: 3 of one picture and 2 of another make one line of 5.
    EXPECT_GE(lineContaining(text, QStringLiteral("5 x ") + eur(f.main, money("0.35"))), 0) << dump;
    // 5 x 0.35 gives 1.75, and the disc at 2 and the index at 1.50 bring it to 5.25.
    EXPECT_EQ(subTotals[0], money("5.25"));

    // The search starts below the last sub-total. "Sub-total" could not match in any case, because
    // the prefix has to begin the line and the comparison is case-sensitive.
    const int total = lineStarting(text, QStringLiteral("Total"), at);
    ASSERT_GE(total, 0) << dump;
    EXPECT_TRUE(text[total].endsWith(eur(f.main, f.order->totalPriceWithFees().price))) << text[total].toStdString();
    EXPECT_EQ(f.order->totalPriceWithFees().price, money("74.55")); // 5.25 + 2 + 7.50 + 59.80
    // The search begins at the total, so this finds the shop's address at the foot of the receipt.
    EXPECT_GT(lineContaining(text, QStringLiteral("Studio Lumen"), total), total);
    // No blank line where the address has no complement.
    const int street = lineContaining(text, QStringLiteral("12 rue des Lilas"), total);
    ASSERT_GT(street, total) << dump;
    EXPECT_EQ(text.value(street + 1), QStringLiteral("69002 Lyon"));

    // The barcodes read back as the sub-order numbers.
    const QString prefix = QDir(testOutDir()).filePath(QStringLiteral("receipt-page"));
    // The page is rendered at 300 dpi so that the bars are fine enough to decode, and -singlefile
    // makes the result exactly prefix.png, without a page number.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdf, prefix});
    QStringList decoded = decodeBarcodes(prefix + QStringLiteral(".png"));
    // The decoder need not report the codes from top to bottom. The expected numbers are already
    // in ascending order, so sorting makes the lists comparable.
    decoded.sort();
    EXPECT_EQ(decoded, numbers);
}

TEST(Receipt, TaxesAddedPrintTotalThenTaxFeesAndReceiptTotal)
{
    SKIP_WITH_SYSTEM_PRINTER();
    TReceiptFixture f;
    f.fourBlockOrder();
    Photographe2& shop = *f.main.fPhotographer;
    // In this mode the tax comes on top of the prices: it has its own line after "Total", and the
    // amount to pay moves to "Receipt Total". Tax and shipping are set before attaching, when the
    // receipt is filled from the order.
    shop.SetPhotTaxMode(QStringLiteral("TE"));
    shop.SetPhotTaxRate(20);
    shop.SetFraisDePortEnPrix(4.90);
    f.order->SetPostalShipping(true);
    QDir().mkpath(f.main.fReceiptConfig.CalcTempPath());
    TReceipt* receipt = TReceipt::attachToOrder(&f.main);

    const QStringList text = lines(printedText(*receipt, QStringLiteral("receipt-tax-added")));
    const std::string dump = text.join(QLatin1Char('\n')).toStdString();
    const int total = lineStarting(text, QStringLiteral("Total"));
    const int tax = lineStarting(text, QStringLiteral("Tax 20.00%"));
    const int shipping = lineStarting(text, QStringLiteral("Shipping Fees"));
    const int receiptTotal = lineStarting(text, QStringLiteral("Receipt Total"));
    // Checking the first index is enough: the chain of comparisons below fails if one of the later
    // lines is missing, because its index would be -1.
    ASSERT_GE(total, 0) << dump;
    EXPECT_TRUE(total < tax && tax < shipping && shipping < receiptTotal) << dump;
    EXPECT_TRUE(text[tax].endsWith(eur(f.main, f.order->getTaxFees()))) << dump;
    EXPECT_TRUE(withNext(text, receiptTotal).endsWith(eur(f.main, f.order->totalPriceWithFees().price))) << dump;
    // The receipt works out its final amount itself, and it must agree with what the order
    // charges, fees and tax included.
    EXPECT_EQ(receipt->getReceiptTotalPrice().price, f.order->totalPriceWithFees().price);
}

TEST(Receipt, TaxesIncludedPrintFeesThenTotalAndTheTaxInBrackets)
{
    SKIP_WITH_SYSTEM_PRINTER();
    TReceiptFixture f;
    f.fourBlockOrder();
    Photographe2& shop = *f.main.fPhotographer;
    // Here the prices already contain the tax, so shipping comes before the single total and the
    // tax is only mentioned for information.
    shop.SetPhotTaxMode(QStringLiteral("T"));
    shop.SetPhotTaxRate(20);
    shop.SetFraisDePortEnPrix(4.90);
    f.order->SetPostalShipping(true);
    QDir().mkpath(f.main.fReceiptConfig.CalcTempPath());
    TReceipt* receipt = TReceipt::attachToOrder(&f.main);

    const QStringList text = lines(printedText(*receipt, QStringLiteral("receipt-tax-included")));
    const std::string dump = text.join(QLatin1Char('\n')).toStdString();
    const int shipping = lineStarting(text, QStringLiteral("Shipping Fees"));
    const int total = lineStarting(text, QStringLiteral("Total"));
    const int tax = lineStarting(text, QStringLiteral("(Inclusive tax 20.00%)"));
    ASSERT_GE(shipping, 0) << dump;
    // The bracketed tax line must follow the total directly, hence the exact step of one rather
    // than a mere order.
    EXPECT_TRUE(shipping < total && total + 1 == tax) << dump;
    EXPECT_TRUE(withNext(text, tax).endsWith(QStringLiteral("(") + eur(f.main, f.order->getTaxFees()) + QStringLiteral(")")))
        << dump;
    EXPECT_TRUE(text[total].endsWith(eur(f.main, f.order->totalPriceWithFees().price))) << dump;
    EXPECT_EQ(lineStarting(text, QStringLiteral("Receipt Total")), -1);
    // There is no separate receipt total when the tax is included, and asking for one throws
    // instead of returning the plain total. Callers have to know the tax mode first.
    EXPECT_THROW(receipt->getReceiptTotalPrice(), EappBase);
}

TEST(Receipt, YenShopDatesYearFirstAndWritesThePostcodeFirst)
{
    SKIP_WITH_SYSTEM_PRINTER();
    TReceiptFixture f;
    f.fourBlockOrder();
    // The currency code alone switches the date and address layout. It is set before attaching, as
    // the receipt's date is read right afterwards.
    f.main.fPhotographer->PhotMonnaie()->SetCode(QStringLiteral("JPY"));
    f.main.fShopAddress.SetCodePostal(QStringLiteral("150-0001"));
    f.main.fShopAddress.SetVille(QStringLiteral("Shibuya"));
    f.main.fShopAddress.SetRue(QStringLiteral("1-2-3 Jingumae"));
    QDir().mkpath(f.main.fReceiptConfig.CalcTempPath());
    TReceipt* receipt = TReceipt::attachToOrder(&f.main);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\S+$")).match(receipt->Date()).hasMatch())
        << receipt->Date().toStdString();
    // The first ten characters are the whole date in the form yyyy/MM/dd; the time follows after a
    // space.
    EXPECT_EQ(receipt->Date().left(10), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));

    const QStringList text = lines(printedText(*receipt, QStringLiteral("receipt-jpy")));
    const int postcode = lineStarting(text, QStringLiteral("150-0001"));
    ASSERT_GE(postcode, 0);
    // Postcode, city and street take three lines in this order, whereas the euro receipt has the
    // street first and "69002 Lyon" on one line.
    EXPECT_EQ(text[postcode + 1], QStringLiteral("Shibuya"));
    EXPECT_EQ(text[postcode + 2], QStringLiteral("1-2-3 Jingumae"));

    // Any other currency: the street first, the postcode with the city.
    TReceiptFixture other;
    other.fourBlockOrder();
    // A receipt built directly, without being attached to the order, is enough to read the date in
    // the fixture's default currency.
    EXPECT_FALSE(TReceipt(&other.main).Date().contains(QLatin1Char('/')));
}

TEST(Receipt, CopiesFollowTheSettingAndAnEmptyReceiptIsRefused)
{
    SKIP_WITH_SYSTEM_PRINTER();
    TReceiptFixture f;
    f.fourBlockOrder();
    QDir().mkpath(f.main.fReceiptConfig.CalcTempPath());
    // Built directly and not through attachToOrder, so it has no sub-orders, and print() throws
    // instead of producing an empty page.
    TReceipt empty(&f.main);
    EXPECT_EQ(raisedMessage<EappBase>([&] { empty.print(); }), QStringLiteral("TReceipt.print: orderList is empty"));

    TReceipt* receipt = TReceipt::attachToOrder(&f.main);
    // Zero copies is a valid setting: print() succeeds and returns no files. The empty folder also
    // shows that the refused print above left nothing behind.
    f.main.fReceiptConfig.fKioskReceiptCopyNumber = 0;
    EXPECT_TRUE(receipt->print().isEmpty());
    EXPECT_TRUE(QDir(f.main.fReceiptConfig.CalcTempPath()).entryList(QDir::Files).isEmpty());
    // The copy number is read at each print, so the same receipt now gives two files without being
    // attached again.
    f.main.fReceiptConfig.fKioskReceiptCopyNumber = 2;
    const QStringList files = receipt->print();
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) {
        EXPECT_TRUE(QFileInfo(file).absolutePath() == QDir(f.main.fReceiptConfig.CalcTempPath()).absolutePath());
        // A lower bound in bytes that an empty or barely started PDF would not reach.
        EXPECT_GT(QFileInfo(file).size(), 1000);
    }
}

// A receipt printer named in the settings but not installed is an error:
// nothing is printed elsewhere and no PDF stands in for it.
TEST(Receipt, ANamedPrinterThatIsNotInstalledIsRefused)
{
    // This test also runs on a computer with a printer, because the named one is looked up and
    // refused before anything is printed.
    TReceiptFixture f;
    f.fourBlockOrder();
    QDir().mkpath(f.main.fReceiptConfig.CalcTempPath());
    TReceipt* receipt = TReceipt::attachToOrder(&f.main);
    // The printer name may be set after attaching, since print() reads it from the settings.
    f.main.fReceiptConfig.fReceiptPrinter = QStringLiteral("No Such Receipt Printer");
    EXPECT_EQ(raisedMessage<EappBase>([&] { receipt->print(); }),
              QStringLiteral("Printer not found (No Such Receipt Printer)"));
    EXPECT_TRUE(QDir(f.main.fReceiptConfig.CalcTempPath()).entryList(QDir::Files).isEmpty());
}

// A sub-order's total counts every line with its quantity.
TEST(Receipt, SubOrderTotalCountsQuantities)
{
    TReceiptFixture f;
    // Not attached to the order, so it starts without sub-orders and holds just the lines added
    // below.
    TReceipt receipt(&f.main);
    const TProductPrice small{1, money("0.35"), ServiceEnums::Tarif_TypeTarif::EurosCB};
    const TProductPrice large{1, money("0.50"), ServiceEnums::Tarif_TypeTarif::EurosCB};
    // The format decides the sub-order: both lab formats go to the print order, and the direct
    // format opens a second one. Each price is for one piece, with the quantity given separately.
    receipt.AddItem(f.lab, QStringLiteral("10x15"), small, 3);
    receipt.AddItem(f.lab, QStringLiteral("10x15 PRO"), large, 2);
    receipt.AddItem(f.direct, QStringLiteral("13x18"), large, 4);
    ASSERT_EQ(receipt.Orders().size(), 2u);
    EXPECT_EQ(receipt.getPrintOrder()->Items().size(), 2u); // lines are never merged
    // 3 x 0.35 + 2 x 0.50 = 1.05 + 1.00 = 2.05 for 5 prints. The direct line adds 4 x 0.50 = 2.00,
    // which makes 4.05 for the whole receipt.
    EXPECT_EQ(receipt.getPrintOrder()->getTotalPrice().price, money("2.05"));
    EXPECT_EQ(receipt.getPrintOrder()->getTotalPrice().qty, 5);
    EXPECT_EQ(receipt.getDirectPrintOrder()->getTotalPrice().price, money("2"));
    TProductPrice total;
    receipt.getTotalPrice(total);
    EXPECT_EQ(total.price, money("4.05"));

    // AddItem takes the format, not the order's product made from it. Passing the product is
    // refused with an error rather than booked under some sub-order.
    TTirageProduct* prints = f.order->TirageProductAdd(f.lab, 1);
    EXPECT_EQ(raisedMessage<EappBase>([&] { receipt.AddItem(prints, QStringLiteral("x"), small, 1); }),
              QStringLiteral("TReceipt.AddItem: product not supported"));
}

// The recap: no barcode ever, the sub-order numbers only while debug tracing
// is on; a designation too wide continues on the next line, and a price that
// would touch its designation takes a line of its own.
TEST(Receipt, RecapPaintingLaysOutLinesAndShowsNumbersOnlyWhileTracing)
{
    TReceiptFixture f;
    f.fourBlockOrder();
    TReceipt* receipt = TReceipt::attachToOrder(&f.main);
    // The width of 420 decides where designations wrap. The height is generous, so that the
    // painted height is not limited by the canvas.
    QImage canvas(420, 2000, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    // Answers the height used by one painting. The canvas is not cleared between calls, because
    // only the returned heights are compared and not the pixels.
    const auto paintedHeight = [&](TReceipt& r) {
        QPainter painter(&canvas);
        return r.paintOrderRecap(painter, QRectF(0, 0, canvas.width(), canvas.height()));
    };
    const int plain = paintedHeight(*receipt);
    EXPECT_GT(plain, 100);
    for (const auto& order : receipt->Orders())
        order->setNumber(QStringLiteral("4711"));
    // Giving the sub-orders a number must not change the height while tracing is off, which shows
    // that the number takes no room at all.
    EXPECT_EQ(paintedHeight(*receipt), plain);

    QTemporaryDir logs;
    // Debug tracing is global, so it is on for this single painting and closed straight after; the
    // line measurements further down would otherwise include number lines.
    TLogFile::GlobalOpen(logs.path(), LOG_DEBUG, 1, QStringLiteral("test"), true);
    const int traced = paintedHeight(*receipt);
    TLogFile::GlobalClose();
    // Taken from a painter on the same canvas, so the font starts from the same family and
    // resolution as the one used in the painting.
    QFont numberFont = QPainter(&canvas).font();
    numberFont.setPixelSize(22); // (13 + 2) x 1.5, halves to even
    numberFont.setBold(true);
    // Four sub-orders add one number line each. The tolerance of 4 allows about one pixel of
    // rounding per line.
    EXPECT_NEAR(traced - plain, 4 * QFontMetricsF(numberFont, &canvas).height(), 4);

    // Line layout: one print line of each kind of designation.
    QFont itemFont = QPainter(&canvas).font();
    itemFont.setPixelSize(13);
    const QFontMetricsF item(itemFont, &canvas);
    const TProductPrice unit{1, money("0.35"), ServiceEnums::Tarif_TypeTarif::EurosCB};
    // Each measurement uses a new receipt with one sub-order and one line, so everything but the
    // line layout cancels out when two heights are subtracted.
    const auto heightWith = [&](const QString& designation) {
        TReceipt r(&f.main);
        r.AddItem(f.lab, designation, unit, 3);
        return paintedHeight(r);
    };
    // The reference height: the designation and its price share one line.
    const int shortLine = heightWith(QStringLiteral("10x15"));
    QString nearlyFull = QStringLiteral("10x15 glossy");
    // Adds letters until one more would reach the width less 20. The designation then still fits
    // on one line but leaves no room for the price beside it.
    while (item.horizontalAdvance(nearlyFull + QLatin1Char('x')) < canvas.width() - 20)
        nearlyFull += QLatin1Char('x');
    // One line more than the reference, because the price moves below the designation.
    EXPECT_NEAR(heightWith(nearlyFull) - shortLine, item.height(), 1.5);
    // Eight more characters push the designation onto a second line, where the price fits beside
    // the short remainder, so the growth is again one line and not two.
    EXPECT_NEAR(heightWith(nearlyFull + nearlyFull.left(8)) - shortLine, item.height(), 1.5);
    // Twice the text fills two lines, and the price needs a third, which is two more than the
    // reference.
    EXPECT_NEAR(heightWith(nearlyFull + nearlyFull) - shortLine, 2 * item.height(), 1.5);
}
