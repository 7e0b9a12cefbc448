/*
 * Shows the selected text frame's values in controls and sends changes back as they happen. OnOpen
 * builds the controls, loads them from the text block, attaches the handlers and scales the
 * content, in that order. Option controls go through OptionEvent to the design step, after which
 * the style buttons are read back from the block; typing goes straight into the block. OnClose
 * disconnects and deletes the controls, while the group box around them can serve the next
 * opening.
 */
#include "design/popups/CtrlPopupEditText.h"

#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/palette/ColorPalette.h"
#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/TextBloc.h"
#include "platform/gui/ScaleLayer.h"
#include "platform/gui/StyleLookup.h"
#include "widgets/fonts/PlatformExtensions.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Stacks a 25 px caption over body and returns the block holding both. The block becomes body's
// parent, so callers create the control without one. In a 60 px line this leaves 35 px for the
// control, the height of the buttons.
QWidget* presentation(QWidget* parent, const QString& name, const QString& labelName, const QString& caption,
                      QWidget*& body)
{
    auto* block = new QWidget(parent);
    block->setObjectName(name);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* label = new QLabel(caption, block);
    label->setObjectName(labelName);
    label->setFixedHeight(25);
    column->addWidget(label);
    body->setParent(block);
    column->addWidget(body);
    return block;
}

// Gives null for no frame as well as for a frame without text, so callers need a single test.
TTextBloc* textOfFrame(TCustomizedFrame* frame)
{
    return frame && frame->isText() ? frame->TextBloc() : nullptr;
}

} // namespace

// The notifier's main window wins over the argument when there is one. The base is initialised
// before fNotif, so notif still holds its pointer when it is asked here.
TCtrlPopupEditText::TCtrlPopupEditText(IMainFrame* mainFrame, QWidget* hostPanel, ICtrlPopupEditTextNotifPtr notif)
    : TCtrlPopupHard(notif && notif->mainFrame() ? notif->mainFrame() : mainFrame, hostPanel), fNotif(std::move(notif))
{
    fOriginalWidth = 0;
}

TCtrlPopupEditText::~TCtrlPopupEditText()
{
    delete fGroupBox.data();
}

// Takes the tighter of the width and height ratios, held between 0.1 and 1. A host of 360 x 640
// has a box of 340 x 320 with 320 x 270 usable: the width allows 1, the height 270 / 350 = 0.771,
// so the result is 0.771. A host of 0 x 0 gives negative ratios and ends at 0.1.
double TCtrlPopupEditText::contentScale(QSize host)
{
    // The group box: 10 px from the sides and the top, the lower half free.
    const double boxWidth = host.width() - 20.0;
    // Comes to half the host's height, the same height OnPopupResize gives the box; the two must
    // change together.
    const double boxHeight = host.height() - 10.0 - (host.height() / 2.0 - 10.0);
    const double availableWidth = boxWidth - 20.0;
    // 40 px above for the title, the content's top margin in OnOpen, and 10 px free below.
    const double availableHeight = boxHeight - 40.0 - 10.0;
    return std::max(0.1, std::min({1.0, availableWidth / kDesignWidth, availableHeight / kDesignHeight}));
}

// Looks among the six style buttons first, then through the whole group box, which also finds
// ButtonRemoveText and ButtonOK. Null when no button has the name.
QPushButton* TCtrlPopupEditText::button(const QString& name) const
{
    for (const auto& b : fStyleButtons)
        if (b && b->objectName() == name)
            return b;
    return fGroupBox ? fGroupBox->findChild<QPushButton*>(name) : nullptr;
}

