#pragma once
// The photo book's design step on the design step base: the book's pages one
// at a time on the canvas, the strip of double pages to choose the page, and
// "Complete Book" back to the overview. The book's own tools (page models,
// backgrounds, adding and removing double pages, the facing page beside the
// shown one) build on this step.

#include "design/designbase/CtrlDesignBase.h"

class TAlbumProduct;

class TCtrlDesignAlbum : public TCtrlDesignBase {
    Q_OBJECT
public:
    using TCtrlDesignBase::TCtrlDesignBase;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnGetTopBarTitle(QString& text) override;

    QString getPageLabel(int index) override;
    QString pageFrameStyle() override { return QStringLiteral("PanelPageFrameAlbumStyle"); }
    int pageCount() override;
    TCustomizedPageBase* pageByIndex(int index) override;
    void goToAskedPageNum() override;
    QSizeF getPageWidthHeight() override;
    bool hasCompleteProductButton() override { return false; }
    TQDRguiOverviewBaseList* createOverviewList(QWidget* parent) override;
    TProductBase* imagesProduct() override;

private:
    TAlbumProduct* book();
};
