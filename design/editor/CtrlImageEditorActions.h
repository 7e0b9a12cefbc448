#pragma once
// The controls of the picture editor's side columns: an action button (a
// picture and a caption; a click runs its handler) and an action slide (a
// caption, less and more buttons and an edit field with the value and its
// unit). The print-size rows (CtrlImageEditorTirageQty.h) share the base.
//
// Each control knows its height and the top margin it wants above it; the
// editor places them itself, page by page, in its columns. Main thread.

#include "foundation/lang/LangText.h"

#include <QFrame>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TCtrlImageEditorActionBase : public QFrame {
    Q_OBJECT
public:
    // caption: a built-in text that outlives the control, or none.
    TCtrlImageEditorActionBase(const TLangText* caption, int height, int topMargin, const QString& style,
                               QWidget* parent = nullptr);

    void SetText(const TLangText* caption);
    // Shows the caption again (language change, state in the caption).
    virtual void updateText();
    QLabel* TextPart() const { return fCtrlTxt; }

    // 1 takes the action out of its column.
    int Tag() const { return fTag; }
    void SetTag(int tag) { fTag = tag; }
    int TopMargin() const { return fTopMargin; }
    void SetTopMargin(int margin) { fTopMargin = margin; }
    int ActionHeight() const { return fHeight; }

    // The value of a quantity or slide field, or the message of the error
    // that refuses it ("Minimum value is %.0f", "Maximum value is %.0f", or
    // the text is no number). The unit may follow the number.
    static bool parseValue(const QString& text, const QString& unit, double minValue, double maxValue, bool integer,
                           double& value, QString& error);
    // Shows the error on the field (hint and required style), or clears it.
    static void showFieldError(QLineEdit* edit, const QString& error);

protected:
    QLabel* fCtrlTxt = nullptr;
    const TLangText* fTxt = nullptr;
    int fTag = 0;
    int fTopMargin;
    int fHeight;
};

class TCtrlImageEditorActionButton : public TCtrlImageEditorActionBase {
    Q_OBJECT
public:
    TCtrlImageEditorActionButton(const TLangText& caption, QChar glyph, std::function<void()> onClick,
                                 QWidget* parent = nullptr);
    QPushButton* Button() const { return fButton; }
    void updateText() override;
    // Also a caption of the action's state ("Fix Red Eye (ON)").
    void SetStateText(const QString& text);

private:
    QPushButton* fButton;
    std::function<void()> fClickevent;
};

class TCtrlImageEditorActionSlide : public TCtrlImageEditorActionBase {
    Q_OBJECT
public:
    TCtrlImageEditorActionSlide(const TLangText& caption, QChar glyph, const QString& unit, float valueMin,
                                float valueMax, bool editVisible, std::function<void()> onLess,
                                std::function<void()> onMore, std::function<void(float)> onChanged,
                                QWidget* parent = nullptr);

    float Value() const { return fValue; }
    // Rewrites the field only when the value or the unit changed.
    void SetValue(float value);
    void SetValueUnit(const QString& unit);
    // The value without decimals, then the unit ("%.0f%s").
    QString ValueToStr() const;
    float ValueMin() const { return fValueMin; }
    float ValueMax() const { return fValueMax; }

    QPushButton* BtnLess() const { return fBtnLess; }
    QPushButton* BtnMore() const { return fBtnMore; }
    QLineEdit* Edit() const { return fEdit; }
    // The field's text entered: a valid value is taken and the changed
    // handler runs; otherwise the field shows why and the value stays.
    void editEntered();
    // Leaving the field shows the value again.
    void editLeft();

private:
    void editRewrite();

    QLabel* fCtrlImg;
    bool fEditVisible;
    std::function<void()> fClickLessEvent;
    std::function<void()> fClickMoreEvent;
    std::function<void(float)> fChangedEvent;
    QPushButton* fBtnLess;
    QPushButton* fBtnMore;
    QLineEdit* fEdit;
    float fValue = 0;
    float fValueMin = 0;
    float fValueMax = 1000;
    QString fValueUnit;
    bool fShown = false;
};
