#pragma once
// The failures that mean "the shop cannot be reached": the HTTP client's
// status and connection failures and the SOAP transport's HTTP failures. The
// callers fall back to offline work on them and show the connection warning;
// any other failure (an answer that cannot be read, a refused address) is
// reported as it is.

#include "foundation/core/AppException.h"

#include <exception>

// The SOAP transport's own HTTP failures: an empty answer, an answer of a
// type that holds no envelope, a request without address.
QUINDRA_DECLARE_EXCEPTION(ESOAPHTTPException, EappBase)

// True for ENetHttp (any status other than 200, SOAP faults included),
// ENetHttpClient (no connection, time-out, refused certificate, broken
// answer), ESOAPHTTPException and ENetTransferHttp (the file-transfer page
// did not answer 200).
bool isNetError(const std::exception& e);
