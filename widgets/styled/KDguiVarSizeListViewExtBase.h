#pragma once
// The styled list layer: every painted item and folder header of a
// variable-size list is shown by a styled child control, taken from a reserve
// when its element becomes visible and given back when it stops being
// painted, so that only about a screenful of controls ever lives.
//
// The layout needs the margins between a control and its content before any
// control exists: they are kept per style id, per list view and in one global
// table that "styleInfo.xml" in the cache folder stores between runs.
//
// Threads: controls are created, moved and freed on the main thread (paint
// and timer). Element hooks may run on feed threads: there they only ask for
// a GUI operation, which the view's timer runs on the main thread. The global
// table is main-thread only.

#include "widgets/varsize/KDguiVarSizeListViewBase.h"
#include "widgets/styled/StyleInfo.h"

#include <QMarginsF>

#include <vector>

class TKDguiVarSizeListViewExtCtrlItem;
class TKDguiVarSizeListViewExtCtrlFolder;
class TKDguiVarSizeListViewExtBase;

class TKDguiVarSizeExtItem : public TKDguiVarSizeItem {
public:
    using TKDguiVarSizeItem::TKDguiVarSizeItem;
    ~TKDguiVarSizeExtItem() override;

    // Raises "TKDguiVarSizeExtItem.Control: no control" without one.
    TKDguiVarSizeListViewExtCtrlItem* Control() const;
    TKDguiVarSizeListViewExtCtrlItem* ControlOrNull() const { return fCtrl; }
    // Repaints the control (its picture changed).
    virtual void imageChanged();
    virtual void onItemPaint(TKDguiVarSizeListViewExtBase& listView);
    virtual void onItemPaintHidden(TKDguiVarSizeListViewExtBase& listView);

    void onPaintedChanged(bool value) override;
    void onCurrentChanged() override;
    void onGuiOpDo() override;
    void onContentUpdate() override;
    void onSelectedChanged() override;
    void onTitleChanged() override;
    void onQtyChanged() override;

private:
    friend class TKDguiVarSizeListViewExtBase;
    TKDguiVarSizeListViewExtCtrlItem* fCtrl = nullptr;
};

class TKDguiVarSizeExtFolder : public TKDguiVarSizeFolder {
public:
    using TKDguiVarSizeFolder::TKDguiVarSizeFolder;
    ~TKDguiVarSizeExtFolder() override;

    // Raises "TKDguiVarSizeExtFolder.Control: no control" when the folder
    // shows a header but has no control.
    TKDguiVarSizeListViewExtCtrlFolder* ControlOrNull() const { return fCtrl; }
    bool CtrlIsParent() const { return fCtrlIsParent; }
    virtual void onFolderPaintCollapsed(TKDguiVarSizeListViewExtBase& listView);
    virtual void onFolderPaintExpandedStart(TKDguiVarSizeListViewExtBase& listView);
    virtual void onFolderPaintExpandedEnd(TKDguiVarSizeListViewExtBase& listView) {}
    virtual void onFolderPaintHidden(TKDguiVarSizeListViewExtBase& listView);

    void onPaintedChanged(bool value) override;
    void onCurrentChanged() override;
    void onContentUpdate() override;
    void onGuiOpDo() override;
    void onTitleChanged() override;
    void onQtyChanged() override;

private:
    friend class TKDguiVarSizeListViewExtBase;
    void showIn(TKDguiVarSizeListViewExtBase& listView, const QRectF& rect, bool expanded);
    TKDguiVarSizeListViewExtCtrlFolder* fCtrl = nullptr;
    bool fCtrlIsParent = false;
};

class TKDguiVarSizeListViewExtBase : public TKDguiVarSizeListViewBase {
    Q_OBJECT
public:
    explicit TKDguiVarSizeListViewExtBase(std::shared_ptr<IMainFrame> mainFrame, QWidget* parent = nullptr);
    ~TKDguiVarSizeListViewExtBase() override;

    TKDguiVarSizeListViewExtCtrlItem* createItemControl(TKDguiVarSizeExtItem& item);
    TKDguiVarSizeListViewExtCtrlFolder* createFolderControl(TKDguiVarSizeExtFolder& folder);
    void reserveItemControl(TKDguiVarSizeListViewExtCtrlItem* control);
    void reserveFolderControl(TKDguiVarSizeListViewExtCtrlFolder* control);
    // Controls alive (attached and reserved), and ever created.
    int ControlsAlive() const { return fControlsAlive; }
    int ControlsCreated() const { return fControlsCreated; }

    // Margins per style id: this view's entry, else the global one (copied
    // here), else zero.
    QMarginsF getStyleInfo(const QString& styleId);
    void setStyleInfo(const QString& styleId, const QMarginsF& margins);

    static QMarginsF getGlobalStyleInfo(const QString& styleId);
    static void setGlobalStyleInfo(const QString& styleId, const QMarginsF& margins);
    static bool GlobalStyleInfoModified();
    static void GlobalDicoFree();
    static void globalStyleInfoLoadFromFile(const QString& fileName);
    static void globalStyleInfoSaveToFile(const QString& fileName);
    static void globalStyleInfoSave();
    static QRectF RectCtrlToCtrl(const QWidget* from, const QWidget* to, const QRectF& rect);
    static QMarginsF globalMemorizeContentMargins(const QString& styleId, QWidget* control, QWidget* content);

    IKDguiVarSizeItemBasePtr onCreateItemObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) override;
    IKDguiVarSizeFolderPtr onCreateFolderObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) override;

    // A drag of an item's element begins (the pointer moved far enough).
    virtual void onCtrlStartDrag(TKDguiVarSizeListViewExtCtrlItem& control);

protected:
    virtual TKDguiVarSizeListViewExtCtrlItem* onCreateItemControl(TKDguiVarSizeExtItem& item) = 0;
    virtual TKDguiVarSizeListViewExtCtrlFolder* onCreateFolderControl(TKDguiVarSizeExtFolder& folder) = 0;

    void onFolderPaintCollapsed(TKDguiVarSizeFolderBase& folder, QPainter& painter, const QRectF& visible) override;
    void onFolderPaintExpandedStart(TKDguiVarSizeFolderBase& folder, QPainter& painter,
                                    const QRectF& visible) override;
    void onFolderPaintExpandedEnd(TKDguiVarSizeFolderBase& folder, QPainter& painter, const QRectF& visible) override;
    void onItemPaint(TKDguiVarSizeItem& item, QPainter& painter, const QRectF& visible) override;
    void moveEvent(QMoveEvent* event) override;

private:
    std::vector<TKDguiVarSizeListViewExtCtrlItem*> fListItemReserve;
    std::vector<TKDguiVarSizeListViewExtCtrlFolder*> fListFolderReserve;
    TStyleInfoDico fStyleInfo;
    int fControlsAlive = 0;
    int fControlsCreated = 0;
};
