#pragma once
// The tax each product carries into its sub-order, in a fixed order: the
// first print product printed in the shop (the tax of all shop prints), the
// first print product sent to the lab (the tax of all lab prints), then every
// template product and every photo book. Built when a per-product tax is
// first asked, emptied whenever the order changes. Rounding remainders go to
// entries in this order (the remainder pass in its reverse).

#include "foundation/core/Currency.h"

#include <vector>

class TProduct;

class TTaxFeesCompTable {
public:
    struct TEntry {
        TProduct* product;
        Currency tax;
    };

    bool IsEmpty() const { return fEntries.empty(); }
    int Count() const { return int(fEntries.size()); }
    void Clear()
    {
        fEntries.clear();
        fUncompensated = false;
    }
    void Add(TProduct* product, Currency tax) { fEntries.push_back({product, tax}); }
    // The entry of product, or nothing.
    const Currency* find(const TProduct* product) const;
    // Forgets a product that leaves the order.
    void erase(const TProduct* product);

    std::vector<TEntry>& Entries() { return fEntries; }
    const std::vector<TEntry>& Entries() const { return fEntries; }

    // The products' taxes could not absorb the difference to the tax of the
    // total: the entries hold the products' own rounded taxes.
    bool Uncompensated() const { return fUncompensated; }
    void SetUncompensated(bool value) { fUncompensated = value; }

private:
    std::vector<TEntry> fEntries;
    bool fUncompensated = false;
};
