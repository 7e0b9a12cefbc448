#pragma once
// The enumerations of designed pages: what a frame is (and so what the
// customer may do with it), text alignment and font style of a text block,
// and where a page is drawn inside a wider area. Stored by name.

#include <QObject>

namespace qdrPages {
Q_NAMESPACE

// The order is part of the stored form.
enum class TTypeFrame {
    FrameBackground,   // the page's background picture, full page
    FrameFixedUnderBg, // a fixed picture frame of the template, under the background
    FrameFixed,        // a fixed picture frame of the template, above the background
    FrameUser,         // a frame the customer added
    FrameCalendarGrid, // the calendar grid picture, full page
    FrameBgEditable,   // a background the customer may replace
    FrameBgUser,       // a customer's own picture used as background
    FrameFromModel     // a frame placed from a photo-book page model
};
Q_ENUM_NS(TTypeFrame)

enum class TTextAlign { Center, Leading, Trailing };
Q_ENUM_NS(TTextAlign)

enum TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)

enum class TPagePlacement { PageCenter, PageLeft, PageRight };
Q_ENUM_NS(TPagePlacement)

} // namespace qdrPages

Q_DECLARE_OPERATORS_FOR_FLAGS(qdrPages::TFontStyles)

using qdrPages::TFontStyle;
using qdrPages::TFontStyles;
using qdrPages::TPagePlacement;
using qdrPages::TTextAlign;
using qdrPages::TTypeFrame;

// Stored colours: 8 upper-case hexadecimal digits alpha, red, green, blue
// without "#". Reading puts "#" in front and parses it as an alpha colour;
// text that is no colour raises.
QString alphaColorToText(quint32 argb);
quint32 alphaColorFromText(const QString& text);
