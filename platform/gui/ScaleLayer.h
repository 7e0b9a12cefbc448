#pragma once
// Scaling of parts of the window (window zoom, tool bar, message boxes).
// Qt widgets have no transform of their own: the factors are computed by pure
// functions, and applyScale carries a factor out on a subtree by scaling its
// fonts and fixed sizes from the values they had when first scaled.

#include <QSize>

class QWidget;

namespace platform {

// Factor that fits content of designWidth into availableWidth: 1 when it
// fits, availableWidth / designWidth below; never above 1, never below 0.
double fitScale(double availableWidth, double designWidth);
// The tool bar's factor: width / reference when narrower, else 1.
double toolbarScale(double barWidth, double referenceWidth);
// The zoom in per cent kept within [minPercent, maxPercent].
double clampZoom(double percent, double minPercent = 50, double maxPercent = 150);
// A design size scaled by a factor, rounded to whole pixels.
QSize scaledSize(QSize designSize, double factor);

// Scales fonts and fixed sizes of widget and its descendants by factor,
// relative to their values before the first scaling. Factor 1 restores them.
void applyScale(QWidget* widget, double factor);
// The factor last applied to widget (1 when never scaled).
double appliedScale(const QWidget* widget);

// applyScale for a block whose buttons and labels take their font size from
// the application style sheet (which overrides a font set in code): each of
// them also gets the scaled size as a style sheet of its own, removed again
// at factor 1. A button or label with a style sheet of its own (not one set
// here) keeps the plain font scaling.
void applyScaleStyled(QWidget* widget, double factor);

} // namespace platform
