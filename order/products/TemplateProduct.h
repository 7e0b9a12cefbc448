#pragma once
// A template product: a card (folded or flat, one or both sides), a
// page-per-month calendar (a cover and a page per month), an annual calendar
// (one sheet) or a designer print, made from one of the shop's templates in
// one of its template print formats. It owns its pages; its pictures are the
// order's, listed here as those the customer chose for it.

#include "order/images/OrderImageBase.h"
#include "order/pages/CustomizedPage.h"
#include "order/pricing/ProductPrice.h"
#include "order/products/TirageProductBase.h"

#include "interfaces/records/TemplateCalendrier2.h"

#include <QList>

class Tarif2;

class TTemplateProduct : public TTirageProductBase {
    Q_OBJECT
    Q_PROPERTY(TTemplateType TplType READ TplType WRITE SetTplType)
    Q_PROPERTY(QList<TOrderImageBase*> Images READ GetImages WRITE SetImages)
    Q_PROPERTY(QList<TCustomizedPage*> Pages READ GetPages WRITE SetPages)
    Q_PROPERTY(TemplateCalendrier2* TplCal READ TplCal WRITE SetTplCal)
    Q_PROPERTY(int DateStart READ DateStart WRITE SetDateStart)
public:
    // An annual calendar is told by its template's kind, not by this type.
    enum TTemplateType { None, ClassicTemplate, MonthCalendar, DesignerPrint };
    Q_ENUM(TTemplateType)
    using TTplType = TTemplateType;

    // The card theme used for collages.
    static constexpr int CollageThemeId = 107;

    Q_INVOKABLE explicit TTemplateProduct(QObject* parent = nullptr);
    explicit TTemplateProduct(TPrintOrder* order);
    ~TTemplateProduct() override;

    TTemplateType TplType() const { return fTplType; }
    void SetTplType(TTemplateType value) { fTplType = value; }
    QList<TOrderImageBase*> GetImages() const;
    void SetImages(const QList<TOrderImageBase*>& images);
    QList<TCustomizedPage*> GetPages() const;
    // Takes the given pages over; pages not given are freed.
    void SetPages(const QList<TCustomizedPage*>& pages);
    // Appends a page, which the product owns from now on.
    void PageAdd(TCustomizedPage* page);
    TemplateCalendrier2* TplCal() const { return fTplCal; }
    // Keeps the reference. A product made by the loader owns the stored grid
    // until its load is finished.
    void SetTplCal(TemplateCalendrier2* cal);
    int GetTplCalId() const;
    int DateStart() const { return fDateStart; }
    void SetDateStart(int value) { fDateStart = value; }

    // Kinds.
    bool IsCalendarMonthly() const { return fTplType == MonthCalendar; }
    bool IsCalendarAnnual() const;
    bool IsCalendar() const { return IsCalendarMonthly() || IsCalendarAnnual(); }
    bool IsCardOnly() const { return !IsCalendar(); }
    bool IsDesignerPrint() const { return fTplType == DesignerPrint; }
    static bool IsCollageId(int themeId) { return themeId == CollageThemeId; }

    // Months coded as year x 12 + (month - 1), for the years 2000 to 2100.
    static int getDateAsInt(int year, int month);
    static int getYearFromDate(int date);
    static int getMonthFromDate(int date);
    static int getTodayAsInt();

    // The template's own picture frames (not deletable, taking a picture).
    int GetNbCustomizableFrames() const;
    bool HasFixedBackgroundFrames() const;
    void SetImgsAvailableList(const TImageArcList& imgList) { fImgsAvailableLst = imgList; }

    // Raises the customer's EUser when the product cannot be sent.
    virtual void Check();
    // Makes the print format agree with the product's kind; true when changed.
    bool UpdatePrintProduct(IMainFrame* main);

    // Prices.
    static Tarif2* GetBaseTarif(IMainFrame* main, int idTirage, int qty);
    static TProductPrice GetBasePrice(IMainFrame* main, int idTirage, int qty);
    TProductPrice GetUnitPrice(int qty);
    // The tier chosen for the whole quantity, every piece at its price.
    TProductPrice GetPrice() override;

    // TTirageProductBase.
    TTirageList* AvailablePrintList(IMainFrame* main) override;
    QString FormatTirageName(TProductLabelMode mode) override;
    bool XMLloadFinalize(TPrintOrder* order, IMainFrame* main) override;
    QString ProductLabel() override;
    QString ProductCartLabel() override;
    TCustomizedPageBase* GetPageByNum(int pageNum) override;
    TCustomizedPageArcList GetPagesList() override;
    QString PageLabel(int pageNum, TProductLabelMode mode) override;
    bool IsEmpty() override;
    bool onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg) override;
    TOrderImageBase* ImageUsedAdd(TOrderImageBase* img) override;
    void ImageUsedDel(IMainFrame* main, TOrderImageBase* img, bool force) override;
    bool IsImageUsed(TOrderImageBase* img) override;
    TImageArcList ImgsAvailableList() override;
    bool HasImgsAvailable() override;

private:
    void freeOwnedCal();

    TImageArcList fImgsAvailableLst;
    TCustomizedPageArcList fCustomizedPageList;
    TTemplateType fTplType = ClassicTemplate;
    TemplateCalendrier2* fTplCal = nullptr;
    bool fTplCalToFree = false;
    int fDateStart = 0;
};
