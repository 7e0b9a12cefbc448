/*
 * Keeps one process-wide opener function, which setImageEditorOpener replaces and imageEditorOpen
 * calls.
 */
#include "interfaces/main/CtrlImageEditor.h"

#include "foundation/core/AppException.h"

namespace {

TImageEditorOpener& opener()
{
    // Built on first use, so static initialisation order does not matter.
    static TImageEditorOpener theOpener;
    return theOpener;
}

} // namespace

void setImageEditorOpener(TImageEditorOpener newOpener)
{
    opener() = std::move(newOpener);
}

void imageEditorOpen(IMainFrame* main, const ICtrlImageEditorPtr& editorInfo)
{
    if (!opener())
        throw EToDo();
    opener()(main, editorInfo);
}
