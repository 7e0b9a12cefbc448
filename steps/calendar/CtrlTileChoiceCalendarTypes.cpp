/*
 * Lets the customer pick a year or a monthly calendar and paints the picture tiles for that
 * choice. The step makes the tiles in buildButtonList; a click ends in choose, which records the
 * kind before it changes the workflow and moves on. A tile asks the bitmap cache for its picture
 * while painting, draws an example calendar as long as there is none, and repaints when
 * OnOrderBitmapLoaded is called. The drawing part belongs to the current style, so its pointer is
 * set in ApplyStyle, dropped in FreeStyle and checked for null before use.
 */
#include "steps/calendar/CtrlTileChoiceCalendarTypes.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/sources/DataSourceImg.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/images/OrderImageBase.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/paging/CtrlProductSizeBase.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "widgets/styled/StyledControl.h"

#include <QLabel>
#include <QPainter>

// The picture tile style of the product choices (picture, then caption lines).
void registerPictureTileStyles();

TCalTypeButton::TCalTypeButton(TCalendarType kind, IMainFrame* main, QWidget* parent)
    : TProductButton(nullptr, parent), fKind(kind), fMain(main)
{
    // Resources in a static library need this explicit call, since nothing else there makes the
    // linker keep their registration.
    Q_INIT_RESOURCE(steps_calendar);
    registerPictureTileStyles();
    SetStyleLookup(QStringLiteral("productpicturetile"));
    setDescriptionAlign(Qt::AlignLeft | Qt::AlignVCenter);
}

TCalTypeButton::~TCalTypeButton()
{
    // The paint handler captures this, so it is taken off before the base classes go and a late
    // paint cannot reach a half-destroyed tile.
    if (fDrawLayout)
        fDrawLayout->SetPaintHandler({});
    // An exception leaving a destructor would end the program, so a failure of the cache is only
    // traced.
    try {
        if (fMain)
            fMain->BitmapCacheCtrlDestroyed(this);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCalTypeButton.Destroy"), &e);
    }
}

void TCalTypeButton::setResId(const QString& name)
{
    // The name is stored before the picture is fetched, so setting the same name again returns
    // here even when the fetch failed; only a different name starts another one.
    if (name == fResId)
        return;
    fResId = name;
    // Cleared first, so that an empty name, a missing main window or an exception leaves no
    // picture of the former name behind.
    fImg = nullptr;
    try {
        if (fMain && !name.isEmpty())
            fImg = fMain->GetResImg(name, QStringLiteral("jpg"));
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCalTypeButton.setResId"), &e);
        fImg = nullptr;
    }
    if (fDrawLayout)
        fDrawLayout->update();
}

void TCalTypeButton::ApplyStyle()
{
    // The base goes first because the description label and the drawing part used below come with
    // the style it applies.
    TProductButton::ApplyStyle();
    // Two lines for every description, so that the pictures and names of
    // the tiles side by side stay level whatever the length of the text.
    if (fTTextDescription)
        fTTextDescription->setMinimumHeight(fTTextDescription->fontMetrics().lineSpacing() * 2);
    fDrawLayout = findPart<TStyledPaintPart>(QStringLiteral("drawlayout"));
    if (fDrawLayout)
        fDrawLayout->SetPaintHandler([this](QPainter& painter, const QRectF& rect) {
            guarded("TCalTypeButton.layouTCalTypeButtonPaint", [&] { layoutCalTypeButtonPaint(painter, rect); });
        });
}

void TCalTypeButton::FreeStyle()
{
    // The handler must come off while the part still exists; after the base call the pointer could
    // refer to a freed part.
    if (fDrawLayout)
        fDrawLayout->SetPaintHandler({});
    fDrawLayout = nullptr;
    TProductButton::FreeStyle();
}

void TCalTypeButton::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    // The bitmap passed in is not kept: the repaint asks the cache again and then finds it loaded.
    if (fDrawLayout)
        fDrawLayout->update();
}

