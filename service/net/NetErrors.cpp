/*
 * Tells network failures from others by the exception's runtime type; pointer casts give null on a
 * mismatch instead of throwing.
 */
#include "service/net/NetErrors.h"

#include "service/net/NetHttp.h"
#include "service/net/NetTransfer.h"

bool isNetError(const std::exception& e)
{
    return dynamic_cast<const ENetHttp*>(&e) != nullptr
        || dynamic_cast<const ENetHttpClient*>(&e) != nullptr
        || dynamic_cast<const ESOAPHTTPException*>(&e) != nullptr
        || dynamic_cast<const ENetTransferHttp*>(&e) != nullptr;
}
