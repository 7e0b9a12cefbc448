#pragma once
// A page of a template product (card, calendar, designer print), built from
// the shop's template record and its frame layout. The template record is
// the catalogue's (not owned), except a stored one read back from a saved
// order until the load is finished.

#include "order/pages/CustomizedPageBase.h"

#include "interfaces/records/QDRtemplateTervalo2.h"

class QDRtemplateTervalo2;
class QDRtemplateTervaloFrameInfo;
class TTemplateProduct;

class TCustomizedPage : public TCustomizedPageBase {
    Q_OBJECT
    Q_PROPERTY(QDRtemplateTervalo2* TplTervalo READ TplTervalo WRITE SetTplTervalo)
public:
    Q_INVOKABLE explicit TCustomizedPage(QObject* parent = nullptr);
    // Builds the page from the catalogue: template frames under the
    // background, the background, the calendar grid (month calendars, not on
    // the cover), then the template frames above the background.
    TCustomizedPage(TTemplateProduct* prod, IMainFrame* main, QDRtemplateTervalo2* tplTervalo,
                    const QDRtemplateTervaloFrameInfo* tplTervaloInfo, TOrderImageBase* img, int pageNum,
                    TOrderImageBase* calImg);
    // A page of prod on the same template as page, without frames.
    TCustomizedPage(TProduct* prod, TCustomizedPage* page);
    ~TCustomizedPage() override;

    QDRtemplateTervalo2* TplTervalo() const { return fTplTervalo; }
    // A page made by the loader (no product yet) owns what it is given.
    void SetTplTervalo(QDRtemplateTervalo2* tpl);
    bool FramesInfoOk() const { return fFramesInfoOk; }
    // Adds the template's own frames to a page built before its layout was known.
    void FramesInfoComplete(IMainFrame* main, QDRtemplateTervalo2* tplTervalo,
                            const QDRtemplateTervaloFrameInfo* tplTervaloInfo);

    bool XMLloadFinalize(TPrintOrder* order, IMainFrame* main) override;
    bool GetIsCustomizable() override { return true; }
    int GetPageNumForLab() override { return PageNum(); }
    int PageWidth() override;
    int PageHeight() override;

private:
    bool isMonthCalendar() const;
    void addUnderBgFrames(IMainFrame* main, const QDRtemplateTervaloFrameInfo* info);
    void addAboveBgFrames(IMainFrame* main, const QDRtemplateTervaloFrameInfo* info);
    void freeOwnedTemplate();

    QDRtemplateTervalo2* fTplTervalo = nullptr;
    bool fTplTervaloToFree = false;
    bool fFramesInfoOk = false;
};
