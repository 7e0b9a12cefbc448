#pragma once
// The main window's order archive component: the file dialogs, saves, loads
// and automatic archives of TPrintOrderZipper, each progress change given to
// the window as a percentage.

#include "interfaces/checkout/OrderArchiver.h"

class TOrderArchiverZipper : public IOrderArchiver {
public:
    QString loadOrderDialog(IMainFrame* main) override;
    QString saveOrderDialog(IMainFrame* main) override;
    bool isZipperFile(const QString& path) override;
    void loadOrder(IMainFrame* main, const QString& path, const TProgress& progress) override;
    void saveOrder(IMainFrame* main, const QString& path, const TProgress& progress) override;
    QString archiveOrder(IMainFrame* main, const TProgress& progress) override;
};
