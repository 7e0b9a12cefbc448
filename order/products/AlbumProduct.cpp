#include "order/products/AlbumProduct.h"

#include "interfaces/records/AlbumPhotographe2.h"
#include "order/core/PrintOrder.h"

TAlbumProduct::TAlbumProduct(QObject* parent) : TProduct(parent) {}

TAlbumProduct::TAlbumProduct(TPrintOrder* order) : TProduct(order) {}

TAlbumProduct::~TAlbumProduct() = default;

void TAlbumProduct::Check() {}

bool TAlbumProduct::XMLloadFinalize(TPrintOrder*, IMainFrame*)
{
    return true;
}

QString TAlbumProduct::ProductShortLabel()
{
    return fAlbum ? fAlbum->NomAlbumPhotographe() : QStringLiteral("?");
}

QString TAlbumProduct::ProductLabel()
{
    return ProductShortLabel();
}

QString TAlbumProduct::ProductCartLabel()
{
    return ProductShortLabel();
}

QString TAlbumProduct::DebugLabel()
{
    return ProductLabel() + QStringLiteral("(ID : ") + QString::number(fAlbum ? fAlbum->AlbumPhotographeId() : 0)
           + QLatin1Char(')');
}

TCustomizedPageBase* TAlbumProduct::GetPageByNum(int)
{
    return nullptr;
}

TCustomizedPageArcList TAlbumProduct::GetPagesList()
{
    return nullptr;
}

QString TAlbumProduct::PageLabel(int pageNum, TProductLabelMode)
{
    return QString::number(pageNum);
}

bool TAlbumProduct::IsEmpty()
{
    return true; // no page holds a picture yet
}

int TAlbumProduct::ChannelId()
{
    return fAlbum ? fAlbum->Channel() : 0;
}

bool TAlbumProduct::onImageUsedReplace(TOrderImageBase*, TOrderImageBase*)
{
    return false;
}

TOrderImageBase* TAlbumProduct::ImageUsedAdd(TOrderImageBase* img)
{
    return Order() ? Order()->GlobalImageUsedAdd(img) : nullptr;
}

void TAlbumProduct::ImageUsedDel(IMainFrame*, TOrderImageBase*, bool) {}

bool TAlbumProduct::IsImageUsed(TOrderImageBase*)
{
    return false;
}

TImageArcList TAlbumProduct::ImgsAvailableList()
{
    return TArcList<TOrderImageBase*>::Create();
}

bool TAlbumProduct::HasImgsAvailable()
{
    return false;
}
