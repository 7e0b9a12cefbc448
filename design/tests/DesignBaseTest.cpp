// The design step base on a real photo book (through the photo-book design
// step): the asked page on the canvas, the strip as its page chooser, the
// photo zoom, text frames and their alignment, the hint's blinking, borders,
// and the picture editor's walk across pages.

#include "OverviewTestSupport.h"

#include "design/album/CtrlDesignAlbum.h"
#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/overview/OverviewAlbum.h"
#include "order/effects/ImageEffects.h"
#include "order/pages/FrameBorder.h"
#include "order/pages/TextBloc.h"
#include "platform/gui/ScaleLayer.h"
#include "shell/navigation/WorkflowTable.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

class DesignBaseTest : public OverviewTest {
protected:
    std::shared_ptr<TCtrlDesignAlbum> openDesign(int askedPage)
    {
        album->setAskedPageNum(askedPage);
        tab = std::make_unique<QWidget>();
        tab->resize(1280, 760);
        tab->show();
        auto step = ctrlCreate<TCtrlDesignAlbum>(steps.get(), tab.get());
        step->OnOpen(steps.get());
        step->OnStepResize(tab.get());
        QCoreApplication::processEvents();
        return step;
    }
    static TCustomizedFrame* pictureFrame(TCustomizedPageBase* page)
    {
        for (TCustomizedFrame* frame : page->GetFrames())
            if (frame->isMoveableAndResizable() && frame->GetImage() && frame->GetIsImageValid())
                return frame;
        return nullptr;
    }
};

TEST_F(DesignBaseTest, ShowsTheAskedPageAndTheStripChoosesAnother)
{
    TAlbumProduct* b = book(24);
    auto step = openDesign(6);
    // Page 6 is the left page of the double page 6-7.
    EXPECT_EQ(step->leftPage(), b->GetPagesList()->GetItem(5));
    EXPECT_EQ(step->TextPagging()->text(), b->DoublePageLabel(6, plm_short));
    TQDRguiOverviewBaseList* strip = step->OverviewCtrl();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->fShowDesc);
    EXPECT_FALSE(strip->fDragEnabled);
    EXPECT_EQ(strip->Items().size(), 13u);

    // A touch on the strip's right half of 8-9 shows the double page 8-9.
    TQDRguiOverviewBaseItemCtrl* ctrl = strip->Items()[4]->Control();
    ctrl->MouseDown(QPointF(ctrl->width() * 0.8, 10));
    ctrl->MouseMove(QPointF(ctrl->width() * 0.8, 80));
    EXPECT_EQ(nav->drags, 0);
    ctrl->MouseUp(QPointF(ctrl->width() * 0.8, 10));
    EXPECT_EQ(step->rightPage(), b->GetPagesList()->GetItem(8));
    EXPECT_EQ(nav->lastStep, nullptr);

    QTest::mouseClick(step->findPart(QStringLiteral("ButtonNext")), Qt::LeftButton);
    EXPECT_EQ(step->rightPage(), b->GetPagesList()->GetItem(10));
    QTest::mouseClick(step->findPart(QStringLiteral("ButtonBack")), Qt::LeftButton);
    QTest::mouseClick(step->findPart(QStringLiteral("ButtonBack")), Qt::LeftButton);
    EXPECT_EQ(step->CurrentPageIndex(), 6);
    step->OnClose();
}

TEST_F(DesignBaseTest, PhotoZoomAndFrameTurnsWriteTheOrder)
{
    TAlbumProduct* b = book(24);
    auto step = openDesign(4);
    TCustomizedFrame* frame = pictureFrame(b->GetPagesList()->GetItem(3));
    ASSERT_NE(frame, nullptr);
    step->setFrameSelected(frame);
    EXPECT_EQ(step->getFrameSelected(), frame);
    const float zoom = frame->GetImageEffects()->GetZoomReal();
    const int changes = steps->CallCount(QStringLiteral("orderChanged"));
    step->photoZoom(true);
    QCoreApplication::processEvents();
    EXPECT_NE(frame->GetImageEffects()->GetZoomReal(), zoom);
    step->photoZoom(false);
    QCoreApplication::processEvents();
    EXPECT_NEAR(frame->GetImageEffects()->GetZoomReal(), zoom, 1e-5);
    EXPECT_GE(steps->CallCount(QStringLiteral("orderChanged")), changes + 2);
    const float angle = frame->RotationAngle();
    step->frameRotate(1);
    EXPECT_FLOAT_EQ(frame->RotationAngle(), angle + 1);
    step->OnClose();
}

