/*
 * Passes the parent on; the fields start from their in-class defaults.
 */
#include "order/labfile/PrintOrderSerial.h"

#include "interfaces/records/ServiceRecords.h"

TPrintOrderSerial::TPrintOrderSerial(QObject* parent) : TXMLSerializable(parent) {}
