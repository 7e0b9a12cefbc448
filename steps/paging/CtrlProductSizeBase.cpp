/*
 * Builds, places and paints the tiles of the product size steps. The step creates a page for the
 * scroll box; when resized, the page turns the sizes of its tiles into rectangles, either to scale
 * with an optional phone beside them or in equal-handed slots, and gives each tile its place and
 * picture width. The tile then paints a sample photograph cropped to that picture's shape above
 * its captions. Styles and the image resource are registered once, when first needed.
 */
#include "steps/paging/CtrlProductSizeBase.h"

#include "foundation/core/Guard.h"
#include "widgets/styled/StyledControl.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

// Stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside a namespace.
static void initSizeResources()
{
    // The sample photograph is the prints tile's picture of the home step.
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(steps_home);
}

namespace {

// A phone, front view, in the proportions 58 : 123.
const char* PhoneSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 58 123">
<rect x="1" y="1" width="56" height="121" rx="8" fill="#2B2D31" stroke="#17181A" stroke-width="1.5"/>
<rect x="4" y="16" width="50" height="89" rx="1.5" fill="#5E7FA8"/>
<path d="M4 80 L20 62 L30 72 L38 64 L54 80 L54 105 L4 105 Z" fill="#41597A"/>
<circle cx="42" cy="32" r="5" fill="#D9E3EF"/>
<rect x="22" y="7" width="14" height="2.4" rx="1.2" fill="#54575D"/>
<circle cx="29" cy="113" r="5" fill="none" stroke="#54575D" stroke-width="1.6"/>
</svg>)";

void registerSizeStyles()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The four styles share one structure and differ in name only, so a single builder serves them
    // all.
    for (const char* style :
         {"productsizeprint", "productsizecard", "productsizecalendarmonthly", "productsizecalendarannual"})
        TStyleRegistry::Register(QLatin1String(style), [](QWidget* root) {
            // The size label, the prefix line, a description and the price.
            productTileBuild(root, QStringLiteral("layouttext"), {"text", "textPrefix2", "description", "pricetext"});
        });
}

} // namespace

// Builds a picture area above a block of captions. The object names matter: ApplyStyle finds the
// paint part by "drawlayout".
void productTileBuild(QWidget* root, const QString& captionsName, std::initializer_list<const char*> captions)
{
    auto* frame = new QWidget(root);
    frame->setObjectName(QStringLiteral("background"));
    auto* outer = new QVBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* resize = new QWidget(frame);
    resize->setObjectName(QStringLiteral("layoutresize"));
    auto* resizeLayout = new QVBoxLayout(resize);
    resizeLayout->setContentsMargins(0, 0, 0, 0);
    auto* draw = new TStyledPaintPart(resize);
    draw->setObjectName(QStringLiteral("drawlayout"));
    draw->setAttribute(Qt::WA_TransparentForMouseEvents);
    resizeLayout->addWidget(draw);
    // The stretch of 1 against 0 for the captions gives the picture all the height that the
    // captions leave.
    layout->addWidget(resize, 1);
    auto* text = new QWidget(frame);
    text->setObjectName(captionsName);
    auto* textLayout = new QVBoxLayout(text);
    textLayout->setContentsMargins(0, 8, 0, 0);
    textLayout->setSpacing(2);
    for (const char* name : captions) {
        auto* label = new QLabel(text);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A hidden label takes no room in the layout, so captions that are not shown leave no gap.
        label->hide();
        textLayout->addWidget(label);
    }
    layout->addWidget(text, 0);
}

// ---- tile -------------------------------------------------------------------

TProductSizeButton::TProductSizeButton(const QString& styleName, QWidget* parent)
    : TCtrlPagingTileChoiceButton(nullptr, QString(), parent)
{
    // Resources and styles must be registered before SetStyleLookup names one of them.
    initSizeResources();
    registerSizeStyles();
    SetStyleLookup(styleName);
}

const QImage& TProductSizeButton::SamplePicture()
{
    // Must come before the static below: the image is loaded just once, so a load without the
    // resource would stay null for good.
    initSizeResources();
    static const QImage picture(QStringLiteral(":/res/home_prints"));
    return picture;
}

void TProductSizeButton::setPrefix(const QString& prefix)
{
    fPrefix = prefix;
}

// Sets how wide the picture is within a tile that may be wider. Without an applied style the value
// is just kept for the first painting; 0 means the full width.
void TProductSizeButton::setPictureWidth(double width)
{
    fPictureWidth = width;
    if (fDrawLayout)
        fDrawLayout->update();
}

void TProductSizeButton::ApplyStyle()
{
    TCtrlPagingTileChoiceButton::ApplyStyle();
    // Looked up anew each time, as FreeStyle drops the pointer together with the old parts.
    fDrawLayout = findPart<TStyledPaintPart>(QStringLiteral("drawlayout"));
    if (fDrawLayout)
        fDrawLayout->SetPaintHandler([this](QPainter& painter, const QRectF& rect) {
            guarded("TProductSizeButton.Paint", [&] { paintPicture(painter, rect); });
        });
}

void TProductSizeButton::FreeStyle()
{
    // Dropped before the base frees the parts, so that setPictureWidth cannot reach a deleted one.
    fDrawLayout = nullptr;
    TCtrlPagingTileChoiceButton::FreeStyle();
}

