#pragma once
// The template catalogue as the card, calendar and designer-print screens
// use it: the design templates and calendar grids wrapped with their
// pictures, and the answers to the screens' questions (which templates suit
// a product in the customer's language, which themes exist, which grids fit
// a template and which templates a grid, which picture a grid has for a
// month), cached per question. It also builds the pages of a new product
// from a chosen template and preloads the template frame layouts.
//
// A workflow-data object: the main window keeps one, made on first use.
// Main thread only (loadTplInfo runs on the "WebSvc Queue").

#include "order/workflow/WorkflowData.h"

#include "foundation/lists/ArcList.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class QDRtemplateTervalo2;
class QDRtemplateTervaloFrameInfo;
class TemplateCalendrier2;
class TemplateCalendrierImage2;
class Tirage2;
class TOrderImageBase;
class TTemplateProduct;

// One design template with its front and back pictures.
class TTemplateTervaloData {
public:
    TTemplateTervaloData(IMainFrame* main, QDRtemplateTervalo2* tpl);
    ~TTemplateTervaloData();
    TTemplateTervaloData(const TTemplateTervaloData&) = delete;
    TTemplateTervaloData& operator=(const TTemplateTervaloData&) = delete;

    QDRtemplateTervalo2* TplTervalo() const { return fTplTervalo; }
    TOrderImageBase* ImgRecto() const { return fImgRecto; }
    TOrderImageBase* ImgVerso() const { return fImgVerso; }

    // language in lower case; empty passes everything.
    bool filterByLang(const QString& language) const;
    bool filterByLangPrintAndType(const QString& language, const Tirage2* product, int type) const;
    bool filterByLangAndCalendar(const QString& language, const TemplateCalendrier2* grid) const;
    // The frame layout; ETaskNotReady while it loads.
    QDRtemplateTervaloFrameInfo* GetTplTervaloInfo() const;
    bool isReady() const;
    bool isMonthlyCalendar() const;
    bool isAnnualCalendar() const;

private:
    IMainFrame* fMain;
    QDRtemplateTervalo2* fTplTervalo;
    TOrderImageBase* fImgRecto = nullptr;
    TOrderImageBase* fImgVerso = nullptr;
};

// One month of a calendar grid with its picture.
class TTemplateCalendarImage {
public:
    TTemplateCalendarImage(IMainFrame* main, TemplateCalendrierImage2* month);
    ~TTemplateCalendarImage();
    TTemplateCalendarImage(const TTemplateCalendarImage&) = delete;
    TTemplateCalendarImage& operator=(const TTemplateCalendarImage&) = delete;
    TemplateCalendrierImage2* Month() const { return fTemplateCalendarImage; }
    TOrderImageBase* ImgMonth() const { return fImgMonth; }

private:
    TemplateCalendrierImage2* fTemplateCalendarImage;
    TOrderImageBase* fImgMonth = nullptr;
};

// One calendar grid with its picture, its months and its accepted run.
class TTemplateCalendar {
public:
    TTemplateCalendar(IMainFrame* main, TemplateCalendrier2* grid);
    ~TTemplateCalendar();
    TTemplateCalendar(const TTemplateCalendar&) = delete;
    TTemplateCalendar& operator=(const TTemplateCalendar&) = delete;

    TemplateCalendrier2* Calendar() const { return fTemplateCalendar; }
    TOrderImageBase* ImgCalendar() const { return fImgCalendar; }
    int DateMin() const { return fDateMin; }
    int DateMax() const { return fDateMax; }
    // "xx" is a grid for every language.
    bool filterByLang(const QString& language) const;
    bool filterByLangAndBackground(const QString& language, const QDRtemplateTervalo2* tpl) const;
    // The month picture of a month number (year × 12 + month − 1), or none.
    TOrderImageBase* getImgForDate(int monthNumber) const;

private:
    TemplateCalendrier2* fTemplateCalendar;
    TOrderImageBase* fImgCalendar = nullptr;
    std::vector<std::unique_ptr<TTemplateCalendarImage>> fTemplateCalendarImagesList;
    int fDateMin = 0;
    int fDateMax = 0;
};

