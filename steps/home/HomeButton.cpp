/*
 * Draws the home screen's product tiles. A builder registered under a style name creates the
 * stacked parts, and the tile finds them again by object name whenever the style is applied.
 * Resource name and visibility mode are kept in the tile itself, so they can be set while no parts
 * exist; applying the style brings the new parts up to date. The picture takes its own path:
 * setting the name fetches an image object, the first paint loads its bitmap, and later paints
 * reuse a scaled copy.
 */
#include "steps/home/HomeButton.h"

#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "order/images/OrderImageBase.h"
#include "platform/gui/GlyphIcon.h"
#include "platform/gui/StyleLookup.h"
#include "widgets/styled/StyledControl.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double TileRadius = 16;

// A part whose children all cover it, stacked in creation order.
class TFillLayer : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Children get their geometry here alone, so one added after a resize keeps its own until the
    // next. The cast passes over children that are not widgets.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        for (QObject* child : children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && !widget->isWindow())
                widget->setGeometry(rect());
    }
};

// Mouse transparency lets presses through to what lies below, so an overlay does not block the
// tile. A plain QWidget needs the styled background attribute to paint a style sheet's background.
QWidget* layer(QWidget* parent, const QString& name)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

// Plain text keeps markup characters in a caption or translation from being read as rich text.
QLabel* text(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The picture fills the tile; the loading and error layers cover it while
// they show; the caption lies on a band at the tile's foot, above them all.
void buildHomeTile(QWidget* root)
{
    auto* outer = new QVBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new TFillLayer(root);
    background->setObjectName(QStringLiteral("background"));
    background->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(background);

    // Creation order is stacking order here: draw part lowest, then placeholder, loading, error
    // and caption. Moving a block changes what covers what.
    auto* draw = new TStyledPaintPart(background);
    draw->setObjectName(QStringLiteral("drawlayout"));
    draw->setAttribute(Qt::WA_TransparentForMouseEvents);

    QWidget* holder = layer(background, QStringLiteral("imageholder"));
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(40, 30, 40, 60);
    auto* image = new TSvgImagePart(holder);
    image->setObjectName(QStringLiteral("image"));
    holderLayout->addWidget(image);

    QWidget* loading = layer(background, QStringLiteral("layoutloading"));
    auto* loadingLayout = new QVBoxLayout(loading);
    // Centred in the picture above the caption band.
    loadingLayout->setContentsMargins(8, 8, 8, 44);
    loadingLayout->addStretch(1);
    auto* ani = new TAniIndicator(loading);
    ani->setObjectName(QStringLiteral("aniloading"));
    ani->setFixedSize(44, 44);
    loadingLayout->addWidget(ani, 0, Qt::AlignHCenter);
    loadingLayout->addWidget(text(loading, QStringLiteral("textloading")));
    loadingLayout->addStretch(1);
    loading->hide();

    QWidget* error = layer(background, QStringLiteral("layouterror"));
    auto* errorLayout = new QVBoxLayout(error);
    errorLayout->setContentsMargins(8, 8, 8, 44);
    errorLayout->addStretch(1);
    QLabel* glyph = text(error, QStringLiteral("glypherror"));
    glyph->setText(QString(QChar(0xe000)));
    errorLayout->addWidget(glyph);
    errorLayout->addWidget(text(error, QStringLiteral("texterror")));
    errorLayout->addStretch(1);
    error->hide();

    // The family's name stays readable over the loading and error layers.
    QWidget* caption = layer(background, QStringLiteral("captionlayer"));
    auto* captionLayout = new QVBoxLayout(caption);
    captionLayout->setContentsMargins(0, 0, 0, 0);
    captionLayout->addStretch(1);
    QLabel* title = text(caption, QStringLiteral("text"));
    title->setWordWrap(false);
    // The 44 equals the bottom margin of the loading and error layers, which keeps their contents
    // clear of this band; change them together.
    title->setMinimumHeight(44);
    captionLayout->addWidget(title);
}

// Runs from the tile's constructor; the flag lets the first tile register the builder and makes
// later calls return.
void registerHomeTileStyle()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TStyleRegistry::Register(QStringLiteral("btntileblack"), buildHomeTile);
}

} // namespace

// ---------------------------------------------------------------------------

TAniIndicator::TAniIndicator(QWidget* parent) : QWidget(parent), fTimer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fTimer->setInterval(40);
    // A step of 12 degrees per 40 ms makes a full turn in 30 steps, or 1.2 seconds.
    connect(fTimer, &QTimer::timeout, this, [this] {
        fAngle = (fAngle + 12) % 360;
        update();
    });
}

bool TAniIndicator::isAnimating() const
{
    return fTimer->isActive();
}

void TAniIndicator::setAnimating(bool on)
{
    if (on)
        fTimer->start();
    else
        fTimer->stop();
}

void TAniIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At the 44 pixels set by the tile the pen is 4.4 wide; below 30 pixels the minimum of 3
    // applies. Insetting by the pen width keeps the stroke inside the widget.
    const double pen = std::max(3.0, width() / 10.0);
    const QRectF r = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    QColor track = palette().color(QPalette::WindowText);
    track.setAlphaF(0.15);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(r);
    painter.setPen(QPen(palette().color(QPalette::Highlight), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so the
    // minus sign makes the arc turn clockwise: fAngle 90 starts it at -1440, six o'clock.
    painter.drawArc(r, -fAngle * 16, 100 * 16);
}

// ---------------------------------------------------------------------------

THomeButton::THomeButton(IMainFrame* main, TSvgDocument placeholder, QWidget* parent)
    : TTileButton(std::move(placeholder), QString(), parent), fMain(main)
{
    // The builder has to be known under its name before the lookup asks for it.
    registerHomeTileStyle();
    SetStyleLookup(QStringLiteral("btntileblack"));
    // Matches the initial mode pvm_hidden, for which setVisibilityMode would return early.
    hide();
}

void THomeButton::ApplyStyle()
{
    TTileButton::ApplyStyle();
    fDrawLayout = findPart<TStyledPaintPart>(QStringLiteral("drawlayout"));
    fLoadingLayout = findPart<QWidget>(QStringLiteral("layoutloading"));
    fErrorLayout = findPart<QWidget>(QStringLiteral("layouterror"));
    fLoadingAni = findPart<TAniIndicator>(QStringLiteral("aniloading"));
    if (auto* loading = findPart<QLabel>(QStringLiteral("textloading")))
        loading->setText(ltxtLoading.Text());
    if (auto* error = findPart<QLabel>(QStringLiteral("texterror")))
        error->setText(ltxtLoadError.Text());
    if (fDrawLayout)
        fDrawLayout->SetPaintHandler([this](QPainter& painter, const QRectF& rect) { paintPicture(painter, rect); });
    // New parts know nothing of the mode or picture set earlier, so both are applied again.
    applyVisibility();
    updateImage();
}

void THomeButton::FreeStyle()
{
    TTileButton::FreeStyle();
    // Cleared pointers make the setters skip the parts until ApplyStyle finds new ones.
    fDrawLayout = nullptr;
    fLoadingLayout = nullptr;
    fErrorLayout = nullptr;
    fLoadingAni = nullptr;
}

void THomeButton::updateImage()
{
    // The base goes first so that the visibility chosen below has the last word.
    TTileButton::updateImage();
    // With a picture the draw part shows it and the placeholder goes.
    if (fSVGImage)
        fSVGImage->setVisible(fHomeImg == nullptr && fSVGImage->Document() != nullptr);
    if (fDrawLayout) {
        fDrawLayout->setVisible(fHomeImg != nullptr);
        fDrawLayout->update();
    }
}

void THomeButton::setResId(const QString& name)
{
    // A name whose picture failed to load is kept as well, so setting it again does not retry.
    if (name == fResId)
        return;
    fResId = name;
    fHomeImg = nullptr;
    fFull = QImage();
    // The paint compares sizes alone; an old scaled copy would be drawn for a new picture fitting
    // to the same size.
    fScaled = QImage();
    try {
        if (fMain != nullptr && !name.isEmpty())
            fHomeImg = fMain->GetResImg(name, QStringLiteral("jpg"));
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("THomeButton.sethomeId"), &e);
        fHomeImg = nullptr;
    }
    updateImage();
}

void THomeButton::setVisibilityMode(TProductVisibilityMode mode)
{
    if (mode == fVisibilityMode)
        return;
    fVisibilityMode = mode;
    applyVisibility();
}

void THomeButton::applyVisibility()
{
    const bool loading = fVisibilityMode == pvm_loading;
    if (fLoadingLayout)
        fLoadingLayout->setVisible(loading);
    if (fLoadingAni)
        fLoadingAni->setAnimating(loading);
    if (fErrorLayout)
        fErrorLayout->setVisible(fVisibilityMode == pvm_error);
    // The tile is hidden here but not shown for the other modes; showing it is left to the tile's
    // user.
    if (fVisibilityMode == pvm_hidden)
        hide();
}

// The picture fitted into the draw part, centred, on the tile's rounded
// shape. It is read once and scaled again only when the part's size changes.
void THomeButton::paintPicture(QPainter& painter, const QRectF& rect)
{
    if (fHomeImg == nullptr || rect.isEmpty())
        return;
    try {
        const QSize target(int(std::lround(rect.width())), int(std::lround(rect.height())));
        // Loading waits for the first paint. If it yields nothing, fFull stays null and the next
        // paint tries again.
        if (fFull.isNull())
            fHomeImg->LoadBitmap(fFull, 0, 0, obm_sizeMax);
        if (fFull.isNull())
            return;
        // A 1200 x 800 picture in a 300 x 300 part becomes 300 x 200 and is drawn 50 pixels down.
        const QSize fitted = fFull.size().scaled(target, Qt::KeepAspectRatio);
        if (fScaled.size() != fitted)
            fScaled = fFull.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainterPath shape;
        shape.addRoundedRect(rect, TileRadius, TileRadius);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(shape);
        const QPointF topLeft(rect.x() + (rect.width() - fScaled.width()) / 2.0,
                              rect.y() + (rect.height() - fScaled.height()) / 2.0);
        painter.setOpacity(1.0);
        painter.drawImage(topLeft, fScaled);
    } catch (const std::exception& e) {
        // Qt does not support exceptions leaving an event handler, so a failed load ends in the
        // trace.
        errorTrace(QStringLiteral("THomeButton.layoutHomeButtonPaint"), &e);
    }
}
