/*
 * Collects an order's priced lines into sub-orders, adds them up with fees and tax, and lays the
 * result out on a printer, a PDF, a given painter or the recap screen. attachToOrder makes the
 * receipt, hands it to the order and runs the price calculations on it; AddItem sorts lines by
 * type and product. The drawing methods share fPainter, fDevice, fCurrentY and the widths, which
 * paperLayout or paintOrderRecap must set first and endLayout releases. A layout without a painter
 * draws nothing but still moves fCurrentY, which is how a PDF's length is known before it is
 * written.
 */
#include "checkout/receipt/Receipt.h"

#include "checkout/barcode/BarCode.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/Adresse2.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/Monnaie2.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/records/Tirage2.h"
#include "order/core/PrintOrder.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace {

// The width of a PDF receipt when the settings give none: a common roll.
constexpr double PdfReceiptWidthMm = 80;

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// Pixel sizes and pack amounts both go through here, so they round alike.
int roundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

QString timeText(const QTime& time)
{
    // The locale's long time without a time zone.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // In a format such as "HH:mm:ss t" the zone letter goes and the space before it stays, which
    // is why the format is trimmed before use.
    format.remove(QLatin1Char('t'));
    return QLocale().toString(time, format.trimmed());
}

} // namespace

// ---- lines and sub-orders -----------------------------------------------------

TOrderItem::TOrderItem(IMainFrame* main, const QString& designation, const TProductPrice& unitPrice, int quantity)
    : fMain(main), fDesignation(designation), fUnitPrice(unitPrice), fQuantity(quantity)
{
}

TProductPrice TOrderItem::getTotalPrice() const
{
    // Copying the unit price keeps its price type; price and quantity are then replaced. A unit
    // price of 0.15 with quantity 3 gives 0.45 and 3.
    TProductPrice total = fUnitPrice;
    total.price = fUnitPrice.price * fQuantity;
    total.qty = fQuantity;
    return total;
}

TReceiptOrder::TReceiptOrder(IMainFrame* main, TOrderType type, TProduct* product)
    : fMain(main), fOrderType(type), fProduct(product)
{
}

// Every line counts with its quantity: a sub-total of unit prices would
// charge two prints as one.
TProductPrice TReceiptOrder::getTotalPrice() const
{
    // The sub-total takes its price type from the first line and assumes the others share it.
    // Without lines it stays a default price.
    TProductPrice total;
    bool first = true;
    for (const auto& item : fItemsList) {
        const TProductPrice line = item->getTotalPrice();
        if (first)
            total.priceType = line.priceType;
        first = false;
        total.price += line.price;
        total.qty += line.qty;
    }
    return total;
}

// ---- the receipt ----------------------------------------------------------------

TReceipt::TReceipt(IMainFrame* main) : fMain(main)
{
    // Date and hour are taken once, at construction, so later prints and repaints of the same
    // receipt show the moment it was made. The yen has its own date order.
    const QDate today = QDate::currentDate();
    fDate = currencyCode() == QStringLiteral("jpy") ? QLocale().toString(today, QStringLiteral("yyyy/MM/dd dddd"))
                                                    : QLocale().toString(today, QStringLiteral("dddd d MMMM yyyy"));
    fHour = timeText(QTime::currentTime());
    TPrintOrder* order = fMain->GetOrder();
    const Photographe2* shop = fMain->GetWebSvcPhotographer();
    // The CD and index prices come from the shop's record, so they need both an order and a shop.
    // The express and shipping fees below come from the order alone.
    if (order && shop) {
        if (order->CdWanted())
            fCdBurnCosts = Currency::fromDouble(shop->PrixCd());
        if (order->IndexWanted())
            fIndexCosts = Currency::fromDouble(shop->PrixIndex());
    }
    if (order)
        fExpressCosts = order->getExpressFees();
    updateShippingFees();
}

TReceipt::~TReceipt() = default;

// Makes a receipt, gives it to the order and has the order price prints, templates and albums into
// it. The order owns the result, so the returned pointer must not be deleted nor kept beyond the
// order's next receipt.
TReceipt* TReceipt::attachToOrder(IMainFrame* main)
{
    TPrintOrder* order = main->GetOrder();
    if (!order)
        throw EappBase(QStringLiteral("TReceipt.attachToOrder: no order"));
    auto owned = std::make_unique<TReceipt>(main);
    // The raw pointer is taken before the move, which empties owned; the object itself stays where
    // it is. Since the receipt is attached before the calculations run, an exception from one of
    // them leaves it attached but incomplete.
    TReceipt* receipt = owned.get();
    order->SetReceipt(std::move(owned));
    order->calcPrintPrice(nullptr, receipt);
    order->calcTemplatePrice(receipt);
    order->calcAlbumPrice(receipt);
    return receipt;
}

