#pragma once
// The order's receipt: the priced lines of the order grouped by sub-order
// (lab prints, prints made in the shop, each card or designer print, each
// photo book), laid out for two outputs.
//
// - On paper, after a kiosk send: `print` prints `KioskReceiptCopyNumber`
//   copies on the kiosk's printer (the system's default printer; with none,
//   each copy becomes a PDF file in the private temporary folder). Each numbered sub-order gets its number as a
//   Code 128 barcode the shop scans.
// - On the order recap screen: `paintOrderRecap` paints the summary into a
//   given painter and answers the height it used.
//
// The order's price calculation fills it (TReceiptOutput): `attachToOrder`
// makes a receipt for the main window's order, hands it to the order and
// runs the calculation. The sending step numbers the sub-orders
// (`TReceiptOrder::setNumber`) before printing.

#include "order/pricing/ProductPrice.h"
#include "order/pricing/ReceiptOutput.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class IMainFrame;
class QPaintDevice;
class QPainter;
class QPrinter;
class TProduct;

enum class TOrderType { Print, DirectPrint, Album, Template };

// One line of a sub-order.
class TOrderItem {
public:
    TOrderItem(IMainFrame* main, const QString& designation, const TProductPrice& unitPrice, int quantity);

    QString Designation() const { return fDesignation; }
    const TProductPrice& UnitPrice() const { return fUnitPrice; }
    int Quantity() const { return fQuantity; }
    // The unit price times the quantity.
    TProductPrice getTotalPrice() const;

private:
    IMainFrame* fMain;
    QString fDesignation;
    TProductPrice fUnitPrice;
    int fQuantity;
};

// One sub-order: the lines of one block of the receipt.
class TReceiptOrder {
public:
    TReceiptOrder(IMainFrame* main, TOrderType type, TProduct* product);

    QString getNumber() const { return fNumber; }
    void setNumber(const QString& number) { fNumber = number; }
    TOrderType OrderType() const { return fOrderType; }
    TProduct* Product() const { return fProduct; }
    const std::vector<std::unique_ptr<TOrderItem>>& Items() const { return fItemsList; }
    void addItem(std::unique_ptr<TOrderItem> item) { fItemsList.push_back(std::move(item)); }
    // The sum of its lines' totals; the tariff type of its first line.
    TProductPrice getTotalPrice() const;

private:
    IMainFrame* fMain;
    QString fNumber;
    std::vector<std::unique_ptr<TOrderItem>> fItemsList;
    TOrderType fOrderType;
    TProduct* fProduct; // the card or photo book; nothing for prints
};

class TReceipt : public TReceiptOutput {
public:
    // Date and time are fixed now; the disc, index and express fees are
    // taken from the order and the shop, then the shipping fees.
    explicit TReceipt(IMainFrame* main);
    ~TReceipt() override;

    // A new receipt for the main window's order: the order takes it
    // (forgetting any sending in progress) and its price calculation fills
    // it. Answers the receipt, owned by the order.
    static TReceipt* attachToOrder(IMainFrame* main);

    // Takes the order's shipping and handling fees again (the delivery
    // choice changed).
    void updateShippingFees();

    void AddItem(Tirage2* format, const QString& designation, const TProductPrice& unitPrice, int quantity) override;
    void AddItem(TProduct* product, const QString& designation, const TProductPrice& unitPrice, int quantity) override;

    // The first matching sub-order, or nothing.
    TReceiptOrder* getPrintOrder() const;
    TReceiptOrder* getDirectPrintOrder() const;
    TReceiptOrder* getTemplateOrderByTemplate(TProduct* product) const;
    TReceiptOrder* getAlbumOrderByAlbum(TProduct* product) const;
    const std::vector<std::unique_ptr<TReceiptOrder>>& Orders() const { return fOrderList; }