void TCtrlPopupEditText::OnOpen(IMainFrame* mainFrame)
{
    // The QPointer becomes null when the background is destroyed with its children, and the box is
    // then built anew; otherwise the one from the last opening is used again.
    if (fbg && !fGroupBox) {
        fGroupBox = new QGroupBox(fbg);
        fGroupBox->setObjectName(QStringLiteral("GroupBoxPopUpEditText"));
        platform::setStyleLookup(fGroupBox, QStringLiteral("GroupBoxSimpleStyle"));
        auto* boxLayout = new QVBoxLayout(fGroupBox);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        fLayoutPopUpEditText = new QWidget(fGroupBox);
        fLayoutPopUpEditText->setObjectName(QStringLiteral("LayoutPopUpEditText"));
        boxLayout->addWidget(fLayoutPopUpEditText, 0, Qt::AlignHCenter | Qt::AlignTop);
        // The constructor installs the layout on its parent, where each opening finds it again
        // through layout().
        new QVBoxLayout(fLayoutPopUpEditText);
    }
    TCtrlPopupHard::OnOpen(mainFrame);
    auto* content = fLayoutPopUpEditText ? qobject_cast<QVBoxLayout*>(fLayoutPopUpEditText->layout()) : nullptr;
    if (!content)
        return;
    // Back to the unscaled margin, since OnPopupResize left a scaled one at the last opening.
    content->setContentsMargins(0, 40, 0, 0);
    content->setSpacing(0);

    // The memo and the four lines, each 10 px from the sides and the next.
    fLines = new QWidget(fLayoutPopUpEditText);
    fLines->setObjectName(QStringLiteral("LayoutEditTextLines"));
    auto* lines = new QVBoxLayout(fLines);
    lines->setContentsMargins(10, 0, 10, 0);
    lines->setSpacing(10);
    content->addWidget(fLines);

    fMemoEditText = new QPlainTextEdit(fLines);
    fMemoEditText->setObjectName(QStringLiteral("MemoEditText"));
    platform::setStyleLookup(fMemoEditText, QStringLiteral("MemoFrameTextBorderStyle"));
    fMemoEditText->setWordWrapMode(QTextOption::WordWrap);
    fMemoEditText->setFixedHeight(110);
    lines->addWidget(fMemoEditText);

    // Adds one row of fixed height under the memo and returns the widget, as parent for the row's
    // controls, together with its layout.
    auto line = [&](const QString& name, int height) {
        auto* w = new QWidget(fLines);
        w->setObjectName(name);
        w->setFixedHeight(height);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        lines->addWidget(w);
        return std::make_pair(w, row);
    };

    auto [line1, row1] = line(QStringLiteral("LayoutLine1"), 60);
    fComboBoxFontFamily = new QComboBox();
    fComboBoxFontFamily->setObjectName(QStringLiteral("ComboBoxFontFamily"));
    // presentation takes a reference to a plain QWidget pointer, which a QPointer cannot bind to;
    // body is reused for each control.
    QWidget* body = fComboBoxFontFamily;
    fLeftBlocks[0] = presentation(line1, QStringLiteral("LayoutPresentationComboBoxFontFamily"),
                                  QStringLiteral("TextLabelComboBoxFontFamily"), ltxtFont.Text(), body);
    row1->addWidget(fLeftBlocks[0], 1);
    fSpinBoxFontSize = new QDoubleSpinBox();
    fSpinBoxFontSize->setObjectName(QStringLiteral("SpinBoxFontSize"));
    // A size outside the range is shown at the nearest limit: 250 appears as 200. The text block
    // keeps its 250 until the customer changes the field, because the value is loaded before the
    // handlers are attached.
    fSpinBoxFontSize->setRange(1, 200);
    fSpinBoxFontSize->setDecimals(1);
    body = fSpinBoxFontSize;
    row1->addWidget(presentation(line1, QStringLiteral("LayoutPresentationSpinBoxFontSize"),
                                 QStringLiteral("TextLabelSpinBoxFontSize"), ltxtFontSizeMm.Text(), body),
                    1);

    auto [line2, row2] = line(QStringLiteral("LayoutLine2"), 60);
    fComboColorBoxFontColor = new TColorPalette(nullptr, false);
    fComboColorBoxFontColor->setObjectName(QStringLiteral("ComboColorBoxFontColor"));
    body = fComboColorBoxFontColor;
    fLeftBlocks[1] = presentation(line2, QStringLiteral("LayoutPresentationComboColorBoxFontColor"),
                                  QStringLiteral("TextLabelComboColorBoxFontColor"), ltxtFontColor.Text(), body);
    row2->addWidget(fLeftBlocks[1], 1);
    fComboColorBoxFontBackgroundColor = new TColorPalette(nullptr, true);
    fComboColorBoxFontBackgroundColor->setObjectName(QStringLiteral("ComboColorBoxFontBackgroundColor"));
    body = fComboColorBoxFontBackgroundColor;
    row2->addWidget(presentation(line2, QStringLiteral("LayoutPresentationComboColorBoxFontBackgroundColor"),
                                 QStringLiteral("TextLabelComboColorBoxFontBackgroundColor"),
                                 ltxtBackgroundColor.Text(), body),
                    1);

    auto [line3, row3] = line(QStringLiteral("LayoutLine3"), 35);
    // Makes one group of square buttons. The object name ties a button to its state in
    // setOptionsValueFromText and to its branch in OptionEvent, so a name must be the same in all
    // three places.
    auto buttons = [&](const QString& name, const std::vector<std::pair<QString, QString>>& list) {
        auto* block = new QWidget(line3);
        block->setObjectName(name);
        auto* row = new QHBoxLayout(block);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        for (const auto& [buttonName, glyph] : list) {
            auto* b = new QPushButton(glyph, block);
            b->setObjectName(buttonName);
            platform::setStyleLookup(b, QStringLiteral("btnfloatinglowimage"));
            b->setFixedSize(35, 35);
            b->setCursor(Qt::PointingHandCursor);
            row->addWidget(b);
            // attachHandlers connects just the buttons in this list to OptionEvent; Remove and OK
            // are connected on their own below.
            fStyleButtons.push_back(b);
        }
        row->addStretch(1);
        return block;
    };
    fLeftBlocks[2] = buttons(QStringLiteral("LayoutPresentationButtonsFont"),
                             {{QStringLiteral("ButtonFontBold"), QStringLiteral("B")},
                              {QStringLiteral("ButtonFontItalic"), QStringLiteral("I")},
                              {QStringLiteral("ButtonFontUnderline"), QStringLiteral("U")}});
    row3->addWidget(fLeftBlocks[2], 1);
    row3->addWidget(buttons(QStringLiteral("LayoutPresentationButtonsFontPosition"),
                            {{QStringLiteral("ButtonFontPositionLeft"), QStringLiteral("\u2190")},
                             {QStringLiteral("ButtonFontPositionCenter"), QStringLiteral("\u2194")},
                             {QStringLiteral("ButtonFontPositionRight"), QStringLiteral("\u2192")}}),
                    1);

    auto [line4, row4] = line(QStringLiteral("LayoutLine4"), 35);
    auto* container = new QWidget(line4);
    container->setObjectName(QStringLiteral("LayoutButtonContainer"));
    // Two buttons of 125 px and the 10 px between them.
    container->setFixedWidth(260);
    auto* pair = new QHBoxLayout(container);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(10);
    auto* remove = new QPushButton(ltxtRemoveThisText.Text(), container);
    remove->setObjectName(QStringLiteral("ButtonRemoveText"));
    platform::setStyleLookup(remove, QStringLiteral("btnfloatinglow"));
    auto* ok = new QPushButton(ltxtOK.Text(), container);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    platform::setStyleLookup(ok, QStringLiteral("btnfloatingblack"));
    for (QPushButton* b : {remove, ok}) {
        b->setFixedSize(125, 35);
        b->setCursor(Qt::PointingHandCursor);
        pair->addWidget(b);
    }
    row4->addStretch(1);
    row4->addWidget(container);
    row4->addStretch(1);
    lines->addSpacing(10);

    // The values first, the handlers after: loading changes nothing on the page.
    setOptionsValueFromText(false);
    attachHandlers();
    fConnections.push_back(connect(remove, &QPushButton::clicked, this, [this] {
        guarded("TCtrlPopupEditText.ButtonRemoveTextClick", [this] { ButtonRemoveTextClick(); });
    }));
    fConnections.push_back(connect(ok, &QPushButton::clicked, this,
                                   [this] { guarded("TCtrlPopupEditText.ButtonOKClick", [this] { ButtonOKClick(); }); }));

    // The call runs later and the popup may have closed by then, deleting the memo; the QPointer
    // copy tells. The default text is selected whole, so the first key typed replaces it, while
    // the customer's own text gets the cursor at its end.
    QPointer<QPlainTextEdit> memo = fMemoEditText;
    fMain->GuiQueueAddCall(
        [memo]() {
            if (!memo)
                return;
            memo->setFocus();
            if (memo->toPlainText() == ltxtReplaceThisDefaultTextWithYours.Text())
                memo->selectAll();
            else
                memo->moveCursor(QTextCursor::End);
        },
        false);
    // contentScale never goes below 0.1, so 0 always counts as a change and the new controls get
    // scaled even when the window has kept its size.
    fScale = 0;
    OnPopupResize(nullptr);
}

