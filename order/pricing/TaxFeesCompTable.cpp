/*
 * Searches the table by product address, comparing pointers only, and removes entries without
 * disturbing the order of the rest.
 */
#include "order/pricing/TaxFeesCompTable.h"

#include <algorithm>

// The answer points into the table, so adding or erasing entries can leave it dangling.
const Currency* TTaxFeesCompTable::find(const TProduct* product) const
{
    for (const TEntry& entry : fEntries)
        if (entry.product == product)
            return &entry.tax;
    return nullptr;
}

void TTaxFeesCompTable::erase(const TProduct* product)
{
    fEntries.erase(std::remove_if(fEntries.begin(), fEntries.end(),
                                  [product](const TEntry& entry) { return entry.product == product; }),
                   fEntries.end());
}
