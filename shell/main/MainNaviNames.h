#pragma once
// The names of the main window's components that come in lists: the tab
// items of every step, the popup panels of each host in form order and the
// actions with their default texts.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The steps' tab items in tab order (the start tab is not among them).
const QStringList& mainNaviStepTabItems();
// Popup panels over the whole window, in form order.
const QStringList& mainNaviWindowPopupPanels();
// Popup panels over the step area, in form order.
const QStringList& mainNaviStepPopupPanels();
// Actions of the action list with their default texts.
const std::vector<std::pair<QString, QString>>& mainNaviActions();
