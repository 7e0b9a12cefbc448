/*
 * Gives the abstract receiver of priced lines its out-of-line destructor.
 */
#include "order/pricing/ReceiptOutput.h"

TReceiptOutput::~TReceiptOutput() = default;
