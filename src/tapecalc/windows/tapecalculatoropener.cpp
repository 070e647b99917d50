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
    if (CommandLine().size() < 2)
        return {};
    const QFileInfo file(CommandLine().at(1));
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
