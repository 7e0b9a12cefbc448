#pragma once
// What the connection step does with the shop catalogue, as tasks on the
// "WebSvc Queue": read the root from its cache, refresh it online from the
// customer's boot record (deciding by the shop's update stamps which parts
// are fetched again), or start offline from the cache when the shop cannot
// be reached. The root is then handed to the main window, which starts the
// background load of the parts.

#include <QString>
#include <memory>

class IMainFrame;
class TConfigInfo;
class TShopInfo;
class TXSDateTime;

class TShopConnection {
public:
    TShopConnection() = delete;

    // The root from its cache file; none when missing, unreadable (FATAL
    // trace "TCtrlConnec.ShopInfoLoad") or without customer record.
    static std::shared_ptr<TShopInfo> ShopInfoLoad(TConfigInfo* settings);
    // The refresh on connection (queue worker, main is the queue's facade):
    // root is the cached root or none, and the refreshed root afterwards.
    static void ShopInfoLoadOnLine(IMainFrame* main, std::shared_ptr<TShopInfo>& root);
    // Hands the cached root to the main window as offline; EUser "Connection
    // to {APP} server not available..." without root or customer record.
    static void ShopInfoSetOffLine(IMainFrame* main, const std::shared_ptr<TShopInfo>& root);
    // Cache, then online refresh; offline from the cache on a network error.
    static void AsyncConnect(IMainFrame* main);

    // Same day and same millisecond of that day.
    static bool SameDateTime(const TXSDateTime* a, const TXSDateTime* b);
};
