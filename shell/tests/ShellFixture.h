/*
 * Gives each test its own log folder and a way to read the trace back. SetUp opens the global log
 * there, traced() joins what the log files hold at that moment, and TearDown closes the log.
 * Windows from newWindow() belong to the caller.
 */
#pragma once
// A main window on isolated settings with the trace log in a temporary
// folder (debug lines on), slides off.

#include "foundation/trace/LogFile.h"
#include "platform/gui/NaviTabControl.h"
#include "shell/main/MainNavi.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class ShellTest : public ::testing::Test {
protected:
    // Static, so a fixture that declares its own SetUpTestSuite hides this one and has to call it.
    static void SetUpTestSuite()
    {
        QStandardPaths::setTestModeEnabled(true);
        platform::TNaviTabControl::setAnimationsEnabled(false);
    }

    void SetUp() override { TLogFile::GlobalOpen(fLogDir.path(), LOG_DEBUG, 0, QStringLiteral("test"), true); }
    void TearDown() override { TLogFile::GlobalClose(); }

    // Everything traced so far.
    QString traced() const
    {
        QString all;
        const QDir dir(fLogDir.path());
        // Sorted by name, so several files join in a fixed order; one that can't be opened is
        // skipped.
        for (const QString& name : dir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }

    static std::unique_ptr<TMainNavi> newWindow(TMainNaviOptions options = TMainNaviOptions())
    {
        auto window = std::make_unique<TMainNavi>(std::move(options));
        window->resize(1024, 700);
        return window;
    }

    template <class T>
    static T* child(QObject* window, const QString& name)
    {
        return window->findChild<T*>(name);
    }

    QTemporaryDir fLogDir;
};
