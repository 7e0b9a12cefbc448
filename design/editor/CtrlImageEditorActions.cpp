/*
 * Builds the captioned tool button and the less/value/more slide of the picture editor's side
 * columns, and holds the number check that the print-size rows use as well. Clicks leave through
 * the handlers given at construction, run under guarded() and skipped when empty. Less and more do
 * not touch the slide's own value; a new one comes in through SetValue. A typed value is checked
 * against the limits on Enter, stored, and only then passed to the changed handler. Accepted
 * values reach the field through editRewrite, which also clears an earlier error.
 */
#include "design/editor/CtrlImageEditorActions.h"

#include "foundation/core/Guard.h"
#include "platform/gui/GlyphIcon.h"
#include "platform/gui/StyleLookup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const TLangText ltxtMinimumValue(QStringLiteral("Minimum value is %.0f"));
const TLangText ltxtMaximumValue(QStringLiteral("Maximum value is %.0f"));
const TLangText ltxtNotANumber(QStringLiteral("'%s' is not a valid number"));

// Without a focus policy a click leaves the focus in the edit field, so pressing less or more does
// not end an edit in progress.
QPushButton* smallButton(const char* name, QChar glyph, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    platform::setStyleLookup(button, QStringLiteral("buttonimageeditorsmall"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(44, 44);
    platform::setGlyphIcon(button, glyph, 22);
    return button;
}

} // namespace

// ---- base ----------------------------------------------------------------------------

TCtrlImageEditorActionBase::TCtrlImageEditorActionBase(const TLangText* caption, int height, int topMargin,
                                                       const QString& style, QWidget* parent)
    : QFrame(parent), fTxt(caption), fTopMargin(topMargin), fHeight(height)
{
    platform::setStyleLookup(this, style);
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(height);
}

void TCtrlImageEditorActionBase::SetText(const TLangText* caption)
{
    fTxt = caption;
    updateText();
}

// The label is made by the subclass constructors, so it can still be null here. The action button
// has no label at all and overrides this to write on its push button.
void TCtrlImageEditorActionBase::updateText()
{
    if (fCtrlTxt)
        fCtrlTxt->setText(fTxt ? fTxt->Text() : QString());
}

// Writes value only on success; on refusal the caller's value is untouched and error holds the
// text to show. With the unit "%", the input " 12 % " is trimmed to "12 %", loses the unit and is
// trimmed again to "12". Both limits are inclusive: with a maximum of 100, 100 passes and 101 is
// refused.
bool TCtrlImageEditorActionBase::parseValue(const QString& text, const QString& unit, double minValue,
                                            double maxValue, bool integer, double& value, QString& error)
{
    QString number = text.trimmed();
    if (!unit.isEmpty() && number.endsWith(unit))
        number.chop(unit.size());
    number = number.trimmed();
    bool ok = false;
    // Integer mode refuses "2.5" and numbers too large for 64 bits. The other mode reads "nan" and
    // "inf" as numbers, which the finite check below turns away. Empty text fails in both.
    const double parsed = integer ? double(number.toLongLong(&ok)) : number.toDouble(&ok);
    if (!ok || !std::isfinite(parsed)) {
        error = ltxtNotANumber.Text({text});
        return false;
    }
    if (parsed < minValue) {
        error = ltxtMinimumValue.Text({minValue});
        return false;
    }
    if (parsed > maxValue) {
        error = ltxtMaximumValue.Text({maxValue});
        return false;
    }
    value = parsed;
    error.clear();
    return true;
}

// An empty error restores the normal look. The message goes to the tooltip as well because a
// placeholder is visible only while the field is empty.
void TCtrlImageEditorActionBase::showFieldError(QLineEdit* edit, const QString& error)
{
    if (!edit)
        return;
    edit->setToolTip(error);
    edit->setPlaceholderText(error);
    platform::setStyleLookup(edit, error.isEmpty() ? QStringLiteral("editFieldStyle")
                                                   : QStringLiteral("editFieldRequiredStyle"));
}

// ---- button --------------------------------------------------------------------------

TCtrlImageEditorActionButton::TCtrlImageEditorActionButton(const TLangText& caption, QChar glyph,
                                                           std::function<void()> onClick, QWidget* parent)
    : TCtrlImageEditorActionBase(&caption, 40, 20, QStringLiteral("buttonimageeditoraction"), parent),
      fClickevent(std::move(onClick))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fButton = new QPushButton(this);
    fButton->setObjectName(QStringLiteral("image"));
    fButton->setFocusPolicy(Qt::NoFocus);
    platform::setStyleLookup(fButton, QStringLiteral("buttonimageeditoraction"));
    platform::setGlyphIcon(fButton, glyph, 22);
    // The whole 40-pixel action is the button, not a strip of its text's height.
    fButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(fButton);
    connect(fButton, &QPushButton::clicked, this, [this] {
        guarded("TCtrlImageEditorActionButton.Click", [this] {
            if (fClickevent)
                fClickevent();
        });
    });
    // Called here because the base constructor cannot reach this override, and fButton has to
    // exist first.
    updateText();
}

// Puts the plain caption back, so a state text set earlier is gone until SetStateText is called
// again.
void TCtrlImageEditorActionButton::updateText()
{
    SetStateText(fTxt ? fTxt->Text() : QString());
}

