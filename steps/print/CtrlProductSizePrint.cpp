/*
 * Turns the catalogue's print formats into size tiles and stores the tapped tile's size as a
 * filter in the print workflow data. Formats with the same sizeKey share a tile. A first pass
 * creates the tiles and keeps a lowest tariff per key, a second pass writes the price captions,
 * and the list is then sorted. The tile class adds a second caption line taken from the prefix and
 * keeps it as a string, so it can be shown again whenever a style is applied.
 */
#include "steps/print/CtrlProductSizePrint.h"

#include "foundation/lang/LangTexts.h"
#include "interfaces/records/Tarif2.h"
#include "interfaces/records/Tirage2.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataPrint.h"

#include <QHash>
#include <QLabel>

#include <algorithm>

// ---- tile -------------------------------------------------------------------

TProductPrintSizeButton::TProductPrintSizeButton(QWidget* parent)
    : TProductSizeButton(QStringLiteral("productsizeprint"), parent)
{
}

// Whatever follows the first line break is flattened into one line. Further breaks are removed
// without putting a space in their place, so "A\nB\nC" gives "BC".
QString TProductPrintSizeButton::prefixSecondLine(const QString& prefix)
{
    const qsizetype at = prefix.indexOf(QLatin1Char('\n'));
    if (at < 0)
        return QString();
    QString rest = prefix.mid(at + 1);
    rest.remove(QLatin1Char('\n'));
    rest.remove(QLatin1Char('\r'));
    return rest.trimmed();
}

void TProductPrintSizeButton::setPrefix(const QString& prefix)
{
    TProductSizeButton::setPrefix(prefix);
    // The text is kept even when no style is applied yet; updatePrefix2 then does nothing and
    // ApplyStyle calls it again once the label can be found.
    fPrefix2 = prefixSecondLine(prefix);
    updatePrefix2();
}

void TProductPrintSizeButton::ApplyStyle()
{
    TProductSizeButton::ApplyStyle();
    fTTextPrefix = findPart<QLabel>(QStringLiteral("textPrefix2"));
    fTLayoutText = findPart<QWidget>(QStringLiteral("layouttext"));
    updatePrefix2();
}

void TProductPrintSizeButton::FreeStyle()
{
    // The part pointers are dropped before the base frees the style, so updatePrefix2 cannot reach
    // a label that is gone.
    fTTextPrefix = nullptr;
    fTLayoutText = nullptr;
    TProductSizeButton::FreeStyle();
}

void TProductPrintSizeButton::updatePrefix2()
{
    if (fTTextPrefix == nullptr)
        return;
    fTTextPrefix->setText(fPrefix2);
    // Hidden rather than left empty, so a prefix without a line break shows no blank second line.
    fTTextPrefix->setVisible(!fPrefix2.isEmpty());
}

// ---- step ---------------------------------------------------------------------

