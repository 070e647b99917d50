/*
 * Runs the entity form tests under a QApplication and returns their exit code.
 */
#include "support/reportederrors.h"

#include <QApplication>
#include <QtTest>

int runEntityFormTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::FailOnReportedErrors();
    return runEntityFormTests(argc, argv);
}
