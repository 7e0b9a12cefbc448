// The catalogue root's one set of template frame layouts in memory, loaded
// by theme and size range on the "WebSvc Queue" from its cache file or the
// service.
#include "service/catalog/ShopInfo.h"

#include "foundation/core/AppException.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/QDRtemplateTervalo2.h"
#include "interfaces/service/VXTLabService.h"
#include "service/catalog/ShopTplInfo.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"

#include <algorithm>

// True means the set in memory already matches the request. False means a load is queued or still
// waiting; if it succeeds, moe_templateTervaloInfoLoaded tells when to ask again.
bool TShopInfo::LoadTemplateTervaloInfo(int themeId, int sizeA, int sizeB, IMainFrame* main)
{
    // The sizes are ordered first, so that a request for 30 and 20 matches a set or a waiting load
    // made for 20 and 30.
    const int sizeMin = std::min(sizeA, sizeB);
    const int sizeMax = std::max(sizeA, sizeB);
    if (fTplInfo && fTplInfo->ThemeId() == themeId && fTplInfo->TplSizeMin() == sizeMin
        && fTplInfo->TplSizeMax() == sizeMax)
        return true;
    const bool sameKey = fTplInfoThemeIdLoading == themeId && fTplInfoTplSizeMinLoading == sizeMin
                         && fTplInfoTplSizeMaxLoading == sizeMax;
    // A load still waiting in the queue is kept when its key is the same; with another key it is
    // cancelled, as its result is no longer wanted.
    if (fTplInfoTask && fTplInfoTask->IsWaitingForExec() && !fTplInfoTask->IsRunning()) {
        if (sameKey)
            return false;
        fTplInfoTask->CancelAsk(true);
        fTplInfoTask.reset();
    }
    // Moved, not destroyed: layouts handed out by GetTemplateTervaloInfo belong to the set. Until
    // a new set is installed that method returns null.
    if (fTplInfo)
        fRetiredParts.push_back(std::move(fTplInfo));
    fTplInfoThemeIdLoading = themeId;
    fTplInfoTplSizeMinLoading = sizeMin;
    fTplInfoTplSizeMaxLoading = sizeMax;
    fTplInfoTask = main->WebSvcAddCall([this, main, themeId, sizeMin, sizeMax]() {
        IMainFrame* facade = TThreadTaskWebSvcQueue::Current();
        loadTemplateTervaloInfoAsync(facade ? facade : main, themeId, sizeMin, sizeMax);
    });
    return false;
}

IThreadTaskPtr TShopInfo::TemplateTervaloInfoTask() const
{
    return fTplInfoTask;
}

void TShopInfo::loadTemplateTervaloInfoAsync(IMainFrame* main, int themeId, int sizeMin, int sizeMax)
{
    main->GuiWaitLock();
    try {
        std::unique_ptr<TShopTplInfo> set =
            TShopTplInfo::TryLoadCreate(main->Config(), themeId, sizeMin, sizeMax, fTSprodTplInfo);
        if (!set) {
            set = std::make_unique<TShopTplInfo>(themeId, sizeMin, sizeMax, fTSprodTplInfo);
            set->SetTemplatesTervaloString(
                main->GetWebSvcVXT()->GetQDRtemplatesTervaloFrames(main->GetWebSvcAsker(), themeId, sizeMin, sizeMax));
            set->Save(main->Config());
        }
        // The lambda takes the local set by reference, so it has to run before this block ends.
        TThreadTaskQueueWithoutThread::MainThreadSynchro([&]() { setTemplateTervaloInfo(std::move(set)); });
        main->EventObservedRaise(moe_templateTervaloInfoLoaded);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TShopInfo.loadTemplateTervaloInfoAsync"), &e);
    }
    // Also reached after a load that threw a std::exception, so that the wait lock taken above is
    // given back.
    try {
        main->GuiWaitUnlock();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TShopInfo.loadTemplateTervaloInfoAsync/GuiWaitUnlock"), &e);
    }
}

void TShopInfo::setTemplateTervaloInfo(std::unique_ptr<TShopTplInfo> set)
{
    if (fTplInfo)
        fRetiredParts.push_back(std::move(fTplInfo));
    fTplInfo = std::move(set);
}

// Null means that no set of the template's theme is in memory; an empty layout means that the set
// has no entry for the id. The empty one is created at first need and shared by later calls, so
// callers must not fill or delete it.
QDRtemplateTervaloFrameInfo* TShopInfo::GetTemplateTervaloInfo(const QDRtemplateTervalo2* tpl)
{
    if (!tpl || !fTplInfo || TShopTplInfo::ThemeIdFrom(tpl) != fTplInfo->ThemeId())
        return nullptr;
    if (QDRtemplateTervaloFrameInfo* layout = fTplInfo->findById(tpl->Id()))
        return layout;
    if (!fTplInfoEmpty)
        fTplInfoEmpty = std::make_unique<QDRtemplateTervaloFrameInfo>();
    return fTplInfoEmpty.get();
}
