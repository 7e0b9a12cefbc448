#include "StepsTestSupport.h"

#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/pricing/ProductPrice.h"
#include "order/products/TemplateProduct.h"
#include "service/catalog/TemplatesInfo.h"
#include "steps/calendar/CtrlStartDate.h"
#include "steps/workflow/WorkflowDataCalendar.h"
#include "testsupport/TestSupport.h"

#include <QComboBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QList<int> idsOf(const std::shared_ptr<IArcList<Tirage2*>>& list)
{
    QList<int> ids;
    for (Tirage2* product : *list)
        ids << product->Id();
    return ids;
}

QList<int> templateIdsOf(const std::shared_ptr<IArcList<TTemplateTervaloData*>>& list)
{
    QList<int> ids;
    for (TTemplateTervaloData* tpl : *list)
        ids << tpl->TplTervalo()->Id();
    return ids;
}

TCustomizedFrame* gridFrameOf(TCustomizedPageBase* page)
{
    for (TCustomizedFrame* frame : *page->FramesList())
        if (frame->isCalendarGrid())
            return frame;
    return nullptr;
}
} // namespace

class WorkflowDataCalendarTest : public StepsCatalogTest {
protected:
    void SetUp() override
    {
        StepsCatalogTest::SetUp();
        if (HasFatalFailure())
            return;
        calendar = WorkflowDataCalendar(steps.get());
    }
    void TearDown() override
    {
        calendar.reset();
        StepsCatalogTest::TearDown();
    }

    // A page-per-month calendar on the demo shop's monthly template, from startMonth.
    TTemplateProduct* monthlyCalendar(int startMonth)
    {
        calendar->setCalType(TCalendarType::ct_month);
        EXPECT_TRUE(testsupport::waitFor(
            [&]() { return steps->LoadWebSvcTemplateTervaloInfo(TTemplatesInfo::TypeCalendarMonthly, -1, -1); },
            30000));
        TTemplateTervaloData* tpl = calendar->getCalendarTemplateTervaloDataList()->GetItem(0);
        TTemplateProduct* product = order->TemplateProductAdd(calendar->getCalendarProductFromTemplateTervaloData(tpl), 1);
        grid = calendar->getCalendarGrid(tpl);
        product->SetTplCal(grid->Calendar());
        product->SetDateStart(startMonth);
        calendar->setCurrentCalendarProduct(product);
        calendar->templatesInfo()->BuildCalendarTemplate(steps.get(), product, tpl, grid);
        calendar->UpdatePages();
        return product;
    }

    std::shared_ptr<TWorkflowDataProductCalendarImpl> calendar;
    TTemplateCalendar* grid = nullptr;
};

TEST_F(WorkflowDataCalendarTest, OfferAndFromPrice)
{
    // Two wall-calendar designs of one format, one year planner.
    EXPECT_EQ(calendar->monthlyCalendarProductCount(), 2);
    EXPECT_EQ(calendar->annualCalendarProductCount(), 1);
    EXPECT_EQ(calendar->allCalendarProductCount(), 3);
    EXPECT_EQ(idsOf(calendar->getAllCalendarProductList()), (QList<int>{203, 204}));
    TProductPrice from;
    calendar->getMinPrice(from);
    EXPECT_EQ(from.price, Currency::fromDouble(14.5));

    calendar->setCalType(TCalendarType::ct_month);
    EXPECT_EQ(idsOf(calendar->getCalendarProductList()), (QList<int>{203}));
    EXPECT_EQ(templateIdsOf(calendar->getCalendarTemplateTervaloDataList()), (QList<int>{311, 313}));
    calendar->setCalType(TCalendarType::ct_year);
    EXPECT_EQ(templateIdsOf(calendar->getCalendarTemplateTervaloDataList()), (QList<int>{312}));
    EXPECT_EQ(calendar->getCalendarProductFromTemplateTervaloData(calendar->getCalendarTemplateTervaloDataList()->GetItem(0))->Id(),
              204);

    // Another language drops the counts; they come back in it.
    steps->fLang = QStringLiteral("fr");
    EXPECT_EQ(calendar->allCalendarProductCount(), 3);
}

