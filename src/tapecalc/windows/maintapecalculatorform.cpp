/*
 * Runs the calculator window: turns buttons, shortcuts, pasted text and tape files into key codes
 * and feeds them to ProcessInput, which updates the live state and the tape. Accepted codes are
 * appended to m_keyLog, from which the tape can be made again. Rolling back, changing a number or
 * operator, and undo rest on this: CutKeyLog moves the later keys to m_savedCodes, the live state
 * goes back to an earlier line, TruncateTape drops the lines after it and ReplayKeyLog presses the
 * saved keys again. UpdateActions follows these steps and decides what is enabled. Conversions and
 * settings load around this core.
 */
#include "tapecalc/windows/maintapecalculatorform.h"

#include "global/applicationglobal.h"
#include "platform/core/exception.h"
#include "platform/ini/inifile.h"
#include "tapecalc/convertlist.h"
#include "tapecalc/tapelist.h"
#include "tapecalc/tc_consts.h"
#include "tapecalc/windows/calculatordisplay.h"
#include "tapecalc/windows/convform.h"
#include "tapecalc/windows/optform.h"
#include "tapecalc/windows/tapecalcicons.h"
#include "tapecalc/windows/tapecalculatoropener.h"
#include "tapecalc/windows/tapecalchelp.h"
#include "tapecalc/windows/tapecalcmessages.h"
#include "tapecalc/windows/tapecalcwindowstrings.h"
#include "tapecalc/windows/tapeform.h"
#include "tapecalc/windows/tapekeymap.h"
#include "tapecalc/windows/tapetransfer.h"
#include "tapecalc/windows/tc_formposu.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>
#include <QStatusBar>
#include <QToolButton>

using namespace tc_consts;
namespace strings = tapecalcwindowstrings;

namespace {

// How long the display stays red after a refused key; m_flashTimer then calls EndFlash.
constexpr int FlashMilliseconds = 100;
const QColor DisplayNormal(0, 255, 0); // lime on the black display
const QColor DisplayError(255, 0, 0);
const QColor DisplayChangeNumber(0, 255, 255);
const QColor DisplayChangeOperator(255, 0, 255);

// "short|long": the short part is the tool tip, the long one the status-bar text.
void SetHint(QAction *action, const QString &hint)
{
    // Without a bar the whole hint serves as both tool tip and status text. With "Add|Adds the
    // number" the tool tip is "Add" and the status text "Adds the number".
    const qsizetype bar = hint.indexOf(u'|');
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// True while a number is being typed. UpdateLed shows this for the live state, and ChangeNumber
// accepts a tape line only if the state stored with it passes the same test.
bool Editable(int state)
{
    return state == Entering || state == PointTyped || state == ExponentTyped;
}

// Falls back to working out the folder when ApplicationFolder has not been set yet; ReadSettings
// uses the result as the default tape folder.
QString ProgramFolder()
{
    return ApplicationGlobal::ApplicationFolder.isEmpty() ? ApplicationGlobal::ResolveApplicationFolder()
                                                          : ApplicationGlobal::ApplicationFolder;
}

} // namespace

// The order of the steps matters: menus and keypad look up actions made by CreateActions, and the
// display, LED and memory indicator used further down come from CreateKeypad. Conversions and a
// command-line tape are left to EnsureActivated, after the window has been shown.
TMainTapeCalculatorForm::TMainTapeCalculatorForm(QWidget *parent)
    : QMainWindow(parent), m_tape(new TTapeList(this)), m_normalColour(DisplayNormal)
{
    // Override cursors form a stack, so this call needs exactly one restore: EnsureActivated does
    // it, or the destructor if the window goes away before that.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(strings::CalculatorName());
    setWindowTitle(strings::CalculatorCaption());
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);

    m_flashTimer.setSingleShot(true);
    m_flashTimer.setInterval(FlashMilliseconds);
    connect(&m_flashTimer, &QTimer::timeout, this, &TMainTapeCalculatorForm::EndFlash);

    CreateActions();
    CreateMenus();
    setCentralWidget(CreateKeypad());
    statusBar()->setSizeGripEnabled(false);
    adjustSize();
    setFixedSize(sizeHint());

    // Stays null when the settings file cannot be opened. The window then keeps its built-in
    // values, and the tape window below is given a null pointer.
    std::unique_ptr<ini::IniFile> settings;
    try {
        settings = std::make_unique<ini::IniFile>(TapeCalculatorSettingsFile());
    } catch (const core::Exception &error) {
        tapecalcmessages::Show(this, tapecalcmessages::Kind::Error, error.message());
    }
    if (settings) {
        tc_formposu::RestoreFormPosition(*settings, this, false);
        ReadSettings(*settings);
    }
    // Done after ReadSettings, so the check mark shows the mode in force. setChecked does not emit
    // triggered, so SetDisplayModeCommand is not run from here.
    m_modeActions[DisplayMode()]->setChecked(true);
    UpdateConvertHint();

    m_live.Clear();
    m_undo = m_live;
    // This text stands in the display until EnsureActivated replaces it with the live number.
    ShowDisplay(strings::LoadingConversions());
    SetDisplayColour(m_normalColour);
    MarkPendingOperator(NoOperator);
    UpdateLed();
    UpdateMemoryIndicator();

    m_tapeForm = new TTapeForm(this, settings.get());
    // When the tape window reports that it was closed, the menu check mark and the saved setting
    // follow through SetTapeVisible.
    connect(m_tapeForm, &TTapeForm::Closed, this, [this] { SetTapeVisible(false); });
    m_commands.value(Command::TapeVisible)->setChecked(m_tapeVisible);

    // Which line is current and how many are selected decide whether the line commands are
    // enabled, so both signals lead to UpdateActions.
    connect(m_tape->SelectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TMainTapeCalculatorForm::UpdateActions);
    connect(m_tape->SelectionModel(), &QItemSelectionModel::currentChanged, this,
            &TMainTapeCalculatorForm::UpdateActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainTapeCalculatorForm::ClipboardChanged);
    ClipboardChanged();
    // Covers an application that quits while the calculator is still there, without closeEvent
    // having run. With this window as context object, the connection ends when the window is
    // deleted.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        try {
            SaveSettings();
        } catch (const core::Exception &error) {
            tapecalcmessages::Show(this, tapecalcmessages::Kind::Error, error.message());
        }
    });
    UpdateActions();
}

TMainTapeCalculatorForm::~TMainTapeCalculatorForm()
{
    // Not activated means EnsureActivated has not taken the wait cursor off the stack, so it is
    // done here; otherwise the whole application would keep it.
    if (!m_activated)
        QApplication::restoreOverrideCursor();
    // The options window is a child: deleted by the base class, when this
    // calculator is gone already, its end must not reach it.
    if (m_convForm) {
        // Deleting the options window emits destroyed, which is connected to CloseConvertOptions
        // and would call UpdateActions in the middle of this destructor. Cutting the connections
        // first prevents that.
        disconnect(m_convForm, nullptr, this, nullptr);
        delete m_convForm;
    }
}

// ---------------------------------------------------------------------------
// Construction

QAction *TMainTapeCalculatorForm::AddKeyAction(int key, const QString &caption, const QString &hint)
{
    // The action gets no shortcut: typed keys come through HandleKeyPress, which finds the action
    // in m_keyActions under its key code. Keypad buttons and keyboard thus share one enabled state
    // and both end in ExecuteKey.
    auto *action = new QAction(caption, this);
    SetHint(action, hint);
    action->setData(key);
    connect(action, &QAction::triggered, this, [this, key] { ExecuteKey(key); });
    m_keyActions.insert(key, action);
    return action;
}

// Besides being stored under its command, the action is added to the window itself. That makes its
// shortcut work even if no menu holds it, as with Convert and InvertConversion, which appear in
// the context menu of the convert button.
QAction *TMainTapeCalculatorForm::AddCommand(Command command, const QString &caption, const QString &hint,
                                             const QList<QKeySequence> &shortcuts)
{
    auto *action = new QAction(caption, this);
    SetHint(action, hint);
    action->setShortcuts(shortcuts);
    m_commands.insert(command, action);
    addAction(action);
    return action;
}

