// The long-text popups: the terms of sale read to the end before they are
// accepted, at two window sizes; refusing; the printout's pages; saving;
// the narrow button rows; the kiosk conditions.
#include "InfoPopupFixture.h"

#include "platform/gui/ClickablePanel.h"
#include "platform/gui/ScaleLayer.h"
#include "shell/popups/CtrlPopupCg.h"
#include "shell/popups/CtrlPopupInfo.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

QString longText(int lines, bool shortLines = false)
{
    QStringList all;
    for (int i = 1; i <= lines; ++i)
        all << (shortLines ? QStringLiteral("Article %1.").arg(i)
                           : QStringLiteral("Article %1. The customer accepts these terms of sale for every order "
                                            "placed with the shop.")
                                 .arg(i));
    return all.join(QLatin1Char('\n'));
}

int pdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdf).count(page));
}

class PopupCgvTest : public InfoPopupTest {
protected:
    std::shared_ptr<TCtrlPopupCgv> openCgv(std::function<void()> accept = {})
    {
        openPopupCgv(window.get(), std::move(accept));
        auto popup = top<TCtrlPopupCgv>();
        // The first paint measures the text; the queued call gives the layout
        // its height.
        for (int i = 0; i < 3; ++i) {
            w<QWidget>(QStringLiteral("LayoutPopUpCgvDetails"))->repaint();
            settle();
        }
        return popup;
    }
    QScrollBar* bar() { return w<QScrollArea>(QStringLiteral("VertScrollBoxPopUpCgvContent"))->verticalScrollBar(); }
    void accept() { QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopUpCgvAccept")), Qt::LeftButton); }
};

} // namespace

// Each press scrolls one box height until the end, which the last scroll
// reaches exactly; only then does a press accept. A smaller window has more
// pages to read.
TEST_F(PopupCgvTest, CgvMandatoryTermsAreReadToTheEndBeforeTheyAreAccepted)
{
    std::vector<int> pagesBySize;
    for (QSize size : {QSize(1280, 800), QSize(800, 560)}) {
        open(TKDUseMode::Std, size);
        window->cgv = longText(120);
        window->order->SetacceptedCgv(false);
        int accepted = 0;
        auto popup = openCgv([&]() { ++accepted; });
        const int h = w<QScrollArea>(QStringLiteral("VertScrollBoxPopUpCgvContent"))->viewport()->height();
        const int d = w<QWidget>(QStringLiteral("LayoutPopUpCgvDetails"))->height();
        ASSERT_GT(d, 3 * h) << "the text must be longer than three box heights";
        int presses = 0;
        int expected = 0;
        while (popup->IsOpened() && presses < 100) {
            const int y = bar()->value();
            accept();
            ++presses;
            if ((d - h) - y > 5) {
                expected = std::min(y + h, d - h);
                EXPECT_EQ(bar()->value(), expected);
                EXPECT_EQ(accepted, 0);
            }
        }
        EXPECT_EQ(expected, d - h);
        EXPECT_FALSE(popup->IsOpened());
        EXPECT_EQ(accepted, 1);
        EXPECT_TRUE(window->order->acceptedCgv());
        pagesBySize.push_back(presses);
        closeWindow();
    }
    EXPECT_LT(pagesBySize[0], pagesBySize[1]);
}

TEST_F(PopupCgvTest, CgvRefusingClearsTheFlagAndRunsNothing)
{
    open();
    window->cgv = longText(10);
    window->order->SetacceptedCgv(true);
    int accepted = 0;
    auto popup = openCgv([&]() { ++accepted; });
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopUpCgvRefuse")), Qt::LeftButton);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(window->order->acceptedCgv());
    EXPECT_EQ(accepted, 0);
}

// A controller a caller still holds when the window goes forgets the window:
// freeing it later calls nothing of the window (under AddressSanitizer a call
// would read freed memory).
TEST_F(PopupCgvTest, CgvHeldPastItsWindowForgetsTheWindow)
{
    open();
    window->cgv = longText(10);
    auto popup = openCgv();
    EXPECT_EQ(popup->Main(), static_cast<IMainFrame*>(window.get()));
    closeWindow();
    EXPECT_EQ(popup->Main(), nullptr);
    popup.reset();
}

TEST_F(PopupCgvTest, CgvTermsNotMandatoryShowOnlyClose)
{
    open();
    window->mandatory = false;
    window->cgv = longText(200);
    window->order->SetacceptedCgv(false);
    auto popup = openCgv();
    for (const char* name : {"ButtonPopUpCgvSave", "ButtonPopUpCgvPrint", "ButtonPopUpCgvRefuse"})
        EXPECT_FALSE(w<QPushButton>(QString::fromLatin1(name))->isVisible()) << name;
    EXPECT_EQ(w<QPushButton>(QStringLiteral("ButtonPopUpCgvAccept"))->text(), QStringLiteral("Close"));
    accept();
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(window->order->acceptedCgv());
}

// A text 2.5 page rectangles high prints on three pages; a long one on as
// many as its height asks.
TEST_F(PopupCgvTest, CgvThePrintoutHasOnePagePerPageRectangle)
{
    open();
    auto popup = openCgv();
    for (double pagesHigh : {2.5, 7.2}) {
        const QString pdf = fDir.filePath(QStringLiteral("terms-%1.pdf").arg(pagesHigh));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
        const double pageHeight = page.height() * 0.9;
        const double line = QFontMetricsF(popup->Font(), &printer).lineSpacing();
        // Lines that never wrap: the text is exactly that many lines high.
        window->cgv = longText(int(pagesHigh * pageHeight / line), true);
        const int expected = int(std::ceil(pagesHigh));
        EXPECT_EQ(popup->printTo(printer), expected);
        EXPECT_EQ(pdfPages(pdf), expected);
    }
    // The print button sends the same to the default printer.
    const QString viaButton = fDir.filePath(QStringLiteral("button.pdf"));
    TCtrlPopupCgv::setPrinterSetup([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(viaButton);
    });
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopUpCgvPrint")), Qt::LeftButton);
    TCtrlPopupCgv::setPrinterSetup({});
    EXPECT_EQ(pdfPages(viaButton), 8);
}

