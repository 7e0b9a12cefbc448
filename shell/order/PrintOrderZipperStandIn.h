#pragma once
// Stands in for the order archive component until the checkout screens
// bring it: the customer can already save the order as a plain order file
// (the backup format, ".kdo") and load such a file back; archives (".qdz")
// are recognised but refused with a clear message, and a sent order is not
// archived (the main window traces that and goes on).

#include "interfaces/checkout/OrderArchiver.h"

class TPrintOrderZipperStandIn : public IOrderArchiver {
public:
    QString loadOrderDialog(IMainFrame* main) override;
    QString saveOrderDialog(IMainFrame* main) override;
    bool isZipperFile(const QString& path) override;
    void loadOrder(IMainFrame* main, const QString& path, const TProgress& progress) override;
    void saveOrder(IMainFrame* main, const QString& path, const TProgress& progress) override;
    QString archiveOrder(IMainFrame* main, const TProgress& progress) override;
};
