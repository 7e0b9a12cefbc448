// The design step base on a real photo book (through the photo-book design
// step): the asked page on the canvas, the strip as its page chooser, the
// photo zoom, text frames and their alignment, the hint's blinking, borders,
// and the picture editor's walk across pages.

#include "OverviewTestSupport.h"

#include "design/album/CtrlDesignAlbum.h"
#include "design/canvas/QDRguiCustomizedPage.h"
#include "order/effects/ImageEffects.h"
#include "order/pages/FrameBorder.h"
#include "order/pages/TextBloc.h"
#include "shell/navigation/WorkflowTable.h"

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