void TCalTypeButton::layoutCalTypeButtonPaint(QPainter& painter, const QRectF& rect)
{
    QImage image;
    // Areas under 4 pixels either way request no bitmap and go straight to the drawn example.
    if (fImg && fMain && rect.width() >= 4 && rect.height() >= 4) {
        // Only the proportions of 800 x 650 count, and only until the real image size is known. In
        // an area of 400 x 300 they scale to about 369 x 300, which is the size then asked of the
        // cache.
        QSizeF fitted = QSizeF(800, 650);
        if (fImg->GetIsImageSizeReady())
            fitted = QSizeF(fImg->GetImageSize());
        fitted.scale(rect.size(), Qt::KeepAspectRatio);
        IWorkflowDataSourcePtr source = WorkflowDataSourceOf(fMain);
        TThreadTaskQueueBase* queue = source ? source->getBitmapTaskQueue() : nullptr;
        // Start and end of use bracket the request, and the image is taken out between them,
        // before the tile reports that it has finished with the cache.
        fMain->BitmapCacheCtrlStartUse(this);
        std::shared_ptr<IOrderBitmap> bmp =
            fMain->BitmapCache(fImg, int(std::lround(fitted.width())), int(std::lround(fitted.height())), obm_sizeMax);
        // Without a task queue the last argument is true, so the picture is built at once instead
        // of in the background.
        if (bmp && bmp->IsBitmapLoaded(queue, this, queue == nullptr))
            if (std::shared_ptr<IOrderBitmap2D> bitmap = bmp->Bitmap(); bitmap && bitmap->Data())
                image = bitmap->Data()->Image();
        fMain->BitmapCacheCtrlEndUse(this, false);
    }
    // Reached for a missing picture, a tiny area and a bitmap still loading alike, so the tile is
    // not left blank.
    if (image.isNull()) {
        paintCalendarExample(painter, rect, fKind);
        return;
    }
    // At its own size, centred, at full opacity.
    painter.setOpacity(1.0);
    // No scaling is needed, because the bitmap was requested at the fitted size.
    painter.drawImage(QPointF(rect.center().x() - image.width() / 2.0, rect.center().y() - image.height() / 2.0), image);
}

void TCalTypeButton::paintCalendarExample(QPainter& painter, const QRectF& area, TCalendarType kind)
{
    // A sheet in the proportions of the kind (a portrait wall calendar, a
    // landscape year planner), the photograph on its upper part and the
    // month grids below it.
    const bool monthly = kind == TCalendarType::ct_month;
    // Only the ratio matters, as the size is scaled to 94 % of the area. A year planner in 200 x
    // 100 is fitted into 188 x 94 and becomes about 133 x 94.
    QSizeF size = monthly ? QSizeF(210, 297) : QSizeF(297, 210);
    size.scale(area.size() * 0.94, Qt::KeepAspectRatio);
    const QRectF sheet(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                       size.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    // A soft shadow: three faint layers, shifted down by 3, 2 and 1 pixels, overlap and so darken
    // towards the sheet that is painted over them.
    for (int i = 3; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawRoundedRect(sheet.translated(0, i), 2 + i, 2 + i);
    }
    painter.fillRect(sheet, Qt::white);
    const double m = sheet.width() * 0.05;
    const QRectF photo(sheet.left() + m, sheet.top() + m, sheet.width() - 2 * m, sheet.height() * (monthly ? 0.52 : 0.4));
    const QImage& picture = TProductSizeButton::SamplePicture();
    // Crops the sample to the photo's proportions instead of distorting it. For a 300 x 200
    // picture and a square photo the source is the middle 200 x 200, starting at x = 50.
    if (!picture.isNull()) {
        QSizeF source = photo.size();
        source.scale(picture.size(), Qt::KeepAspectRatio);
        painter.drawImage(photo, picture,
                          QRectF((picture.width() - source.width()) / 2, (picture.height() - source.height()) / 2,
                                 source.width(), source.height()));
    }
    // What remains below the photo, less one margin above the grids and one below them.
    const QRectF grids(photo.left(), photo.bottom() + m, photo.width(), sheet.bottom() - m - photo.bottom() - m);
    const int cols = monthly ? 1 : 6;
    const int rows = monthly ? 1 : 2;
    const double gap = m * 0.6;
    // Gaps lie only between the columns, so six columns share the width left by five gaps; the
    // rows work the same way.
    const double gw = (grids.width() - (cols - 1) * gap) / cols;
    const double gh = (grids.height() - (rows - 1) * gap) / rows;
    painter.setBrush(QColor(0x9A, 0xA3, 0xAF));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const QRectF month(grids.left() + c * (gw + gap), grids.top() + r * (gh + gap), gw, gh);
            // Five weeks of seven days.
            const double dw = month.width() / 7;
            // Six bands per month: the first holds the header bar, the other five the weeks. The
            // dots sit at mid-band, from 1.5 bands down for the first week to 5.5 for the last.
            const double dh = month.height() / 6;
            painter.fillRect(QRectF(month.left(), month.top(), month.width(), dh * 0.6), QColor(0x3B, 0x82, 0xF6));
            for (int w = 0; w < 5; ++w)
                for (int d = 0; d < 7; ++d) {
                    // At least one pixel across, so the days do not vanish in a small tile.
                    const double s = std::max(1.0, std::min(dw, dh) * 0.35);
                    painter.drawEllipse(QPointF(month.left() + dw * (d + 0.5), month.top() + dh * (w + 1.5)), s / 2, s / 2);
                }
        }
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(sheet);
}

