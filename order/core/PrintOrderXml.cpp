// The order's part in storing: the classes it registers, the picture
// references written and read in place of pictures, and the repairs made
// after loading.

#include "order/core/PrintOrder.h"

#include "foundation/serializer/XMLSerializer.h"
#include "foundation/xml/DOMElement.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/ServiceRecords.h"
#include "order/effects/ImageEffectOpItem.h"
#include "order/effects/ImageEffects.h"
#include "order/albums/CustomizedAlbumCover.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/pages/ClipartFrame.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/pages/FrameBorder.h"
#include "order/pages/TextBloc.h"

namespace {

const QString kOrderImage = QStringLiteral("OrderImage");
// The element of the stored picture registry: written first, so every
// picture of the customer's is read back there before anything refers to it.
const QString kRegistryElement = QStringLiteral("PrintOrder.A00Images");

} // namespace

void TPrintOrder::XMLclassRegister(TXMLSerializer& serializer)
{
    serializer.SetClassesOptions(true);
    TXMLSerializer::RegisterArrayType<TOrderImageBase*>();
    serializer.ClassRegister<TPrintOrder>(QStringLiteral("PrintOrder"));
    serializer.ClassRegister<TTirageProduct>(QStringLiteral("PrintProduct"));
    serializer.ClassRegister<TTemplateProduct>(QStringLiteral("TemplateProduct"));
    serializer.ClassRegister<TAlbumProduct>(QStringLiteral("AlbumProduct"));
    serializer.ClassRegister<TImageTirageGroupData>(QStringLiteral("ImagePrintGroupData"));
    serializer.ClassRegister<TImageTirageData>(QStringLiteral("ImagePrintData"));
    serializer.ClassRegister<TImageEffects>(QStringLiteral("ImageEffects"));
    serializer.ClassRegister<TImageEffectOpItem>(QStringLiteral("ImageEffectOpItem"));
    serializer.ClassRegister<TCustomizedFrame>(QStringLiteral("CustomizedFrame"));
    serializer.ClassRegister<TCustomizedPage>(QStringLiteral("CustomizedPage"));
    serializer.ClassRegister<TCustomizedAlbumPage>(QStringLiteral("CustomizedAlbumPage"));
    serializer.ClassRegister<TCustomizedAlbumCover>(QStringLiteral("CustomizedAlbumCover"));
    serializer.ClassRegister<TFrameBorder>(QStringLiteral("FrameBorder"));
    serializer.ClassRegister<TClipartFrame>(QStringLiteral("ClipartFrame"));
    serializer.ClassRegister<TTextBloc>(QStringLiteral("TextBloc"));
    // A photo book's pages are of the page kinds above.
    TXMLSerializer::RegisterArrayType<TCustomizedPageBase*>();
    serializer.ClassRegister<Adresse2>(QStringLiteral("Address"));
    serializer.ClassRegister<Tirage2>(QStringLiteral("Print"));
    serializer.ClassRegister<AlbumPhotographe2>(QStringLiteral("AlbumPhotographe"));
    serializer.ClassRegister<QDRtemplateTervalo2>(QStringLiteral("TemplateTervalo"));
    serializer.ClassRegister<Vignette2>(QStringLiteral("Vignette"));
    serializer.ClassRegister<CouleurMatiere2>(QStringLiteral("MaterColor"));
    // The lab order file's record registers here with that file.
    serializer.ClassRegister<Consommateur2>(QStringLiteral("Consommateur"));
    serializer.ClassRegister<CommandeTemplate2>(QStringLiteral("CommandeTemplate"));
    serializer.ClassRegister<CommandeTemplateCadre2>(QStringLiteral("CommandeTemplateCadre"));
    serializer.ClassRegister<LigneDeCommande2>(QStringLiteral("LigneDeCommande"));
    serializer.ClassRegister<HistoConsoCommande2>(QStringLiteral("HistoConsoCommande"));
    serializer.ClassRegister<GammeFond2>(QStringLiteral("BackgroundRange"));
    serializer.ClassRegister<FondAlbum2>(QStringLiteral("BackgroundAlbum"));
    serializer.ClassRegister<TemplateCalendrier2>(QStringLiteral("TemplateCalendar"));
    serializer.ClassRegister<TemplateCalendrierImage2>(QStringLiteral("TemplateCalendarImage"));
    serializer.ClassRegister<CommandeAlbumPage2>(QStringLiteral("CommandeAlbumPage"));
    serializer.ClassRegister<CommandeAlbumCadre2>(QStringLiteral("CommandeAlbumCadre"));
}

