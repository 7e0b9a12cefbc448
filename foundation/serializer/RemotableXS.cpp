/*
 * Passes the parent on; both text conversions are left to subclasses.
 */
#include "foundation/serializer/RemotableXS.h"

TRemotableXS::TRemotableXS(QObject* parent) : TXMLSerializable(parent)
{
}