// Reads the two delivery amounts again without touching the lines, so a changed delivery can be
// shown without a new receipt. The CD, index and express costs keep their values from the
// constructor.
void TReceipt::updateShippingFees()
{
    TPrintOrder* order = fMain->GetOrder();
    if (!order)
        return;
    fShippingCosts = order->getShippingFees();
    fFdpcCosts = order->getFDPCfees();
}

void TReceipt::AddItem(Tirage2* format, const QString& designation, const TProductPrice& unitPrice, int quantity)
{
    // A line is a direct print when its format has channel 0 and a non-zero ImprimanteBorneId.
    // Channel 0 with id 7 is direct, channel 1 with id 7 is an ordinary print, and so is a null
    // format.
    const bool direct = format && format->Channel() == 0 && format->ImprimanteBorneId() != 0;
    insertOrUpdateOrderItem(direct ? TOrderType::DirectPrint : TOrderType::Print, nullptr, designation, unitPrice,
                            quantity);
}

void TReceipt::AddItem(TProduct* product, const QString& designation, const TProductPrice& unitPrice, int quantity)
{
    // The type is settled before the list is touched, so an unsupported product adds nothing. A
    // null product fails both casts and throws as well.
    TOrderType type;
    if (dynamic_cast<TTemplateProduct*>(product))
        type = TOrderType::Template;
    else if (dynamic_cast<TAlbumProduct*>(product))
        type = TOrderType::Album;
    else
        throw EappBase(QStringLiteral("TReceipt.AddItem: product not supported"));
    insertOrUpdateOrderItem(type, product, designation, unitPrice, quantity);
}

// Products are compared by address, not by content, so two albums with equal settings keep
// separate sub-orders. Prints are looked up with a null product, which gives one sub-order for
// prints and one for direct prints. The receipt owns what is returned; null means no match.
TReceiptOrder* TReceipt::findOrder(TOrderType type, TProduct* product) const
{
    for (const auto& order : fOrderList)
        if (order->OrderType() == type && order->Product() == product)
            return order.get();
    return nullptr;
}

// Finds or creates the sub-order, then hands it a new line. Designations are not compared here, so
// the same one added twice makes two line objects.
TReceiptOrder* TReceipt::insertOrUpdateOrderItem(TOrderType type, TProduct* product, const QString& designation,
                                                 const TProductPrice& unitPrice, int quantity)
{
    TReceiptOrder* order = findOrder(type, product);
    if (!order) {
        fOrderList.push_back(std::make_unique<TReceiptOrder>(fMain, type, product));
        // The list holds pointers, so this address stays valid when the list grows and its storage
        // moves.
        order = fOrderList.back().get();
    }
    order->addItem(std::make_unique<TOrderItem>(fMain, designation, unitPrice, quantity));
    return order;
}

TReceiptOrder* TReceipt::getPrintOrder() const
{
    return findOrder(TOrderType::Print, nullptr);
}

TReceiptOrder* TReceipt::getDirectPrintOrder() const
{
    return findOrder(TOrderType::DirectPrint, nullptr);
}

TReceiptOrder* TReceipt::getTemplateOrderByTemplate(TProduct* product) const
{
    return findOrder(TOrderType::Template, product);
}

TReceiptOrder* TReceipt::getAlbumOrderByAlbum(TProduct* product) const
{
    return findOrder(TOrderType::Album, product);
}

// CD and index costs belong to the Print sub-order. As findOrder lets just one of that type exist,
// getTotalPrice counts them once; an order without ordinary prints has neither in its total.
Currency TReceipt::extraCosts(const TReceiptOrder& order) const
{
    return order.OrderType() == TOrderType::Print ? fCdBurnCosts + fIndexCosts : Currency();
}

// Adds the sub-totals, their extra costs and the express costs. The delivery fees join here unless
// tax is exclusive, where they come after the tax. Sub-total 10.00, CD 2.00, express 3.00 and
// shipping 5.00 give 20.00, or 15.00 in exclusive mode.
void TReceipt::getTotalPrice(TProductPrice& total) const
{
    total = TProductPrice();
    bool first = true;
    for (const auto& order : fOrderList) {
        const TProductPrice sub = order->getTotalPrice();
        if (first)
            total.priceType = sub.priceType;
        first = false;
        total.price += sub.price + extraCosts(*order);
        total.qty += sub.qty;
    }
    total.price += fExpressCosts;
    TPrintOrder* order = fMain->GetOrder();
    if (!order || !order->taxModeExclusive())
        total.price += fFdpcCosts + fShippingCosts;
}

