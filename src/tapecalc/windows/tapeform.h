#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>

class QToolBar;
class TMainTapeCalculatorForm;
class TTapeList;
class TTapeListView;

namespace ini {
class IniFile;
}

// The paper tape beside the calculator: the calculator's tape list with
// its selection, a tool bar for the editing commands and a pop-up menu. Its
// keys go to the calculator's keyboard map first.
class TTapeForm : public QWidget {
    Q_OBJECT
public:
    // A window owned by the calculator; its placement and font come from
    // `settings` (beside the calculator, 160 pixels wide, when there are no
    // settings or they hold no placement for it).
    TTapeForm(TMainTapeCalculatorForm *calculator, const ini::IniFile *settings);

    void ClearTape();
    QStringList GetTapeLines() const;
    // The selected block (every line when none is selected); false when the
    // selection is not one contiguous block or the tape is empty.
    bool GetSelectedLines(int &first, int &last) const;
    void SetTapeFont(const QFont &font);
    QFont TapeFont() const;
    // The window's own font, which "Default font" gives the tape.
    QFont DefaultTapeFont() const { return font(); }
    // The tape list can be used (false while the calculator changes a line).
    void SetTapeEnabled(bool enabled);

    TTapeListView *View() const { return m_view; }
    QToolBar *ToolBar() const { return m_toolBar; }
    void SaveSettings(ini::IniFile &settings) const;

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TMainTapeCalculatorForm *m_calculator;
    TTapeList *m_tape;
    TTapeListView *m_view = nullptr;
    QToolBar *m_toolBar = nullptr;
};
