/*
 * Builds a window with a tool bar above a list view, both working on things the calculator owns.
 * The view shows the calculator's tape list and shares its selection model, and the tool bar,
 * pop-up menu and shortcuts reuse the calculator's own QActions. Keys pressed in the view pass
 * through eventFilter to the calculator before the list sees them. Placement and font are read in
 * the constructor and written back by SaveSettings.
 */
#include "tapecalc/windows/tapeform.h"

#include "platform/ini/inifile.h"
#include "tapecalc/tapelist.h"
#include "tapecalc/windows/maintapecalculatorform.h"
#include "tapecalc/windows/tapecalcicons.h"
#include "tapecalc/windows/tapecalcwindowstrings.h"
#include "tapecalc/windows/tapelistview.h"
#include "tapecalc/windows/tc_formposu.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace strings = tapecalcwindowstrings;
using Command = TMainTapeCalculatorForm::Command;

namespace {

constexpr int DefaultWidth = 160;

} // namespace

// The calculator is the Qt parent, so it destroys this window with itself, while Qt::Window keeps
// it a separate top-level window. Its tape and command actions must already exist, as they are
// used at once; `settings` may be null.
TTapeForm::TTapeForm(TMainTapeCalculatorForm *calculator, const ini::IniFile *settings)
    : QWidget(calculator, Qt::Window), m_calculator(calculator), m_tape(&calculator->Tape())
{
    // Must come before the placement section is composed from objectName() below.
    setObjectName(strings::TapeName());
    setWindowTitle(strings::TapeCaption());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(16, 16));
    const std::pair<Command, tapecalcicons::TapeTool> tools[] = {
        {Command::RollBack, tapecalcicons::TapeTool::RollBack},
        {Command::ChangeNumber, tapecalcicons::TapeTool::ChangeNumber},
        {Command::ChangeOperator, tapecalcicons::TapeTool::ChangeOperator},
        {Command::Undo, tapecalcicons::TapeTool::Undo},
        {Command::NewTape, tapecalcicons::TapeTool::NewTape}};
    for (const auto &[command, tool] : tools) {
        // This is the calculator's action, not a copy, so the icon set here and its enabled state
        // are the same wherever the action appears.
        QAction *action = calculator->CommandAction(command);
        action->setIcon(tapecalcicons::TapeToolIcon(tool));
        m_toolBar->addAction(action);
    }
    // The tool bar creates its buttons as actions are added, so this has to follow the loop.
    // Without focus, a clicked button leaves the keyboard with the tape list.
    for (QToolButton *button : m_toolBar->findChildren<QToolButton *>())
        button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_toolBar);

    m_view = new TTapeListView(this);
    m_view->setModel(m_tape);
    // setModel gives the view a fresh selection model, so the tape's own has to be set afterwards.
    // GetSelectedLines asks the tape, and would miss the user's selection if the view kept its
    // own.
    m_view->setSelectionModel(m_tape->SelectionModel());
    m_view->installEventFilter(this);
    layout->addWidget(m_view, 1);

    // The pop-up menu; every command's shortcut works here as in the calculator.
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (Command command : {Command::RollBack, Command::ChangeNumber, Command::ChangeOperator, Command::Undo,
                            Command::NewTape})
        m_view->addAction(calculator->CommandAction(command));
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    m_view->addAction(separator);
    for (Command command : {Command::Copy, Command::Paste, Command::CopyResult, Command::ClearSelection})
        m_view->addAction(calculator->CommandAction(command));
    for (QAction *action : calculator->actions())
        addAction(action);
    addAction(calculator->CommandAction(Command::ClearSelection));

    setMinimumWidth(m_toolBar->sizeHint().width() + 25);
    setMinimumHeight(calculator->height());

    const QString section = strings::PlacementSection().arg(objectName());
    if (settings && settings->sectionExists(section)) {
        tc_formposu::RestoreFormPosition(*settings, this, true);
    } else {
        const QRect outer = calculator->frameGeometry();
        // right() is the last pixel inside the frame, so a calculator 300 wide at x = 100 ends at
        // 399 and the tape starts at 400.
        move(outer.right() + 1, outer.top());
        // If the tool bar needs 150 pixels, the minimum is 175 and wins over the default of 160.
        resize(std::max(DefaultWidth, minimumWidth()), calculator->height());
    }
    QFont tapeFont = font();
    if (settings) {
        tapeFont.setFamily(settings->readString(strings::SectionTapeSettings(), strings::KeyFontName(),
                                                strings::DefaultFontName()));
        const int size = settings->readInteger(strings::SectionTapeSettings(), strings::KeyFontSize(), 8);
        // QFont rejects sizes of zero or less. pointSize() is also -1 for a font set in pixels,
        // and if SaveSettings stored that, it would come back as 8.
        tapeFont.setPointSize(size > 0 ? size : 8);
    } else {
        tapeFont.setFamily(strings::DefaultFontName());
        tapeFont.setPointSize(8);
    }
    SetTapeFont(tapeFont);
}

void TTapeForm::ClearTape() { m_tape->ClearTape(); }

QStringList TTapeForm::GetTapeLines() const
{
    QStringList lines;
    for (int row = 0; row < m_tape->Count(); ++row)
        lines.append(m_tape->LineText(row));
    return lines;
}

bool TTapeForm::GetSelectedLines(int &first, int &last) const { return m_tape->GetSelectedLines(first, last); }

void TTapeForm::SetTapeFont(const QFont &font) { m_view->SetTapeFont(font); }

QFont TTapeForm::TapeFont() const { return m_view->font(); }

void TTapeForm::SetTapeEnabled(bool enabled) { m_view->setEnabled(enabled); }

void TTapeForm::SaveSettings(ini::IniFile &settings) const
{
    tc_formposu::SaveFormPosition(settings, this, true);
    settings.writeString(strings::SectionTapeSettings(), strings::KeyFontName(), TapeFont().family());
    settings.writeInteger(strings::SectionTapeSettings(), strings::KeyFontSize(), TapeFont().pointSize());
}

void TTapeForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Emitted only for an accepted close, after the base class has handled the event.
    if (event->isAccepted())
        emit Closed();
}

bool TTapeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        m_calculator->HandleKeyPress(key);
        // A press still accepted ends here, so a key meant for the list, such as an arrow key,
        // must come back from HandleKeyPress ignored.
        if (key->isAccepted())
            return true;
    } else if (event->type() == QEvent::KeyRelease) {
        // Releases are only reported to the calculator; the view gets them too.
        m_calculator->HandleKeyRelease(static_cast<QKeyEvent *>(event));
    }
    return QWidget::eventFilter(watched, event);
}
