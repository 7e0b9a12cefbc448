/*
 * Checks the lookup of widgets, actions and timers by object name without regard to case, over a
 * tree that the registry walks once in build. It also covers the three ways a name can lack a
 * usable object: wrong class, registered as null, and deleted since.
 */
#include "platform/gui/NameRegistry.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(NameRegistry, FindsWidgetsActionsAndTimersIgnoringCase)
{
    QWidget root;
    root.setObjectName(QStringLiteral("MainNavi"));
    auto* button = new QPushButton(&root);
    button->setObjectName(QStringLiteral("ButtonPopUpMsgBox1"));
    auto* action = new QAction(&root);
    action->setObjectName(QStringLiteral("ActionNextStep"));
    auto* timer = new QTimer(&root);
    timer->setObjectName(QStringLiteral("TimerQueue"));
    new QWidget(&root); // no name: not registered

    platform::TNameRegistry registry;
    registry.build(&root);
    // Four are the root itself, the button, the action and the timer.
    EXPECT_EQ(registry.size(), 4);
    EXPECT_EQ(registry.find(QStringLiteral("buttonpopupmsgbox1")), button);
    EXPECT_EQ(registry.findAs<QAction>(QStringLiteral("ACTIONNEXTSTEP")), action);
    EXPECT_EQ(registry.findAs<QTimer>(QStringLiteral("TimerQueue")), timer);
    EXPECT_EQ(registry.findAs<QPushButton>(QStringLiteral("TimerQueue")), nullptr); // wrong class
    EXPECT_FALSE(registry.contains(QStringLiteral("Missing")));
    EXPECT_TRUE(registry.duplicates().isEmpty());
}

TEST(NameRegistry, KnowsEmptyFieldsAndDeadComponentsAndReportsDuplicates)
{
    QWidget root;
    auto* a = new QWidget(&root);
    a->setObjectName(QStringLiteral("PanelPopUpMsgBox"));
    auto* b = new QWidget(&root);
    b->setObjectName(QStringLiteral("PanelPopupMsgBox"));
    platform::TNameRegistry registry;
    registry.build(&root);
    // The names differ only in "PopUp" and "Popup", so they collide; the later one is reported in
    // its own spelling.
    EXPECT_EQ(registry.duplicates(), QStringList({"PanelPopupMsgBox"}));

    registry.add(QStringLiteral("fBreadCrumb"), nullptr);
    EXPECT_TRUE(registry.contains(QStringLiteral("FBREADCRUMB")));
    EXPECT_EQ(registry.find(QStringLiteral("fBreadCrumb")), nullptr);
    delete a;
    EXPECT_TRUE(registry.contains(QStringLiteral("PanelPopUpMsgBox")));
    // The second panel still lives, so null also shows that the first one kept the name.
    EXPECT_EQ(registry.find(QStringLiteral("PanelPopUpMsgBox")), nullptr);
}
