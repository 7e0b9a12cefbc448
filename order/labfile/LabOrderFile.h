#pragma once
// The lab order file "order.xml" of one sub-order: the customer (never its
// password), the delivery address, the sub-order's service record with its
// fees and taxes, and its picture lines, in the serializer's export variant.
// Writing it also completes the sub-order's record with the order-level fees
// (express, shipping, handling: on the first sub-order only; disc copy and
// index: on prints for the lab), so the file and the posted record agree.

#include <QString>

class IMainFrame;
class ILabOrderFees;
class TPrintOrder;
struct TLabSubOrder;

class TLabOrderFile {
public:
    static QString FileName() { return QStringLiteral("order.xml"); }

    // Completes sub's record, writes folder/"order.xml" (replacing an earlier
    // one) and returns its path. firstProdSent: the first sub-order written
    // during this sending.
    static QString GenerateLabOrderFile(IMainFrame* main, TPrintOrder& order, TLabSubOrder& sub,
                                        bool firstProdSent, ILabOrderFees& fees, const QString& folder);
    // The same record completion and file text, without writing.
    static QByteArray GenerateLabOrderBytes(IMainFrame* main, TPrintOrder& order, TLabSubOrder& sub,
                                            bool firstProdSent, ILabOrderFees& fees);
};
