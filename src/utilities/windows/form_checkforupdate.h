#pragma once

#include <QDialog>
#include <QFrame>
#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;
class TUpdateCheck;

// One page of the update wizard. The six page classes share this layout:
// a heading (its first line from the page's text, %s the program's title),
// a gauge with "Progress" on the two download pages, and a footing.
class TFrame_CheckForUpdatePage : public QFrame {
    Q_OBJECT
public:
    TFrame_CheckForUpdatePage(const QString &heading, const QString &footing, bool gauge, QWidget *parent);

    QLabel *Heading = nullptr;
    QLabel *Label_Progress = nullptr;
    QProgressBar *oxGauge_Lookup = nullptr;
    QLabel *Footing = nullptr;
    // A failure of the page's download, shown in place of waiting.
    QLabel *Label_Failure = nullptr;
};

// The update check wizard: 0 introduction, 1 searching, 2 the result
// (update exists / no update), 3 downloading, 4 downloaded. A failed
// download stays on its page with Next disabled and says what went wrong;
// Cancel stops it and closes.
class TForm_CheckForUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TForm_CheckForUpdate(QWidget *parent = nullptr);
    ~TForm_CheckForUpdate() override;

    // Registers the six page classes for creation by name (once).
    static void RegisterFrameClasses();
    static void Execute(QWidget *owner);

    void SearchForUpdates();
    void RetrieveUpdates();
    void DetermineNeedToUpdate(bool updateExists);
    void DownloadComplete();
    void FrameController();
    void ShowFrame(const QString &name);
    void HideFrame(const QString &name);
    void oxButton_NextClick();
    void oxButton_CancelClick();

    int PageIndex() const { return m_pageIndex; }
    bool Finished() const { return m_finished; }
    TFrame_CheckForUpdatePage *CurrentFrame() const { return m_currentFrame; }
    TUpdateCheck &Check() { return *m_check; }

    QLabel *Image1 = nullptr;
    QFrame *Bevel_Container = nullptr;
    QPushButton *oxButton_Back = nullptr;
    QPushButton *oxButton_Next = nullptr;
    QPushButton *oxButton_Cancel = nullptr;
    QPushButton *oxButton_Help = nullptr;
    QPushButton *BitBtn_ClearDebugWindow = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void downloadFailed(const QString &message);

    TUpdateCheck *m_check = nullptr;
    int m_pageIndex = 0;
    bool m_finished = false;
    bool m_verified = false;
    QString m_failure;
    QString m_currentFrameName;
    QStringList m_frameList;
    TFrame_CheckForUpdatePage *m_currentFrame = nullptr;
    bool m_activated = false;
};
