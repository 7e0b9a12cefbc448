// The picture editor driven on its named parts as a customer would: crop
// limits and aspect rules, wheel and drag, undo, closing with a crop, the
// action column's pages, and the drawn colour effects against the order
// model's own rendering of the same edit log.
#include "ImageEditorFixture.h"

#include "order/bitmap/QDRbitmap.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace {

// Maps a hit code to its point on the rectangle; every code not listed gives the bottom right.
// QRectF corners lie exactly on left plus width and top plus height, unlike those of QRect.
QPointF corner(const QRectF& r, TCtrlImageEditorHitTest hit)
{
    switch (hit) {
    case cieht_topLeft:
        return r.topLeft();
    case cieht_topRight:
        return r.topRight();
    case cieht_bottomLeft:
        return r.bottomLeft();
    default:
        return r.bottomRight();
    }
}

// Width over height, so above 1 is landscape and a quarter turn gives the reciprocal: 1.5 becomes
// 0.667. The height must not be zero.
double ratio(const QSizeF& s)
{
    return s.width() / s.height();
}

} // namespace

// Drags each corner to its extremes and checks the smallest size, the outer bounds and the aspect
// ratio, then repeats the ratio check on a turned crop.
TEST_F(ImageEditorTest, CropCornersKeepTheirLimitsAndTheFrameRatio)
{
    openWindow();
    openEditor(addPrint(QStringLiteral("crop"), 0));
    const QRectF frame = editor->LastImgFrame();
    ASSERT_FALSE(frame.isEmpty());
    // A crop may grow to 20 pixels from each edge of the drawing area.
    const QRectF bounds = QRectF(editor->Surface()->rect()).adjusted(20, 20, -20, -20);
    struct Case {
        TCtrlImageEditorHitTest hit;
        QPointF drag;
    };
    // Far inward (past the opposite corner) and far outward, for each corner.
    const Case cases[] = {{cieht_topLeft, {5000, 5000}},      {cieht_bottomRight, {-5000, -5000}},
                          {cieht_topRight, {-5000, 5000}},    {cieht_bottomLeft, {5000, -5000}},
                          {cieht_topLeft, {-5000, -5000}},    {cieht_bottomRight, {5000, 5000}},
                          {cieht_topRight, {30, -10}},        {cieht_bottomLeft, {40, -25}}};
    // A drag of 5000 pixels is far beyond the window, so the result is set by the limits alone.
    // The last two cases are small and uneven, so a corner that simply followed the mouse would
    // break the ratio.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.hit));
        const QPointF start = corner(frame, c.hit);
        editor->mouseDown(start);
        // The press may already have started crop mode, and then the hit code is not required to
        // match.
        EXPECT_TRUE(editor->calcHitTest(start) == c.hit || editor->InCropMode());
        editor->mouseMove(start + c.drag);
        editor->mouseUp();
        ASSERT_TRUE(editor->InCropMode());
        const QRectF crop = editor->LastImgFrame();
        // Neither side may fall below 120 pixels, with half a pixel allowed for rounding. As the
        // ratio is kept, a frame of ratio 1.5 can shrink no further than 180 x 120.
        EXPECT_GE(crop.width(), 120 - 0.5);
        // In a drawing area too low for 120 pixels, the height of the bounds is the limit instead.
        EXPECT_GE(crop.height(), std::min(120.0, bounds.height()) - 0.5);
        EXPECT_TRUE(bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(crop)) << crop.left() << "," << crop.top();
        EXPECT_NEAR(ratio(crop.size()), ratio(frame.size()), 0.01);
        editor->undoClick(); // leaves crop mode, frame back
        EXPECT_FALSE(editor->InCropMode());
        // Exact equality is wanted here: the next case takes its start corner from the same frame,
        // so a drift would move the press off the corner.
        EXPECT_EQ(editor->LastImgFrame(), frame);
    }
    // After "Rotate Crop" the swapped ratio is kept.
    editor->mouseDown(frame.bottomRight());
    editor->mouseMove(frame.bottomRight() + QPointF(-60, -60));
    editor->mouseUp();
    // The drag before has brought the editor into crop mode, so it is the crop frame that is
    // turned.
    editor->rotateFrameClick();
    const QRectF turned = editor->LastImgFrame();
    EXPECT_NEAR(ratio(turned.size()), 1 / ratio(frame.size()), 0.01);
    editor->mouseDown(turned.bottomRight());
    // Again an uneven drag, 40 across and 5 up, which would change the ratio if the corner were
    // free.
    editor->mouseMove(turned.bottomRight() + QPointF(-40, -5));
    editor->mouseUp();
    EXPECT_NEAR(ratio(editor->LastImgFrame().size()), 1 / ratio(frame.size()), 0.01);
}

