/*
 * Supports the bitmap builds of pages and frames with a readiness guard that throws before any
 * painting starts, the current task's queue, pixel rounding, and trace values that tolerate a null
 * main window.
 */
#include "order/render/RenderTools.h"

#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"

#include "interfaces/main/MainFrame.h"
#include "order/cache/BitmapTaskServices.h"
#include "order/effects/EffectsMainFrame.h"

#include <cmath>

void renderReadyCheck(IMainFrame* main, const QString& label)
{
    if (!effectsRenderingReady(main))
        throw ETaskNotReady(Format(QStringLiteral("%s.onAsyncBitmapBuild: 2D rendering not ready"), {label}));
}

TThreadTaskQueueBase* renderCurrentQueue()
{
    return bitmapCurrentQueue(TBitmapTaskServices{});
}

int renderRound(double px)
{
    // Halves round away from zero: 2.5 gives 3.
    return int(std::lround(px));
}

QString renderMemoryText(IMainFrame* main)
{
    return main ? main->AppMemoryUsageStr() : QString();
}

bool renderDebugMode(IMainFrame* main)
{
    return main && main->GetDebugMode();
}
