#pragma once
// The shop catalogue root: the customer's boot record with the shop's update
// stamps (cached by itself in "ShopInfoBoot.kdinf"), the four parts (common,
// prints, templates, photo books), each cached in its own scrambled file and
// valid while its stamp equals the boot record's, the background load that
// brings every part the shop offers, the front-print pictures, pixel sizes
// of prints and the numbering of the orders kept on disk.
//
// Threads: a root is built and refreshed by one connection task, then handed
// to the main window, which owns it (shared, so that a task still reading it
// keeps it alive). The parts are built on the "WebSvc Queue" worker and
// installed on the main thread; an installed part is read-only and stays
// alive as long as the root, even when a reload installs a newer one.

#include "foundation/serializer/XMLSerializable.h"
#include "interfaces/main/MainTypes.h"
#include "interfaces/records/QDRconsumer2.h"
#include "interfaces/tasks/ThreadTask.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TLangText;

class IMainFrame;
class TConfigInfo;
class TShopCommonInfo;
class TShopProdBookInfo;
class TShopProdPrintInfo;
class TShopProdTplInfo;
class TShopTplInfo;
class QDRtemplateTervalo2;
class QDRtemplateTervaloFrameInfo;
class TXMLSerializer;

class TShopInfo : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QDRconsumer2* Consumer READ Consumer WRITE SetConsumerProp)
    Q_PROPERTY(double TScommon READ TScommon WRITE SetTScommon)
    Q_PROPERTY(double TSprodPrintInfo READ TSprodPrintInfo WRITE SetTSprodPrintInfo)
    Q_PROPERTY(double TSprodTplInfo READ TSprodTplInfo WRITE SetTSprodTplInfo)
    Q_PROPERTY(double TSprodBookInfo READ TSprodBookInfo WRITE SetTSprodBookInfo)

public:
    // How often a catalogue load that asks to run again is retried before
    // the customer is told; the first pause (500 ms) doubles at each try.
    static constexpr int LoadRetryMax = 5;
    static void SetLoadRetryFirstDelayMs(int ms);

    // An empty root: dirty, no customer record, all stamps 0; the last order
    // number from the settings (0 when negative).
    Q_INVOKABLE explicit TShopInfo(QObject* parent = nullptr);
    explicit TShopInfo(TConfigInfo* settings);
    ~TShopInfo() override;

    // The root from "ShopInfoBoot.kdinf", not dirty; nothing without a path
    // or file; raises when the file cannot be read.
    static std::shared_ptr<TShopInfo> TryLoadCreate(TConfigInfo* settings);
    // Writes the boot record when dirty.
    void Save(TConfigInfo* settings);
    void SetDirty() { fDirty = true; }
    bool Dirty() const { return fDirty; }
    static void XMLclassRegister(TXMLSerializer& serializer);

    // Keeps the new boot record, freeing the previous one.
    void SetConsumer(std::unique_ptr<QDRconsumer2> consumer);
    QDRconsumer2* Consumer() const { return fConsumer.get(); }

    // The current date-time as a stamp (days since 30 December 1899), in a
    // form that reads back from a cache file as the very same number.
    static double TSmake();
    // Replaces the clock of TSmake (tests); nullptr restores it.
    static void SetClockForTests(double (*clock)());

    // Reload requests: a new stamp; the print, template and book files go.
    void CommonLoadAsk(IMainFrame* main);
    void ProdPrintLoadAsk(IMainFrame* main);
    void ProdTplLoadAsk(IMainFrame* main);
    void ProdBookLoadAsk(IMainFrame* main);

    // Loading one part now (queue worker).
    void CommonLoadForce(IMainFrame* main);
    void ProdPrintLoadForce(IMainFrame* main);
    void ProdTplLoadForce(IMainFrame* main, bool& scrapNeeded);
    void ProdBookLoadForce(IMainFrame* main, bool& scrapNeeded);

    // The background load of every offered part (main thread); again after
    // a load that failed, so that the customer can retry.
    void productInfoLoad(IMainFrame* main);
    void productInfoLoadCancel();
    // True once a background load ran to its end.
    bool productInfoLoaded() const { return fProdLoaded; }
    IThreadTaskPtr productInfoTask() const;

    // The parts; ETaskNotReady with the part's text while not loaded.
    TShopCommonInfo* Common() const;
    TShopProdPrintInfo* ProdPrint() const;
    TShopProdTplInfo* ProdTpl() const;
    TShopProdBookInfo* ProdBook() const;
    bool CommonLoaded() const { return fCommon != nullptr; }
    bool ProdPrintLoaded() const { return fProdPrint != nullptr; }
    bool ProdTplLoaded() const { return fProdTpl != nullptr; }
    bool ProdBookLoaded() const { return fProdBook != nullptr; }
    bool hasProducts() const;

    // The front-print pictures (queue worker).
    void loadFrontPrint(IMainFrame* main);
    // Keep the thumbnail and decoration lists in step with the shop's
    // checksums (queue worker, online). Whoever shows the progress of a
    // whole load hears of each picture renewed ("Updating visuals images :
    // %0:d / %1:d"); the text goes with the counts.
    using TPictureProgress = std::function<void(int done, int total, const TLangText& text)>;
    void loadVisualsDatas(IMainFrame* main, const TPictureProgress& progress = {});
    void loadScrapDatas(IMainFrame* main, const TPictureProgress& progress = {});

    // Pixel size of a print of sizeMm (step of the shop's resolution and the
    // channel's reduction; at least 50 pixels, within the device's bitmap
    // limit when gpuLimit); the resolution used into dpiUsed when given.
    QSizeF BitmapSizeMmToPixel(IMainFrame* main, int channelId, QSizeF sizeMm, double* dpiUsed, bool gpuLimit) const;

    // Template frame layouts (main thread): true when the set of that theme
    // and size range is in memory, else its load starts (or goes on) on the
    // "WebSvc Queue" and the answer is false. The layout of a template from
    // the set in memory; an empty layout for a template the set lacks;
    // nothing without a set of the template's theme.
    bool LoadTemplateTervaloInfo(int themeId, int sizeA, int sizeB, IMainFrame* main);
    QDRtemplateTervaloFrameInfo* GetTemplateTervaloInfo(const QDRtemplateTervalo2* tpl);
    void setTemplateTervaloInfo(std::unique_ptr<TShopTplInfo> set);
    TShopTplInfo* TemplateTervaloInfo() const { return fTplInfo.get(); }
    IThreadTaskPtr TemplateTervaloInfoTask() const;

    // Local order numbers and their folder names.
    QString GetLastNextNumCmd(IMainFrame* main, const QString& rootFolder);
    QString FormaterNomRepertoire(int number, IMainFrame* main) const;
    int KioskID(IMainFrame* main) const;
    bool mainOrderExists(const QString& folder, const QString& name);
    bool slaveOrderExists(const QString& name) const;
    int LastNumCmdUsed() const { return fLastNumCmdUsed; }

    // Reports a part's load failure; true when handled (the kinds show the error).
    bool onLoadError(IMainFrame* main, const QString& context, const std::exception& e, TProductVisibilityType kind);

    double TScommon() const { return fTScommon; }
    void SetTScommon(double value) { fTScommon = value; }
    double TSprodPrintInfo() const { return fTSprodPrintInfo; }
    void SetTSprodPrintInfo(double value) { fTSprodPrintInfo = value; }
    double TSprodTplInfo() const { return fTSprodTplInfo; }
    void SetTSprodTplInfo(double value) { fTSprodTplInfo = value; }
    double TSprodBookInfo() const { return fTSprodBookInfo; }
    void SetTSprodBookInfo(double value) { fTSprodBookInfo = value; }