// ---- step ---------------------------------------------------------------------

TCtrlTileChoiceCalendarTypes::TCtrlTileChoiceCalendarTypes(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlProductChoiceBase(mainFrame, tabItem)
{
    fGrid.buttonWidthMax = 420;
}

void TCtrlTileChoiceCalendarTypes::OnOpen(IMainFrame* mainFrame)
{
    TCtrlProductChoiceBase::OnOpen(mainFrame);
    setPageTitle(ltxtChooseACalendar.Text());
}

void TCtrlTileChoiceCalendarTypes::OnGetTopBarTitle(QString& text)
{
    text = ltxtChooseACalendar.Text();
}

void TCtrlTileChoiceCalendarTypes::buildButtonList()
{
    auto calendar = WorkflowDataCalendar(fMain);
    struct Row {
        TCalendarType kind;
        const char* name;
        const TLangText* text;
        const TLangText* description;
        const char* resId;
        bool shown;
    };
    // The row order is the tile order. Whether a kind is shown is decided here, from the product
    // counts at the time the list is built.
    const Row rows[] = {
        {TCalendarType::ct_year, "ButtonCalendarTypesYear", &ltxtSinglePageCalendars,
         &ltxtPerfectForPlanningAndTheOffice, "calendaryear", calendar->annualCalendarProductCount() > 0},
        {TCalendarType::ct_month, "ButtonCalendarTypesMonth", &ltxtPagePerMonthCalendars,
         &ltxtMakeAUniqueGiftAndBrightenEveryMonth, "calendarmonth", calendar->monthlyCalendarProductCount() > 0},
    };
    for (const Row& row : rows) {
        auto* tile = new TCalTypeButton(row.kind, fMain, fLayoutContainer);
        tile->hide();
        tile->setObjectName(QLatin1String(row.name));
        tile->setText(row.text->Text());
        tile->setDescription(row.description->Text());
        tile->setResId(QLatin1String(row.resId));
        if (!row.shown) {
            // Not offered: the tile stays hidden and out of the grid.
            tile->deleteLater();
            continue;
        }
        if (row.kind == TCalendarType::ct_year)
            connect(tile, &TFloatingButtonImage::clicked, this,
                    [this] { guarded("TCtrlTileChoiceCalendarTypes.buttonYearClick", [this] { buttonYearClick(); }); });
        else
            connect(tile, &TFloatingButtonImage::clicked, this,
                    [this] { guarded("TCtrlTileChoiceCalendarTypes.buttonMonthClick", [this] { buttonMonthClick(); }); });
        fButtonList.push_back(tile);
    }
    // Design size 800 x 650.
    fGrid.buttonWidth = 400;
    // Half the design size, so a tile keeps the 800 x 650 proportions.
    fGrid.buttonHeight = 325;
    if (fMain->QDRdesign() == qdrd_mobile) {
        fGrid.buttonWidthMax = 300;
        fGrid.btnPerRowMax = 1;
    }
}

void TCtrlTileChoiceCalendarTypes::choose(TCalendarType kind)
{
    // The step change comes last, so the size step opens with the kind and the workflow already
    // set.
    WorkflowDataCalendar(fMain)->setCalType(kind);
    fMain->setWorkflowType(kind == TCalendarType::ct_month ? TWorkflowCalendarMonthly : TWorkflowCalendarAnnual);
    fMain->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlProductSizeCalendar")), true);
}

void TCtrlTileChoiceCalendarTypes::buttonYearClick()
{
    choose(TCalendarType::ct_year);
}

void TCtrlTileChoiceCalendarTypes::buttonMonthClick()
{
    choose(TCalendarType::ct_month);
}
