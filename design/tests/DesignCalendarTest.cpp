// The calendar's design page on a 13-page wall calendar of the demo shop:
// the page range, the grid choice that every month page follows, the
// background designs with more and fewer frames, a photo as background, the
// room kept under the page, and the mobile "Change Layout" with its
// background popup.

#include "OverviewTestSupport.h"

#include "design/calendar/CtrlDesignCalendar.h"
#include "design/popups/CtrlPopupChangeBackground.h"
#include "shell/navigation/WorkflowTable.h"
#include "order/pages/CustomizedPage.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

class DesignCalendarTest : public OverviewTest {
protected:
    std::shared_ptr<TCtrlDesignCalendar> openDesign(int askedPage)
    {
        calendar->setAskedPageNum(askedPage);
        tab = std::make_unique<QWidget>();
        tab->resize(1280, 760);
        tab->show();
        auto step = ctrlCreate<TCtrlDesignCalendar>(steps.get(), tab.get());
        step->OnOpen(steps.get());
        step->OnStepResize(tab.get());
        QCoreApplication::processEvents();
        return step;
    }
    static int countOf(TCustomizedPageBase* page, TTypeFrame kind)
    {
        int n = 0;
        for (TCustomizedFrame* frame : page->GetFrames())
            n += frame->TypeFrame() == kind;
        return n;
    }
    TTemplateTervaloData* background(int id)
    {
        for (TTemplateTervaloData* tpl : *calendar->getCurrentCalendarBackgrounds())
            if (tpl->TplTervalo()->Id() == id)
                return tpl;
        return nullptr;
    }
};

TEST_F(DesignCalendarTest, PagesOutsideTheCalendarAreRefusedWithTheirRange)
{
    monthlyCalendar();
    auto step = openDesign(3);
    EXPECT_EQ(step->CurrentPageIndex(), 2);
    EXPECT_TRUE(step->OverviewCtrl() != nullptr);
    for (int index : {-1, 13}) {
        try {
            step->goToPageIndex(index);
            ADD_FAILURE() << "page index " << index << " accepted";
        } catch (const EappBase& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("TCtrlDesignCalendar.goToPageIndex: page index %1 not in range [0-12]")
                                       .arg(index));
        }
    }
    EXPECT_EQ(step->CurrentPageIndex(), 2);
    step->goToPageIndex(12);
    EXPECT_FALSE(step->findPart(QStringLiteral("ButtonNext"))->isEnabled());
    EXPECT_TRUE(step->findPart(QStringLiteral("ButtonBack"))->isEnabled());
    // A page-per-month calendar goes back to its overview.
    EXPECT_FALSE(step->hasCompleteProductButton());
    step->OnClose();
}

TEST_F(DesignCalendarTest, AnotherGridGivesEveryMonthPageItsMonth)
{
    TTemplateProduct* product = monthlyCalendar();
    auto step = openDesign(1);
    const std::vector<TTemplateCalendar*> grids = step->getCalendarGridList();
    ASSERT_GE(grids.size(), 2u);
    TTemplateCalendar* other = grids[0] == calendar->getCurrentCalendarGrid() ? grids[1] : grids[0];
    step->onCalendarGridSelectedChanged(other);
    EXPECT_EQ(calendar->getCurrentCalendarGrid(), other);
    EXPECT_EQ(product->GetTplCalId(), other->Calendar()->Id());
    const int start = product->DateStart();
    for (int num : {2, 3, 13}) {
        TCustomizedPageBase* page = product->GetPagesList()->GetItem(num - 1);
        for (TCustomizedFrame* frame : page->GetFrames())
            if (frame->isCalendarGrid()) {
                EXPECT_EQ(frame->GetImage(), other->getImgForDate(start + num - 2)) << "page " << num;
            }
    }
    EXPECT_EQ(countOf(product->GetPagesList()->GetItem(0), TTypeFrame::FrameCalendarGrid), 0) << "the title page";
    step->OnClose();
}