// Writes to the button without changing fTxt. "Black & White" is passed on as "Black && White",
// which Qt draws with a single "&".
void TCtrlImageEditorActionButton::SetStateText(const QString& text)
{
    // A caption's "&" ("Black & White") is text, not a shortcut mark.
    fButton->setText(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

// ---- slide ---------------------------------------------------------------------------

TCtrlImageEditorActionSlide::TCtrlImageEditorActionSlide(const TLangText& caption, QChar glyph, const QString& unit,
                                                         float valueMin, float valueMax, bool editVisible,
                                                         std::function<void()> onLess, std::function<void()> onMore,
                                                         std::function<void(float)> onChanged, QWidget* parent)
    : TCtrlImageEditorActionBase(&caption, editVisible ? 120 : 100, 20,
                                 editVisible ? QStringLiteral("panelimageeditorintsettingwimg")
                                             : QStringLiteral("panelImageEditorIntSettingWimgNoEdit"),
                                 parent),
      fEditVisible(editVisible), fClickLessEvent(std::move(onLess)), fClickMoreEvent(std::move(onMore)),
      fChangedEvent(std::move(onChanged)), fValueMin(valueMin), fValueMax(valueMax), fValueUnit(unit)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    auto* title = new QHBoxLayout;
    fCtrlImg = new QLabel(this);
    fCtrlImg->setObjectName(QStringLiteral("image"));
    fCtrlImg->setPixmap(platform::glyphIcon(glyph, palette().color(QPalette::WindowText), 20).pixmap(20, 20));
    fCtrlTxt = new QLabel(this);
    fCtrlTxt->setObjectName(QStringLiteral("text"));
    title->addWidget(fCtrlImg);
    title->addWidget(fCtrlTxt, 1);
    column->addLayout(title);
    auto* row = new QHBoxLayout;
    fBtnLess = smallButton("btnLess", QChar(0xe15b), this);
    fBtnMore = smallButton("btnMore", QChar(0xe145), this);
    fEdit = new QLineEdit(this);
    fEdit->setObjectName(QStringLiteral("edit"));
    fEdit->setAlignment(Qt::AlignCenter);
    fEdit->setFixedHeight(40);
    platform::setStyleLookup(fEdit, QStringLiteral("editFieldStyle"));
    row->addWidget(fBtnLess);
    row->addWidget(fEdit, 1);
    row->addWidget(fBtnMore);
    column->addLayout(row);
    // Without the edit field the value is still shown, read only.
    fEdit->setReadOnly(!editVisible);
    connect(fBtnLess, &QPushButton::clicked, this, [this] {
        guarded("TCtrlImageEditorActionSlide.BtnLessClick", [this] {
            if (fClickLessEvent)
                fClickLessEvent();
        });
    });
    connect(fBtnMore, &QPushButton::clicked, this, [this] {
        guarded("TCtrlImageEditorActionSlide.BtnMoreClick", [this] {
            if (fClickMoreEvent)
                fClickMoreEvent();
        });
    });
    // Enter makes QLineEdit emit returnPressed and then editingFinished. editEntered therefore
    // runs first, and editLeft finds the focus still in the field and leaves a shown error in
    // place.
    connect(fEdit, &QLineEdit::returnPressed, this,
            [this] { guarded("TCtrlImageEditorActionSlide.EditEnter", [this] { editEntered(); }); });
    connect(fEdit, &QLineEdit::editingFinished, this,
            [this] { guarded("TCtrlImageEditorActionSlide.EditExit", [this] { editLeft(); }); });
    updateText();
    // The field starts with 0 and the unit, whatever valueMin is, until SetValue supplies the real
    // value.
    editRewrite();
}

// Takes the value as given, without checking the limits, and does not run the changed handler, so
// the editor can refresh the slide without setting off another edit. An unchanged value leaves the
// field alone, including text that is just being typed.
void TCtrlImageEditorActionSlide::SetValue(float value)
{
    if (fShown && value == fValue)
        return;
    fValue = value;
    editRewrite();
}

void TCtrlImageEditorActionSlide::SetValueUnit(const QString& unit)
{
    if (fShown && unit == fValueUnit)
        return;
    fValueUnit = unit;
    editRewrite();
}

// Rounds for display only: 12.6 with the unit "%" reads "13%" while fValue stays 12.6. The unit
// has to be the same one editEntered hands to parseValue, which strips it again.
QString TCtrlImageEditorActionSlide::ValueToStr() const
{
    return TLangTextBase::Format(QStringLiteral("%.0f%s"), {double(fValue), fValueUnit});
}

void TCtrlImageEditorActionSlide::editRewrite()
{
    fShown = true;
    fEdit->setText(ValueToStr());
    showFieldError(fEdit, QString());
}

void TCtrlImageEditorActionSlide::editEntered()
{
    double value = 0;
    QString error;
    if (!parseValue(fEdit->text(), fValueUnit, fValueMin, fValueMax, false, value, error)) {
        showFieldError(fEdit, error);
        return;
    }
    // The value is stored and shown before the handler runs, so the handler already reads the new
    // Value(), and a SetValue with the same number from there returns at once. Entering "45.4"
    // stores 45.4 and shows 45 with the unit.
    fValue = float(value);
    editRewrite();
    if (fChangedEvent)
        fChangedEvent(fValue);
}

// Text that was not confirmed with Enter is dropped here: the field goes back to fValue and the
// error is cleared.
void TCtrlImageEditorActionSlide::editLeft()
{
    // Enter also ends the editing; only leaving the field shows the value again.
    if (!fEdit->hasFocus())
        editRewrite();
}
