// The text edit popup in a real main window over a text frame: the values
// are loaded without touching the page, each option goes to the design
// step's handler, each keystroke into the frame's text, "Remove this Text"
// asks the step, and the content shrinks to small windows only.
#include "ImageEditorFixture.h"

#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/palette/ColorPalette.h"
#include "design/popups/CtrlPopupEditText.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/TextBloc.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Writes the option calls as strings into one list, in order of arrival, so a test can compare the
// whole sequence. Button states go into a map instead and leave the list untouched. Of the option
// handlers only the bold one changes the text.
class TTextStep : public ICtrlPopupEditTextNotif {
public:
    // Both pointers are borrowed: window and frame have to outlive the step.
    TTextStep(IMainFrame* main, TCustomizedFrame* frame) : fMain(main), fFrame(frame) {}
    IMainFrame* mainFrame() override { return fMain; }
    TCustomizedFrame* getFrameSelected() const override { return fFrame; }
    TQDRguiCustomizedPage* getPageControlSelected() const override { return nullptr; }
    void refreshFrame() override { calls << QStringLiteral("refreshFrame"); }
    void ComboBoxFontFamilyChange(const QString& family) override { calls << QStringLiteral("family:") + family; }
    void SpinBoxFontSizeChange(double mm) override { calls << QStringLiteral("size:%1").arg(mm); }
    // Colours are logged in hexadecimal without prefix or padding, so 255 becomes "color:ff".
    void ComboColorBoxFontColorChange(quint32 c) override { calls << QStringLiteral("color:%1").arg(c, 0, 16); }
    void ComboColorBoxFontBackgroundColorChange(quint32 c) override
    {
        calls << QStringLiteral("back:%1").arg(c, 0, 16);
    }
    void ButtonFontBoldClick() override
    {
        calls << QStringLiteral("bold");
        // Flips the bold bit and leaves the other styles as they are. The change has to be real,
        // because the popup reads the frame again after an option and the test checks the button
        // state that results.
        fFrame->TextBloc()->SetFontStyle(fFrame->TextBloc()->FontStyle() ^ qdrPages::fsBold);
    }
    void ButtonFontItalicClick() override { calls << QStringLiteral("italic"); }
    void ButtonFontUnderlineClick() override { calls << QStringLiteral("underline"); }
    void ButtonFontPositionLeftClick() override { calls << QStringLiteral("left"); }
    void ButtonFontPositionCenterClick() override { calls << QStringLiteral("center"); }
    void ButtonFontPositionRightClick() override { calls << QStringLiteral("right"); }
    void ButtonFrameDeleteClick(const std::shared_ptr<IMainPopupController>& popup) override
    {
        calls << QStringLiteral("delete");
        // Kept weakly: the popup holds this step, and a strong hold back
        // would keep both alive for ever.
        deletePopup = popup;
    }
    void setTextSettingButtonPressing(QPushButton* button, bool pressed) override
    {
        // Keeps the last state for each button name. A button that was never reported reads as
        // false through value().
        pressedState[button->objectName()] = pressed;
    }

    QStringList calls;
    QMap<QString, bool> pressedState;
    std::weak_ptr<IMainPopupController> deletePopup;

private:
    IMainFrame* fMain;
    TCustomizedFrame* fFrame;
};

} // namespace

class PopupEditTextTest : public ImageEditorTest {
protected:
    std::shared_ptr<TCtrlPopupEditText> openPopup(const QString& text, const QString& family)
    {
        // Replaces the frame of an earlier call. The bloc starts bold at size 7, values the
        // loading test expects to see in the controls.
        frame = std::make_unique<TCustomizedFrame>();
        auto* bloc = new TTextBloc();
        bloc->SetText(text);
        bloc->SetFontFamily(family);
        bloc->SetFontSize(7);
        bloc->SetFontStyle(qdrPages::fsBold);
        frame->SetTextBloc(bloc);
        step = std::make_shared<TTextStep>(window.get(), frame.get());
        // The panel is looked up in the window, so openWindow() has to come before openPopup().
        auto* host = window->findChild<QWidget*>(QStringLiteral("PanelPopUpEditText"));
        auto popup = ctrlCreate<TCtrlPopupEditText>(window.get(), host, step);
        window->popupAdd(popup);
        // Lets the opening finish, so that calls made by loading the values would already be in
        // the step's list when a test looks at it.
        settle();
        return popup;
    }
    // Declared before step, so it is destroyed after it: the step keeps a plain pointer to the
    // frame.
    std::unique_ptr<TCustomizedFrame> frame;
    std::shared_ptr<TTextStep> step;
};

