// The customer's four roads walked whole in the real main window against the
// demo shop, each from the home screen to the order sent online (connection
// mode 10): prints of three pictures in two sizes, a photo book of 25
// pictures with a text, a monthly calendar and a card; then all four in one
// order. Each send is read back from the demo shop: one sub-order per
// product (the prints of every size together), its pictures uploaded at the
// sizes they are rendered at, and its lab order file "order.xml" agreeing
// with the order (formats, quantities, pages).
#include "RoadSupport.h"

#include "design/card/CtrlDesignCard.h"
#include "design/designbase/CtrlDesignBase.h"
#include "design/overview/OverviewAlbum.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/pages/TextBloc.h"
#include "order/prints/ImageTirageData.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "order/products/TirageProduct.h"
#include "order/workflow/WorkflowDataProductBase.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/QDRtemplateTervalo2.h"
#include "interfaces/records/Tirage2.h"
#include "steps/overview/CtrlOverview.h"
#include "service/catalog/TemplatesInfo.h"
#include "steps/calendar/CtrlProductSizeCalendar.h"
#include "steps/card/CtrlCardBackground.h"
#include "steps/select/CtrlSelectImagePrint.h"
#include "steps/select/CtrlSelectImageCommon.h"
#include "steps/workflow/WorkflowDataAlbum.h"
#include "steps/workflow/WorkflowDataCalendar.h"
#include "steps/workflow/WorkflowDataCard.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSlider>

#include <cmath>
#include <iostream>

namespace {

// What the order held of one product when it was sent.
struct TExpected {
    QString kind;         // the demo shop's kind of its sub-order
    QList<QSize> sizes;   // its pictures as rendered for the lab
    QStringList formats;  // TirageId of each print line (prints), or of the product
    int quantity = 1;
    int pages = 0;        // pages that hold something to print
    int extraPages = 0;   // photo book: pages beyond its least count
    int templateId = 0;
    int albumId = 0;
    int startMonth = 0, startYear = 0;
};

} // namespace

class FourRoadsEndToEndTest : public RoadTest {
protected:
    // ---- the roads ----------------------------------------------------------

