#pragma once
// The frames of the information popups, the help-info hints and the
// web-browser popup, built into their background panels of the main form
// (each panel is known by its name; other panels are left alone).

class QWidget;

void buildInfoPopupPanel(QWidget* panel, QWidget* mainWindow);
