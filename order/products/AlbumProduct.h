#pragma once
// A photo book as far as the order holds it: the shop's photo-book product
// and the quantity. Its pages, covers and pictures come with the photo-book
// model; until then it uses no picture and has nothing to check.

#include "order/products/Product.h"

class AlbumPhotographe2;

class TAlbumProduct : public TProduct {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAlbumProduct(QObject* parent = nullptr);
    explicit TAlbumProduct(TPrintOrder* order);
    ~TAlbumProduct() override;

    // The shop's photo-book record; the catalogue's, not owned.
    AlbumPhotographe2* Album() const { return fAlbum; }
    void SetAlbum(AlbumPhotographe2* album) { fAlbum = album; }
    // Raises the product's own EUser when it cannot be sent.
    virtual void Check();

    bool XMLloadFinalize(TPrintOrder* order, IMainFrame* main) override;
    QString ProductShortLabel() override;
    QString ProductLabel() override;
    QString ProductCartLabel() override;
    QString DebugLabel() override;
    TCustomizedPageBase* GetPageByNum(int pageNum) override;
    TCustomizedPageArcList GetPagesList() override;
    QString PageLabel(int pageNum, TProductLabelMode mode) override;
    bool IsEmpty() override;
    int ChannelId() override;
    bool onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg) override;
    TOrderImageBase* ImageUsedAdd(TOrderImageBase* img) override;
    void ImageUsedDel(IMainFrame* main, TOrderImageBase* img, bool force) override;
    bool IsImageUsed(TOrderImageBase* img) override;
    TImageArcList ImgsAvailableList() override;
    bool HasImgsAvailable() override;

private:
    AlbumPhotographe2* fAlbum = nullptr;
};
