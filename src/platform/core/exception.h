#pragma once

#include <QString>
#include <exception>
#include <string>

namespace core {

// The one base of every error the program raises. `message()` is the text a
// user reads; `className()` names the kind of error in the error report.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    ~Exception() override;

    const QString &message() const { return m_message; }
    void setMessage(const QString &message);
    virtual QString className() const { return QStringLiteral("Exception"); }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// The silent abort: it unwinds the current operation and is never reported.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    QString className() const override { return QStringLiteral("EAbort"); }
};

// Raised by code that must stop the current operation without a message.
[[noreturn]] void Abort();

} // namespace core
