/*
 * Connects the program to the shop: AsyncConnect reads the cached root, refreshes it online and,
 * on a network error, hands the cached root over as offline. The refresh compares the update
 * stamps of the old and new customer records and asks the root to renew parts accordingly. These
 * asks set stamps and delete cache files; the parts are fetched later, by the root's background
 * load. The root is saved before the main window gets it.
 */
#include "service/catalog/ShopConnection.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/serializer/XSDateTime.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/QDRconsumer2.h"
#include "interfaces/service/VXTLabService.h"
#include "service/catalog/ShopInfo.h"
#include "service/net/NetErrors.h"

namespace {

QString withoutCarriageReturns(QString text)
{
    // Messages are compared without carriage returns because an XML round trip may turn \r\n into
    // \n: "A\r\nB" from the service and "A\nB" from the cache are the same message.
    return text.remove(QLatin1Char('\r'));
}

void say(const TShopConnectionReport& report, const QString& text)
{
    if (report.status)
        report.status(text);
}

// Compares one of the shop's update stamps with the cached one and traces
// the answer; a stamp missing on either side counts as changed.
bool stampChanged(const char* part, const TXSDateTime* server, const TXSDateTime* cached)
{
    const bool changed = !TShopConnection::SameDateTime(server, cached);
    const QString name = QString::fromLatin1(part);
    if (changed)
        debugTrace(QStringLiteral("      -> %s: to update (server: %s) <> (svc: %s)"),
                   {name, TShopConnection::dtToStr(server), TShopConnection::dtToStr(cached)});
    else
        debugTrace(QStringLiteral("      -> %s: no change (server: %s) = (svc: %s)"),
                   {name, TShopConnection::dtToStr(server), TShopConnection::dtToStr(cached)});
    return changed;
}

} // namespace

bool TShopConnection::SameDateTime(const TXSDateTime* a, const TXSDateTime* b)
{
    if (!a || !b)
        return false;
    // Date and time of day are compared as AsDateTime gives them, not as instants, and to the
    // millisecond: 10:00:00.000 and 10:00:00.001 differ.
    const QDateTime x = a->AsDateTime();
    const QDateTime y = b->AsDateTime();
    return x.date() == y.date() && x.time().msecsSinceStartOfDay() == y.time().msecsSinceStartOfDay();
}

