#pragma once
// The common base of the four product workflow data (print, photo book,
// calendar, card and designer print): the automatic filling of empty picture
// frames with the customer's pictures, the sorting of the product's pictures
// in the order the picture lists show, the removal of every picture, and the
// renumbering, moving and exchanging of pages. It also fixes what every
// product's workflow data answers (current product, lowest price, picture
// limits, whether a picture is used); a class that does not answer one of
// these raises EToDo.
//
// It lives beside the order because the order and the screen framework read
// it; the product steps derive from it. Main thread only.

#include "interfaces/sources/DataSourceImg.h"
#include "order/workflow/WorkflowData.h"

#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class TCustomizedPageBase;
class TOrderImageBase;
class TProduct;
class TProductPrice;

class TWorkflowDataProductBase : public TWorkflowData {
public:
    explicit TWorkflowDataProductBase(IMainFrame* main);
    ~TWorkflowDataProductBase() override;

    // The pictures of the picture data source that previews are filled
    // with: the picture at index or the next usable one after it (index
    // moves past it), and the reference that keeps it alive; nothing when
    // none is left. Installed by the picture data source; without it
    // previews stay empty.
    using TPreviewImageProvider =
        std::function<TOrderImageBase*(IMainFrame* main, int& index, std::shared_ptr<void>& keepAlive)>;
    static TPreviewImageProvider PreviewImageProvider;

    // The product being made, or nothing.
    virtual TProduct* getCurrentProduct();
    // Marks the product's pictures for sorting before their next use.
    virtual void onCurrentProductChanged();
    // Sorts the current product's pictures in the picture lists' order.
    virtual void imgAvailableSort();
    // The lowest price of the family ("From ..." texts).
    virtual void getMinPrice(TProductPrice& price);
    // Runs a pending automatic fill.
    virtual void autofillUserFramesToCheck();
    // Fills the empty frames of every page; with raiseIfNoPicture, EUser
    // "No image found for autoFill function" when not one picture was there.
    virtual void autofillUserFrames(bool raiseIfNoPicture);
    // Puts the placeholder back into every picture frame.
    virtual void removeAllPhotos();
    virtual void removePhotosOfPage(TCustomizedPageBase* page);
    // Numbers the pages 1, 2, 3 ... in list order.
    virtual void updatePageNum();
    virtual bool isUsingImage(TOrderImageBase* img);
    // Rebuilds a step's list after a product change.
    virtual void UpdateControlList(QObject* list);
    virtual bool hasMinMaxPhotos();
    virtual int getMinPhotos();
    virtual int getMaxPhotos();
    // Renumbers the pages and marks the order changed.
    virtual void UpdatePages();

    // Asks for an automatic fill at the next occasion.
    void autofillUserFramesToDo();
    bool autofillUserFramesPending() const { return fAutofillUserFramesToDo; }
    // Fills the empty auto-fillable frames of one page, landscape pictures
    // into landscape frames first; index runs on over the source and is
    // shared across pages; usedIds (may be null) keeps each picture to one
    // frame. fromProductPictures: the product's own pictures, else the
    // preview pictures, whose keep-alive references go to product (the
    // current product when null). True when a frame received a picture.
    bool autofillPageUserFrames(TCustomizedPageBase* page, int& index, bool raiseIfNoPicture, QSet<QString>* usedIds,
                                bool fromProductPictures, TProduct* product = nullptr);
    TOrderImageBase* autofillPageUserFramesGetImage(int& index, bool fromProductPictures, QSet<QString>* usedIds,
                                                    std::shared_ptr<void>& keepAlive);
    static void autofillPageUserFramesCollectImgUsed(TCustomizedPageBase* page, QSet<QString>& usedIds);
    // Picture order of the lists: negative, 0 or positive.
    int Compare(TOrderImageBase* left, TOrderImageBase* right) const;
    TPhotoSourceGroupBy ImgAvailableGroupBy() const { return fImgAvailableGroupBy; }
    void MovePage(int fromIndex, int toIndex);
    void ReplacePage(int indexA, int indexB);

    // Whether a frame takes part in filling, and whether it is empty.
    static bool frameFillable(class TCustomizedFrame* frame);
    static bool frameEmpty(class TCustomizedFrame* frame);
    // Some frame of some page of product holds img.
    static bool pagesUseImage(TProduct* product, TOrderImageBase* img);

protected:
    // Places a picture into a frame and drops the frame's cached rendering.
    static void frameImageSet(class TCustomizedFrame* frame, TOrderImageBase* img);
    // The placeholder picture of a frame's size.
    TOrderImageBase* dropExample(class TCustomizedFrame* frame) const;

    bool fImgAvailableToSort = false;
    TPhotoSourceGroupBy fImgAvailableGroupBy = TPhotoSourceGroupBy::psgb_date;
    bool fAutofillUserFramesToDo = false;
};
