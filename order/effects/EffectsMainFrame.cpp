#include "order/effects/EffectsMainFrame.h"

#if __has_include("interfaces/main/MainFrame.h")
#include "interfaces/main/MainFrame.h"
#define QUINDRA_EFFECTS_HAS_MAINFRAME 1
#endif

bool effectsRenderingReady(IMainFrame* main)
{
#ifdef QUINDRA_EFFECTS_HAS_MAINFRAME
    if (main != nullptr)
        return main->Is2DrenderingReady();
#endif
    (void)main;
    return true;
}
