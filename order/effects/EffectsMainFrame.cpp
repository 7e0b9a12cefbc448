/*
 * Passes the question to the main window; null counts as ready.
 */
#include "order/effects/EffectsMainFrame.h"

#include "interfaces/main/MainFrame.h"

bool effectsRenderingReady(IMainFrame* main)
{
    return main == nullptr || main->Is2DrenderingReady();
}
