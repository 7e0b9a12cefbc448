/*
 * Holds an order's pictures, products and delivery address and keeps them in step. Pictures are
 * registered in fusedImagesList and looked up by id through an index fed by that list's
 * notifications. Picture groups and products point at registered pictures, so a removal or
 * replacement deals with those users first and the list last. SetDirty marks a change and also
 * drops the computed fees and the state of an earlier send. Deleting a product can end a workflow,
 * whose clean-up may call back into this order, so lists are checked again after such calls.
 */
#include "order/core/PrintOrder.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/serializer/XSDecimal.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/trace/Trace.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/Commande2.h"
#include "interfaces/records/CommandeAlbumPage2.h"
#include "interfaces/records/LigneDeCommande2.h"
#include "interfaces/records/QDRconsumer2.h"
#include "interfaces/records/Tarif2.h"
#include "order/catalog/CatalogLists.h"
#include "order/pricing/TariffPricing.h"
#include "order/workflow/WorkflowDataProducts.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Replaces an owning list by a new one of the given items, taken over. Items
// given again are moved, not freed; an item given twice is taken once.
template <class T>
void replaceOwnedList(std::unique_ptr<TOwnerList<T>>& list, const QList<T*>& items)
{
    // With a list of A and B and the items B, C, B, the new list becomes B, C and A is freed. The
    // new list is complete before the old one is touched.
    auto fresh = std::make_unique<TOwnerList<T>>(true);
    QSet<T*> taken;
    for (T* item : items) {
        if (!item || taken.contains(item))
            continue;
        taken.insert(item);
        // A QObject parent would free the item as well as the list, so the list must be its only
        // owner.
        if (item->parent())
            item->setParent(nullptr);
        fresh->Add(item);
    }
    // Goes backwards because an extraction shifts the items after it. release() lets go of the
    // pointer, so that the old list, freed by the assignment below, does not free items the new
    // one holds.
    for (int i = list->Count() - 1; i >= 0; --i)
        if (taken.contains((*list)[i]))
            list->ExtractAt(i).release();
    list = std::move(fresh);
}

template <class T>
QList<T*> listOf(TOwnerList<T>& list)
{
    // The answer is a copy of the pointers: changing it leaves the order's list alone, and the
    // items stay owned by the order.
    const std::vector<T*>& items = list.ToArrayKeepRef();
    return QList<T*>(items.begin(), items.end());
}

} // namespace

TPrintOrder::TPrintOrder(QObject* parent) : TXMLSerializable(parent)
{
    // Addresses, folders and workflows are reached through fMainFrame, so an order cannot work
    // without its main window.
    throw EappBase(QStringLiteral("TPrintOrder.Create without args not supported"));
}

TPrintOrder::TPrintOrder(IMainFrame* main)
    : fusedImagesList(std::make_unique<TOwnerList<TOrderImageBase>>(true)),
      fReloadedOtherPictures(std::make_unique<TOwnerList<TOrderImageBase>>(true)),
      fImagesSelectionneesTirage(std::make_unique<TOwnerList<TImageTirageGroupData>>(true)),
      fTirageProducts(std::make_unique<TOwnerList<TTirageProduct>>(true)),
      fTemplatesProducts(std::make_unique<TOwnerList<TTemplateProduct>>(true)),
      fAlbumsProducts(std::make_unique<TOwnerList<TAlbumProduct>>(true)),
      fDateOrder(QDateTime::currentDateTime()),
      fDateWithdrawal(QDate::currentDate().startOfDay()),
      forderLines(std::make_unique<TOwnerList<LigneDeCommande2>>(true)),
      fOrderAlbumPages(std::make_unique<TOwnerList<CommandeAlbumPage2>>(true)),
      fMainFrame(main)
{
    usedIndexWatch();
}

TPrintOrder::~TPrintOrder()
{
    // Users go before what they refer to: the fees are keyed by product, and products and groups
    // point at pictures, so the pictures are freed after them.
    fTaxFeesComp.Clear();
    fAlbumsProducts.reset();
    fTemplatesProducts.reset();
    fImagesSelectionneesTirage.reset();
    fTirageProducts.reset();
    for (TOwnerList<TOrderImageBase>* list : {fusedImagesList.get(), fReloadedOtherPictures.get()}) {
        for (TOrderImageBase* img : *list) {
            // Caught for each picture, so that one failure neither skips the others nor leaves the
            // destructor, which would end the program.
            try {
                img->waitingTasksCancelled();
            } catch (const std::exception& e) {
                fatalTrace(QStringLiteral("TPrintOrder.Destroy / images tasks cancelled"), &e);
            }
        }
    }
    fusedImagesList.reset();
    fReloadedOtherPictures.reset();
    fLabOrder.reset();
    forderLines.reset();
    fOrderAlbumPages.reset();
    releasePostalAddress();
    tempFolderDel();
}

