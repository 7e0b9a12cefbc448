#include "widgets/styled/StyledControl.h"

#include <QHash>
#include <QLayout>
#include <QPainter>
#include <QStyle>

#include <mutex>

namespace {

QHash<QString, TStyleBuilder>& registry()
{
    static QHash<QString, TStyleBuilder> styles;
    return styles;
}

void registerBuiltInStyles();

void ensureBuiltIns()
{
    static std::once_flag once;
    std::call_once(once, registerBuiltInStyles);
}

} // namespace

void TStyleRegistry::Register(const QString& styleLookup, TStyleBuilder builder)
{
    ensureBuiltIns();
    registry().insert(styleLookup, std::move(builder));
}

bool TStyleRegistry::IsRegistered(const QString& styleLookup)
{
    ensureBuiltIns();
    return registry().contains(styleLookup);
}

bool TStyleRegistry::Build(const QString& styleLookup, QWidget* root)
{
    ensureBuiltIns();
    auto it = registry().constFind(styleLookup);
    if (it == registry().constEnd())
        return false;
    it.value()(root);
    return true;
}

// ---------------------------------------------------------------------------

TStyledPaintPart::TStyledPaintPart(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
}

void TStyledPaintPart::SetPaintHandler(TPaintHandler handler)
{
    fHandler = std::move(handler);
    update();
}

// The style's background is drawn by Qt before the paint event (the
// widgets are styled backgrounds): drawing it here again would draw a
// translucent background or a rounded border twice, for every picture shown.
void TStyledPaintPart::paintEvent(QPaintEvent*)
{
    if (!fHandler)
        return;
    QPainter painter(this);
    fHandler(painter, QRectF(rect()));
}

// ---------------------------------------------------------------------------

// A styled background: Qt draws the style's background and border before
// the paint event, once.
TStyledControl::TStyledControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
}

TStyledControl::~TStyledControl() = default;

void TStyledControl::SetStyleLookup(const QString& styleLookup)
{
    if (styleLookup == fStyleLookup && fStyleRoot)
        return;
    if (fStyleRoot) {
        FreeStyle();
        delete fStyleRoot;
    }
    fStyleLookup = styleLookup;
    setProperty("styleLookup", styleLookup);
    fStyleRoot = new QWidget(this);
    fStyleRoot->setObjectName(QStringLiteral("styleRoot"));
    fStyleRoot->setGeometry(rect());
    TStyleRegistry::Build(styleLookup, fStyleRoot);
    fStyleRoot->show();
    repolish();
    ApplyStyle();
}

void TStyledControl::repolish()
{
    style()->unpolish(this);
    style()->polish(this);
    if (fStyleRoot) {
        for (QWidget* part : fStyleRoot->findChildren<QWidget*>()) {
            part->style()->unpolish(part);
            part->style()->polish(part);
        }
    }
    update();
}

void TStyledControl::SetTrigger(const char* name, bool value)
{
    const QByteArray key(name);
    auto it = fTriggers.constFind(key);
    if (it != fTriggers.constEnd() && it.value() == value)
        return;
    fTriggers.insert(key, value);
    // A trigger that the control publishes as a read-only property is read
    // from it by the style sheet; the others become dynamic properties.
    if (metaObject()->indexOfProperty(name) < 0)
        setProperty(name, value);
    repolish();
}

bool TStyledControl::Trigger(const char* name) const
{
    return fTriggers.value(QByteArray(name), false);
}

void TStyledControl::LayoutParts()
{
    if (!fStyleRoot)
        return;
    QSize size = this->size();
    if (size.width() <= 0 || size.height() <= 0)
        size = size.expandedTo(QSize(200, 200));
    // A control placed smaller than its parts need (a folder header before
    // its margins were known) is measured at the size its parts need.
    if (QLayout* layout = fStyleRoot->layout())
        size = size.expandedTo(layout->minimumSize());
    fStyleRoot->setGeometry(QRect(QPoint(0, 0), size));
    if (QLayout* layout = fStyleRoot->layout())
        layout->activate();
    for (QLayout* inner : fStyleRoot->findChildren<QLayout*>())
        inner->activate();
}

QMarginsF TStyledControl::MarginsOf(const QWidget* part)
{
    LayoutParts();
    const QRectF outer(fStyleRoot ? fStyleRoot->geometry() : rect());
    const QRectF inner(QPointF(part->mapTo(this, QPoint(0, 0))), QSizeF(part->size()));
    return QMarginsF(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
}

void TStyledControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fStyleRoot)
        fStyleRoot->setGeometry(rect());
}

// ---------------------------------------------------------------------------
// The built-in styles of the list views: geometry here, colours in the style sheet.

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* label(const QString& name, QWidget* parent)
{
    auto* text = new QLabel(parent);
    text->setObjectName(name);
    text->setTextFormat(Qt::PlainText);
    return text;
}

// The file name bar of a picture: its label spans the bar less 4 on each
// side, placed without a layout, so that a control shown for another picture
// takes the new name without measuring it (a layout would ask the text's size
// and lay the control out again, for the same geometry).
class TTitleBar : public QFrame {
public:
    using QFrame::QFrame;
    void SetLabel(QLabel* label)
    {
        fLabel = label;
        placeLabel();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QFrame::resizeEvent(event);
        placeLabel();
    }

private:
    void placeLabel()
    {
        if (fLabel)
            fLabel->setGeometry(rect().adjusted(4, 0, -4, 0));
    }

