#pragma once

#include <QFrame>

class QTimer;

namespace widgets {
class StatusBar;
}

// The status bar every entity window embeds at its bottom (20 pixels high,
// no size grip): "Panel_Status_MainText" (60 %, hints and the window's
// caption + " Information"), "Panel_Status_SecondaryText" (20 %, the
// dataset state), "Panel_Status_kbdOverWrite" (30 pixels, centred, "Ins"
// while the keyboard overwrites) and "Panel_Status_DateTime" (the rest,
// centred, date and time).
//
// The overwrite state is the program's own: the Insert key flips it in
// every window (the desktop keeps no such state).
class TFrame_ApplicationStatusBar : public QFrame {
    Q_OBJECT
public:
    explicit TFrame_ApplicationStatusBar(QWidget *parent = nullptr);
    ~TFrame_ApplicationStatusBar() override;

    widgets::StatusBar *fcStatusBar1 = nullptr;

    // The main panel's own text; a hint shows over it while it lasts.
    void SetMainText(const QString &text);
    QString MainText() const { return m_mainText; }
    // A warning that stands in the main panel, in red, instead of the main
    // text until it is set empty again (hints still show over it).
    void SetAlertText(const QString &text);
    QString AlertText() const { return m_alertText; }

    static bool OverwriteMode();
    static void SetOverwriteMode(bool overwrite);

    // Shows the key states and the date and time now (a timer does it every
    // second).
    void RefreshPanels();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString ShownMainText() const { return m_alertText.isEmpty() ? m_mainText : m_alertText; }

    QTimer *m_clock;
    QString m_mainText;
    QString m_alertText;
    QWidget *m_watchedWindow = nullptr;
};
