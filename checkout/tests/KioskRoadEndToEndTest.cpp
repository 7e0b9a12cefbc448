// The kiosk road through the real main window against the demo shop: a
// kiosk of the shop in local mode, whose printer makes the shop's 13 x 18
// prints on the spot. A customer orders 10 x 15 prints of three pictures
// (the lab's), 13 x 18 prints of two of them (the kiosk printer's) and a
// designer print, agrees to the terms, places the order, and the staff
// types the authorization code. Then: the "Ready" folder holds the lab
// prints and the designer print as sub-orders, each with its "order.xml"
// agreeing with the order and its pictures at their rendered sizes, the
// direct prints' pictures are in "Direct" and were printed, and the paper
// receipt (read back from its PDF) shows each sub-order's number, its lines
// and the total.
#include "BarcodeTestSupport.h"
#include "RoadSupport.h"

#include "checkout/receipt/Receipt.h"
#include "order/directprint/DirectPrinter.h"
#include "order/pricing/ProductPrice.h"

#include <QDirIterator>
#include <QPainter>
#include <QImageReader>
#include <QXmlStreamReader>

namespace {

const QString KioskPrinter = QStringLiteral("Kiosk printer");
// The kiosk printer's paper: 13 x 18 cm at 150 dots per inch.
const QSizeF KioskPaperMm(127, 178);
constexpr int KioskPrinterDpi = 150;

// What an "order.xml" says: the order type, whether the kiosk printer
// makes it, and its lines (picture file, format, quantity, file size).
struct TLabFile {
    QString type;
    QString forKioskPrinter;
    struct TLine {
        QString image;
        int tirageId = 0;
        int quantity = 0;
        qint64 size = 0;
    };
    std::vector<TLine> lines;
};

TLabFile readLabFile(const QString& path)
{
    TLabFile out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QStringList open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            open << xml.name().toString();
            if (open.last() == QStringLiteral("LigneDeCommande"))
                out.lines.emplace_back();
        } else if (xml.isEndElement()) {
            open.removeLast();
        } else if (xml.isCharacters() && !xml.isWhitespace() && open.size() >= 2) {
            const QString name = open.last();
            const QString parent = open[open.size() - 2];
            const QString text = xml.text().toString();
            if (parent == QStringLiteral("CommandSerial") && name == QStringLiteral("TypeCommande"))
                out.type = text;
            else if (parent == QStringLiteral("Commande") && name == QStringLiteral("CmdForImprimanteBorne"))
                out.forKioskPrinter = text;
            else if (parent == QStringLiteral("LigneDeCommande") && !out.lines.empty()) {
                TLabFile::TLine& line = out.lines.back();
                if (name == QStringLiteral("Image"))
                    line.image = text;
                else if (name == QStringLiteral("TirageId"))
                    line.tirageId = text.toInt();
                else if (name == QStringLiteral("Quantite"))
                    line.quantity = text.toInt();
                else if (name == QStringLiteral("TailleImage"))
                    line.size = text.toLongLong();
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return out;
}

// Every file and folder below root, relative, sorted.
QStringList treeOf(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QSize imageSize(const QString& path)
{
    return QImageReader(path).size();
}

} // namespace

class KioskRoadEndToEndTest : public RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        // The shop's 13 x 18 glossy is made by the kiosk's own printer.
        ASSERT_NO_FATAL_FAILURE(restartShopWithFixture([](const QString& file, QJsonObject& object) {
            if (file == QStringLiteral("prints.json")) {
                QJsonArray prints = object[QStringLiteral("prints")].toArray();
                for (qsizetype i = 0; i < prints.size(); ++i) {
                    QJsonObject print = prints[i].toObject();
                    if (print[QStringLiteral("Id")].toInt() == 103) {
                        print[QStringLiteral("Channel")] = 0;
                        print[QStringLiteral("ImprimanteBorneId")] = 1;
                        print[QStringLiteral("ImprimanteBorneLib")] = KioskPrinter;
                        print[QStringLiteral("ImprimanteBorneNomWindows")] = KioskPrinter;
                    }
                    prints[i] = print;
                }
                object[QStringLiteral("prints")] = prints;
            }
        }));
        kioskLetter('L');
        // The kiosk's demo pictures, three camera pictures of one outing.
        const QDir demo(fSettings->CalcDemoImagePath() + QStringLiteral("/Summer"));
        QDir().mkpath(demo.path());
        for (int i = 0; i < 3; ++i) {
            QImage img(1800, 1200, QImage::Format_RGB32);
            img.fill(QColor::fromHsv(70 * i, 120, 220));
            QPainter painter(&img);
            painter.fillRect(600, 400, 600, 400, Qt::darkBlue);
            painter.end();
            ASSERT_TRUE(img.save(demo.filePath(QStringLiteral("kiosk%1.jpg").arg(i + 1)), "JPG"));
        }

        fPrinterNames = TWorkflowDataProductPrintImpl::PrinterNamesProvider;
        TWorkflowDataProductPrintImpl::PrinterNamesProvider = []() { return QStringList{KioskPrinter}; };
        const QString printed = fOut.filePath(QStringLiteral("printed"));
        QDir().mkpath(printed);
        TCtrlImgSend::SetDirectPrinterFactory([printed]() -> std::unique_ptr<IDirectPrinter> {
            auto printer = std::make_unique<TQtDirectPrinter>();
            printer->AddPdfPrinter(KioskPrinter, printed, KioskPaperMm, KioskPrinterDpi);
            return printer;
        });
        QDir().mkpath(fOut.filePath(QStringLiteral("receipts")));
        TReceipt::SetPdfFolder(fOut.filePath(QStringLiteral("receipts")));
    }

