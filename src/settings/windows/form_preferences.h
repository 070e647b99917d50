#pragma once

#include "global/screencodescope.h"
#include "data/navigatorsetting.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFrame_ApplicationStatusBar;
class TPreferencesPage;

namespace widgets {
class DBNavigator;
}

// The Preferences window: a category tree on the left, one page at a time
// on the right, created when its leaf is chosen and freed when another
// node is, and one navigator and status bar acting on the page's edited
// dataset. Every row change is stored at once by the page's modules; a
// page with an unposted row cannot be left, and closing the window with
// one asks first.
class TForm_Preferences : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Preferences(QWidget *parent = nullptr);
    ~TForm_Preferences() override;

    // Creates the window, shows it modally with Form_Preferences pointing at
    // it and releases it afterwards, also when it fails.
    static void Execute(QWidget *owner);

    // The page of a tree path ("Pricing", "Price Level" gives
    // "Frame_PricePriceLevel"); empty for a root or an unknown leaf.
    static QString PageName(const QString &root, const QString &leaf);

    // Shows the page, creating it when it does not exist.
    void ShowFrame(const QString &pageName);
    // Closes the page's tables and frees it.
    void DisposeFrame(const QString &frameName);
    // Whether a page change (true) or closing the window (false) may happen
    // now; asks or warns when the page's row is unposted.
    bool ReturnBooleanEvaluate(bool pageChange);
    // Chooses the tree node of that path (a root when `leaf` is empty).
    bool SelectNode(const QString &root, const QString &leaf = QString());

    // "Frame_PricePriceLevel1" while that page shows; empty without a page.
    const QString &CurrentFrameName() const { return m_currentFrameName; }
    TPreferencesPage *CurrentFrame() const;

    // For the page's modules (through the page).
    void ApplyNavigator(const NavigatorSetting &setting);
    void ShowStatusText(const QString &text);

    QWidget *Panel_CategoryContainer = nullptr;
    QLabel *Panel_CategoryHeading = nullptr;
    QTreeWidget *fcTreeView1 = nullptr;
    QLabel *Panel_Heading = nullptr;
    QWidget *Panel1 = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *BitBtn_ClearDebugWindow = nullptr;
    QPushButton *CloseBtn = nullptr;
    widgets::DBNavigator *DBNavigator1 = nullptr;
    TFrame_ApplicationStatusBar *TFrame_ApplicationStatusBar1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *NotePad1 = nullptr;
    QAction *Calculator1 = nullptr;
    QAction *Calendar1 = nullptr;

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void BuildTree();
    void fcTreeView1Change(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void PlacePage(QWidget *page) const;
    void CentreNavigator();

    // First, so the code is set before anything else of the window exists
    // and put back after everything else is gone.
    ScreenCodeScope m_screenCode;
    QString m_currentFrameName;
    QPointer<TPreferencesPage> m_currentFrame;
    bool m_reverting = false;
    bool m_activated = false;
    bool m_closed = false;
};

// The Preferences window while it exists; nullptr otherwise.
extern TForm_Preferences *Form_Preferences;