    // The print steps up to the picture selection: format group, finish
    // (when there are several), size, the size's description, no dates.
    void choosePrintFormat(const char* group, const char* size)
    {
        startFamily("ButtonHomePrints", "buttonprint");
        ASSERT_TRUE(isOn("TCtrlProductChoicePrintGroup"));
        click(group);
        ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->WorkflowStep() != step("TCtrlProductChoicePrintGroup"); },
                                         10000));
        // A group of one finish passes its finish step by itself: that step
        // may be current for a moment on the way to the sizes.
        const auto finishShown = [&]() {
            for (QWidget* w : fWindow->findChildren<QWidget*>(QStringLiteral("ButtonPrintChoice1")))
                if (w->isVisible())
                    return true;
            return false;
        };
        ASSERT_TRUE(testsupport::waitFor(
            [&]() {
                return fWindow->WorkflowStep() == step("TCtrlProductSizePrint")
                       || (fWindow->WorkflowStep() == step("TCtrlProductChoicePrintSurface") && finishShown());
            },
            10000))
            << stepName().toStdString();
        if (fWindow->WorkflowStep() == step("TCtrlProductChoicePrintSurface"))
            click("ButtonPrintChoice1");
        ASSERT_TRUE(isOn("TCtrlProductSizePrint"));
        click(size);
        ASSERT_TRUE(isOn("TCtrlProductChoicePrintFront"));
        orderFromDescription();
        click("ButtonPrintFrontWithout");
        ASSERT_TRUE(isOn("TCtrlSelectImagePrint"));
    }

    // The picture selection's Next, the crop check's, and the cart.
    void printsToCart(int prints)
    {
        auto* next = named<QPushButton>(QStringLiteral("btnSelectImagePrintPlaceOrder"));
        ASSERT_TRUE(testsupport::waitFor([&]() { return altInfo() == QStringLiteral("%1 print(s)").arg(prints); }, 20000))
            << altInfo().toStdString();
        ASSERT_TRUE(testsupport::waitFor([&]() { return next->isEnabled(); }, 10000));
        click(next);
        ASSERT_TRUE(isOn("TCtrlPrintCropCheck"));
        auto* cropNext = named<QPushButton>(QStringLiteral("btnPrintCropNext"));
        ASSERT_TRUE(testsupport::waitFor([&]() { return cropNext->isEnabled(); }, 10000));
        click(cropNext);
        ASSERT_TRUE(isOn("TCtrlShoppingCart"));
    }

    // Three pictures as 10 x 15 glossy prints through "Add Photos", then,
    // from the cart's cross-selling panel, two of them again as 13 x 18
    // prints, tapped in the list of the order's pictures.
    void printRoad()
    {
        ASSERT_NO_FATAL_FAILURE(choosePrintFormat("ButtonPrintChoice1", "ButtonPrintSize_010x15.G10"));
        const QStringList files = demoPictures(QStringLiteral("print"), 3);
        chooseFiles(files);
        click("btnSelectImagePrintAddPhotos");
        ASSERT_TRUE(testsupport::waitFor([&]() { return printTiles().size() == 3; }, 30000)) << printTiles().size();
        closeHintIfShown();
        ASSERT_NO_FATAL_FAILURE(printsToCart(3));

        ASSERT_NO_FATAL_FAILURE(choosePrintFormat("ButtonPrintChoice2", "ButtonPrintSize_013x18.G13"));
        ASSERT_TRUE(testsupport::waitFor([&]() { return printTiles().size() == 3; }, 30000))
            << "the order's pictures to choose from: " << printTiles().size();
        closeHintIfShown();
        for (int i = 0; i < 2; ++i) {
            TKDguiVarSizeListViewPrintCtrlImg* tile = printTiles()[size_t(i)];
            click(tile, QPoint(tile->width() / 2, tile->height() / 2));
            ASSERT_TRUE(testsupport::waitFor([&]() { return altInfo() == QStringLiteral("%1 print(s)").arg(i + 1); }, 10000))
                << altInfo().toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(printsToCart(2));
        ASSERT_EQ(fWindow->GetOrder()->TirageProducts().Count(), 2);
    }

    // "Add Photos" on the common picture selection, every picture chosen.
    void addPhotos(const QStringList& files, TProduct* product)
    {
        ASSERT_TRUE(isOn("TCtrlSelectImageCommon"));
        closeHintIfShown();
        chooseFiles(files);
        click("btnSelectImageCommonAddPhoto");
        ASSERT_TRUE(testsupport::waitFor([&]() { return product->ImgsAvailableList()->Count() == files.size(); }, 60000))
            << product->ImgsAvailableList()->Count() << " pictures chosen, message: " << shownMessage().toStdString();
    }

    // On a design step: a text frame added and the text typed in place.
    void writeText(const QString& text)
    {
        auto design = std::dynamic_pointer_cast<TCtrlDesignBase>(fWindow->ActiveStep());
        ASSERT_NE(design, nullptr);
        design->setFrameSelected(nullptr);
        click("ButtonOptionsCategoryText");
        QPlainTextEdit* memo = design->MemoText();
        ASSERT_TRUE(testsupport::waitFor([&]() { return memo && memo->isVisible(); }, 10000));
        TCustomizedFrame* frame = design->getFrameSelected();
        ASSERT_TRUE(frame && frame->isText());
        memo->setFocus();
        memo->selectAll();
        QTest::keyClicks(memo, text);
        // The frame takes the text when the customer leaves the editor.
        EXPECT_EQ(memo->toPlainText(), text);
    }

    static QStringList texts(TProduct* product)
    {
        QStringList out;
        for (TCustomizedPageBase* page : *product->GetPagesList())
            for (TCustomizedFrame* frame : *page->FramesList())
                if (frame->isText() && frame->TextBloc())
                    out << frame->TextBloc()->Text();
        return out;
    }

    // The square book of 24 to 60 pages, its first theme, several pictures
    // a page, 25 pictures, the least pages; on the overview a page opened
    // and a text written on it; back to the overview and to the cart.
    void photoBookRoad(const QString& text)
    {
        startFamily("ButtonHomePhotoBooks", "buttonalbum");
        ASSERT_TRUE(isOn("TCtrlProductSizeAlbum"));
        click("ButtonAlbumSize_701");
        orderFromDescription();
        ASSERT_TRUE(isOn("TCtrlAlbumTheme"));
        click("ButtonAlbumTheme_1");
        ASSERT_TRUE(isOn("TCtrlAlbumFramesPerPage"));
        click("ButtonAlbumFramesPerPageMulti");
        TAlbumProduct* book = WorkflowDataAlbum(fWindow.get())->getCurrentAlbumProduct();
        ASSERT_NE(book, nullptr);
        QStringList files = demoPictures(QStringLiteral("book"), 20);
        files += demoPictures(QStringLiteral("bookportrait"), 5, QSize(1000, 1500));
        ASSERT_NO_FATAL_FAILURE(addPhotos(files, book));
        // The help says the book can be made now: its button goes on.
        QPushButton* create = helpButton();
        ASSERT_NE(create, nullptr);
        click(create);
        ASSERT_TRUE(isOn("TCtrlAlbumPagesCount"));
        click("breadcrumbBtnNext");

        ASSERT_TRUE(isOn("TCtrlOverviewAlbum"));
        auto overview = std::dynamic_pointer_cast<TCtrlOverviewAlbum>(fWindow->ActiveStep());
        ASSERT_NE(overview, nullptr);
        closeHintIfShown();
        ASSERT_TRUE(testsupport::waitFor([&]() { return overview->OverviewList()->Items().size() > 2; }, 20000));
        click(overview->OverviewList()->Items()[1]->Control());
        ASSERT_TRUE(isOn("TCtrlDesignAlbum"));
        ASSERT_NO_FATAL_FAILURE(writeText(text));
        click("ButtonCompleteProduct");
        ASSERT_TRUE(isOn("TCtrlOverviewAlbum"));
        click("ButtonComplete");
        ASSERT_TRUE(isOn("TCtrlShoppingCart"));
        EXPECT_EQ(texts(book), QStringList{text});
    }

    // The page-per-month wall calendar, its first design, its preset start
    // month, a picture for each photo frame, the overview's automatic fill,
    // then the cart.
    void calendarRoad()
    {
        startFamily("ButtonHomeCalendars", "buttoncalendar");
        ASSERT_TRUE(isOn("TCtrlTileChoiceCalendarTypes"));
        click("ButtonCalendarTypesMonth");
        ASSERT_TRUE(isOn("TCtrlProductSizeCalendar"));
        auto* tile = named<TProductCalendarSizeButton>(QStringLiteral("ButtonCalendarSize1"));
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(testsupport::waitFor([&]() { return tile->TemplateTervaloData()->isReady(); }, 30000));
        click(tile);
        orderFromDescription();
        ASSERT_TRUE(isOn("TCtrlStartDate"));
        TTemplateProduct* calendar = WorkflowDataCalendar(fWindow.get())->getCurrentCalendarProduct();
        ASSERT_NE(calendar, nullptr);
        // Another start than the one proposed.
        auto* years = named<QComboBox>(QStringLiteral("ComboBoxStartDateYear"));
        auto* months = named<QComboBox>(QStringLiteral("ComboBoxStartDateMonth"));
        ASSERT_TRUE(years && months);
        const int proposed = calendar->DateStart();
        auto chosen = [&]() { return years->currentData().toInt() * 12 + months->currentData().toInt(); };
        for (int y = 0; y < years->count() && chosen() == proposed; ++y) {
            years->setCurrentIndex(y);
            for (int m = 0; m < months->count() && chosen() == proposed; ++m)
                months->setCurrentIndex(m);
        }
        ASSERT_NE(years->currentData().toInt() * 12 + months->currentData().toInt(), proposed);
        click("ButtonStartDateContinue");
        ASSERT_TRUE(testsupport::waitFor([&]() { return calendar->DateStart() != proposed; }, 10000));
        // As many pictures as the title asks for: one for every photo frame.
        const int frames = calendar->GetNbCustomizableFrames();
        ASSERT_GE(frames, 13);
        ASSERT_NO_FATAL_FAILURE(addPhotos(demoPictures(QStringLiteral("calendar"), frames), calendar));
        EXPECT_EQ(topBarTitle(), QStringLiteral("Please select %1 Photos").arg(calendar->GetNbCustomizableFrames()));
        closeHintIfShown();
        auto* next = named<QPushButton>(QStringLiteral("btnSelectImageCommonPlaceOrder"));
        ASSERT_TRUE(testsupport::waitFor([&]() { return next->isEnabled(); }, 10000));
        click(next);
        ASSERT_TRUE(isOn("TCtrlOverviewCalendar"));
        closeHintIfShown();
        click("ButtonAutofill");
        ASSERT_TRUE(testsupport::waitFor([&]() { return filledFrames(calendar) == frames; }, 20000))
            << filledFrames(calendar) << " of " << frames;
        click("ButtonComplete");
        ASSERT_TRUE(isOn("TCtrlShoppingCart"));
    }

    // The folded card of theme 7, its design, its pictures, a text, and the
    // cart.
    void cardRoad(const QString& text)
    {
        startFamily("ButtonHomeCards", "buttoncard");
        ASSERT_NO_FATAL_FAILURE(chooseCardDesign("ButtonCardTheme7", "ButtonCardSize_201", "ButtonCardBackground301"));
        ASSERT_TRUE(isOn("TCtrlSelectImageCommon"));
        TTemplateProduct* card = WorkflowDataCard(fWindow.get())->getCurrentCardProduct();
        ASSERT_NE(card, nullptr);
        // The card asks for as many photos as it has frames for them.
        ASSERT_GT(card->GetNbCustomizableFrames(), 0);
        EXPECT_EQ(topBarTitle(), QStringLiteral("Please select %1 Photos").arg(card->GetNbCustomizableFrames()));
        ASSERT_NO_FATAL_FAILURE(addPhotos(demoPictures(QStringLiteral("card"), card->GetNbCustomizableFrames()), card));
        closeHintIfShown();
        auto* next = named<QPushButton>(QStringLiteral("btnSelectImageCommonPlaceOrder"));
        ASSERT_TRUE(testsupport::waitFor([&]() { return next->isEnabled(); }, 10000));
        click(next);
        ASSERT_TRUE(isOn("TCtrlDesignCard"));
        click("ButtonAutofill");
        ASSERT_TRUE(testsupport::waitFor([&]() { return filledFrames(card) == card->GetNbCustomizableFrames(); }, 20000))
            << filledFrames(card) << " of " << card->GetNbCustomizableFrames();
        ASSERT_NO_FATAL_FAILURE(writeText(text));
        click("ButtonCompleteProduct");
        ASSERT_TRUE(isOn("TCtrlShoppingCart"));
        EXPECT_EQ(texts(card), QStringList{text});
    }

    // ---- what is sent ---------------------------------------------------------

    QSize renderedSize(TImageWithEffects* image)
    {
        double dpi = 0;
        const QSizeF px = fWindow->BitmapSizeMmToPixel(image->GetImageChannelId(), image->GetImageSizeInMm(fWindow.get()),
                                                       &dpi, true);
        return QSize(int(std::lround(px.width())), int(std::lround(px.height())));
    }

    // What the order holds, product by product, in the order the sending
    // registers them: the prints, the templates, the photo books.
    std::vector<TExpected> expectedSubOrders()
    {
        std::vector<TExpected> out;
        TPrintOrder* order = fWindow->GetOrder();
        if (order->TirageProducts().Count() > 0) {
            TExpected prints;
            prints.kind = QStringLiteral("prints");
            for (TTirageProduct* product : order->TirageProducts())
                for (int i = 0; i < product->ImgsDataList()->GetCount(); ++i) {
                    TImageTirageData* item = product->ImgsDataList()->GetItem(i);
                    prints.formats << QString::number(product->Tirage()->Id());
                    // A print not edited goes whole, at the picture's own
                    // size: the lab fits it to the paper.
                    prints.sizes << item->GetImage()->GetImageSize().toSize();
                }
            out.push_back(prints);
        }
        for (TTemplateProduct* product : order->TemplatesProducts()) {
            TExpected t;
            t.kind = QStringLiteral("template");
            t.formats << QString::number(product->Tirage()->Id());
            t.quantity = product->Quantity();
            t.pages = product->GetPagesList()->Count();
            for (TCustomizedPageBase* page : *product->GetPagesList()) {
                if (auto* p = dynamic_cast<TCustomizedPage*>(page); p && t.templateId == 0 && p->TplTervalo())
                    t.templateId = p->TplTervalo()->Id();
                for (TCustomizedFrame* frame : *page->FramesList())
                    if (frame->isToSendToVXTlab())
                        t.sizes << renderedSize(frame);
            }
            if (product->IsCalendarMonthly()) {
                t.startYear = product->DateStart() / 12;
                t.startMonth = product->DateStart() % 12 + 1; // January is 1 in the lab file
            }
            out.push_back(t);
        }
        for (TAlbumProduct* product : order->AlbumsProducts()) {
            TExpected a;
            a.kind = QStringLiteral("album");
            a.albumId = product->Album()->AlbumPhotographeId();
            a.quantity = product->Quantity();
            a.extraPages = product->PageSuppCount();
            for (TCustomizedPageBase* page : *product->GetPagesList()) {
                bool printed = false;
                for (TCustomizedFrame* frame : *page->FramesList())
                    if (frame->isToSendToVXTlab()) {
                        a.sizes << renderedSize(frame);
                        printed = true;
                    }
                a.pages += printed;
            }
            out.push_back(a);
        }
        return out;
    }

    // The demo shop holds one validated sub-order per expected product,
    // with its pictures at their rendered sizes and its lab order file.
    void checkSent(const std::vector<TExpected>& expected)
    {
        const std::vector<TSubOrder> sent = subOrders();
        ASSERT_EQ(sent.size(), expected.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            const TSubOrder& sub = sent[i];
            const TExpected& want = expected[i];
            SCOPED_TRACE(QStringLiteral("sub-order %1 (%2)").arg(sub.number, sub.kind).toStdString());
            EXPECT_EQ(sub.kind, want.kind);
            EXPECT_TRUE(sub.validated);
            ASSERT_FALSE(sub.orderXml.isEmpty()) << "no DATA/order.xml";
            for (const QImage& picture : sub.pictures)
                EXPECT_FALSE(picture.isNull()) << "an uploaded picture does not read back";
            EXPECT_TRUE(sameShapes(want.sizes, sizesOf(sub.pictures)));
            const QByteArray& xml = sub.orderXml;
            if (want.kind == QLatin1String("prints")) {
                // Turned to the paper's orientation (the formats are upright).
                for (const QImage& picture : sub.pictures)
                    EXPECT_GT(picture.height(), picture.width());
                EXPECT_EQ(xmlValue(xml, QStringLiteral("TypeCommande")), QStringLiteral("Tirages"));
                QStringList formats = xmlValues(xml, QStringLiteral("TirageId"));
                QStringList wanted = want.formats;
                formats.sort();
                wanted.sort();
                EXPECT_EQ(formats, wanted);
                for (const QString& q : xmlValues(xml, QStringLiteral("Quantite")))
                    EXPECT_EQ(q, QStringLiteral("1"));
                // Every line names a picture that was uploaded, with its size.
                const QStringList images = xmlValues(xml, QStringLiteral("Image"));
                const QStringList bytes = xmlValues(xml, QStringLiteral("TailleImage"));
                ASSERT_EQ(images.size(), bytes.size());
                for (int l = 0; l < images.size(); ++l) {
                    EXPECT_TRUE(sub.pictureNames.contains(images[l])) << images[l].toStdString();
                    EXPECT_EQ(bytes[l], QString::number(QFileInfo(sub.folder.filePath(images[l])).size()))
                        << images[l].toStdString();
                }
            } else if (want.kind == QLatin1String("template")) {
                EXPECT_EQ(xmlValue(xml, QStringLiteral("TypeCommande")), QStringLiteral("Templates"));
                EXPECT_EQ(xmlValue(xml, QStringLiteral("TirageId")), want.formats.value(0));
                EXPECT_EQ(xmlValue(xml, QStringLiteral("TemplateQuantite")), QString::number(want.quantity));
                EXPECT_EQ(xmlValue(xml, QStringLiteral("TemplateTervaloId")), QString::number(want.templateId));
                EXPECT_EQ(xmlValues(xml, QStringLiteral("CommandeTemplateCadre")).size(), want.sizes.size())
                    << "one frame line per picture";
                QSet<QString> pages;
                for (const QString& n : xmlValues(xml, QStringLiteral("NumeroPage")))
                    pages.insert(n);
                EXPECT_LE(pages.size(), want.pages);
                if (want.startYear > 0) {
                    EXPECT_EQ(xmlValue(xml, QStringLiteral("AnneeDepart")), QString::number(want.startYear));
                    EXPECT_EQ(xmlValue(xml, QStringLiteral("MoisDepart")), QString::number(want.startMonth));
                }
            } else {
                EXPECT_EQ(xmlValue(xml, QStringLiteral("TypeCommande")), QStringLiteral("Albums"));
                EXPECT_EQ(xmlValue(xml, QStringLiteral("AlbumPhotographeId")), QString::number(want.albumId));
                EXPECT_EQ(xmlValue(xml, QStringLiteral("AlbumQuantite")), QString::number(want.quantity));
                EXPECT_EQ(xmlValue(xml, QStringLiteral("AlbumQuantitePagesSupplementaires")), QString::number(want.extraPages));
                EXPECT_EQ(xmlValues(xml, QStringLiteral("CommandeAlbumPage")).size(), want.pages) << "one line a printed page";
                EXPECT_EQ(xmlValues(xml, QStringLiteral("CommandeAlbumCadre")).size(), want.sizes.size())
                    << "one frame line per picture";
            }
        }
    }

    void dumpSent()
    {
        for (const TSubOrder& sub : subOrders()) {
            std::cerr << sub.number.toStdString() << " " << sub.kind.toStdString() << " pictures "
                      << sub.pictureNames.join(QLatin1Char(',')).toStdString() << "\n";
            for (const QImage& p : sub.pictures)
                std::cerr << "  " << p.width() << "x" << p.height();
            std::cerr << "\n" << sub.orderXml.toStdString() << "\n";
        }
    }

    // Checks out and sends the order, then reads it back.
    void sendAndCheck()
    {
        const std::vector<TExpected> expected = expectedSubOrders();
        ASSERT_NO_FATAL_FAILURE(checkoutAndSend());
        if (qEnvironmentVariableIsSet("QUINDRA_DUMP_SENT"))
            dumpSent();
        checkSent(expected);
    }
};

