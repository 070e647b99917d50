#pragma once

#include "data/iprompt.h"

// Access to the installed IPrompt. Without one installed every question
// raises core::Exception naming the text it could not ask, so a missing
// installation shows up instead of taking a silent answer.
class Prompt {
public:
    // Installs `prompt` (not owned; nullptr uninstalls) and returns the one
    // installed before.
    static IPrompt *Install(IPrompt *prompt);
    static IPrompt *Installed();

    static bool ConfirmOkCancel(const QString &text);
    static bool AskYesNo(const QString &text);
    static void Information(const QString &text);
    static void Warning(const QString &text);
    static void Error(const QString &text);

private:
    static IPrompt &Current(const QString &text);
};