TEST_F(DesignBaseTest, TextFrameHalfThePageAndAlignmentToggles)
{
    book(24);
    auto step = openDesign(4);
    step->setFrameSelected(nullptr);
    TCustomizedPageBase* page = step->getPageSelected();
    ASSERT_NE(page, nullptr);
    const int before = page->GetFrames().size();
    step->ButtonAddTextClick();
    ASSERT_EQ(page->GetFrames().size(), before + 1);
    TCustomizedFrame* text = page->GetFrames().last();
    ASSERT_TRUE(text->isText());
    EXPECT_EQ(step->getFrameSelected(), text);
    EXPECT_FLOAT_EQ(text->Width(), page->PageWidth() / 2.0f);
    EXPECT_FLOAT_EQ(text->Height(), page->PageHeight() / 2.0f);
    EXPECT_FLOAT_EQ(text->PositionX(), page->PageWidth() / 4.0f);
    EXPECT_FLOAT_EQ(text->PositionY(), page->PageHeight() / 4.0f);
    EXPECT_TRUE(step->MemoText()->isVisible());
    EXPECT_EQ(step->MemoText()->textCursor().selectedText(), QStringLiteral("Replace this default text with yours."));
    EXPECT_EQ(step->CurrentOptionCategory()->objectName(), QStringLiteral("ButtonOptionsCategoryText"));
    // A click on the text category with no text selected adds one and keeps the category open.
    step->setFrameSelected(nullptr);
    QTest::mouseClick(step->findPart(QStringLiteral("ButtonOptionsCategoryText")), Qt::LeftButton);
    EXPECT_EQ(page->GetFrames().size(), before + 2);
    ASSERT_NE(step->CurrentOptionCategory(), nullptr);
    EXPECT_EQ(step->CurrentOptionCategory()->objectName(), QStringLiteral("ButtonOptionsCategoryText"));
    EXPECT_TRUE(step->findPart(QStringLiteral("LayoutTextEffects"))->isVisibleTo(step->findPart(QStringLiteral("LayoutDesign"))));
    step->setFrameSelected(text);
    step->replaceFrameSelectedByMemo();

    // The memo's text is kept when the selection moves on.
    step->MemoText()->setPlainText(QStringLiteral("Summer 2026"));
    step->SaveTextChanges(text);
    EXPECT_EQ(text->TextBloc()->Text(), QStringLiteral("Summer 2026"));

    step->ButtonFontPositionCenterClick();
    EXPECT_EQ(text->TextBloc()->FontHorzPosition(), TTextAlign::Center);
    step->ButtonFontPositionCenterClick();
    EXPECT_EQ(text->TextBloc()->FontHorzPosition(), TTextAlign::Leading);
    step->ButtonFontBoldClick();
    EXPECT_TRUE(text->TextBloc()->FontStyle().testFlag(qdrPages::fsBold));
    step->SpinBoxFontSizeChange(12);
    EXPECT_DOUBLE_EQ(text->TextBloc()->FontSize(), 12);
    step->OnClose();
}

TEST_F(DesignBaseTest, PictureTapWithoutFrameBlinksTheHint)
{
    TAlbumProduct* b = book(24);
    auto step = openDesign(4);
    step->setFrameSelected(nullptr);
    step->ImageChoose(b->ImgsAvailableList()->GetItem(0));
    EXPECT_TRUE(step->hintBlinking());
    EXPECT_EQ(step->hintColor(), QColor::fromRgba(TCtrlDesignBase::kBlinkColor));
    int ticks = 0;
    while (step->hintBlinking() && ticks < 20) {
        step->onGuiEffectTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, TCtrlDesignBase::kBlinkTicks);
    EXPECT_EQ(step->hintColor(), QColor(Qt::black));

    // With a frame selected the picture goes into it.
    TCustomizedFrame* frame = pictureFrame(b->GetPagesList()->GetItem(3));
    step->setFrameSelected(frame);
    TOrderImageBase* other = b->ImgsAvailableList()->GetItem(b->ImgsAvailableList()->Count() - 1);
    step->ImageChoose(other);
    EXPECT_EQ(frame->GetImage(), other);
    EXPECT_FALSE(step->hintBlinking());
    step->OnClose();
}