// Must run after the values are loaded, and once for each set of controls. Each connection is kept
// in fConnections for OnClose to undo.
void TCtrlPopupEditText::attachHandlers()
{
    // The signals carry different arguments; this slot drops them and passes on only the sender,
    // from which OptionEvent reads the current value.
    auto option = [this](QObject* sender) {
        return [this, sender] { guarded("TCtrlPopupEditText.OptionEvent", [this, sender] { OptionEvent(sender); }); };
    };
    fConnections.push_back(connect(fComboBoxFontFamily.data(), &QComboBox::currentTextChanged, this,
                                   option(fComboBoxFontFamily)));
    fConnections.push_back(
        connect(fSpinBoxFontSize.data(), &QDoubleSpinBox::valueChanged, this, option(fSpinBoxFontSize)));
    fConnections.push_back(
        connect(fComboColorBoxFontColor.data(), &TColorPalette::OnChange, this, option(fComboColorBoxFontColor)));
    fConnections.push_back(connect(fComboColorBoxFontBackgroundColor.data(), &TColorPalette::OnChange, this,
                                   option(fComboColorBoxFontBackgroundColor)));
    for (const auto& b : fStyleButtons)
        fConnections.push_back(connect(b.data(), &QPushButton::clicked, this, option(b.data())));
    fConnections.push_back(connect(fMemoEditText.data(), &QPlainTextEdit::textChanged, this, [this] {
        guarded("TCtrlPopupEditText.MemoEditTextChangeTracking", [this] { MemoEditTextChangeTracking(); });
    }));
}