// Makes the key actions, then the commands, then the connections and the display modes.
// CreateMenus, CreateKeypad and UpdateActions use the looked-up pointers without a null check, so
// a command or key they name has to be created here.
void TMainTapeCalculatorForm::CreateActions()
{
    // The codes of the digit keys are the digits themselves, so the loop counter serves as code,
    // caption and hint.
    for (int digit = 0; digit <= 9; ++digit)
        AddKeyAction(digit, QString::number(digit), QString::number(digit));
    AddKeyAction(DecimalPoint, QStringLiteral("."), strings::HintDecimalPoint());
    AddKeyAction(Exponent, QStringLiteral("E"), strings::HintExponent());
    AddKeyAction(Power, QStringLiteral("^"), strings::HintPower());
    AddKeyAction(Divide, QStringLiteral("/"), strings::HintDivide());
    AddKeyAction(Multiply, QStringLiteral("*"), strings::HintMultiply());
    AddKeyAction(Subtract, QStringLiteral("-"), strings::HintSubtract());
    AddKeyAction(Add, QStringLiteral("+"), strings::HintAdd());
    // The hint is left empty here because it depends on the current conversion; UpdateConvertHint
    // fills it in, for the Convert command too.
    AddKeyAction(tapekeymap::ConvertKey, QStringLiteral("\u2194"), QString());
    AddKeyAction(ChangeSignKey, QStringLiteral("\u00b1"), strings::HintChangeSign());
    AddKeyAction(SquareRoot, QStringLiteral("\u221a"), strings::HintSquareRoot());
    AddKeyAction(Reciprocal, QStringLiteral("1/x"), strings::HintReciprocal());
    AddKeyAction(Percent, QStringLiteral("%"), strings::HintPercent());
    AddKeyAction(MemoryClear, QStringLiteral("MC"), strings::HintMemoryClear());
    AddKeyAction(MemoryRecall, QStringLiteral("MR"), strings::HintMemoryRecall());
    AddKeyAction(MemoryStore, QStringLiteral("MS"), strings::HintMemoryStore());
    AddKeyAction(MemoryAdd, QStringLiteral("M+"), strings::HintMemoryAdd());
    AddKeyAction(MemorySubtract, QStringLiteral("M-"), strings::HintMemorySubtract());
    AddKeyAction(BackspaceKey, QStringLiteral("\u2190"), strings::HintBackspace());
    AddKeyAction(ClearEntry, QStringLiteral("CE"), strings::HintClearEntry());
    AddKeyAction(ClearAll, QStringLiteral("C"), strings::HintClearAll());
    AddKeyAction(Equal, QStringLiteral("="), strings::HintEqual());

    using QKS = QKeySequence;
    AddCommand(Command::NewTape, strings::NewTape(), strings::NewTapeHint(), {QKS(Qt::CTRL | Qt::Key_N)});
    AddCommand(Command::Open, strings::OpenTape(), strings::OpenTapeHint(), {QKS(Qt::CTRL | Qt::Key_O)});
    AddCommand(Command::Save, strings::SaveTape(), strings::SaveTapeHint(), {QKS(Qt::CTRL | Qt::Key_S)});
    AddCommand(Command::Exit, strings::Exit(), strings::ExitHint(), {QKS(Qt::CTRL | Qt::Key_F4)});
    AddCommand(Command::Copy, strings::Copy(), strings::CopyHint(), {QKS(Qt::CTRL | Qt::Key_C)});
    AddCommand(Command::Paste, strings::Paste(), strings::PasteHint(), {QKS(Qt::CTRL | Qt::Key_V)});
    AddCommand(Command::CopyResult, strings::CopyResult(), strings::CopyResultHint(),
               {QKS(Qt::SHIFT | Qt::CTRL | Qt::Key_C)});
    AddCommand(Command::PasteOptions, strings::PasteOptions(), strings::PasteOptionsHint(),
               {QKS(Qt::SHIFT | Qt::CTRL | Qt::Key_V)});
    AddCommand(Command::ConvertOptions, strings::ConvertOptions(), strings::ConvertOptionsHint(),
               {QKS(Qt::SHIFT | Qt::CTRL | Qt::Key_T)});
    AddCommand(Command::InvertConversion, strings::InvertConversion(), QString(),
               {QKS(Qt::SHIFT | Qt::CTRL | Qt::Key_I)});
    AddCommand(Command::Convert, strings::ConvertCommand(), QString(), {QKS(Qt::CTRL | Qt::Key_T)});
    // Two shortcuts, because V and Shift+V are different key sequences to Qt. Being checkable, the
    // action passes its new check state along with triggered, and SetTapeVisible takes that as its
    // argument.
    AddCommand(Command::TapeVisible, strings::TapeVisible(), strings::TapeVisibleHint(),
               {QKS(Qt::Key_V), QKS(Qt::SHIFT | Qt::Key_V)})
        ->setCheckable(true);
    AddCommand(Command::TapeFont, strings::TapeFont(), strings::TapeFontHint());
    AddCommand(Command::DefaultFont, strings::DefaultFont(), QString());
    AddCommand(Command::RollBack, strings::RollBack(), strings::RollBackHint(),
               {QKS(Qt::SHIFT | Qt::CTRL | Qt::Key_Up)});
    AddCommand(Command::ChangeNumber, strings::ChangeNumber(), strings::ChangeNumberHint(),
               {QKS(Qt::SHIFT | Qt::CTRL | Qt::Key_Left)});
    AddCommand(Command::ChangeOperator, strings::ChangeOperator(), strings::ChangeOperatorHint(),
               {QKS(Qt::SHIFT | Qt::CTRL | Qt::Key_Right)});
    AddCommand(Command::Undo, strings::UndoChange(), strings::UndoChangeHint(), {QKS(Qt::CTRL | Qt::Key_Z)});
    // Only the tape window takes this one's shortcut; in the calculator
    // Ctrl+L clears the memory.
    m_commands.insert(Command::ClearSelection, new QAction(strings::ClearSelection(), this));
    m_commands.value(Command::ClearSelection)->setShortcut(QKS(Qt::CTRL | Qt::Key_L));
    AddCommand(Command::Help, strings::HelpTopics(), QString(), {QKS(Qt::Key_F1)});

    connect(m_commands.value(Command::NewTape), &QAction::triggered, this, &TMainTapeCalculatorForm::NewTape);
    connect(m_commands.value(Command::Open), &QAction::triggered, this, &TMainTapeCalculatorForm::OpenTapeDialog);
    connect(m_commands.value(Command::Save), &QAction::triggered, this, &TMainTapeCalculatorForm::SaveTapeDialog);
    // Goes through close and so through closeEvent, where the settings are saved.
    connect(m_commands.value(Command::Exit), &QAction::triggered, this, &QWidget::close);
    connect(m_commands.value(Command::Copy), &QAction::triggered, this, &TMainTapeCalculatorForm::CopySelection);
    connect(m_commands.value(Command::Paste), &QAction::triggered, this, &TMainTapeCalculatorForm::Paste);
    connect(m_commands.value(Command::CopyResult), &QAction::triggered, this, &TMainTapeCalculatorForm::CopyResult);
    connect(m_commands.value(Command::PasteOptions), &QAction::triggered, this,
            &TMainTapeCalculatorForm::PasteOptionsDialog);
    connect(m_commands.value(Command::ConvertOptions), &QAction::triggered, this,
            &TMainTapeCalculatorForm::ShowConvertOptions);
    connect(m_commands.value(Command::InvertConversion), &QAction::triggered, this,
            &TMainTapeCalculatorForm::InvertConversion);
    connect(m_commands.value(Command::Convert), &QAction::triggered, this, &TMainTapeCalculatorForm::Convert);
    connect(m_commands.value(Command::TapeVisible), &QAction::triggered, this,
            &TMainTapeCalculatorForm::SetTapeVisible);
    connect(m_commands.value(Command::TapeFont), &QAction::triggered, this, &TMainTapeCalculatorForm::ChooseTapeFont);
    connect(m_commands.value(Command::DefaultFont), &QAction::triggered, this,
            &TMainTapeCalculatorForm::UseDefaultTapeFont);
    connect(m_commands.value(Command::RollBack), &QAction::triggered, this, &TMainTapeCalculatorForm::RollBack);
    connect(m_commands.value(Command::ChangeNumber), &QAction::triggered, this,
            &TMainTapeCalculatorForm::ChangeNumber);
    connect(m_commands.value(Command::ChangeOperator), &QAction::triggered, this,
            &TMainTapeCalculatorForm::ChangeOperator);
    connect(m_commands.value(Command::Undo), &QAction::triggered, this, &TMainTapeCalculatorForm::Undo);
    connect(m_commands.value(Command::ClearSelection), &QAction::triggered, this,
            [this] { m_tape->SelectionModel()->clearSelection(); });
    connect(m_commands.value(Command::Help), &QAction::triggered, this,
            [this] { ShowHelp(tapecalchelp::Contents); });

    // An action group is exclusive by default, so checking one mode unchecks the one before. The
    // lambda captures mode by value, since the loop variable is gone when it runs.
    m_modeGroup = new QActionGroup(this);
    for (int mode = 0; mode < 5; ++mode) {
        QAction *action = m_modeGroup->addAction(strings::ModeCaption(mode));
        SetHint(action, strings::ModeHint(mode));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, mode] { SetDisplayModeCommand(mode); });
        m_modeActions[mode] = action;
    }
}

