#pragma once
// What the connection step does with the shop catalogue, as tasks on the
// "WebSvc Queue": read the root from its cache, refresh it online from the
// customer's boot record (deciding by the shop's update stamps which parts
// are fetched again), or start offline from the cache when the shop cannot
// be reached. The root is then handed to the main window, which starts the
// background load of the parts.

#include <QString>
#include <functional>
#include <memory>

class IMainFrame;
class TConfigInfo;
class TShopInfo;
class TXSDateTime;

// What the screen that runs a connection hears of it; each member may be
// left empty. Both are called on the connection's worker.
struct TShopConnectionReport {
    // The status line: "Loading shop information...", "Connecting...",
    // then "Connected" or "Offline mode".
    std::function<void(const QString& text)> status;
    // A data-initialising launch loads everything at once, after the main
    // window took the root (which it owns by then) and before "Connected".
    std::function<void(const std::shared_ptr<TShopInfo>& root)> loadAll;
};

class TShopConnection {
public:
    TShopConnection() = delete;

    // The root from its cache file; none when missing, unreadable (FATAL
    // trace "TCtrlConnec.ShopInfoLoad") or without customer record.
    static std::shared_ptr<TShopInfo> ShopInfoLoad(TConfigInfo* settings, const TShopConnectionReport& report = {});
    // The refresh on connection (queue worker, main is the queue's facade):
    // root is the cached root or none; once the main window has taken the
    // refreshed root, root is none.
    static void ShopInfoLoadOnLine(IMainFrame* main, std::shared_ptr<TShopInfo>& root,
                                   const TShopConnectionReport& report = {});
    // Hands the cached root to the main window as offline; EUser "Connection
    // to {APP} server not available..." without root or customer record.
    static void ShopInfoSetOffLine(IMainFrame* main, const std::shared_ptr<TShopInfo>& root,
                                   const TShopConnectionReport& report = {});
    // Cache, then online refresh; offline from the cache on a network error,
    // except in a data-initialising launch, which has no offline fall-back.
    static void AsyncConnect(IMainFrame* main, const TShopConnectionReport& report = {});

    // Same day and same millisecond of that day.
    static bool SameDateTime(const TXSDateTime* a, const TXSDateTime* b);
    // A service date-time for the trace: "nil" when absent, else its service
    // text, " >> " and the local date-time.
    static QString dtToStr(const TXSDateTime* dateTime);
};
