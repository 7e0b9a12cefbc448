/*
 * Drives a colour control whose whole state is one ARGB value, FColor, painted as a box and edited
 * through a popup. Swatch clicks and outside data go through SetColor, the check box goes straight
 * to SetTransparent, and both paths end there: alpha is forced to 00 or FF, the check box is
 * brought in line and DoColorChange repaints and signals. DropDown sizes the popup before placing
 * it, since the position depends on its height. A resize of the swatch panel comes back through
 * the event filter and lays the swatches out again.
 */
#include "design/palette/ColorPalette.h"

#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "platform/gui/StyleLookup.h"

#include <QCheckBox>
#include <QColor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>

#include <cmath>

namespace {

void paintColorBox(QPainter& painter, const QRectF& area, quint32 color, double opacity)
{
    // Opacity, clip, pen and brush all change below, so the caller's painter is saved here and
    // restored at the end.
    painter.save();
    painter.setOpacity(opacity);
    painter.setPen(Qt::NoPen);
    painter.fillRect(area, QColor::fromRgba(0xFFFFFFFFu));
    // The checkerboard shows through a transparent colour.
    const int columns = int(area.width() / 5);
    // The loops run one tile past the whole tiles to cover a remainder: an area 17 high gives 3
    // rows, so j reaches 3 and that tile covers 15 to 20. The clip cuts off what lies beyond 17.
    const int rows = int(area.height() / 5);
    painter.setClipRect(area, Qt::IntersectClip);
    for (int i = 0; i <= columns; ++i)
        for (int j = 0; j <= rows; ++j)
            if ((i + j) % 2 == 1)
                painter.fillRect(QRectF(area.left() + i * 5, area.top() + j * 5, 5, 5), QColor::fromRgba(0xFFD3D3D3u));
    painter.fillRect(area, QColor::fromRgba(color));
    // The outline is centred on the area's edge, so half of it lies outside; with the clip still
    // on, that half would be cut away.
    painter.setClipping(false);
    QPen pen(QColor::fromRgba(0xFF000000u));
    pen.setStyle(Qt::SolidLine);
    pen.setWidthF(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    painter.restore();
}

} // namespace

// ---- swatch ---------------------------------------------------------------

TColorButtonPicker::TColorButtonPicker(QWidget* parent, quint32 color) : QAbstractButton(parent), fColor(color)
{
    platform::setStyleLookup(this, QStringLiteral("layoutcolorpicker"));
    setObjectName(QStringLiteral("rectColor"));
    setCursor(Qt::PointingHandCursor);
}

void TColorButtonPicker::SetValue(quint32 color)
{
    if (color == fColor)
        return;
    fColor = color;
    update();
}

void TColorButtonPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 3 on each side leaves a gap of 6 between the cells of neighbouring swatches,
    // which themselves touch.
    const QRectF cell = QRectF(rect()).adjusted(3, 3, -3, -3);
    painter.setPen(QPen(QColor::fromRgba(0x33000000u), 1));
    painter.setBrush(QColor::fromRgba(fColor));
    painter.drawRoundedRect(cell, 4, 4);
}

// ---- palette --------------------------------------------------------------