// Menus share the action objects with buttons and shortcuts, so enabling or disabling a command in
// UpdateActions takes effect in all these places at once.
void TMainTapeCalculatorForm::CreateMenus()
{
    QMenu *file = menuBar()->addMenu(strings::MenuFile());
    file->addAction(m_commands.value(Command::NewTape));
    file->addAction(m_commands.value(Command::Open));
    file->addAction(m_commands.value(Command::Save));
    file->addSeparator();
    file->addAction(m_commands.value(Command::Exit));

    QMenu *edit = menuBar()->addMenu(strings::MenuEdit());
    edit->addAction(m_commands.value(Command::Copy));
    edit->addAction(m_commands.value(Command::Paste));
    edit->addAction(m_commands.value(Command::CopyResult));

    QMenu *options = menuBar()->addMenu(strings::MenuOptions());
    options->addAction(m_commands.value(Command::PasteOptions));
    options->addAction(m_commands.value(Command::ConvertOptions));
    options->addSeparator();
    for (QAction *mode : m_modeActions)
        options->addAction(mode);

    QMenu *tape = menuBar()->addMenu(strings::MenuTape());
    tape->addAction(m_commands.value(Command::TapeVisible));
    tape->addAction(m_commands.value(Command::TapeFont));
    tape->addAction(m_commands.value(Command::DefaultFont));
    tape->addSeparator();
    tape->addAction(m_commands.value(Command::RollBack));
    tape->addAction(m_commands.value(Command::ChangeNumber));
    tape->addAction(m_commands.value(Command::ChangeOperator));
    tape->addAction(m_commands.value(Command::Undo));

    QMenu *help = menuBar()->addMenu(strings::MenuHelp());
    help->addAction(m_commands.value(Command::Help));
}

// Lays out a grid of six columns: display in row 0, memory indicator and memory keys in row 1, the
// main keys in rows 2 to 5, convert and equals in row 6.
QWidget *TMainTapeCalculatorForm::CreateKeypad()
{
    auto *central = new QWidget(this);
    auto *grid = new QGridLayout(central);
    grid->setSpacing(3);
    grid->setContentsMargins(6, 6, 6, 6);

    // The display: LED, number, all on black.
    auto *displayPanel = new QFrame(central);
    displayPanel->setFrameShape(QFrame::StyledPanel);
    displayPanel->setFrameShadow(QFrame::Sunken);
    displayPanel->setStyleSheet(QStringLiteral("QFrame { background: black; }"));
    auto *displayRow = new QHBoxLayout(displayPanel);
    displayRow->setContentsMargins(6, 3, 6, 3);
    m_led = new QLabel(displayPanel);
    m_led->setToolTip(strings::LedHint());
    displayRow->addWidget(m_led);
    m_display = new TCalculatorDisplay(displayPanel);
    QFont displayFont(QStringLiteral("Liberation Sans"));
    displayFont.setPixelSize(19);
    displayFont.setBold(true);
    m_display->setFont(displayFont);
    m_display->setMinimumHeight(28);
    // With this policy Qt builds the context menu from the actions added to the widget, here
    // CopyResult. The convert button below works in the same way.
    m_display->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_display->addAction(m_commands.value(Command::CopyResult));
    displayRow->addWidget(m_display, 1);
    grid->addWidget(displayPanel, 0, 0, 1, 6);

    QFont keyFont(QStringLiteral("Liberation Sans"));
    keyFont.setPixelSize(15);
    keyFont.setBold(true);
    auto place = [&](int key, int row, int column, int columnSpan = 1) {
        auto *button = new QToolButton(central);
        // The button takes caption, tool tip and enabled state from the action, so a change such
        // as ChangeNumber giving the equals key another caption shows up without touching the
        // button.
        button->setDefaultAction(m_keyActions.value(key));
        // Buttons take no focus, so after a mouse click the keyboard still goes to the window and
        // its keyPressEvent.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(keyFont);
        button->setMinimumSize(44, 30);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Remembered so that HandleKeyPress can show the button pressed while its key is held on
        // the keyboard.
        m_keyButtons.insert(key, button);
        grid->addWidget(button, row, column, 1, columnSpan);
        return button;
    };

    m_memoryIndicator = new QLabel(QStringLiteral("M"), central);
    m_memoryIndicator->setAlignment(Qt::AlignCenter);
    m_memoryIndicator->setFont(keyFont);
    m_memoryIndicator->setFrameShape(QFrame::Panel);
    m_memoryIndicator->setFrameShadow(QFrame::Sunken);
    grid->addWidget(m_memoryIndicator, 1, 0);
    const int memoryKeys[] = {MemoryClear, MemoryRecall, MemoryStore, MemoryAdd, MemorySubtract};
    for (int i = 0; i < 5; ++i)
        place(memoryKeys[i], 1, i + 1);

    // Order on screen: the first table row goes to grid row 2, so 7 sits at row 2, column 0, and
    // Power at row 5, column 5.
    const int rows[4][6] = {{7, 8, 9, Divide, SquareRoot, BackspaceKey},
                            {4, 5, 6, Multiply, Percent, ClearEntry},
                            {1, 2, 3, Subtract, Reciprocal, ClearAll},
                            {0, DecimalPoint, Exponent, Add, ChangeSignKey, Power}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
            place(rows[row][column], row + 2, column);

    QToolButton *convert = place(tapekeymap::ConvertKey, 6, 0, 2);
    convert->setContextMenuPolicy(Qt::ActionsContextMenu);
    convert->addAction(m_commands.value(Command::ConvertOptions));
    convert->addAction(m_commands.value(Command::InvertConversion));
    convert->addAction(m_commands.value(Command::Convert));
    // Convert spans two columns and equals four, which fills the six columns of the grid.
    place(Equal, 6, 2, 4);

    return central;
}

// ---------------------------------------------------------------------------
// Settings

void TMainTapeCalculatorForm::ReadSettings(const ini::IniFile &settings)
{
    m_tapeVisible = settings.readBool(strings::SectionSettings(), strings::KeyTapeVisible(), true);
    SetDisplayMode(settings.readInteger(strings::SectionSettings(), strings::KeyFixFloat(), 0));
    const int where = settings.readInteger(strings::SectionSettings(), strings::KeyPasteAddWhere(), 0);
    const int what = settings.readInteger(strings::SectionSettings(), strings::KeyPasteAddWhat(), 0);
    // Both values pass through SetPasteOptions, so numbers out of range in the file fall back to
    // 0.
    SetPasteOptions(where, what);
    m_tapeFolder = settings.readString(strings::SectionSettings(), strings::KeyTapeFolder(), ProgramFolder());

    const QString section = strings::SectionConversion();
    // A freshly made conversion supplies the default for each key missing from the file.
    TConversion defaults;
    m_conversion.Category = settings.readString(section, strings::KeyCategory(), defaults.Category);
    m_conversion.From = settings.readString(section, strings::KeyFrom(), defaults.From);
    m_conversion.To = settings.readString(section, strings::KeyTo(), defaults.To);
    m_conversion.Factor = settings.readString(section, strings::KeyFactor(), defaults.Factor);
    m_conversion.Special = settings.readInteger(section, strings::KeySpecial(), defaults.Special);
    m_conversion.Operator = settings.readInteger(section, strings::KeyOperator(), defaults.Operator);
    // The fields are read one by one and may not fit together after the file was edited by hand,
    // so the conversion is validated once it is complete.
    m_conversion.Validate();
}

void TMainTapeCalculatorForm::SaveSettings()
{
    // Throws core::Exception on failure; both callers catch it and show the message. The keys
    // written here are the ones ReadSettings looks for, so the two methods have to be changed
    // together.
    ini::IniFile settings(TapeCalculatorSettingsFile());
    tc_formposu::SaveFormPosition(settings, this, false);
    const QString section = strings::SectionSettings();
    settings.writeBool(section, strings::KeyTapeVisible(), m_tapeVisible);
    settings.writeInteger(section, strings::KeyFixFloat(), DisplayMode());
    settings.writeInteger(section, strings::KeyPasteAddWhere(), m_pasteWhere);
    settings.writeInteger(section, strings::KeyPasteAddWhat(), m_pasteWhat);
    settings.writeString(section, strings::KeyTapeFolder(), m_tapeFolder);
    const QString conversion = strings::SectionConversion();
    settings.writeString(conversion, strings::KeyCategory(), m_conversion.Category);
    settings.writeString(conversion, strings::KeyFrom(), m_conversion.From);
    settings.writeString(conversion, strings::KeyTo(), m_conversion.To);
    settings.writeString(conversion, strings::KeyFactor(), m_conversion.Factor);
    settings.writeInteger(conversion, strings::KeySpecial(), m_conversion.Special);
    settings.writeInteger(conversion, strings::KeyOperator(), m_conversion.Operator);
    // The tape window puts its values into the same settings object, so this has to come before
    // updateFile.
    m_tapeForm->SaveSettings(settings);
    settings.updateFile();
}

void TMainTapeCalculatorForm::SetPasteOptions(int where, int what)
{
    // The place runs from 0 to 2 and the content from 0 to 3; other values become 0. A stored
    // place of 5, for example, turns into 0.
    m_pasteWhere = where >= 0 && where <= 2 ? where : 0;
    m_pasteWhat = what >= 0 && what <= 3 ? what : 0;
}

// ---------------------------------------------------------------------------
// Life cycle

void TMainTapeCalculatorForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_tapeVisible)
        m_tapeForm->show();
    // A timer of 0 runs once control is back in the event loop, after this show event is done.
    // Showing the window again before that can queue a second call, which EnsureActivated ignores.
    if (!m_activated)
        QTimer::singleShot(0, this, &TMainTapeCalculatorForm::EnsureActivated);
}

