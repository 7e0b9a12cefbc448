#pragma once
// What a page canvas calls on the design screen that holds it, in this
// order of slots. The screen owns the canvas and outlives it.

class IMainFrame;
class TCustomizedFrame;
class TCustomizedPageBase;
class TQDRguiCustomizedPage;
class TThreadTaskQueueBase;

class IQDRguiCustomizedPageNotif {
public:
    virtual ~IQDRguiCustomizedPageNotif() = default;
    virtual IMainFrame* mainFrame() = 0;
    // The queue on which the frames' bitmaps are built.
    virtual TThreadTaskQueueBase* bitmapTaskQueue() = 0;
    virtual void OnFrameSelectedChanged(TCustomizedFrame* frame) = 0;
    virtual void OnFrameSelectedDeleted() = 0;
    // The selected text frame was released: its text is edited in place.
    virtual void replaceFrameSelectedByMemo() = 0;
    virtual void SaveTextChanges(TCustomizedFrame* frame) = 0;
    // The page's content changed (its preview is out of date).
    virtual void OnPageInvalidated(TCustomizedPageBase* page) = 0;
    virtual void effectFramingCorrect() = 0;
    virtual void imageEffectsChanged() = 0;
    virtual void imageZoomChanged() = 0;
    virtual void popupEditFrameSelected(TQDRguiCustomizedPage* canvas, TCustomizedFrame* frame) = 0;
    // A gesture holds the page: the screen must not scroll it away.
    virtual void PageScrollLock(TQDRguiCustomizedPage* canvas) = 0;
    virtual void PageScrollUnlock(TQDRguiCustomizedPage* canvas) = 0;
    virtual void OnSwapFrameSelectedChanged(TQDRguiCustomizedPage* canvas, bool started) = 0;
};