// ---------------------------------------------------------------- fields

template <class T>
void TPrintOrder::setField(T& field, const T& value)
{
    // Setting an equal value must not reach SetDirty, which would drop the fees and the send state
    // although nothing changed.
    if (field == value)
        return;
    field = value;
    SetDirty();
}

void TPrintOrder::SetConsumerName(const QString& value)
{
    setField(fConsumerName, value);
}

void TPrintOrder::SetConsumerReference(const QString& value)
{
    setField(fConsumerReference, value);
}

void TPrintOrder::SetConsumerPhone(const QString& value)
{
    setField(fConsumerPhone, value);
}

void TPrintOrder::SetExpressOrder(bool value)
{
    setField(fExpressOrder, value);
}

void TPrintOrder::SetIndexWanted(bool value)
{
    setField(fIndexWanted, value);
}

void TPrintOrder::SetCdWanted(bool value)
{
    setField(fCdWanted, value);
}

void TPrintOrder::SetPostalShipping(bool value)
{
    setField(fPostalShipping, value);
}

void TPrintOrder::SetCalibrationImage(bool value)
{
    setField(fCalibrationImage, value);
}

void TPrintOrder::SetComments(const QString& value)
{
    setField(fComments, value);
}

void TPrintOrder::SetDateOrder(const QDateTime& value)
{
    setField(fDateOrder, value);
}

void TPrintOrder::SetDateWithdrawal(const QDateTime& value)
{
    setField(fDateWithdrawal, value);
}

void TPrintOrder::releasePostalAddress()
{
    // Only an address the order took over is freed here; one found on the account is merely
    // borrowed from the main window.
    if (fPostalAddrToFree)
        delete fPostalAddress;
    fPostalAddress = nullptr;
    fPostalAddrToFree = false;
}

void TPrintOrder::SetPostalAddress(Adresse2* Addr)
{
    // Given the same object again, a release would free the very address to be kept. Its fields
    // may differ by now, so it still counts as a change.
    if (Addr == fPostalAddress) {
        SetDirty();
        return;
    }
    releasePostalAddress();
    fPostalAddressDroppedId = 0;
    // An address with a negative id is not looked up on the account. The order takes it over as it
    // is and frees it at the next change.
    if (!Addr || Addr->Id() < 0) {
        if (Addr && Addr->parent())
            Addr->setParent(nullptr);
        fPostalAddress = Addr;
        fPostalAddrToFree = Addr != nullptr;
        SetDirty();
        return;
    }
    // An account address: the account's own object is used. The given one is
    // kept until the next change, as the serializer that made it is still
    // using it while it sets this property.
    const int id = Addr->Id();
    // When the lookup raises, the former address is already released, so the order is left without
    // one. The id is remembered in fPostalAddressDroppedId, and the change is marked in the
    // handler because the lookup did not get that far.
    try {
        SetPostalAddressId(id);
    } catch (const EappBase& e) {
        fPostalAddressDroppedId = id;
        warnTrace(QStringLiteral("TPrintOrder.SetPostalAddress: delivery address %d no longer on the account, "
                                 "left out"),
                  {id}, &e);
        SetDirty();
    }
    // This also holds after a failed lookup, when fPostalAddress is null: the given object still
    // has to be kept for its serializer.
    if (Addr != fPostalAddress) { // not the account's own object
        if (Addr->parent())
            Addr->setParent(nullptr);
        fPostalAddrGiven.reset(Addr);
    }
}

void TPrintOrder::SetPostalAddressId(int AddrId)
{
    // Done before the lookup, so that an unknown id leaves no address instead of silently keeping
    // the former one.
    releasePostalAddress();
    Adresse2* found = nullptr;
    Adresse2* home = fMainFrame->GetWebSvcAddressHome();
    Adresse2* invoice = fMainFrame->GetWebSvcAddressInvoice();
    // Home comes before invoice and invoice before delivery, so an id present in several places
    // takes the first of them.
    if (home && home->Id() == AddrId) {
        found = home;
    } else if (invoice && invoice->Id() == AddrId) {
        found = invoice;
    } else {
        TAdresseList* delivery = fMainFrame->GetWebSvcAddressesDelivery();
        if (!delivery)
            throw EappBase(QStringLiteral("Adresse not found"));
        found = delivery->byId(AddrId);
    }
    fPostalAddress = found;
    fPostalAddrToFree = false;
    SetDirty();
}

