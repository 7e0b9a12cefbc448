#include "design/DesignScreens.h"

#include "design/album/CtrlDesignAlbum.h"
#include "design/calendar/CtrlDesignCalendar.h"
#include "design/card/CtrlDesignCard.h"
#include "design/editor/CtrlImageEditor.h"
#include "design/overview/OverviewAlbum.h"
#include "shell/navigation/WorkflowTable.h"

void DesignScreensRegister()
{
    setImageEditorOpener([](IMainFrame* main, const ICtrlImageEditorPtr& editorInfo) {
        TCtrlImageEditor::Open(main, editorInfo);
    });
    // The photo-book road's overview and the design of its pages.
    TWorkflowStepClasses::Register<TCtrlOverviewAlbum>();
    TWorkflowStepClasses::Register<TCtrlDesignAlbum>();
    // The design of a calendar's pages.
    TWorkflowStepClasses::Register<TCtrlDesignCalendar>();
    // The design of cards and designer prints.
    TWorkflowStepClasses::Register<TCtrlDesignCard>();
}
