#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "testsupport/TestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(AppException, ToDoCarriesNotSupportedText)
{
    EXPECT_EQ(EToDo().Message(), QStringLiteral("This function is not yet supported"));
    EXPECT_EQ(EToDo().ClassName(), QStringLiteral("EToDo"));
}

TEST(AppException, RetryHandlerAlsoCatchesNotReady)
{
    bool caught = false;
    try {
        throw ETaskNotReady(QStringLiteral("shop part not loaded"));
    } catch (const ETaskRetry& e) {
        caught = true;
        EXPECT_EQ(e.Message(), QStringLiteral("shop part not loaded"));
        EXPECT_STREQ(e.what(), "shop part not loaded");
    }
    EXPECT_TRUE(caught);
}

TEST(AppException, ClassNameOfForeignExceptionIsItsType)
{
    std::runtime_error e("x");
    EXPECT_EQ(exceptionClassName(e), QStringLiteral("std::runtime_error"));
    EXPECT_EQ(exceptionClassName(ECancel()), QStringLiteral("ECancel"));
}

TEST(AppException, MediaEjectedNamesTheDeviceOrFallsBackToTheGenericText)
{
    const QString generic = QStringLiteral(
        "Please reinsert/reconnect your usb key/smartphone/...\r\nQuindra needs it to place the images you ordered in cache.");
    const EMediaEjected empty(QString(), QStringLiteral("copy of DSC_0001.JPG failed"));
    const EMediaEjected unknown(QStringLiteral("?"), QStringLiteral("d"));
    const EMediaEjected named(QStringLiteral("NIKON D50"), QStringLiteral("copy of DSC_0002.JPG failed"));
    EXPECT_EQ(empty.Message(), generic);
    EXPECT_EQ(unknown.Message(), generic);
    EXPECT_EQ(named.Message(), QStringLiteral("Please reinsert/reconnect your device named \"NIKON D50\".\r\n"
                                              "Quindra needs it to place the images you ordered in cache."));
    // The details only reach the trace log.
    EXPECT_FALSE(named.Message().contains(QStringLiteral("DSC_0002")));
    EXPECT_EQ(named.MessageDetails(), QStringLiteral("copy of DSC_0002.JPG failed"));
    EXPECT_TRUE(EMediaEjected(QStringLiteral("%s%d"), QString())
                    .Message()
                    .startsWith(QStringLiteral("Please reinsert/reconnect your device named \"%s%d\".")));

    // A medium removal is a cancellation: silent handlers catch it.
    bool cancelled = false;
    try {
        throw EMediaEjected(QStringLiteral("CARD"), ltxtLoading);
    } catch (const ECancel& e) {
        cancelled = true;
        EXPECT_EQ(e.MessageDetails(), QStringLiteral("Loading..."));
    }
    EXPECT_TRUE(cancelled);
}

TEST(AppException, TranslatableConstructorsTakeTheCurrentWording)
{
    EXPECT_EQ(EappBase(ltxtUpdateApp).Message(), QStringLiteral("Update Quindra"));
    EXPECT_EQ(EOrder(ltxtLoginIsRequired).Message(), QStringLiteral("Login is required"));
    EXPECT_EQ(Econnection(ltxtConnected).Message(), QStringLiteral("Connected"));
    EXPECT_EQ(ECancel(ltxtCancel).Message(), QStringLiteral("Cancel"));
    EXPECT_EQ(ETaskRetry(ltxtLoading).Message(), QStringLiteral("Loading..."));
    EXPECT_EQ(EUser(nullptr, ltxtPasswordIsRequired).Message(), QStringLiteral("Password is required"));
    EXPECT_EQ(ECancel().Message(), QString());
    EXPECT_EQ(ETaskNotReady().Message(), QString());
}

TEST(AppException, UserFaultPutsTheFocusBackIntoItsControl)
{
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* faulty = new QLineEdit(&window);
    first->move(0, 0);
    faulty->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    first->setFocus();
    ASSERT_TRUE(testsupport::waitFor([&] { return first->hasFocus(); }));

    EUser(faulty, ltxtLoginIsRequired).ProcessShowEnd();
    EXPECT_TRUE(testsupport::waitFor([&] { return faulty->hasFocus(); }));

    // Without a control, or once the control is gone, the focus is left alone.
    first->setFocus();
    ASSERT_TRUE(testsupport::waitFor([&] { return first->hasFocus(); }));
    EUser(QStringLiteral("no control")).ProcessShowEnd();
    EUser late(faulty, QStringLiteral("control deleted"));
    delete faulty;
    late.ProcessShowEnd();
    EXPECT_TRUE(first->hasFocus());
}
