#pragma once

#include <QString>

// The one way modules ask the user something or tell them something. The
// program installs a message-box implementation at start-up (data/windows);
// tests install one that answers from a script. Texts are shown as given,
// line breaks included.
class IPrompt {
public:
    virtual ~IPrompt() = default;

    // A confirmation with OK and Cancel; true for OK.
    virtual bool ConfirmOkCancel(const QString &text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString &text) = 0;
    // A box with an OK button only.
    virtual void Information(const QString &text) = 0;
    virtual void Warning(const QString &text) = 0;
    virtual void Error(const QString &text) = 0;
};
