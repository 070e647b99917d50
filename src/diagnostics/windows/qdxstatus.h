#pragma once

#include "diagnostics/lockkeys.h"
#include "diagnostics/memorystatus.h"

#include <QDateTime>
#include <QFrame>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QTimer;

// A self-refreshing status panel for the bottom of a window: a caption on
// the left and, on the right, the date and time, a free-memory gauge and the
// Caps Lock, Num Lock and Insert states. Every 500 ms it reads them again;
// panel widths are worked out again only after a Show... setter or a font
// change (the layout-dirty flag), at the next refresh.
class TqdxStatus : public QFrame {
    Q_OBJECT
public:
    explicit TqdxStatus(QWidget *parent = nullptr);
    ~TqdxStatus() override;

    bool ShowDate() const { return m_showDate; }
    void SetShowDate(bool show);
    bool ShowTime() const { return m_showTime; }
    void SetShowTime(bool show);
    bool ShowKeys() const { return m_showKeys; }
    void SetShowKeys(bool show);
    bool ShowResources() const { return m_showResources; }
    void SetShowResources(bool show);

    // Setting writes " " + the text into the caption panel; reading returns
    // the panel's text.
    QString Caption() const;
    void SetCaption(const QString &text);

    // What the panel reads; the machine's by default. Tests put their own.
    struct Sources {
        std::function<QDateTime()> Now;
        std::function<std::optional<diagnostics::MemoryStatus>()> Memory;
        std::function<diagnostics::LockKeys()> Keys;
    };
    void SetSources(Sources sources);

    // The refresh the timer runs.
    void UpdateStatus();
    bool LayoutDirty() const { return m_layoutDirty; }

    // The date and time text for the Show... settings: the program's short
    // date format and the locale's time with seconds.
    static QString DateTimeText(const QDateTime &now, bool showDate, bool showTime);

    QLabel *Panel_DateTime = nullptr;
    QFrame *Panel_Resources = nullptr;
    QProgressBar *Gauge_Resources = nullptr;
    QLabel *Panel_Caps = nullptr;
    QLabel *Panel_Num = nullptr;
    QLabel *Panel_Insert = nullptr;
    QLabel *Panel_Caption = nullptr;
    QTimer *Timer_Refresh = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int textWidth(const QString &text) const;
    void setPanelWidth(QWidget *panel, int textWidth);

    bool m_showDate = true;
    bool m_showTime = true;
    bool m_showKeys = true;
    bool m_showResources = true;
    bool m_layoutDirty = true;
    bool m_gaugeLow = false;   // the gauge shows red
    Sources m_sources;
};
