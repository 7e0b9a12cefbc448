#pragma once
// One set of template frame layouts: the frames of every template of one
// theme and paper-size range, as the service lays them out. Each set is
// cached scrambled in its own file "ShopTplInfo-<key>.kdinf" and valid under
// the template part's stamp; every set file goes when the template part is
// fetched again.
//
// Threads: built on the "WebSvc Queue" worker, installed in the catalogue
// root on the main thread and read there.

#include "foundation/serializer/XMLSerializable.h"
#include "order/catalog/TemplateTervaloFrameInfo.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>

class QDRtemplateTervalo2;
class TConfigInfo;
class TXMLSerializer;

class TShopTplInfo : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QList<QDRtemplateTervaloFrameInfo*> TemplatesTervaloArr READ TemplatesTervaloArr WRITE
                   SetTemplatesTervaloArr)
    Q_PROPERTY(double TSprodTplInfo READ TSprodTplInfo WRITE SetTSprodTplInfo)

public:
    Q_INVOKABLE explicit TShopTplInfo(QObject* parent = nullptr);
    TShopTplInfo(int themeId, int sizeA, int sizeB, double stamp);
    ~TShopTplInfo() override;

    // The set from its file when it exists and carries the stamp; raises
    // when the file cannot be read.
    static std::unique_ptr<TShopTplInfo> TryLoadCreate(TConfigInfo* settings, int themeId, int sizeA, int sizeB,
                                                       double stamp);
    void Save(TConfigInfo* settings);
    void SetDirty() { fDirty = true; }
    bool Dirty() const { return fDirty; }
    static void XMLclassRegister(TXMLSerializer& serializer);

    // One layout per compact text, in order.
    void SetTemplatesTervaloString(const QStringList& texts);
    QDRtemplateTervaloFrameInfo* findById(int templateId);
    // -1 none, -2 monthly calendar, -3 other calendar, else the card or
    // designer-print type; a type of 0 or less raises.
    static int ThemeIdFrom(const QDRtemplateTervalo2* tpl);

    int ThemeId() const { return fThemeId; }
    int TplSizeMin() const { return fTplSizeMin; }
    int TplSizeMax() const { return fTplSizeMax; }
    int Count() const { return int(fTemplatesTervaloList.size()); }
    QList<QDRtemplateTervaloFrameInfo*> TemplatesTervaloArr() const { return fTemplatesTervaloList; }
    void SetTemplatesTervaloArr(const QList<QDRtemplateTervaloFrameInfo*>& value);
    double TSprodTplInfo() const { return fTSprodTplInfo; }
    void SetTSprodTplInfo(double value) { fTSprodTplInfo = value; }

private:
    QList<QDRtemplateTervaloFrameInfo*> fTemplatesTervaloList;
    bool fDirty = true;
    int fThemeId = -1;
    int fTplSizeMin = 0;
    int fTplSizeMax = 0;
    QHash<int, QDRtemplateTervaloFrameInfo*> fDico;
    double fTSprodTplInfo = 0;
};