// ---------------------------------------------------------------- stored arrays

QList<TOrderImageBase*> TPrintOrder::GetA00Images()
{
    return listOf(*fusedImagesList);
}

void TPrintOrder::SetA00Images(const QList<TOrderImageBase*>& images)
{
    replaceOwnedList(fusedImagesList, images);
    // The notification was attached to the list object just replaced. Without a new watch the
    // index would miss later additions and removals and could answer freed pictures.
    usedIndexWatch();
}

QList<TTirageProduct*> TPrintOrder::GetPrintProducts()
{
    return listOf(*fTirageProducts);
}

void TPrintOrder::SetPrintProducts(const QList<TTirageProduct*>& products)
{
    replaceOwnedList(fTirageProducts, products);
    // The given products need not know this order yet, so each one is pointed at it once it is
    // listed.
    for (TTirageProduct* product : *fTirageProducts)
        product->SetOrder(this);
}

QList<TTemplateProduct*> TPrintOrder::GetTemplateProducts()
{
    return listOf(*fTemplatesProducts);
}

void TPrintOrder::SetTemplateProducts(const QList<TTemplateProduct*>& products)
{
    replaceOwnedList(fTemplatesProducts, products);
    for (TTemplateProduct* product : *fTemplatesProducts)
        product->SetOrder(this);
}

QList<TAlbumProduct*> TPrintOrder::GetAlbumProducts()
{
    return listOf(*fAlbumsProducts);
}

void TPrintOrder::SetAlbumProducts(const QList<TAlbumProduct*>& products)
{
    replaceOwnedList(fAlbumsProducts, products);
    for (TAlbumProduct* product : *fAlbumsProducts)
        product->SetOrder(this);
}

QList<TImageTirageGroupData*> TPrintOrder::GetPrintImages()
{
    return listOf(*fImagesSelectionneesTirage);
}

void TPrintOrder::SetPrintImages(const QList<TImageTirageGroupData*>& groups)
{
    replaceOwnedList(fImagesSelectionneesTirage, groups);
    for (TImageTirageGroupData* group : *fImagesSelectionneesTirage)
        group->SetOrder(this);
}

// ---------------------------------------------------------------- products

TTirageProduct* TPrintOrder::TirageProductAdd(Tirage2* tir, int qty)
{
    // Unlike the template and album forms, this leaves the change mark alone. HasProductsValid
    // does not count a format without prints, and ProductsClean removes it unless it is the
    // current one.
    auto* product = new TTirageProduct(this);
    product->SetTirage(tir);
    product->SetQuantity(qty);
    fTirageProducts->Add(product);
    return product; // it counts as a change once it holds prints
}

TTirageProduct* TPrintOrder::TirageProductFind(const Tirage2* tir)
{
    // Formats are compared by address, so another record object with the same Id is not found.
    for (TTirageProduct* product : *fTirageProducts)
        if (product->Tirage() == tir)
            return product;
    return nullptr;
}

TTemplateProduct* TPrintOrder::TemplateProductAdd(Tirage2* tir, int qty)
{
    auto* product = new TTemplateProduct(this);
    product->SetTirage(tir);
    product->SetQuantity(qty);
    // Without a format the product counts as a classic template.
    product->SetTplType(tir && tir->TemplateCalendrierMois() ? TTemplateProduct::MonthCalendar
                                                             : TTemplateProduct::ClassicTemplate);
    fTemplatesProducts->Add(product);
    SetDirty();
    return product;
}

TAlbumProduct* TPrintOrder::AlbumProductAdd(AlbumPhotographe2* alb, int qty)
{
    auto* product = new TAlbumProduct(this);
    product->SetAlbum(alb);
    product->SetQuantity(qty);
    fAlbumsProducts->Add(product);
    SetDirty();
    return product;
}