TColorPalette::TColorPalette(QWidget* owner, bool useAlpha)
    : QWidget(owner), FColorPaletteButtonList(true), FUseAlpha(useAlpha)
{
    setObjectName(QStringLiteral("ColorPalette"));
    platform::setStyleLookup(this, QStringLiteral("comboboxstyle"));
    setAttribute(Qt::WA_StyledBackground);
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    // Qt::Popup makes this a window of its own that Qt closes on a press outside it; as a child it
    // is still deleted with the palette.
    FPopup = new QFrame(this, Qt::Popup | Qt::FramelessWindowHint);
    FPopup->setObjectName(QStringLiteral("ColorPalettePopup"));
    platform::setStyleLookup(FPopup, QStringLiteral("combopopupstyle"));
    FPopup->setAttribute(Qt::WA_StyledBackground);
    FPopup->setLineWidth(0);
    FPopup->resize(kPopupWidth, kPopupHeight);
    FPopup->hide();

    FColorLayout = new QWidget(FPopup);
    FColorLayout->setObjectName(QStringLiteral("ColorLayout"));
    FColorLayout->installEventFilter(this);

    FAlphaChoiceLayout = new QWidget(FPopup);
    FAlphaChoiceLayout->setObjectName(QStringLiteral("AlphaChoiceLayout"));
    FAlphaCheckBox = new QCheckBox(ltxtTransparent.Text(), FAlphaChoiceLayout);
    FAlphaCheckBox->setObjectName(QStringLiteral("AlphaCheckBox"));
    // A user's tick and a setChecked from SetTransparent both arrive here; the flag lets only the
    // user's tick change the colour.
    connect(FAlphaCheckBox, &QCheckBox::toggled, this, [this](bool checked) {
        if (!fSyncingCheckBox)
            onChangeAlphaChoice(checked);
    });
    FAlphaChoiceLayout->setVisible(FUseAlpha);
    FAlphaCheckBox->setVisible(FUseAlpha);

    // The check box must exist by now, because InitializeAlpha sets it through SetTransparent. The
    // OnChange raised on the way reaches nobody, as no one can have connected yet.
    InitializeColors();
    FColor = 0xFF000000u;
    InitializeAlpha();
    placePopup();
}

TColorPalette::~TColorPalette()
{
    // The panel and swatches are Qt children, which QWidget's destructor deletes later. The filter
    // and the list are dealt with here, while the panel and this class's members still exist.
    if (FColorLayout)
        FColorLayout->removeEventFilter(this);
    FColorPaletteButtonList.Clear();
}

const QList<quint32>& TColorPalette::SwatchColors()
{
    static const QList<quint32> colors = {
        RGBtoAlphaColor(0x00, 0x00, 0x00), RGBtoAlphaColor(0x57, 0x57, 0x57), RGBtoAlphaColor(0xA0, 0xA0, 0xA0),
        RGBtoAlphaColor(0xFF, 0xFF, 0xFF), RGBtoAlphaColor(0xE9, 0xDE, 0xBB), RGBtoAlphaColor(0xFF, 0xEE, 0x33),
        RGBtoAlphaColor(0xFF, 0x92, 0x33), RGBtoAlphaColor(0xFF, 0xCD, 0xF3), RGBtoAlphaColor(0x9D, 0xAF, 0xFF),
        RGBtoAlphaColor(0x29, 0xD0, 0xD0), RGBtoAlphaColor(0x2A, 0x4B, 0xD7), RGBtoAlphaColor(0x81, 0x26, 0xC0),
        RGBtoAlphaColor(0xAD, 0x23, 0x23), RGBtoAlphaColor(0x81, 0x4A, 0x19), RGBtoAlphaColor(0x81, 0xC5, 0x7A),
        RGBtoAlphaColor(0x1D, 0x69, 0x14)};
    return colors;
}

quint32 TColorPalette::RGBtoAlphaColor(int red, int green, int blue)
{
    // Each part must be 0 to 255, since a larger one carries into its neighbour: green 256 would
    // add 1 to red. Example: FF, 92, 33 gives FFFF9233.
    return 0xFF000000u + quint32(red) * 65536u + quint32(green) * 256u + quint32(blue);
}

void TColorPalette::InitializeColors()
{
    int index = 0;
    for (quint32 color : SwatchColors()) {
        auto* swatch = new TColorButtonPicker(FColorLayout, color);
        swatch->setObjectName(QStringLiteral("ColorSwatch%1").arg(++index));
        // The colour is read from the swatch at the click, so a later SetValue on it is respected.
        connect(swatch, &QAbstractButton::clicked, this, [this, swatch]() { onClickChooseColor(swatch); });
        FColorPaletteButtonList.Add(swatch);
    }
}

void TColorPalette::InitializeAlpha()
{
    SetTransparent(IsTransparent());
}

