#pragma once
// What the order-recap step asks of the main window besides IMainFrame; the
// window answers it, and the step finds it on its main frame with
// dynamic_cast. Main thread only.

class ICtrlOrderRecapNotif {
public:
    virtual ~ICtrlOrderRecapNotif() = default;
    // Opens the popup that explains the calibration picture, with that
    // picture shown in it.
    virtual void showCalibrationPopup() = 0;
};
