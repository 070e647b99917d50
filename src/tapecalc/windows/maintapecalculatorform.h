#pragma once

#include "tapecalc/calcstate.h"
#include "tapecalc/conversion.h"
#include "tapecalc/windows/convform.h"

#include <QByteArray>
#include <QColor>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMimeData;
class QToolButton;
class TCalculatorDisplay;
class TConvertList;
class TTapeForm;
class TTapeList;

namespace ini {
class IniFile;
}

// The tape calculator: a modeless window with its keypad, display and
// menus, the companion tape window, and the key log that is the document.
// Every key, button, pasted code, file byte and replayed code goes through
// PressInput. Invariant outside the change modes: replaying the key log on
// a new calculator (memory 0) rebuilds the tape and the live state, so
// saving and reloading a tape gives the same lines and display.
class TMainTapeCalculatorForm : public QMainWindow {
    Q_OBJECT
public:
    using Extended = tc_consts::Extended;

    // The menu commands.
    enum class Command {
        NewTape, Open, Save, Exit, Copy, Paste, CopyResult, PasteOptions, ConvertOptions, InvertConversion,
        Convert, TapeVisible, TapeFont, DefaultFont, RollBack, ChangeNumber, ChangeOperator, Undo, ClearSelection,
        Help
    };

    // Reads its settings from TapeCalculatorSettingsFile() and makes the
    // tape window; the conversions are loaded at the first showing.
    explicit TMainTapeCalculatorForm(QWidget *parent = nullptr);
    ~TMainTapeCalculatorForm() override;

    // The entry for every code: runs it through the engine, shows the
    // result, logs an accepted code, flashes the display for a refused one.
    void PressInput(quint8 code, bool selectNewLines);
    static QString FormatDisplayNumber(Extended value);
    static QByteArray TextToInputCodes(const QString &text);

    // Replaces the tape with the one in the file; raises core::Exception
    // with the reason, leaving the current tape as it was, when the file
    // cannot be read or is no tape file of this version.
    void LoadTapeFile(const QString &fileName);
    // Raise core::Exception when the file cannot be written.
    void SaveTapeFile(const QString &fileName) const;
    void SaveTapeText(const QString &fileName) const;

    // Tape editing steps.
    void CutKeyLog(int index);
    bool ReplayKeyLog(bool goOn);
    void RestoreLineState(bool skipOperatorKeys);
    void TruncateTape();
    void MarkPendingOperator(int code);
    void UpdateLed();
    void UpdateMemoryIndicator();

    // Tape editing commands; each does nothing where its command is disabled.
    void NewTape();
    void RollBack();
    void ChangeNumber();
    void AcceptNumberChange();
    void ChangeOperator();
    void ChangeOperatorTo(int code);
    void Undo();

    // The clipboard.
    void CopySelection();
    void CopyResult();
    void Paste();
    void PasteData(const QMimeData &data);

    // Conversion.
    void ApplyConversion(int special, int op, const QString &factor);
    void Convert();
    void InvertConversion();
    void ApplyConvertOptions(const TConversion &conversion);
    void CloseConvertOptions();
    void ShowConvertOptions();

    // Options.
    void SetDisplayModeCommand(int mode);
    void SetPasteOptions(int where, int what);
    int PasteWhere() const { return m_pasteWhere; }
    int PasteWhat() const { return m_pasteWhat; }
    void SetTapeVisible(bool visible);

    // A key as the keyboard map takes it (also the tape window's keys).
    void HandleKeyPress(QKeyEvent *event);
    void HandleKeyRelease(QKeyEvent *event);
    // A button or key of the keypad: the input code, or tapekeymap::ConvertKey.
    void ExecuteKey(int key);

    // The conversion list is loaded, key handling starts and a tape named on
    // the command line is opened; once, at the first showing.
    void EnsureActivated();
    // Writes placement, [Settings], [Conversion] and the tape window's
    // placement and font to the settings file; raises ini::IniError.
    void SaveSettings();
    // The key log as the key-log view lists it.
    QString KeyLogText() const;

    QString DisplayText() const;
    QColor DisplayColour() const;
    QString LedHint() const;
    bool LedEditable() const { return m_ledEditable; }
    QString MemoryHint() const;
    const QByteArray &KeyLog() const { return m_keyLog; }
    const QByteArray &SavedCodes() const { return m_savedCodes; }
    const TCalcState &LiveState() const { return m_live; }
    TTapeList &Tape() const { return *m_tape; }
    TTapeForm *TapeForm() const { return m_tapeForm; }
    TConvForm *ConvForm() const { return m_convForm; }
    const TConversion &Conversion() const { return m_conversion; }
    const TConvertList *ConvertList() const { return m_convertList.get(); }
    bool ChangingNumber() const { return m_changingNumber; }
    bool ChangingOperator() const { return m_changingOperator; }
    QAction *CommandAction(Command command) const { return m_commands.value(command); }
    QAction *KeyAction(int key) const { return m_keyActions.value(key); }
    QToolButton *KeyButton(int key) const { return m_keyButtons.value(key); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void CreateActions();
    void CreateMenus();
    QWidget *CreateKeypad();
    QAction *AddKeyAction(int key, const QString &caption, const QString &hint);
    QAction *AddCommand(Command command, const QString &caption, const QString &hint,
                        const QList<QKeySequence> &shortcuts = {});
    void ReadSettings(const ini::IniFile &settings);
    void LoadConversions();
    void OpenCommandLineTape();
    void OpenTapeDialog();
    void SaveTapeDialog();
    void PasteOptionsDialog();
    void ChooseTapeFont();
    void UseDefaultTapeFont();
    void ShowHelp(int context);

    void ShowDisplay(const QString &text);
    void SetDisplayColour(const QColor &colour);
    void EndFlash();
    void UpdateActions();
    void ClipboardChanged();
    void UpdateConvertHint();
    void EnterChangeMode(const QString &caption, const QColor &colour);
    void LeaveChangeMode();
    // The line the editing commands act on: the current line when it is not
    // the last and at most one line is selected; -1 otherwise.
    int EditableLine() const;
    // The state of a new calculator after the first `count` logged keys.
    TCalcState ReplayedState(int count) const;
    void SelectLine(int index);

    // Calculator state.
    TCalcState m_live;
    TCalcState m_undo;
    TTapeList *m_tape = nullptr;
    QByteArray m_keyLog;
    QByteArray m_savedCodes;
    int m_undoPoint = 0;
    int m_changedLine = -1;
    int m_pasteWhere = 0;
    int m_pasteWhat = 0;
    TConversion m_conversion;
    std::unique_ptr<TConvertList> m_convertList;
    bool m_changingNumber = false;
    bool m_changingOperator = false;
    bool m_skipNextKey = false;
    int m_lastKey = 0;
    bool m_activated = false;
    bool m_ledEditable = true;
    bool m_tapeVisible = true;
    bool m_clipboardPasteable = false;
    QColor m_normalColour;
    QColor m_displayColour;
    QTimer m_flashTimer;

    // File dialogs.
    QString m_tapeFolder;
    QString m_openFileName;
    QString m_saveFileName;

    // Widgets.
    TCalculatorDisplay *m_display = nullptr;
    QLabel *m_led = nullptr;
    QLabel *m_memoryIndicator = nullptr;
    TTapeForm *m_tapeForm = nullptr;
    QPointer<TConvForm> m_convForm;
    QMap<int, QAction *> m_keyActions;
    QMap<int, QToolButton *> m_keyButtons;
    QMap<Command, QAction *> m_commands;
    QAction *m_modeActions[5] = {};
    QActionGroup *m_modeGroup = nullptr;
};
