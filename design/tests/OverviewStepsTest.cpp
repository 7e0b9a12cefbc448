// The overview steps' buttons on a 24-page photo book and a 13-page
// calendar: titles, remove all (answered no, then yes), autofill, the cart,
// and a touched page opening its design step.

#include "OverviewTestSupport.h"

#include "design/overview/OverviewAlbum.h"
#include "foundation/core/AppException.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/overview/CtrlOverview.h"

#include <QTest>
#include <gtest/gtest.h>

// Adds one helper that opens an overview step on a real, shown widget. Each test prepares its
// product and the navigator's settings first, then calls openStep, then works through the returned
// step, and closes it with OnClose.
class OverviewStepsTest : public OverviewTest {
protected:
    template <class T>
    std::shared_ptr<T> openStep()
    {
        // A second openStep in the same test destroys the previous widget together with its
        // children, so the earlier step must have been closed by then.
        tab = std::make_unique<QWidget>();
        tab->resize(1280, 700);
        tab->show();
        auto step = ctrlCreate<T>(steps.get(), tab.get());
        step->OnOpen(steps.get());
        step->OnStepResize(tab.get());
        // Handles the events posted by showing and resizing, so that the sizes read by the tests
        // are settled.
        QCoreApplication::processEvents();
        return step;
    }
};

TEST_F(OverviewStepsTest, BookOverviewButtons)
{
    TAlbumProduct* b = book(24);
    const int filled = framesWithPicture(b);
    // With no picture at the start, the later checks for 0 and for the restored count would prove
    // nothing.
    ASSERT_GT(filled, 0);
    auto step = openStep<TCtrlOverviewAlbum>();
    ASSERT_NE(step->AlbumOverviewList(), nullptr);
    // 24 pages give 13 items: the front cover alone, pages 2 to 23 as 11 pairs, and the back cover
    // alone.
    EXPECT_EQ(step->AlbumOverviewList()->Items().size(), 13u);
    EXPECT_EQ(step->TextTitle()->text(), QStringLiteral("Book Overview"));
    EXPECT_EQ(step->ButtonComplete()->text(), QStringLiteral("Complete Book"));
    EXPECT_EQ(step->ButtonRemoveAll()->text(), QStringLiteral("Remove All Photos"));
    EXPECT_EQ(step->TextSubTitle()->text(), QStringLiteral("Drag pages to change their order or touch a page to edit"));
    EXPECT_EQ(nav->nextMax, TWorkflowStepClasses::Step(QStringLiteral("TCtrlOverviewAlbum")));
    QString title;
    step->OnGetTopBarTitle(title);
    EXPECT_EQ(title, QStringLiteral("Book Overview"));

    // The answer is set before the click because the question is asked and answered while the
    // click runs.
    nav->answerYes = false;
    QTest::mouseClick(step->ButtonRemoveAll(), Qt::LeftButton);
    EXPECT_EQ(nav->questions, QStringList{QStringLiteral("All images will be removed from frames.\r\nAre you sure ?")});
    EXPECT_EQ(framesWithPicture(b), filled);
    nav->answerYes = true;
    QTest::mouseClick(step->ButtonRemoveAll(), Qt::LeftButton);
    EXPECT_EQ(framesWithPicture(b), 0);
    QTest::mouseClick(step->ButtonAutofill(), Qt::LeftButton);
    // Only the number of filled frames is compared, not which picture lands in which frame.
    EXPECT_EQ(framesWithPicture(b), filled);

    QTest::mouseClick(step->ButtonComplete(), Qt::LeftButton);
    // The change of step is only recorded in nav->lastStep; this step stays open and the slider
    // can still be tested.
    EXPECT_EQ(nav->lastStep, TWorkflowStepClasses::Step(QStringLiteral("TCtrlShoppingCart")));

    // The slider sets the thumbnail factor and the strip follows; a double click resets it.
    const int before = step->AlbumOverviewList()->Items()[2]->Control()->width();
    step->TrackBarThumbSize()->setValue(200);
    EXPECT_EQ(nav->ovwFactor, 200);
    // The item's control is fetched again instead of being kept, since a strip can hand a control
    // from one item to another.
    EXPECT_GT(step->AlbumOverviewList()->Items()[2]->Control()->width(), before);
    QTest::mouseDClick(step->TrackBarThumbSize(), Qt::LeftButton);
    EXPECT_EQ(nav->ovwFactor, 100);
    step->OnClose();
    EXPECT_EQ(step->LayoutContainer(), nullptr);
}

