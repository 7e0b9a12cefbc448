/*
 * Checks moving through tab pages when some are hidden: next and previous step over them, while a
 * direct call can still show one. The fixture builds the pages in a fixed order, so each expected
 * page follows from the letters given as hidden.
 */
#include "platform/gui/NaviTabControl.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Five pages a..e; pages listed in hidden start invisible.
struct Tabs {
    platform::TNaviTabControl control;
    std::vector<QWidget*> pages;
    explicit Tabs(const QString& hidden)
    {
        // Without animations the active page can be read right after a call, with no event loop
        // running.
        platform::TNaviTabControl::setAnimationsEnabled(false);
        for (QChar name : QStringLiteral("abcde")) {
            auto* page = new QWidget;
            page->setObjectName(QString(name));
            control.addTab(page, !hidden.contains(name));
            pages.push_back(page);
        }
    }
    QString active() const { return control.activeTab()->objectName(); }
};

} // namespace

TEST(NaviTabControl, NextAndPreviousSkipHiddenPages)
{
    // With b and d hidden the path is a, c, e.
    Tabs tabs(QStringLiteral("bd"));
    EXPECT_EQ(tabs.active(), "a");
    QSignalSpy changed(&tabs.control, &platform::TNaviTabControl::activeTabChanged);
    EXPECT_TRUE(tabs.control.next());
    EXPECT_EQ(tabs.active(), "c");
    EXPECT_TRUE(tabs.control.next());
    EXPECT_EQ(tabs.active(), "e");
    EXPECT_FALSE(tabs.control.next());
    EXPECT_EQ(tabs.active(), "e");
    EXPECT_TRUE(tabs.control.previous());
    EXPECT_EQ(tabs.active(), "c");
    // The moves a to c, c to e and e to c make three signals; the refused next at the end adds
    // none.
    EXPECT_EQ(changed.count(), 3);
    // The second argument is the page that was left.
    EXPECT_EQ(changed.last().at(1).value<QWidget*>()->objectName(), "e");
}

TEST(NaviTabControl, HiddenPageKeepsItsOrderAndCanBeShownDirectly)
{
    Tabs tabs(QStringLiteral("bcde"));
    EXPECT_FALSE(tabs.control.next());
    // Hidden pages keep their index: d stays 3 although only a is visible.
    EXPECT_EQ(tabs.control.tabOrder(tabs.pages[3]), 3);
    tabs.control.setActiveTab(tabs.pages[3]);
    EXPECT_EQ(tabs.active(), "d");
    EXPECT_FALSE(tabs.control.isTabVisible(tabs.pages[3]));
    EXPECT_TRUE(tabs.control.previous());
    EXPECT_EQ(tabs.active(), "a");
    tabs.control.setTabVisible(tabs.pages[1], true);
    EXPECT_TRUE(tabs.control.next());
    EXPECT_EQ(tabs.active(), "b");
}

TEST(NaviTabControl, SettingTheActiveTabAgainSignalsNothing)
{
    Tabs tabs{QString()};
    QSignalSpy changed(&tabs.control, &platform::TNaviTabControl::activeTabChanged);
    // Page a is active from the start, so this changes nothing, and null is ignored.
    tabs.control.setActiveTab(tabs.pages[0]);
    tabs.control.setActiveTab(nullptr);
    EXPECT_EQ(changed.count(), 0);
}
