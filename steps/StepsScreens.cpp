#include "steps/StepsScreens.h"

#include "shell/navigation/WorkflowTable.h"
#include "steps/home/CtrlTileChoiceHomeProducts.h"

void StepsScreensRegister()
{
    TWorkflowStepClasses::Register<TCtrlTileChoiceHomeProducts>();
}