void TProductSizeButton::paintPicture(QPainter& painter, const QRectF& area)
{
    QRectF rect = area;
    // Centres a narrower picture: 100 in an area 170 wide starts 35 from the left.
    if (fPictureWidth > 0 && fPictureWidth < area.width())
        rect = QRectF(area.left() + (area.width() - fPictureWidth) / 2, area.top(), fPictureWidth, area.height());
    // One pixel is kept free on each side for the outline; what is then smaller than 2 pixels is
    // not painted.
    rect = rect.adjusted(1, 1, -1, -1);
    if (rect.width() < 2 || rect.height() < 2)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A soft shadow under the print.
    for (int i = 3; i >= 1; --i) {
        // Three faint layers, moved down by 3, 2 and 1 pixels, overlap and so grow darker towards
        // the print.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawRoundedRect(rect.translated(0, i), 2 + i, 2 + i);
    }
    const QImage& picture = SamplePicture();
    if (!picture.isNull()) {
        // The photograph cut to the size's proportions, from its centre.
        QSizeF source = rect.size();
        // Finds the largest cut of the photograph that has the rectangle's proportions. For a 300
        // by 200 photograph and a square tile it is 200 by 200, starting at x = 50, so nothing is
        // stretched.
        source.scale(picture.size(), Qt::KeepAspectRatio);
        const QRectF from((picture.width() - source.width()) / 2, (picture.height() - source.height()) / 2,
                          source.width(), source.height());
        painter.drawImage(rect, picture, from);
    } else {
        painter.fillRect(rect, QColor(0xD9, 0xE3, 0xEF));
    }
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}

// ---- page -------------------------------------------------------------------

TProductSizePage::TProductSizePage(TCtrlPagingTileChoiceScrollBox* scrollBox, int pageNo)
    : TCtrlPagingTileChoicePage(scrollBox, pageNo)
{
}

// Asks for the layout that suits the scroll box and applies it to the phone and the tiles. Without
// a size, or with a step of another kind, it does nothing.
void TProductSizePage::choiceListResize()
{
    auto* ctrl = dynamic_cast<TCtrlProductSizeBase*>(fScrollBox->Ctrl());
    if (ctrl == nullptr || width() <= 0 || height() <= 0)
        return;
    const std::vector<TCtrlPagingTileChoiceButton*> buttons = pageButtons();
    const double e = ctrl->BtnExternalHeight();
    std::vector<QSize> sizes;
    // Filled in the order of the buttons, because the resulting rectangles are matched to them by
    // index.
    for (TCtrlPagingTileChoiceButton* button : buttons)
        sizes.emplace_back(button->fX, button->fY);
    const bool toScale = fbScaledProducts && !fbVertScroll;
    const TSizePageLayout layout = toScale
                                       ? sizePageLayoutToScale(size(), fScrollBox->ItemPerPage(), e, sizes,
                                                               ctrl->sizePagePhone())
                                       : sizePageLayoutSlots(size(), fScrollBox->ItemPerPage(), e, sizes);
    if (toScale && !layout.phone.isEmpty()) {
        // The phone is created when a layout first has room for it, then kept and merely shown or
        // hidden.
        if (fSvgImageIphone5 == nullptr) {
            fSvgImageIphone5 = new TSvgImagePart(this);
            fSvgImageIphone5->setObjectName(QStringLiteral("SvgImageIphone5"));
            fSvgImageIphone5->SetDocument(TCtrlProductSizeBase::svgDocAppleIphone5());
        }
        fSvgImageIphone5->setGeometry(layout.phone.toRect());
        fSvgImageIphone5->show();
    } else if (fSvgImageIphone5 != nullptr) {
        fSvgImageIphone5->hide();
    }
    // The caption may be wider than a small size: the tile spreads around
    // its picture into the gaps.
    const double gap = toScale ? SizePageGap : SizePageGapMobile;
    for (size_t i = 0; i < buttons.size() && i < layout.tiles.size(); ++i) {
        TCtrlPagingTileChoiceButton* button = buttons[i];
        // Layout rectangles are relative to the page, but the tiles are children of the content.
        // On a page at x = 900, a tile at 20 goes to 920.
        QRectF r = layout.tiles[i].translated(pos());
        // Taken before the tile is widened, so the picture keeps its true scale.
        double pictureWidth = r.width();
        if (toScale) {
            // Widens up to 170 but never shrinks. If the gap were 40, a width of 100 would become
            // 136, 160 would become 170, and 200 would stay. Neighbours one gap apart keep at
            // least 4 pixels between them.
            const double wide = std::max(r.width(), std::min(r.width() + gap - 4, 170.0));
            r.adjust(-(wide - r.width()) / 2, 0, (wide - r.width()) / 2, 0);
        } else {
            button->setTextAndDescMinWidth(width());
        }
        if (auto* sizeButton = dynamic_cast<TProductSizeButton*>(button))
            sizeButton->setPictureWidth(pictureWidth);
        button->setGeometry(int(std::lround(r.x())), int(std::lround(r.y())), int(std::lround(r.width())),
                            int(std::lround(r.height())));
        // Lifts the tile above the page and its phone; show is needed because moving the tile into
        // the content hid it.
        button->raise();
        button->show();
    }
}

// ---- step ---------------------------------------------------------------------

TSvgDocument TCtrlProductSizeBase::svgDocAppleIphone5()
{
    // Parsed once and shared by the pages that show the phone.
    static TSvgDocument document = TFloatingButtonImage::SvgFromData(QByteArray(PhoneSvg));
    return document;
}

TCtrlPagingTileChoicePage* TCtrlProductSizeBase::onCreatePage(TCtrlPagingTileChoiceScrollBox* scrollBox, int pageNo)
{
    // The page makes itself a child of the scroll box's content, and makePageList disposes of it
    // at the next rebuild.
    return new TProductSizePage(scrollBox, pageNo);
}