void TPrintOrder::productWorkflowEnd(TProduct* product)
{
    // The data of one step can outlast its workflow, so a matching current product is not enough:
    // the running type must fit as well. If a card is current but the album workflow runs,
    // deleting that card leaves the workflow running.
    const TWorkflowType type = fMainFrame->getWorkflowType();
    bool current = false;
    if (auto* print = qobject_cast<TTirageProduct*>(product)) {
        auto data = WorkflowDataIfExists<TWorkflowDataProductPrint>(fMainFrame);
        current = type == TWorkflowPrint && data && data->hasCurrentPrintProduct(print);
    } else if (auto* templ = qobject_cast<TTemplateProduct*>(product)) {
        auto card = WorkflowDataIfExists<TWorkflowDataProductCard>(fMainFrame);
        auto calendar = WorkflowDataIfExists<TWorkflowDataProductCalendar>(fMainFrame);
        current = ((type == TWorkflowCard || type == TWorkflowDesignerPrint) && card
                   && card->getCurrentCardProduct() == templ)
                  || ((type == TWorkflowCalendarMonthly || type == TWorkflowCalendarAnnual) && calendar
                      && calendar->getCurrentCalendarProduct() == templ);
    } else if (auto* album = qobject_cast<TAlbumProduct*>(product)) {
        auto data = WorkflowDataIfExists<TWorkflowDataProductAlbum>(fMainFrame);
        current = type == TWorkflowAlbum && data && data->getCurrentAlbumProduct() == album;
    }
    if (current)
        fMainFrame->setWorkflowType(TWorkflowNone);
}

// Ending a workflow makes the main window clean up the order, which may
// already remove the product: each deletion checks that it is still there.
void TPrintOrder::TirageProductDel(TTirageProduct* tir, bool resetWorkflow)
{
    if (resetWorkflow)
        productWorkflowEnd(tir);
    if (fTirageProducts->IndexOf(tir) < 0)
        return;
    int i = 0;
    while (i < fImagesSelectionneesTirage->Count()) {
        // The groups let go of the product first, because the removal after the loop frees it. A
        // group left without formats is deleted.
        TImageTirageGroupData* group = (*fImagesSelectionneesTirage)[i];
        group->TirageProductDel(fMainFrame, tir, true);
        if (group->LstFormats().Count() == 0)
            fImagesSelectionneesTirage->Delete(i); // the next group takes its place
        else
            ++i;
    }
    // The entry is keyed by the product's address, so it goes before the object is freed.
    fTaxFeesComp.erase(tir);
    fTirageProducts->Remove(tir);
    SetDirty();
}

void TPrintOrder::TemplateProductDel(TTemplateProduct* Templ, bool resetWorkflow)
{
    if (resetWorkflow)
        productWorkflowEnd(Templ);
    if (fTemplatesProducts->IndexOf(Templ) < 0)
        return;
    fTaxFeesComp.erase(Templ);
    fTemplatesProducts->Remove(Templ);
    SetDirty();
}

void TPrintOrder::AlbumProductDel(TAlbumProduct* Alb, bool resetWorkflow)
{
    if (resetWorkflow)
        productWorkflowEnd(Alb);
    if (fAlbumsProducts->IndexOf(Alb) < 0)
        return;
    fTaxFeesComp.erase(Alb);
    fAlbumsProducts->Remove(Alb);
    SetDirty();
}

void TPrintOrder::ProductDel(TProduct* prod)
{
    // The concrete type decides which list is searched, and the running workflow is ended if it is
    // on this product. A null product fails all three casts and raises like an unknown type.
    if (auto* print = qobject_cast<TTirageProduct*>(prod))
        TirageProductDel(print, true);
    else if (auto* templ = qobject_cast<TTemplateProduct*>(prod))
        TemplateProductDel(templ, true);
    else if (auto* album = qobject_cast<TAlbumProduct*>(prod))
        AlbumProductDel(album, true);
    else
        throw EappBase(QStringLiteral("TPrintOrder.ProductDel: unsupported product type"));
}

// ---------------------------------------------------------------- registry

void TPrintOrder::usedIndexWatch()
{
    // Drops what was known of an earlier list, its pending pictures included. The handler touches
    // only the index and not the list, so it can run in the middle of a list edit.
    fUsedIndex = TUsedIndex();
    fusedImagesList->SetOnNotify([this](const void*, TOrderImageBase* const& image, TCollectionNotification action) {
        usedIndexChanged(image, action);
    });
}

void TPrintOrder::usedIndexBuild()
{
    fUsedIndex.valid = false; // until every id was read
    fUsedIndex.byId.clear();
    fUsedIndex.idOf.clear();
    fUsedIndex.pending.clear();
    fUsedIndex.duplicates = false;
    fUsedIndex.byId.reserve(fusedImagesList->Count());
    fUsedIndex.idOf.reserve(fusedImagesList->Count());
    for (TOrderImageBase* img : *fusedImagesList) {
        const QString id = img->ImageID();
        fUsedIndex.idOf.insert(img, id);
        // Of two pictures with the same id the one nearer the front is answered. The flag then
        // makes the next removal rebuild the index, since the other picture may have to take over
        // that id.
        if (fUsedIndex.byId.contains(id))
            fUsedIndex.duplicates = true;
        else
            fUsedIndex.byId.insert(id, img);
    }
    fUsedIndex.valid = true;
}

