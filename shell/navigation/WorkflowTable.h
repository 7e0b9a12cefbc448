#pragma once
// The steps of every product workflow: which tab item belongs to which step
// controller class, and which steps are side steps of another. A step's class
// is known by its short name; until a screen registers its real controller
// (TWorkflowStepClasses::Register), the step runs an empty controller of the
// same name, so navigation works before the screens exist.
//
// Main thread only (registration happens before the main window is made).

#include "interfaces/main/MainFrame.h"
#include "shell/controllers/CtrlScreenBase.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWidget;
class TCtrlScreenBase;

// A step's controller class: its meta object (the step's identity for
// goWorkflowStep and friends) and its constructor with (main frame, tab item).
struct TWorkflowStepClass {
    TWorkflowStep meta = nullptr;
    std::function<std::shared_ptr<TCtrlScreenBase>(IMainFrame*, QWidget*)> create;
};

// The class name without namespace ("emptystep::TCtrlConnec" -> "TCtrlConnec").
QString workflowStepShortName(TWorkflowStep step);

template <class T>
TWorkflowStepClass workflowStepClassOf()
{
    TWorkflowStepClass result;
    result.meta = &T::staticMetaObject;
    result.create = [](IMainFrame* main, QWidget* tabItem) -> std::shared_ptr<TCtrlScreenBase> {
        return ctrlCreate<T>(main, tabItem);
    };
    return result;
}

// One row of the step table: tab item name, controller class name, the
// parent step's class name (none for a top-level step), visible at start.
struct TWorkflowTableRow {
    const char* tabItem;
    const char* ctrlClass;
    const char* parentClass;
    bool visible;
};

// The rows in tab order.
const std::vector<TWorkflowTableRow>& workflowTableRows();
// The empty controller classes, one per row.
std::vector<TWorkflowStepClass> emptyWorkflowStepClasses();

// Process-wide: the controller class of each step name.
class TWorkflowStepClasses {
public:
    // Replaces the class of the step named like T (short name).
    template <class T>
    static void Register()
    {
        Register(workflowStepClassOf<T>());
    }
    static void Register(const TWorkflowStepClass& cls);
    // Replaces the class of the step named name (tests register classes of
    // other names in a step's place).
    static void Register(const QString& name, const TWorkflowStepClass& cls);
    // The class of a step name (the empty one until registered); raises
    // "TWorkflowStepClasses.Find: unknown step <name>" for a name not in the table.
    static TWorkflowStepClass Find(const QString& name);
    static TWorkflowStep Step(const QString& name) { return Find(name).meta; }
    // Back to the empty classes (and no mobile picture browse).
    static void Reset();

    // The picture browse the mobile design starts in place of the
    // picture-source step (a class operation of that step, registered with
    // it); none until the step is registered.
    using TMobileImageBrowse = std::function<void(IMainFrame*)>;
    static void RegisterMobileImageBrowse(TMobileImageBrowse start);
    static TMobileImageBrowse MobileImageBrowse();
};
