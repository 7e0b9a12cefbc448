#pragma once
// Drag payloads that stand apart from the picture lists: TDraggedImageBase
// answers a single picture as a set of one; TDraggedImage hands over one
// picture that it may own (the clipart entries of the galleries derive from
// it). A payload is a QObject so that the main window's drag can carry it as
// its source; it is shared (std::shared_ptr) and lives as long as a
// reference to it is held.

#include "interfaces/main/DragOrderImage.h"

#include <QObject>

class IMainFrame;

class TDraggedImageBase : public QObject, public IDragOrderImage, public IDragOrderImagesSet {
    Q_OBJECT
public:
    explicit TDraggedImageBase(IMainFrame* main);
    ~TDraggedImageBase() override;

    TOrderImageBase* DraggedImage() override = 0;
    void DraggedImageDetach(TOrderImageBase* picture) override = 0;
    // Nothing to clear by default.
    void DropUseEnd() override {}
    // The picture for index 0, nothing for any other index.
    TOrderImageBase* DraggedImage(int index) override;
    int DraggedImageCount() override { return 1; }

    IMainFrame* mainFrame() const { return fMain; }

protected:
    IMainFrame* fMain;
};

class TDraggedImage : public TDraggedImageBase {
    Q_OBJECT
public:
    // owned: this object frees the picture unless a drop target takes it over.
    TDraggedImage(IMainFrame* main, TOrderImageBase* picture, bool owned);
    ~TDraggedImage() override;

    using TDraggedImageBase::DraggedImage;
    TOrderImageBase* DraggedImage() override { return fImage; }
    // The object's own picture stops being owned; any other is ignored.
    void DraggedImageDetach(TOrderImageBase* picture) override;
    virtual TOrderImageBase* Image() { return fImage; }
    bool ownsImage() const { return fToFree; }

protected:
    TOrderImageBase* fImage = nullptr;
    bool fToFree = false;
};
