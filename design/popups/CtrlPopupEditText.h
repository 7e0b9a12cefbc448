#pragma once
// The text edit popup: the selected text frame's text in a multi-line field
// and, around it, the design step's text options (font, size in millimetres,
// font and background colour, bold, italic, underline, alignment), "Remove
// this Text" and "OK". The popup owns no text logic: each option goes to the
// design step's text handlers, and each keystroke is written into the frame's
// text block at once so the page behind follows the typing. The frame's text
// block is the only state; the controls are built at each opening from it.
//
// It takes the upper half of the window (the lower half stays free for an
// on-screen keyboard) and shrinks its 320 x 350 content to fit, never
// enlarging it.

#include "design/palette/ColorPalette.h"
#include "shell/controllers/CtrlPopupHard.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
class TCustomizedFrame;
class TQDRguiCustomizedPage;

// The design step's side of the popup.
class ICtrlPopupEditTextNotif {
public:
    virtual ~ICtrlPopupEditTextNotif() = default;
    virtual IMainFrame* mainFrame() = 0;
    virtual TCustomizedFrame* getFrameSelected() const = 0;
    virtual TQDRguiCustomizedPage* getPageControlSelected() const = 0;
    virtual void refreshFrame() = 0;
    virtual void ComboBoxFontFamilyChange(const QString& family) = 0;
    virtual void SpinBoxFontSizeChange(double mm) = 0;
    virtual void ComboColorBoxFontColorChange(quint32 color) = 0;
    virtual void ComboColorBoxFontBackgroundColorChange(quint32 color) = 0;
    virtual void ButtonFontBoldClick() = 0;
    virtual void ButtonFontItalicClick() = 0;
    virtual void ButtonFontUnderlineClick() = 0;
    virtual void ButtonFontPositionLeftClick() = 0;
    virtual void ButtonFontPositionCenterClick() = 0;
    virtual void ButtonFontPositionRightClick() = 0;
    // Asks before it deletes the selected frame; on yes popupToClose closes.
    virtual void ButtonFrameDeleteClick(const std::shared_ptr<IMainPopupController>& popupToClose) = 0;
    virtual void setTextSettingButtonPressing(QPushButton* button, bool pressed) = 0;
};
using ICtrlPopupEditTextNotifPtr = std::shared_ptr<ICtrlPopupEditTextNotif>;

class TCtrlPopupEditText : public TCtrlPopupHard {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 320;
    static constexpr int kDesignHeight = 350;

    TCtrlPopupEditText(IMainFrame* mainFrame, QWidget* hostPanel, ICtrlPopupEditTextNotifPtr notif);
    ~TCtrlPopupEditText() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;

    // Shows the frame's values; buttonsOnly: only the six style buttons.
    void setOptionsValueFromText(bool buttonsOnly);
    // An option control changed: its handler in the design step.
    void OptionEvent(QObject* sender);
    void MemoEditTextChangeTracking();
    void ButtonRemoveTextClick();
    void ButtonOKClick();

    // The content's scale for a host of that size (1 at most).
    static double contentScale(QSize host);
    double ContentScale() const { return fScale; }

    QGroupBox* GroupBox() const { return fGroupBox; }
    QPlainTextEdit* MemoEditText() const { return fMemoEditText; }
    QComboBox* ComboBoxFontFamily() const { return fComboBoxFontFamily; }
    QDoubleSpinBox* SpinBoxFontSize() const { return fSpinBoxFontSize; }
    TColorPalette* ComboColorBoxFontColor() const { return fComboColorBoxFontColor; }
    TColorPalette* ComboColorBoxFontBackgroundColor() const { return fComboColorBoxFontBackgroundColor; }
    QPushButton* button(const QString& name) const;

private:
    QGroupBox* getGroupBox() override { return fGroupBox; }
    QWidget* getGroupBoxContainer() override { return nullptr; }
    void attachHandlers();

    ICtrlPopupEditTextNotifPtr fNotif;
    double fScale = 1;
    std::vector<QMetaObject::Connection> fConnections;
    QPointer<QGroupBox> fGroupBox;
    QPointer<QWidget> fLayoutPopUpEditText;
    QPointer<QPlainTextEdit> fMemoEditText;
    QPointer<QWidget> fLines;
    QPointer<QComboBox> fComboBoxFontFamily;
    QPointer<QDoubleSpinBox> fSpinBoxFontSize;
    QPointer<TColorPalette> fComboColorBoxFontColor;
    QPointer<TColorPalette> fComboColorBoxFontBackgroundColor;
    std::vector<QPointer<QPushButton>> fStyleButtons;
    QPointer<QWidget> fLeftBlocks[3];
};
