// The calendar roads through the real main window against the demo shop, as
// a customer walks them after logging in. Page per month: the Calendars
// tile, the kind, a wall-calendar design (its description first), a start
// month, the demo pictures through "Add Photos", the overview with its
// thirteen pages filled by the automatic fill, one month designed (a
// picture moved inside its frame, another background design), back to the
// overview and on to the cart with the thirteen-page calendar. Single
// page: the kind, the year planner, the pictures, then its design page,
// which finishes into the cart.
#include "RoadSupport.h"

#include "checkout/CheckoutScreens.h"
#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "design/DesignScreens.h"
#include "design/calendar/CtrlDesignCalendar.h"
#include "order/albums/AlbumSize.h"
#include "order/core/PrintOrder.h"
#include "sources/disk/OrderImageFile.h"
#include "sources/res/ShopPictures.h"
#include "order/effects/ImageEffects.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/products/TemplateProduct.h"
#include "order/workflow/WorkflowDataProductBase.h"
#include "order/catalog/CatalogLists.h"
#include "service/catalog/TemplatesInfo.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "sources/root/KDfsFolderRoot.h"
#include "steps/StepsScreens.h"
#include "steps/calendar/CtrlProductSizeCalendar.h"
#include "steps/calendar/CtrlStartDate.h"
#include "steps/calendar/CtrlTileChoiceCalendarTypes.h"
#include "steps/home/HomeButton.h"
#include "steps/overview/CtrlOverview.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCalendar.h"
#include "widgets/dragdrop/DraggedImages.h"

#include <QComboBox>
#include <map>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>

class CalendarRoadEndToEndTest : public RoadTest {
protected:
    void SetUp() override
    {
        // The frames' drop example as a plain picture file.
        fProgramPictures = TProgramPictures::PlainFiles;
        RoadTest::SetUp();
    }

    // Logged in, on the home screen, then the Calendars tile and a kind.
    void startCalendar(const char* kindTile)
    {
        ASSERT_NO_FATAL_FAILURE(loginToHome());
        ASSERT_NO_FATAL_FAILURE(homeTile("ButtonHomeCalendars"));
        ASSERT_TRUE(isOn("TCtrlTileChoiceCalendarTypes"));
        // Each kind with its picture.
        for (const char* name : {"ButtonCalendarTypesYear", "ButtonCalendarTypesMonth"}) {
            auto* kind = named<TCalTypeButton>(QLatin1String(name));
            ASSERT_NE(kind, nullptr) << name;
            EXPECT_EQ(kind->ResId(), kind->Kind() == TCalendarType::ct_year ? QStringLiteral("calendaryear")
                                                                            : QStringLiteral("calendarmonth"));
            EXPECT_NE(kind->Img(), nullptr) << name;
        }
        click(kindTile);
        ASSERT_TRUE(isOn("TCtrlProductSizeCalendar"));
    }

    // A size tile once its template's layout is there, then its description's "Add to order".
    void chooseSize(const char* tileName)
    {
        auto* tile = named<TProductCalendarSizeButton>(QString::fromLatin1(tileName));
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(testsupport::waitFor([&]() { return tile->TemplateTervaloData()->isReady(); }, 30000));
        click(tile);
        click("ButtonPopupProductInfoOrder");
    }

    // "Add Photos": the demo pictures, each chosen; then Next.
    void choosePictures(int count)
    {
        ASSERT_TRUE(isOn("TCtrlSelectImageCommon"));
        closeHintIfShown();
        chooseFiles(demoPictures(QStringLiteral("cal"), count));
        click("btnSelectImageCommonAddPhoto");
        TTemplateProduct* product = WorkflowDataCalendar(fWindow.get())->getCurrentCalendarProduct();
        ASSERT_NE(product, nullptr);
        ASSERT_TRUE(testsupport::waitFor([&]() { return product->ImgsAvailableList()->GetCount() == count; }, 30000))
            << product->ImgsAvailableList()->GetCount() << " pictures chosen";
        closeHintIfShown();
        click("btnSelectImageCommonPlaceOrder");
    }
};

