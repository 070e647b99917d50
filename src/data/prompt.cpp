/*
 * Forwards each question or message to one process-wide prompt, which Install swaps and Current
 * checks before use.
 */
#include "data/prompt.h"

#include "platform/core/exception.h"

namespace {
// A borrowed pointer: the installed object must live until another one, or nullptr, replaces it.
IPrompt *g_prompt = nullptr;
}

IPrompt *Prompt::Install(IPrompt *prompt)
{
    // Handing back the old pointer lets a caller restore it later with a second Install.
    IPrompt *previous = g_prompt;
    g_prompt = prompt;
    return previous;
}

IPrompt *Prompt::Installed()
{
    return g_prompt;
}

IPrompt &Prompt::Current(const QString &text)
{
    if (!g_prompt)
        throw core::Exception(QStringLiteral("No prompt installed to show: %1").arg(text));
    return *g_prompt;
}

bool Prompt::ConfirmOkCancel(const QString &text) { return Current(text).ConfirmOkCancel(text); }
bool Prompt::AskYesNo(const QString &text) { return Current(text).AskYesNo(text); }
void Prompt::Information(const QString &text) { Current(text).Information(text); }
void Prompt::Warning(const QString &text) { Current(text).Warning(text); }
void Prompt::Error(const QString &text) { Current(text).Error(text); }
