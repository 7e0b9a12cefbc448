/*
 * Sorts print formats into size entries and picks one format for each. A format's or template's
 * dimensions are compared with the shorter side first, so orientation does not matter. Formats are
 * looked up by exact match, templates by a looser one that lets a single-sided entry stand for a
 * double-sided template. A list is either built straight from the catalogue, taking formats as
 * they come, or fed one format at a time, with the tariffs deciding which one an entry keeps.
 */
#include "order/products/TemplateSize.h"

#include "foundation/core/AppException.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/QDRtemplateTervalo2.h"
#include "interfaces/records/Tarif2.h"
#include "interfaces/records/Tirage2.h"
#include "order/catalog/CatalogLists.h"
#include "order/catalog/TarifList.h"

#include <algorithm>

// The sides are stored as given. The matching methods sort only the size they are asked about, so
// pass the shorter side first: an entry made as 150 x 100 matches nothing.
TTemplateSpec::TTemplateSpec(int width, int height, bool rectoVerso, bool calendrierMensuel, int finish)
    : fWidth(width)
    , fHeight(height)
    , fFinish(finish)
    , fRectoVerso(rectoVerso)
    , fCalendrierMensuel(calendrierMensuel)
{
}

TTemplateSpec::TTemplateSpec(Tirage2* tirage)
{
    // Without a format every field keeps its default: size 0 x 0 and no format.
    if (!tirage)
        return;
    fWidth = std::min(tirage->TemplateLargeur(), tirage->TemplateHauteur());
    fHeight = std::max(tirage->TemplateLargeur(), tirage->TemplateHauteur());
    fRectoVerso = tirage->TemplateRectoVerso();
    fCalendrierMensuel = tirage->TemplateCalendrierMois();
    fFinish = tirage->NumeroGroupePapier();
    fTirage = tirage;
}

bool TTemplateSpec::MatchSpec(int width, int height, bool rectoVerso, bool calendrierMensuel) const
{
    // For an entry of 100 x 150, a question of 150 x 100 is sorted to 100 and 150 and matches.
    return fWidth == std::min(width, height) && fHeight == std::max(width, height) && (!fRectoVerso || rectoVerso)
           && fCalendrierMensuel == calendrierMensuel;
}

bool TTemplateSpec::MatchSpecExact(int width, int height, bool rectoVerso, bool calendrierMensuel, int finish) const
{
    return fWidth == std::min(width, height) && fHeight == std::max(width, height) && fRectoVerso == rectoVerso
           && fCalendrierMensuel == calendrierMensuel && (finish < 0 || fFinish == finish);
}

namespace {

bool tplRectoVerso(const QDRtemplateTervalo2* tpl)
{
    return tpl->VersoSDid() > 0;
}

bool tplMonthly(const QDRtemplateTervalo2* tpl)
{
    return tpl->Type_() == 1 && tpl->CalendrierMois();
}

} // namespace

bool TTemplateSpec::MatchSpec(const QDRtemplateTervalo2* tplTervalo) const
{
    return tplTervalo
           && MatchSpec(tplTervalo->LargeurPapier(), tplTervalo->HauteurPapier(), tplRectoVerso(tplTervalo),
                        tplMonthly(tplTervalo));
}

bool TTemplateSpec::MatchSpecExact(const QDRtemplateTervalo2* tplTervalo) const
{
    return tplTervalo
           && MatchSpecExact(tplTervalo->LargeurPapier(), tplTervalo->HauteurPapier(), tplRectoVerso(tplTervalo),
                             tplMonthly(tplTervalo), -1);
}

bool TTemplateSpec::MatchSpec(const Tirage2* tirage) const
{
    // The paper group is compared too, so two 100 x 150 formats with paper groups 1 and 2 get
    // separate entries.
    return tirage
           && MatchSpecExact(tirage->TemplateLargeur(), tirage->TemplateHauteur(), tirage->TemplateRectoVerso(),
                             tirage->TemplateCalendrierMois(), tirage->NumeroGroupePapier());
}

TTemplateSpecList::TTemplateSpecList(const TTirageList& lst, bool bCalMonthlyOnly)
{
    // containsSpec looks at the entries added so far, so a repeated size is dropped here without a
    // look at its price, unlike in TirageAdd.
    for (Tirage2* tir : lst) {
        if (!tir || (bCalMonthlyOnly && !tir->TemplateCalendrierMois()) || containsSpec(tir))
            continue;
        Add(TTemplateSpec(tir));
    }
}

int TTemplateSpecList::indexOfSpec(int width, int height, bool rectoVerso, bool calendrierMensuel) const
{
    for (int i = 0; i < Count(); ++i)
        if (fItems[size_t(i)].MatchSpec(width, height, rectoVerso, calendrierMensuel))
            return i;
    return -1;
}

int TTemplateSpecList::indexOfSpec(const QDRtemplateTervalo2* tplTervalo) const
{
    // The first match wins, so list order matters: a single-sided entry placed before a
    // double-sided one of the same size answers for a double-sided template.
    for (int i = 0; i < Count(); ++i)
        if (fItems[size_t(i)].MatchSpec(tplTervalo))
            return i;
    return -1;
}

int TTemplateSpecList::indexOfSpec(const Tirage2* tirage) const
{
    for (int i = 0; i < Count(); ++i)
        if (fItems[size_t(i)].MatchSpec(tirage))
            return i;
    return -1;
}

Tarif2* TTemplateSpecList::getMinimumPrice(IMainFrame* main, const Tirage2* tirage)
{
    TPrintTarifList* tariffs = main ? main->GetWebSvcTemplatePrices() : nullptr;
    TTarifList* tiers = (tariffs && tirage) ? tariffs->find(tirage->Id()) : nullptr;
    if (!tiers)
        throw EappBase(QStringLiteral("Tarif not found"));
    return tiers->getMinimumPrice();
}

int TTemplateSpecList::TiragePriceCompare(IMainFrame* main, const Tirage2* tir1, const Tirage2* tir2)
{
    Tarif2* p1 = getMinimumPrice(main, tir1);
    Tarif2* p2 = getMinimumPrice(main, tir2);
    // getMinimumPrice raises when the format has no tiers, but its result can still be null, hence
    // this second test.
    if (!p1 || !p2)
        throw EappBase(QStringLiteral("Tarif not found"));
    return TTarifList::priceCompare(*p1, *p2);
}

void TTemplateSpecList::TirageAdd(IMainFrame* main, Tirage2* tir)
{
    const int i = indexOfSpec(tir);
    if (i < 0) {
        Add(TTemplateSpec(tir));
        return;
    }
    TTemplateSpec& spec = fItems[size_t(i)];
    // A result of 0 also replaces the format, so of two equally priced formats the later one
    // stays. An entry made from bare values holds no format, and comparing with it raises.
    if (TiragePriceCompare(main, spec.fTirage, tir) >= 0)
        spec.fTirage = tir;
}

std::shared_ptr<IArcList<Tirage2*>> TTemplateSpecList::TirageList() const
{
    auto list = TArcList<Tirage2*>::Create();
    for (const TTemplateSpec& spec : fItems)
        list->Add(spec.fTirage);
    return list;
}
