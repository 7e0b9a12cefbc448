#pragma once
// The product steps' workflow data as the main window makes them: after
// StepsWorkflowDataRegister (once, at start-up), asking the main window for
// the order's TWorkflowDataProductPrint (and the other three) makes the
// steps' class, so that the order, the screen framework and the steps share
// one object. The accessors below answer the steps' class of the main
// window's object.

#include "order/workflow/WorkflowDataProducts.h"

#include <memory>

class TWorkflowDataProductPrintImpl;
class TWorkflowDataProductAlbumImpl;
class TWorkflowDataProductCalendarImpl;
class TWorkflowDataProductCardImpl;

void StepsWorkflowDataRegister();

// The main window's object, made on first use; raises when the main window
// holds an object of the order's class alone (registration missing).
std::shared_ptr<TWorkflowDataProductPrintImpl> WorkflowDataPrint(IMainFrame* main);
std::shared_ptr<TWorkflowDataProductAlbumImpl> WorkflowDataAlbum(IMainFrame* main);
std::shared_ptr<TWorkflowDataProductCalendarImpl> WorkflowDataCalendar(IMainFrame* main);
std::shared_ptr<TWorkflowDataProductCardImpl> WorkflowDataCard(IMainFrame* main);