private:
    void SetConsumerProp(QDRconsumer2* consumer) { fConsumer.reset(consumer); }
    void productInfoLoadAsync(IMainFrame* main);
    // Installs a part and sets its kinds' visibility in one call on the main
    // thread.
    template <class T>
    void install(IMainFrame* main, std::unique_ptr<T>& slot, std::unique_ptr<T> part,
                 const TProductVisibilities& modes);
    // ProdBookLoadForce with the part's file read by read.
    void prodBookLoad(IMainFrame* main, bool& scrapNeeded,
                      const std::function<std::unique_ptr<TShopProdBookInfo>()>& read);
    // Reads a part's cache file; a file that cannot be read is set aside and
    // the part is fetched again.
    template <class T, class Read>
    std::unique_ptr<T> readCache(const char* cls, const QString& path, Read read);
    void retryDelay(int attempt);
    void loadTemplateTervaloInfoAsync(IMainFrame* main, int themeId, int sizeMin, int sizeMax);

    bool fDirty = true;
    std::unique_ptr<QDRconsumer2> fConsumer;
    double fTScommon = 0;
    double fTSprodPrintInfo = 0;
    double fTSprodTplInfo = 0;
    double fTSprodBookInfo = 0;
    int fLastNumCmdUsed = 0;
    QStringList fLastNumCmdSubFolders;
    std::unique_ptr<TShopCommonInfo> fCommon;
    std::unique_ptr<TShopProdPrintInfo> fProdPrint;
    std::unique_ptr<TShopProdTplInfo> fProdTpl;
    std::unique_ptr<TShopProdBookInfo> fProdBook;
    // Parts replaced by a reload, kept until the root ends (readers may hold them).
    std::vector<std::unique_ptr<QObject>> fRetiredParts;
    mutable std::mutex fTaskLock;
    IThreadTaskPtr fProdTask;
    std::atomic<bool> fProdLoaded{false};
    std::atomic<int> fLoadAttempts{0};
    std::unique_ptr<TShopTplInfo> fTplInfo;
    std::unique_ptr<QDRtemplateTervaloFrameInfo> fTplInfoEmpty;
    IThreadTaskPtr fTplInfoTask;
    int fTplInfoThemeIdLoading = 0;
    int fTplInfoTplSizeMinLoading = 0;
    int fTplInfoTplSizeMaxLoading = 0;
};
