#pragma once
// An opener of the picture editor over every print of the customer's order,
// in the order's own order (picture by picture, print by print): previous and
// next walk them, and the print-size rows act on the order's print products.
// The print screens hand in their own openers; this one serves the main
// window's "TCtrlImageEditor" popup and the screenshots. Main thread.

#include "interfaces/main/CtrlImageEditor.h"

#include <vector>

class TImageTirageData;

class TImageEditorOrderPrints : public ICtrlImageEditor {
public:
    TImageEditorOrderPrints(IMainFrame* main, TImageTirageData* start);

    QWidget* ImageEditorPanel() override;
    TImageWithEffects* getCurrentImageData() override;
    void setCurrentImageData(TImageWithEffects* item) override;
    TOrderImageBase* getCurrentOrderImg() override;
    void currentImageDataChanged() override {}
    void currentImageDataDestroyed() override;
    void currentImageSizeChanged() override {}
    void currentImageQtyChanged() override {}
    void goNextImageData() override;
    void goPreviousImageData() override;
    bool hasNextImageData() override;
    bool hasPreviousImageData() override;
    bool IsImageEditorForPrints() override { return true; }

    // The order's prints, read again on every question.
    std::vector<TImageTirageData*> Prints() const;

private:
    int index() const;

    IMainFrame* fMain;
    TImageTirageData* fCurrent;
};

// Opens the editor on start, or on the order's first print; false when the
// order has no print.
bool openImageEditorOnOrderPrints(IMainFrame* main, TImageTirageData* start = nullptr);