bool TColorPalette::IsTransparent() const
{
    // Only alpha 00 counts as transparent; alpha 01 gives 1/255 and is treated as opaque.
    return (FColor >> 24) / 255.0 == 0;
}

void TColorPalette::SetColor(quint32 color)
{
    // Stored first, because IsTransparent reads FColor. 80FF0000 ends as FFFF0000, while 00FF0000
    // keeps its red, so clearing the check box later shows opaque red. Setting the same colour
    // again still raises OnChange.
    FColor = color;
    // Partial transparency is not kept: any alpha but 00 becomes FF. The
    // change is told once, by SetTransparent.
    SetTransparent(IsTransparent());
}

void TColorPalette::SetTransparent(bool flag)
{
    const quint32 alpha = quint32(std::lround(255.0 * (flag ? 0 : 1)));
    FColor = (FColor & 0x00FFFFFFu) | (alpha << 24);
    // setChecked emits toggled at once when the state changes. Without the flag that would run
    // SetTransparent a second time and raise OnChange twice for one change.
    fSyncingCheckBox = true;
    FAlphaCheckBox->setChecked(flag);
    fSyncingCheckBox = false;
    DoColorChange();
}

void TColorPalette::DoColorChange()
{
    update();
    emit OnChange();
}

void TColorPalette::onClickChooseColor(TColorButtonPicker* swatch)
{
    // The swatches are opaque, so choosing one also clears the "Transparent" check box.
    SetColor(swatch->GetValue());
    ClosePopup();
}

void TColorPalette::onChangeAlphaChoice(bool checked)
{
    SetTransparent(checked);
}

bool TColorPalette::IsPopupOpen() const
{
    return FPopup && FPopup->isVisible();
}

void TColorPalette::ClosePopup()
{
    if (FPopup)
        FPopup->hide();
}

void TColorPalette::placePopup()
{
    const int w = FPopup->width();
    const int m = kPopupMargin;
    const int alpha = FUseAlpha ? kAlphaChoiceHeight : 0;
    // With the first size of 240 by 414 the swatch panel is 230 wide and 364 high, or 404 without
    // the transparency choice, whose strip starts at 369. The max keeps a very low popup from
    // giving a negative height.
    FColorLayout->setGeometry(m, m, w - 2 * m, std::max(0, FPopup->height() - 2 * m - alpha));
    FAlphaChoiceLayout->setGeometry(m, FPopup->height() - m - kAlphaChoiceHeight, w - 2 * m, kAlphaChoiceHeight);
    const QSize box = FAlphaCheckBox->sizeHint();
    FAlphaCheckBox->setGeometry(FAlphaChoiceLayout->width() - 15 - box.width(),
                                FAlphaChoiceLayout->height() - box.height(), box.width(), box.height());
}

void TColorPalette::ResizeColorLayout()
{
    // A panel 230 wide gives w = 57.5 and h = 41 (40.25 rounded up). Columns start at 0, 58, 115
    // and 173: each is rounded from the exact product, so rounding errors do not add up.
    const double w = FColorLayout->width() / double(kSwatchesPerRow);
    const int h = int(std::ceil(0.7 * w));
    int index = 0;
    for (int i = 0; i < FColorPaletteButtonList.Count(); ++i) {
        TColorButtonPicker* swatch = FColorPaletteButtonList[i];
        const int row = index / kSwatchesPerRow;
        const int column = index % kSwatchesPerRow;
        swatch->setGeometry(int(std::lround(column * w)), row * h, int(std::lround(w)), h);
        swatch->setVisible(true);
        ++index;
    }
    const int rows = (FColorPaletteButtonList.Count() + kSwatchesPerRow - 1) / kSwatchesPerRow;
    // The 50 equals the two margins of 5 plus the 40 of the transparency strip that placePopup
    // takes off. 16 swatches make 4 rows, so 4 x 41 + 50 = 214.
    const int height = rows * h + 50;
    // placePopup resizes the panel, which can lead back here through the event filter. The height
    // depends only on the width, so the next pass finds it equal and the recursion ends.
    if (height != FPopup->height()) {
        debugTrace(QStringLiteral("TColorPalette.ResizeColorLayout: FPopup: old height=%.1f, new height=%.1f"),
                   {double(FPopup->height()), double(height)});
        FPopup->resize(FPopup->width(), height);
        placePopup();
    }
}

