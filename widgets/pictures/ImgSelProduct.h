#pragma once
// What the picture lists need of the product workflow in progress: its
// current product, the number of photos it wants, whether it uses a picture
// and the automatic filling of its empty frames. The steps' product workflow
// data answer IWorkflowDataProductPictures; a workflow data object without it
// still gives its current product through the order model's classes.
// Main thread.

#include "interfaces/main/MainFrame.h"

#include <memory>

class TOrderImageBase;
class TProductBase;
class TWorkflowDataProductBase;

class IWorkflowDataProductPictures {
public:
    virtual ~IWorkflowDataProductPictures() = default;
    // The product being made (named apart from the order classes' own
    // getCurrentProduct, which answers the full product type).
    virtual TProductBase* getCurrentProductBase() = 0;
    virtual int getMinPhotos() = 0;
    virtual int getMaxPhotos() = 0;
    // Sorts the current product's available pictures.
    virtual void imgAvailableSort() = 0;
    virtual bool isUsingImage(TOrderImageBase* img) = 0;
    // The empty frames are filled at the next occasion.
    virtual void autofillUserFramesToDo() = 0;
};

struct TImgSelProduct {
    std::shared_ptr<IWorkflowData> data;
    // The steps' answers, when the workflow data gives them.
    IWorkflowDataProductPictures* pictures = nullptr;
    // Otherwise the order model's product workflow answers them.
    TWorkflowDataProductBase* workflow = nullptr;
    TProductBase* product = nullptr;
    int minPhotos() const;
    int maxPhotos() const;
    bool isUsingImage(TOrderImageBase* img) const;
    void imgAvailableSort() const;
    void autofillUserFramesToDo() const;
};

// The product workflow of the main frame's workflow type; no data for a
// workflow without products.
TImgSelProduct imgSelProductOf(IMainFrame* main);