TEST_F(CalendarRoadEndToEndTest, MonthlyCalendarDesignedMonthThenCartWithThirteenPages)
{
    startCalendar("ButtonCalendarTypesMonth");
    // Two wall-calendar designs of one format, each a 13-page calendar "From" its price.
    auto size = std::dynamic_pointer_cast<TCtrlProductSizeCalendar>(fWindow->ActiveStep());
    ASSERT_NE(size, nullptr);
    ASSERT_EQ(size->ButtonList().size(), 2u);
    for (TCtrlPagingTileChoiceButton* tile : size->ButtonList()) {
        EXPECT_TRUE(tile->text().endsWith(QStringLiteral(", 13 pages"))) << tile->text().toStdString();
        EXPECT_TRUE(tile->getPriceTxt().startsWith(QStringLiteral("From "))) << tile->getPriceTxt().toStdString();
    }
    chooseSize("ButtonCalendarSize1");

    // The start month: the lists are preset to the calendar's start; the
    // last year's last start, then back to its first.
    ASSERT_TRUE(isOn("TCtrlStartDate"));
    auto calendar = WorkflowDataCalendar(fWindow.get());
    TTemplateProduct* product = calendar->getCurrentCalendarProduct();
    ASSERT_NE(product, nullptr);
    EXPECT_TRUE(product->IsCalendarMonthly());
    EXPECT_EQ(product->GetPagesList()->Count(), 13);
    auto* years = named<QComboBox>(QStringLiteral("ComboBoxStartDateYear"));
    auto* months = named<QComboBox>(QStringLiteral("ComboBoxStartDateMonth"));
    ASSERT_NE(years, nullptr);
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(years->currentData().toInt() * 12 + months->currentData().toInt(), product->DateStart());
    years->setCurrentIndex(years->count() - 1);
    ASSERT_GT(months->count(), 0);
    months->setCurrentIndex(0);
    const int chosen = years->currentData().toInt() * 12 + months->currentData().toInt();
    click(named(QStringLiteral("ButtonStartDateContinue")));
    ASSERT_TRUE(testsupport::waitFor([&]() { return product->DateStart() == chosen; }, 10000));

    choosePictures(6);

    // The overview: thirteen pages, the pictures placed by the automatic fill.
    ASSERT_TRUE(isOn("TCtrlOverviewCalendar"));
    auto overview = std::dynamic_pointer_cast<TCtrlOverviewCalendar>(fWindow->ActiveStep());
    ASSERT_NE(overview, nullptr);
    closeHintIfShown();
    ASSERT_TRUE(testsupport::waitFor([&]() { return overview->OverviewList()->Items().size() == 13; }, 10000));
    click(named(QStringLiteral("ButtonAutofill")));
    ASSERT_TRUE(testsupport::waitFor([&]() { return filledFrames(product) >= 6; }, 10000))
        << filledFrames(product) << ", message: " << shownMessage().toStdString();

    // A touch on the third page opens it for design.
    TQDRguiOverviewBaseItem* third = overview->OverviewList()->Items()[2];
    click(third->Control());
    ASSERT_TRUE(isOn("TCtrlDesignCalendar"));
    auto design = std::dynamic_pointer_cast<TCtrlDesignCalendar>(fWindow->ActiveStep());
    ASSERT_NE(design, nullptr);
    ASSERT_TRUE(testsupport::waitFor([&]() { return design->CurrentPageIndex() == 2; }, 10000))
        << design->CurrentPageIndex() << " shown, touched page " << third->getCustomizedPage()->PageNum();
    TCustomizedPageBase* page = design->getPageSelected();
    ASSERT_EQ(page, product->GetPagesList()->GetItem(2));
    EXPECT_EQ(named<QPushButton>(QStringLiteral("ButtonCompleteProduct"))->text(), QStringLiteral("Back to Overview"));

    // The picture of the month moved inside its frame by a drag.
    TCustomizedFrame* photo = nullptr;
    for (TCustomizedFrame* frame : *page->FramesList())
        if (TWorkflowDataProductBase::frameFillable(frame) && !TWorkflowDataProductBase::frameEmpty(frame))
            photo = frame;
    ASSERT_NE(photo, nullptr);
    QWidget* canvas = design->getPageControlSelected();
    const QPointF centreMm(photo->PositionX() + photo->Width() / 2, photo->PositionY() + photo->Height() / 2);
    const QPoint centre = design->getPageControlSelected()->PointMmToPointPx(centreMm).toPoint();
    const QPointF before = photo->GetImageEffects()->GetOffset();
    auto drag = [&]() {
        QTest::mousePress(canvas, Qt::LeftButton, {}, centre);
        for (int dx = 4; dx <= 24; dx += 4) {
            const QPointF at(centre + QPoint(dx, 0));
            QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(canvas, &move);
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, centre + QPoint(24, 0));
        return photo->GetImageEffects()->GetOffset() != before;
    };
    // The picture is moved once the canvas has drawn it.
    ASSERT_TRUE(testsupport::waitFor(
        [&]() {
            canvas->repaint();
            return drag();
        },
        20000))
        << "selected " << (design->getFrameSelected() == photo);
    EXPECT_EQ(design->getFrameSelected(), photo);

    // Another background design for this page: its two photo frames.
    click(named(QStringLiteral("ButtonOptionsCategoryBackground")));
    auto* gallery = design->CtrlBackground();
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(testsupport::waitFor([&]() { return gallery->isVisible() && gallery->onThumbListCount() == 2; }, 10000));
    auto* pageTemplate = dynamic_cast<TCustomizedPage*>(page);
    ASSERT_EQ(pageTemplate->TplTervalo()->Id(), 311);
    click(gallery, QPoint(65, 165 + 65));
    ASSERT_TRUE(testsupport::waitFor([&]() { return pageTemplate->TplTervalo()->Id() == 313; }, 10000))
        << shownMessage().toStdString();
    int fixed = 0;
    for (TCustomizedFrame* frame : *page->FramesList())
        fixed += frame->TypeFrame() == TTypeFrame::FrameFixedUnderBg || frame->TypeFrame() == TTypeFrame::FrameFixed;
    EXPECT_EQ(fixed, 3) << "the full-page frame and two photo frames";
    EXPECT_EQ(dynamic_cast<TCustomizedPage*>(product->GetPagesList()->GetItem(3))->TplTervalo()->Id(), 311)
        << "one page only";

    // Back to the overview, then the cart.
    click(named(QStringLiteral("ButtonCompleteProduct")));
    ASSERT_TRUE(isOn("TCtrlOverviewCalendar"));
    click(named(QStringLiteral("ButtonComplete")));
    ASSERT_TRUE(isOn("TCtrlShoppingCart"));
    TPrintOrder* order = fWindow->GetOrder();
    ASSERT_EQ(order->TemplatesProducts().Count(), 1);
    TTemplateProduct* inCart = order->TemplatesProducts()[0];
    EXPECT_EQ(inCart, product);
    EXPECT_TRUE(inCart->IsCalendarMonthly());
    EXPECT_EQ(inCart->GetPagesList()->Count(), 13);
    EXPECT_EQ(inCart->DateStart(), chosen);
}

