#pragma once
// The lines of the cart: one per product of the order (prints, calendar,
// photo book, card or designer print) with its preview, description,
// copies, price and delete button; one per order option the customer wants
// (a CD of the pictures, an index print); and the cross-selling panel that
// starts another product or wishes an option.
//
// Lines never own their products: the cart rebuilds them from the order.
// Every change goes straight into the order and is told to the cart through
// IProductNotif or IOptionNotif.

#include "foundation/core/Currency.h"
#include "interfaces/tasks/ThreadTask.h"
#include "order/cache/OrderBitmap.h"

#include <QFrame>
#include <QMap>
#include <QPixmap>
#include <QPointF>
#include <QPointer>

class IMainFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class TAlbumProduct;
class TImageSource;
class TImageTirageData;
class TProduct;
class TTemplateProduct;
class TTirageProduct;
class TShoppingCartLineBase;

enum TShoppingCartOptions { sco_cd, sco_index };

class IProductNotif {
public:
    virtual ~IProductNotif() = default;
    virtual void refreshTotal() = 0;
    virtual void askProductDel(TShoppingCartLineBase* line) = 0;
    virtual void askOrderChanged() = 0;
    virtual void askProductTransfert(TShoppingCartLineBase* line) = 0;
};

class IOptionNotif {
public:
    virtual ~IOptionNotif() = default;
    virtual void refreshTotal() = 0;
    virtual void refreshOption(TShoppingCartOptions option) = 0;
};

// The most copies of one product (as in the picture editor).
inline constexpr int CartCopyCountMax = 9999;
// The distance a press may travel and still reopen the product.
inline constexpr double CartTapDistanceMax = 10;

class TShoppingCartLineBase : public QFrame, public IOrderBitmapNotif {
    Q_OBJECT
public:
    TShoppingCartLineBase(IMainFrame* main, TProduct* product, IProductNotif* notif, QWidget* parent,
                          const QString& style, bool mobile);
    ~TShoppingCartLineBase() override;

    TProduct* getProduct() const { return fProduct; }
    // Raises the user errors "Minimum value is 0" / "Maximum value is 9999";
    // a new count is stored, told and, at 0, the delete question follows.
    void setCopyCount(int count);
    int getCopyCount() const;
    QString CopyCountToStr() const;
    // The field back to the quantity, the buttons to its limits.
    void editCopyCountUpdate();
    virtual void refreshLine() = 0;
    void layoutPreviewPaint(QPainter& canvas, const QRectF& rect);

    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;

    // The line's named parts (as the style knows them).
    QWidget* LayoutPreview() const { return fLayoutPreview; }
    QLabel* TextDescription() const { return fTextDescription; }
    QLabel* TextTotalPrice() const { return fTextTotalPrice; }
    QPushButton* ButtonDelete() const { return fButtonDelete; }
    QPushButton* ButtonCopieAdd() const { return fButtonCopieAdd; }
    QPushButton* ButtonCopieSub() const { return fButtonCopieSub; }
    QLineEdit* EditCopyCount() const { return fEditCopyCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // What the preview shows, and the shape of one thumbnail (width / height).
    virtual QList<TImageSource*> previewSources() = 0;
    virtual double previewAspect() = 0;
    void setPriceText();
    // Extra buttons of a kind of line go before the copies.
    QWidget* extraControls() const { return fExtraControls; }

    IMainFrame* fMain;
    TProduct* fProduct;
    IProductNotif* fProductNotif;
    bool fMobile;
    QWidget* fLayoutControls = nullptr;
    QWidget* fLayoutProduct = nullptr;
    QWidget* fLayoutPreview = nullptr;
    QLabel* fTextDescription = nullptr;
    QPushButton* fButtonDelete = nullptr;
    QLabel* fTextTotalPrice = nullptr;
    QPushButton* fButtonCopieAdd = nullptr;
    QPushButton* fButtonCopieSub = nullptr;
    QLineEdit* fEditCopyCount = nullptr;
    QWidget* fExtraControls = nullptr;
    double fClickOffset = 0;
    QPointF fLastClick;
    bool fPressed = false;

private:
    void editCopyCountEdited(const QString& text);
};

class TShoppingCartLinePrint : public TShoppingCartLineBase {
    Q_OBJECT
public:
    TShoppingCartLinePrint(IMainFrame* main, TTirageProduct* product, IProductNotif* notif, QWidget* parent, bool mobile);