// 311 has a full-page frame and one photo frame under its design, 313 a
// full-page frame and two photo frames.
TEST_F(DesignCalendarTest, BackgroundDesignsAddAndRemoveFixedFramesAroundTheGrid)
{
    TTemplateProduct* product = monthlyCalendar();
    auto step = openDesign(2);
    ASSERT_TRUE(testsupport::waitFor([&] { return background(313) && background(313)->isReady(); }, 30000));
    TCustomizedPageBase* page = step->getPageSelected();
    auto fixed = [&] { return countOf(page, TTypeFrame::FrameFixedUnderBg) + countOf(page, TTypeFrame::FrameFixed); };
    ASSERT_EQ(fixed(), 2);
    const int frames = page->GetFrames().size();

    step->applyBgCalendar(page, background(313));
    EXPECT_EQ(static_cast<TCustomizedPage*>(page)->TplTervalo()->Id(), 313);
    EXPECT_EQ(fixed(), 3);
    EXPECT_EQ(int(page->GetFrames().size()), frames + 1);
    // The new frame holds the drop example and lies before the grid.
    const QList<TCustomizedFrame*> after = page->GetFrames();
    int grid = -1;
    int added = -1;
    for (int i = 0; i < after.size(); ++i) {
        if (after[i]->isCalendarGrid())
            grid = i;
        if (after[i]->PositionX() == 108.0f)
            added = i;
    }
    ASSERT_GE(added, 0);
    EXPECT_LT(added, grid);
    EXPECT_FALSE(after[added]->GetIsImageValid());
    EXPECT_EQ(countOf(product->GetPagesList()->GetItem(2), TTypeFrame::FrameFixedUnderBg), 2) << "this page only";

    // Back to fewer frames: the surplus goes; the selection, which was on
    // it, is the page's new background, never a freed frame.
    step->setFrameSelected(after[added]);
    step->applyBgCalendar(page, background(311));
    EXPECT_EQ(fixed(), 2);
    ASSERT_NE(step->getFrameSelected(), nullptr);
    EXPECT_TRUE(step->getFrameSelected()->isFrameBackground());
    EXPECT_TRUE(page->GetFrames().contains(step->getFrameSelected()));
    // Another page's background leaves the selection where it is.
    step->applyBgCalendar(product->GetPagesList()->GetItem(5), background(313));
    EXPECT_EQ(step->getFrameSelected()->Page(), page);
    step->OnClose();
}

TEST_F(DesignCalendarTest, APhotoBackgroundLiesJustAboveTheDesignAtTheOrigin)
{
    TTemplateProduct* product = monthlyCalendar();
    auto step = openDesign(2);
    TCustomizedPageBase* page = step->getPageSelected();
    TOrderImageBase* picture = product->ImageUsedAdd(samplePictures(1)[0]);
    adopt(picture);
    step->applyBgCalendarPhoto(page, picture);
    step->applyBgCalendarPhoto(page, picture);
    ASSERT_EQ(countOf(page, TTypeFrame::FrameBgUser), 1) << "one photo background at a time";
    const QList<TCustomizedFrame*> frames = page->GetFrames();
    for (int i = 0; i < frames.size(); ++i)
        if (frames[i]->TypeFrame() == TTypeFrame::FrameBgUser) {
            ASSERT_GT(i, 0);
            EXPECT_TRUE(frames[i - 1]->isFrameBackground());
            EXPECT_EQ(frames[i]->PositionX(), 0.0f);
            EXPECT_EQ(frames[i]->PositionY(), 0.0f);
            EXPECT_EQ(frames[i]->Width(), frames[i - 1]->Width());
            EXPECT_EQ(frames[i]->GetImage(), picture);
        }
    step->OnClose();
}

