#pragma once
// The picture list of the print workflow, and its crop-check variant.
//
// Tree: day folders (date grouping), then one picture folder per picture
// (no header of its own: its tiles lie in the parent's grid), holding item
// "00" for the picture in the current print product and "01", "02"... for
// its prints in the other print products of the current choice. The prints
// belong to the order; the items only refer to them and find them again
// (onImgOrderCheck) whenever they are marked to be checked.
//
// A tap on a picture without a print adds one; "-" / "+" change the
// quantity (1 to 9999, "-" at 1 removes the print); "Print All" / "Print
// None" act on a folder. The tiles show the part of the picture the print
// keeps (the rest dimmed), which the customer moves by dragging, and a
// warning for a poor resolution or a missing shooting date when dates are
// printed. The full-screen button opens the picture editor on the print.
//
// The order changes of one customer action are announced once: a batch
// (TPrintListOrderBatch) holds the list's order-change notice back until
// it ends. Main thread, except the feed, which files pictures on the feed
// thread under the tree's lock.

#include "widgets/pictures/KDguiVarSizeListViewImgSelBase.h"

#include <QPointer>

class QPushButton;
class QLabel;
class TImageTirageData;
class TTirageProduct;
class TKDguiVarSizeListViewPrintImgSel;
class TKDguiVarSizePrintFolder;

// The most prints of one picture in one product.
constexpr int PrintQuantityMax = 9999;

class TKDguiVarSizePrintImg : public TKDguiVarSizeImgBase {
public:
    TKDguiVarSizePrintImg(const IKDguiVarSizeFolderPtr& parent, const QString& id);

    TImageTirageData* TirageData() const { return fTirageData; }
    TTirageProduct* Product() const { return fProduct; }
    bool IsMainItem() const { return GetID() == QStringLiteral("00"); }
    TKDguiVarSizePrintFolder* PictureFolder() const;
    TKDguiVarSizeListViewPrintImgSel* PrintList();

    virtual void SetTirage(TTirageProduct* product, TImageTirageData* print);
    virtual void onTirageDeleted();
    virtual void onBeforeClick();
    virtual bool isTirageVisible(TImageTirageData* print) { return true; }
    void Click() override;
    bool TitleBarVisible(TKDguiVarSizeListViewImgSelBase& listView) override;
    bool QtyBarVisible(TKDguiVarSizeListViewImgSelBase& listView) override;
    void onImgOrderCheck(TKDguiVarSizeListViewImgSelBase& listView) override;
    QSizeF GetImageSize(const QSizeF& box, TKDguiVarSizeListViewImgSelBase& listView) override;
    // A print with edits beyond moves is shown as printed, else the picture.
    TImageSource* GetImageSource() override;
    TOrderBitmapMode GetBitmapMode() override;

    // Adds one print to product when the item has none; the print of the
    // picture in product then shows. Announces the order change.
    void printSelect(TTirageProduct* product);
    // Removes the item's print whatever its quantity (product empty: any).
    void printUnselect(TTirageProduct* product);
    // Takes the print product adds for the picture it kept (img).
    void takePrintOf(TTirageProduct* product, TOrderImageBase* kept);
    bool HasEditsBeyondMoves() const;

    // The picture editor's moves, from this item's picture folder.
    void setCurrentImageData(TImageWithEffects* print);
    void currentImageDataChanged();
    void currentImageDataDestroyed();
    void currentImageSizeChanged();
    void currentImageQtyChanged();
    void goNextImageData();
    void goPreviousImageData();
    bool hasNextImageData();
    bool hasPreviousImageData();

protected:
    void refreshControl();

    TImageTirageData* fTirageData = nullptr;
    TTirageProduct* fProduct = nullptr;
};

class TKDguiVarSizePrintFolder : public TKDguiVarSizeImgFolderBase {
public:
    using TKDguiVarSizeImgFolderBase::TKDguiVarSizeImgFolderBase;

    // A picture's folder: its items lie inline in the parent's grid.
    bool IsPictureFolder() const { return fPictureFolder.load(); }
    void SetPictureFolder(bool value) { fPictureFolder = value; }
    bool ToExpandInline() override;
    TKDguiVarSizePrintImg* MainItem();

    void printSelectAll(TTirageProduct* product);
    void printSelectNone(TTirageProduct* product);
    void currentImageDataChanged();
    void currentImageDataDestroyed();
    void setCurrentImageData(TImageWithEffects* print);
    bool HasTirageData();
    void onContentUpdate() override;

    // The first (last) item with a print after (before) from in this folder's
    // parent chain, climbing to the root; none at the end.
    TKDguiVarSizePrintImg* nextItemWithImageData();
    TKDguiVarSizePrintImg* previousItemWithImageData();

private:
    std::atomic<bool> fPictureFolder{false};
};

class TKDguiVarSizeListViewPrintCtrlImg : public TKDguiVarSizeListViewImgCtrlBase {
    Q_OBJECT
public:
    explicit TKDguiVarSizeListViewPrintCtrlImg(QWidget* parent = nullptr);

    // "printSelImg", ".tv" with the title bar.
    QString StyleID(TQDRdesign design, bool titleBarVisible) const override;
    QString titleText() const override;
    QString qtyText() const override;
    bool titleBarVisible() const override;
    bool qtyBarVisible() const override;
    void onImgPainting(QPainter& painter, const QRectF& rect) override;
    void onBtnUpdated() override;

    void onBtnLess();
    void onBtnMore();
    void onBtnFullScreen();
    bool hasImageWarning();
    void imageWarnUpdate();
    void imageWarnClick();

