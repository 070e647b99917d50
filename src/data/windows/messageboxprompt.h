#pragma once

#include "data/iprompt.h"

// The program's prompt: modal message boxes over the active window, with
// the program's title. Confirmations have OK and Cancel, questions Yes and
// No; the first button is the default.
class MessageBoxPrompt : public IPrompt {
public:
    bool ConfirmOkCancel(const QString &text) override;
    bool AskYesNo(const QString &text) override;
    void Information(const QString &text) override;
    void Warning(const QString &text) override;
    void Error(const QString &text) override;
};