// The amount to pay in exclusive mode: total, then tax, then the delivery fees that getTotalPrice
// left out. A total of 15.00 with tax 1.50 and shipping 5.00 gives 21.50. Other modes throw,
// because their total already holds the fees and adding them again would count them twice.
TProductPrice TReceipt::getReceiptTotalPrice() const
{
    TPrintOrder* order = fMain->GetOrder();
    if (!order || !order->taxModeExclusive())
        throw EappBase(QStringLiteral("Receipt.getReceiptTotalPrice: unexpected call"));
    TProductPrice total;
    getTotalPrice(total);
    total.price += order->getTaxFees() + fFdpcCosts + fShippingCosts;
    return total;
}

QString TReceipt::getCustomerName() const
{
    TPrintOrder* order = fMain->GetOrder();
    return order ? order->ConsumerName() : QString();
}

QString TReceipt::getCustomerPhone() const
{
    TPrintOrder* order = fMain->GetOrder();
    return order ? order->ConsumerPhone() : QString();
}

QString TReceipt::getCustomerRef() const
{
    TPrintOrder* order = fMain->GetOrder();
    return order ? order->Comments() : QString();
}

// Lower case, so that the comparisons with "jpy" hold however the record spells the code. Without
// a shop or a currency it is empty and the general formats apply.
QString TReceipt::currencyCode() const
{
    const Photographe2* shop = fMain->GetWebSvcPhotographer();
    const Monnaie2* currency = shop ? shop->PhotMonnaie() : nullptr;
    return currency ? currency->Code().toLower() : QString();
}

bool TReceipt::paysInPacks() const
{
    const Consommateur2* consumer = fMain->GetWebSvcConsumerFull();
    return consumer && consumer->TypeTarif() == ServiceEnums::Tarif_TypeTarif::Packs;
}

// Customers who pay in packs see whole numbers, so an amount of 2.5 reads as 2 packs; the others
// see a currency amount.
QString TReceipt::amountText(Currency amount) const
{
    if (paysInPacks())
        return fMain->pricePackToStr(roundHalfEven(amount.toDouble()), true);
    return fMain->priceToStr(true, amount);
}

// ---- paper --------------------------------------------------------------------

namespace {
// One folder shared by the receipts of the whole process. While it is empty, print looks for a
// printer.
QString& pdfFolder()
{
    static QString folder;
    return folder;
}
} // namespace

void TReceipt::SetPdfFolder(const QString& folder)
{
    pdfFolder() = folder;
}

