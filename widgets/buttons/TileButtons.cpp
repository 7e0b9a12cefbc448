/*
 * Draws SVG pictures and runs the image buttons built on them, from the widget tree of each
 * built-in style to the click. A builder gives its child widgets object names; ApplyStyle finds
 * the parts by those names and keeps pointers to them, and FreeStyle clears the pointers again.
 * Setters store their value in a field and touch a part only when it exists, so a button can be
 * filled before it has a style; ApplyStyle then copies the fields into the parts. A click needs a
 * left press and a release inside the button, with its place in the window unchanged between them.
 */
#include "widgets/buttons/TileButtons.h"

#include "foundation/core/Guard.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------

TSvgImagePart::TSvgImagePart(QWidget* parent) : QWidget(parent)
{
    // Mouse events pass through the picture to the widgets behind it, so a press on it still
    // reaches the button's handlers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TSvgImagePart::SetDocument(TSvgDocument document)
{
    fDocument = std::move(document);
    update();
}

void TSvgImagePart::SetRotationAngle(int degrees)
{
    fRotation = degrees;
    update();
}

void TSvgImagePart::paintEvent(QPaintEvent*)
{
    if (!fDocument || !fDocument->isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF size = fDocument->defaultSize();
    // A document without a size of its own is drawn over the whole widget.
    if (size.isEmpty())
        size = QSizeF(this->size());
    // Example: a 24 x 24 document in a 200 x 120 widget becomes 120 x 120.
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    // The origin goes to the widget's centre before the rotation, so the picture turns about its
    // own middle; the target rectangle therefore starts at minus half its size.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(fRotation);
    fDocument->render(&painter, QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
}

// ---------------------------------------------------------------------------
// The built-in button styles: geometry here, colours in ButtonStyleSheet.

namespace {

// Plain text format shows markup characters literally. The label starts hidden and is shown once
// it has content, so an empty text takes no room in the layout.
QLabel* textPart(const QString& name, QWidget* parent, bool wrap)
{
    auto* text = new QLabel(parent);
    text->setObjectName(name);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    text->setWordWrap(wrap);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->hide();
    return text;
}

TSvgImagePart* imagePartIn(QWidget* parent)
{
    auto* image = new TSvgImagePart(parent);
    image->setObjectName(QStringLiteral("image"));
    // TSvgImagePart gives no size hint, so this minimum keeps a layout from squeezing the picture
    // away.
    image->setMinimumSize(16, 16);
    return image;
}

// A dark pill with a small picture and its text beside it.
void buildFloating(QWidget* root)
{
    // The frame, not root, carries the name the style sheet selects for the fill; root's layout
    // has no margins, so the frame covers the whole button.
    auto* frame = new QWidget(root);
    frame->setObjectName(QStringLiteral("background"));
    auto* outer = new QHBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QHBoxLayout(frame);
    // Height: 6 + 22 + 6 gives 34, which fits the 35 set in the constructor.
    layout->setContentsMargins(10, 6, 12, 6);
    layout->setSpacing(6);
    TSvgImagePart* image = imagePartIn(frame);
    image->setFixedSize(22, 22);
    layout->addWidget(image);
    QLabel* text = textPart(QStringLiteral("text"), frame, false);
    layout->addWidget(text, 1);
}

// A card: the picture in the resizable area on top, then title,
// description and price. lines: how many lines the description may take.
void buildTile(QWidget* root, int margin, int descriptionLines)
{
    auto* frame = new QWidget(root);
    frame->setObjectName(QStringLiteral("background"));
    auto* outer = new QVBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    // No side margins here: the picture's area brings its own, and the texts get theirs from
    // applyMargins.
    layout->setContentsMargins(0, margin, 0, margin);
    layout->setSpacing(4);
    auto* resize = new QWidget(frame);
    resize->setObjectName(QStringLiteral("layoutresize"));
    auto* resizeLayout = new QVBoxLayout(resize);
    resizeLayout->setContentsMargins(margin, 0, margin, 0);
    resizeLayout->addWidget(imagePartIn(resize));
    // Only this area has a stretch, so it takes the height the texts leave and grows when one of
    // them is hidden.
    layout->addWidget(resize, 1);
    layout->addWidget(textPart(QStringLiteral("text"), frame, false));
    QLabel* description = textPart(QStringLiteral("description"), frame, true);
    description->setMaximumHeight(descriptionLines * 18);
    layout->addWidget(description);
    layout->addWidget(textPart(QStringLiteral("pricetext"), frame, false));
}

// Called by each button's constructor; the flag lets only the first call register. A plain bool is
// enough, as widgets belong to the GUI thread.
void registerButtonStyles()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TStyleRegistry::Register(QStringLiteral("btnfloatingblackimage"), buildFloating);
    TStyleRegistry::Register(QStringLiteral("btntilewhite"), [](QWidget* root) { buildTile(root, 14, 2); });
    TStyleRegistry::Register(QStringLiteral("btnimage"), [](QWidget* root) { buildTile(root, 10, 2); });
    TStyleRegistry::Register(QStringLiteral("btnImageTxt3line"), [](QWidget* root) { buildTile(root, 10, 3); });
}

} // namespace

// The selectors rely on the style names registered above and on the object names set by the
// builders, so a rename must be made in both places.
QString TFloatingButtonImage::ButtonStyleSheet()
{
    return QStringLiteral(R"(
*[styleLookup="btnfloatingblackimage"] #background { background: #202124; border-radius: 17px; }
*[styleLookup="btnfloatingblackimage"] #text { color: #FFFFFF; font-size: 14px; font-weight: 600; }
*[styleLookup="btntilewhite"] #background, *[styleLookup="btnimage"] #background,
*[styleLookup="btnImageTxt3line"] #background {
    background: #FFFFFF; border: 1px solid #E3E3DE; border-radius: 16px; }
*[styleLookup="btntilewhite"] #text { color: #202124; font-size: 18px; font-weight: 600; }
*[styleLookup="btnimage"] #text, *[styleLookup="btnImageTxt3line"] #text {
    color: #202124; font-size: 15px; font-weight: 600; }
#description { color: #5F6368; font-size: 13px; }
#pricetext { color: #2F6FEB; font-size: 14px; font-weight: 600; }
)");
}

TSvgDocument TFloatingButtonImage::SvgFromData(const QByteArray& data)
{
    auto renderer = std::make_shared<QSvgRenderer>(data);
    // Null instead of an invalid renderer lets updateImage choose the default picture by a plain
    // null test.
    return renderer->isValid() ? renderer : nullptr;
}

TSvgDocument TFloatingButtonImage::LoadSvg(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return SvgFromData(file.readAll());
}

// ---------------------------------------------------------------------------

TFloatingButtonImage::TFloatingButtonImage(TSvgDocument defaultImage, const QString& styleName, QWidget* parent)
    : TStyledControl(parent), fDefaultImage(std::move(defaultImage))
{
    // Comes before SetStyleLookup, so that the built-in names are already registered.
    registerButtonStyles();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    resize(150, 35);
    // TTileButton passes an empty name and sets its style in its own constructor: during this one,
    // virtual calls would not reach its overrides.
    if (!styleName.isEmpty())
        SetStyleLookup(styleName);
}

// The top left corner in window coordinates: it changes when a list scrolls the button, but not
// when the whole window moves.
QPointF TFloatingButtonImage::windowOrigin() const
{
    return QPointF(mapTo(window(), QPoint(0, 0)));
}

// A null image brings back the default picture.
void TFloatingButtonImage::setImage(TSvgDocument image)
{
    fImage = std::move(image);
    updateImage();
}

void TFloatingButtonImage::setImageRotation(int degrees)
{
    fImageRotation = degrees;
    updateImage();
}

void TFloatingButtonImage::setText(const QString& text)
{
    if (text == fText)
        return;
    fText = text;
    if (auto* part = findPart<QLabel>(QStringLiteral("text"))) {
        part->setText(text);
        part->setVisible(!text.isEmpty());
    }
    DoTextChanged();
}

void TFloatingButtonImage::ApplyStyle()
{
    fSVGImage = findPart<TSvgImagePart>(QStringLiteral("image"));
    if (fSVGImage)
        fSVGImage->setVisible(true);
    if (auto* part = findPart<QLabel>(QStringLiteral("text"))) {
        part->setText(fText);
        part->setVisible(!fText.isEmpty());
    }
    // Comes last because it settles the picture's visibility: the part is hidden again when there
    // is neither an own nor a default picture.
    updateImage();
}

void TFloatingButtonImage::updateImage()
{
    if (!fSVGImage)
        return;
    fSVGImage->SetDocument(fImage ? fImage : fDefaultImage);
    fSVGImage->setVisible(fSVGImage->Document() != nullptr);
    fSVGImage->SetRotationAngle(fImageRotation);
}

void TFloatingButtonImage::FreeStyle()
{
    // From here on updateImage returns early, and setImage only stores its value.
    fSVGImage = nullptr;
}

void TFloatingButtonImage::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Pressing another button while the left one is held clears the flag, so the left release no
    // longer clicks.
    fPressed = event->button() == Qt::LeftButton;
    fPtClickTop = windowOrigin();
}

void TFloatingButtonImage::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Cleared on every release and before the signal, so one press gives at most one click.
    const bool wasPressed = std::exchange(fPressed, false);
    // A button that scrolled with its list between press and release does not click.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && windowOrigin() == fPtClickTop)
        guarded("TFloatingButtonImage.Click", [this] { emit clicked(); });
}