TEST_F(ImageEditorTest, WheelZoomsOrTurnsAndDragMovesInPercentOfTheFrame)
{
    openWindow();
    TImageTirageData* print = addPrint(QStringLiteral("wheel"), 1);
    openEditor(print);
    // The print's own effects, which the editor changes directly, so the values can be read after
    // each step without closing.
    TImageEffects* effects = print->GetImageEffects();
    const float zoom = effects->GetZoomReal();
    // 120 is one notch of a usual wheel in Qt's units.
    editor->mouseWheel(120, Qt::NoModifier);
    EXPECT_NEAR(effects->GetZoomReal(), zoom * 1.05f, 1e-4);
    editor->mouseWheel(120, Qt::NoModifier);
    editor->mouseWheel(-120, Qt::NoModifier);
    // 0.952381 is 1 / 1.05, so a notch back cancels a notch forward and one step of 5 percent
    // remains.
    EXPECT_NEAR(effects->GetZoomReal(), zoom * 1.05f * 1.05f * 0.952381f, 1e-4);
    const float angle = effects->GetAngle();
    editor->mouseWheel(120, Qt::ControlModifier);
    editor->mouseWheel(120, Qt::ShiftModifier);
    editor->mouseWheel(-120, Qt::ControlModifier);
    // With Ctrl or Shift the wheel turns instead of zooming; two notches forward and one back add
    // up to one degree.
    EXPECT_NEAR(effects->GetAngle(), angle + 1, 1e-4);
    // Zoomed in, a small drag moves the picture by its share of the frame.
    for (int i = 0; i < 10; ++i)
        editor->mouseWheel(120, Qt::NoModifier);
    paint();
    const QRectF frame = editor->LastImgFrame();
    const QPointF before = effects->GetOffset();
    const QPointF start = frame.center() + QPointF(30, 30);
    // Start and end differ by whole pixels, so rounding both keeps the distance at exactly 12 and
    // -8.
    QTest::mousePress(editor->Surface(), Qt::LeftButton, {}, start.toPoint());
    QTest::mouseMove(editor->Surface(), (start + QPointF(12, -8)).toPoint());
    QTest::mouseRelease(editor->Surface(), Qt::LeftButton, {}, (start + QPointF(12, -8)).toPoint());
    // Offsets are percentages of the frame: 12 pixels in a frame 400 wide add 3 to x.
    EXPECT_NEAR(effects->GetOffset().x(), before.x() + 12 * 100 / frame.width(), 1e-3);
    EXPECT_NEAR(effects->GetOffset().y(), before.y() - 8 * 100 / frame.height(), 1e-3);
    // The turn slide shows RealMod(-angle, 360); its less button adds 1 to the angle.
    effects->SetAngle(90);
    // The angle was set behind the editor's back, so its controls have to be refreshed before the
    // text is read.
    editor->btnStatesUpdate();
    EXPECT_EQ(editor->ActionRotateFine()->Edit()->text(), QStringLiteral("270°"));
    QTest::mouseClick(editor->ActionRotateFine()->BtnLess(), Qt::LeftButton);
    // The button works on the shown value: 270 goes down to 269, which is an angle of 91.
    EXPECT_NEAR(effects->GetAngle(), 91, 1e-4);
    EXPECT_EQ(editor->ActionRotateFine()->Edit()->text(), QStringLiteral("269°"));
    // Every edit marked the order and told the opener.
    EXPECT_TRUE(window->order->Dirty());
    EXPECT_GT(info->sizeChanged, 0);
}

