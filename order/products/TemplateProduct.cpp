#include "order/products/TemplateProduct.h"

#include "foundation/lang/LangTexts.h"

#include "interfaces/main/MainFrame.h"
#include "order/core/PrintOrder.h"

TTemplateProduct::TTemplateProduct(QObject* parent) : TTirageProductBase(parent) {}

TTemplateProduct::TTemplateProduct(TPrintOrder* order) : TTirageProductBase(order) {}

TTemplateProduct::~TTemplateProduct() = default;

void TTemplateProduct::Check() {}

TTirageList* TTemplateProduct::AvailablePrintList(IMainFrame* main)
{
    return main ? main->GetWebSvcTemplateProducts() : nullptr;
}

QString TTemplateProduct::ProductLabel()
{
    return FormatTirageName(plm_std);
}

QString TTemplateProduct::ProductCartLabel()
{
    return ltxtPlainValue.Text({FormatTirageName(plm_full)});
}

QString TTemplateProduct::PageLabel(int pageNum, TProductLabelMode)
{
    return QString::number(pageNum);
}

bool TTemplateProduct::IsEmpty()
{
    return true; // no page holds a picture yet
}

bool TTemplateProduct::onImageUsedReplace(TOrderImageBase*, TOrderImageBase*)
{
    return false;
}

TOrderImageBase* TTemplateProduct::ImageUsedAdd(TOrderImageBase* img)
{
    return Order() ? Order()->GlobalImageUsedAdd(img) : nullptr;
}

void TTemplateProduct::ImageUsedDel(IMainFrame*, TOrderImageBase*, bool) {}

bool TTemplateProduct::IsImageUsed(TOrderImageBase*)
{
    return false;
}

TImageArcList TTemplateProduct::ImgsAvailableList()
{
    return TArcList<TOrderImageBase*>::Create();
}

bool TTemplateProduct::HasImgsAvailable()
{
    return false;
}