    // The sub-orders with their extra costs, the express fees, and (unless
    // taxes are added) the handling and shipping fees.
    void getTotalPrice(TProductPrice& total) const;
    // Only when taxes are added: the total with taxes, handling and shipping.
    TProductPrice getReceiptTotalPrice() const;
    // The disc and index prices count with the lab-print sub-order.
    Currency extraCosts(const TReceiptOrder& order) const;

    // Prints the copies the settings ask for; answers the PDF files written
    // when no printer was there (empty otherwise).
    QStringList print();
    // Sends every printed copy to a PDF file in folder whatever printers
    // this computer has (empty: the printers again). The kiosk's paper can
    // then be read back without a printer, by tests and walkthroughs.
    static void SetPdfFolder(const QString& folder);
    // One copy as one document on that printer.
    void printOn(QPrinter& printer);
    // The height in pixels one copy needs on that printer.
    double measureOn(QPrinter& printer);
    // One copy painted onto any surface of dpi dots per inch, pageWidth
    // pixels wide (0: the settings' width, else 50 mm); answers the height
    // used. A preview of the paper receipt.
    double paintPaper(QPainter& painter, int dpi, int pageWidth);
    // Paints the order summary at the top left of rect; answers the height used.
    int paintOrderRecap(QPainter& canvas, const QRectF& rect);

    QString getCustomerName() const;
    QString getCustomerPhone() const;
    QString getCustomerRef() const;
    QString Date() const { return fDate; }
    QString Hour() const { return fHour; }

private:
    TReceiptOrder* insertOrUpdateOrderItem(TOrderType type, TProduct* product, const QString& designation,
                                           const TProductPrice& unitPrice, int quantity);
    TReceiptOrder* findOrder(TOrderType type, TProduct* product) const;

    // Paper layout: the receipt's width, margins and barcode width for the
    // printer, then the three parts.
    void paperLayout(const QPaintDevice* device, int dpi, const QSize& page, QPainter* painter, QPrinter* printer);
    void endLayout();
    void printHeader();
    void printOrders(int delta);
    void printFooter();
    void printTotal(int delta);
    void printFeesTaxInclusive(int delta);
    void printPackBalance(int delta);
    void printBarcode(const QString& number);

    // Text lines and drawing at the pen position (nothing is drawn while
    // only measuring: no painter).
    QFont font(int size, bool bold, bool scaled = true) const;
    QSizeF measure(const QString& text, const QFont& font, bool wrap) const;
    void centredLine(const QString& text, const QFont& font, bool wrap);
    void leftRightLine(const QString& left, const QString& right, const QFont& font);
    void lineBreak();
    void horizontalLine();
    // Starts a new page when h pixels do not fit on this one (paper only).
    void room(double h);
    int lineBreakHeight() const;
    int innerWidth() const { return fWidthPixel - 2 * fMarginsWidth; }
    int mm(double millimetres) const;

    QString amountText(Currency amount) const;
    bool paysInPacks() const;
    QString currencyCode() const;

    IMainFrame* fMain;
    double fCurrentY = 0;
    int fWidthPixel = 0;
    int fWidthBarCodePixel = 0;
    QString fDate;
    QString fHour;
    std::vector<std::unique_ptr<TReceiptOrder>> fOrderList;
    Currency fShippingCosts;
    Currency fFdpcCosts;
    Currency fCdBurnCosts;
    Currency fIndexCosts;
    Currency fExpressCosts;
    int fWidthDPI = 0;
    int fMarginsWidth = 0;
    int fMarginsHeight = 0;
    double fFontScale = 1.0;
    int fFontSizeSmall = 11;
    int fFontSizeMiddle = 13;
    int fFontSizeLarge = 14;

    // The surface of the layout in progress.
    QPainter* fPainter = nullptr;
    const QPaintDevice* fDevice = nullptr;
    QPrinter* fPrinter = nullptr;
    double fPageHeight = 0; // 0: one surface without pages
    QFont fBaseFont;
    bool fShowNumbers = false;
};
