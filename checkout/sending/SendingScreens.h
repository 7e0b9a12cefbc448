#pragma once
// The sending step and its popups in a main window: the step's controller
// in the step table ("TCtrlImgSend"), the order-sent popup for the window's
// own use after a payment, and a stand-in for the online payment popup,
// which says that online payment is not available here until that popup
// is installed in its place.

class TMainNavi;

void SendingScreensRegister();
void installSendingPopups(TMainNavi& window);
