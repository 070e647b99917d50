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

    static bool OverwriteMode();
    static void SetOverwriteMode(bool overwrite);

    // Shows the key states and the date and time now (a timer does it every
    // second).
    void RefreshPanels();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer *m_clock;
    QString m_mainText;
    QWidget *m_watchedWindow = nullptr;
};