    void refreshLine() override;
    void ButtonAddExtraSetClick();
    void ButtonRemoveExtraSetClick();
    int ExtraSetCount() const { return fExtraSetCount; }
    TTirageProduct* PrintProduct() const { return fPrintProduct; }
    QPushButton* ButtonAddExtraSet() const { return fButtonAddExtraSet; }
    QPushButton* ButtonRemoveExtraSet() const { return fButtonRemoveExtraSet; }

protected:
    QList<TImageSource*> previewSources() override;
    double previewAspect() override;

private:
    TTirageProduct* fPrintProduct;
    int fExtraSetCount = 0;
    // The prints each extra set raised, with the quantity it left them at,
    // latest last: a removal lowers exactly those, never a print the
    // customer changed by hand since or one the set could not raise.
    struct TRaisedPrint {
        QPointer<TImageTirageData> print;
        int quantity;
    };
    QList<QList<TRaisedPrint>> fExtraSets;
    QPushButton* fButtonAddExtraSet = nullptr;
    QPushButton* fButtonRemoveExtraSet = nullptr;
};

// Calendars, photo books, cards and designer prints: pages as the preview.
class TShoppingCartLineDesigned : public TShoppingCartLineBase {
    Q_OBJECT
public:
    using TShoppingCartLineBase::TShoppingCartLineBase;
    void refreshLine() override;

protected:
    QList<TImageSource*> previewSources() override;
    double previewAspect() override;
};

class TShoppingCartLineCalendar : public TShoppingCartLineDesigned {
    Q_OBJECT
public:
    TShoppingCartLineCalendar(IMainFrame* main, TTemplateProduct* product, IProductNotif* notif, QWidget* parent,
                              bool mobile);
    TTemplateProduct* CalendarProduct() const { return fCalendarProduct; }

private:
    TTemplateProduct* fCalendarProduct;
};

class TShoppingCartLineAlbum : public TShoppingCartLineDesigned {
    Q_OBJECT
public:
    TShoppingCartLineAlbum(IMainFrame* main, TAlbumProduct* product, IProductNotif* notif, QWidget* parent, bool mobile);
    TAlbumProduct* AlbumProduct() const { return fAlbumProduct; }

private:
    TAlbumProduct* fAlbumProduct;
};

class TShoppingCartLineCard : public TShoppingCartLineDesigned {
    Q_OBJECT
public:
    TShoppingCartLineCard(IMainFrame* main, TTemplateProduct* product, IProductNotif* notif, QWidget* parent, bool mobile);
    TTemplateProduct* CardProduct() const { return fCardProduct; }

private:
    TTemplateProduct* fCardProduct;
};

class TShoppingCartOptionLine : public QFrame {
    Q_OBJECT
public:
    TShoppingCartOptionLine(IMainFrame* main, IOptionNotif* notif, TShoppingCartOptions option, QWidget* parent);
    ~TShoppingCartOptionLine() override;

    void setTotalPrice(Currency price);
    Currency TotalPrice() const { return fTotalPrice; }
    TShoppingCartOptions Option() const { return fOption; }
    QPushButton* ButtonDelete() const { return fButtonDelete; }
    void ButtonDeleteClick();

private:
    IMainFrame* fMain;
    Currency fTotalPrice;
    IOptionNotif* fOptionNotif;
    TShoppingCartOptions fOption;
    QLabel* fLabelDescription = nullptr;
    QLabel* fTextTotalPrice = nullptr;
    QPushButton* fButtonDelete = nullptr;
    IThreadTaskPtr fRefreshTask;
};

class TShoppingCartCrossSelling : public QFrame {
    Q_OBJECT
public:
    TShoppingCartCrossSelling(IMainFrame* main, IOptionNotif* notif, QWidget* parent);

    // Shows the tiles of the visible families with their "From" prices.
    void refreshTiles();
    // The option's tile: shown with its price, or hidden.
    void setOptionTile(TShoppingCartOptions option, bool shown, const QString& priceText);
    void relayout();
    QWidget* tile(const QString& name) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TTile;
    QWidget* newTile(const char* layout, const char* img, const char* label, const char* button, const char* price,
                     const QString& picture, const QString& text);
    void productClick(int family);
    void optionClick(TShoppingCartOptions option);

    IMainFrame* fMain;
    IOptionNotif* fOptionNotif;
    QWidget* fLayoutCentered = nullptr;
    QMap<QString, QWidget*> fTiles;
};
