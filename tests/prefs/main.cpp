#include "prefstests.h"

#include "platform/core/exception.h"

#include <QApplication>
#include <exception>

namespace {

// As the program's own application object does, an error escaping an event
// handler is reported rather than left to Qt, here as a failing warning.
class TestApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const core::EAbort &) {
        } catch (const core::Exception &e) {
            ShownErrors() << e.message();
        } catch (const std::exception &e) {
            ShownErrors() << QString::fromLocal8Bit(e.what());
        }
        return false;
    }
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