void TMainTapeCalculatorForm::EnsureActivated()
{
    // Loads the conversions and a tape named on the command line, once in the life of the window.
    // Until then HandleKeyPress ignores the keyboard.
    if (m_activated)
        return;
    // Set before the loading starts, so a second call arriving while it is under way returns at
    // once and the cursor is restored a single time.
    m_activated = true;
    LoadConversions();
    OpenCommandLineTape();
    // If the loaded tape ends in an error, the error text that PressInput has put on the display
    // is left there. Otherwise the loading text gives way to the live number.
    if (m_live.State != ErrorState)
        ShowDisplay(m_live.DisplayText);
    UpdateActions();
    QApplication::restoreOverrideCursor();
}

void TMainTapeCalculatorForm::LoadConversions()
{
    m_convertList = TConvertList::FromResource();
    for (const TConvertMessage &message : m_convertList->LoadMessages())
        tapecalcmessages::Show(this, message.IsError ? tapecalcmessages::Kind::Error
                                                     : tapecalcmessages::Kind::Information,
                               message.Text);
    // With the list in place, the hint can now tell whether the conversions are usable.
    UpdateConvertHint();
}

void TMainTapeCalculatorForm::OpenCommandLineTape()
{
    const QString fileName = TapeCalculatorCommandLineTape();
    if (fileName.isEmpty())
        return;
    try {
        LoadTapeFile(fileName);
        // Set after loading, because LoadTapeFile calls NewTape, which clears m_saveFileName.
        m_saveFileName = fileName;
    } catch (const core::Exception &error) {
        tapecalcmessages::Show(this, tapecalcmessages::Kind::Error, error.message());
    }
}

void TMainTapeCalculatorForm::closeEvent(QCloseEvent *event)
{
    try {
        // A failure to save is reported but does not keep the window open; the event is accepted
        // further down either way.
        SaveSettings();
    } catch (const core::Exception &error) {
        tapecalcmessages::Show(this, tapecalcmessages::Kind::Error, error.message());
    }
    if (m_convForm)
        m_convForm->close();
    // From here on the calculator is on its way out; the next call makes a new one.
    setObjectName(QString());
    event->accept();
}

// ---------------------------------------------------------------------------
// Input

void TMainTapeCalculatorForm::PressInput(quint8 code, bool selectNewLines)
{
    // A key pressed outside a change makes the saved keys obsolete, and clearing them ends the
    // chance to undo. During a change they hold the rest of the tape, which is still to be
    // replayed, and must stay.
    if (!m_changingNumber && !m_changingOperator)
        m_savedCodes.clear();
    // Kept to compare with the state after the key, so the operator hints are rewritten only if
    // the pending operator has changed.
    const int pending = m_live.PendingOperator;
    bool refused = false;
    bool error = false;
    QString text;
    // The log is passed without the current key, which is added further down once it is known
    // whether it was refused. Adding it earlier would shift the KeyLogIndex positions that rolling
    // back and changing lines count on.
    ProcessInput(code, m_live, refused, text, selectNewLines, m_keyLog, *m_tape, error);
    ShowDisplay(text);
    const bool errorState = m_live.State == ErrorState;
    // Ends the flash of an earlier refused key; the colour is then set from the new state.
    m_flashTimer.stop();
    SetDisplayColour(errorState ? DisplayError : m_normalColour);
    UpdateMemoryIndicator();
    // A refused key flashes and stays out of the log. In the error state the key is logged even if
    // refused. ReplayKeyLog and ReplayedState apply the same rule, so that replaying gives the
    // same log.
    if (refused && !errorState) {
        SetDisplayColour(DisplayError);
        m_flashTimer.start();
    } else {
        m_keyLog.append(char(code));
    }
    if (m_live.PendingOperator != pending)
        MarkPendingOperator(m_live.PendingOperator);
    UpdateLed();
    UpdateActions();
}

QString TMainTapeCalculatorForm::FormatDisplayNumber(Extended value) { return tc_consts::FormatDisplayNumber(value); }

QByteArray TMainTapeCalculatorForm::TextToInputCodes(const QString &text) { return tc_consts::TextToInputCodes(text); }

void TMainTapeCalculatorForm::ExecuteKey(int key)
{
    // The change modes have to be tested before the general case: equals then accepts the new
    // number and an operator replaces the old one, and neither is logged as a key at this point.
    // Other unsuitable keys are held back by their disabled actions, not here.
    if (key == tapekeymap::ConvertKey)
        Convert();
    else if (key == Equal && m_changingNumber)
        AcceptNumberChange();
    else if (IsBinaryOperator(key) && m_changingOperator)
        ChangeOperatorTo(key);
    else if (key >= 0 && key <= 255)
        PressInput(static_cast<quint8>(key), true);
}

void TMainTapeCalculatorForm::HandleKeyPress(QKeyEvent *event)
{
    // Ignored events go on to the base class through keyPressEvent. From accept onwards the key
    // counts as handled, even if it is dropped below as a repeat or because its action is
    // disabled.
    const int action = tapekeymap::KeyAction(event->key(), event->modifiers());
    if (!m_activated || action == tapekeymap::NoKey) {
        event->ignore();
        return;
    }
    event->accept();
    // A key still held down from a dialog that just closed (it repeats here
    // without having gone down here) is not this window's key.
    if (m_skipNextKey) {
        // The flag is used up by the first calculator key, whether or not that key is dropped. It
        // is set after loading a tape and after the save and paste options dialogs.
        m_skipNextKey = false;
        if (event->isAutoRepeat() && event->key() != m_lastKey)
            return;
    }
    // A key counts once until a release resets m_lastKey, so holding down a digit enters it once.
    // Keys for which Repeats is true may go on repeating.
    if ((event->isAutoRepeat() || event->key() == m_lastKey) && !tapekeymap::Repeats(event->key()))
        return;
    m_lastKey = event->key();
    QAction *keyAction = m_keyActions.value(action);
    // A disabled action blocks the keyboard just as it blocks the button; in the change modes this
    // limits which keys get through.
    if (!keyAction || !keyAction->isEnabled())
        return;
    ExecuteKey(action);
    if (QToolButton *button = m_keyButtons.value(action))
        button->setDown(true);
}