class TTemplatesInfo : public TWorkflowData {
public:
    // A theme and paper-size range whose frame layouts are preloaded; sides
    // -1 for the calendar pseudo-types.
    struct TplInfoRec {
        int tplThemeId = 0;
        int cx = -1;
        int cy = -1;
        bool operator==(const TplInfoRec& other) const = default;
    };
    // Pseudo-types of the queries besides a template's own type.
    static constexpr int TypeAny = -1;
    static constexpr int TypeCalendarMonthly = -2;
    static constexpr int TypeCalendarAnnual = -3;

    explicit TTemplatesInfo(IMainFrame* main);
    ~TTemplatesInfo() override;

    IArcListPtr<TTemplateTervaloData*> getTplBackgroundGlobalList();
    IArcListPtr<TTemplateCalendar*> getTplCalendarGlobalList();
    IArcListPtr<TTemplateTervaloData*> getTplBackgroundFilteredList(const Tirage2* product, int type, bool allLanguages);
    IArcListPtr<int> getTplBackgroundFilteredTypeList(const Tirage2* product, bool allLanguages);
    IArcListPtr<TTemplateTervaloData*> getTplBackgroundCalFilteredList(const TemplateCalendrier2* grid,
                                                                      bool allLanguages);
    IArcListPtr<TTemplateCalendar*> getTplCalendarFilteredList(const QDRtemplateTervalo2* tpl, bool allLanguages);
    bool filterCalBackgroundByLang(const TTemplateTervaloData& tpl, const QString& language);
    static TTemplateCalendar* GetTplCalendarById(const IArcListPtr<TTemplateCalendar*>& grids, int id);

    // The pages of a new product: the template's page(s), or a cover and
    // twelve months from the product's start month.
    void BuildClassicTemplate(IMainFrame* main, TTemplateProduct* product, TTemplateTervaloData* tpl);
    void BuildCalendarTemplate(IMainFrame* main, TTemplateProduct* product, TTemplateTervaloData* tpl,
                               TTemplateCalendar* grid);

    // Every theme and size whose frame layouts a shop may need.
    QList<TplInfoRec> getTplInfoList();
    // Reads or fetches one set of layouts into its cache file ("WebSvc Queue").
    static void loadTplInfo(IMainFrame* main, const TplInfoRec& rec, double stamp);

private:
    QString languageOf(bool allLanguages) const;

    std::vector<std::unique_ptr<TTemplateTervaloData>> fTemplates;
    std::vector<std::unique_ptr<TTemplateCalendar>> fCalendars;
    IArcListPtr<TTemplateTervaloData*> fTplBackgroundGlobalList;
    IArcListPtr<TTemplateCalendar*> fTplCalendarGlobalList;
    IArcListPtr<TTemplateTervaloData*> fTplBackgroundFilteredList;
    const Tirage2* fTplBackgroundFilteredListPrint = nullptr;
    int fTplBackgroundFilteredListType = 0;
    QString fTplBackgroundFilteredListLang;
    IArcListPtr<int> fTplBackgroundFilteredTypeList;
    const Tirage2* fTplBackgroundFilteredTypeListPrint = nullptr;
    QString fTplBackgroundFilteredTypeListLang;
    IArcListPtr<TTemplateTervaloData*> fTplBackgroundCalFilteredList;
    const TemplateCalendrier2* fTplBackgroundCalFilteredListCalendar = nullptr;
    QString fTplBackgroundCalFilteredListLang;
    IArcListPtr<TTemplateCalendar*> fTplCalendarFilteredList;
    const QDRtemplateTervalo2* fTplCalendarFilteredListTemplate = nullptr;
    QString fTplCalendarFilteredListLang;
};