void TPrintOrder::usedIndexFold()
{
    // An invalid index needs no folding: the next search rebuilds it from the list and clears the
    // pending pictures.
    if (!fUsedIndex.valid || fUsedIndex.pending.empty())
        return;
    // Taken out before the ids are read. If reading one raises, the index stays invalid and the
    // next search starts again from the list.
    const std::vector<TOrderImageBase*> added = std::exchange(fUsedIndex.pending, {});
    fUsedIndex.valid = false; // until every id was read
    for (TOrderImageBase* img : added) {
        const QString id = img->ImageID();
        const auto it = fUsedIndex.byId.constFind(id);
        if (it == fUsedIndex.byId.constEnd()) {
            fUsedIndex.byId.insert(id, img);
            fUsedIndex.idOf.insert(img, id);
        } else if (*it == img) {
            fUsedIndex.duplicates = true; // listed twice: one removal leaves it listed
        } else {
            return; // which one comes first depends on where it went: built again
        }
    }
    fUsedIndex.valid = true;
}

void TPrintOrder::usedIndexChanged(TOrderImageBase* image, TCollectionNotification action)
{
    // While the index is invalid, changes need no record, as the rebuild reads the whole list. A
    // later addition is only queued here, and its id is read at the next search.
    if (!fUsedIndex.valid || !image)
        return;
    if (action == cnAdded) {
        fUsedIndex.pending.push_back(image);
        return;
    }
    // A picture going away is never asked for its id: it may be half freed.
    const auto known = fUsedIndex.idOf.find(image);
    // A pending picture has no entry in idOf. Making the index invalid keeps usedIndexFold away
    // from its pointer, which may be freed by then.
    if (known == fUsedIndex.idOf.end() || fUsedIndex.duplicates) {
        fUsedIndex.valid = false; // still pending, or another holds the same id
        return;
    }
    // A copy, because erasing the entry destroys the string it holds.
    const QString id = *known;
    fUsedIndex.idOf.erase(known);
    if (fUsedIndex.byId.value(id) == image)
        fUsedIndex.byId.remove(id);
}

TOrderImageBase* TPrintOrder::ImageUsedFind(const QString& imageId)
{
    // Folding comes first because it may itself invalidate the index, when a new picture carries
    // an id already held by another one. The check after it then rebuilds.
    usedIndexFold();
    if (!fUsedIndex.valid)
        usedIndexBuild();
    TOrderImageBase* img = fUsedIndex.byId.value(imageId);
    // A picture's id is its identity and does not change; should one have,
    // the index is built again from the list.
    if (img && img->ImageID() != imageId) {
        usedIndexBuild();
        img = fUsedIndex.byId.value(imageId);
    }
    return img;
}

TOrderImageBase* TPrintOrder::GlobalImageUsedAdd(TOrderImageBase* image)
{
    if (!image)
        return nullptr;
    const QString id = image->ImageID();
    // The answer is the picture to use from now on, which may not be the given one. When it is
    // another object or null, the list has not taken the given picture. A registered picture that
    // is invalid is still answered, but not prepared.
    if (TOrderImageBase* registered = ImageUsedFind(id)) {
        if (registered->IsImageValid())
            registered->UsedPrepare(fMainFrame);
        return registered;
    }
    if (!image->IsImageValid()) {
        debugTrace(QStringLiteral("TPrintOrder.ImageUsedAdd(%s): image invalid"), {id});
        return nullptr;
    }
    // Prepared before it is listed, so that a raise here leaves the order without a half-prepared
    // picture.
    image->UsedPrepare(fMainFrame);
    SetDirty();
    if (image->parent())
        image->setParent(nullptr);
    fusedImagesList->Add(image);
    return image;
}

void TPrintOrder::GlobalImageUsedDel(const QString& imageId)
{
    TOrderImageBase* img = ImageUsedFind(imageId);
    if (!img)
        return;
    SetDirty();
    // The users are dealt with while the picture is still listed. Its group goes as a whole, with
    // whatever formats it holds, whereas templates and albums stay and are told to drop the
    // picture.
    if (TImageTirageGroupData* group = ImagesSelectionneesTirageFind(img))
        fImagesSelectionneesTirage->Remove(group);
    for (TTemplateProduct* product : *fTemplatesProducts)
        product->ImageUsedDel(fMainFrame, img, true);
    for (TAlbumProduct* product : *fAlbumsProducts)
        product->ImageUsedDel(fMainFrame, img, true);
    fusedImagesList->Extract(img); // handed back to its previous owner, not freed
}