// Twelve months must fit in the grid's run; the first month wins.
TEST_F(WorkflowDataCalendarTest, StartMonthFitsTheGrid)
{
    monthlyCalendar(0);
    ASSERT_NE(grid, nullptr);
    const int first = grid->DateMin();
    const int last = grid->DateMax();
    EXPECT_EQ(TWorkflowDataProductCalendarImpl::adaptBeginDateToCalendarGrid(grid, first + 3), first + 3);
    EXPECT_EQ(TWorkflowDataProductCalendarImpl::adaptBeginDateToCalendarGrid(grid, last), last - 11);
    EXPECT_EQ(TWorkflowDataProductCalendarImpl::adaptBeginDateToCalendarGrid(grid, first - 5), first);
}

// A 13-page calendar is filled from 30 pictures: every picture frame of
// every page (two a page on the demo template) gets a picture, each once; a new start month moves every grid, page 1 never has one.
TEST_F(WorkflowDataCalendarTest, AutofillThirteenPagesAndGridsFollowTheStartMonth)
{
    TTemplateProduct* product = monthlyCalendar(0);
    product->SetDateStart(grid->DateMin());
    for (TOrderImageBase* img : samplePictures(30))
        adopt(product->ImageUsedAdd(img));
    const TCustomizedPageArcList pages = product->GetPagesList();
    ASSERT_EQ(pages->Count(), 13);

    calendar->autofillUserFramesToDo();
    calendar->autofillUserFramesToCheck();
    QSet<TOrderImageBase*> placed;
    for (TCustomizedPageBase* page : *pages) {
        int onPage = 0;
        for (TCustomizedFrame* frame : *page->FramesList())
            if (TWorkflowDataProductBase::frameFillable(frame)) {
                EXPECT_FALSE(TWorkflowDataProductBase::frameEmpty(frame)) << "page " << page->PageNum();
                ++onPage;
                placed.insert(frame->GetImage());
            }
        EXPECT_EQ(onPage, 2) << "page " << page->PageNum();
    }
    EXPECT_EQ(placed.size(), 26);

    product->SetDateStart(grid->DateMin() + 2);
    calendar->UpdatePages();
    EXPECT_EQ(gridFrameOf(pages->GetItem(0)), nullptr);
    ASSERT_NE(gridFrameOf(pages->GetItem(1)), nullptr);
    EXPECT_EQ(gridFrameOf(pages->GetItem(1))->GetImage(), grid->getImgForDate(grid->DateMin() + 2));
    EXPECT_EQ(gridFrameOf(pages->GetItem(12))->GetImage(), grid->getImgForDate(grid->DateMin() + 13));
    EXPECT_NE(grid->getImgForDate(grid->DateMin() + 13), nullptr);

    // Exchanging two month pages keeps their pictures; the grids stay in month order.
    TOrderImageBase* onFifth = nullptr;
    for (TCustomizedFrame* frame : *pages->GetItem(4)->FramesList())
        if (TWorkflowDataProductBase::frameFillable(frame))
            onFifth = frame->GetImage();
    TCustomizedPageBase* fifth = pages->GetItem(4);
    calendar->ReplacePage(4, 8);
    EXPECT_EQ(pages->GetItem(8), fifth);
    bool kept = false;
    for (TCustomizedFrame* frame : *fifth->FramesList())
        kept = kept || frame->GetImage() == onFifth;
    EXPECT_TRUE(kept);
    EXPECT_EQ(gridFrameOf(fifth)->GetImage(), grid->getImgForDate(grid->DateMin() + 2 + 7));
}

// The year planner's design has its own photo frame: no frame is added over
// it. Without one (its layout frames gone), one centred frame of half the page.
TEST_F(WorkflowDataCalendarTest, APictureFrameIsAddedOnlyToADesignWithoutOne)
{
    calendar->setCalType(TCalendarType::ct_year);
    ASSERT_TRUE(testsupport::waitFor(
        [&]() { return steps->LoadWebSvcTemplateTervaloInfo(TTemplatesInfo::TypeCalendarAnnual, -1, -1); }, 30000));
    TTemplateTervaloData* tpl = calendar->getCalendarTemplateTervaloDataList()->GetItem(0);
    TTemplateProduct* product = order->TemplateProductAdd(calendar->getCalendarProductFromTemplateTervaloData(tpl), 1);
    product->SetTplType(TTemplateProduct::ClassicTemplate);
    calendar->setCurrentCalendarProduct(product);
    calendar->templatesInfo()->BuildClassicTemplate(steps.get(), product, tpl);
    TCustomizedPageBase* page = product->GetPagesList()->GetItem(0);
    const int frames = page->FramesList()->Count();
    calendar->addFrameUserIfNeeded();
    EXPECT_EQ(page->FramesList()->Count(), frames) << "the design's photo frame is enough";

    for (TCustomizedFrame* frame : page->FramesList()->ToArray())
        if (frame->isImageCustomizable()) {
            page->FramesList()->Remove(frame);
            delete frame;
        }
    calendar->addFrameUserIfNeeded();
    TCustomizedFrame* added = page->FramesList()->GetItem(page->FramesList()->Count() - 1);
    ASSERT_TRUE(added->isImageCustomizable());
    EXPECT_FLOAT_EQ(added->Width(), page->PageWidth() / 2.0f);
    EXPECT_FLOAT_EQ(added->PositionX(), page->PageWidth() / 4.0f);
    EXPECT_FLOAT_EQ(added->PositionY(), page->PageHeight() / 4.0f);
}

