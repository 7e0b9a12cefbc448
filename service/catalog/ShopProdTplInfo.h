#pragma once
// The template part of the shop catalogue: the template products the shop
// sells to this customer (cards, calendars, designer prints), their price
// tiers and thumbnails, the design templates that fit them and the calendar
// grids of the monthly calendars. The load removes whatever cannot be sold
// or used together. Cached scrambled in "ShopInfoTpl.kdinf".
//
// Threads: built on the "WebSvc Queue" worker, then installed by the
// catalogue root and read only.

#include "order/catalog/CatalogLists.h"
#include "order/catalog/TarifList.h"
#include "service/catalog/ShopPart.h"

#include <QList>
#include <memory>

class IMainFrame;
class TConfigInfo;
class TShopCommonInfo;
class TXMLSerializer;

class TShopProdTplInfo : public TShopPart {
    Q_OBJECT
    Q_PROPERTY(QList<Tirage2*> Templates READ Templates WRITE SetTemplates)
    Q_PROPERTY(QList<Tarif2*> TemplateTarifs READ TemplateTarifs WRITE SetTemplateTarifs)
    Q_PROPERTY(QList<ImageTirage2*> TemplateVisuals READ TemplateVisuals WRITE SetTemplateVisuals)
    Q_PROPERTY(QList<QDRtemplateTervalo2*> QDRtemplatesTervalo READ QDRtemplatesTervalo WRITE SetQDRtemplatesTervalo)
    Q_PROPERTY(QList<TemplateCalendrier2*> Calendars READ Calendars WRITE SetCalendars)
    Q_PROPERTY(double TSprodTplInfo READ Stamp WRITE SetStamp)

public:
    Q_INVOKABLE explicit TShopProdTplInfo(QObject* parent = nullptr);
    ~TShopProdTplInfo() override;

    static std::unique_ptr<TShopProdTplInfo> TryLoadCreate(TConfigInfo* settings, double stamp);
    void Save(TConfigInfo* settings);
    static void XMLclassRegister(TXMLSerializer& serializer);

    // Fills the part from the service (on the "WebSvc Queue" worker). The
    // template-frame caches of the previous template part go first.
    void loadInfoFromWebSvc(IMainFrame* main, const TShopCommonInfo& common);
    void TemplateClean(const TShopCommonInfo& common);
    void FilterAvailableTemplatesTervaloBySize();
    // Removes calendar grids without a year of months and the monthly
    // calendars without grid or template, as long as anything goes.
    void CalendarClean(int currentYear);
    // Keeps the grid's accepted months from firstYear on; true when at least
    // twelve remain.
    static bool CalendarCleanGrid(TemplateCalendrier2& grid, int firstYear);
    void TemplatesDisplayOrderMem();

    bool hasProducts() const { return fTemplateLst->Count() > 0; }
    bool hasCalendars() const;
    bool hasCards() const;
    bool hasPhotoprod() const;

    QList<Tirage2*> Templates() const;
    void SetTemplates(const QList<Tirage2*>& value);
    QList<Tarif2*> TemplateTarifs() const;
    void SetTemplateTarifs(const QList<Tarif2*>& value);
    QList<ImageTirage2*> TemplateVisuals() const;
    void SetTemplateVisuals(const QList<ImageTirage2*>& value);
    QList<QDRtemplateTervalo2*> QDRtemplatesTervalo() const;
    void SetQDRtemplatesTervalo(const QList<QDRtemplateTervalo2*>& value);
    QList<TemplateCalendrier2*> Calendars() const;
    void SetCalendars(const QList<TemplateCalendrier2*>& value);

    TTirageList* TemplateList() const { return fTemplateLst.get(); }
    TPrintTarifList* TemplateTarifList() const { return fTemplateTarifLst.get(); }
    TTirageVisualList* TemplateVisualList() const { return fTemplateVisualList.get(); }
    TTemplateTervaloList* TemplatesTervaloList() const { return fTemplatesTervaloList.get(); }
    TTemplateCalendarList* CalendarList() const { return fTplCalendarList.get(); }

private:
    bool hasTemplateOfType(bool (*test)(int type)) const;
    // One pass of CalendarClean; true when it removed anything.
    bool calendarCleanPass(int firstYear);

    std::unique_ptr<TTirageList> fTemplateLst;
    std::unique_ptr<TPrintTarifList> fTemplateTarifLst;
    std::unique_ptr<TTirageVisualList> fTemplateVisualList;
    std::unique_ptr<TTemplateTervaloList> fTemplatesTervaloList;
    std::unique_ptr<TTemplateCalendarList> fTplCalendarList;
};

// Month number of a calendar month: year × 12 + month − 1; raises
// "TTemplatesInfo.TplCalDateCalc: month invalid" / "... year invalid".
int TplCalDateCalc(int year, int month);
// The accepted run of a grid's months from firstYear on: the latest run of
// consecutive months, replaced by an earlier longer one while it spans fewer
// than 12 steps; (0, 0) when no month counts.
void TplCalDateRangeCalc(const QList<TemplateCalendrierImage2*>& months, int firstYear, int& runStart, int& runEnd);
