/*
 * Checks that a bound button mirrors its action's text, enabled state and visibility, and that a
 * style name set as a property takes effect at once. The windows are really shown, because a child
 * widget does not count as visible before its window is.
 */
#include "platform/gui/ActionBinder.h"
#include "platform/gui/StyleLookup.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(ActionBinder, ButtonFollowsTheActionAndTriggersIt)
{
    QWidget window;
    QAction action(QStringLiteral("Next"));
    auto* button = new QPushButton(&window);
    platform::bindActionToButton(&action, button);
    window.show();
    EXPECT_EQ(button->text(), "Next");
    QSignalSpy triggered(&action, &QAction::triggered);
    button->click();
    EXPECT_EQ(triggered.count(), 1);

    EXPECT_TRUE(platform::setActionActivated(&action, false));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isVisible());
    // The result tells whether the state changed, so repeating the same state gives false.
    EXPECT_FALSE(platform::setActionActivated(&action, false));
    // The text changes while the button is hidden and must be there when it comes back.
    action.setText(QStringLiteral("Suivant"));
    EXPECT_TRUE(platform::setActionActivated(&action, true));
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "Suivant");
}

TEST(StyleLookup, PropertyIsWhatTheStyleSheetSelects)
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("QPushButton[styleLookup=\"BackBtnNext\"] { min-height: 57px; }"));
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    window.show();
    // The selector does not match yet, so the 57 pixels below can come only from the re-polish.
    EXPECT_LT(button->minimumHeight(), 57);
    platform::setStyleLookup(button, QStringLiteral("BackBtnNext"));
    EXPECT_EQ(platform::styleLookup(button), "BackBtnNext");
    EXPECT_GE(button->minimumHeight(), 57);
}
