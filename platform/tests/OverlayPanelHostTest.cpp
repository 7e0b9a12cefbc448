/*
 * Checks that overlay panels keep their registered level and fill their host, and that a clickable
 * panel reports left clicks on its own surface but not those on a child. The geometry checks
 * resize the host and read the panel both inside the resized signal and after it.
 */
#include "platform/gui/ClickablePanel.h"
#include "platform/gui/OverlayPanelHost.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(OverlayPanelHost, LevelsFollowFormOrderEvenAfterRaise)
{
    QWidget host;
    host.resize(300, 200);
    platform::TOverlayPanelHost overlay(&host);
    auto* first = new QWidget;
    auto* second = new QWidget;
    auto* third = new QWidget;
    EXPECT_EQ(overlay.registerPanel(first), 0);
    EXPECT_EQ(overlay.registerPanel(second), 1);
    EXPECT_EQ(overlay.registerPanel(third), 2);
    EXPECT_EQ(overlay.registerPanel(second), 1); // known already
    overlay.showPanel(first);
    // Both calls change the stacking order of the siblings; the levels must come from the order of
    // registration instead.
    first->raise();
    third->stackUnder(first);
    EXPECT_EQ(overlay.levelOf(first), 0);
    EXPECT_EQ(overlay.levelOf(second), 1);
    EXPECT_EQ(overlay.levelOf(third), 2);
    QWidget stranger;
    EXPECT_EQ(overlay.levelOf(&stranger), -1);
    // Registered but not shown with showPanel, a panel stays hidden.
    EXPECT_TRUE(second->isHidden());
}

TEST(OverlayPanelHost, PanelsKeepTheHostSize)
{
    QWidget host;
    host.resize(300, 200);
    host.show();
    platform::TOverlayPanelHost overlay(&host);
    auto* panel = new QWidget;
    overlay.registerPanel(panel);
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 300, 200));
    QRect seen;
    // The geometry is read inside the signal, which proves that the panels are resized before it
    // is sent.
    QObject::connect(&overlay, &platform::TOverlayPanelHost::resized, [&]() { seen = panel->geometry(); });
    host.resize(640, 480);
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 640, 480));
    EXPECT_EQ(seen, QRect(0, 0, 640, 480));
}

TEST(ClickablePanel, ClickOnThePanelItselfOnlyIsReported)
{
    platform::TClickablePanel panel;
    panel.resize(200, 200);
    auto* label = new QLabel(QStringLiteral("box"), &panel);
    label->setGeometry(50, 50, 100, 100);
    panel.show();
    QSignalSpy clicked(&panel, &platform::TClickablePanel::clicked);
    // The label covers 50 to 149 in both directions, so (10, 10) hits the bare panel.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    // A label passes its press on to the panel: still not a click beside the box.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseClick(&panel, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
}
