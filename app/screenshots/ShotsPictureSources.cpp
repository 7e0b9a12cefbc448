// The picture-source steps and the media guidance screens: the source
// choice, the phone step's two pages, and each instruction screen (USB,
// camera card, disc, phone by cable, Bluetooth for a known and an unknown
// phone, the latter with a reception under way).
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "ShotStage.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/media/CtrlMediaGuidance.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTextStream>

#include <cstdio>

namespace {

// Drives the kiosk's main window through the picture-source steps and the guidance screens, and
// saves an image of each one reached. A move goes through the window's GUI queue, so openStep
// settles queue and events before and after closing popups, then checks where the window ended.
// The workflow type is set first and put back at the end, because all shots share the one window.
void settleSources(TMainNavi& window)
{
    // Events can queue new tasks and tasks can post new events, so both are drained in turn. The
    // limits of 4 rounds and 20 tasks keep a task that requeues itself from hanging the run.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 20 && window.GuiQueue()->onProcessTask(); ++i) {
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    window.waitingIndicatorUpdate();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool saveSources(TMainNavi& window, const QDir& dir, const QString& name)
{
    return shots::grabTo(window, dir, name);
}

// The final comparison catches a move that was refused or led on to another step while settling.
bool openStep(TMainNavi& window, const char* ctrlClass)
{
    const TWorkflowStep step = TWorkflowStepClasses::Step(QLatin1String(ctrlClass));
    window.goWorkflowStep(step, false);
    settleSources(window);
    window.popupCloseAll();
    settleSources(window);
    return window.WorkflowStep() == step;
}

} // namespace

bool shootPictureSources(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    bool ok = true;
    window.setWorkflowType(TWorkflowPrint);
    // The && skips the picture when the step did not open, while &= still lets the later screens
    // run after a failure.
    ok &= openStep(window, "TCtrlTileChoiceSourceMedia") && saveSources(window, outDir, prefix + QStringLiteral("source-media"));
    if (openStep(window, "TCtrlTileChoiceSourcePhone")) {
        ok &= saveSources(window, outDir, prefix + QStringLiteral("source-phone"));
        if (auto* android = window.findChild<QWidget*>(QStringLiteral("ButtonSourcePhoneAndroid"))) {
            // Invoked by name, so the button's concrete class need not be known here.
            QMetaObject::invokeMethod(android, "clicked");
            settleSources(window);
            ok &= saveSources(window, outDir, prefix + QStringLiteral("source-phone-android"));
        }
    } else {
        ok = false;
    }
    const struct {
        const char* step;
        const char* name;
    } guides[] = {{"TCtrlMediaGuidanceUsb", "guidance-usb"},
                  {"TCtrlMediaGuidanceCameraCard", "guidance-camera-card"},
                  {"TCtrlMediaGuidanceDisc", "guidance-disc"},
                  {"TCtrlMediaGuidanceUsbPhone", "guidance-usb-phone"},
                  {"TCtrlMediaGuidanceBluetooth", "guidance-bluetooth"},
                  {"TCtrlMediaGuidanceBluetoothPhoneUnknown", "guidance-bluetooth-unknown"}};
    for (const auto& guide : guides) {
        if (!openStep(window, guide.step)) {
            ok = false;
            continue;
        }
        // The kiosk's name and PIN as its settings would give them, and a
        // reception under way on the second Bluetooth screen.
        if (auto bt = std::dynamic_pointer_cast<TCtrlMediaGuidanceBluetoothBase>(window.ActiveStep())) {
            bt->getTextBluetoothName()->setText(QStringLiteral("Kiosk-1"));
            bt->getTextBluetoothPin()->setText(QStringLiteral("1234"));
            bt->getTextBluetoothPin()->show();
            bt->getLabelBluetoothPinTitle()->show();
            // Chosen by picture name: renaming that table entry without this literal drops the
            // reception from the shot.
            if (QLatin1String(guide.name) == QLatin1String("guidance-bluetooth-unknown"))
                bt->OnRecvFileStart(nullptr, QStringLiteral("IMG_2041.JPG"));
        }
        ok &= saveSources(window, outDir, prefix + QLatin1String(guide.name));
    }
    window.setWorkflowType(TWorkflowNone);
    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    settleSources(window);
    return ok;
}
