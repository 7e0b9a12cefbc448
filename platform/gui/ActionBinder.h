#pragma once
// Buttons that follow an action: the button shows the action's text, is
// enabled, visible, checkable and checked as the action is, and a click
// triggers the action. (A tool button's default action does not follow the
// action's visibility, which switches whole commands on and off here.)

class QAbstractButton;
class QAction;

namespace platform {

// Binds button to action for the life of both; the action's text is taken
// unless keepText is set (buttons showing a picture or their own label).
void bindActionToButton(QAction* action, QAbstractButton* button, bool keepText = false);
// A folded button stays hidden whatever its action does (its command is
// reached from an overflow menu); unfolded, it follows the action again.
void setButtonFolded(QAbstractButton* button, bool folded);
inline constexpr const char* FoldedProperty = "folded";
inline constexpr const char* BoundActionProperty = "boundAction";
// Switches an action on or off as a whole: enabled and visible together.
// True when either changed.
bool setActionActivated(QAction* action, bool on);

} // namespace platform
