#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About window: title, version, legal notice, build date and time, the
// product page, and the hidden words typed with Alt held: "KWERP" shows or
// hides the debug window, "JOLK7" answers with a message. It sees every key
// before its controls do.
class TForm_About : public QDialog {
    Q_OBJECT
public:
    explicit TForm_About(QWidget *parent = nullptr);
    ~TForm_About() override;

    static void Execute(QWidget *owner);

    void FormCreate();
    void SetBackgroundBitMap();
    void CreateHiddenKeyButtons(const QString &word);
    // Advances `counter` (1-based) through `word` by one key; true when the
    // word was completed (the counter is then back at 1).
    static bool MatchHiddenWord(int key, const QString &word, int &counter);
    void oxLabel_WebPageClick();

    // What the window does on the two words; the debug word toggles the
    // debug window, the test word shows a plain message.
    void DebugWordTyped();
    void TestWordTyped();

    int DebugCounter() const { return m_debugCounter; }
    int TestCounter() const { return m_testCounter; }

    QLabel *ProgramPicture = nullptr;
    QLabel *oxLabel_FullAppName = nullptr;
    QLabel *DemoLabel = nullptr;
    QLabel *Version = nullptr;
    QLabel *Copyright = nullptr;
    QLabel *Comments = nullptr;
    QLabel *Label_BuildDate = nullptr;
    QLabel *Label_BuildTime = nullptr;
    QLabel *oxLabel_WebPage = nullptr;
    QPushButton *OKButton = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_productPage;
    int m_debugCounter = 1;
    int m_testCounter = 1;
};