// The page area keeps a fifteenth of its height free below the paging bar,
// and follows the window's size.
TEST_F(DesignCalendarTest, PageAreaKeepsAFifteenthOfItsHeightBelow)
{
    monthlyCalendar();
    auto step = openDesign(2);
    QWidget* area = step->findPart(QStringLiteral("LayoutPageArea"));
    ASSERT_NE(area, nullptr);
    for (int height : {760, 500, 900}) {
        tab->resize(1280, height);
        step->OnStepResize(tab.get());
        QCoreApplication::processEvents();
        ASSERT_GT(area->height(), 100);
        EXPECT_EQ(area->layout()->contentsMargins().bottom(), qRound(area->height() / 15.0)) << height;
        // Nothing of the page or its paging bar lies in that room.
        const int free = area->height() - area->layout()->contentsMargins().bottom();
        for (const char* name : {"ButtonNext", "ButtonBack", "TextPagging"}) {
            QWidget* part = step->findPart(QLatin1String(name));
            EXPECT_LE(part->mapTo(area, QPoint(0, part->height())).y(), free) << name << " at " << height;
        }
    }
    step->OnClose();
}

// Mobile, page per month: "Change Layout" opens the background popup; its
// own "Apply to all pages" decides, the popup closes after the choice, and
// its photo button opens the picture chooser for every page.
TEST_F(DesignCalendarTest, MobileChangeLayoutOpensTheBackgroundPopupWhoseBoxDecides)
{
    TTemplateProduct* product = monthlyCalendar();
    nav->design = qdrd_mobile;
    auto step = openDesign(3);
    for (const char* name : {"ButtonChangeBackgroundMobile", "ButtonAddPageMobile", "ButtonRemovePageMobile"})
        EXPECT_TRUE(step->findPart(QLatin1String(name))->isHidden()) << name;
    auto* layout = qobject_cast<QPushButton*>(step->findPart(QStringLiteral("ButtonChangeLayoutMobile")));
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->isVisible());
    // "More" still unfolds the frame and clipart commands.
    auto* more = qobject_cast<QPushButton*>(step->findPart(QStringLiteral("ButtonMoreMobile")));
    ASSERT_TRUE(more->isEnabled());
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_TRUE(step->findPart(QStringLiteral("ButtonAddFrameMobile"))->isVisible());

    ASSERT_TRUE(testsupport::waitFor([&] { return background(313) && background(313)->isReady(); }, 30000));
    QTest::mouseClick(layout, Qt::LeftButton);
    ASSERT_EQ(nav->popups.size(), 1u);
    auto popup = std::dynamic_pointer_cast<TCtrlPopupChangeBackground>(nav->popups.back());
    ASSERT_NE(popup, nullptr);
    QWidget* host = qobject_cast<QWidget*>(nav->GetFieldValueByName(QStringLiteral("PanelPopUpChangeBackground")));
    for (const char* name : {"LayoutPresentationCheckBoxBackgroundAll", "CheckBoxBackgroundAll", "ButtonPhotoBackground",
                             "VertScrollBoxPresentationLayoutListBackground", "CtrlBackground"})
        EXPECT_NE(host->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    TQDRguiCalendarBackground* gallery = popup->CtrlBackground();
    const std::vector<TTemplateTervaloData*> list = step->getBgCalendarDataList();
    ASSERT_EQ(gallery->onThumbListCount(), int(list.size()));
    const int chosen = int(std::find(list.begin(), list.end(), background(313)) - list.begin());
    ASSERT_LT(chosen, int(list.size()));

    // The popup's box, not the step's (hidden) one, sends it to every page.
    EXPECT_FALSE(popup->CheckBoxBackgroundAll()->isChecked()) << "unchecked at each opening";
    host->show();
    QTest::mouseClick(popup->CheckBoxBackgroundAll(), Qt::LeftButton, {},
                      QPoint(8, popup->CheckBoxBackgroundAll()->height() / 2));
    ASSERT_TRUE(popup->CheckBoxBackgroundAll()->isChecked());
    EXPECT_FALSE(step->applyToAllPages());
    gallery->resize(380, 600);
    QTest::mouseClick(gallery, Qt::LeftButton, {}, gallery->thumbRect(chosen).center().toPoint());
    for (TCustomizedPageBase* page : *product->GetPagesList())
        EXPECT_EQ(static_cast<TCustomizedPage*>(page)->TplTervalo()->Id(), 313) << "page " << page->PageNum();
    EXPECT_EQ(nav->popups.size(), 1u) << "the close waits its turn on the GUI queue";
    settle();
    EXPECT_TRUE(nav->popups.empty());

    // Again: the photo button asks for a photo for every page, and the popup goes.
    QTest::mouseClick(layout, Qt::LeftButton);
    popup = std::dynamic_pointer_cast<TCtrlPopupChangeBackground>(nav->popups.back());
    ASSERT_NE(popup, nullptr);
    popup->CheckBoxBackgroundAll()->setChecked(true);
    QTest::mouseClick(popup->ButtonPhotoBackground(), Qt::LeftButton);
    settle();
    ASSERT_EQ(nav->popups.size(), 1u);
    auto jump = std::dynamic_pointer_cast<TCtrlPopupImageJump>(nav->popups.back());
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(step->OnGetTitle(jump.get(), cpijo_changeBackgroundAllPages), QStringLiteral("Use a photo as background:"));
    nav->popupClose(jump);
    step->OnClose();
}

