/*
 * Pins down what handlers may rely on in the program's exception classes: the text a failure
 * carries, the base class that catches it, the details kept apart from the message, and the focus
 * change made by ProcessShowEnd. Expected texts are given literally or fetched from the language
 * table, with {APP} replaced by the application's name. The focus test shows a real window, so it
 * needs a platform that can activate one.
 */
#include "foundation/core/AppException.h"
#include "foundation/lang/LangText.h"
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

// ETaskNotReady has to derive from ETaskRetry so that one retry handler serves both. The what()
// text must match Message() for code that knows only std::exception.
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

// An exception from outside the program's family is named by its readable type with the namespace,
// the program's own by the bare class name.
TEST(AppException, ClassNameOfForeignExceptionIsItsType)
{
    std::runtime_error e("x");
    EXPECT_EQ(exceptionClassName(e), QStringLiteral("std::runtime_error"));
    EXPECT_EQ(exceptionClassName(ECancel()), QStringLiteral("ECancel"));
}

TEST(AppException, MediaEjectedNamesTheDeviceOrFallsBackToTheGenericText)
{
    // The table's wording is compared through the table: other tests may have
    // applied a language to it (the exact English bytes are tested with the table).
    const QString generic = ltxtMediaEjectedGeneric.Text();
    // Stops the test if the generic wording is missing, because the comparisons with it below
    // would then prove little.
    ASSERT_TRUE(generic.contains(QStringLiteral("usb key/smartphone")));
    const EMediaEjected empty(QString(), QStringLiteral("copy of DSC_0001.JPG failed"));
    // A device name of "?" counts as unknown, just like an empty one, and must not be quoted to
    // the user.
    const EMediaEjected unknown(QStringLiteral("?"), QStringLiteral("d"));
    const EMediaEjected named(QStringLiteral("NIKON D50"), QStringLiteral("copy of DSC_0002.JPG failed"));
    EXPECT_EQ(empty.Message(), generic);
    EXPECT_EQ(unknown.Message(), generic);
    EXPECT_EQ(named.Message(), ltxtMediaEjectedNamed.Text({QStringLiteral("NIKON D50")}));
    EXPECT_TRUE(named.Message().startsWith(QStringLiteral("Please reinsert/reconnect your device named \"NIKON D50\".")));
    EXPECT_TRUE(named.Message().contains(QStringLiteral("Quindra needs it")));
    // The details only reach the trace log.
    EXPECT_FALSE(named.Message().contains(QStringLiteral("DSC_0002")));
    EXPECT_EQ(named.MessageDetails(), QStringLiteral("copy of DSC_0002.JPG failed"));
    EXPECT_EQ(empty.MessageDetails(), QStringLiteral("copy of DSC_0001.JPG failed"));
    // A name is inserted, never read as a format.
    EXPECT_TRUE(EMediaEjected(QStringLiteral("%s%d"), QString())
                    .Message()
                    .startsWith(QStringLiteral("Please reinsert/reconnect your device named \"%s%d\".")));

    // A medium removal is a cancellation: silent handlers catch it.
    bool cancelled = false;
    try {
        // The details may be a translatable text too; its placeholder must be filled in by the
        // time MessageDetails is read.
        throw EMediaEjected(QStringLiteral("CARD"), TLangText(QStringLiteral("Copy of {APP} files stopped")));
    } catch (const ECancel& e) {
        cancelled = true;
        EXPECT_EQ(e.MessageDetails(), QStringLiteral("Copy of Quindra files stopped"));
    }
    EXPECT_TRUE(cancelled);
}

TEST(AppException, TranslatableConstructorsTakeTheCurrentWording)
{
    const TLangText text(QStringLiteral("Update {APP}"));
    EXPECT_EQ(EappBase(text).Message(), QStringLiteral("Update Quindra"));
    EXPECT_EQ(EOrder(text).Message(), QStringLiteral("Update Quindra"));
    EXPECT_EQ(ESystem(text).Message(), QStringLiteral("Update Quindra"));
    EXPECT_EQ(Econnection(text).Message(), QStringLiteral("Update Quindra"));
    EXPECT_EQ(ECancel(text).Message(), QStringLiteral("Update Quindra"));
    EXPECT_EQ(ETaskRetry(text).Message(), QStringLiteral("Update Quindra"));
    EXPECT_EQ(ETaskNotReady(text).Message(), QStringLiteral("Update Quindra"));
    EXPECT_EQ(EUser(text).Message(), QStringLiteral("Update Quindra"));
    // A null control is accepted and must not disturb the message.
    EXPECT_EQ(EUser(nullptr, text).Message(), QStringLiteral("Update Quindra"));
    EXPECT_STREQ(EUser(text).what(), "Update Quindra");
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
    // Focus changes arrive through the event loop, and hasFocus holds only in an active window,
    // hence a wait rather than a direct check.
    ASSERT_TRUE(testsupport::waitFor([&] { return first->hasFocus(); }));

    EUser(faulty, QStringLiteral("Login is required")).ProcessShowEnd();
    EXPECT_TRUE(testsupport::waitFor([&] { return faulty->hasFocus(); }));

    // Without a control, or once the control is gone, the focus is left alone.
    first->setFocus();
    ASSERT_TRUE(testsupport::waitFor([&] { return first->hasFocus(); }));
    EUser(QStringLiteral("no control")).ProcessShowEnd();
    // The exception is built while the control still lives and used after its deletion, so it has
    // to notice the deletion instead of following a dangling pointer. Deleting the child also
    // takes it out of its parent window, which will not delete it again.
    EUser late(faulty, QStringLiteral("control deleted"));
    delete faulty;
    late.ProcessShowEnd();
    EXPECT_TRUE(first->hasFocus());
}
