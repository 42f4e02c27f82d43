// Test main of the window-free tests (data, core and models): a
// QCoreApplication, and no window library linked, so data code that reaches
// for a window, a message box or a cursor fails to link.
#include "test_support.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    mobrivex::test::PrepareTestProgram(scratch);
    QCoreApplication app(argc, argv);
    mobrivex::test::StartTestProgram(scratch, argc, argv);
    return RUN_ALL_TESTS();
}