TEST_F(PopupEditTextTest, LoadsTheFrameWithoutChangingItAndSelectsTheDefaultText)
{
    openWindow();
    auto popup = openPopup(QStringLiteral("Replace this default text with yours."), QStringLiteral("No Such Font 42"));
    ASSERT_TRUE(popup->IsOpened());
    // Filling the controls could set off their change handlers; an empty list shows that none of
    // it reached the step.
    EXPECT_TRUE(step->calls.isEmpty()) << step->calls.join(',').toStdString();
    // With the whole default text selected, the first key typed replaces it.
    EXPECT_EQ(popup->MemoEditText()->textCursor().selectedText(), QStringLiteral("Replace this default text with yours."));
    // A family that is not installed: no choice shown, the text keeps it.
    EXPECT_EQ(popup->ComboBoxFontFamily()->currentIndex(), -1);
    EXPECT_EQ(frame->TextBloc()->FontFamily(), QStringLiteral("No Such Font 42"));
    EXPECT_DOUBLE_EQ(popup->SpinBoxFontSize()->value(), 7);
    EXPECT_TRUE(step->pressedState.value(QStringLiteral("ButtonFontBold")));
    // openPopup() sets no position, so this checks the one a new text bloc starts with.
    EXPECT_TRUE(step->pressedState.value(QStringLiteral("ButtonFontPositionLeft")));
    EXPECT_FALSE(step->pressedState.value(QStringLiteral("ButtonFontItalic")));
    popup->Close();
}

TEST_F(PopupEditTextTest, OptionsGoToTheStepAndKeystrokesIntoTheFrame)
{
    openWindow();
    auto popup = openPopup(QStringLiteral("Summer"), QStringLiteral("No Such Font 42"));
    // A text other than the default is not selected, so typing adds to it instead of replacing it.
    EXPECT_FALSE(popup->MemoEditText()->textCursor().hasSelection());
    popup->SpinBoxFontSize()->setValue(12);
    QTest::mouseClick(popup->button(QStringLiteral("ButtonFontBold")), Qt::LeftButton);
    QTest::mouseClick(popup->button(QStringLiteral("ButtonFontPositionCenter")), Qt::LeftButton);
    // Comparing the whole list also shows that each option arrived once and that reloading the
    // buttons sent nothing more.
    EXPECT_EQ(step->calls, QStringList({QStringLiteral("size:12"), QStringLiteral("bold"), QStringLiteral("center")}));
    // The buttons show the frame again after each option.
    EXPECT_FALSE(step->pressedState.value(QStringLiteral("ButtonFontBold")));
    // The text field is not an option control, so OptionEvent has to refuse it with an exception
    // instead of passing it over.
    EXPECT_THROW(popup->OptionEvent(popup->MemoEditText()), EToDo);

    popup->MemoEditText()->setFocus();
    // Fixes the place of insertion, so the result does not depend on where the cursor stood after
    // opening.
    popup->MemoEditText()->moveCursor(QTextCursor::End);
    QTest::keyClicks(popup->MemoEditText(), QStringLiteral(" 26"));
    EXPECT_EQ(frame->TextBloc()->Text(), QStringLiteral("Summer 26"));
    // Taken before OK to show that closing sends no option a second time; the keystrokes are in
    // the frame already.
    const int before = step->calls.size();
    QTest::mouseClick(popup->button(QStringLiteral("ButtonOK")), Qt::LeftButton);
    settle();
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(step->calls.size(), before);
    EXPECT_EQ(frame->TextBloc()->Text(), QStringLiteral("Summer 26"));
}

TEST_F(PopupEditTextTest, RemoveAsksTheStepWithThePopupToClose)
{
    openWindow();
    auto popup = openPopup(QStringLiteral("Summer"), QStringLiteral("Sans"));
    QTest::mouseClick(popup->button(QStringLiteral("ButtonRemoveText")), Qt::LeftButton);
    EXPECT_EQ(step->calls, QStringList({QStringLiteral("delete")}));
    // The step must get this very popup, as closing it is left to the step. TTextStep only records
    // the request, which is why the popup is still open below and the test closes it.
    EXPECT_EQ(step->deletePopup.lock(), popup->AsPopup());
    EXPECT_TRUE(popup->IsOpened());
    popup->Close();
}

TEST(PopupEditTextScale, ShrinksToSmallWindowsOnly)
{
    // By the same sum as below, half of 1000 less 50 leaves 450 px, more than the 350 needed; the
    // scale stays at 1 instead of growing to about 1.29.
    EXPECT_DOUBLE_EQ(TCtrlPopupEditText::contentScale(QSize(1280, 1000)), 1.0);
    // 640 x 600: the upper half leaves 300 px, 250 px for the content.
    const double s = TCtrlPopupEditText::contentScale(QSize(640, 600));
    EXPECT_LT(s, 1.0);
    // 250 / 350 is about 0.714.
    EXPECT_NEAR(s, 250.0 / 350.0, 1e-9);
}
