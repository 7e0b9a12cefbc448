#pragma once
// The sending step and its popups in a main window: the step's controller
// in the step table ("TCtrlImgSend"), the order-sent popup for the window's
// own use after a payment. The online payment popup is installed apart
// (installPaymentPopup).

class TMainNavi;

void SendingScreensRegister();
void installSendingPopups(TMainNavi& window);