TEST_F(DesignBaseTest, BorderThicknessZeroRemovesAndAColourMakesItAgain)
{
    TAlbumProduct* b = book(24);
    auto step = openDesign(4);
    TCustomizedFrame* frame = pictureFrame(b->GetPagesList()->GetItem(3));
    step->setFrameSelected(frame);
    ASSERT_TRUE(step->canEditBorder());
    step->SpinBoxBorderThickness()->setValue(30);
    ASSERT_NE(frame->FrameBorder(), nullptr);
    EXPECT_FLOAT_EQ(frame->FrameBorder()->BorderThickness(), 30);
    step->SpinBoxBorderThickness()->setValue(0);
    EXPECT_EQ(frame->FrameBorder(), nullptr);
    step->ComboColorBoxBorderChange(0xFF2A4BD7u);
    ASSERT_NE(frame->FrameBorder(), nullptr);
    EXPECT_EQ(frame->FrameBorder()->BorderColor(), 0xFF2A4BD7u);
    step->OnClose();
}

TEST_F(DesignBaseTest, EditorWalksFramesAcrossPages)
{
    TAlbumProduct* b = book(24);
    auto step = openDesign(4);
    TCustomizedPageBase* page = b->GetPagesList()->GetItem(3);
    QList<TCustomizedFrame*> editable;
    for (TCustomizedFrame* f : page->GetFrames())
        if (f->isImageCustomizable() && f->GetImage() && f->GetIsImageValid())
            editable << f;
    ASSERT_FALSE(editable.isEmpty());
    step->setFrameSelected(editable.last());
    ASSERT_TRUE(step->hasNextImageData());
    step->goNextImageData();
    EXPECT_EQ(step->getFrameSelected()->Page()->PageNum(), 5);
    EXPECT_EQ(step->getPageControlSelected()->CurrentPage(), b->GetPagesList()->GetItem(4));
    step->goPreviousImageData();
    EXPECT_EQ(step->getFrameSelected(), editable.last());
    EXPECT_FALSE(step->IsImageEditorForPrints());
    step->OnClose();
}

// A block's factor: the step's width against 800 (less 5), and the block's
// height against the share of the step's height it may take.
TEST(DesignBlockScale, WidthAndHeightRules)
{
    struct Case {
        double width, heightLimit, blockHeight, scale;
    };
    const Case cases[] = {
        {1280, 200, 100, 1.0},          // wide and low enough
        {805, 1000, 100, 1.0},          // exactly the design width
        {414, 1000, 100, 409.0 / 800},  // a phone-wide window
        {1280, 76, 100, 0.76},          // the overview bar on a 760-high step
        {1280, 740, 800, 0.925},        // the right column on a 760-high step
        {600, 70, 100, 0.7},            // the height rule below the width rule
        {600, 90, 100, 595.0 / 800},    // the width rule below the height rule
        {30, 5, 100, 0.2},              // never below a fifth
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TCtrlDesignBase::blockScale(c.width, c.heightLimit, c.blockHeight), c.scale, 1e-9)
            << c.width << " " << c.heightLimit << " " << c.blockHeight;
}

