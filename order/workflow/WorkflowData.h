#pragma once
// Workflow data: objects that the main window keeps, one per class, beyond
// the life of single screens. Every product workflow keeps its current
// product(s) in one; the order looks them up when it removes or cleans
// products. The screen framework reaches them through the same accessors.
//
// The product workflow data classes are declared here, below the steps that
// fill them, because the order model must read them; the steps derive from
// them and register under the base class's key, so that the order finds
// them with WorkflowDataIfExists<TWorkflowDataProductPrint>.
//
// Main thread only, like the order.

#include "interfaces/main/MainFrame.h"

#include <functional>
#include <memory>
#include <typeindex>

class TWorkflowData : public IWorkflowData {
public:
    explicit TWorkflowData(IMainFrame* main) : fMain(main) {}
    IMainFrame* Main() const { return fMain; }

protected:
    IMainFrame* fMain;
};

// What makes the main window's object of a class. A subsystem above the
// order registers the class that does the work for a class the order reads
// (the product steps' workflow data for the order's product workflow data),
// so that whoever asks first gets the full object. Registered once at start.
using TWorkflowDataFactory = std::function<std::shared_ptr<IWorkflowData>(IMainFrame* main)>;
void WorkflowDataFactorySet(TWorkflowDataClass dataClass, TWorkflowDataFactory factory);
TWorkflowDataFactory WorkflowDataFactoryOf(TWorkflowDataClass dataClass);

// The main window's object of class T, or nothing.
template <class T>
std::shared_ptr<T> WorkflowDataIfExists(IMainFrame* main)
{
    return std::dynamic_pointer_cast<T>(main->getWorkflowData(std::type_index(typeid(T))));
}

// The main window's object of class T, created with the main window on first use.
template <class T>
std::shared_ptr<T> WorkflowData(IMainFrame* main)
{
    std::shared_ptr<T> data = WorkflowDataIfExists<T>(main);
    if (!data) {
        if (TWorkflowDataFactory factory = WorkflowDataFactoryOf(std::type_index(typeid(T))))
            data = std::dynamic_pointer_cast<T>(factory(main));
        if (!data)
            data = std::make_shared<T>(main);
        main->setWorkflowData(std::type_index(typeid(T)), data);
    }
    return data;
}

// Drops the main window's object of class T; the next WorkflowData makes a new one.
template <class T>
void WorkflowDataReset(IMainFrame* main)
{
    main->setWorkflowData(std::type_index(typeid(T)), nullptr);
}
