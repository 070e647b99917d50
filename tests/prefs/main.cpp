#include "prefstests.h"

#include "support/reportederrors.h"

#include <QApplication>
#include <exception>

namespace {

// As the program's own application object does, an error is reported rather
// than left to Qt, here as a shown error the tests read: those the controls
// report, and any that still escapes an event handler.
class TestApplication : public QApplication {
public:
    TestApplication(int &argc, char **argv) : QApplication(argc, argv)
    {
        widgets::SetErrorReport(&TestApplication::show);
    }
    ~TestApplication() override { widgets::SetErrorReport({}); }

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            widgets::ReportError(std::current_exception());
        }
        return false;
    }

private:
    static void show(std::exception_ptr error) { ShownErrors() << testsupport::ErrorText(error); }
};

} // namespace

QStringList &ShownErrors()
{
    static QStringList errors;
    return errors;
}

int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    int failures = 0;
    failures += runNotesTests(argc, argv);
    failures += runProductCategoryTests(argc, argv);
    failures += runBusinessTests(argc, argv);
    failures += runPreferencesTests(argc, argv);
    return failures;
}
