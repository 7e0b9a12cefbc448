#pragma once
// Registers the checkout's steps in the step table (the cart, the kiosk's
// customer details, the order recap), once, before the main window is made.
void CheckoutScreensRegister();