void TMainTapeCalculatorForm::HandleKeyRelease(QKeyEvent *event)
{
    // Auto-repeat can deliver release events while the key is still down. Taking one as real would
    // reset m_lastKey and let the next repeat count as a new press.
    if (event->isAutoRepeat())
        return;
    // The buttons are all raised without asking which key was let go, since the modifiers may have
    // changed since the press and the key would then map to another button.
    for (QToolButton *button : std::as_const(m_keyButtons))
        button->setDown(false);
    m_lastKey = 0;
}

void TMainTapeCalculatorForm::keyPressEvent(QKeyEvent *event)
{
    HandleKeyPress(event);
    if (!event->isAccepted())
        QMainWindow::keyPressEvent(event);
}

void TMainTapeCalculatorForm::keyReleaseEvent(QKeyEvent *event)
{
    HandleKeyRelease(event);
    QMainWindow::keyReleaseEvent(event);
}

// ---------------------------------------------------------------------------
// Display, LED, indicators

void TMainTapeCalculatorForm::ShowDisplay(const QString &text) { m_display->setText(text); }

QString TMainTapeCalculatorForm::DisplayText() const { return m_display->text(); }

void TMainTapeCalculatorForm::SetDisplayColour(const QColor &colour)
{
    // The colour is kept next to the style sheet so that DisplayColour can return it without
    // parsing the sheet.
    m_displayColour = colour;
    m_display->setStyleSheet(QStringLiteral("QLabel { background: black; color: %1; }").arg(colour.name()));
}

QColor TMainTapeCalculatorForm::DisplayColour() const { return m_displayColour; }

void TMainTapeCalculatorForm::EndFlash()
{
    // Works out the colour again instead of restoring a remembered one: by the time the timer
    // fires, m_normalColour may belong to a change mode.
    SetDisplayColour(m_live.State == ErrorState ? DisplayError : m_normalColour);
}

void TMainTapeCalculatorForm::UpdateLed()
{
    // The LED shows that the number can be edited: while it is being typed, and throughout a
    // number change whatever the state.
    m_ledEditable = m_changingNumber || Editable(m_live.State);
    m_led->setPixmap(tapecalcicons::Led(m_ledEditable));
}

QString TMainTapeCalculatorForm::LedHint() const { return m_led->toolTip(); }

void TMainTapeCalculatorForm::UpdateMemoryIndicator()
{
    // Memory holding 0 counts as empty. The hint shows the value in the current display format, so
    // a change of display mode calls this method again.
    const bool used = m_live.Memory != 0;
    m_memoryIndicator->setEnabled(used);
    const QString hint = used ? strings::MemoryHint().arg(FormatDisplayNumber(m_live.Memory))
                              : strings::MemoryEmptyHint();
    m_memoryIndicator->setToolTip(hint);
    m_memoryIndicator->setStatusTip(hint);
}

QString TMainTapeCalculatorForm::MemoryHint() const { return m_memoryIndicator->toolTip(); }

void TMainTapeCalculatorForm::MarkPendingOperator(int code)
{
    // Goes through the operator codes from Divide to Power and needs an action for each, since the
    // pointer is not checked. A code outside that range, as passed for a new tape, removes the
    // mark from all of them.
    for (int op = Divide; op <= Power; ++op) {
        QAction *action = m_keyActions.value(op);
        QString hint = action->toolTip();
        // Cuts off an earlier mark by looking for the first " - " in the tool tip. A plain hint
        // must therefore not contain it, and the suffix has to begin with it, or marks would pile
        // up.
        const qsizetype mark = hint.indexOf(QStringLiteral(" - "));
        if (mark >= 0)
            hint.truncate(mark);
        action->setToolTip(op == code ? hint + strings::ActiveSuffix() : hint);
    }
}

void TMainTapeCalculatorForm::UpdateConvertHint()
{
    // Before the list is loaded the pointer is null and the hint of the conversion is shown; the
    // message about a corrupted file needs a list that was loaded and found unusable.
    const QString hint = m_convertList && !m_convertList->Usable() ? strings::ConversionFileCorrupted()
                                                                   : m_conversion.Hint();
    for (QAction *action : {m_keyActions.value(tapekeymap::ConvertKey), m_commands.value(Command::Convert)}) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
}

void TMainTapeCalculatorForm::ClipboardChanged()
{
    // Asked once per change: with another program owning the clipboard every
    // question is a round trip to it.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Keeps the answer for UpdateActions, which runs after each key and would otherwise have to
    // ask the clipboard each time. The data pointer can be null.
    m_clipboardPasteable = data && (data->hasText() || data->hasFormat(tapetransfer::PrivateMimeType()));
    UpdateActions();
}

void TMainTapeCalculatorForm::UpdateActions()
{
    // Derives the enabled states afresh from the current flags, tape, selection and clipboard.
    // Methods that change one of these call it at the end, after their last change.
    const bool changing = m_changingNumber || m_changingOperator;
    const bool conversions = m_convertList && m_convertList->Usable();
    for (auto it = m_keyActions.cbegin(); it != m_keyActions.cend(); ++it) {
        const int key = it.key();
        bool enabled = true;
        if (key == tapekeymap::ConvertKey)
            enabled = conversions && !changing;
        else if (m_changingOperator)
            enabled = IsBinaryOperator(key);
        else if (m_changingNumber)
            enabled = IsDigit(key) || key == Exponent || key == DecimalPoint || key == ChangeSignKey
                      || key == ClearEntry || key == BackspaceKey || key == Equal;
        it.value()->setEnabled(enabled);
    }
    const bool hasLines = m_tape->Count() > 0;
    const bool pasteable = m_clipboardPasteable;
    // The value -1 stands for no usable line and switches off the three line commands below. The
    // tests with && stop there, so Line is not called with a negative index.
    const int line = changing ? -1 : EditableLine();
    m_commands.value(Command::NewTape)->setEnabled(!changing);
    m_commands.value(Command::Open)->setEnabled(!changing);
    m_commands.value(Command::Save)->setEnabled(hasLines && !changing);
    m_commands.value(Command::Copy)->setEnabled(hasLines && !changing);
    m_commands.value(Command::Paste)->setEnabled(pasteable && !changing);
    // Stays enabled during a change, unlike Convert, since opening the options enters no keys. It
    // is off while the options window exists, so there is one at most.
    m_commands.value(Command::ConvertOptions)->setEnabled(conversions && !m_convForm);
    m_commands.value(Command::Convert)->setEnabled(conversions && !changing);
    m_commands.value(Command::RollBack)->setEnabled(line >= 0);
    m_commands.value(Command::ChangeNumber)->setEnabled(line >= 0 && Editable(m_tape->Line(line).State));
    m_commands.value(Command::ChangeOperator)
        ->setEnabled(line >= 0 && IsBinaryOperator(m_tape->Line(line).LineOperator));
    // Undo needs saved keys, which are there after a roll back, an accepted change or a new tape,
    // until the next key is entered.
    m_commands.value(Command::Undo)->setEnabled(!changing && !m_savedCodes.isEmpty());
    m_commands.value(Command::ClearSelection)->setEnabled(!changing);
}

// ---------------------------------------------------------------------------
// Tape files

void TMainTapeCalculatorForm::LoadTapeFile(const QString &fileName)
{
    // The file is read and decoded before the current tape is touched, so an exception up to that
    // point leaves the tape as it was.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw core::Exception(strings::CannotReadTape().arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArray keyLog = tapetransfer::TapeFileKeyLog(file.readAll());
    // NewTape does nothing while a change is under way, so the change is ended first; otherwise
    // the keys of the file would be added to the old tape.
    if (m_changingNumber || m_changingOperator)
        LeaveChangeMode();
    NewTape();
    // NewTape has just saved the old keys for Undo. Dropping them means that opening a file cannot
    // be undone, even if the file holds no keys.
    m_savedCodes.clear();
    // The file holds keys rather than results, and pressing them again builds the lines, the state
    // and the log. New lines are not selected one by one; the last is selected after the loop.
    for (char code : keyLog)
        PressInput(static_cast<quint8>(code), false);
    SelectLine(m_tape->Count() - 1);
    m_skipNextKey = true;
    UpdateActions();
}

