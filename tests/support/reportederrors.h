#pragma once

#include "platform/core/exception.h"
#include "platform/widgets/handlererrors.h"

#include <QString>
#include <QStringList>
#include <QTest>
#include <exception>
#include <utility>

// What the controls report to the user (a refused entry, a failed post), for
// the tests.
namespace testsupport {

inline QString ErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const core::Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("(an unknown error)");
    }
}

// While it lives, the messages reported are kept here for the test to read.
class ReportedErrors {
public:
    ReportedErrors()
        : m_before(widgets::SetErrorReport([this](std::exception_ptr error) { m_messages << ErrorText(error); }))
    {
    }
    ~ReportedErrors() { widgets::SetErrorReport(std::move(m_before)); }
    ReportedErrors(const ReportedErrors &) = delete;
    ReportedErrors &operator=(const ReportedErrors &) = delete;

    const QStringList &messages() const { return m_messages; }
    QStringList take() { return std::exchange(m_messages, {}); }

private:
    QStringList m_messages;
    widgets::ErrorReport m_before;
};

// For a test program's main: a message reported while no ReportedErrors
// scope expects one fails the running test.
inline void FailOnReportedErrors()
{
    widgets::SetErrorReport([](std::exception_ptr error) {
        const QString text = QStringLiteral("A control reported: ") + ErrorText(error);
        QTest::qFail(qPrintable(text), __FILE__, __LINE__);
    });
}

} // namespace testsupport