    void TearDown() override
    {
        RoadTest::TearDown();
        TReceipt::SetPdfFolder(QString());
        TCtrlImgSend::SetDirectPrinterFactory(nullptr);
        TWorkflowDataProductPrintImpl::PrinterNamesProvider = fPrinterNames;
    }

    std::function<QStringList()> fPrinterNames;
    QTemporaryDir fOut;
};

TEST_F(KioskRoadEndToEndTest, LabPrintsDirectPrintsAndADesignerPrintGoToTheReadyAndDirectFoldersWithTheReceipt)
{
    ASSERT_NO_FATAL_FAILURE(connectedHome());
    ASSERT_EQ(fWindow->KDConnectionMode(), 21) << "the customer's kiosk works with its local folders";

    // 10 x 15 glossy prints of the three demo pictures, for the lab. The
    // kiosk's conditions of use come first, then the picture source.
    click("ButtonHomePrints");
    click("ButtonPopUpCondKioskUseAgree");
    ASSERT_TRUE(isOn("TCtrlTileChoiceSourceMedia"));
    click("ButtonSourceMediaDemoImages");
    ASSERT_NO_FATAL_FAILURE(firstGroupGlossy());
    click("ButtonPrintSize_010x15.G10");
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintFront"));
    ASSERT_NO_FATAL_FAILURE(orderFromDescription());
    click("ButtonPrintFrontWithout");
    ASSERT_NO_FATAL_FAILURE(tapPictures(3, 3));
    ASSERT_NO_FATAL_FAILURE(printsToCart());

    // 13 x 18 prints of the first two, made by the kiosk's printer: no date
    // imprint is offered for them.
    click("buttonprint");
    ASSERT_TRUE(testsupport::waitFor([&]() {
        return fWindow->WorkflowStep() == step("TCtrlProductChoicePrintGroup")
               || fWindow->WorkflowStep() == step("TCtrlTileChoiceSourceMedia");
    }, 30000));
    if (fWindow->WorkflowStep() == step("TCtrlTileChoiceSourceMedia"))
        click("ButtonSourceMediaDemoImages");
    ASSERT_TRUE(isOn("TCtrlProductChoicePrintGroup"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return visibleChoices() == 4; }, 10000));
    click("ButtonPrintChoice2");
    ASSERT_TRUE(isOn("TCtrlProductSizePrint"));
    click("ButtonPrintSize_013x18.G13");
    ASSERT_NO_FATAL_FAILURE(orderFromDescription());
    ASSERT_NO_FATAL_FAILURE(tapPictures(3, 2));
    ASSERT_NO_FATAL_FAILURE(printsToCart());

    // A designer print.
    click("buttondesignerprint");
    ASSERT_TRUE(isOn("TCtrlTileChoiceSourceMedia"));
    click("ButtonSourceMediaDemoImages");
    ASSERT_NO_FATAL_FAILURE(designerPrintToCart(3));

    TPrintOrder* order = fWindow->GetOrder();
    ASSERT_EQ(order->TirageProducts().Count(), 2);
    ASSERT_EQ(order->TemplatesProducts().Count(), 1);
    EXPECT_TRUE(order->HasDirectPrint());
    EXPECT_TRUE(order->HasLabPrint());

    // Placed (the recap's receipt knows the total); the staff authorizes it on the kiosk.
    QString total;
    ASSERT_NO_FATAL_FAILURE(orderFromCart([&]() {
        auto* receipt = dynamic_cast<TReceipt*>(order->Receipt());
        ASSERT_NE(receipt, nullptr);
        TProductPrice sum;
        receipt->getTotalPrice(sum);
        total = fWindow->priceToStr(sum, true).simplified();
    }));
    ASSERT_TRUE(isOn("TCtrlImgSend"));
    auto* code = named<QLineEdit>(QStringLiteral("EditPassWordImpBorne"), 120000);
    ASSERT_NE(code, nullptr);
    ASSERT_TRUE(testsupport::waitFor([&]() { return code->isVisible(); }, 120000)) << shownMessage().toStdString();
    ASSERT_FALSE(fWindow->PasswordForDirectPrintOrBurn().isEmpty()) << "direct prints wait for the staff";
    code->setFocus();
    QTest::keyClicks(code, fWindow->PasswordForDirectPrintOrBurn());
    click("ButtonPopupPwdImpBorneOk");
    auto* error = present<QLabel>(QStringLiteral("LabelPopupPwdImpBorneError"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return !code->isVisible(); }, 30000))
        << "code " << code->text().toStdString() << ": " << (error ? error->text().toStdString() : "");
    EXPECT_EQ(orderSentText(), QStringLiteral("Your order has been sent"))
        << shownMessage().toStdString() << " on "
        << (fWindow->WorkflowStep() ? fWindow->WorkflowStep()->className() : "no step") << ", popup "
        << (fWindow->popupShownGet(0) ? typeid(*fWindow->popupShownGet(0)).name() : "none") << "\n"
        << treeOf(fSettings->CalcLocalOrdersPath()).join(QLatin1Char('\n')).toStdString();

    // The sub-orders' numbers, as the receipt printed them: the direct
    // prints numbered first, then the lab prints, then the designer print.
    const QDir receipts(fOut.filePath(QStringLiteral("receipts")));
    const int copies = fSettings->KioskReceiptCopyNumber();
    ASSERT_GE(copies, 1);
    ASSERT_TRUE(testsupport::waitFor([&]() { return receipts.entryList(QDir::Files).size() == copies; }, 10000))
        << receipts.entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
    const QString receiptText = runTool(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-layout"), receipts.filePath(receipts.entryList(QDir::Files).first()),
                                         QStringLiteral("-")});
    const QString local = fSettings->CalcLocalOrdersPath();
    const QString ready = QDir(local).filePath(QStringLiteral("Ready"));
    const QStringList readyNumbers = QDir(ready).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(readyNumbers.size(), 1) << treeOf(local).join(QLatin1Char('\n')).toStdString();
    const QString lab = readyNumbers.first();
    const QStringList subs =
        QDir(ready + QStringLiteral("/") + lab + QStringLiteral("/SubOrders")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const QStringList direct = QDir(QDir(local).filePath(QStringLiteral("Direct"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(direct.size(), 1) << treeOf(local).join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(subs.size(), 2) << treeOf(local).join(QLatin1Char('\n')).toStdString();
    const QString kiosk = direct.first();
    ASSERT_TRUE(subs.contains(kiosk)) << "the direct prints' order file is a sub-order of the order";
    const QString poster = subs[0] == kiosk ? subs[1] : subs[0];
    EXPECT_LT(kiosk, lab);
    EXPECT_LT(lab, poster);

    // The exact trees: the lab prints' three pictures, the designer print's
    // page, the direct prints' order file with its pictures in "Direct".
    const QStringList labPictures = filesIn(ready + "/" + lab + "/IMAGE");
    const QStringList posterPictures = filesIn(ready + "/" + lab + "/SubOrders/" + poster + "/IMAGE");
    const QStringList directPictures = filesIn(local + "/Direct/" + kiosk);
    ASSERT_EQ(labPictures.size(), 3);
    ASSERT_GE(posterPictures.size(), 1);
    ASSERT_EQ(directPictures.size(), 2);
    QStringList expected = {lab, lab + "/DATA", lab + "/DATA/order.xml", lab + "/IMAGE"};
    for (const QString& name : labPictures)
        expected << lab + "/IMAGE/" + name;
    expected << lab + "/SubOrders";
    const QString kioskBase = lab + "/SubOrders/" + kiosk;
    const QString posterBase = lab + "/SubOrders/" + poster;
    QStringList subTrees[2];
    subTrees[0] = {kioskBase, kioskBase + "/DATA", kioskBase + "/DATA/order.xml"};
    subTrees[1] = {posterBase, posterBase + "/DATA", posterBase + "/DATA/order.xml", posterBase + "/IMAGE"};
    for (const QString& name : posterPictures)
        subTrees[1] << posterBase + "/IMAGE/" + name;
    expected << subTrees[0] << subTrees[1];
    expected.sort();
    EXPECT_EQ(treeOf(ready), expected) << treeOf(ready).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(treeOf(local + "/Direct"), QStringList({kiosk, kiosk + "/" + directPictures[0], kiosk + "/" + directPictures[1]}));

    // Each order file agrees with the order and with the files beside it.
    const TLabFile labFile = readLabFile(ready + "/" + lab + "/DATA/order.xml");
    EXPECT_EQ(labFile.type, QStringLiteral("Tirages"));
    EXPECT_EQ(labFile.forKioskPrinter, QStringLiteral("false"));
    ASSERT_EQ(labFile.lines.size(), 3u);
    QStringList listed;
    for (const TLabFile::TLine& line : labFile.lines) {
        EXPECT_EQ(line.tirageId, 101);
        EXPECT_EQ(line.quantity, 1);
        EXPECT_EQ(line.size, QFileInfo(ready + "/" + lab + "/IMAGE/" + line.image).size()) << line.image.toStdString();
        listed << line.image;
        // Lab prints go with the camera's pixels, turned to the print's
        // upright 10 x 15; the lab crops them.
        EXPECT_EQ(imageSize(ready + "/" + lab + "/IMAGE/" + line.image), QSize(1200, 1800)) << line.image.toStdString();
    }
    listed.sort();
    EXPECT_EQ(listed, labPictures);

    const TLabFile kioskFile = readLabFile(ready + "/" + kioskBase + "/DATA/order.xml");
    EXPECT_EQ(kioskFile.forKioskPrinter, QStringLiteral("true"));
    ASSERT_EQ(kioskFile.lines.size(), 2u);
    for (const TLabFile::TLine& line : kioskFile.lines) {
        EXPECT_EQ(line.tirageId, 103);
        EXPECT_EQ(line.quantity, 1);
    }
    // Direct prints are rendered across the kiosk printer's page, in the
    // print's own 13 x 18 proportions.
    TQtDirectPrinter kioskPrinter;
    kioskPrinter.AddPdfPrinter(KioskPrinter, fOut.path(), KioskPaperMm, KioskPrinterDpi);
    kioskPrinter.SetActivePrinter(KioskPrinter);
    const int across = std::min(kioskPrinter.PageSize().width(), kioskPrinter.PageSize().height());
    ASSERT_GT(across, 700);
    for (const QString& name : directPictures) {
        const QSize size = imageSize(local + "/Direct/" + kiosk + "/" + name);
        EXPECT_EQ(std::min(size.width(), size.height()), across) << name.toStdString();
        EXPECT_NEAR(std::max(size.width(), size.height()), across * 18.0 / 13.0, 1.0) << name.toStdString();
    }
    EXPECT_EQ(QDir(fOut.filePath(QStringLiteral("printed"))).entryList(QDir::Files).size(), 2)
        << "each direct print printed once";

    const TLabFile posterFile = readLabFile(ready + "/" + posterBase + "/DATA/order.xml");
    ASSERT_EQ(posterFile.lines.size(), size_t(posterPictures.size()));
    QStringList posterListed;
    for (const TLabFile::TLine& line : posterFile.lines) {
        const QString path = ready + "/" + posterBase + "/IMAGE/" + line.image;
        EXPECT_EQ(line.size, QFileInfo(path).size()) << line.image.toStdString();
        const QSize size = imageSize(path);
        EXPECT_GT(size.width() * size.height(), 1000 * 1000)
            << line.image.toStdString() << " " << size.width() << "x" << size.height() << ": rendered for print";
        posterListed << line.image;
    }
    posterListed.sort();
    EXPECT_EQ(posterListed, posterPictures);

    // The receipt: each sub-order with its number, its lines, and the total.
    EXPECT_TRUE(receiptText.contains(total)) << "total " << total.toStdString() << " in\n" << receiptText.toStdString();
    for (const QString& number : {kiosk, lab, poster})
        EXPECT_TRUE(receiptText.contains(number)) << number.toStdString() << " in\n" << receiptText.toStdString();
    EXPECT_GE(receiptText.count(QStringLiteral("10 x 15")) + receiptText.count(QStringLiteral("10x15")), 1)
        << receiptText.toStdString();
    EXPECT_GE(receiptText.count(QStringLiteral("13 x 18")) + receiptText.count(QStringLiteral("13x18")), 1)
        << receiptText.toStdString();
}
