#pragma once
// The order archive component, TPrintOrderZipper (".qdz" files: the order as "order.kdo" with
// its pictures) as the main window uses it: the file dialogs, the test of a
// path, reading an archive back, saving the current order as an archive and
// the automatic archive of a sent order. It lives with the checkout screens;
// the shell holds it through this interface.
//
// Threads: the dialogs run on the main thread; loadOrder, saveOrder and
// archiveOrder run on the "WebSvc Queue" worker (or the sending task) and
// reach the main window through the IMainFrame they are given.

#include <QString>

#include <functional>
#include <memory>

class IMainFrame;

class IOrderArchiver {
public:
    // Progress of a long operation, in per cent.
    using TProgress = std::function<void(int percent)>;

    virtual ~IOrderArchiver() = default;

    // A file to load (an archive or a plain order file), or empty when the
    // customer cancelled.
    virtual QString loadOrderDialog(IMainFrame* main) = 0;
    // Where to save the order, or empty when the customer cancelled.
    virtual QString saveOrderDialog(IMainFrame* main) = 0;
    // Whether the path names an order archive (by its extension).
    virtual bool isZipperFile(const QString& path) = 0;
    // Unpacks the archive and asks the main window to load the order file
    // it held (IMainFrame::orderLoad with a path that is not an archive).
    virtual void loadOrder(IMainFrame* main, const QString& path, const TProgress& progress) = 0;
    // Writes the main window's current order as an archive at path.
    virtual void saveOrder(IMainFrame* main, const QString& path, const TProgress& progress) = 0;
    // Writes the automatic archive of the sent order; gives its path.
    virtual QString archiveOrder(IMainFrame* main, const TProgress& progress) = 0;
};
using IOrderArchiverPtr = std::shared_ptr<IOrderArchiver>;