QString TShopConnection::dtToStr(const TXSDateTime* dateTime)
{
    if (!dateTime)
        return QStringLiteral("nil");
    return dateTime->NativeToXS() + QStringLiteral(" >> ")
           + dateTime->AsDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

std::shared_ptr<TShopInfo> TShopConnection::ShopInfoLoad(TConfigInfo* settings, const TShopConnectionReport& report)
{
    say(report, ltxtLoadingShopInformation.Text());
    std::shared_ptr<TShopInfo> root;
    try {
        root = TShopInfo::TryLoadCreate(settings);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TCtrlConnec.ShopInfoLoad"), &e);
        root.reset();
    }
    // Without a customer record there is nothing to compare a fresh one with and nothing to start
    // offline from, so such a root counts as no cache.
    if (root && !root->Consumer())
        root.reset();
    say(report, ltxtConnecting.Text());
    return root;
}

void TShopConnection::ShopInfoLoadOnLine(IMainFrame* main, std::shared_ptr<TShopInfo>& root,
                                         const TShopConnectionReport& report)
{
    TConfigInfo* settings = main->Config();
    const bool initData = main->GetLaunchMode() == TLaunchMode::InitData;
    debugTrace(QStringLiteral("Connection: Loading consumer(boot) (ram: %s)"), {main->AppMemoryUsageStrReleaseFast()});
    std::unique_ptr<QDRconsumer2> fresh =
        main->GetWebSvcVXT()->GetQDRconsumerByLogin(main->GetWebSvcAsker(), main->GetWebSvcAskerClearLogin());
    if (!fresh)
        throw EUser(ltxtLoginIsInvalid);

    QDRconsumer2* old = root ? root->Consumer() : nullptr;
    // Stamps mean something only for the same customer at the same shop. Otherwise all four flags
    // stay true and each part is asked for again.
    const bool partial = old && old->Id() == fresh->Id() && old->PhotographeId() == fresh->PhotographeId();
    bool consumerChanged = true;
    bool booksChanged = true;
    bool templatesChanged = true;
    bool calendarsChanged = true;
    QString message = fresh->Message_();
    if (partial) {
        debugTrace(QStringLiteral("TCtrlConnec.ShopInfoLoadOnLine: shop info partial update"));
        consumerChanged = stampChanged("consumer info", fresh->LastUpdateConsumer(), old->LastUpdateConsumer());
        booksChanged = stampChanged("books", fresh->LastUpdateBook(), old->LastUpdateBook());
        templatesChanged = stampChanged("templates", fresh->LastUpdateTemplate(), old->LastUpdateTemplate());
        calendarsChanged = stampChanged("calendars", fresh->LastUpdateCalendar(), old->LastUpdateCalendar());
        if (withoutCarriageReturns(fresh->Message_()) == withoutCarriageReturns(old->Message_()))
            message.clear();
    } else {
        debugTrace(QStringLiteral("TCtrlConnec.ShopInfoLoadOnLine: shop info full update"));
    }

    if (!root)
        root = std::make_shared<TShopInfo>(settings);
    // This destroys the record that old points to, so the comparisons with it have to be finished
    // before this line.
    root->SetConsumer(std::move(fresh));
    QDRconsumer2* boot = root->Consumer();
    try {
        if (consumerChanged)
            root->CommonLoadAsk(main);
        // An unchanged customer without prints also gets here: the ask deletes a print file left
        // from earlier, and the background load skips the part.
        if (consumerChanged || !boot->HasPrint())
            root->ProdPrintLoadAsk(main);
        // One part holds cards, photo products and calendars, so a change of either the template
        // or the calendar stamp renews all three.
        if (consumerChanged || templatesChanged || calendarsChanged
            || !(boot->HasCard() || boot->HasPhotoProduct() || boot->HasCalendar()))
            root->ProdTplLoadAsk(main);
        if (consumerChanged || booksChanged || !boot->HasBook())
            root->ProdBookLoadAsk(main);
    } catch (...) {
        // The next connection then sees the customer's data as changed.
        boot->SetLastUpdateConsumer(nullptr);
        throw;
    }
    // A data-initialising launch prepares an installation: nobody reads the
    // shop's message there.
    if (initData) {
        message.clear();
        boot->SetMessage_(QString());
    }
    // Save does nothing on a clean root, and a root read from its cache is clean: without this
    // mark the new record and stamps would not be stored.
    root->SetDirty();
    root->Save(settings);
    settings->Save();
    // From here on the main window owns the root.
    const std::shared_ptr<TShopInfo> handed = std::move(root);
    root.reset();
    main->SetWebSvcShopInfo(handed, true);
    if (initData && report.loadAll)
        report.loadAll(handed);
    say(report, ltxtConnected.Text());
    if (!message.isEmpty())
        main->showPhotographerMessage(message);
    debugTrace(QStringLiteral("Connection: all information loaded (ram: %s)"), {main->AppMemoryUsageStrReleaseFast()});
}

void TShopConnection::ShopInfoSetOffLine(IMainFrame* main, const std::shared_ptr<TShopInfo>& root,
                                         const TShopConnectionReport& report)
{
    say(report, ltxtLoadingShopInformation.Text());
    if (!root || !root->Consumer())
        throw EUser(ltxtConnectionToAppServerNotAvailablePleaseConnect);
    main->SetWebSvcShopInfo(root, false);
    say(report, ltxtOfflineMode.Text());
}

void TShopConnection::AsyncConnect(IMainFrame* main, const TShopConnectionReport& report)
{
    const std::shared_ptr<TShopInfo> cached = ShopInfoLoad(main->Config(), report);
    std::shared_ptr<TShopInfo> root = cached;
    try {
        ShopInfoLoadOnLine(main, root, report);
    } catch (const std::exception& e) {
        // Other errors, such as an invalid login, go on to the caller; starting offline would hide
        // them.
        if (!isNetError(e))
            throw;
        warnTrace(QStringLiteral("AsyncConnect: Webservice not available"), &e);
        if (main->GetLaunchMode() == TLaunchMode::InitData)
            throw EUser(ltxtConnectionToAppServerNotAvailablePleaseConnect);
        // cached is passed rather than root, which may be empty by now or, without a cache file, a
        // new root whose refresh was broken off. With no cached root, ShopInfoSetOffLine raises
        // EUser.
        ShopInfoSetOffLine(main, cached, report);
    }
}