void TCtrlPopupEditText::OnClose()
{
    TCtrlPopupHard::OnClose();
    // Disconnected before the controls are deleted, so that nothing they emit while going away
    // reaches the design step or the text block.
    for (const QMetaObject::Connection& c : fConnections)
        disconnect(c);
    fConnections.clear();
    // The next opening appends its six buttons; entries left here would be null by then and
    // attachHandlers would try to connect them.
    fStyleButtons.clear();
    // Takes the memo, the option controls and all buttons along, and their QPointers become null.
    // The group box and the content widget are not part of it.
    delete fLines.data();
}

// Without a selected text frame the controls stay as they are. A full load, with buttonsOnly
// false, belongs before attachHandlers: filling the empty font list selects its first family,
// which would otherwise be sent to the design step as a choice.
void TCtrlPopupEditText::setOptionsValueFromText(bool buttonsOnly)
{
    TTextBloc* text = textOfFrame(fNotif ? fNotif->getFrameSelected() : nullptr);
    if (!text)
        return;
    const TFontStyles styles = text->FontStyle();
    const std::pair<const char*, bool> pressed[] = {
        {"ButtonFontBold", styles.testFlag(qdrPages::fsBold)},
        {"ButtonFontItalic", styles.testFlag(qdrPages::fsItalic)},
        {"ButtonFontUnderline", styles.testFlag(qdrPages::fsUnderline)},
        {"ButtonFontPositionLeft", text->FontHorzPosition() == TTextAlign::Leading},
        {"ButtonFontPositionCenter", text->FontHorzPosition() == TTextAlign::Center},
        {"ButtonFontPositionRight", text->FontHorzPosition() == TTextAlign::Trailing}};
    // A button that is not found is skipped, so this also holds while the controls are not built.
    for (const auto& [name, on] : pressed)
        if (QPushButton* b = button(QLatin1String(name)))
            fNotif->setTextSettingButtonPressing(b, on);
    if (buttonsOnly)
        return;
    QStringList fonts;
    TPlatformExtensions::GetSystemFonts(fonts);
    fComboBoxFontFamily->clear();
    // Each family is listed in its own typeface.
    for (const QString& family : fonts) {
        fComboBoxFontFamily->addItem(family);
        fComboBoxFontFamily->setItemData(fComboBoxFontFamily->count() - 1, QFont(family), Qt::FontRole);
    }
    // A family that is not installed shows no choice; the text keeps it.
    fComboBoxFontFamily->setCurrentIndex(fComboBoxFontFamily->findText(text->FontFamily(), Qt::MatchExactly));
    fSpinBoxFontSize->setValue(text->FontSize());
    fComboColorBoxFontColor->SetColor(text->FontColor());
    fComboColorBoxFontBackgroundColor->SetColor(text->BackColor());
    fMemoEditText->setPlainText(text->Text());
}

