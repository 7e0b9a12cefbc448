/*
 * Passes the main window's archive requests to the class operations of TPrintOrderZipper and turns
 * its step notices into whole percentages.
 */
#include "checkout/archive/OrderArchiverZipper.h"

#include "checkout/archive/PrintOrderZipper.h"

namespace {

TPrintOrderZipper::TProgressCb percentOf(const IOrderArchiver::TProgress& progress)
{
    // Without a progress receiver the zipper gets an empty callback and skips the notices.
    if (!progress)
        return {};
    // The last value lives in the callback itself, so each operation starts at -1 and its first
    // notice, even 0, is passed on. With 300 steps, steps 3, 4 and 5 all give 1 and call the
    // window once.
    return [progress, last = -1](TPrintOrderZipper& zipper) mutable {
        const int percent = zipper.ProgressPercent();
        if (percent != last) {
            last = percent;
            progress(percent);
        }
    };
}

} // namespace

QString TOrderArchiverZipper::loadOrderDialog(IMainFrame* main)
{
    return TPrintOrderZipper::loadOrderDialog(main);
}

QString TOrderArchiverZipper::saveOrderDialog(IMainFrame* main)
{
    return TPrintOrderZipper::saveOrderDialog(main);
}

bool TOrderArchiverZipper::isZipperFile(const QString& path)
{
    return TPrintOrderZipper::isZipperFile(path);
}

void TOrderArchiverZipper::loadOrder(IMainFrame* main, const QString& path, const TProgress& progress)
{
    TPrintOrderZipper::loadOrder(main, path, percentOf(progress));
}

void TOrderArchiverZipper::saveOrder(IMainFrame* main, const QString& path, const TProgress& progress)
{
    TPrintOrderZipper::saveOrder(main, path, percentOf(progress));
}

QString TOrderArchiverZipper::archiveOrder(IMainFrame* main, const TProgress& progress)
{
    return TPrintOrderZipper::archiveOrder(main, percentOf(progress));
}
