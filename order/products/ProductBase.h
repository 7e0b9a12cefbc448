#pragma once
// The root of every product of the order (print product, template product,
// photo book): the order it belongs to and its help popups already shown.

#include "foundation/lists/ArcList.h"
#include "foundation/serializer/XMLSerializable.h"

#include <QStringList>
#include <memory>

class IMainFrame;
class TOrderImageBase;
class TPrintOrder;

using TImageArcList = std::shared_ptr<IArcList<TOrderImageBase*>>;

class TProductBase : public TXMLSerializableNeedParent {
    Q_OBJECT
public:
    // A product without order: the loader's; the order is given later.
    explicit TProductBase(QObject* parent = nullptr);
    explicit TProductBase(TPrintOrder* order);
    ~TProductBase() override;

    // Accepts a TPrintOrder as the product's order.
    const QMetaObject* onSerializerSetParent(QObject* parent) override;
    virtual bool onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg) = 0;
    // Adds img to the product; the picture the order keeps, or nothing.
    virtual TOrderImageBase* ImageUsedAdd(TOrderImageBase* img) = 0;
    virtual void ImageUsedDel(IMainFrame* main, TOrderImageBase* img, bool force) = 0;
    virtual bool IsImageUsed(TOrderImageBase* img) = 0;
    virtual TImageArcList ImgsAvailableList() = 0;
    virtual bool HasImgsAvailable() = 0;

    TPrintOrder* Order() const { return fOrder; }
    void SetOrder(TPrintOrder* order) { fOrder = order; }
    // The order's main window, or nothing without order.
    IMainFrame* mainFrame() const;

    // Help popups shown once per product.
    QStringList& getPopupHelpOpenedList() { return fPopupHelpOpenedList; }
    void popupHelpOpenedListAdd(const QString& popupHelpOpended) { fPopupHelpOpenedList.append(popupHelpOpended); }

    // Removes the decoration pictures from list, keeping the others' order.
    static void ImgsAvailableListClean(const TImageArcList& list);

private:
    TPrintOrder* fOrder = nullptr;
    QStringList fPopupHelpOpenedList;
};
