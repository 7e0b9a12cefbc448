/*
 * Gives tests a main frame whose settings, shop record and image reload can be set from the test
 * body, while the base fake is still called so that its call log stays usable.
 */
#pragma once
// A main frame with settings below one temporary folder, a kiosk switch and
// a Bluetooth folder, for the tests of the roots and caches.

#include "SourcesTestSupport.h"

#include "foundation/files/FileTools.h"
#include "interfaces/records/Photographe2.h"
#include "order/fakes/FakeConfigInfo.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

class TRootMainFrame : public TSourcesMainFrame {
public:
    explicit TRootMainFrame(const QString& root) : fConfig(root), fBluetooth(root + QStringLiteral("/Bluetooth")) {}

    TConfigInfo* Config() override { return &fConfig; }
    bool IsKiosk() override { return fKiosk; }
    QString BluetoothPath() override { return fBluetooth; }
    // The base call is made for its record, which tests read with CallCount; its result is dropped
    // in favour of fShop.
    Photographe2* GetWebSvcPhotographer() override
    {
        TFakeMainFrame::GetWebSvcPhotographer();
        return fShop;
    }

    // Without a handler in onOrderImageReload the answer is nullptr.
    TOrderImageBase* OrderImageReload(const QString& id, const QString& label, const QString& data) override
    {
        TFakeMainFrame::OrderImageReload(id, label, data);
        return onOrderImageReload ? onOrderImageReload(id, label, data) : nullptr;
    }

    std::function<TOrderImageBase*(const QString&, const QString&, const QString&)> onOrderImageReload;
    TFakeConfigInfo fConfig;
    QString fBluetooth;
    bool fKiosk = false;
    // Borrowed: a test that points it at a local record sets it back to nullptr before the record
    // goes.
    Photographe2* fShop = nullptr;
};

class RootTestBase : public ::testing::Test {
protected:
    // Must stay declared before fMain, whose initialiser reads its path.
    QTemporaryDir fDir;
    TRootMainFrame fMain{fDir.path()};
    QString path(const QString& rel) const { return fDir.path() + QLatin1Char('/') + rel; }
    QString cachePath() const { return path(QStringLiteral("ImagesCache")); }
};