namespace {
// The design's most frequent colour that is not near white.
QRgb mainColourOf(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 200 || (qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235))
                continue;
            ++counts[qRgb(qRed(p) & 0xF0, qGreen(p) & 0xF0, qBlue(p) & 0xF0)];
        }
    QRgb best = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            best = colour;
            most = count;
        }
    return best;
}

// The share of a picture's pixels near that colour.
double shareOfColour(const QImage& picture, QRgb colour)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int near = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            near += std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour))
                        + std::abs(qBlue(p) - qBlue(colour))
                    < 3 * 24;
        }
    return double(near) / (image.width() * image.height());
}
} // namespace

// Each size tile shows its design's front, rendered once the shop's front
// picture has arrived (a fresh cache: nothing is there when the step opens).
TEST_F(CalendarRoadEndToEndTest, SizeTilesShowTheirDesignsFrontOnceItArrives)
{
    startCalendar("ButtonCalendarTypesMonth");
    auto size = std::dynamic_pointer_cast<TCtrlProductSizeCalendar>(fWindow->ActiveStep());
    ASSERT_NE(size, nullptr);
    ASSERT_FALSE(size->ButtonList().empty());
    for (TCtrlPagingTileChoiceButton* button : size->ButtonList()) {
        auto* tile = static_cast<TProductCalendarSizeButton*>(button);
        ASSERT_TRUE(testsupport::waitFor([&]() { return !tile->PreviewPicture().isNull(); }, 60000))
            << tile->objectName().toStdString();
        auto* front = dynamic_cast<TOrderImageFile*>(tile->TemplateTervaloData()->ImgRecto());
        ASSERT_NE(front, nullptr);
        ASSERT_TRUE(front->GetIsImageSizeReady()) << "no picture before the front is there";
        const QImage design(front->GetPhysicalPath());
        ASSERT_FALSE(design.isNull());
        // The design's own colour covers a good part of the picture (the
        // frames, the grid and the placeholder have none of it).
        const QRgb colour = mainColourOf(design);
        EXPECT_GT(shareOfColour(tile->PreviewPicture(), colour), 0.05) << tile->objectName().toStdString();
    }
}

TEST_F(CalendarRoadEndToEndTest, AnnualCalendarReachesItsDesignPageThenTheCart)
{
    startCalendar("ButtonCalendarTypesYear");
    auto size = std::dynamic_pointer_cast<TCtrlProductSizeCalendar>(fWindow->ActiveStep());
    ASSERT_NE(size, nullptr);
    ASSERT_EQ(size->ButtonList().size(), 1u);
    EXPECT_FALSE(size->ButtonList().front()->text().contains(QStringLiteral("pages")));
    chooseSize("ButtonCalendarSize1");

    // No start month on this road: straight to the pictures.
    choosePictures(2);
    ASSERT_TRUE(isOn("TCtrlDesignCalendar"));
    TTemplateProduct* product = WorkflowDataCalendar(fWindow.get())->getCurrentCalendarProduct();
    ASSERT_NE(product, nullptr);
    EXPECT_FALSE(product->IsCalendarMonthly());
    EXPECT_EQ(product->GetPagesList()->Count(), 1);
    EXPECT_FALSE(shown("ButtonOptionsCategoryBackground")) << "no backgrounds for the year";
    auto* complete = named<QPushButton>(QStringLiteral("ButtonCompleteProduct"));
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->text(), QStringLiteral("Complete Calendar"));
    click(complete);
    ASSERT_TRUE(isOn("TCtrlShoppingCart"));
    ASSERT_EQ(fWindow->GetOrder()->TemplatesProducts().Count(), 1);
}
