/*
 * Ties a product to its order, which it points to without owning, and reaches the main window
 * through it.
 */
#include "order/products/ProductBase.h"

#include "order/core/PrintOrder.h"
#include "order/images/OrderImageBase.h"

TProductBase::TProductBase(QObject* parent) : TXMLSerializableNeedParent(parent) {}

TProductBase::TProductBase(TPrintOrder* order) : fOrder(order) {}

TProductBase::~TProductBase()
{
    fOrder = nullptr;
}

const QMetaObject* TProductBase::onSerializerSetParent(QObject* parent)
{
    if (auto* order = qobject_cast<TPrintOrder*>(parent)) {
        fOrder = order;
        // Null tells the serializer that the parent was accepted; otherwise the answer is the
        // class it must supply.
        return nullptr;
    }
    return &TPrintOrder::staticMetaObject;
}

IMainFrame* TProductBase::mainFrame() const
{
    return fOrder ? fOrder->MainFrame() : nullptr;
}

void TProductBase::ImgsAvailableListClean(const TImageArcList& list)
{
    if (!list)
        return;
    // Going backwards, a deletion shifts just the entries already visited, so none is skipped.
    for (int i = list->Count() - 1; i >= 0; --i) {
        TOrderImageBase* img = list->GetItem(i);
        if (img && img->IsImageScrap())
            list->Delete(i);
    }
}
