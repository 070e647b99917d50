#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextBrowser;
class QTimer;

// The notice shown at the first activation on the demonstration data: the
// installation's notice text, Continue, and a bouncing "For Evaluation Use
// Only" line.
class TForm_Demonstration : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Demonstration(QWidget *parent = nullptr);

    static void Execute(QWidget *owner);

    void FormCreate();

    QLabel *oxLabel1 = nullptr;
    QTextBrowser *RichEdit_Text = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLabel *oxMarquee1 = nullptr;

private:
    void step();

    QTimer *m_timer = nullptr;
    int m_direction = 1;
};
