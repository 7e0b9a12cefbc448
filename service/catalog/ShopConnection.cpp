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
    return text.remove(QLatin1Char('\r'));
}

} // namespace

bool TShopConnection::SameDateTime(const TXSDateTime* a, const TXSDateTime* b)
{
    if (!a || !b)
        return false;
    const QDateTime x = a->AsDateTime();
    const QDateTime y = b->AsDateTime();
    return x.date() == y.date() && x.time().msecsSinceStartOfDay() == y.time().msecsSinceStartOfDay();
}

std::shared_ptr<TShopInfo> TShopConnection::ShopInfoLoad(TConfigInfo* settings)
{
    std::shared_ptr<TShopInfo> root;
    try {
        root = TShopInfo::TryLoadCreate(settings);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TCtrlConnec.ShopInfoLoad"), &e);
        return nullptr;
    }
    if (root && !root->Consumer())
        return nullptr;
    return root;
}

void TShopConnection::ShopInfoLoadOnLine(IMainFrame* main, std::shared_ptr<TShopInfo>& root)
{
    TConfigInfo* settings = main->Config();
    std::unique_ptr<QDRconsumer2> fresh =
        main->GetWebSvcVXT()->GetQDRconsumerByLogin(main->GetWebSvcAsker(), main->GetWebSvcAskerClearLogin());
    if (!fresh)
        throw EUser(ltxtLoginIsInvalid);

    QDRconsumer2* old = root ? root->Consumer() : nullptr;
    const bool partial = old && old->Id() == fresh->Id() && old->PhotographeId() == fresh->PhotographeId();
    bool consumerChanged = true;
    bool booksChanged = true;
    bool templatesChanged = true;
    bool calendarsChanged = true;
    QString message = fresh->Message_();
    if (partial) {
        consumerChanged = !SameDateTime(old->LastUpdateConsumer(), fresh->LastUpdateConsumer());
        booksChanged = !SameDateTime(old->LastUpdateBook(), fresh->LastUpdateBook());
        templatesChanged = !SameDateTime(old->LastUpdateTemplate(), fresh->LastUpdateTemplate());
        calendarsChanged = !SameDateTime(old->LastUpdateCalendar(), fresh->LastUpdateCalendar());
        if (withoutCarriageReturns(fresh->Message_()) == withoutCarriageReturns(old->Message_()))
            message.clear();
    }

    if (!root)
        root = std::make_shared<TShopInfo>(settings);
    root->SetConsumer(std::move(fresh));
    QDRconsumer2* boot = root->Consumer();
    try {
        if (consumerChanged)
            root->CommonLoadAsk(main);
        if (consumerChanged || !boot->HasPrint())
            root->ProdPrintLoadAsk(main);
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
    root->SetDirty();
    root->Save(settings);
    settings->Save();
    main->SetWebSvcShopInfo(root, true);
    if (!message.isEmpty())
        main->showPhotographerMessage(message);
}

void TShopConnection::ShopInfoSetOffLine(IMainFrame* main, const std::shared_ptr<TShopInfo>& root)
{
    if (!root || !root->Consumer())
        throw EUser(ltxtConnectionToAppServerNotAvailablePleaseConnect);
    main->SetWebSvcShopInfo(root, false);
}

void TShopConnection::AsyncConnect(IMainFrame* main)
{
    const std::shared_ptr<TShopInfo> cached = ShopInfoLoad(main->Config());
    std::shared_ptr<TShopInfo> root = cached;
    try {
        ShopInfoLoadOnLine(main, root);
    } catch (const std::exception& e) {
        if (!isNetError(e))
            throw;
        warnTrace(QStringLiteral("AsyncConnect: Webservice not available"), &e);
        ShopInfoSetOffLine(main, cached);
    }
}
