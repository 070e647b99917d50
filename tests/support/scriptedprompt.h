#pragma once

#include "data/iprompt.h"
#include "data/prompt.h"
#include "platform/core/exception.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// Answers the program's questions from a script instead of message boxes
// and records everything it was shown. Installed while it lives; the prompt
// installed before comes back when it goes. A question with no answer left
// raises core::Exception, so an unexpected question fails the test that
// caused it.
//     ScriptedPrompt prompt;
//     prompt.answer(false);                       // Cancel / No
//     module.ClientDataSet_VendorBeforeDelete(...);
//     QCOMPARE(prompt.texts(), QStringList{"Delete Vendor?"});
class ScriptedPrompt : public IPrompt {
public:
    enum class Kind { ConfirmOkCancel, YesNo, Information, Warning, Error };
    struct Shown {
        Kind kind;
        QString text;
    };

    ScriptedPrompt() : m_previous(Prompt::Install(this)) {}
    ~ScriptedPrompt() override { Prompt::Install(m_previous); }
    ScriptedPrompt(const ScriptedPrompt &) = delete;
    ScriptedPrompt &operator=(const ScriptedPrompt &) = delete;

    // The next answer to a question (true: OK or Yes), in order.
    void answer(bool okOrYes) { m_answers.append(okOrYes); }
    int answersLeft() const { return int(m_answers.size()); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const
    {
        QStringList out;
        for (const Shown &s : m_shown)
            out << s.text;
        return out;
    }
    QStringList texts(Kind kind) const
    {
        QStringList out;
        for (const Shown &s : m_shown)
            if (s.kind == kind)
                out << s.text;
        return out;
    }
    void clear()
    {
        m_shown.clear();
        m_answers.clear();
    }

    bool ConfirmOkCancel(const QString &text) override { return ask(Kind::ConfirmOkCancel, text); }
    bool AskYesNo(const QString &text) override { return ask(Kind::YesNo, text); }
    void Information(const QString &text) override { m_shown.append({Kind::Information, text}); }
    void Warning(const QString &text) override { m_shown.append({Kind::Warning, text}); }
    void Error(const QString &text) override { m_shown.append({Kind::Error, text}); }

private:
    bool ask(Kind kind, const QString &text)
    {
        m_shown.append({kind, text});
        if (m_answers.isEmpty())
            throw core::Exception(QStringLiteral("Unexpected question: ") + text);
        return m_answers.takeFirst();
    }

    IPrompt *m_previous;
    QList<bool> m_answers;
    QList<Shown> m_shown;
};

} // namespace testsupport