void TMainTapeCalculatorForm::SaveTapeFile(const QString &fileName) const
{
    // Writes the key log, the form LoadTapeFile reads. QSaveFile writes to a temporary file and
    // replaces the old one at commit, so after a failure the old file is still there.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(tapetransfer::TapeFileBytes(m_keyLog)) < 0 || !file.commit())
        throw core::Exception(strings::CannotWriteTape().arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

void TMainTapeCalculatorForm::SaveTapeText(const QString &fileName) const
{
    // Writes the lines as they read on the tape, in UTF-8, instead of the keys. The range assumes
    // at least one line, which SaveTapeDialog checks beforehand.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_tape->TapeText(0, m_tape->Count() - 1).toUtf8()) < 0
        || !file.commit())
        throw core::Exception(strings::CannotWriteTape().arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

void TMainTapeCalculatorForm::OpenTapeDialog()
{
    if (m_changingNumber || m_changingOperator)
        return;
    QFileDialog dialog(this, strings::OpenTitle(), m_tapeFolder, strings::TapeFilter());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!m_openFileName.isEmpty())
        dialog.selectFile(m_openFileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    try {
        LoadTapeFile(fileName);
    } catch (const core::Exception &error) {
        tapecalcmessages::Show(this, tapecalcmessages::Kind::Error, error.message());
        return;
    }
    // Names and folder are remembered after a successful load. m_saveFileName in particular has to
    // wait, since NewTape clears it during loading.
    m_openFileName = fileName;
    m_tapeFolder = QFileInfo(fileName).absolutePath();
    m_saveFileName = fileName;
}

void TMainTapeCalculatorForm::SaveTapeDialog()
{
    if (m_tape->Count() == 0 || m_changingNumber || m_changingOperator)
        return;
    QFileDialog dialog(this, strings::SaveTitle(), m_tapeFolder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({strings::TapeFilter(), strings::TextFilter()});
    dialog.setDefaultSuffix(strings::TapeExtension());
    // The suffix given to a name typed without one follows the chosen filter, which the user can
    // switch while the dialog is open.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        dialog.setDefaultSuffix(filter == strings::TextFilter() ? strings::TextExtension() : strings::TapeExtension());
    });
    if (!m_saveFileName.isEmpty())
        dialog.selectFile(m_saveFileName);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Set after cancelling too: the key that closed the dialog may still be held down and repeat
    // into this window.
    m_skipNextKey = true;
    if (!accepted)
        return;
    const bool text = dialog.selectedNameFilter() == strings::TextFilter();
    const QString extension = text ? strings::TextExtension() : strings::TapeExtension();
    QString fileName = dialog.selectedFiles().constFirst();
    const QFileInfo chosen(fileName);
    // With the tape filter chosen, a name such as sums.doc becomes sums with the tape extension.
    // Upper and lower case make no difference, so a fitting extension in capitals is kept.
    if (chosen.suffix().compare(extension, Qt::CaseInsensitive) != 0) {
        // The filter decides the kind of file; its extension follows, and a
        // file that only now turns out to exist is not overwritten unasked.
        fileName = chosen.absolutePath() + u'/' + chosen.completeBaseName() + u'.' + extension;
        if (QFileInfo::exists(fileName)
            && QMessageBox::question(this, strings::SaveTitle(),
                                     QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                         .arg(QFileInfo(fileName).fileName()))
                   != QMessageBox::Yes)
            return;
    }
    try {
        if (text) {
            SaveTapeText(fileName);
        } else {
            SaveTapeFile(fileName);
            // Saving a tape also makes it the file and folder offered for opening. Saving text
            // changes just the name offered for the next save.
            m_openFileName = fileName;
            m_tapeFolder = QFileInfo(fileName).absolutePath();
        }
        m_saveFileName = fileName;
    } catch (const core::Exception &error) {
        tapecalcmessages::Show(this, tapecalcmessages::Kind::Error, error.message());
    }
}

// ---------------------------------------------------------------------------
// Tape editing

int TMainTapeCalculatorForm::EditableLine() const
{
    // Returns the row of the one line that may be rolled back or changed, or -1. There must be a
    // current line, no more than one index selected, and the last line is excluded: with 5 lines,
    // rows 0 to 3 qualify and row 4 does not.
    QItemSelectionModel *selection = m_tape->SelectionModel();
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid() || current.row() >= m_tape->Count() - 1)
        return -1;
    if (selection->selectedIndexes().size() > 1)
        return -1;
    return current.row();
}

void TMainTapeCalculatorForm::SelectLine(int index)
{
    // Indexes out of range are ignored, so callers can pass Count() - 1 for an empty tape, or the
    // line before the first one, without checking.
    if (index >= 0 && index < m_tape->Count())
        m_tape->SelectOnly(index);
}

void TMainTapeCalculatorForm::CutKeyLog(int index)
{
    // The index is the number of keys to keep. With 6 keys and index 2, keys 0 and 1 stay in the
    // log and the other four become the saved keys, to be replayed by a change or by Undo.
    // Clamping keeps mid and truncate within the log.
    index = std::clamp<int>(index, 0, m_keyLog.size());
    m_savedCodes = m_keyLog.mid(index);
    m_keyLog.truncate(index);
}

// Removes the changed line and those after it; callers set m_changedLine first, and a negative
// value counts as 0.
void TMainTapeCalculatorForm::TruncateTape() { m_tape->DeleteFrom(std::max(m_changedLine, 0)); }

void TMainTapeCalculatorForm::RestoreLineState(bool skipOperatorKeys)
{
    const int line = EditableLine();
    if (line < 0)
        return;
    // Prepares a change: the live state and the undo state both become the state stored with the
    // line, and m_undoPoint its position in the key log. The log itself is not cut here; the
    // callers do that.
    m_changedLine = line;
    m_live = m_tape->Line(line);
    m_undo = m_live;
    ShowDisplay(m_live.DisplayText);
    m_undoPoint = m_live.KeyLogIndex;
    // Moves on to the last of several operator keys in a row. For the keys 1 2 + * 3 and a line
    // with KeyLogIndex 1, m_undoPoint goes from 1 to 3, so the cut puts * first among the saved
    // keys.
    if (skipOperatorKeys)
        while (m_undoPoint + 1 < m_keyLog.size() && IsBinaryOperator(static_cast<quint8>(m_keyLog.at(m_undoPoint + 1))))
            ++m_undoPoint;
}

TCalcState TMainTapeCalculatorForm::ReplayedState(int count) const
{
    // Works out the state after the first count keys by replaying them from the start on a tape
    // and log of its own, so the real tape, log and live state are untouched. A count of 0 gives
    // the state of a new calculator.
    TTapeList scratch;
    TCalcState state;
    QByteArray log;
    for (int i = 0; i < count && i < m_keyLog.size(); ++i) {
        bool refused = false;
        bool error = false;
        QString text;
        ProcessInput(static_cast<quint8>(m_keyLog.at(i)), state, refused, text, false, log, scratch, error);
        // The same rule as in PressInput, so the local log grows as the real one did and the
        // positions ProcessInput sees agree.
        if (!refused || state.State == ErrorState)
            log.append(m_keyLog.at(i));
    }
    // The text of the error is kept by the tape, and the scratch tape ends with this method, so
    // the text is carried out in the state.
    if (state.State == ErrorState)
        state.DisplayText = scratch.LastErrorText();
    return state;
}

void TMainTapeCalculatorForm::RollBack()
{
    if (m_changingNumber || m_changingOperator)
        return;
    int line = EditableLine();
    if (line < 0)
        return;
    // The lines one key made go together (a number with its total, a line
    // with its error line), so the tape stays what its key log makes.
    const int keyLogIndex = m_tape->Line(line).KeyLogIndex;
    while (line > 0 && m_tape->Line(line - 1).KeyLogIndex == keyLogIndex)
        --line;
    m_changedLine = line;
    // KeyLogIndex points at the last key before the one that made the line, so one more is the
    // number of keys to keep: 7 keeps 8 keys. The key that made the line goes to the saved keys,
    // from where Undo can bring it back.
    m_undoPoint = std::max(keyLogIndex + 1, 0);
    CutKeyLog(m_undoPoint);
    // Total, clear and error lines hold the state after their key; the
    // state before it is the one the kept keys make.
    m_live = ReplayedState(m_undoPoint);
    m_undo = m_live;
    TruncateTape();
    const bool error = m_live.State == ErrorState;
    // The last error text held by the tape may come from a line that was just removed, so it is
    // replaced by the one belonging to the restored state.
    if (error)
        m_tape->SetLastErrorText(m_live.DisplayText);
    ShowDisplay(m_live.DisplayText);
    SetDisplayColour(error ? DisplayError : m_normalColour);
    SelectLine(m_changedLine - 1);
    UpdateMemoryIndicator();
    MarkPendingOperator(m_live.PendingOperator);
    UpdateLed();
    UpdateActions();
}

void TMainTapeCalculatorForm::EnterChangeMode(const QString &caption, const QColor &colour)
{
    setWindowTitle(caption);
    // By becoming the normal colour, the colour of the mode also returns after the flash of a
    // refused key.
    m_normalColour = colour;
    SetDisplayColour(colour);
    // The tape window is switched off until LeaveChangeMode, as the change relies on m_changedLine
    // staying the right line.
    m_tapeForm->SetTapeEnabled(false);
}

void TMainTapeCalculatorForm::LeaveChangeMode()
{
    // Clears both flags and restores the equals key whichever change was going on. Saved keys and
    // undo state are left alone, because the callers still need them for the replay or for Undo.
    m_changingNumber = false;
    m_changingOperator = false;
    QAction *equal = m_keyActions.value(Equal);
    equal->setText(QStringLiteral("="));
    SetHint(equal, strings::HintEqual());
    setWindowTitle(strings::CalculatorCaption());
    m_normalColour = DisplayNormal;
    SetDisplayColour(m_normalColour);
    m_tapeForm->SetTapeEnabled(true);
}

void TMainTapeCalculatorForm::ChangeNumber()
{
    if (m_changingNumber || m_changingOperator)
        return;
    const int line = EditableLine();
    if (line < 0 || !Editable(m_tape->Line(line).State))
        return;
    RestoreLineState(false);
    // With KeyLogIndex 1, keys 0 and 1 stay, and the keys from 2 on, beginning with the one that
    // ended the number, are saved. What the user types now is added after the kept keys.
    CutKeyLog(m_undoPoint + 1);
    // The undo state is the line's state, which the kept keys make; Undo
    // shortens the log to them.
    m_undoPoint += 1;
    m_changingNumber = true;
    QAction *equal = m_keyActions.value(Equal);
    equal->setText(strings::OkCaption());
    SetHint(equal, strings::AcceptChangeHint());
    EnterChangeMode(strings::ChangeNumberCaption(), DisplayChangeNumber);
    UpdateMemoryIndicator();
    MarkPendingOperator(m_live.PendingOperator);
    UpdateLed();
    UpdateActions();
}

void TMainTapeCalculatorForm::AcceptNumberChange()
{
    if (!m_changingNumber)
        return;
    // The mode has to end first, because Undo returns at once while a change is under way and is
    // needed below if the replay fails.
    LeaveChangeMode();
    TruncateTape();
    // Takes the keys after the old number and presses them on top of the new one. For 1 2 + 3 =
    // with 12 changed to 7 by clearing the entry, the log becomes 1 2 CE 7 and then + 3 =. If that
    // leads to an error, Undo cuts back to 1 2 and replays the original keys.
    if (!ReplayKeyLog(false)) {
        tapecalcmessages::Show(this, tapecalcmessages::Kind::Information, strings::ChangeNumberFailed());
        Undo();
    }
    UpdateLed();
    UpdateActions();
}

void TMainTapeCalculatorForm::ChangeOperator()
{
    if (m_changingNumber || m_changingOperator)
        return;
    const int line = EditableLine();
    if (line < 0 || !IsBinaryOperator(m_tape->Line(line).LineOperator))
        return;
    // The key after KeyLogIndex made the line. It may lie beyond the end of the log or not be an
    // operator, hence both tests before anything is altered.
    const int operatorKey = m_tape->Line(line).KeyLogIndex + 1;
    if (operatorKey >= m_keyLog.size() || !IsBinaryOperator(static_cast<quint8>(m_keyLog.at(operatorKey))))
        return; // the operator came from no key of its own
    RestoreLineState(true);
    CutKeyLog(m_undoPoint);
    m_changingOperator = true;
    EnterChangeMode(strings::ChangeOperatorCaption(), DisplayChangeOperator);
    // At least one key has been saved here: the test above found an operator in the log, and
    // RestoreLineState stops on the last one of the run.
    MarkPendingOperator(static_cast<quint8>(m_savedCodes.at(0)));
    UpdateMemoryIndicator();
    UpdateLed();
    UpdateActions();
}

void TMainTapeCalculatorForm::ChangeOperatorTo(int code)
{
    if (!m_changingOperator || !IsBinaryOperator(code) || m_savedCodes.isEmpty())
        return;
    // As in AcceptNumberChange, the mode ends before the replay so that Undo can work if the
    // replay fails.
    LeaveChangeMode();
    TruncateTape();
    const char old = m_savedCodes.at(0);
    // The new operator stands in for the old one during the replay alone. Putting the old one back
    // straight afterwards lets Undo, both below and later from the menu, restore the original
    // operator.
    m_savedCodes[0] = char(code);
    const bool replayed = ReplayKeyLog(false);
    m_savedCodes[0] = old;
    if (replayed) {
        MarkPendingOperator(m_live.PendingOperator);
    } else {
        tapecalcmessages::Show(this, tapecalcmessages::Kind::Information, strings::ChangeOperatorFailed());
        Undo();
    }
    UpdateActions();
}

bool TMainTapeCalculatorForm::ReplayKeyLog(bool goOn)
{
    // Presses the saved keys on the live state and logs them, leaving m_savedCodes as it is for a
    // later Undo. Without goOn it stops at the first error and returns false, leaving a half-built
    // tape for the caller to undo.
    bool completed = true;
    for (char code : std::as_const(m_savedCodes)) {
        bool refused = false;
        bool error = false;
        QString text;
        ProcessInput(static_cast<quint8>(code), m_live, refused, text, false, m_keyLog, *m_tape, error);
        ShowDisplay(text);
        // Same rule as in PressInput: refused keys are left out unless the calculator is in the
        // error state.
        if (!refused || m_live.State == ErrorState)
            m_keyLog.append(code);
        if (error && !goOn) {
            completed = false;
            break;
        }
    }
    SetDisplayColour(m_live.State == ErrorState ? DisplayError : m_normalColour);
    UpdateMemoryIndicator();
    // The replay can make fewer lines than there were, so the selection is limited to the last
    // line.
    SelectLine(std::min(m_changedLine, m_tape->Count() - 1));
    UpdateLed();
    return completed;
}

void TMainTapeCalculatorForm::Undo()
{
    if (m_changingNumber || m_changingOperator || m_savedCodes.isEmpty())
        return;
    // Goes back to the state and log length from before the change, dropping keys typed during it,
    // and then replays the original keys.
    m_live = m_undo;
    TruncateTape();
    m_keyLog.truncate(std::max(m_undoPoint, 0));
    // Goes on after errors, since the original keys may have contained one, such as a division by
    // zero, and the lines after it have to come back as well.
    ReplayKeyLog(true);
    // Cleared after the replay has used them. This leaves nothing for a second Undo, so it goes
    // back one step.
    m_savedCodes.clear();
    MarkPendingOperator(m_live.PendingOperator);
    UpdateActions();
}

void TMainTapeCalculatorForm::NewTape()
{
    if (m_changingNumber || m_changingOperator)
        return;
    m_flashTimer.stop();
    m_live.Clear();
    // Clearing the state is not relied on for the memory, which is set to 0 here. The copy for
    // Undo is taken afterwards, so replayed memory keys start from an empty memory.
    m_live.Memory = 0;
    m_undo = m_live;
    SetDisplayColour(m_normalColour);
    m_saveFileName.clear();
    // With 5 lines this is 4, the line ReplayKeyLog selects once Undo has brought them back.
    m_changedLine = m_tape->Count() - 1;
    // Undo brings the old tape back by replaying its keys on a new calculator.
    m_savedCodes = m_keyLog;
    m_undoPoint = 0;
    ShowDisplay(m_live.DisplayText);
    UpdateMemoryIndicator();
    MarkPendingOperator(NoOperator);
    m_tapeForm->ClearTape();
    // Cleared after m_savedCodes has taken its copy above; the other way round there would be
    // nothing to undo.
    m_keyLog.clear();
    UpdateLed();
    UpdateActions();
}

// ---------------------------------------------------------------------------
// Clipboard

void TMainTapeCalculatorForm::CopySelection()
{
    if (m_changingNumber || m_changingOperator)
        return;
    int first = 0;
    int last = 0;
    if (!m_tapeForm->GetSelectedLines(first, last))
        return;
    // Offers two forms: plain text for other programs and the private format, made with the key
    // log, which PasteData prefers. The clipboard takes ownership of the object, so it is not
    // deleted here.
    auto *data = new QMimeData;
    data->setText(m_tape->TapeText(first, last));
    data->setData(tapetransfer::PrivateMimeType(), tapetransfer::PrivateClipboardBytes(*m_tape, m_keyLog, first, last));
    QGuiApplication::clipboard()->setMimeData(data);
}

void TMainTapeCalculatorForm::CopyResult() { QGuiApplication::clipboard()->setText(DisplayText()); }

void TMainTapeCalculatorForm::Paste()
{
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData())
        PasteData(*data);
}