void TPrintOrder::XMLhandlersSet(TXMLSerializer& serializer)
{
    // A picture is written as a reference: "OrderImage" with its id, label
    // and data; a picture without id leaves no trace.
    serializer.OnStartObjectSave = [](TXMLSerializer& sender, QObject* object, const QString& objectName,
                                      const TvyxElementRef& nodeParent, TvyxElementRef& nodeResult,
                                      bool& skipObject) {
        auto* img = qobject_cast<TOrderImageBase*>(object);
        if (!img)
            return;
        skipObject = true;
        const QString id = img->ImageID();
        if (id.isEmpty())
            return;
        TvyxElementRef node = sender.NewNode(nodeParent, kOrderImage, objectName);
        node->setAttribute(QStringLiteral("id"), id);
        node->setAttribute(QStringLiteral("label"), img->ImageLabel());
        node->setAttribute(QStringLiteral("data"), img->ImageData());
        nodeResult = node;
    };
    // A reference is read back as the registered picture of that id, or as a
    // picture the main window recreates. A recreated picture of the stored
    // registry is registered at once, so that the order owns every picture
    // it refers to. One recreated for any other reference (a page
    // background, a calendar grid, a cover, a placeholder, a clipart: the
    // window's pictures, which the pages take again from the window once
    // bound to the catalogue) is owned by the order but stays out of the
    // registry: listing it there would make it a picture of the customer's
    // and grow the stored order at every reload.
    serializer.OnStartObjectLoad = [this](TXMLSerializer&, QObject*& object, const QString& objectName,
                                          const TvyxElementRef& node, bool loadingPartial, bool& skipObject) {
        if (objectName.compare(kOrderImage, Qt::CaseInsensitive) != 0)
            return;
        skipObject = true;
        if (loadingPartial)
            return;
        const QString id = node->getAttribute(QStringLiteral("id"));
        if (TOrderImageBase* registered = ImageUsedFind(id)) {
            object = registered;
            return;
        }
        for (TOrderImageBase* other : *fReloadedOtherPictures) {
            if (other->ImageID() == id) {
                object = other;
                return;
            }
        }
        TOrderImageBase* img = fMainFrame->OrderImageReload(id, node->getAttribute(QStringLiteral("label")),
                                                            node->getAttribute(QStringLiteral("data")));
        if (!img)
            return;
        const TvyxDOMNodeBase* parent = node->parentNode();
        if (parent && parent->get_nodeName() == kRegistryElement) {
            if (!img->IsImageValid())
                ++fImageUsedInvalidCount;
            fusedImagesList->Add(img);
        } else {
            fReloadedOtherPictures->Add(img);
        }
        object = img;
    };
}

void TPrintOrder::XMLloadFinalize()
{
    // Prints without quantity go, and groups left without prints.
    for (int g = fImagesSelectionneesTirage->Count() - 1; g >= 0; --g) {
        TImageTirageGroupData* group = (*fImagesSelectionneesTirage)[g];
        TOwnerList<TImageTirageData>& prints = group->LstFormats();
        for (int i = prints.Count() - 1; i >= 0; --i)
            if (prints[i]->Quantity() <= 0)
                prints.Delete(i);
        if (prints.Count() == 0)
            fImagesSelectionneesTirage->Delete(g);
    }
    auto dropped = [this](TProduct* product) {
        fProductReloadMessage += QStringLiteral("\r\n- ") + product->ProductLabel() + QStringLiteral(": not found, removed");
    };
    for (int i = 0; i < fTirageProducts->Count();) {
        TTirageProduct* product = (*fTirageProducts)[i];
        if (product->XMLloadFinalize(this, fMainFrame)) {
            ++i;
            continue;
        }
        dropped(product);
        TirageProductDel(product, false);
    }
    for (int i = 0; i < fTemplatesProducts->Count();) {
        TTemplateProduct* product = (*fTemplatesProducts)[i];
        if (product->XMLloadFinalize(this, fMainFrame)) {
            ++i;
            continue;
        }
        dropped(product);
        TemplateProductDel(product, false);
    }
    for (int i = 0; i < fAlbumsProducts->Count();) {
        TAlbumProduct* product = (*fAlbumsProducts)[i];
        if (product->XMLloadFinalize(this, fMainFrame)) {
            ++i;
            continue;
        }
        dropped(product);
        AlbumProductDel(product, false);
    }
}