// Mixes clicks, wheel and typed input, then undoes them through the button until it is disabled,
// and finally checks Undo All and a refused entry.
TEST_F(ImageEditorTest, UndoTakesEveryEditBackToTheOriginal)
{
    openWindow();
    TImageTirageData* print = addPrint(QStringLiteral("undo"), 0);
    openEditor(print);
    TImageEffects* effects = print->GetImageEffects();
    EXPECT_FALSE(editor->ActionUndo()->isEnabled());
    editor->rotateClick();
    editor->mouseWheel(120, Qt::NoModifier);
    editor->blackAndWhiteClick();
    editor->ActionBrightness()->Edit()->setText(QStringLiteral("30%"));
    // Setting the text from code does not count as an entry, so the entry is confirmed by hand.
    editor->ActionBrightness()->editEntered();
    EXPECT_NEAR(effects->GetBrightness(), 30, 1e-4);
    EXPECT_TRUE(editor->ActionUndo()->isEnabled());
    // The number of undo steps is left open; the limit of 50 ends the loop if the button never
    // becomes disabled.
    for (int i = 0; i < 50 && editor->ActionUndo()->isEnabled(); ++i)
        QTest::mouseClick(editor->ActionUndo()->Button(), Qt::LeftButton);
    // The log must be empty and the values read from it back at their defaults, so both are
    // checked.
    EXPECT_TRUE(effects->isEmpty());
    EXPECT_NEAR(effects->GetAngle(), 0, 1e-4);
    EXPECT_FALSE(effects->GetBlackAndWhite());
    EXPECT_NEAR(effects->GetBrightness(), 0, 1e-4);
    // Undo All after several edits.
    editor->sepiaClick();
    editor->rotateClick();
    editor->undoAllClick();
    EXPECT_TRUE(effects->isEmpty());
    // A refused value keeps the brightness and says why.
    editor->ActionBrightness()->Edit()->setText(QStringLiteral("150"));
    editor->ActionBrightness()->editEntered();
    EXPECT_EQ(editor->ActionBrightness()->Edit()->toolTip(), QStringLiteral("Maximum value is 100"));
    EXPECT_NEAR(effects->GetBrightness(), 0, 1e-4);
}

// Covers both ways a crop can end when the editor closes, judged by what is left in the print's
// effects.
TEST_F(ImageEditorTest, ClosingAppliesAChangedCropAsOneUndoStepAndDropsAnUnchangedOne)
{
    openWindow();
    TImageTirageData* print = addPrint(QStringLiteral("close"), 0);
    openEditor(print);
    TImageEffects* effects = print->GetImageEffects();
    const float zoom = effects->GetZoomReal();
    // A crop mode without change (the mobile crop button) is dropped.
    editor->cropStart();
    ASSERT_TRUE(editor->InCropMode());
    editor->Close();
    settle();
    EXPECT_TRUE(effects->isEmpty());
    // A changed crop frame is applied on close.
    openEditor(print);
    const QRectF frame = editor->LastImgFrame();
    editor->mouseDown(frame.topLeft());
    // A third off the width leaves two thirds, and filling the frame with that takes 1.5 times the
    // zoom. The bound of 1.2 below leaves room for the case where the height decides the crop.
    editor->mouseMove(frame.topLeft() + QPointF(frame.width() / 3, frame.width() / 3));
    editor->mouseUp();
    ASSERT_TRUE(editor->InCropActivity());
    editor->Close();
    settle();
    EXPECT_GT(effects->GetZoomReal(), zoom * 1.2f);
    EXPECT_TRUE(effects->FramingFreeMode());
    // Undo is called once on the log itself. If it is empty afterwards, closing added exactly one
    // step.
    effects->Undo();
    EXPECT_TRUE(effects->isEmpty());
}

