#pragma once
// The online payment of a sent order as its callers see it: what the
// payment page needs to know of the order, and how the payment ended. The
// popup that shows the provider's page lives with the checkout screens
// (checkout/payment/CtrlPopupWebBrowserPayment.h, openPaymentPopup); the
// sending step hands it a request and hears the result once.
//
// Threads: main thread only.

#include <QString>

#include <functional>

// How a payment ended.
enum class TPaymentResult {
    // The provider accepted the payment (or the order was already paid).
    Paid,
    // The provider refused it, the page answered for another order or
    // something unexpected, or the page could not be shown.
    Failed,
    // The customer gave up: the cancel button, or the provider's own cancel.
    Cancelled,
};

// What the payment page of the shop's service is built from.
struct TPaymentRequest {
    // The shop's payment-mode code: "PP", "PBX", "STR" or "PJP".
    QString payMode;
    // The root address of the shop's service (the pages lie under it).
    QString serviceRoot;
    // The shop record's Id.
    int shopId = 0;
    // The Id of the first lab order registered for this order.
    int labOrderId = 0;
    // The requester record's version text.
    QString appVersion;
    // The language code in use.
    QString lang;
    // The order's total with fees as the customer reads it (currency
    // included); only some providers show it.
    QString totalText;
};

// The end of a payment: the result and, for a refusal, the provider's
// reason code (empty otherwise). Called once, after the popup closed.
using TPaymentDone = std::function<void(TPaymentResult result, const QString& reason)>;