    QLabel* fLabel = nullptr;
};

// A picture: the content with the file name bar under it and a quantity
// badge; margins of 4 around.
void buildPictureItem(QWidget* root, int margin)
{
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(2);
    auto* content = new TStyledPaintPart(root);
    content->setObjectName(QStringLiteral("content"));
    layout->addWidget(content, 1);
    auto* titleBar = new TTitleBar(root);
    titleBar->setObjectName(QStringLiteral("titlebar"));
    titleBar->setFixedHeight(22);
    QLabel* title = label(QStringLiteral("title"), titleBar);
    title->setAlignment(Qt::AlignCenter);
    titleBar->SetLabel(title);
    layout->addWidget(titleBar);
    auto* qtyBar = new QFrame(content);
    qtyBar->setObjectName(QStringLiteral("qtybar"));
    qtyBar->setGeometry(4, 4, 34, 20);
    auto* qtyLayout = new QHBoxLayout(qtyBar);
    qtyLayout->setContentsMargins(2, 0, 2, 0);
    QLabel* qty = label(QStringLiteral("titleqty"), qtyBar);
    qty->setAlignment(Qt::AlignCenter);
    qtyLayout->addWidget(qty);
    // The check marks of the choose lists and the used mark of the design
    // selection, in the picture's top right corner; hidden until a list shows them.
    auto* corner = new QHBoxLayout(content);
    corner->setContentsMargins(6, 6, 6, 6);
    corner->addStretch(1);
    for (const char* name : {"rectCheckOff", "rectCheckOn"}) {
        QLabel* mark = label(QLatin1String(name), content);
        mark->setFixedSize(26, 26);
        mark->setAlignment(Qt::AlignCenter);
        if (QLatin1String(name) == QLatin1String("rectCheckOn"))
            mark->setText(QStringLiteral("\u2713"));
        mark->hide();
        corner->addWidget(mark, 0, Qt::AlignTop);
    }
}

// A folder header: a separator line above, the title and count in a click
// zone with the select buttons beside it; under the header the "content"
// where the folder's pictures lie, so that its top margin is the header's height.
void buildFolder(QWidget* root, int height, bool expanded, int sideMargin = 0)
{
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(sideMargin, 0, sideMargin, 0);
    layout->setSpacing(0);
    auto* line = new QFrame(root);
    line->setObjectName(QStringLiteral("linesep"));
    line->setFixedHeight(1);
    layout->addWidget(line);
    auto* header = new QWidget(root);
    header->setObjectName(QStringLiteral("header"));
    header->setFixedHeight(height);
    layout->addWidget(header);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 4, 8, 4);
    auto* zone = new QWidget(header);
    zone->setObjectName(QStringLiteral("clickzone"));
    zone->setAttribute(Qt::WA_StyledBackground);
    auto* zoneLayout = new QHBoxLayout(zone);
    zoneLayout->setContentsMargins(0, 0, 0, 0);
    zoneLayout->addWidget(label(QStringLiteral("title"), zone));
    zoneLayout->addWidget(label(QStringLiteral("titleqty"), zone));
    zoneLayout->addStretch(1);
    headerLayout->addWidget(zone, 1);
    // Choose lists show them; hidden otherwise.
    for (const char* name : {"btnSelectAll", "btnSelectNone"}) {
        auto* button = new QPushButton(header);
        button->setObjectName(QLatin1String(name));
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        headerLayout->addWidget(button);
    }
    auto* content = new QWidget(root);
    content->setObjectName(QStringLiteral("content"));
    layout->addWidget(content, 1);
    root->setProperty("folderExpanded", expanded);
}

void registerBuiltInStyles()
{
    auto& styles = registry();
    styles.insert(QStringLiteral("designSelImgUsed"), [](QWidget* root) { buildPictureItem(root, 6); });
    styles.insert(QStringLiteral("chooseImgMobile"), [](QWidget* root) { buildPictureItem(root, 4); });
    styles.insert(QStringLiteral("designSelFolderExpanded"), [](QWidget* root) { buildFolder(root, 44, true); });
    styles.insert(QStringLiteral("designSelFolderCollapsed"), [](QWidget* root) { buildFolder(root, 44, false); });
    styles.insert(QStringLiteral("designSelFolderExpandedMobile"),
                  [](QWidget* root) { buildFolder(root, 40, true); });
    styles.insert(QStringLiteral("designSelFolderCollapsedMobile"),
                  [](QWidget* root) { buildFolder(root, 40, false); });
}

} // namespace

void TStyleRegistry::BuildFolder(QWidget* root, int headerHeight, bool expanded, int sideMargin)
{
    buildFolder(root, headerHeight, expanded, sideMargin);
}

#include <QFile>

static void initWidgetsResources()
{
    Q_INIT_RESOURCE(widgets_styles);
}

QString TStyleRegistry::ListStyleSheet()
{
    initWidgetsResources();
    QFile file(QStringLiteral(":/widgets/ListStyles.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
