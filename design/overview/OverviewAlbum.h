#pragma once
// The photo book's overview: the strip of double pages (front cover alone on
// the right, then pages 2 and 3, 4 and 5 ..., the back cover alone on the
// left) and the overview step that shows it. A press on the left half of a
// double page means its left page, anywhere else its right page; a page
// held over a double page replaces the half under it, or moves before,
// between or after the halves.

#include "steps/overview/CtrlOverview.h"
#include "steps/overview/OverviewList.h"

class TQDRguiOverviewAlbumList : public TQDRguiOverviewBaseList {
    Q_OBJECT
public:
    TQDRguiOverviewAlbumList(QWidget* parent, IMainFrame* mainFrame);
    std::shared_ptr<TWorkflowDataProductBase> workflowDataProduct() override;
    // Items keyed "%04d": an odd page p is the right page of item p, an even
    // page p the left page of item p + 1.
    void fillFromProduct(TProduct* product) override;
    void onDragTargetCalc(TQDRguiOverviewBaseItem* item, const QPointF& pos, TCustomizedPageBase*& target,
                          TQDRguiOverviewDragOp& op, QRectF& indicator) override;

protected:
    TQDRguiOverviewBaseItem* createItem(const QString& key) override;
    TQDRguiOverviewBaseItemCtrl* createControl(TQDRguiOverviewBaseItem* item) override;
};

class TQDRguiOverviewAlbumItem : public TQDRguiOverviewBaseItem {
public:
    using TQDRguiOverviewBaseItem::TQDRguiOverviewBaseItem;
    TCustomizedPageBase* getCustomizedPageLeft() const { return fCustomizedPageLeft; }
    void setCustomizedPageLeft(TCustomizedPageBase* page);
    bool getCtrlStyleDoublePage() const { return fPage && fCustomizedPageLeft; }
    TCustomizedPageBase* draggedPage() override;
    QString getCtrlStyleIdFmx() override;
    QSizeF GetOverviewSize(const QSizeF& room) override;
    QString titleText() override;
    TCustomizedPageBase* pageAt(const QPointF& pos) override;
    // Either half of the double page.
    bool showsPage(TCustomizedPageBase* page) override
    {
        return page && (page == fPage || page == fCustomizedPageLeft || page == fDraggedPage);
    }
    void onTouch(TCustomizedPageBase* page) override;

    TCustomizedPageBase* fDraggedPage = nullptr;

private:
    TCustomizedPageBase* fCustomizedPageLeft = nullptr;
};

class TQDRguiOverviewAlbumItemCtrl : public TQDRguiOverviewBaseItemCtrl {
    Q_OBJECT
public:
    using TQDRguiOverviewBaseItemCtrl::TQDRguiOverviewBaseItemCtrl;
    // The two halves of an open book.
    QRectF drawRectLeft() const;
    QRectF drawRectRight() const;

protected:
    void onImgPainting(QPainter& painter) override;
    bool onStartDrag(const QPointF& pos) override;
    void bitmapsForget() override;

private:
    QImage fBmpCacheLastGoodLeft;
};

class TCtrlOverviewAlbum : public TCtrlOverviewBase {
    Q_OBJECT
public:
    using TCtrlOverviewBase::TCtrlOverviewBase;
    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override;
    void ButtonRemoveAllClick() override;
    void ButtonAutofillClick() override;
    TQDRguiOverviewBaseList* OverviewList() const override;
    TQDRguiOverviewAlbumList* AlbumOverviewList() const { return fAlbumOverviewList; }

private:
    QPointer<TQDRguiOverviewAlbumList> fAlbumOverviewList;
};