void TColorPalette::DropDown()
{
    if (IsPopupOpen()) {
        ClosePopup();
        return;
    }
    platform::repolish(FPopup, true);
    // Must come before the placing below, which uses the popup's final height.
    ResizeColorLayout();
    // Under the control, kept inside its window and its screen: near the
    // right edge the popup ends at the control's right edge instead.
    QPoint at = mapToGlobal(QPoint(0, height()));
    QRect area = window()->geometry();
    if (QScreen* screen = this->screen())
        area = area.intersected(screen->availableGeometry());
    if (!area.isEmpty()) {
        // QRect::right() is left + width - 1, hence the + 1: in an area from 0 to 400 wide, a
        // popup of 240 at x = 160 still fits exactly.
        if (at.x() + FPopup->width() > area.right() + 1)
            at.setX(std::max(area.left(), mapToGlobal(QPoint(width(), 0)).x() - FPopup->width()));
        // Without room below, the popup goes above the control; if that would pass the area's top,
        // it starts at the top.
        if (at.y() + FPopup->height() > area.bottom() + 1)
            at.setY(std::max(area.top(), mapToGlobal(QPoint(0, 0)).y() - FPopup->height()));
    }
    FPopup->move(at);
    FPopup->show();
    ResizeColorLayout();
    FPopup->update();
}

QString TColorPalette::DoValidating(const QString& text)
{
    QString name = text;
    if (name.startsWith(QStringLiteral("cla"), Qt::CaseInsensitive))
        name = name.mid(3);
    // Text starting with # is kept from the name test, because Qt accepts hex forms there too, and
    // goes through the filter instead. "claRed" comes back whole, with its prefix.
    if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')) && QColor::isValidColorName(name))
        return text;
    static const QString allowed = QStringLiteral("#0123456789abcdef");
    QString result;
    // The filter runs over the original text, prefix included, and keeps upper and lower case:
    // "#FF00zz" gives "#FF00" and "claXyz" gives "ca".
    for (QChar c : text)
        if (allowed.contains(c.toLower()))
            result += c;
    return result;
}

void TColorPalette::SetData(const QVariant& value)
{
    if (value.typeId() == QMetaType::QColor) {
        SetColor(value.value<QColor>().rgba());
        return;
    }
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString().trimmed();
        if (text.startsWith(QStringLiteral("cla"), Qt::CaseInsensitive))
            text = text.mid(3);
        // Text that Qt cannot read as a colour is ignored: FColor stays and no OnChange is raised.
        // "#RRGGBB" counts as opaque.
        const QColor color = QColor::fromString(text);
        if (color.isValid())
            SetColor(color.rgba());
        return;
    }
    bool ok = false;
    // A number must carry its alpha: 00FF0000 is taken as transparent, not as red. What GetData
    // returns comes back through this branch.
    const uint argb = value.toUInt(&ok);
    if (ok)
        SetColor(argb);
}

void TColorPalette::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // The "Content" part: the colour inside the box.
    const QRectF content = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5).translated(0.5, 0.5);
    // At the initial 60 by 22 the box starts at 3,3 and measures 55 by 17.
    paintColorBox(painter, content, FColor, painter.opacity());
}

void TColorPalette::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        DropDown();
}

bool TColorPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FColorLayout && event->type() == QEvent::Resize) {
        // An exception must not escape into Qt's event delivery, so it is logged here. The event
        // then goes on to the base class and is not swallowed.
        try {
            ResizeColorLayout();
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TColorPalette.ResizeColorLayout"), &e);
        }
    }
    return QWidget::eventFilter(watched, event);
}
