// The one main of every test executable: it creates the single QApplication
// on the offscreen platform so that widget, pixmap and timer code can run
// headless, then hands over to GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quindra");
    QApplication::setOrganizationName("Quindra");
    return RUN_ALL_TESTS();
}
