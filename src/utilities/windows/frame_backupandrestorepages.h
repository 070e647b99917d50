#pragma once

#include "utilities/datamodule_backupandrestore.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

// The three pages of the backup wizard, created by class name.

// Page 0: where the archive goes (a folder: the "drive"), the log option and
// the compression level. The drive text stays empty until a folder is
// chosen in the list or through Browse.
class TFrame_BackupAndRestore_0_Page : public QFrame {
    Q_OBJECT
public:
    explicit TFrame_BackupAndRestore_0_Page(QWidget *parent = nullptr);
    static QString ClassName() { return QStringLiteral("TFrame_BackupAndRestore_0_Page"); }

    // The wizard's operation: a restore hides the compression controls.
    void SetOperation(int operation);
    // Chooses `folder` as the drive (adds it to the list when missing).
    void ChooseDrive(const QString &folder);
    QString DriveText() const;

    QLabel *Label_SelectedDrive = nullptr;
    QComboBox *DriveComboBox = nullptr;
    QPushButton *Button_Browse = nullptr;
    QLabel *StaticText_Drive = nullptr;
    QCheckBox *CheckBox_GenerateLogFile = nullptr;
    QLabel *Label_Compression = nullptr;
    QSlider *TrackBar_CompressLevel = nullptr;
    QPushButton *Label_None = nullptr;
    QPushButton *Label_Medium = nullptr;
    QPushButton *Label_Maximum = nullptr;
    QLabel *Label_Footing = nullptr;

signals:
    void DriveChanged(const QString &drive);

private:
    void DriveComboBoxChange(int index);
};

// Page 1: the process at work.
class TFrame_BackupAndRestore_1_Page : public QFrame, public IBackupProgress {
    Q_OBJECT
public:
    explicit TFrame_BackupAndRestore_1_Page(QWidget *parent = nullptr);
    static QString ClassName() { return QStringLiteral("TFrame_BackupAndRestore_1_Page"); }

    void SetFileProgress(int percent) override;
    void SetOverallProgress(int percent) override;
    void SetFileName(const QString &fileName) override;
    void SetBusy(bool busy) override;
    void ProcessMessages() override;

    QLabel *wwDBRichEdit_Heading = nullptr;
    QLabel *Label_FileName = nullptr;
    QLabel *Label_FileProgress = nullptr;
    QProgressBar *fcProgressBar_FileProgress = nullptr;
    QLabel *Label_OverallProgress = nullptr;
    QProgressBar *fcProgressBar_OverallProgress = nullptr;
    QLabel *Label_Footing = nullptr;
};

// Page 2: the outcome.
class TFrame_BackupAndRestore_2_Page : public QFrame {
    Q_OBJECT
public:
    explicit TFrame_BackupAndRestore_2_Page(QWidget *parent = nullptr);
    static QString ClassName() { return QStringLiteral("TFrame_BackupAndRestore_2_Page"); }

    QLabel *wwDBRichEdit_Heading = nullptr;
};
