#pragma once

#include <QDialog>

class QButtonGroup;

// "Paste options": where pasted text gets an operator (nowhere, after each
// number, after each line) and which one (+, *, -, /).
class TOptForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptForm(QWidget *parent = nullptr);

    void SetOptions(int where, int what);
    void GetOptions(int &where, int &what) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QButtonGroup *m_where;
    QButtonGroup *m_what;
};
