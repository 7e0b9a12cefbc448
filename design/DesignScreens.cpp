#include "design/DesignScreens.h"

#include "design/editor/CtrlImageEditor.h"

void DesignScreensRegister()
{
    setImageEditorOpener([](IMainFrame* main, const ICtrlImageEditorPtr& editorInfo) {
        TCtrlImageEditor::Open(main, editorInfo);
    });
}
