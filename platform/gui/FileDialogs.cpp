/*
 * Chooses start folders for file dialogs and opens the dialogs with one shared set of options, so
 * that they all use Qt's own dialog. A cancelled dialog gives an empty list or string.
 */
#include "platform/gui/FileDialogs.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {

// Earlier locations win: with no pictures folder but a desktop, picturesFolder returns the
// desktop, and with neither the home folder.
QString firstExisting(std::initializer_list<QStandardPaths::StandardLocation> locations)
{
    for (const QStandardPaths::StandardLocation location : locations) {
        const QString folder = QStandardPaths::writableLocation(location);
        // Qt may name a folder that does not exist, and an empty path would pass exists() as the
        // current directory.
        if (!folder.isEmpty() && QDir(folder).exists())
            return folder;
    }
    return QDir::homePath();
}

} // namespace

QString picturesFolder()
{
    return firstExisting({QStandardPaths::PicturesLocation, QStandardPaths::DesktopLocation});
}

QString documentsFolder()
{
    return firstExisting({QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation});
}

QFileDialog::Options fileDialogOptions()
{
    return QFileDialog::DontUseNativeDialog;
}

QStringList getOpenFileNames(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, title, folder, filter, nullptr, fileDialogOptions());
}

QString getOpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr, fileDialogOptions());
}

QString getSaveFileName(QWidget* parent, const QString& title, const QString& pathOrFolder, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, pathOrFolder, filter, nullptr, fileDialogOptions());
}

} // namespace platform
