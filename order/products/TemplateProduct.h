#pragma once
// A template product (card, calendar, designer print) as far as the order
// holds it: its print format, quantity and template kind. Its pages, frames
// and pictures come with the page model; until then it uses no picture and
// has nothing to check.

#include "order/products/TirageProductBase.h"

class TTemplateProduct : public TTirageProductBase {
    Q_OBJECT
public:
    enum TTplType { ClassicTemplate, MonthCalendar };
    Q_ENUM(TTplType)

    Q_INVOKABLE explicit TTemplateProduct(QObject* parent = nullptr);
    explicit TTemplateProduct(TPrintOrder* order);
    ~TTemplateProduct() override;

    TTplType TplType() const { return fTplType; }
    void SetTplType(TTplType value) { fTplType = value; }
    // Raises the product's own EUser when it cannot be sent.
    virtual void Check();

    TTirageList* AvailablePrintList(IMainFrame* main) override;
    QString ProductLabel() override;
    QString ProductCartLabel() override;
    QString PageLabel(int pageNum, TProductLabelMode mode) override;
    bool IsEmpty() override;
    bool onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg) override;
    TOrderImageBase* ImageUsedAdd(TOrderImageBase* img) override;
    void ImageUsedDel(IMainFrame* main, TOrderImageBase* img, bool force) override;
    bool IsImageUsed(TOrderImageBase* img) override;
    TImageArcList ImgsAvailableList() override;
    bool HasImgsAvailable() override;

private:
    TTplType fTplType = ClassicTemplate;
};
