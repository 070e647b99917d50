/*
 * Builds a small dialog in code and starts the plant summary print from its button. Execute makes
 * the window as a local object and runs it through DialogParts::ExecWithInstance together with the
 * global pointer. A click on BitBtn1 reaches BitBtn1Click, which runs the static print routine
 * inside ReportWindowParts::Guarded. Closing leads to the destructor, which puts the main screen's
 * code back.
 */
#include "reports/windows/form_reportplantsummary.h"

#include "global/applicationglobal.h"
#include "diagnostics/traceroutine.h"
#include "platform/widgets/dbnavigator.h"
#include "reports/reportmodule_plant.h"
#include "reports/windows/reportwindowparts.h"
#include "ui/windows/dialogparts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

// Null until a window is run, so code that reads it must allow for null.
TForm_ReportPlantSummary *Form_ReportPlantSummary = nullptr;

namespace {

constexpr int HelpContext = 8130;

QString Trace(const char *routine)
{
    return QStringLiteral("TForm_ReportPlantSummary.") + QLatin1String(routine);
}

} // namespace

TForm_ReportPlantSummary::TForm_ReportPlantSummary(QWidget *owner) : QDialog(owner)
{
    // A named object, not a temporary, so it lives until the constructor ends.
    diagnostics::TraceRoutine t(Trace("FormCreate"));
    auto *layout = new QVBoxLayout(this);
    GroupBox_Notes = new QGroupBox(QStringLiteral("Notes"), this);
    auto *notes = new QVBoxLayout(GroupBox_Notes);
    RichEdit_Notes = new QTextEdit(GroupBox_Notes);
    RichEdit_Notes->setObjectName(QStringLiteral("RichEdit_Notes"));
    notes->addWidget(RichEdit_Notes);
    // The stretch factor of 1 gives the notes box the spare height when the window grows; the
    // button row keeps its own.
    layout->addWidget(GroupBox_Notes, 1);

    // Created without a parent; addLayout below hands it to the window's layout, which then owns
    // it.
    auto *buttons = new QHBoxLayout;
    // Bound to no data: every button stays disabled.
    DBNavigator1 = new widgets::DBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setVisibleButtons({widgets::DBNavigator::Insert, widgets::DBNavigator::Delete,
                                     widgets::DBNavigator::Edit, widgets::DBNavigator::Post,
                                     widgets::DBNavigator::Cancel});
    DBNavigator1->setConfirmDelete(false);
    buttons->addWidget(DBNavigator1);
    buttons->addStretch();
    BitBtn1 = DialogParts::NewButton(QStringLiteral("BitBtn1"), QStringLiteral("BitBtn1"), QString(), this);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    const ReportWindowParts::Buttons common = ReportWindowParts::SetUp(
        *this, QStringLiteral("Form_ReportPlantSummary"), QStringLiteral("Code Template"), *buttons, HelpContext);
    BitBtn_Close = common.close;
    BitBtn_Help = common.help;
    BitBtn_ClearDebugWindow = common.clearDebug;
    // Passing `this` as the context ends the connection with the window, so the lambda cannot run
    // on a destroyed object.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

TForm_ReportPlantSummary::~TForm_ReportPlantSummary()
{
    // Done in the destructor so that every way out of Execute, an exception included, restores the
    // code.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
}

void TForm_ReportPlantSummary::Execute(QWidget *owner)
{
    diagnostics::TraceRoutine t(Trace("Execute"));
    // Being local, the window is destroyed before its owner and leaves the owner's list of
    // children then, so it is not deleted twice.
    TForm_ReportPlantSummary window(owner);
    DialogParts::ExecWithInstance(window, Form_ReportPlantSummary);
}

void TForm_ReportPlantSummary::BitBtn1Click()
{
    ReportWindowParts::Guarded(Trace("BitBtn1Click"), [] { TReportModule_Plant::PrintPlantSummary(); });
}