// Checks the paging in a window too low for all actions, then which actions are offered for a
// print and for a frame of a page.
TEST_F(ImageEditorTest, ActionColumnPagesCycleAndOffersFollowTheItem)
{
    openWindow(TKDUseMode::Std, QSize(1280, 700));
    openEditor(addPrint(QStringLiteral("pages"), 0));
    auto* more = window->findChild<QPushButton*>(QStringLiteral("imageEditorBtnMoreActions"));
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(more->isVisible());
    // The index of the first action on the following page; above 0 means that not all actions fit.
    ASSERT_GT(editor->ActionsLeftNextIdx(), 0);
    // The pages cycle: the button stays on the last page and leads back to the first.
    QSet<int> pages;
    // The walk starts at index 0, so the return to 0 counts only from the second pass on. Ten
    // passes are the limit if the pages never come round.
    for (int i = 0; i < 10 && !(i > 0 && editor->ActionsLeftIdx() == 0); ++i) {
        pages << editor->ActionsLeftIdx();
        EXPECT_TRUE(more->isVisible());
        QTest::mouseClick(more, Qt::LeftButton);
    }
    EXPECT_EQ(editor->ActionsLeftIdx(), 0);
    // At least two different start indexes prove that the clicks really changed the page.
    EXPECT_GE(pages.size(), 2);
    // Prints: no fade; a frame of a page: no fit in, rotate crop or duplicate.
    EXPECT_EQ(editor->Action(QStringLiteral("imageEditorActionFade")), nullptr);
    EXPECT_NE(editor->Action(QStringLiteral("imageEditorActionFitInFillIn")), nullptr);
    editor->Close();
    settle();
    // The height is doubled while the editor is closed, so the next opening lays out its column
    // with room for all actions.
    window->resize(1280, 1400);
    settle();
    openEditor(addPrint(QStringLiteral("frame"), 0), false);
    EXPECT_NE(editor->Action(QStringLiteral("imageEditorActionFade")), nullptr);
    EXPECT_EQ(editor->Action(QStringLiteral("imageEditorActionFitInFillIn")), nullptr);
    EXPECT_EQ(editor->Action(QStringLiteral("imageEditorActionDuplicateImage")), nullptr);
    // -1 means there is no further page, which is why the button is hidden below.
    EXPECT_EQ(editor->ActionsLeftNextIdx(), -1);
    // The parts are made again at each opening.
    more = window->findChild<QPushButton*>(QStringLiteral("imageEditorBtnMoreActions"));
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->isVisible());
}

// Checks that the print sizes disappear for the time of a crop and come back, paging button
// included, once it is undone.
TEST_F(ImageEditorTest, CroppingHidesThePrintColumnWithItsMoreSizesButton)
{
    // Too short for the three sizes: the column pages them.
    openWindow(TKDUseMode::Std, QSize(1280, 600));
    openEditor(addPrint(QStringLiteral("sizes"), 0));
    auto* column = window->findChild<QWidget*>(QStringLiteral("imageEditorPrintsActions"));
    auto* moreSizes = window->findChild<QPushButton*>(QStringLiteral("imageEditorBtnMoreSizes"));
    ASSERT_TRUE(column && moreSizes);
    ASSERT_TRUE(moreSizes->isVisible());
    const QRectF frame = editor->LastImgFrame();
    editor->mouseDown(frame.topLeft());
    // A small inward drag on a corner is enough to start crop mode.
    editor->mouseMove(frame.topLeft() + QPointF(30, 30));
    editor->mouseUp();
    ASSERT_TRUE(editor->InCropMode());
    EXPECT_FALSE(column->isVisible());
    EXPECT_FALSE(moreSizes->isVisible());
    // Nothing but the crop has happened, so this one undo leaves crop mode.
    editor->undoClick();
    EXPECT_TRUE(column->isVisible());
    EXPECT_TRUE(moreSizes->isVisible());
}

// Reads the labels by name. The size is that of the source picture, 120 x 80 by default in
// quarters, not of the print.
TEST_F(ImageEditorTest, InformationPanelShowsThePictureAndItsQuality)
{
    openWindow();
    openEditor(addPrint(QStringLiteral("info"), 0));
    auto* panel = editor->ImageInfo();
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("imgSize"))->text(), QStringLiteral("120 x 80"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("labelImgQuality"))->text(), QStringLiteral("Quality:"));
    // Checks that a resolution is shown, without fixing its value.
    EXPECT_FALSE(panel->findChild<QLabel*>(QStringLiteral("imgDPI"))->text().isEmpty());
}