TOrderImageBase* TPrintOrder::ImageUsedFindAndRepair(TOrderImageBase* img, bool& imgToFree)
{
    imgToFree = true;
    if (!img)
        return nullptr;
    TOrderImageBase* found = ImageUsedFind(img->ImageID());
    if (!found)
        return nullptr;
    if (found == img)
        return img;
    // A valid registered picture wins over the given one. If neither is valid the registered one
    // is kept as well, since a swap would gain nothing.
    if (found->IsImageValid())
        return found;
    if (!img->IsImageValid())
        return found;
    // Only here does the list take img over, so only here does imgToFree become false. If the
    // replacement finds no user, the old picture is unlisted, img is not registered and the answer
    // is null.
    if (ImageUsedReplace(found, img)) {
        imgToFree = false;
        return img;
    }
    return nullptr;
}

bool TPrintOrder::ImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg)
{
    const int index = fusedImagesList->IndexOf(oldimg);
    if (index < 0)
        throw EappBase(QStringLiteral("TPrintOrder.ImageUsedReplace: image not found"));
    bool replaced = false;
    if (TImageTirageGroupData* group = ImagesSelectionneesTirageFind(oldimg)) {
        group->SetImage(newimg);
        replaced = true;
    }
    for (TTemplateProduct* product : *fTemplatesProducts)
        replaced = product->onImageUsedReplace(oldimg, newimg) || replaced;
    for (TAlbumProduct* product : *fAlbumsProducts)
        replaced = product->onImageUsedReplace(oldimg, newimg) || replaced;
    // The calls above may have changed the list, so the index is used only if it still leads to
    // the old picture.
    if (index >= fusedImagesList->Count() || (*fusedImagesList)[index] != oldimg)
        throw EappBase(QStringLiteral("TPrintOrder.ImageUsedReplace: image not found(2)"));
    // With no user switched over, the new picture has no place in the order: the old entry is just
    // deleted, and false tells the caller that newimg was not taken.
    if (replaced) {
        if (newimg->parent())
            newimg->setParent(nullptr);
        fusedImagesList->SetItem(index, newimg); // frees oldimg
    } else {
        fusedImagesList->Delete(index);
    }
    SetDirty();
    return replaced;
}

QList<TOrderImageBase*> TPrintOrder::usedImagesListDetach()
{
    QList<TOrderImageBase*> detached;
    // Takes from the front, so the list order is kept, and passes ownership to the caller. Groups
    // and products are not told and keep their pointers.
    while (fusedImagesList->Count() > 0)
        detached.append(fusedImagesList->ExtractAt(0).release());
    return detached;
}

// ---------------------------------------------------------------- queries

int TPrintOrder::GetProductUsedCount() const
{
    return fTirageProducts->Count() + fTemplatesProducts->Count() + fAlbumsProducts->Count();
}

bool TPrintOrder::IsEmpty() const
{
    return fusedImagesList->Count() == 0 && GetProductUsedCount() == 0;
}

bool TPrintOrder::HasProductsValid()
{
    // A template or album counts by being there, a print format only once it holds prints. With
    // one picture and one format without prints, IsEmpty and IsReadyToPrint are therefore both
    // false.
    if (fTemplatesProducts->Count() > 0 || fAlbumsProducts->Count() > 0)
        return true;
    for (TTirageProduct* product : *fTirageProducts)
        if (!product->IsEmpty())
            return true;
    return false;
}

bool TPrintOrder::IsReadyToPrint()
{
    return fusedImagesList->Count() > 0 && HasProductsValid();
}

void TPrintOrder::Check()
{
    // Each step raises, so the first problem ends the check: no photographer cancels, and an
    // incomplete cart gives the user a message. Print products are covered through their picture
    // groups and not checked themselves.
    if (!fMainFrame->checkPhotographer())
        throw ECancel();
    if (!IsReadyToPrint())
        throw EUser(ltxtYourCartIsEmptyYouCanTComplete);
    for (TImageTirageGroupData* group : *fImagesSelectionneesTirage)
        group->Check();
    for (TTemplateProduct* product : *fTemplatesProducts)
        product->Check();
    for (TAlbumProduct* product : *fAlbumsProducts)
        product->Check();
}

bool TPrintOrder::HasDirectPrint()
{
    return GetFirstDirectPrintProduct() != nullptr;
}

bool TPrintOrder::HasLabPrint()
{
    return GetFirstLabPrintProduct() != nullptr;
}

