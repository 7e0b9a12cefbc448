#pragma once
// The styled controls that show a list's painted elements: the common base
// (title and quantity parts, the "IsCurrent" trigger, click guards), the item
// control ("IsSelected", drag start, bitmap notification) and the folder
// header control ("IsExpanded"). They move between elements: attached while
// their element is painted, detached into the view's reserve otherwise.
//
// All controls are children of the list view itself (a Qt child is clipped
// by its parent, so a folder header could not hold its pictures). Main thread.

#include "order/cache/OrderBitmap.h"
#include "widgets/styled/StyledControl.h"
#include "widgets/varsize/KDguiVarSizeTypes.h"

#include <QLabel>
#include <QMarginsF>
#include <QPointF>

#include <memory>

class TKDguiVarSizeListViewExtBase;
class TKDguiVarSizeExtItem;
class TKDguiVarSizeExtFolder;

class TKDguiVarSizeExtCtrlItemBase : public TStyledControl {
    Q_OBJECT
    Q_PROPERTY(bool IsCurrent READ GetIsCurrent)
public:
    explicit TKDguiVarSizeExtCtrlItemBase(QWidget* parent = nullptr);
    ~TKDguiVarSizeExtCtrlItemBase() override;

    // The attached element; none while in the reserve.
    virtual TKDguiVarSizeItemBase* BaseItem() const = 0;
    virtual void titleUpdate();
    virtual void qtyUpdate();
    virtual QString titleText() const;
    virtual QString qtyText() const;
    virtual void onMemorizeContentMargins(QMarginsF& margins) {}
    virtual void mouseDownBeforeClick();
    virtual void onCurrentUpdated();
    virtual void onClickAction();
    virtual void onContentUpdated();
    // Gives the control back: out of sight until it shows another element.
    virtual void Detach();
    // Given back and out of sight.
    bool IsParked() const;
    // After MoveToRect placed the control.
    virtual void onMoved() {}

    // Places the control on rect (list-view coordinates) and shows it.
    void MoveToRect(TKDguiVarSizeListViewExtBase& listView, const QRectF& rect);
    // Measures the content's margins and gives them to the view under styleId.
    QMarginsF memorizeContentMarginsForCtrl(const QString& styleId, QWidget* content);
    bool GetIsCurrent() const;
    TKDguiVarSizeListViewExtBase* ListView() const { return fListView; }
    std::shared_ptr<IMainFrame> mainFrame() const;
    // The press stopped a kinetic scroll or the content moved before the release.
    bool ClickCancelled() const;

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QPointF absoluteTopLeft() const;

    QLabel* fTitle = nullptr;
    QLabel* fQty = nullptr;
    QPointF fPtClickTop{-1, -1};
    TKDguiVarSizeListViewExtBase* fListView = nullptr;
};

class TKDguiVarSizeListViewExtCtrlItem : public TKDguiVarSizeExtCtrlItemBase, public IOrderBitmapNotif {
    Q_OBJECT
    Q_PROPERTY(bool IsSelected READ GetIsSelected)
public:
    explicit TKDguiVarSizeListViewExtCtrlItem(QWidget* parent = nullptr);
    ~TKDguiVarSizeListViewExtCtrlItem() override;

    TKDguiVarSizeItemBase* BaseItem() const override;
    TKDguiVarSizeExtItem* Item() const { return fItem.get(); }
    bool GetIsSelected() const;
    TKDguiVarDragMode VarDragMode() const { return fVarDragMode; }
    virtual void onSelectedUpdated();
    virtual void onVarDragModeApply() {}
    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;
    virtual void Attach(TKDguiVarSizeListViewExtBase& listView, TKDguiVarSizeExtItem& item);
    void Detach() override;

protected:
    void ApplyStyle() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    std::shared_ptr<TKDguiVarSizeExtItem> fItem;
    TKDguiVarDragMode fVarDragMode = vdm_dragOff;
    bool fMouseIsDown = false;
    QPointF fMouseOriginalPosition;
};

class TKDguiVarSizeListViewExtCtrlFolder : public TKDguiVarSizeExtCtrlItemBase {
    Q_OBJECT
    Q_PROPERTY(bool IsExpanded READ GetIsExpanded)
public:
    explicit TKDguiVarSizeListViewExtCtrlFolder(QWidget* parent = nullptr);

    TKDguiVarSizeItemBase* BaseItem() const override;
    TKDguiVarSizeExtFolder* Folder() const { return fFolder.get(); }
    bool GetIsExpanded() const { return fExpanded; }
    void SetExpanded(bool value);
    virtual void onExpandedUpdated();
    virtual void Attach(TKDguiVarSizeListViewExtBase& listView, TKDguiVarSizeExtFolder& folder);
    void Detach() override;
    // A folder header keeps its content's top, left and right margins only.
    void onMemorizeContentMargins(QMarginsF& margins) override { margins.setBottom(0); }

protected:
    void ApplyStyle() override;

    std::shared_ptr<TKDguiVarSizeExtFolder> fFolder;
    bool fExpanded = false;
};