TEST_F(PopupCgvTest, CgvSavingWritesUtf8WithCrLf)
{
    open();
    window->cgv = QStringLiteral("Conditions générales\nLigne 2\n");
    openCgv();
    const QString chosen = fDir.filePath(QStringLiteral("terms"));
    QString title;
    TCtrlPopupCgv::setSaveDialog([&](const QString& t) {
        title = t;
        return chosen;
    });
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopUpCgvSave")), Qt::LeftButton);
    TCtrlPopupCgv::setSaveDialog([](const QString&) { return QString(); });
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopUpCgvSave")), Qt::LeftButton);
    TCtrlPopupCgv::setSaveDialog({});
    EXPECT_EQ(title, QStringLiteral("Terms of sales"));
    QFile file(chosen + QStringLiteral(".txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QStringLiteral("Conditions générales\r\nLigne 2\r\n").toUtf8());
}

// On a narrow box the buttons go on two rows and shrink below 300 pixels.
TEST_F(PopupCgvTest, CgvButtonsOnANarrowBox)
{
    open(TKDUseMode::Std, QSize(1280, 800));
    window->cgv = longText(10);
    auto popup = openCgv();
    EXPECT_EQ(w<QWidget>(QStringLiteral("LayoutPopUpCgvButtons"))->height(), 57);
    EXPECT_EQ(w<QPushButton>(QStringLiteral("ButtonPopUpCgvPrint"))->pos(), QPoint(150, 0));
    // A narrow box: two rows, scaled by its width / 300.
    window->resize(300, 700);
    settle();
    window->popupResize();
    const double width = w<QGroupBox>(QStringLiteral("GroupBoxPopUpCgv"))->width() - 48;
    ASSERT_LT(width, 300);
    const double s = width / 300;
    EXPECT_DOUBLE_EQ(popup->ButtonsScale(), s);
    // In the layout's own units refuse and accept lie at x 150.
    EXPECT_EQ(w<QPushButton>(QStringLiteral("ButtonPopUpCgvRefuse"))->pos(), QPoint(qRound(150 * s), 0));
    EXPECT_EQ(w<QPushButton>(QStringLiteral("ButtonPopUpCgvAccept"))->pos(), QPoint(qRound(150 * s), qRound(57 * s)));
    EXPECT_EQ(w<QPushButton>(QStringLiteral("ButtonPopUpCgvPrint"))->pos(), QPoint(0, qRound(57 * s)));
    EXPECT_EQ(w<QWidget>(QStringLiteral("LayoutPopUpCgvButtons"))->height(), qRound(114 * s));
}

TEST_F(PopupCgvTest, CondKioskUseWithoutProcedureOnlyCloses)
{
    open(TKDUseMode::Kiosk);
    openPopupCondKioskUse(window.get());
    auto popup = top<TCtrlPopupCondKioskUse>();
    ASSERT_TRUE(popup);
    // The shop gave no conditions and no dictionary words the default ones:
    // the customer reads conditions, never the dictionary's key.
    EXPECT_FALSE(popup->Text().contains(QStringLiteral("Common.ConditionsKioskUse")));
    EXPECT_TRUE(popup->Text().startsWith(QStringLiteral("Conditions of use of this kiosk")));
    EXPECT_FALSE(w<QPushButton>(QStringLiteral("ButtonPopUpCondKioskUseDisagree"))->isVisible());
    EXPECT_EQ(w<QPushButton>(QStringLiteral("ButtonPopUpCondKioskUseAgree"))->text(), QStringLiteral("Close"));
    // A click beside the box does nothing.
    auto* panel = w<platform::TClickablePanel>(QStringLiteral("PanelPopupCondKioskUse"));
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(popup->IsOpened());
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopUpCondKioskUseAgree")), Qt::LeftButton);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(window->order->acceptedCgv());
}

TEST_F(PopupCgvTest, CondKioskUseAgreeAcceptsAndDisagreeDoesNot)
{
    open(TKDUseMode::Kiosk);
    window->conditions.SetConditionsText(QStringLiteral("Use this kiosk kindly."));
    int agreed = 0;
    openPopupCondKioskUse(window.get(), [&]() { ++agreed; });
    auto popup = top<TCtrlPopupCondKioskUse>();
    EXPECT_EQ(popup->Text(), QStringLiteral("Use this kiosk kindly."));
    EXPECT_EQ(popup->Font().pointSize(), 16);
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopUpCondKioskUseDisagree")), Qt::LeftButton);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(agreed, 0);
    openPopupCondKioskUse(window.get(), [&]() { ++agreed; });
    EXPECT_EQ(w<QPushButton>(QStringLiteral("ButtonPopUpCondKioskUseAgree"))->text(), QStringLiteral("Agree"));
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopUpCondKioskUseAgree")), Qt::LeftButton);
    EXPECT_EQ(agreed, 1);
    EXPECT_TRUE(window->order->acceptedCgv());
    EXPECT_EQ(window->popupShownGet(0), nullptr);
}