// The mobile design: no title, no slider, the narrow Autofill button; the
// bar shrinks on a narrow step; a touch-scrolled strip explains the long tap.
TEST_F(OverviewStepsTest, MobileBookOverview)
{
    // Must be set before openStep: which controls exist is decided by the time the step is open.
    nav->design = qdrd_mobile;
    book(24);
    auto step = openStep<TCtrlOverviewAlbum>();
    EXPECT_EQ(step->TextTitle(), nullptr);
    EXPECT_EQ(step->TrackBarThumbSize(), nullptr);
    EXPECT_EQ(step->ButtonAutofill()->width(), TCtrlOverviewBase::kButtonWidthAutofillMobile);
    EXPECT_EQ(step->ButtonComplete()->width(), TCtrlOverviewBase::kButtonWidth);
    tab->resize(400, 896);
    step->OnStepResize(tab.get());
    // Below 500 pixels the scale follows the width: 400 / 500 = 0.8.
    EXPECT_NEAR(step->ButtonsScale(), 400.0 / 500.0, 1e-9);
    step->OnClose();

    nav->design = qdrd_home;
    nav->useMode = TKDUseMode::TouchScreen;
    auto touch = openStep<TCtrlOverviewAlbum>();
    EXPECT_EQ(touch->TextSubTitle()->text(),
              QStringLiteral("Drag pages to change their order or touch a page to edit. To start drag, move the page "
                             "to the left or to the right"));
    // The widget is 1280 wide again, and the scale stops at 1 instead of growing to 1280 / 500 =
    // 2.56.
    EXPECT_NEAR(touch->ButtonsScale(), 1.0, 1e-9);
    touch->OnClose();
}

TEST_F(OverviewStepsTest, CalendarOverviewButtons)
{
    TTemplateProduct* product = monthlyCalendar();
    ASSERT_EQ(product->GetPagesList()->Count(), 13);
    ASSERT_EQ(framesWithPicture(product), 0);
    for (TOrderImageBase* img : samplePictures(30))
        adopt(product->ImageUsedAdd(img));
    // Pictures were chosen: opening fills the empty frames once, before the strip.
    calendar->autofillUserFramesToDo();
    auto step = openStep<TCtrlOverviewCalendar>();
    const int filled = framesWithPicture(product);
    // 30 pictures were added but 26 frames are filled, so at least four pictures stay unplaced.
    EXPECT_EQ(filled, 26);
    EXPECT_FALSE(calendar->autofillUserFramesPending());
    QStringList keys;
    for (int i = 1; i <= 13; ++i)
        keys << QString::asprintf("%02d", i);
    // One item per page with two-digit keys, "01" to "13", where the book has one item per double
    // page.
    EXPECT_EQ(keysOf(*step->CalendarOverviewList()), keys);
    EXPECT_EQ(step->TextTitle()->text(), QStringLiteral("Calendar Overview"));
    EXPECT_EQ(step->ButtonComplete()->text(), QStringLiteral("Complete Calendar"));
    EXPECT_EQ(step->CalendarOverviewList()->Items()[0]->getCtrlStyleIdFmx(),
              QStringLiteral("productsizecalendarmonthly"));

    nav->answerYes = false;
    QTest::mouseClick(step->ButtonRemoveAll(), Qt::LeftButton);
    EXPECT_EQ(framesWithPicture(product), filled);
    nav->answerYes = true;
    QTest::mouseClick(step->ButtonRemoveAll(), Qt::LeftButton);
    EXPECT_EQ(framesWithPicture(product), 0);
    QTest::mouseClick(step->ButtonAutofill(), Qt::LeftButton);
    EXPECT_EQ(framesWithPicture(product), filled);

    // A touch on May opens the calendar's design step on page 5.
    TQDRguiOverviewBaseItemCtrl* may = step->CalendarOverviewList()->Items()[4]->Control();
    // Index 4 is the item with key "05", hence page 5 below. Pressing and releasing at the same
    // point counts as a touch, not a drag.
    may->MouseDown(QPointF(20, 20));
    may->MouseUp(QPointF(20, 20));
    EXPECT_EQ(nav->lastStep, TWorkflowStepClasses::Step(QStringLiteral("TCtrlDesignCalendar")));
    EXPECT_EQ(calendar->getAskedPageNum(), 5);
    step->OnClose();
}

TEST_F(OverviewStepsTest, CalendarAutofillWithoutPicturesTellsTheCustomer)
{
    monthlyCalendar();
    auto step = openStep<TCtrlOverviewCalendar>();
    try {
        // Called directly, not through a mouse click, because Qt does not support exceptions
        // passing through its event and signal handling.
        step->ButtonAutofillClick();
        // Reached only when nothing was thrown; FAIL also leaves the test at once. An exception of
        // another type is not caught here and fails the test too.
        FAIL() << "no error";
    } catch (const EUser& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No image found for autoFill function"));
    }
    step->OnClose();
}
