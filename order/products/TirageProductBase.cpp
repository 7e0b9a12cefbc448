/*
 * Holds what products based on one print format share: the format itself, who frees it, and the
 * texts that name it. While a product is being loaded it has no order and owns its format;
 * XMLloadFinalize then exchanges that for the catalogue's format with the same id. One flag
 * records the ownership, and the destructor relies on it. Names are built in steps, from prefix
 * and size to paper finish and borders.
 */
#include "order/products/TirageProductBase.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"

#include "interfaces/records/QDRtemplateTervalo2.h"
#include "order/catalog/CatalogLists.h"

namespace {

// The prefix in one line, or its first line in the two-line mode.
QString prefixFor(QString prefix, TProductLabelMode mode)
{
    if (prefix.isEmpty())
        return prefix;
    // Only the text before the first line break is kept, as the size takes the second line:
    // "Poster\r\nMat" gives "Poster".
    if (mode == plm_full_2_lines) {
        int cut = prefix.indexOf(QLatin1Char('\r'));
        if (cut < 0)
            cut = prefix.indexOf(QLatin1Char('\n'));
        return cut < 0 ? prefix : prefix.left(cut);
    }
    // The carriage return becomes the space, so the line feed is removed rather than replaced:
    // "A\r\nB" gives "A B" with a single space.
    if (prefix.contains(QLatin1Char('\r'))) {
        prefix = prefix.replace(QLatin1Char('\r'), QLatin1Char(' ')).trimmed();
        return prefix.remove(QLatin1Char('\n')).trimmed();
    }
    return prefix.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

} // namespace

TTirageProductBase::TTirageProductBase(QObject* parent) : TProduct(parent) {}

TTirageProductBase::TTirageProductBase(TPrintOrder* order) : TProduct(order) {}

TTirageProductBase::~TTirageProductBase()
{
    if (fTirageToFree)
        delete fTirage;
}

QString TTirageProductBase::FormatTirageName(TProductLabelMode mode)
{
    // ProductLabel of the print products compares with this "?", so change both together.
    if (!fTirage || !Order())
        return QStringLiteral("?");
    return FormatTirageName(mainFrame(), fTirage, mode, nullptr);
}

void TTirageProductBase::SetTirage(Tirage2* tir)
{
    // Setting the same format again must do nothing, or an owned format would be freed and then
    // kept.
    if (tir == fTirage)
        return;
    // Without an order the product takes the format over and frees the one it owned before.
    if (!Order()) {
        if (fTirageToFree)
            delete fTirage;
        fTirageToFree = tir != nullptr;
    }
    fTirage = tir;
}

int TTirageProductBase::GetTirageId() const
{
    if (!fTirage)
        throw EappBase(QStringLiteral("TTirageProductBase.GetTirageId: no tirage"));
    return fTirage->Id();
}

bool TTirageProductBase::IsDirectPrintFormat(const Tirage2* tir)
{
    return tir && tir->Channel() == 0 && tir->ImprimanteBorneId() != 0;
}

int TTirageProductBase::tirageFormatMakeID(const Tirage2* pr)
{
    // Packs both sides into one number: 10 x 15 gives 10 + 15 * 65536 = 983050. Ids stay distinct
    // for widths from 0 to 65535, and lengths must stay below 32768 to fit an int.
    return pr->Largeur() + pr->Longueur() * 65536;
}

QString TTirageProductBase::FormatTirageSize(IMainFrame* main, const Tirage2* tir, TProductLabelMode mode,
                                             const QDRtemplateTervalo2* tplTervalo)
{
    const QString prefix = prefixFor(tir->Prefixe(), mode);
    // An empty prefix cannot stand alone, so the size is shown then even if the format asks to
    // hide it.
    if (tir->MasquerFormatTirage() && !prefix.isEmpty())
        return prefix;
    const bool variableLength = tir->MasquerCadreRedim();
    // With a template, any difference between its paper size and the format's template size swaps
    // the sides. Without one, the shorter side comes first: a width of 15 and a length of 10 are
    // passed on as 100 and 150.
    bool turned;
    if (tplTervalo)
        turned = tir->TemplateLargeur() != tplTervalo->LargeurPapier()
                 || tir->TemplateHauteur() != tplTervalo->HauteurPapier();
    else
        turned = tir->Largeur() > tir->Longueur() && !variableLength;
    const QString sep = mode == plm_full_2_lines ? QStringLiteral("\n") : QStringLiteral(" ");
    QString size;
    if (turned)
        size = FormatSize(main, tir->Longueur() * 10, tir->Largeur() * 10, mode);
    else if (variableLength)
        size = FormatSizeVariableLength(main, tir->Largeur() * 10, mode);
    else
        size = FormatSize(main, tir->Largeur() * 10, tir->Longueur() * 10, mode);
    return prefix + sep + size;
}

QString TTirageProductBase::FormatTirageName(IMainFrame* main, const Tirage2* tir, TProductLabelMode mode,
                                             const QDRtemplateTervalo2* tplTervalo)
{
    QString name = FormatTirageSize(main, tir, mode, tplTervalo);
    if (tir->MasquerSurfaceAndBorderTirage())
        return name;
    if (tir->NumeroGroupePapier() != 0) {
        const QString finish = ltxtaPrintPaperType.Text(tir->NumeroGroupePapier());
        // Line breaks in the finish text become spaces, so they add no further line in the
        // two-line mode.
        name += QLatin1Char(' ') + QString(finish).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
    }
    if (tir->AvecMarges())
        name += QLatin1Char(' ') + ltxtWBorders.Text();
    return name;
}

bool TTirageProductBase::XMLloadFinalize(TPrintOrder*, IMainFrame* main)
{
    TTirageList* available = AvailablePrintList(main);
    Tirage2* found = fTirage && available ? available->findById(fTirage->Id()) : nullptr;
    if (!found) {
        // A format the catalogue does not list stays with the product, which can still show its
        // name and frees it at the end.
        fTirageToFree = fTirage != nullptr;
        return false;
    }
    // The product already refers to the catalogue's own object, which must not be deleted below.
    if (found == fTirage)
        return true;
    if (fTirageToFree)
        delete fTirage;
    fTirage = found;
    // The catalogue keeps its format, so the flag is cleared to stop the destructor from deleting
    // it.
    fTirageToFree = false;
    return true;
}

QString TTirageProductBase::ProductShortLabel()
{
    return FormatTirageName(plm_short);
}

QString TTirageProductBase::DebugLabel()
{
    return ProductLabel() + QStringLiteral("(ID : ") + QString::number(fTirage ? fTirage->Id() : 0)
           + QLatin1Char(')');
}

TCustomizedPageBase* TTirageProductBase::GetPageByNum(int)
{
    return nullptr;
}

TCustomizedPageArcList TTirageProductBase::GetPagesList()
{
    // Gives null rather than an empty list, so callers must test it before looping.
    return nullptr;
}

int TTirageProductBase::ChannelId()
{
    return fTirage ? fTirage->Channel() : 0;
}