// The start-month step on the demo shop's grid: preset to the calendar's
// start; a start the lists cannot show (after the last year that still
// leaves twelve months) opens with no year and an empty month list, and
// "Next" then refuses and changes nothing; a year chosen refills the months
// and "Next" stores the start and moves on.
TEST_F(WorkflowDataCalendarTest, StartMonthStepPresetsRefusesAnUnlistedStartAndStoresTheChoice)
{
    TTemplateProduct* product = monthlyCalendar(0);
    ASSERT_NE(grid, nullptr);
    calendar->setCurrentCalendarGrid(grid);
    const int first = grid->DateMin();
    const int lastStart = grid->DateMax() - 11;
    ASSERT_GE(lastStart, first);
    QWidget tab;
    tab.resize(1280, 760);
    tab.show();
    auto open = [&](int start) {
        product->SetDateStart(start);
        auto step = ctrlCreate<TCtrlStartDate>(steps.get(), &tab);
        step->OnOpen(steps.get());
        step->OnStepResize(&tab);
        return step;
    };
    auto startOf = [](TCtrlStartDate& step) {
        return step.ComboBoxStartDateYear()->currentData().toInt() * 12
               + step.ComboBoxStartDateMonth()->currentData().toInt();
    };

    auto step = open(first + 1 <= lastStart ? first + 1 : first);
    EXPECT_EQ(step->ComboBoxStartDateYear()->itemText(0), QString::number(TTemplateProduct::getYearFromDate(first)));
    EXPECT_EQ(step->ComboBoxStartDateYear()->count(),
              TTemplateProduct::getYearFromDate(lastStart) - TTemplateProduct::getYearFromDate(first) + 1);
    EXPECT_EQ(startOf(*step), product->DateStart());
    step->OnClose();

    // Beyond the last listed year: both lists usable, nothing chosen.
    step = open(lastStart + 12);
    EXPECT_EQ(step->ComboBoxStartDateYear()->currentIndex(), -1);
    EXPECT_EQ(step->ComboBoxStartDateMonth()->count(), 0);
    steps->ClearCalls();
    QTest::mouseClick(step->ButtonStartDateContinue(), Qt::LeftButton);
    EXPECT_EQ(steps->CallCount(QStringLiteral("ShowError")), 1) << "\"Please fill year and month\"";
    EXPECT_EQ(steps->CallCount(QStringLiteral("goWorkflowNext")), 0);
    EXPECT_EQ(product->DateStart(), lastStart + 12);

    // The last year: its last start is there (chosen for want of another).
    step->ComboBoxStartDateYear()->setCurrentIndex(step->ComboBoxStartDateYear()->count() - 1);
    ASSERT_GT(step->ComboBoxStartDateMonth()->count(), 0);
    EXPECT_EQ(startOf(*step), lastStart);
    QTest::mouseClick(step->ButtonStartDateContinue(), Qt::LeftButton);
    EXPECT_EQ(product->DateStart(), lastStart);
    EXPECT_EQ(steps->CallCount(QStringLiteral("goWorkflowNext")), 1);
    // The month pages follow the new start.
    for (TCustomizedPageBase* page : *product->GetPagesList()) {
        if (TCustomizedFrame* frame = gridFrameOf(page)) {
            EXPECT_EQ(frame->GetImage(), grid->getImgForDate(lastStart + page->PageNum() - 2)) << page->PageNum();
        }
    }
    step->OnClose();
}