bool TPrintOrder::HasOnlyDirectPrint()
{
    // Templates and albums rule out a direct-only order. Print formats count here even while they
    // hold no prints.
    return HasDirectPrint() && !HasLabPrint() && fTemplatesProducts->Count() == 0 && fAlbumsProducts->Count() == 0;
}

TTirageProduct* TPrintOrder::GetFirstDirectPrintProduct()
{
    for (TTirageProduct* product : *fTirageProducts)
        if (product->IsDirectPrint())
            return product;
    return nullptr;
}

TTirageProduct* TPrintOrder::GetFirstLabPrintProduct()
{
    for (TTirageProduct* product : *fTirageProducts)
        if (!product->IsDirectPrint())
            return product;
    return nullptr;
}

TImageTirageGroupData* TPrintOrder::ImagesSelectionneesTirageFind(const TOrderImageBase* img)
{
    if (!img)
        return nullptr;
    for (TImageTirageGroupData* group : *fImagesSelectionneesTirage)
        if (group->Image() == img)
            return group;
    return nullptr;
}

bool TPrintOrder::IsFreePrice(const Tarif2& price)
{
    return TTariffPricing::IsFreePrice(price);
}

void TPrintOrder::decimalFromCurrency(TXSDecimal& dec, Currency curr)
{
    // The amount is handed over as text, so no binary floating value comes in between here.
    dec.SetDecimalString(curr.toString());
}

// ---------------------------------------------------------------- change mark

void TPrintOrder::SetDirty()
{
    // What was sent and what was computed describe the order as it was before the change, so both
    // are dropped along with setting the mark.
    sentToLabReset();
    fTaxFeesComp.Clear();
    fDirty = true;
}

void TPrintOrder::sentToLabReset()
{
    fSendProgress.clear();
    if (!fFirstSentLabOrder)
        return;
    // Cleared before the loops, so that a call coming back here from a product returns at once.
    fFirstSentLabOrder = nullptr;
    for (TTirageProduct* product : *fTirageProducts)
        product->sentToLabReset();
    for (TTemplateProduct* product : *fTemplatesProducts)
        product->sentToLabReset();
    for (TAlbumProduct* product : *fAlbumsProducts)
        product->sentToLabReset();
}

// ---------------------------------------------------------------- folders

namespace {
// The send renders pictures on several threads at once and each asks for the
// folder: the first one creates it, the others must get that same folder.
std::mutex sTempFolderLock;
} // namespace

QString TPrintOrder::tempFolderGet()
{
    std::lock_guard<std::mutex> lock(sTempFolderLock);
    if (!ftempPath.isEmpty())
        return ftempPath;
    const QString base = fMainFrame->Config()->CalcTempPath();
    const QString name = QStringLiteral("O") + fDateOrder.toString(QStringLiteral("yyMMddHHmmss"));
    QString candidate = QDir(base).filePath(name);
    // If the plain name is taken, name-1 is tried, then name-2 and so on, so two orders dated to
    // the same second get separate folders.
    for (int counter = 1; QFileInfo::exists(candidate); ++counter)
        candidate = QDir(base).filePath(name + QLatin1Char('-') + QString::number(counter));
    TFileTools::MakeDirRec(candidate);
    // Set only once the folder exists: if creating it raises, the next call tries again instead of
    // answering a missing folder.
    ftempPath = candidate;
    return ftempPath;
}

void TPrintOrder::tempFolderDel()
{
    std::lock_guard<std::mutex> lock(sTempFolderLock);
    if (ftempPath.isEmpty())
        return;
    try {
        TFileTools::DeleteDirRec(ftempPath);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TPrintOrder.tempFolderDel"), &e);
    }
    // Forgotten even when the deletion failed. If the folder is still there, a later tempFolderGet
    // finds the name taken and adds a counter.
    ftempPath.clear();
}

QString TPrintOrder::ftpPathGet(IMainFrame* main)
{
    // Built once and then kept, so a later change of the order date or of the consumer does not
    // move the path. Without a consumer the id part is 0, giving "#0_" and the date.
    if (!fftpPath.isEmpty())
        return fftpPath;
    QDRconsumer2* consumer = main->GetWebSvcConsumerBoot();
    const int id = consumer ? consumer->Id() : 0;
    fftpPath = QStringLiteral("#") + QString::number(id) + QLatin1Char('_')
               + fDateOrder.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T')
               + fDateOrder.toString(QStringLiteral("HH_mm_ss"));
    return fftpPath;
}

// ---------------------------------------------------------------- clean-up

