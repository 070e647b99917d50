#include <QApplication>
#include <QtTest>

int runEntityFormTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return runEntityFormTests(argc, argv);
}
