/*
 * Walks the picture editor through the prints of an order as one flat sequence. The walk keeps
 * nothing but a pointer to the current print; its position is searched again in a freshly built
 * list at each question, so prints added or removed between two calls leave no stale index behind.
 * The opening function makes sure that the pointer names a listed print before the editor is
 * shown.
 */
#include "design/editor/ImageEditorOrderPrints.h"

#include "interfaces/main/MainFrame.h"
#include "order/core/PrintOrder.h"
#include "order/prints/ImageTirageGroupData.h"

#include <QWidget>
#include <algorithm>

TImageEditorOrderPrints::TImageEditorOrderPrints(IMainFrame* main, TImageTirageData* start)
    : fMain(main), fCurrent(start)
{
}

std::vector<TImageTirageData*> TImageEditorOrderPrints::Prints() const
{
    std::vector<TImageTirageData*> prints;
    if (TPrintOrder* order = fMain->GetOrder())
        for (TImageTirageGroupData* group : order->ImagesSelectionneesTirage())
            for (TImageTirageData* print : group->GetFormats())
                prints.push_back(print);
    return prints;
}

int TImageEditorOrderPrints::index() const
{
    const std::vector<TImageTirageData*> prints = Prints();
    const auto it = std::find(prints.begin(), prints.end(), fCurrent);
    // Addresses are compared and fCurrent is not dereferenced, so a print that has left the order
    // gives -1, as does null.
    return it == prints.end() ? -1 : int(it - prints.begin());
}

QWidget* TImageEditorOrderPrints::ImageEditorPanel()
{
    return qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopupImageEditor")));
}

TImageWithEffects* TImageEditorOrderPrints::getCurrentImageData()
{
    // A print removed meanwhile is never handed out.
    return index() >= 0 ? fCurrent : nullptr;
}

void TImageEditorOrderPrints::setCurrentImageData(TImageWithEffects* item)
{
    // An item that is not a print becomes null here, and the editor then has no current item.
    fCurrent = dynamic_cast<TImageTirageData*>(item);
}

TOrderImageBase* TImageEditorOrderPrints::getCurrentOrderImg()
{
    TImageWithEffects* item = getCurrentImageData();
    return item ? item->GetImage() : nullptr;
}

void TImageEditorOrderPrints::currentImageDataDestroyed()
{
    // A current print still in the order is kept; otherwise the first one takes over, or null when
    // none is left.
    if (index() < 0) {
        const std::vector<TImageTirageData*> prints = Prints();
        fCurrent = prints.empty() ? nullptr : prints.front();
    }
}

void TImageEditorOrderPrints::goNextImageData()
{
    const std::vector<TImageTirageData*> prints = Prints();
    const int i = index();
    // With three prints, i = 2 stays put since 3 < 3 fails. Without the i >= 0 test, -1 would jump
    // to the first print.
    if (i >= 0 && i + 1 < int(prints.size()))
        fCurrent = prints[size_t(i + 1)];
}

void TImageEditorOrderPrints::goPreviousImageData()
{
    const std::vector<TImageTirageData*> prints = Prints();
    const int i = index();
    if (i > 0)
        fCurrent = prints[size_t(i - 1)];
}

bool TImageEditorOrderPrints::hasNextImageData()
{
    const int i = index();
    return i >= 0 && i + 1 < int(Prints().size());
}

bool TImageEditorOrderPrints::hasPreviousImageData()
{
    return index() > 0;
}

bool openImageEditorOnOrderPrints(IMainFrame* main, TImageTirageData* start)
{
    auto opener = std::make_shared<TImageEditorOrderPrints>(main, start);
    if (!opener->getCurrentImageData()) {
        const std::vector<TImageTirageData*> prints = opener->Prints();
        if (prints.empty())
            return false;
        opener->setCurrentImageData(prints.front());
    }
    imageEditorOpen(main, opener);
    return true;
}
