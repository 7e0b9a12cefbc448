/*
 * Registers the service records, then gives the task queue a factory that makes a new proxy per
 * call.
 */
#include "service/soap/WebSvcProxyFactory.h"

#include "service/soap/VXTLabServiceProxy.h"
#include "service/tasks/ThreadTaskQueue.h"

void InstallWebSvcProxyFactory()
{
    RegisterServiceRecords();
    TThreadTaskQueue::SetWebSvcProxyFactory(
        []() -> std::shared_ptr<IVXTLabService> { return std::make_shared<TVXTLabServiceProxy>(); });
}