// Each effect drawn by the editor, at the centres of the picture's quarters
// inside the frame, against the order model's final bitmap of the same log.
TEST_F(ImageEditorTest, EachEffectIsDrawnAsTheOrderModelRendersIt)
{
    openWindow(TKDUseMode::Std, QSize(1280, 1000));
    struct Effect {
        const char* name;
        // Fade is offered for a frame of a page but not for a print, so the opener has to be told
        // which one it is.
        bool prints;
        std::function<void(TCtrlImageEditor&)> apply;
    };
    const Effect effects[] = {
        {"none", true, [](TCtrlImageEditor&) {}},
        {"black and white", true, [](TCtrlImageEditor& e) { e.blackAndWhiteClick(); }},
        {"sepia", true, [](TCtrlImageEditor& e) { e.sepiaClick(); }},
        {"red eye", true, [](TCtrlImageEditor& e) { e.redEyeClick(); }},
        {"brightness", true,
         [](TCtrlImageEditor& e) {
             for (int i = 0; i < 10; ++i)
                 QTest::mouseClick(e.ActionBrightness()->BtnMore(), Qt::LeftButton);
         }},
        {"fade", false,
         [](TCtrlImageEditor& e) {
             for (int i = 0; i < 4; ++i)
                 QTest::mouseClick(e.ActionLightness()->BtnMore(), Qt::LeftButton);
         }},
    };
    int n = 0;
    for (const Effect& effect : effects) {
        SCOPED_TRACE(effect.name);
        // Every effect gets a new picture under a new name, so its log starts empty and nothing
        // carries over from the effect before.
        TImageTirageData* print = addPrint(QStringLiteral("effect%1").arg(n++), 0);
        openEditor(print, effect.prints);
        effect.apply(*editor);
        // Painted after the effect is applied, so the image and the frame read next belong
        // together.
        const QImage drawn = paint();
        const QRectF frame = editor->LastImgFrame();
        ASSERT_FALSE(frame.isEmpty());
        // The order model: the source picture and the same log, at the frame's size.
        QImage source(print->GetImage()->GetImageSize().toSize(), QImage::Format_RGB32);
        // The source has the picture's full size, so the order model starts from all its pixels.
        print->GetImage()->LoadBitmap(source, 0, 0, obm_sizeMax);
        bool readOnly = false;
        std::unique_ptr<TQDRbitmap> bitmap;
        // Within this loop info is the rendering data and hides the fixture's opener of the same
        // name.
        TImageEffectInfo info;
        info.dst = frame.size();
        info.src = QSizeF(source.size());
        info.fastRender = false;
        print->GetImageEffects()->Snapshot().renderFinalBitmap(window.get(), source, readOnly, bitmap, info);
        // When no separate bitmap comes back, the source image is taken as the result.
        const QImage rendered = bitmap ? bitmap->Image() : source;
        ASSERT_FALSE(rendered.isNull());
        // The points are fractions because the two images differ in size. They lie mid-quarter,
        // away from the edges where smoothing mixes colours: in a width of 120 they are 30 and 90,
        // with the edge at 60.
        for (const QPointF& at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
            const QColor expected = rendered.pixelColor(int(at.x() * rendered.width()), int(at.y() * rendered.height()));
            const QColor got = drawn.pixelColor(int(frame.left() + at.x() * frame.width()),
                                                int(frame.top() + at.y() * frame.height()));
            // Eight levels of 255 are allowed per channel for differences in scaling and rounding.
            EXPECT_NEAR(got.red(), expected.red(), 8) << at.x() << "," << at.y();
            EXPECT_NEAR(got.green(), expected.green(), 8) << at.x() << "," << at.y();
            EXPECT_NEAR(got.blue(), expected.blue(), 8) << at.x() << "," << at.y();
        }
        // Closed before the next pass, because openEditor replaces both the editor and its opener.
        editor->Close();
        settle();
    }
}

// Two prints in the opener's list, with the editor opened on the first: the step must reach the
// opener, and the buttons must show where the list ends.
TEST_F(ImageEditorTest, NextAndPreviousMoveThroughTheOpenersItems)
{
    openWindow();
    TImageTirageData* first = addPrint(QStringLiteral("first"), 0);
    TImageTirageData* second = addPrint(QStringLiteral("second"), 0);
    openEditor(first);
    info->items.push_back(second);
    // The second item was added after opening, so the buttons have to be updated before Next can
    // be clicked.
    editor->btnNaviUpdate();
    auto* next = window->findChild<QPushButton*>(QStringLiteral("imageEditorBtnImgNext"));
    auto* prev = window->findChild<QPushButton*>(QStringLiteral("imageEditorBtnImgPrev"));
    EXPECT_FALSE(prev->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    // The click went through goNextImageData, which moved current from index 0 to 1, the end of
    // the list.
    EXPECT_EQ(info->current, second);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(prev->isEnabled());
    // The list of print sizes must still be filled after the change of item.
    EXPECT_FALSE(editor->TirageSelList().empty());
}
