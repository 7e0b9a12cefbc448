// The colour palette: its swatches, transparency all or nothing, the typed
// colour text, the popup's layout and the customer's taps.

#include "design/palette/ColorPalette.h"

#include <QCheckBox>
#include <QRgb>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(ColorPalette, StartsOpaqueBlackAndHidesTransparencyWhenNotAllowed)
{
    QWidget host;
    // The host is declared before both palettes, so it is destroyed after them. A widget on the
    // stack must go before its parent, or the parent would delete it a second time.
    TColorPalette plain(&host, false);
    EXPECT_EQ(plain.GetColor(), 0xFF000000u);
    EXPECT_EQ(plain.size(), QSize(60, 22));
    // The host is never shown, so isVisible() would be false for both palettes. isHidden() tells a
    // box that was hidden on purpose from one whose parent is merely not on screen.
    EXPECT_TRUE(plain.AlphaCheckBox()->isHidden());
    TColorPalette withAlpha(&host, true);
    EXPECT_FALSE(withAlpha.AlphaCheckBox()->isHidden());
    EXPECT_EQ(withAlpha.AlphaCheckBox()->text(), QStringLiteral("Transparent"));
    // Stops the test here on a wrong count, because the loop below indexes sixteen swatches.
    ASSERT_EQ(plain.Swatches().Count(), 16);
    // Red, green and blue of each swatch, row by row; every swatch is opaque.
    const int rgb[16][3] = {{0, 0, 0},       {87, 87, 87},   {160, 160, 160}, {255, 255, 255},
                            {233, 222, 187}, {255, 238, 51}, {255, 146, 51},  {255, 205, 243},
                            {157, 175, 255}, {41, 208, 208}, {42, 75, 215},   {129, 38, 192},
                            {173, 35, 35},   {129, 74, 25},  {129, 197, 122}, {29, 105, 20}};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(plain.Swatches()[i]->GetValue(), qRgba(rgb[i][0], rgb[i][1], rgb[i][2], 255)) << i;
    EXPECT_EQ(TColorPalette::RGBtoAlphaColor(0x12, 0x34, 0x56), 0xFF123456u);
}

TEST(ColorPalette, TransparencyIsAllOrNothing)
{
    QWidget host;
    TColorPalette palette(&host, true);
    QSignalSpy changes(&palette, &TColorPalette::OnChange);
    // The top byte is the alpha. Zero is kept as it is, and any other value becomes FF: 0x80123456
    // turns into 0xFF123456, and even an alpha of 01 ends up opaque.
    struct TCase {
        quint32 given;
        quint32 kept;
        bool transparent;
    } cases[] = {
        {0x00123456, 0x00123456, true},
        {0x80123456, 0xFF123456, false},
        {0x01ABCDEF, 0xFFABCDEF, false},
        {0xFF00FF00, 0xFF00FF00, false},
    };
    for (const TCase& c : cases) {
        palette.SetColor(c.given);
        EXPECT_EQ(palette.GetColor(), c.kept) << std::hex << c.given;
        EXPECT_EQ(palette.IsTransparent(), c.transparent);
        EXPECT_EQ(palette.AlphaCheckBox()->isChecked(), c.transparent);
    }
    // One signal for each SetColor. The first two cases also tick and untick the box, and that
    // must not add signals of its own.
    EXPECT_EQ(changes.count(), 4);
    // The customer unticks "Transparent": same colour, opaque.
    palette.SetColor(0x00123456);
    palette.AlphaCheckBox()->setChecked(false);
    EXPECT_EQ(palette.GetColor(), 0xFF123456u);
    palette.AlphaCheckBox()->setChecked(true);
    EXPECT_EQ(palette.GetColor(), 0x00123456u);
}

TEST(ColorPalette, TypedColourTextKeepsOnlyHexDigitsUnlessItIsAName)
{
    // The leading # stays while x and z are dropped. A colour name has to escape this filter,
    // which would cut "Red" down to "ed".
    EXPECT_EQ(TColorPalette::DoValidating(QStringLiteral("#FFx1z")), QStringLiteral("#FF1"));
    EXPECT_EQ(TColorPalette::DoValidating(QStringLiteral("Red")), QStringLiteral("Red"));
    EXPECT_EQ(TColorPalette::DoValidating(QStringLiteral("claRed")), QStringLiteral("claRed"));
    EXPECT_EQ(TColorPalette::DoValidating(QStringLiteral("#80ff00zz")), QStringLiteral("#80ff00"));
    QWidget host;
    TColorPalette palette(&host, false);
    palette.SetData(QStringLiteral("claRed"));
    EXPECT_EQ(palette.GetColor(), 0xFFFF0000u);
    palette.SetData(QColor(0, 0, 255));
    EXPECT_EQ(palette.GetColor(), 0xFF0000FFu);
}

TEST(ColorPalette, SwatchesFourARowAndPopupHeight)
{
    QWidget host;
    TColorPalette palette(&host, true);
    palette.Popup()->resize(250, 414);
    // A width of 240 shared by four columns gives swatches 60 wide. Swatch 5 is the second in the
    // second row, hence (60, 42), without the layout's own offset of 5. Sixteen swatches make four
    // rows, so the popup shrinks from 414 to 4 * 42 + 50 = 218.
    palette.ColorLayout()->setGeometry(5, 5, 240, 300);
    palette.ResizeColorLayout();
    EXPECT_EQ(palette.Swatches()[0]->size(), QSize(60, 42));
    EXPECT_EQ(palette.Swatches()[5]->geometry(), QRect(60, 42, 60, 42));
    EXPECT_EQ(palette.Popup()->height(), 4 * 42 + 50);
}

TEST(ColorPalette, TapsOpenCloseAndChoose)
{
    QWidget host;
    host.resize(300, 200);
    TColorPalette palette(&host, true);
    host.show();
    QTest::mouseClick(&palette, Qt::LeftButton);
    EXPECT_TRUE(palette.IsPopupOpen());
    palette.DropDown(); // a second tap
    EXPECT_FALSE(palette.IsPopupOpen());
    QTest::mouseClick(&palette, Qt::LeftButton);
    ASSERT_TRUE(palette.IsPopupOpen());
    // Transparent black ticks the box first, so the tap on a swatch has something to clear. Swatch
    // 12 is 173, 35, 35, which is AD2323 in hex.
    palette.SetColor(0x00000000);
    QTest::mouseClick(palette.Swatches()[12], Qt::LeftButton);
    EXPECT_EQ(palette.GetColor(), 0xFFAD2323u);
    EXPECT_FALSE(palette.AlphaCheckBox()->isChecked());
    EXPECT_FALSE(palette.IsPopupOpen());
}
