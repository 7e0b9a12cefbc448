#pragma once
// What a task needs to call the shop's web service: its own proxy, the
// requester record and the shop record. The main window and each worker queue
// answer it.

#include <memory>

class IVXTLabService;
class Demandeur2;
class Photographe2;

class IWebSvcInfo {
public:
    virtual ~IWebSvcInfo() = default;

    // The calling thread's proxy of the order-transfer service.
    virtual std::shared_ptr<IVXTLabService> GetWebSvcVXT() = 0;
    // The requester record passed first to every service operation.
    virtual Demandeur2* GetWebSvcAsker() = 0;
    // The shop record, or none when not connected.
    virtual Photographe2* GetWebSvcPhotographer() = 0;
};
