/*
 * HOSHI_TEST_MAIN_WITH writes a static runner that builds the given application class, creates the
 * test object and runs QTest::qExec. It also writes a main that hands the runner's result to
 * endProcess instead of returning it. Keeping the application and test object inside the runner
 * destroys both before endProcess is reached. HOSHI_TEST_MAIN picks QApplication, QGuiApplication
 * or QCoreApplication by which Qt library macro is defined. The guiless form always uses
 * QCoreApplication.
 */
#pragma once

// The test programs' main(): Qt's QTEST_MAIN and QTEST_GUILESS_MAIN, ended through
// hoshi::endProcess so that the sound library's teardown at exit cannot abort a run whose
// cases have all passed.

#include "audio/ProcessEnd.h"

#include <QtTest/QtTest>

// AA_Use96Dpi fixes the logical resolution at 96 dpi, so sizes measured in tests do not follow the
// screen the run happens to have.
#define HOSHI_TEST_MAIN_WITH(AppClass, TestObject)                                                           \
    static int runTestObject(int argc, char *argv[])                                                         \
    {                                                                                                        \
        AppClass app(argc, argv);                                                                            \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }                                                                                                        \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        hoshi::endProcess(runTestObject(argc, argv));                                                        \
    }

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#define HOSHI_TEST_MAIN(TestObject) HOSHI_TEST_MAIN_WITH(QApplication, TestObject)
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#define HOSHI_TEST_MAIN(TestObject) HOSHI_TEST_MAIN_WITH(QGuiApplication, TestObject)
#else
#define HOSHI_TEST_MAIN(TestObject) HOSHI_TEST_MAIN_WITH(QCoreApplication, TestObject)
#endif

#define HOSHI_TEST_GUILESS_MAIN(TestObject) HOSHI_TEST_MAIN_WITH(QCoreApplication, TestObject)
