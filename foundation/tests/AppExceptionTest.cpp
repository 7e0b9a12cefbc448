#include "foundation/core/AppException.h"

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
