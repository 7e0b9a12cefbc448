#pragma once
// Template sizes: the product steps and the catalogue group the shop's
// template print formats by size (shorter side, longer side, double-sided,
// page-per-month calendar) and keep, for each size, the cheapest format.

#include <QtGlobal>
#include <memory>
#include <vector>

#include "foundation/lists/ArcList.h"

class IMainFrame;
class QDRtemplateTervalo2;
class Tirage2;
class TTirageList;

class TTemplateSpec {
public:
    // Bare values; no print format.
    TTemplateSpec(int width, int height, bool rectoVerso, bool calendrierMensuel, int finish);
    // The format's template size (shorter side first), flags and paper group.
    explicit TTemplateSpec(Tirage2* tirage);

    // The same size in either orientation; a single-sided spec also answers a
    // double-sided question; the calendar flags equal; the finish not compared.
    bool MatchSpec(int width, int height, bool rectoVerso, bool calendrierMensuel) const;
    // The same size, both flags equal, and the finish when it is 0 or more.
    bool MatchSpecExact(int width, int height, bool rectoVerso, bool calendrierMensuel, int finish) const;
    // The question made from a template: its paper size, double-sided when
    // it has a verso picture, monthly when its kind is 1 and flagged so.
    bool MatchSpec(const QDRtemplateTervalo2* tplTervalo) const;
    bool MatchSpecExact(const QDRtemplateTervalo2* tplTervalo) const;
    // MatchSpecExact with the format's template size, flags and finish.
    bool MatchSpec(const Tirage2* tirage) const;

    int fWidth = 0;
    int fHeight = 0;
    int fFinish = 0;
    bool fRectoVerso = false;
    bool fCalendrierMensuel = false;
    // The catalogue's format chosen for this size; not owned.
    Tirage2* fTirage = nullptr;
};

class TTemplateSpecList {
public:
    TTemplateSpecList() = default;
    // One spec per size of the formats, in order (monthly calendars only
    // when asked); the first format of each size is kept.
    TTemplateSpecList(const TTirageList& lst, bool bCalMonthlyOnly);

    int Count() const { return int(fItems.size()); }
    TTemplateSpec& operator[](int index) { return fItems.at(size_t(index)); }
    const TTemplateSpec& operator[](int index) const { return fItems.at(size_t(index)); }
    void Add(const TTemplateSpec& spec) { fItems.push_back(spec); }

    int indexOfSpec(int width, int height, bool rectoVerso, bool calendrierMensuel) const;
    int indexOfSpec(const QDRtemplateTervalo2* tplTervalo) const;
    int indexOfSpec(const Tirage2* tirage) const;
    bool containsSpec(int width, int height, bool rectoVerso, bool calendrierMensuel) const
    {
        return indexOfSpec(width, height, rectoVerso, calendrierMensuel) >= 0;
    }
    bool containsSpec(const QDRtemplateTervalo2* tplTervalo) const { return indexOfSpec(tplTervalo) >= 0; }
    bool containsSpec(const Tirage2* tirage) const { return indexOfSpec(tirage) >= 0; }

    // The format's cheapest tier in the shop's template tariffs.
    static class Tarif2* getMinimumPrice(IMainFrame* main, const Tirage2* tirage);
    // Compares the two formats' cheapest tiers (1, 0, -1).
    static int TiragePriceCompare(IMainFrame* main, const Tirage2* tir1, const Tirage2* tir2);
    // Adds a format: a new size is appended; an existing size takes it when
    // it costs no more than the format the size holds.
    void TirageAdd(IMainFrame* main, Tirage2* tir);
    // Each size's format, in list order.
    std::shared_ptr<IArcList<Tirage2*>> TirageList() const;

private:
    std::vector<TTemplateSpec> fItems;
};