// The single entry for the option controls: the four fields are told apart by pointer, the six
// style buttons by object name. Each branch calls one handler of the design step and changes
// nothing in the text block itself.
void TCtrlPopupEditText::OptionEvent(QObject* sender)
{
    if (!fNotif)
        return;
    const QString name = sender ? sender->objectName() : QString();
    if (sender == fComboBoxFontFamily) {
        // The index is -1 when no family is chosen, as for a text whose font is not installed;
        // nothing is sent then.
        if (fComboBoxFontFamily->currentIndex() >= 0)
            fNotif->ComboBoxFontFamilyChange(fComboBoxFontFamily->currentText());
    } else if (sender == fSpinBoxFontSize) {
        fNotif->SpinBoxFontSizeChange(fSpinBoxFontSize->value());
    } else if (sender == fComboColorBoxFontColor) {
        fNotif->ComboColorBoxFontColorChange(fComboColorBoxFontColor->GetColor());
    } else if (sender == fComboColorBoxFontBackgroundColor) {
        fNotif->ComboColorBoxFontBackgroundColorChange(fComboColorBoxFontBackgroundColor->GetColor());
    } else if (name == QLatin1String("ButtonFontBold")) {
        fNotif->ButtonFontBoldClick();
    } else if (name == QLatin1String("ButtonFontItalic")) {
        fNotif->ButtonFontItalicClick();
    } else if (name == QLatin1String("ButtonFontUnderline")) {
        fNotif->ButtonFontUnderlineClick();
    } else if (name == QLatin1String("ButtonFontPositionLeft")) {
        fNotif->ButtonFontPositionLeftClick();
    } else if (name == QLatin1String("ButtonFontPositionCenter")) {
        fNotif->ButtonFontPositionCenterClick();
    } else if (name == QLatin1String("ButtonFontPositionRight")) {
        fNotif->ButtonFontPositionRightClick();
    } else {
        // A style button added in OnOpen without a branch above ends here on its first click.
        throw EToDo(QStringLiteral("Option not supported"));
    }
    // The buttons show what the block holds after the handler, not what was clicked: when Center
    // replaces Left, both are set from the one alignment. Only the buttons are read back, which
    // leaves the fields and the memo's cursor alone.
    setOptionsValueFromText(true);
}

// Runs at each change of the memo. The text is stored first, then the frame's cache is dropped and
// the canvas told, so what is drawn next comes from the new text.
void TCtrlPopupEditText::MemoEditTextChangeTracking()
{
    TCustomizedFrame* frame = fNotif ? fNotif->getFrameSelected() : nullptr;
    TTextBloc* text = textOfFrame(frame);
    if (!text || !fMemoEditText)
        return;
    text->SetText(fMemoEditText->toPlainText());
    frame->CacheInvalidate(nullptr);
    // With no page control the text is stored all the same.
    if (TQDRguiCustomizedPage* canvas = fNotif->getPageControlSelected())
        canvas->contentAndOrderChanged();
}

// Does not close the popup: it hands itself over, and the design step closes it once the customer
// has agreed to the deletion.
void TCtrlPopupEditText::ButtonRemoveTextClick()
{
    if (fNotif)
        fNotif->ButtonFrameDeleteClick(AsPopup());
}

// Nothing is left to save here, since typing and options have already been applied. The close is
// queued because OnClose deletes the OK button, whose click is still being handled at this point.
void TCtrlPopupEditText::ButtonOKClick()
{
    std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
    fMain->GuiQueueAddCall(
        [self]() {
            // A second click may have queued another close, and the popup may be closed or gone by
            // the time this runs.
            if (auto popup = std::dynamic_pointer_cast<TCtrlPopupBase>(self.lock()); popup && popup->IsOpened())
                popup->Close();
        },
        false);
}

// Measures the background and ignores its argument, which is why OnOpen can pass null. Does
// nothing until the box is built.
void TCtrlPopupEditText::OnPopupResize(QWidget*)
{
    if (!fGroupBox || !fbg)
        return;
    const QSize host = fbg->size();
    // The upper half of the window, 10 px from its sides and top.
    fGroupBox->setGeometry(10, 10, std::max(0, host.width() - 20), std::max(0, host.height() / 2));
    fGroupBox->setFixedSize(fGroupBox->size());
    const double s = contentScale(host);
    // Rescales only on a real change of scale. At 0.771 the content becomes 247 x 270, its top
    // margin 31 and the memo's font 9 px.
    if (std::abs(s - fScale) > 1e-6 && fLayoutPopUpEditText) {
        fScale = s;
        platform::applyScale(fLayoutPopUpEditText, s);
        fLayoutPopUpEditText->setFixedSize(int(std::lround(kDesignWidth * s)), int(std::lround(kDesignHeight * s)));
        if (auto* content = fLayoutPopUpEditText->layout())
            content->setContentsMargins(0, int(std::lround(40 * s)), 0, 0);
        if (fMemoEditText) {
            QFont font = fMemoEditText->font();
            // Never below 6 px: at a scale of 0.4 the rounded size would be 5.
            font.setPixelSize(std::max(6, int(std::lround(12 * s))));
            fMemoEditText->setFont(font);
        }
    }
    // Keeps the box above its siblings on the background.
    fGroupBox->raise();
}
