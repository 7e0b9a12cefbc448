/*
 * Shows a tile for each card format that the workflow data lists for the chosen theme, with its
 * paper, its printed sides and its lowest price. onChoiceButtonListInit fills and sorts the list
 * for the base class, and choiceButtonClick gets the tapped tile back and copies its format and
 * size into the workflow data. The theme has to be stored there before this step builds its tiles.
 */
#include "steps/card/CtrlProductSizeCard.h"

#include "foundation/lang/LangTexts.h"
#include "interfaces/records/Tarif2.h"
#include "interfaces/records/Tirage2.h"
#include "order/products/TirageProductBase.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCard.h"

#include <algorithm>

TProductCardSizeButton::TProductCardSizeButton(QWidget* parent)
    : TProductSizeButton(QStringLiteral("productsizecard"), parent)
{
}

TCtrlProductSizeCard::TCtrlProductSizeCard(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlProductSizeBase(mainFrame, tabItem)
{
}

void TCtrlProductSizeCard::OnGetTopBarTitle(QString& text)
{
    text = ltxtSelectProduct.Text();
}

QString TCtrlProductSizeCard::formatDescription(const Tirage2* format)
{
    QString text;
    if (format->NumeroGroupePapier() > 0) {
        QString paper = ltxtaPrintPaperType.Text(format->NumeroGroupePapier());
        paper.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // A paper the dictionary does not name adds no empty line.
        if (!paper.trimmed().isEmpty())
            text += paper + QLatin1Char('\n');
    }
    // The sides are given for every format, so the text is never empty and ends in a line break. A
    // format with paper group 0 gets this line alone.
    text += (format->TemplateRectoVerso() ? ltxtBothSides.Text() : ltxtSingleSide.Text()) + QLatin1Char('\n');
    return text;
}

QString TCtrlProductSizeCard::priceText(IMainFrame* main, const Tarif2* price)
{
    // Without a tariff the text is empty, and fromPriceText then returns an empty text too, so no
    // tile reads "From" without a price.
    if (price == nullptr)
        return QString();
    switch (price->TypeDeTarif()) {
    case ServiceEnums::Tarif_TypeTarif::Packs:
        return main->pricePackToStr(price->CoutEnPacks(), true);
    case ServiceEnums::Tarif_TypeTarif::EurosMagasin:
    case ServiceEnums::Tarif_TypeTarif::EurosCB:
        return main->priceToStr(true, Currency::fromDouble(price->CoutEnPrix()));
    case ServiceEnums::Tarif_TypeTarif::Undef:
        break;
    }
    return QString();
}

QString TCtrlProductSizeCard::fromPriceText(IMainFrame* main, const Tarif2* price)
{
    const QString text = priceText(main, price);
    return text.isEmpty() ? QString() : ltxtFrom.Text({text});
}

void TCtrlProductSizeCard::onChoiceButtonListInit(std::vector<TCtrlPagingTileChoiceButton*>& list, QWidget* parent)
{
    auto card = WorkflowDataCard(fMain);
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    for (Tirage2* format : *card->getCardProductListForTheme()) {
        auto* tile = new TProductCardSizeButton(parent);
        tile->hide();
        tile->fMain = fMain;
        tile->fCardProduct = format;
        tile->setObjectName(QStringLiteral("ButtonCardSize_%1").arg(format->Id()));
        tile->fId = TTirageProductBase::tirageFormatMakeID(format);
        tile->setText(fMain->printFmtSizeLabel(format, nullptr, plm_full_2_lines));
        // The sides are sorted by length, whichever way round the record gives them. For 10 by 15,
        // shortSide is 100 and longSide 150: the mobile design draws the tile 150 wide and 100
        // high, the others 100 wide and 150 high.
        const int shortSide = 10 * std::min(format->Largeur(), format->Longueur());
        const int longSide = 10 * std::max(format->Largeur(), format->Longueur());
        tile->fX = mobile ? longSide : shortSide;
        tile->fY = mobile ? shortSide : longSide;
        // Unlike fX and fY, these keep the record's own orientation and scale; a tap copies them
        // to the workflow data.
        tile->fFilterWidth = format->Largeur();
        tile->fFilterHeight = format->Longueur();
        tile->fDisplayOrder = format->PositionAffichage();
        tile->setPrefix(format->Prefixe());
        tile->fHideSizeTxt = format->MasquerFormatTirage();
        tile->setDescription(formatDescription(format));
        tile->setPriceTxt(fromPriceText(fMain, card->getMinimumPrice(format)));
        list.push_back(tile);
    }
    // A stable sort leaves formats that Compare ranks equal in the order of the theme's list.
    std::stable_sort(list.begin(), list.end(), &TCtrlPagingTileChoiceBase::Compare);
}

void TCtrlProductSizeCard::choiceButtonClick(TCtrlPagingTileChoiceButton* button)
{
    auto* tile = dynamic_cast<TProductCardSizeButton*>(button);
    // The cast also gives null for a null button, so such a call changes nothing.
    if (tile == nullptr)
        return;
    auto card = WorkflowDataCard(fMain);
    // Format and filter size are stored before the move, so the step opened next finds them in the
    // workflow data.
    card->setCardProduct(tile->fCardProduct);
    card->setFilterWidth(tile->fFilterWidth);
    card->setFilterHeight(tile->fFilterHeight);
    fMain->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlCardBackground")), true);
}
