#pragma once

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class TDataModule_BackupAndRestore;

// The backup and restore wizard: page 0 choose the folder, 1 working, 2 the
// outcome ("Finished" closes). The process runs once per window, inside the
// Next press that reaches page 1; Cancel while it runs asks it to stop.
class TForm_BackupAndRestore : public QDialog {
    Q_OBJECT
public:
    explicit TForm_BackupAndRestore(QWidget *parent = nullptr);
    ~TForm_BackupAndRestore() override;

    // Registers the three page classes for creation by name (once).
    static void RegisterFrameClasses();
    // Shows the wizard modally for a backup (0) or a restore (1).
    static void Execute(QWidget *owner, int operation);

    void SetOperation(int value);
    void BeginProcess();
    void FrameController();
    void ShowFrame(const QString &name);
    void HideFrame(const QString &name);
    void BitBtn_NextClick();
    void BitBtn_CancelClick();

    int PageIndex() const { return m_pageIndex; }
    const QString &ErrorText() const { return m_errorText; }
    QWidget *CurrentFrame() const { return m_currentFrame; }
    TDataModule_BackupAndRestore &Process() { return *m_process; }

    QLabel *Image1 = nullptr;
    QFrame *Bevel_Container = nullptr;
    QPushButton *BitBtn_Back = nullptr;
    QPushButton *BitBtn_Next = nullptr;
    QPushButton *BitBtn_Cancel = nullptr;
    QPushButton *BitBtn_Help = nullptr;
    QPushButton *BitBtn_ClearDebugWindow = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void updateNextForDrive();

    std::unique_ptr<TDataModule_BackupAndRestore> m_process;
    int m_operation = 0;
    QDateTime m_archiveTime;   // the time of the archive a restore reads
    int m_pageIndex = 0;
    QString m_currentFrameName;
    QStringList m_frameList;
    QWidget *m_currentFrame = nullptr;
    QString m_drive;
    bool m_logOption = false;
    int m_compressionLevel = 0;
    QString m_errorText;
    bool m_activated = false;
    bool m_closing = false;
};
