/*
 * Holds the settings file name and the command line in function-local statics, and finds, creates
 * and shows the calculator window. InstallTapeCalculator fills both and registers
 * DisplayTapeCalculator as what the pop-up menus open. No pointer to the window is kept: each
 * search goes through the application's top-level widgets, so a destroyed calculator leaves
 * nothing stale behind and the next display creates another.
 */
#include "tapecalc/windows/tapecalculatoropener.h"

#include "tapecalc/windows/maintapecalculatorform.h"
#include "tapecalc/windows/tapecalcwindowstrings.h"
#include "ui/formplacement.h"
#include "ui/windows/commonpopupdisplay.h"

#include <QApplication>
#include <QFileInfo>

namespace {

QString &FixedSettingsFile()
{
    static QString fileName;
    return fileName;
}

QStringList &CommandLine()
{
    static QStringList arguments;
    return arguments;
}

} // namespace

void SetTapeCalculatorSettingsFile(const QString &fileName) { FixedSettingsFile() = fileName; }

QString TapeCalculatorSettingsFile()
{
    return FixedSettingsFile().isEmpty() ? ProgramIniFileName() : FixedSettingsFile();
}

void SetTapeCalculatorCommandLine(const QStringList &arguments) { CommandLine() = arguments; }

QString TapeCalculatorCommandLineTape()
{
    // Entry 0 is the program itself, so a parameter exists only from two entries on.
    if (CommandLine().size() < 2)
        return {};
    const QFileInfo file(CommandLine().at(1));
    // A folder or a missing file gives an empty string. A relative name is resolved against the
    // current directory at the time of this call.
    return file.isFile() ? file.absoluteFilePath() : QString();
}

TMainTapeCalculatorForm *FindTapeCalculator()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == tapecalcwindowstrings::CalculatorName())
            if (auto *calculator = qobject_cast<TMainTapeCalculatorForm *>(window))
                return calculator;
    return nullptr;
}

TMainTapeCalculatorForm *DisplayTapeCalculator()
{
    TMainTapeCalculatorForm *calculator = FindTapeCalculator();
    if (!calculator)
        calculator = new TMainTapeCalculatorForm(nullptr);
    // Opened while a window waits modally (from its pop-up menu), the
    // calculator waits the same way above it: otherwise that window would
    // keep every click and key from it. Opened from a window that does not
    // wait, it stays free beside the others.
    const Qt::WindowModality modality = QApplication::activeModalWidget() && QApplication::activeModalWidget() != calculator
        ? Qt::ApplicationModal
        : Qt::NonModal;
    if (calculator->windowModality() != modality) {
        // Qt applies a new modality only when a window is next shown, so a visible calculator is
        // hidden first and the show below brings it back.
        const bool shown = calculator->isVisible();
        if (shown)
            calculator->hide();
        calculator->setWindowModality(modality);
    }
    if (calculator->isMinimized())
        calculator->showNormal();
    else
        calculator->show();
    calculator->raise();
    calculator->activateWindow();
    return calculator;
}

void RegisterTapeCalculatorOpener()
{
    CommonPopupDisplay::RegisterCalculatorOpener([](QWidget *) { DisplayTapeCalculator(); });
}

void InstallTapeCalculator(const QStringList &arguments)
{
    SetTapeCalculatorSettingsFile(ProgramIniFileName());
    SetTapeCalculatorCommandLine(arguments);
    RegisterTapeCalculatorOpener();
}
