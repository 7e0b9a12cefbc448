#pragma once
// What the picture editor needs of the screen that opens it: the item being
// edited (a print or a frame of a page, both pictures with an edit log), the
// moves to its neighbours and the notifications of what the editor changed.
// The print selection, the crop check and the design steps implement it; the
// picture lists only carry it.
//
// The editor itself lives in the page-design library, above the steps: the
// openers reach it through imageEditorOpen, which that library installs at
// start-up. Main thread.

#include <functional>
#include <memory>

class IMainFrame;
class QWidget;
class TImageWithEffects;
class TOrderImageBase;

class ICtrlImageEditor {
public:
    virtual ~ICtrlImageEditor() = default;
    // The panel that hosts the editor.
    virtual QWidget* ImageEditorPanel() = 0;
    // The edited item, or nothing.
    virtual TImageWithEffects* getCurrentImageData() = 0;
    virtual void setCurrentImageData(TImageWithEffects* item) = 0;
    // The picture of the edited item.
    virtual TOrderImageBase* getCurrentOrderImg() = 0;
    virtual void currentImageDataChanged() = 0;
    virtual void currentImageDataDestroyed() = 0;
    virtual void currentImageSizeChanged() = 0;
    virtual void currentImageQtyChanged() = 0;
    virtual void goNextImageData() = 0;
    virtual void goPreviousImageData() = 0;
    virtual bool hasNextImageData() = 0;
    virtual bool hasPreviousImageData() = 0;
    // True for prints (quantities, duplicate, crop rotation), false for frames.
    virtual bool IsImageEditorForPrints() = 0;
};
using ICtrlImageEditorPtr = std::shared_ptr<ICtrlImageEditor>;

// Opens the editor over the opener's panel.
using TImageEditorOpener = std::function<void(IMainFrame* main, const ICtrlImageEditorPtr& editorInfo)>;
// Installs (or with an empty function removes) the one opener.
void setImageEditorOpener(TImageEditorOpener opener);
// Opens the editor; raises EToDo when no editor is installed.
void imageEditorOpen(IMainFrame* main, const ICtrlImageEditorPtr& editorInfo);
