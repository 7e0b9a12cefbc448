#pragma once
// Icons drawn from the application's icon font (one glyph each) in the
// button's own text colour, so that the style sheet recolours them: the icon
// is drawn again whenever the button's palette or style changes.

#include <QChar>
#include <QColor>
#include <QIcon>

class QAbstractButton;

namespace platform {

// The family of the embedded icon font.
inline constexpr const char* IconFontFamily = "Material Icons";

QIcon glyphIcon(QChar glyph, const QColor& color, int sizePx);
// Gives the button the glyph as its icon, kept in its text colour.
void setGlyphIcon(QAbstractButton* button, QChar glyph, int sizePx = 24);

} // namespace platform