// Prints the number of copies in the settings and returns the paths of the PDFs it wrote. The list
// is empty when the copies went to a real printer or when no copies are asked for. A receipt
// without date, hour or lines throws before the settings are even read.
QStringList TReceipt::print()
{
    if (fDate.isEmpty())
        throw EappBase(QStringLiteral("TReceipt.print: date is empty"));
    if (fHour.isEmpty())
        throw EappBase(QStringLiteral("TReceipt.print: hour is empty"));
    if (fOrderList.empty())
        throw EappBase(QStringLiteral("TReceipt.print: orderList is empty"));
    TConfigInfo* config = fMain->Config();
    // A missing config counts as zero copies and leaves just below, so config can be used without
    // a test from there on.
    const int copies = config ? config->GetKioskReceiptCopyNumber() : 0;
    if (copies <= 0)
        return {};

    // The printer the settings name, else the system's default one. A named
    // printer that is not installed is an error rather than a silent print
    // on another printer.
    const QString printerName = config->GetReceiptPrinter();
    const QString toPdf = pdfFolder();
    // A folder set with SetPdfFolder wins over both the named and the default printer: info stays
    // null and the loop takes the PDF branch. A computer without a default printer ends there too.
    const QPrinterInfo info = !toPdf.isEmpty()           ? QPrinterInfo()
                              : printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                      : QPrinterInfo::printerInfo(printerName);
    if (toPdf.isEmpty() && !printerName.isEmpty() && info.isNull())
        throw EappBase(QStringLiteral("Printer not found (") + printerName + QStringLiteral(")"));
    QStringList pdfFiles;
    // The copies share one time stamp; the copy number at the end of the file name keeps them from
    // overwriting each other.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int copy = 1; copy <= copies; ++copy) {
        if (!info.isNull()) {
            QPrinter printer(info, QPrinter::HighResolution);
            printer.setDocName(QStringLiteral("Receipt"));
            printOn(printer);
            continue;
        }
        // No printer on this computer: the copy becomes a PDF of the
        // receipt's width, as long as the receipt.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setFullPage(true);
        const float widthSetting = config->GetKioskReceiptWidth();
        const double widthMm = widthSetting > 0 ? widthSetting : PdfReceiptWidthMm;
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        // A provisional page: the layout needs its width, while its height of 297 mm plays no part
        // because measuring makes no page breaks.
        printer.setPageSize(QPageSize(QSizeF(widthMm, 297), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        // Pixels back to millimetres, plus 5 mm of slack so that rounding does not push the last
        // line onto a second page. At 600 dpi a layout of 2400 pixels is 101.6 mm, so the page
        // becomes 106.6 mm long. The page is kept at 20 mm or more.
        const double heightMm = measureOn(printer) * 25.4 / printer.resolution() + 5;
        printer.setPageSize(
            QPageSize(QSizeF(widthMm, std::max(heightMm, 20.0)), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        const QString path = QDir(toPdf.isEmpty() ? config->CalcTempPath() : toPdf)
                                 .filePath(QStringLiteral("receipt-%1-%2.pdf").arg(stamp).arg(copy));
        printer.setOutputFileName(path);
        printOn(printer);
        infoTrace(QStringLiteral("TReceipt.print: no printer, receipt written to %s"), {path});
        pdfFiles.append(path);
    }
    return pdfFiles;
}

// Runs the whole paper layout from header to footer. With a null painter it just measures; both
// passes use the same widths and fonts, so the heights agree. The caller reads fCurrentY for the
// height and must call endLayout, also after an exception.
void TReceipt::paperLayout(const QPaintDevice* device, int dpi, const QSize& page, QPainter* painter,
                           QPrinter* printer)
{
    fPainter = painter;
    fDevice = device;
    fPrinter = printer;
    fBaseFont = QFont();
    fShowNumbers = false;
    fWidthDPI = dpi;
    fMarginsWidth = 0;
    fMarginsHeight = 0;
    // The height is kept just for painting on a printer. Zero turns off the page breaks in room.
    fPageHeight = painter && printer ? page.height() : 0;
    TConfigInfo* config = fMain->Config();
    const float widthSetting = config ? config->GetKioskReceiptWidth() : 0;
    // A width in the settings wins and has no margins: 80 mm at 203 dpi is 639 pixels, with a
    // barcode of 44 mm, or 352 pixels. Otherwise the page's own width is used with 5 mm margins,
    // and without a page width the layout is 50 mm wide.
    if (widthSetting > 0) {
        fWidthPixel = roundHalfEven(widthSetting * fWidthDPI / 25.4);
        fWidthBarCodePixel = std::min(mm(44), fWidthPixel);
    } else if (page.width() > 0) {
        fMarginsWidth = fMarginsHeight = mm(5);
        fWidthPixel = page.width();
        fWidthBarCodePixel = std::min(mm(44), fWidthPixel - 2 * fMarginsWidth);
    } else {
        fWidthPixel = mm(50);
        fWidthBarCodePixel = fWidthPixel;
    }
    fCurrentY = 0;
    fFontScale = 1.0;
    if (fPainter) {
        fPainter->setOpacity(1.0);
        fPainter->setPen(Qt::black);
    }
    printHeader();
    printOrders(0);
    printFooter();
}

// Drops the borrowed pointers, which often point to objects local to the caller. fCurrentY is kept
// on purpose, since the callers return it afterwards.
void TReceipt::endLayout()
{
    fPainter = nullptr;
    fDevice = nullptr;
    fPrinter = nullptr;
}

// The height of the receipt in the printer's pixels, with nothing drawn. The printer's page size
// must be set beforehand, because the width may come from it.
double TReceipt::measureOn(QPrinter& printer)
{
    const int dpi = printer.resolution();
    paperLayout(&printer, dpi, printer.pageLayout().paintRectPixels(dpi).size(), nullptr, nullptr);
    endLayout();
    return fCurrentY;
}

void TReceipt::printOn(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw EappBase(QStringLiteral("The receipt printer could not be started (") + printer.printerName()
                       + QLatin1Char(')'));
    const int dpi = printer.resolution();
    try {
        paperLayout(&printer, dpi, printer.pageLayout().paintRectPixels(dpi).size(), &painter, &printer);
    } catch (...) {
        // The painter must end and the pointers must go before the exception leaves, as fPainter
        // refers to the local painter of this method.
        painter.end();
        endLayout();
        throw;
    }
    painter.end();
    endLayout();
}

// Paints the paper receipt on a foreign painter and returns its height. The page height of 0 and
// the null printer mean one continuous page; a receipt width in the settings still takes
// precedence over pageWidth.
double TReceipt::paintPaper(QPainter& painter, int dpi, int pageWidth)
{
    painter.save();
    try {
        paperLayout(painter.device(), dpi, QSize(pageWidth, 0), &painter, nullptr);
    } catch (...) {
        painter.restore();
        endLayout();
        throw;
    }
    painter.restore();
    endLayout();
    return fCurrentY;
}

void TReceipt::printHeader()
{
    fCurrentY += fMarginsHeight;
    const QFont small = font(fFontSizeSmall, false);
    centredLine(fDate, small, false);
    centredLine(fHour, small, false);
    lineBreak();

    TConfigInfo* config = fMain->Config();
    const QString logoPath = config ? config->CalcFileReceiptLogoPath() : QString();
    // The logo must fit the inner width and 15 mm of height. An unknown width or resolution makes
    // the box empty, and the logo is left out.
    const QSize box(fWidthPixel > 0 && fWidthDPI > 0 ? innerWidth() : 0, fWidthDPI > 0 ? mm(15) : 0);
    if (!logoPath.isEmpty() && !box.isEmpty() && QFileInfo::exists(logoPath)) {
        QImage logo = QImageReader(logoPath).read();
        if (!logo.isNull()) {
            // Scaled to the full width first, then reduced if too high, keeping its proportions.
            // In a box of 600 by 120 pixels a logo of 400 by 200 becomes 600 by 300, then 240 by
            // 120. Small logos are enlarged in the same way.
            QSizeF size(box.width(), box.width() * double(logo.height()) / logo.width());
            if (size.height() > box.height())
                size = QSizeF(box.height() * double(logo.width()) / logo.height(), box.height());
            // Space is asked for before the target is computed, because a page break moves
            // fCurrentY back to the top.
            room(size.height());
            if (fPainter) {
                const QRectF target(fMarginsWidth + (innerWidth() - size.width()) / 2, fCurrentY, size.width(),
                                    size.height());
                fPainter->setRenderHint(QPainter::SmoothPixmapTransform);
                fPainter->drawImage(target, logo);
            }
            fCurrentY += size.height();
            lineBreak();
        }
    }

    const QFont middleBold = font(fFontSizeMiddle, true);
    const QString name = getCustomerName();
    if (!name.isEmpty())
        centredLine(ltxtMrMs.Text({name}), middleBold, false);
    const QString phone = getCustomerPhone();
    if (!phone.isEmpty())
        centredLine(phone, middleBold, false);
    const QString ref = getCustomerRef();
    if (!ref.isEmpty())
        centredLine(ref, small, true);
    lineBreak();
}

// Draws the barcode 8 mm high, centred, with a rule below. A failure is traced and the receipt
// goes on without the barcode, as the number has already been printed as text.
void TReceipt::printBarcode(const QString& number)
{
    try {
        TBarCodeForOrder barcode(number);
        barcode.SetWidth(fWidthBarCodePixel);
        barcode.SetHeight(roundHalfEven(fWidthDPI * 8 / 25.4));
        // Encoding comes before any movement of fCurrentY, so a number that cannot be encoded
        // leaves no gap.
        const QImage bitmap = barcode.encode();
        room(bitmap.height());
        if (fPainter)
            fPainter->drawImage(QPointF(fMarginsWidth + (innerWidth() - bitmap.width()) / 2.0, fCurrentY), bitmap);
        fCurrentY += bitmap.height();
        lineBreak();
        horizontalLine();
        lineBreak();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TReceipt.printOrders/barcode"), &e);
    }
}

// Lays out the sub-orders with their numbers, lines, extra costs and sub-totals. delta is added to
// the font sizes: 0 on paper, 2 on screen.
void TReceipt::printOrders(int delta)
{
    // The line font ignores fFontScale, so on screen the lines stay smaller than the sub-totals
    // below them.
    const QFont item = font(fFontSizeSmall + delta, false, false);
    const QFont small = font(fFontSizeSmall + delta, false);
    const QFont smallBold = font(fFontSizeSmall + delta, true);
    for (const auto& order : fOrderList) {
        const QString number = order->getNumber();
        // The recap screen sets the barcode width to 0, so there the number appears just when
        // debug tracing is on, and without a barcode.
        if (!number.isEmpty() && (fWidthBarCodePixel > 0 || fShowNumbers)) {
            centredLine(number, font(fFontSizeMiddle + delta, true), false);
            if (fWidthBarCodePixel > 0)
                printBarcode(number);
        }
        for (const auto& line : order->Items())
            leftRightLine(line->Designation(),
                          QString::number(line->Quantity()) + QStringLiteral(" x ") + amountText(line->UnitPrice().price)
                              + QStringLiteral(" = ") + amountText(line->getTotalPrice().price),
                          item);
        // The same condition as in extraCosts: these lines must show what the sub-total below
        // includes, or the figures would not add up.
        if (order->OrderType() == TOrderType::Print) {
            if (fCdBurnCosts > Currency())
                leftRightLine(ltxtCDPrice.Text(), amountText(fCdBurnCosts), small);
            if (fIndexCosts > Currency())
                leftRightLine(ltxtIndexPrice.Text(), amountText(fIndexCosts), small);
        }
        leftRightLine(ltxtSubTotal.Text(), amountText(order->getTotalPrice().price + extraCosts(*order)), smallBold);
        lineBreak();
    }
    // Express costs concern the whole order, so they stand after the sub-totals and are part of
    // none of them.
    if (fExpressCosts > Currency())
        leftRightLine(ltxtExpressDevelopmentCosts.Text(), amountText(fExpressCosts), small);
}

// Prints the fees that are above zero. It serves both tax situations: printTotal calls it before
// the total, or after the tax when tax is exclusive, matching where the fees are added.
void TReceipt::printFeesTaxInclusive(int delta)
{
    const QFont small = font(fFontSizeSmall + delta, false);
    if (fShippingCosts > Currency())
        leftRightLine(ltxtShippingFees.Text(), amountText(fShippingCosts), small);
    if (fFdpcCosts > Currency())
        leftRightLine(ltxtHandlingFees.Text(), amountText(fFdpcCosts), small);
}

void TReceipt::printTotal(int delta)
{
    TPrintOrder* order = fMain->GetOrder();
    // Without an order both flags are false, and just the fees and the total are printed.
    const bool exclusive = order && order->taxModeExclusive();
    const bool inclusive = order && order->taxModeInclusive();
    if (!exclusive)
        printFeesTaxInclusive(delta);
    TProductPrice total;
    getTotalPrice(total);
    leftRightLine(ltxtTotal.Text(), amountText(total.price), font(fFontSizeMiddle + delta + 1, true));
    const QFont smallBold = font(fFontSizeSmall + delta, true);
    // An inclusive tax is already within the total, so it stands in brackets as information. An
    // exclusive tax is added below the total, followed by the fees and the final amount;
    // getReceiptTotalPrice may be called in that branch alone.
    if (inclusive) {
        leftRightLine(ltxtInclusiveTaxPct.Text({order->taxRate()}),
                      QStringLiteral("(") + amountText(order->getTaxFees()) + QStringLiteral(")"), smallBold);
    } else if (exclusive) {
        leftRightLine(ltxtTaxPct.Text({order->taxRate()}), amountText(order->getTaxFees()), smallBold);
        lineBreak();
        printFeesTaxInclusive(delta);
        lineBreak();
        leftRightLine(ltxtReceiptTotal.Text(), amountText(getReceiptTotalPrice().price),
                      font(fFontSizeLarge + delta, true));
    }
    lineBreak();
}

void TReceipt::printFooter()
{
    printTotal(0);
    horizontalLine();
    QString name = fMain->WebSvcPhotographerName();
    const Photographe2* shop = fMain->GetWebSvcPhotographer();
    if (name.isEmpty() && shop)
        name = shop->RaisonSociale();
    if (!name.isEmpty())
        centredLine(name, font(fFontSizeMiddle, false), true);
    const Adresse2* address = fMain->GetWebSvcAddressPhotographer();
    if (!address)
        return;
    const QFont small = font(fFontSizeSmall, false);
    // For the yen the address starts with postcode and city, the street follows, and empty parts
    // take no line.
    if (currencyCode() == QStringLiteral("jpy")) {
        const QString lines[] = {address->CodePostal(),         address->Ville(),
                                 address->Rue(),                address->ComplementAdresse1(),
                                 address->ComplementAdresse2(), address->BoitePostale(),
                                 address->Telephone()};
        for (const QString& line : lines)
            if (!line.isEmpty())
                centredLine(line, small, true);
        return;
    }
    centredLine(address->Rue(), small, false);
    // No blank line in the middle of the address when it has no complement.
    const QString complement =
        (address->ComplementAdresse1() + QLatin1Char(' ') + address->ComplementAdresse2()).trimmed();
    if (!complement.isEmpty())
        centredLine(complement, small, false);
    centredLine(address->CodePostal() + QLatin1Char(' ') + address->Ville(), small, false);
    if (!address->BoitePostale().isEmpty())
        centredLine(address->BoitePostale(), small, false);
    centredLine(address->Telephone(), small, false);
}

// ---- screen ---------------------------------------------------------------------

int TReceipt::paintOrderRecap(QPainter& canvas, const QRectF& rect)
{
    // Uses the same line methods as the paper, with a resolution of 0 as the sign for the screen:
    // fonts are sized in pixels, breaks have a fixed height and there is no barcode. The origin
    // moves to the rectangle's corner, so the layout can count from zero.
    canvas.save();
    canvas.translate(rect.topLeft());
    canvas.setOpacity(1.0);
    canvas.setPen(Qt::black);
    fPainter = &canvas;
    fDevice = canvas.device();
    fPrinter = nullptr;
    fPageHeight = 0;
    // The canvas font must be read before the first call of font, which derives the other fonts
    // from it.
    fBaseFont = canvas.font();
    fShowNumbers = debugTraceEnabled();
    fMarginsWidth = 0;
    fMarginsHeight = 0;
    fWidthDPI = 0;
    fCurrentY = 0;
    fFontScale = 1.5;
    fWidthPixel = roundHalfEven(rect.width());
    fWidthBarCodePixel = 0;
    try {
        printOrders(2);
        printTotal(2);
        if (paysInPacks())
            printPackBalance(2);
    } catch (...) {
        canvas.restore();
        endLayout();
        throw;
    }
    canvas.restore();
    endLayout();
    // Rounded up so that the last line is not cut: 412.3 gives 413.
    return int(std::ceil(fCurrentY));
}

void TReceipt::printPackBalance(int delta)
{
    const Consommateur2* consumer = fMain->GetWebSvcConsumerFull();
    if (!consumer)
        return;
    TProductPrice total;
    getTotalPrice(total);
    // The total is rounded before the subtraction, as amountText rounds it for display, so the two
    // figures agree. A balance of 20 and a total of 3.5 give 16. The result can be negative.
    const int balance = consumer->SoldePacks() - roundHalfEven(total.price.toDouble());
    leftRightLine(ltxtPackBalance.Text(), fMain->pricePackToStr(balance, true), font(fFontSizeSmall + delta, true));
}

// ---- text lines -------------------------------------------------------------------

int TReceipt::mm(double millimetres) const
{
    // At 203 dpi 2 mm is 16 pixels. On screen the resolution is 0 and so is the result, hence the
    // fixed 30 pixels in lineBreakHeight.
    return roundHalfEven(fWidthDPI / 25.4 * millimetres);
}

int TReceipt::lineBreakHeight() const
{
    return fWidthDPI > 0 ? mm(2) : 30;
}

QFont TReceipt::font(int size, bool bold, bool scaled) const
{
    QFont f = fBaseFont;
    // With the screen's scale of 1.5, a size of 10 becomes 15 pixels, or stays 10 when unscaled.
    // The floor of 1 is needed because Qt refuses a pixel size of zero.
    const double s = scaled ? size * fFontScale : size;
    // Points on paper; on screen the sizes are pixels, as the screens' own.
    if (fWidthDPI > 0)
        f.setPointSizeF(s);
    else
        f.setPixelSize(std::max(1, roundHalfEven(s)));
    f.setBold(bold);
    return f;
}

QSizeF TReceipt::measure(const QString& text, const QFont& f, bool wrap) const
{
    // The metrics are those of the target device, so a height measured without a painter matches
    // the one drawn later. Empty text still takes the height of a line.
    const QFontMetricsF metrics(f, fDevice);
    if (text.isEmpty())
        return QSizeF(0, metrics.height());
    const QRectF box = wrap ? QRectF(0, 0, std::max(1, innerWidth()), 10000) : QRectF(0, 0, 10000, 10000);
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (wrap)
        flags |= Qt::TextWordWrap;
    const QRectF r = metrics.boundingRect(box, flags, text);
    return QSizeF(r.width(), std::max(r.height(), metrics.height()));
}

// Starts a new page when a block of height h no longer fits. It acts just when painting on a
// printer, and must come before drawing because it changes fCurrentY.
void TReceipt::room(double h)
{
    if (!fPainter || !fPrinter || fPageHeight <= 0)
        return;
    // On a page of 1000 pixels, a block of 30 at position 980 moves to the next page. A block
    // already at the top stays even if it is too high, since a new page would give it no more
    // space.
    if (fCurrentY + h <= fPageHeight || fCurrentY <= fMarginsHeight)
        return;
    fPrinter->newPage();
    fCurrentY = fMarginsHeight;
}

void TReceipt::centredLine(const QString& text, const QFont& f, bool wrap)
{
    const QSizeF size = measure(text, f, wrap);
    room(size.height());
    if (fPainter) {
        int flags = Qt::AlignHCenter | Qt::AlignTop;
        if (wrap)
            flags |= Qt::TextWordWrap;
        fPainter->setFont(f);
        fPainter->drawText(QRectF(fMarginsWidth, fCurrentY, innerWidth(), size.height()), flags, text);
    }
    fCurrentY += size.height();
}

// Draws a text on the left and an amount on the right, on one line if they fit. An empty left text
// still runs through the loop once, so the amount gets its line.
void TReceipt::leftRightLine(const QString& left, const QString& right, const QFont& f)
{
    const QFontMetricsF metrics(f, fDevice);
    const double lineHeight = metrics.height();
    const double inner = innerWidth();
    if (fPainter)
        fPainter->setFont(f);

    // The designation, shortened from its end until it fits; what was cut
    // continues on the next lines.
    QString rest = left;
    double leftWidth = 0;
    for (;;) {
        int fits = int(rest.size());
        // At least one character is taken per piece, so the loop ends even when the width is too
        // small for a single one. The cut falls between characters, not words.
        while (fits > 1 && metrics.horizontalAdvance(rest.left(fits)) > inner)
            --fits;
        const QString part = rest.left(fits);
        rest = rest.mid(fits);
        leftWidth = metrics.horizontalAdvance(part);
        room(lineHeight);
        if (fPainter)
            fPainter->drawText(QRectF(fMarginsWidth, fCurrentY, inner, lineHeight),
                               int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextSingleLine, part);
        if (rest.isEmpty())
            break;
        fCurrentY += lineHeight;
    }

    double leftHeight = lineHeight;
    const double rightMeasured = metrics.horizontalAdvance(right);
    const double rightWidth = rightMeasured + 10;
    const double rightLeft = fWidthPixel - fMarginsWidth - rightWidth;
    // Two average characters of the amount are the smallest gap allowed. With a width of 300, no
    // margins and an amount of 10 characters measuring 100, the gap is 20 and the amount's box
    // starts at 190: a left text of 160 shares the line, one of 175 does not.
    const double averageTwice = right.isEmpty() ? 0 : rightMeasured * 2 / right.size();
    if (!right.isEmpty() && fMarginsWidth + leftWidth + averageTwice > rightLeft) {
        // The price would touch the designation: it takes a line of its own.
        fCurrentY += leftHeight;
        leftHeight = 0;
        room(lineHeight);
    }
    if (fPainter && !right.isEmpty())
        fPainter->drawText(QRectF(rightLeft, fCurrentY, rightWidth, lineHeight),
                           int(Qt::AlignRight | Qt::AlignTop) | Qt::TextSingleLine, right);
    // When the amount has moved to its own line, leftHeight is 0 and its line was counted above,
    // so just the amount's height is added.
    fCurrentY += std::max(leftHeight, right.isEmpty() ? 0.0 : lineHeight);
}

void TReceipt::lineBreak()
{
    fCurrentY += lineBreakHeight();
}

void TReceipt::horizontalLine()
{
    // The rule takes no height of its own, so a measuring pass can skip it without changing the
    // result.
    if (!fPainter)
        return;
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, fWidthDPI / 254.0)); // a tenth of a millimetre on paper
    fPainter->save();
    fPainter->setPen(pen);
    fPainter->drawLine(QPointF(fMarginsWidth, fCurrentY), QPointF(fWidthPixel - fMarginsWidth, fCurrentY));
    fPainter->restore();
}