void TMainTapeCalculatorForm::PasteData(const QMimeData &data)
{
    if (m_changingNumber || m_changingOperator)
        return;
    QByteArray codes;
    // The private format comes first because it yields key codes without interpreting text. Text
    // is first filtered by the paste options and the separators in use; with neither format
    // present there are no codes to press.
    if (data.hasFormat(tapetransfer::PrivateMimeType()))
        codes = tapetransfer::PrivateClipboardCodes(data.data(tapetransfer::PrivateMimeType()));
    else if (data.hasText())
        codes = TextToInputCodes(tapetransfer::FilterPastedText(data.text(), m_pasteWhere, m_pasteWhat,
                                                                DecimalSeparator(), QLocale().groupSeparator()));
    // Pasted keys are entered like typed ones, so they are logged and clear the saved keys.
    // Selection waits until the last line is known.
    for (char code : std::as_const(codes))
        PressInput(static_cast<quint8>(code), false);
    SelectLine(m_tape->Count() - 1);
}

// ---------------------------------------------------------------------------
// Conversion

void TMainTapeCalculatorForm::ApplyConversion(int special, int op, const QString &factor)
{
    // Works on a copy, so the options window can apply a conversion once without changing the one
    // behind the Convert button.
    TConversion conversion = m_conversion;
    conversion.Special = special;
    conversion.Operator = op;
    conversion.Factor = factor;
    // The keys to press depend on the state the calculator is in. No keys means nothing to
    // convert, and the tape stays as it is.
    const QByteArray codes = conversion.InputCodes(m_live.State);
    if (codes.isEmpty())
        return;
    // Leaves out the last key. With 4 codes, 0 to 2 are pressed without selecting their lines and
    // code 3 is pressed after the loop with selection on.
    for (qsizetype i = 0; i + 1 < codes.size(); ++i)
        PressInput(static_cast<quint8>(codes.at(i)), false);
    SelectLine(m_tape->Count() - 1);
    PressInput(static_cast<quint8>(codes.back()), true);
}

