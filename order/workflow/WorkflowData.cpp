/*
 * Keeps one process-wide table of factories by data class behind a single lock; registering a
 * class again replaces its entry, and an empty factory erases it.
 */
#include "order/workflow/WorkflowData.h"

#include <map>
#include <mutex>

namespace {
std::mutex& factoriesLock()
{
    static std::mutex lock;
    return lock;
}

std::map<TWorkflowDataClass, TWorkflowDataFactory>& factories()
{
    static std::map<TWorkflowDataClass, TWorkflowDataFactory> map;
    return map;
}
} // namespace

void WorkflowDataFactorySet(TWorkflowDataClass dataClass, TWorkflowDataFactory factory)
{
    std::lock_guard<std::mutex> guard(factoriesLock());
    if (factory)
        factories()[dataClass] = std::move(factory);
    else
        factories().erase(dataClass);
}

TWorkflowDataFactory WorkflowDataFactoryOf(TWorkflowDataClass dataClass)
{
    std::lock_guard<std::mutex> guard(factoriesLock());
    auto it = factories().find(dataClass);
    // Returned as a copy, so the caller runs the factory after the lock is released.
    return it != factories().end() ? it->second : TWorkflowDataFactory();
}