void TPrintOrder::ProductsClean()
{
    try {
        auto printData = WorkflowDataIfExists<TWorkflowDataProductPrint>(fMainFrame);
        auto albumData = WorkflowDataIfExists<TWorkflowDataProductAlbum>(fMainFrame);
        auto cardData = WorkflowDataIfExists<TWorkflowDataProductCard>(fMainFrame);
        auto calendarData = WorkflowDataIfExists<TWorkflowDataProductCalendar>(fMainFrame);
        TTirageProduct* currentPrint = printData ? printData->getCurrentPrintProduct() : nullptr;
        TAlbumProduct* currentAlbum = albumData ? albumData->getCurrentAlbumProduct() : nullptr;
        TTemplateProduct* currentCard = cardData ? cardData->getCurrentCardProduct() : nullptr;
        TTemplateProduct* currentCalendar = calendarData ? calendarData->getCurrentCalendarProduct() : nullptr;

        // Collected by kind, so that a product freed meanwhile is never touched.
        std::vector<TTirageProduct*> prints;
        std::vector<TAlbumProduct*> albums;
        std::vector<TTemplateProduct*> templates;
        // Deleting changes these lists, so the empty products are gathered first. A current
        // product is spared even when empty, because its workflow data still points at it.
        for (TTirageProduct* product : *fTirageProducts)
            if (product->IsEmpty() && product != currentPrint)
                prints.push_back(product);
        for (TAlbumProduct* product : *fAlbumsProducts)
            if (product->IsEmpty() && product != currentAlbum)
                albums.push_back(product);
        for (TTemplateProduct* product : *fTemplatesProducts)
            if (product->IsEmpty() && product != currentCard && product != currentCalendar)
                templates.push_back(product);
        if (prints.empty() && albums.empty() && templates.empty())
            return;
        // A deletion may end a workflow, whose own clean-up may already have
        // removed a later product: each one is deleted only while listed.
        for (TTirageProduct* product : prints) {
            if (!fTirageProducts->Contains(product))
                continue;
            // The print step keeps its own list of products, so the pointer is taken out there
            // before ProductDel frees the product.
            if (printData)
                printData->getCurrentPrintProductList()->Remove(product);
            ProductDel(product);
        }
        // Contains looks the pointer up in the list without reading the product, so it can be
        // asked about one that is already freed.
        for (TAlbumProduct* product : albums)
            if (fAlbumsProducts->Contains(product))
                ProductDel(product);
        for (TTemplateProduct* product : templates)
            if (fTemplatesProducts->Contains(product))
                ProductDel(product);
        // Told once after all the deletions, and not at all when nothing was empty.
        fMainFrame->orderChanged();
    } catch (const std::exception& e) {
        // A failure is traced and not passed on, and the deletions made before it stay.
        fatalTrace(QStringLiteral("TPrintOrder.ProductsClean"), &e);
    }
}

bool TPrintOrder::ProductsSelectionClear()
{
    const TWorkflowType type = fMainFrame->getWorkflowType();
    auto printData = WorkflowDataIfExists<TWorkflowDataProductPrint>(fMainFrame);
    auto albumData = WorkflowDataIfExists<TWorkflowDataProductAlbum>(fMainFrame);
    auto cardData = WorkflowDataIfExists<TWorkflowDataProductCard>(fMainFrame);
    auto calendarData = WorkflowDataIfExists<TWorkflowDataProductCalendar>(fMainFrame);
    bool changed = false;
    // A selection is cleared only when its own workflow is not the running one. For example,
    // during the monthly calendar a leftover current card is forgotten while the current calendar
    // stays.
    if (printData && type != TWorkflowPrint
        && (printData->getCurrentPrintProduct() || printData->getCurrentPrintProductList()->Count() > 0)) {
        printData->setCurrentPrintProduct(nullptr);
        printData->getCurrentPrintProductList()->Clear();
        changed = true;
    }
    if (albumData && type != TWorkflowAlbum && albumData->getCurrentAlbumProduct()) {
        albumData->setCurrentAlbumProduct(nullptr);
        changed = true;
    }
    // The card data serves both the card and the designer print workflow, so either of them keeps
    // the selection.
    if (cardData && type != TWorkflowCard && type != TWorkflowDesignerPrint && cardData->getCurrentCardProduct()) {
        cardData->setCurrentCardProduct(nullptr);
        changed = true;
    }
    if (calendarData && type != TWorkflowCalendarMonthly && type != TWorkflowCalendarAnnual
        && calendarData->getCurrentCalendarProduct()) {
        calendarData->setCurrentCalendarProduct(nullptr);
        changed = true;
    }
    // Comes after the clearing, because ProductsClean spares current products: only now can an
    // abandoned empty one be removed.
    if (changed)
        ProductsClean();
    return changed;
}
