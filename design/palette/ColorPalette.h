#pragma once
// The small colour picker of the design screens (font colour, text
// background, frame border): a box showing the current colour over a
// checkerboard; a tap drops down a popup with 16 fixed swatches, four a row,
// and, when the caller allows it, a "Transparent" check box. Transparency is
// all or nothing: a colour is either opaque (alpha FF) or fully transparent
// (alpha 00). Main thread only.

#include "foundation/lists/OwnerList.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>
#include <QWidget>

class QCheckBox;

// One swatch of the popup.
class TColorButtonPicker : public QAbstractButton {
    Q_OBJECT
public:
    explicit TColorButtonPicker(QWidget* parent, quint32 color = 0xFF000000u);

    quint32 GetValue() const { return fColor; }
    // Setting the value it has does nothing.
    void SetValue(quint32 color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    quint32 fColor;
};

class TColorPalette : public QWidget {
    Q_OBJECT
public:
    // The control's size when created and the popup's before its first layout.
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 22;
    static constexpr int kPopupWidth = 240;
    static constexpr int kPopupHeight = 414;
    static constexpr int kPopupMargin = 5;
    static constexpr int kAlphaChoiceHeight = 40;
    static constexpr int kSwatchesPerRow = 4;

    TColorPalette(QWidget* owner, bool useAlpha);
    ~TColorPalette() override;

    // The 16 swatches, opaque ARGB, in their order.
    static const QList<quint32>& SwatchColors();
    // FF000000 + red x 65536 + green x 256 + blue.
    static quint32 RGBtoAlphaColor(int red, int green, int blue);

    quint32 GetColor() const { return FColor; }
    // Stores the colour, with its transparency made all or nothing.
    void SetColor(quint32 color);
    bool IsTransparent() const;
    // Alpha 00 when flag, else FF, keeping red, green and blue; the check
    // box follows.
    void SetTransparent(bool flag);
    bool GetUseAlpha() const { return FUseAlpha; }
    // Only the constructor shows or hides the transparency choice.
    void SetUseAlpha(bool value) { FUseAlpha = value; }

    // Opens the popup, or closes it when it is open.
    void DropDown();
    void ClosePopup();
    bool IsPopupOpen() const;
    // Lays the swatches out for the popup's width (four a row, 0.7 as high
    // as wide) and gives the popup the height they need.
    void ResizeColorLayout();

    // A text typed as a colour: a colour name (with or without "cla") stays,
    // anything else keeps only the characters of "#0123456789abcdef".
    static QString DoValidating(const QString& text);
    // A colour given as a QColor, a number (ARGB) or a text (a colour name
    // or "#AARRGGBB", "#RRGGBB").
    void SetData(const QVariant& value);
    QVariant GetData() const { return QVariant::fromValue(FColor); }

    QFrame* Popup() const { return FPopup; }
    QWidget* ColorLayout() const { return FColorLayout; }
    QCheckBox* AlphaCheckBox() const { return FAlphaCheckBox; }
    const TOwnerList<TColorButtonPicker>& Swatches() const { return FColorPaletteButtonList; }

signals:
    // The colour or its transparency changed (once per change).
    void OnChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Repaints and raises OnChange.
    virtual void DoColorChange();

private:
    void InitializeColors();
    void InitializeAlpha();
    void onClickChooseColor(TColorButtonPicker* swatch);
    void onChangeAlphaChoice(bool checked);
    void placePopup();

    QFrame* FPopup = nullptr;
    QWidget* FColorLayout = nullptr;
    QWidget* FAlphaChoiceLayout = nullptr;
    QCheckBox* FAlphaCheckBox = nullptr;
    TOwnerList<TColorButtonPicker> FColorPaletteButtonList;
    quint32 FColor = 0xFF000000u;
    bool FUseAlpha = false;
    bool fSyncingCheckBox = false;
};
