/*
 * Registers the three checkout step classes with the workflow's step table, in the order cart,
 * customer details and order recap.
 */
#include "checkout/CheckoutScreens.h"

#include "checkout/cart/CtrlShoppingCart.h"
#include "checkout/customer/CtrlCustomerDetails.h"
#include "checkout/recap/CtrlOrderRecap.h"
#include "shell/navigation/WorkflowTable.h"

void CheckoutScreensRegister()
{
    TWorkflowStepClasses::Register<TCtrlShoppingCart>();
    TWorkflowStepClasses::Register<TCtrlCustomerDetails>();
    TWorkflowStepClasses::Register<TCtrlOrderRecap>();
}