void TMainTapeCalculatorForm::Convert()
{
    // Repeats the conditions from UpdateActions, since the method can also be reached by a direct
    // call. The list is null until EnsureActivated has loaded it.
    if (!m_convertList || !m_convertList->Usable() || m_changingNumber || m_changingOperator)
        return;
    ApplyConversion(m_conversion.Special, m_conversion.Operator, m_conversion.Factor);
}

void TMainTapeCalculatorForm::InvertConversion()
{
    m_conversion.Invert();
    UpdateConvertHint();
}

void TMainTapeCalculatorForm::ApplyConvertOptions(const TConversion &conversion)
{
    m_conversion = conversion;
    UpdateConvertHint();
}

void TMainTapeCalculatorForm::ShowConvertOptions()
{
    if (!m_convertList || !m_convertList->Usable() || m_convForm)
        return;
    // One options window at a time: m_convForm stays set until the window is destroyed, and
    // CloseConvertOptions then clears it and enables the command again.
    m_convForm = new TConvForm(this);
    m_convForm->Setup(*m_convertList, m_conversion.Category, m_conversion.To, m_conversion.From);
    connect(m_convForm, &TConvForm::ConversionChosen, this, &TMainTapeCalculatorForm::ApplyConvertOptions);
    // Apply converts the current number once and leaves m_conversion alone, whereas
    // ConversionChosen replaces it.
    connect(m_convForm, &TConvForm::ConversionApplied, this, [this](const TConversion &conversion) {
        ApplyConversion(conversion.Special, conversion.Operator, conversion.Factor);
    });
    connect(m_convForm, &QObject::destroyed, this, &TMainTapeCalculatorForm::CloseConvertOptions);
    m_convForm->show();
    UpdateActions();
}

void TMainTapeCalculatorForm::CloseConvertOptions()
{
    m_convForm = nullptr;
    UpdateActions();
}

// ---------------------------------------------------------------------------
// Options

void TMainTapeCalculatorForm::SetDisplayModeCommand(int mode)
{
    SetDisplayMode(mode);
    // Asks for the mode in force instead of using the argument, so the check mark agrees with what
    // SetDisplayMode made of it.
    m_modeActions[DisplayMode()]->setChecked(true);
    m_tape->Redraw();
    // A typed entry keeps its text; a shown result is shown again.
    if (m_live.State == OperatorPending || m_live.State == AfterTotal || m_live.State == ResultShown) {
        // Setting the same value again makes its text anew in the new format.
        m_live.SetValue(m_live.Value);
        ShowDisplay(m_live.DisplayText);
    }
    UpdateMemoryIndicator();
}

void TMainTapeCalculatorForm::PasteOptionsDialog()
{
    TOptForm options(this);
    options.SetOptions(m_pasteWhere, m_pasteWhat);
    if (options.exec() == QDialog::Accepted) {
        int where = 0;
        int what = 0;
        options.GetOptions(where, what);
        SetPasteOptions(where, what);
    }
    // Set for cancelling too, as the key that closed the dialog may still be down.
    m_skipNextKey = true;
}

void TMainTapeCalculatorForm::SetTapeVisible(bool visible)
{
    m_tapeVisible = visible;
    // Needed when the call does not come from the menu, as when the tape window is closed.
    // setChecked emits no triggered, so this does not call itself.
    m_commands.value(Command::TapeVisible)->setChecked(visible);
    // If the calculator is not on screen, the wish is just noted; showEvent then shows the tape
    // window along with it.
    if (visible && isVisible())
        m_tapeForm->show();
    else if (!visible)
        m_tapeForm->hide();
}

void TMainTapeCalculatorForm::ChooseTapeFont()
{
    bool chosen = false;
    QFont font = QFontDialog::getFont(&chosen, m_tapeForm->TapeFont(), this, strings::TapeFontHint(),
                                      QFontDialog::ScalableFonts | QFontDialog::NonScalableFonts);
    if (!chosen)
        return;
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // A font measured in pixels reports a point size of -1 and gets 8. Other sizes are limited to
    // 8 to 16, so 20 becomes 16.
    font.setPointSize(std::clamp(font.pointSize() > 0 ? font.pointSize() : 8, 8, 16));
    m_tapeForm->SetTapeFont(font);
}

void TMainTapeCalculatorForm::UseDefaultTapeFont() { m_tapeForm->SetTapeFont(m_tapeForm->DefaultTapeFont()); }

void TMainTapeCalculatorForm::ShowHelp(int context)
{
    // The window in front decides the topic: with the options or tape window active, its own topic
    // replaces the one passed in.
    if (m_convForm && m_convForm->isActiveWindow())
        context = tapecalchelp::ConvertOptions;
    else if (m_tapeForm->isActiveWindow())
        context = tapecalchelp::TapeWindow;
    tapecalchelp::ShowHelp(context);
}

// ---------------------------------------------------------------------------
// Key-log view

QString TMainTapeCalculatorForm::KeyLogText() const
{
    QStringList lines;
    for (int i = 0; i < m_keyLog.size(); ++i) {
        // One text line per key: position with at least two decimal digits and code with two in
        // hexadecimal, so a code of 12 reads 0c. Tape rows whose KeyLogIndex is this position are
        // added, which shows where each of them is anchored in the log.
        QString line = strings::KeyLogLine()
                           .arg(i, 2, 10, QChar(u'0'))
                           .arg(static_cast<quint8>(m_keyLog.at(i)), 2, 16, QChar(u'0'));
        for (int row = 0; row < m_tape->Count(); ++row)
            if (m_tape->Line(row).KeyLogIndex == i)
                line += strings::KeyLogTape().arg(row);
        lines.append(line);
    }
    return lines.join(u'\n');
}

void TMainTapeCalculatorForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    QMainWindow::mouseDoubleClickEvent(event);
    tapecalcmessages::Show(this, tapecalcmessages::Kind::Information, KeyLogText());
}
