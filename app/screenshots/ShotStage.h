#pragma once
// What the shots of the photo book and card roads share: running the GUI
// queue, painting until the sample pictures' bitmap queue has built what the
// screen asked for, saving the window, and a photo book of the demo shop's
// catalogue filled with the sample photographs.

#include "PictureStage.h"

#include <QDir>
#include <QString>

#include <memory>

class QWidget;
class TMainNavi;
class TAlbumProduct;
class TWorkflowDataProductAlbumImpl;

namespace shots {

// Runs what the GUI queue holds (at most 30 tasks), then the event loop once.
void runQueue(TMainNavi& window);

// Paints, lets the bitmap queue build and the GUI queue tell the controls,
// and again, until nothing is left to build.
void settle(TMainNavi& window, TSampleDataSource& source);

// The widget as it is now into dir/name.png; its path on the standard output,
// or false after saying that it could not be written.
bool grabTo(QWidget& window, const QDir& dir, const QString& name);

// The window into dir/name.png; its path on the standard output.
bool saveShot(TMainNavi& window, const QDir& dir, const QString& name);

// The sample photographs as the window's picture source.
struct TShotPictures {
    QString folder;
    QStringList files;
    std::shared_ptr<TSampleDataSource> source;
};

// The sample photographs of the machine installed as the picture source;
// false (after saying so) where the machine has none, and the shots are skipped.
bool stagePictures(TMainNavi& window, TShotPictures& pictures);

// The first photo book the demo shop offers, with its default background
// range and 40 sample photographs, made the current book of the photo-book
// road in the multi-frame layout. Null (after saying so) where the shop offers none.
TAlbumProduct* stagePhotoBook(TMainNavi& window, const TShotPictures& pictures,
                              std::shared_ptr<TWorkflowDataProductAlbumImpl>& album);

// Back to the home step, the photo-book road and the picture source dropped.
void unstagePhotoBook(TMainNavi& window);

} // namespace shots