TCtrlProductSizePrint::TCtrlProductSizePrint(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlProductSizeBase(mainFrame, tabItem)
{
}

void TCtrlProductSizePrint::OnGetTopBarTitle(QString& text)
{
    text = fMain->QDRdesign() == qdrd_mobile ? ltxtSelectSize.Text() : ltxtChooseAPrintSize.Text();
}

// A visible 10 x 15 format with prefix "A" gives "010x15.A", and with its size hidden "110x15.A".
// Width and length are not reordered, so 15 x 10 makes a different key.
QString TCtrlProductSizePrint::sizeKey(const Tirage2* format)
{
    return (format->MasquerFormatTirage() ? QStringLiteral("1") : QStringLiteral("0")) + QString::number(format->Largeur())
           + QLatin1Char('x') + QString::number(format->Longueur()) + QLatin1Char('.') + format->Prefixe();
}

void TCtrlProductSizePrint::onChoiceButtonListInit(std::vector<TCtrlPagingTileChoiceButton*>& list, QWidget* parent)
{
    auto print = WorkflowDataPrint(fMain);
    const TTirageArcList formats = print->getPrintProductListForSizeChoice();
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    QHash<QString, Tarif2*> lowest;
    std::vector<TProductPrintSizeButton*> tiles;
    for (Tirage2* format : *formats) {
        const QString key = sizeKey(format);
        Tarif2* price = print->getMinimumPrice(format);
        auto known = lowest.find(key);
        if (known != lowest.end()) {
            // A later format of a known key adds no tile and can only replace the tariff. The id,
            // label and display order stay those of the first format met.
            if (tariffLower(known.value(), price, false))
                known.value() = price;
            continue;
        }
        lowest.insert(key, price);
        auto* tile = new TProductPrintSizeButton(parent);
        tile->hide();
        tile->setObjectName(QStringLiteral("ButtonPrintSize_") + key);
        tile->fKey = key;
        tile->setText(fMain->printFmtSizeLabel(format, nullptr, plm_full_2_lines));
        // A 2 : 3 frame derived from the width alone, or the format's own sides.
        int shortSide = 10 * std::min(format->Largeur(), format->Longueur());
        int longSide = 10 * std::max(format->Largeur(), format->Longueur());
        // With this flag the length is ignored for the drawing: a width of 20 gives 200 by 300.
        // Without it, 10 x 15 gives 100 by 150. The filter fields below still take the format's
        // real sides.
        if (format->MasquerCadreRedim()) {
            shortSide = 10 * format->Largeur();
            longSide = 15 * format->Largeur();
        }
        // The mobile design swaps the two sides, which lays the frame on its side.
        tile->fX = mobile ? longSide : shortSide;
        tile->fY = mobile ? shortSide : longSide;
        tile->fId = format->Id();
        tile->fFilterWidth = format->Largeur();
        tile->fFilterHeight = format->Longueur();
        tile->fDisplayOrder = format->PositionAffichage();
        tile->setPrefix(format->Prefixe());
        tile->fHideSizeTxt = format->MasquerFormatTirage();
        tiles.push_back(tile);
    }
    // Captions need their own pass, because a key's lowest tariff is known only after the last
    // format has been seen.
    for (TProductPrintSizeButton* tile : tiles) {
        const Tarif2* price = lowest.value(tile->fKey);
        QString text;
        // A missing tariff or one of type Undef leaves the price text empty.
        if (price != nullptr) {
            switch (price->TypeDeTarif()) {
            case ServiceEnums::Tarif_TypeTarif::Packs:
                text = ltxtFrom.Text({fMain->pricePackToStr(price->CoutEnPacks(), true)});
                break;
            case ServiceEnums::Tarif_TypeTarif::EurosMagasin:
            case ServiceEnums::Tarif_TypeTarif::EurosCB:
                text = ltxtFrom.Text({fMain->priceToStr(true, Currency::fromDouble(price->CoutEnPrix()))});
                break;
            case ServiceEnums::Tarif_TypeTarif::Undef:
                break;
            }
        }
        tile->setPriceTxt(text);
        list.push_back(tile);
    }
    // Stable, so tiles that Compare treats as equal keep the order of the catalogue list.
    std::stable_sort(list.begin(), list.end(), &TCtrlPagingTileChoiceBase::Compare);
}

void TCtrlProductSizePrint::choiceButtonClick(TCtrlPagingTileChoiceButton* button)
{
    auto* tile = dynamic_cast<TProductSizeButton*>(button);
    if (tile == nullptr)
        return;
    auto print = WorkflowDataPrint(fMain);
    // These four values are the parts of sizeKey, so the filter describes the same group of
    // formats as the tile. They are set before the workflow moves on, so the next step finds them
    // in place.
    print->setFilterWidth(tile->fFilterWidth);
    print->setFilterHeight(tile->fFilterHeight);
    print->setPrefix(tile->getPrefix());
    print->setHideSizeStr(tile->fHideSizeTxt);
    const char* next = fMain->isAltPrintWorkflow() ? "TCtrlProductChoicePrintBorder" : "TCtrlProductChoicePrintFinish";
    fMain->goWorkflowStep(TWorkflowStepClasses::Step(QLatin1String(next)), true);
}