// On the step itself: the blocks shrink with a narrow or low step (their
// sizes and the fonts the style sheet gives their buttons), come back when
// the step grows, and the mobile design keeps its overview bar whole.
TEST_F(DesignBaseTest, BlocksShrinkOnASmallStepAndComeBack)
{
    // The application's style sheet gives the category buttons their font
    // size, which a font set in code cannot override.
    const QString sheetBefore = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral("QPushButton[styleLookup=\"designCategoryStyle\"] { font-size: 15px; }"));
    struct SheetBack {
        QString sheet;
        ~SheetBack() { qApp->setStyleSheet(sheet); }
    } sheetBack{sheetBefore};
    book(24);
    auto step = openDesign(6);
    QWidget* navBar = step->findPart(QStringLiteral("LayoutOverviewNav"));
    QWidget* right = step->findPart(QStringLiteral("PanelRightColumn"));
    QWidget* images = step->findPart(QStringLiteral("LayoutImages"));
    auto* category = qobject_cast<QPushButton*>(step->findPart(QStringLiteral("ButtonOptionsCategoryText")));
    ASSERT_TRUE(navBar && right && images && category);
    const int categoryPx = 15; // the size the style sheet gives a category button
    // 1280 x 760: the bar may take 76 of its 80, the column 740 of its 800.
    EXPECT_NEAR(platform::appliedScale(navBar), 0.95, 1e-9);
    EXPECT_EQ(navBar->height(), 76);
    EXPECT_NEAR(platform::appliedScale(right), 740.0 / 800, 1e-9);
    EXPECT_EQ(right->width(), int(std::lround(250 * 740.0 / 800)));
    EXPECT_EQ(category->font().pixelSize(), int(std::lround(categoryPx * 740.0 / 800)));
    EXPECT_NEAR(platform::appliedScale(images), 1.0, 1e-9);
    // The strip follows its bar's height.
    ASSERT_FALSE(step->OverviewCtrl()->Items().empty());
    EXPECT_LE(step->OverviewCtrl()->height(), navBar->height());

    // 414 x 896 in the home design: every block by 409 / 800.
    tab->resize(414, 896);
    step->OnStepResize(tab.get());
    QCoreApplication::processEvents();
    const double narrow = 409.0 / 800;
    for (QWidget* block : {navBar, right, images})
        EXPECT_NEAR(platform::appliedScale(block), narrow, 1e-9) << block->objectName().toStdString();
    EXPECT_EQ(right->width(), int(std::lround(250 * narrow)));
    EXPECT_EQ(images->width(), int(std::lround(230 * narrow)));
    EXPECT_EQ(category->font().pixelSize(), int(std::lround(categoryPx * narrow)));

    // Back to 1280 x 800: the column whole again, its button at the style's size.
    tab->resize(1280, 800);
    step->OnStepResize(tab.get());
    EXPECT_NEAR(platform::appliedScale(right), 780.0 / 800, 1e-9);
    EXPECT_NEAR(platform::appliedScale(navBar), 1.0, 1e-9);
    tab->resize(1280, 1100);
    step->OnStepResize(tab.get());
    EXPECT_NEAR(platform::appliedScale(right), 1.0, 1e-9);
    EXPECT_EQ(right->width(), 250);
    EXPECT_EQ(category->font().pixelSize(), categoryPx);
    EXPECT_TRUE(category->styleSheet().isEmpty());
    step->OnClose();

    nav->design = qdrd_mobile;
    album->setAskedPageNum(6);
    tab = std::make_unique<QWidget>();
    tab->resize(414, 896);
    tab->show();
    auto mobile = ctrlCreate<TCtrlDesignAlbum>(steps.get(), tab.get());
    mobile->OnOpen(steps.get());
    mobile->OnStepResize(tab.get());
    QCoreApplication::processEvents();
    QWidget* bar = mobile->findPart(QStringLiteral("LayoutOverviewNav"));
    EXPECT_NEAR(platform::appliedScale(bar), 1.0, 1e-9);
    EXPECT_EQ(bar->height(), TCtrlDesignBase::kOverviewNavHeightMobile);
    mobile->OnClose();
}

// On a 100-page book the strip of the design step holds controls only around
// what it shows: the page asked far down is scrolled into view and marked,
// and going back to the front cover marks it on a control handed over.
TEST_F(DesignBaseTest, StripOfAHundredPagesShowsTheAskedPageMarked)
{
    TAlbumProduct* b = book(100, 40);
    auto step = openDesign(90);
    TQDRguiOverviewBaseList* strip = step->OverviewCtrl();
    ASSERT_EQ(strip->Items().size(), 51u);
    EXPECT_LT(strip->ControlsCreated(), 30);
    QScrollArea* box = strip->ScrollBox();
    auto inView = [&](TQDRguiOverviewBaseItem* item) {
        const QRect view(strip->mapFrom(box->viewport(), QPoint(0, 0)), box->viewport()->size());
        return view.contains(strip->itemRect(item));
    };
    // Pages 90 and 91 are the double page "0091".
    TQDRguiOverviewBaseItem* shown = nullptr;
    for (TQDRguiOverviewBaseItem* item : strip->Items())
        if (item->Key() == QStringLiteral("0091"))
            shown = item;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(static_cast<TQDRguiOverviewAlbumItem*>(shown)->getCustomizedPageLeft(), b->GetPagesList()->GetItem(89));
    // Either page of a double page finds it.
    EXPECT_EQ(strip->itemOfPage(b->GetPagesList()->GetItem(89)), shown);
    EXPECT_EQ(strip->itemOfPage(b->GetPagesList()->GetItem(90)), shown);
    EXPECT_TRUE(shown->IsSelected());
    EXPECT_TRUE(inView(shown));
    ASSERT_NE(shown->Control(), nullptr);
    EXPECT_TRUE(shown->Control()->property("IsSelected").toBool());
    TQDRguiOverviewBaseItem* front = strip->Items().front();
    EXPECT_EQ(front->Control(), nullptr);

    const int made = strip->ControlsCreated();
    step->goToPageIndex(0);
    EXPECT_TRUE(front->IsSelected());
    EXPECT_FALSE(shown->IsSelected());
    EXPECT_TRUE(inView(front));
    ASSERT_NE(front->Control(), nullptr);
    EXPECT_TRUE(front->Control()->property("IsSelected").toBool());
    EXPECT_EQ(shown->Control(), nullptr);
    EXPECT_LE(strip->ControlsCreated(), made + 2);
    step->OnClose();
}
