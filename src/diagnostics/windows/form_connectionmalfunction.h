#pragma once

#include "global/screencodescope.h"

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TqdxStatus;

// Explains that the database cannot be reached and shows the lines the
// data-store decision collected: the briefcase side under "Demonstration
// Version", the server side under "Production Version". Shown modally; Close
// (or Escape) rejects. While it exists the window code is 9927.
class TForm_ConnectionMalfunction : public QDialog {
    Q_OBJECT
public:
    // `connectionMessages`: the decision's lines, in their order.
    explicit TForm_ConnectionMalfunction(const QStringList &connectionMessages, QWidget *parent = nullptr);
    ~TForm_ConnectionMalfunction() override;

    // Fills the two pages: a line whose first six characters, upper-cased,
    // are "SERVER" goes to Memo_Prod, every other line to Memo_Demo, in
    // list order.
    void FormCreate(const QStringList &connectionMessages);
    void FormDestroy();
    void BitBtn_ClearDebugWindowClick();

    static bool IsServerLine(const QString &line);

    QPlainTextEdit *Memo1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QPlainTextEdit *Memo_Demo = nullptr;
    QPlainTextEdit *Memo_Prod = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *BitBtn_ClearDebugWindow = nullptr;
    TqdxStatus *qdxStatus1 = nullptr;

signals:
    // HelpBtn was pressed: help for this screen is wanted.
    void HelpRequested();

private:
    ScreenCodeScope m_screenCode;
};