// A single-page calendar has no backgrounds to choose: "Change Layout" goes
// back to the choice of its design.
TEST_F(DesignCalendarTest, MobileChangeLayoutOfAYearCalendarGoesBackToItsSize)
{
    TTemplateProduct* product = monthlyCalendar();
    product->SetTplType(TTemplateProduct::ClassicTemplate);
    nav->design = qdrd_mobile;
    auto step = openDesign(1);
    QTest::mouseClick(qobject_cast<QPushButton*>(step->findPart(QStringLiteral("ButtonChangeLayoutMobile"))),
                      Qt::LeftButton);
    EXPECT_TRUE(nav->popups.empty());
    EXPECT_EQ(nav->lastStep, TWorkflowStepClasses::Step(QStringLiteral("TCtrlProductSizeCalendar")));
    step->OnClose();
}

// The mobile design has no complete button: the top bar's valid button is
// always offered on the design page. A page-per-month calendar goes back
// with it to its overview (handled here); a single-page calendar leaves it
// to the main window, which moves on as "Complete Calendar" does. The home
// design keeps the step base's answer.
TEST_F(DesignCalendarTest, TopBarValidButtonOfTheMobileDesignLeadsBackForAMonthlyCalendarOnly)
{
    TTemplateProduct* product = monthlyCalendar();
    struct Case {
        TQDRdesign design;
        bool monthly;
        bool offered;
        bool handled;
    };
    const Case cases[] = {
        {qdrd_mobile, true, true, true},
        {qdrd_mobile, false, true, false},
        {qdrd_home, true, false, false},
        {qdrd_home, false, false, false},
    };
    for (const Case& c : cases) {
        product->SetTplType(c.monthly ? TTemplateProduct::MonthCalendar : TTemplateProduct::ClassicTemplate);
        nav->design = c.design;
        auto step = openDesign(2);
        nav->ClearCalls();
        EXPECT_EQ(step->HasTopBarBtnValid(), c.offered) << c.design << c.monthly;
        EXPECT_EQ(step->TopBarBtnValidClick(), c.handled) << c.design << c.monthly;
        EXPECT_EQ(nav->CallCount(QStringLiteral("goWorkflowPrevious")), c.handled ? 1 : 0) << c.design << c.monthly;
        EXPECT_EQ(nav->CallCount(QStringLiteral("goWorkflowNext")), 0) << "the main window moves on, not the step";
        step->OnClose();
    }
}