// ---------------------------------------------------------------------------

TTileButton::TTileButton(TSvgDocument defaultImage, const QString& styleName, QWidget* parent)
    : TFloatingButtonImage(std::move(defaultImage), QString(), parent)
{
    // 250 x 200.
    resize(250, 250 / 5 * 4);
    if (!styleName.isEmpty())
        SetStyleLookup(styleName);
}

void TTileButton::ApplyStyle()
{
    TFloatingButtonImage::ApplyStyle();
    fTLayoutResize = findPart<QWidget>(QStringLiteral("layoutresize"));
    fTTextText = findPart<QLabel>(QStringLiteral("text"));
    if (fTTextText)
        fTTextText->setVisible(!fText.isEmpty());
    fTTextDescription = findPart<QLabel>(QStringLiteral("description"));
    if (fTTextDescription)
        fTTextDescription->setAlignment(fTTextDescriptionAlign | Qt::AlignVCenter);
    fTTextPrice = findPart<QLabel>(QStringLiteral("pricetext"));
    if (fTTextPrice)
        fTTextPrice->setVisible(!fPriceTxt.isEmpty());
    updateDescription();
    updatePriceTxt();
    applyMargins();
    // Told last, so the screen finds the parts filled and their margins set.
    if (fCtrlToResize)
        fCtrlToResize->onTileButtonStyleApplied(this);
}

