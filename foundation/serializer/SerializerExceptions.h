#pragma once
// Failures of the object serializer: format and registry errors, and a
// property that could not be saved or loaded (the underlying failure chained).

#include "foundation/core/AppException.h"

QUINDRA_DECLARE_EXCEPTION(EXSSerializationException, EappBase)
QUINDRA_DECLARE_EXCEPTION(EXSSetPropertyException, EXSSerializationException)
