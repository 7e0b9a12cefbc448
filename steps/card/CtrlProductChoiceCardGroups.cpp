/*
 * Offers the themes of the current card mode as picture tiles, stores the tapped theme in the card
 * workflow data and moves on to the size step. A tile looks up its picture when its theme id is
 * set and draws it through a paint part that it holds only between ApplyStyle and FreeStyle.
 * Picture and paint part can come in either order, so both paths end in updateImage, which chooses
 * between the picture and the SVG placeholder.
 */
#include "steps/card/CtrlProductChoiceCardGroups.h"

#include "steps/card/CardPreviewPaint.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "service/catalog/TemplatesInfo.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCard.h"
#include "widgets/styled/StyledControl.h"

void registerPictureTileStyles();

// ---- tile -------------------------------------------------------------------

TProductThemeButton::TProductThemeButton(IMainFrame* main, QWidget* parent)
    : TProductButton(TCtrlTileChoiceBase::svgDocMountain(), parent), fMain(main)
{
    registerPictureTileStyles();
    SetStyleLookup(QStringLiteral("productpicturetile"));
}

TProductThemeButton::~TProductThemeButton()
{
    // An exception leaving a destructor would end the program, so it is traced here and goes no
    // further.
    try {
        if (fMain)
            fMain->BitmapCacheCtrlDestroyed(this);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TProductThemeButton.Destroy"), &e);
    }
}

void TProductThemeButton::setThemeId(int id)
{
    if (id == fThemeId)
        return;
    fThemeId = id;
    // Dropped before the lookup, so a failed load cannot leave the previous theme's picture on the
    // tile.
    fThemeImg = nullptr;
    try {
        // The id is padded with zeros to three digits: theme 7 asks for "card007", theme 101 for
        // "card101".
        fThemeImg = fMain->GetResImg(QStringLiteral("card%1").arg(id, 3, 10, QLatin1Char('0')), QStringLiteral("jpg"));
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TProductThemeButton.setThemeId"), &e);
    }
    if (fThemeImg == nullptr) {
        // No picture of the theme was shipped: its first design shows what it is.
        auto card = WorkflowDataCard(fMain);
        const auto templates = card->templatesInfo()->getTplBackgroundFilteredList(nullptr, id, false);
        if (templates && templates->Count() > 0)
            fThemeImg = templates->GetItem(0)->ImgRecto();
    }
    updateImage();
}

void TProductThemeButton::ApplyStyle()
{
    TProductButton::ApplyStyle();
    // The handler reads fThemeImg at paint time, so a theme set later needs a repaint but no new
    // handler.
    fDrawLayout = findPart<TStyledPaintPart>(QStringLiteral("drawlayout"));
    if (fDrawLayout)
        fDrawLayout->SetPaintHandler([this](QPainter& painter, const QRectF& rect) {
            guarded("TProductThemeButton.Paint",
                    [&] { cardPreviewPaint(fMain, this, fThemeImg, painter, rect, 0, 0); });
        });
    updateImage();
}

void TProductThemeButton::FreeStyle()
{
    // Cleared before the base frees the style, so updateImage and OnOrderBitmapLoaded skip the
    // part until ApplyStyle finds it again.
    fDrawLayout = nullptr;
    TProductButton::FreeStyle();
}

void TProductThemeButton::updateImage()
{
    TProductButton::updateImage();
    if (fSVGImage)
        fSVGImage->setVisible(fThemeImg == nullptr);
    if (fDrawLayout) {
        fDrawLayout->setVisible(fThemeImg != nullptr);
        fDrawLayout->update();
    }
}

void TProductThemeButton::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    // The bitmap is not compared with the tile's own picture: every notification repaints the
    // tile.
    if (fDrawLayout)
        fDrawLayout->update();
}

// ---- step ---------------------------------------------------------------------

TCtrlProductChoiceCardGroups::TCtrlProductChoiceCardGroups(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlProductChoiceBase(mainFrame, tabItem)
{
    fGrid.btnPerRowMax = 5;
    fGrid.buttonMarginHorzDiv = 0;
    fGrid.buttonWidth = 300;
    fGrid.buttonHeight = 210;
}

void TCtrlProductChoiceCardGroups::OnOpen(IMainFrame* mainFrame)
{
    TCtrlProductChoiceBase::OnOpen(mainFrame);
    // The mobile design names the step in its top bar already.
    if (fMain->QDRdesign() != qdrd_mobile)
        setPageTitle(ltxtBrowseDesigns.Text());
}

void TCtrlProductChoiceCardGroups::OnGetTopBarTitle(QString& text)
{
    text = ltxtBrowseDesigns.Text();
}

bool TCtrlProductChoiceCardGroups::themeOfMode(int themeId, bool designerPrint)
{
    // Ids 1 to 99 are card themes and ids above 100 designer-print ones; 100, 0 and negative ids
    // belong to neither. Theme 7 passes only with designerPrint false, theme 107 only with it
    // true.
    return designerPrint ? themeId > 100 : themeId > 0 && themeId < 100;
}

QString TCtrlProductChoiceCardGroups::themeName(int themeId)
{
    QString name = themeId > 100 ? ltxtaTypeTemplateTervaloDesigner.Text(themeId) : ltxtaTypeTemplateTervalo.Text(themeId);
    // With the carriage returns gone first, a "\r\n" break becomes a single space.
    name.remove(QLatin1Char('\r'));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name;
}

void TCtrlProductChoiceCardGroups::buildButtonList()
{
    auto card = WorkflowDataCard(fMain);
    const bool designer = card->getMode() == TTemplateProduct::DesignerPrint;
    for (int id : card->getCardThemeList()) {
        if (!themeOfMode(id, designer))
            continue;
        auto* tile = new TProductThemeButton(fMain, fLayoutContainer);
        tile->hide();
        tile->setObjectName(QStringLiteral("ButtonCardTheme%1").arg(id));
        tile->setText(themeName(id));
        tile->setThemeId(id);
        connect(tile, &TFloatingButtonImage::clicked, this,
                [this, tile] { guarded("TCtrlProductChoiceCardGroups.buttonThemeClick", [&] { buttonThemeClick(tile); }); });
        fButtonList.push_back(tile);
    }
}

void TCtrlProductChoiceCardGroups::buttonThemeClick(TProductThemeButton* button)
{
    // The theme is stored before the move because the size step builds its tiles from the list for
    // the stored theme.
    WorkflowDataCard(fMain)->setCardTheme(button->getThemeId());
    fMain->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlProductSizeCard")), true);
}
