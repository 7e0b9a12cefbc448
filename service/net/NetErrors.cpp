#include "service/net/NetErrors.h"

#include "service/net/NetHttp.h"

bool isNetError(const std::exception& e)
{
    return dynamic_cast<const ENetHttp*>(&e) != nullptr
        || dynamic_cast<const ENetHttpClient*>(&e) != nullptr
        || dynamic_cast<const ESOAPHTTPException*>(&e) != nullptr;
}
