#pragma once
// The file dialogs of the application: Qt's own dialog, so that it wears the
// application's style sheet on every desktop, opened in the folder the
// customer expects (the pictures folder for pictures, the documents folder
// for saved orders and texts), falling back to the desktop and then home.

#include <QFileDialog>
#include <QString>
#include <QStringList>

namespace platform {

// The first existing folder of the user's pictures, desktop, home.
QString picturesFolder();
// The first existing folder of the user's documents, desktop, home.
QString documentsFolder();
// The options every file dialog of the application opens with.
QFileDialog::Options fileDialogOptions();

QStringList getOpenFileNames(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
QString getOpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
QString getSaveFileName(QWidget* parent, const QString& title, const QString& pathOrFolder, const QString& filter);

} // namespace platform
