#pragma once
// An object told of main events (language, devices, order changed...) on the
// main thread, from its registration until its unregistration.

#include "interfaces/main/MainTypes.h"

#include <memory>

// The parameter of a main event: any shared object, or none.
using TMainEventParam = std::shared_ptr<void>;

class IMainObserver {
public:
    virtual ~IMainObserver() = default;
    virtual void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) = 0;
};