TEST_F(FourRoadsEndToEndTest, PrintsOfThreePicturesInTwoSizesAreSentAsOneSubOrder)
{
    ASSERT_NO_FATAL_FAILURE(loginToHome());
    ASSERT_NO_FATAL_FAILURE(printRoad());
    sendAndCheck();
}

TEST_F(FourRoadsEndToEndTest, PhotoBookOfTwentyFivePicturesWithATextIsSentWithEveryPage)
{
    ASSERT_NO_FATAL_FAILURE(loginToHome());
    ASSERT_NO_FATAL_FAILURE(photoBookRoad(QStringLiteral("Summer 2026")));
    sendAndCheck();
}

TEST_F(FourRoadsEndToEndTest, MonthlyCalendarIsSentWithItsStartMonth)
{
    ASSERT_NO_FATAL_FAILURE(loginToHome());
    ASSERT_NO_FATAL_FAILURE(calendarRoad());
    sendAndCheck();
}

TEST_F(FourRoadsEndToEndTest, CardWithATextIsSent)
{
    ASSERT_NO_FATAL_FAILURE(loginToHome());
    ASSERT_NO_FATAL_FAILURE(cardRoad(QStringLiteral("Happy holidays")));
    sendAndCheck();
}

TEST_F(FourRoadsEndToEndTest, AllFourProductsInOneOrderAreSentAsFourSubOrders)
{
    ASSERT_NO_FATAL_FAILURE(loginToHome());
    ASSERT_NO_FATAL_FAILURE(printRoad());
    ASSERT_NO_FATAL_FAILURE(photoBookRoad(QStringLiteral("Our year")));
    ASSERT_NO_FATAL_FAILURE(calendarRoad());
    ASSERT_NO_FATAL_FAILURE(cardRoad(QStringLiteral("Best wishes")));
    TPrintOrder* order = fWindow->GetOrder();
    EXPECT_EQ(order->TirageProducts().Count(), 2);
    EXPECT_EQ(order->TemplatesProducts().Count(), 2);
    EXPECT_EQ(order->AlbumsProducts().Count(), 1);
    sendAndCheck();
}