    QPushButton* BtnLess() const { return fBtnLess; }
    QPushButton* BtnMore() const { return fBtnMore; }
    QPushButton* BtnFullScreen() const { return fBtnFullScreen; }
    QLabel* ImgWarning() const { return fImgWarning; }
    // Where the picture was drawn last, in the control's coordinates.
    QRectF LastImgFrame() const;
    TKDguiVarSizePrintImg* PrintItem() const;

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    TKDguiVarSizeListViewPrintImgSel* PrintList() const;

    QPushButton* fBtnLess = nullptr;
    QPushButton* fBtnMore = nullptr;
    QPushButton* fBtnFullScreen = nullptr;
    QLabel* fImgWarning = nullptr;
    bool fmoveStarted = false;
    QPointF fmoveStartPos;
    QPointF fMoveOffsetStart;
    QRectF fLastImgFrame;
};

class TKDguiVarSizeListViewPrintCtrlFolder : public TKDguiVarSizeListViewImgFolderCtrlBase {
    Q_OBJECT
public:
    explicit TKDguiVarSizeListViewPrintCtrlFolder(QWidget* parent = nullptr);
    // "printSelFolderExpanded" / "...Collapsed", "Mobile", ".fl".
    QString StyleID(TQDRdesign design, bool expanded, bool onFirstLine) const override;
    void onBtnUpdated() override;
    QPushButton* BtnSelectAll() const { return fBtnSelectAll; }
    QPushButton* BtnSelectNone() const { return fBtnSelectNone; }

protected:
    void ApplyStyle() override;
    void FreeStyle() override;

private:
    QPushButton* fBtnSelectAll = nullptr;
    QPushButton* fBtnSelectNone = nullptr;
};

class TKDguiVarSizeListViewPrintImgSel : public TKDguiVarSizeListViewImgSelBase {
    Q_OBJECT
public:
    TKDguiVarSizeListViewPrintImgSel(std::shared_ptr<IMainFrame> mainFrame, ICtrlImageEditorPtr ctrlEditor,
                                     QWidget* parent = nullptr);
    ~TKDguiVarSizeListViewPrintImgSel() override;

    QString onNoItemMessage() override;

    // The print workflow's current product and the products of its choice.
    TTirageProduct* currentPrintProduct();
    std::vector<TTirageProduct*> currentPrintProducts();
    bool IsCropList() const { return fCropList; }

    // The main frame's order change, held back while a batch is open.
    void orderChanged();
    void batchBegin();
    void batchEnd();
    int OrderChangedCount() const { return fOrderChangedCount; }

    // The picture folders of the whole tree, depth first.
    std::vector<TKDguiVarSizePrintFolder*> PictureFolders();
    // The current item, or none.
    TKDguiVarSizePrintImg* CurrentPrintItem();
    // Every print folder directly under the root (day folders and pictures).
    void printSelectAll(TTirageProduct* product);
    void printSelectNone(TTirageProduct* product);

    static void RegisterStyles();

protected:
    // The crop-check list's classes.
    struct TCrop {};
    TKDguiVarSizeListViewPrintImgSel(std::shared_ptr<IMainFrame> mainFrame, ICtrlImageEditorPtr ctrlEditor,
                                     QWidget* parent, TCrop);

private:
    void placerInstall();

    bool fCropList = false;
    int fBatch = 0;
    bool fOrderChangedPending = false;
    int fOrderChangedCount = 0;
};

// Holds a list's order-change notice for the length of one customer action.
class TPrintListOrderBatch {
public:
    explicit TPrintListOrderBatch(TKDguiVarSizeListViewPrintImgSel* list);
    ~TPrintListOrderBatch();
    TPrintListOrderBatch(const TPrintListOrderBatch&) = delete;
    TPrintListOrderBatch& operator=(const TPrintListOrderBatch&) = delete;

private:
    QPointer<TKDguiVarSizeListViewPrintImgSel> fList;
};

// ---- crop check ----------------------------------------------------------------

// Every print of each picture, as it will be cut: no quantity buttons, a
// tap never adds a print, folders always expanded, big tiles.
class TKDguiVarSizePrintImgForCrop : public TKDguiVarSizePrintImg {
public:
    using TKDguiVarSizePrintImg::TKDguiVarSizePrintImg;
    void SetTirage(TTirageProduct* product, TImageTirageData* print) override;
    void onTirageDeleted() override;
    void onBeforeClick() override {}
    bool isTirageVisible(TImageTirageData* print) override;
    bool TitleBarVisible(TKDguiVarSizeListViewImgSelBase& listView) override;
    bool QtyBarVisible(TKDguiVarSizeListViewImgSelBase&) override { return false; }
};

class TKDguiVarSizeListViewPrintCtrlImgForCrop : public TKDguiVarSizeListViewPrintCtrlImg {
    Q_OBJECT
public:
    using TKDguiVarSizeListViewPrintCtrlImg::TKDguiVarSizeListViewPrintCtrlImg;
    QString titleText() const override;
    bool titleBarVisible() const override;
    bool qtyBarVisible() const override { return false; }
    void onBtnUpdated() override;
};

class TKDguiVarSizeListViewPrintImgCrop : public TKDguiVarSizeListViewPrintImgSel {
    Q_OBJECT
public:
    TKDguiVarSizeListViewPrintImgCrop(std::shared_ptr<IMainFrame> mainFrame, ICtrlImageEditorPtr ctrlEditor,
                                      QWidget* parent = nullptr);
    bool onFolderGetExpanded(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder) override;
    int onViewItemSizeMaxAndSpacesCalc_minItemInWidth() override { return 1; }
    // The crop check's own (big) thumbnail factor.
    void onViewItemSizeMaxAndSpacesCalc(const QRectF& viewRect, double factor, bool horz, QSizeF& sizeMax,
                                        QSizeF& spaces) override;
};