void TTileButton::FreeStyle()
{
    TFloatingButtonImage::FreeStyle();
    fTTextText = nullptr;
    fTTextDescription = nullptr;
    fTTextPrice = nullptr;
    fTLayoutResize = nullptr;
}

void TTileButton::setDescription(const QString& text)
{
    fDescription = text;
    updateDescription();
}

void TTileButton::setPriceTxt(const QString& text)
{
    fPriceTxt = text;
    updatePriceTxt();
}

void TTileButton::setDescriptionAlign(Qt::Alignment align)
{
    fTTextDescriptionAlign = align;
    // Vertical centring is added here, so callers pass only the horizontal alignment.
    if (fTTextDescription)
        fTTextDescription->setAlignment(align | Qt::AlignVCenter);
}

void TTileButton::updateDescription()
{
    if (!fTTextDescription)
        return;
    fTTextDescription->setText(fDescription);
    fTTextDescription->setVisible(!fDescription.isEmpty());
}

void TTileButton::updatePriceTxt()
{
    if (!fTTextPrice)
        return;
    fTTextPrice->setText(fPriceTxt);
    fTTextPrice->setVisible(!fPriceTxt.isEmpty());
}

void TTileButton::applyMargins()
{
    // A child is clipped to the button, so a negative margin cannot move the
    // text beyond its sides here: it is kept on the part ("textMargin") for
    // a screen that places the texts itself, and the part gets no margin.
    const int m = int(std::lround(fMargins));
    for (QLabel* part : {fTTextText, fTTextDescription, fTTextPrice})
        if (part) {
            part->setProperty("textMargin", fMargins);
            part->setContentsMargins(std::max(0, m), 0, std::max(0, m), 0);
        }
}

void TTileButton::DoTextChanged()
{
    // The same label that setText has just filled, reached through the pointer kept by ApplyStyle.
    if (fTTextText)
        fTTextText->setVisible(!fText.isEmpty());
}

int TTileButton::getExternalHeight() const
{
    if (!fTLayoutResize)
        return 0;
    // Lays the parts out first, so the area's height is current. Example: a button 200 high with
    // an area of 120 gives 80.
    const_cast<TTileButton*>(this)->LayoutParts();
    return int(std::lround(height() - fTLayoutResize->height()));
}

void TTileButton::setTextAndDescMinWidth(double minWidth)
{
    // Half the missing width for each side, as a negative number: width 250 and minWidth 300 give
    // -25, while a button that is wide enough gives 0. The width is read at this moment, so a
    // later resize needs another call.
    const double margin = width() < minWidth ? -(minWidth - width()) / 2 : 0;
    if (margin != fMargins) {
        fMargins = margin;
        applyMargins();
    }
}
