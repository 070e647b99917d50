/*
 * Builds the three pages of the backup and restore wizard and leaves the process itself to the
 * code that uses them. On the first page the combo box and the Browse button both lead to
 * DriveComboBoxChange, which writes the folder to StaticText_Drive and emits DriveChanged;
 * DriveText reads it back from there. The second page only displays what its setters are given,
 * and the third holds a single heading. The headings start without text: SetOperation fills the
 * first page's, the other two are filled from outside.
 */
#include "utilities/windows/frame_backupandrestorepages.h"

#include "utilities/utilitiesstrings.h"
#include "utilities/windows/wizardlayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The object name is a parameter because the heading is called differently on page 0 than on pages
// 1 and 2, while footing() uses one fixed name.
QLabel *heading(QWidget *parent, const QString &name)
{
    QLabel *label = WizardHeading(parent);
    label->setObjectName(name);
    return label;
}

QLabel *footing(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label_Footing"));
    label->setWordWrap(true);
    return label;
}

// Folders a backup usually goes to: removable media first, then the home
// folder.
QStringList likelyDrives()
{
    // If USER is unset, the first root becomes "/media/" and repeats the later "/media"; the
    // contains() test keeps its folders from being listed twice. A root that doesn't exist simply
    // yields no entries.
    QStringList out;
    const QString user = qEnvironmentVariable("USER");
    for (const QString &root : {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user,
                                QStringLiteral("/media"), QStringLiteral("/mnt")})
        for (const QFileInfo &info : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (info.isWritable() && !out.contains(info.absoluteFilePath() + QLatin1Char('/')))
                out << info.absoluteFilePath() + QLatin1Char('/');
    // Added without the tests above, so the list has at least this one entry.
    out << QDir::homePath() + QLatin1Char('/');
    return out;
}

} // namespace

TFrame_BackupAndRestore_0_Page::TFrame_BackupAndRestore_0_Page(QWidget *parent) : QFrame(parent)
{
    Label_SelectedDrive = heading(this, QStringLiteral("Label_SelectedDrive"));
    DriveComboBox = new QComboBox(this);
    DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
    // The empty first entry becomes the current one, matching the empty StaticText_Drive: no
    // folder is chosen until the user picks one. Without it the combo box would show the first
    // drive as selected while DriveText still returned an empty string.
    DriveComboBox->addItem(QString());
    DriveComboBox->addItems(likelyDrives());
    Button_Browse = new QPushButton(UtilitiesStrings::ChooseFolder(), this);
    Button_Browse->setObjectName(QStringLiteral("Button_Browse"));
    StaticText_Drive = new QLabel(this);
    StaticText_Drive->setObjectName(QStringLiteral("StaticText_Drive"));
    StaticText_Drive->setFrameShape(QFrame::Panel);
    StaticText_Drive->setFrameShadow(QFrame::Sunken);
    CheckBox_GenerateLogFile = new QCheckBox(UtilitiesStrings::ProduceLogFile(), this);
    CheckBox_GenerateLogFile->setObjectName(QStringLiteral("CheckBox_GenerateLogFile"));
    Label_Compression = new QLabel(UtilitiesStrings::CompressionLabel(), this);
    TrackBar_CompressLevel = new QSlider(Qt::Vertical, this);
    TrackBar_CompressLevel->setObjectName(QStringLiteral("TrackBar_CompressLevel"));
    TrackBar_CompressLevel->setRange(0, 2);
    // A vertical slider has its minimum at the bottom; inverted, 0 is at the top, level with
    // Label_None, and 2 at the bottom, level with Label_Maximum.
    TrackBar_CompressLevel->setInvertedAppearance(true);
    TrackBar_CompressLevel->setTickPosition(QSlider::TicksRight);
    TrackBar_CompressLevel->setFixedHeight(70);
    // Makes a slider caption that can be clicked: a flat button that moves the slider to its
    // position. The position is captured by value because the connection outlives this call.
    auto level = [this](const QString &text, const QString &name, int position) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("text-align: left"));
        connect(button, &QPushButton::clicked, this, [this, position] { TrackBar_CompressLevel->setValue(position); });
        return button;
    };
    Label_None = level(UtilitiesStrings::CompressionNone(), QStringLiteral("Label_None"), 0);
    Label_Medium = level(UtilitiesStrings::CompressionMedium(), QStringLiteral("Label_Medium"), 1);
    Label_Maximum = level(UtilitiesStrings::CompressionMaximum(), QStringLiteral("Label_Maximum"), 2);
    Label_Footing = footing(this, UtilitiesStrings::ClickNextToStart());

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label_SelectedDrive, 0, 0, 1, 3);
    layout->addWidget(DriveComboBox, 1, 0, 1, 2);
    layout->addWidget(Button_Browse, 1, 2);
    layout->addWidget(StaticText_Drive, 2, 0, 1, 3);
    layout->addWidget(CheckBox_GenerateLogFile, 3, 0, 1, 3);
    layout->addWidget(Label_Compression, 4, 0, 1, 3);
    // Spans rows 5 to 7, the rows of the three captions, so each caption stands beside its slider
    // position.
    layout->addWidget(TrackBar_CompressLevel, 5, 0, 3, 1);
    layout->addWidget(Label_None, 5, 1, 1, 2);
    layout->addWidget(Label_Medium, 6, 1, 1, 2);
    layout->addWidget(Label_Maximum, 7, 1, 1, 2);
    layout->setRowStretch(8, 1);
    layout->addWidget(Label_Footing, 9, 0, 1, 3);
    layout->setColumnStretch(1, 1);

    // Connected after the entries are added, so filling the combo box emits no DriveChanged.
    connect(DriveComboBox, &QComboBox::currentIndexChanged, this, &TFrame_BackupAndRestore_0_Page::DriveComboBoxChange);
    connect(Button_Browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, UtilitiesStrings::ChooseFolderTitle(),
                                                                 DriveText().isEmpty() ? QDir::homePath() : DriveText());
        // The dialog returns an empty string when cancelled, and the earlier choice then stays.
        if (!folder.isEmpty())
            ChooseDrive(folder);
    });
}

// 0 means a backup, any other value a restore. Compression only concerns a backup, so its widgets
// are hidden for a restore; the slider keeps its value meanwhile.
void TFrame_BackupAndRestore_0_Page::SetOperation(int operation)
{
    Label_SelectedDrive->setText(operation == 0 ? UtilitiesStrings::DriveForBackup()
                                                : UtilitiesStrings::DriveForRestore());
    const bool backup = operation == 0;
    for (QWidget *w : std::initializer_list<QWidget *>{Label_Compression, TrackBar_CompressLevel, Label_None,
                                                       Label_Medium, Label_Maximum})
        w->setVisible(backup);
}

// Brings the folder into the form likelyDrives uses, absolute with a trailing slash, so that
// findText recognises a folder already listed: "/mnt/usb" becomes "/mnt/usb/" and is not added
// again. The root "/" already ends in a slash and stays as it is.
void TFrame_BackupAndRestore_0_Page::ChooseDrive(const QString &folder)
{
    QString text = QDir(folder).absolutePath();
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    int index = DriveComboBox->findText(text);
    if (index < 0) {
        DriveComboBox->addItem(text);
        index = DriveComboBox->count() - 1;
    }
    // Selecting the entry runs DriveComboBoxChange through the signal, so the label needs no
    // update here. If the entry is already current, Qt sends no signal and DriveChanged is not
    // emitted.
    DriveComboBox->setCurrentIndex(index);
}

// The index is -1 when the combo box has no current entry, which counts as no folder. The label is
// set before the signal goes out, so a slot that calls DriveText gets the new folder.
void TFrame_BackupAndRestore_0_Page::DriveComboBoxChange(int index)
{
    StaticText_Drive->setText(index < 0 ? QString() : DriveComboBox->itemText(index));
    emit DriveChanged(StaticText_Drive->text());
}

QString TFrame_BackupAndRestore_0_Page::DriveText() const
{
    return StaticText_Drive->text();
}

TFrame_BackupAndRestore_1_Page::TFrame_BackupAndRestore_1_Page(QWidget *parent) : QFrame(parent)
{
    wwDBRichEdit_Heading = heading(this, QStringLiteral("wwDBRichEdit_Heading"));
    Label_FileName = new QLabel(this);
    Label_FileName->setObjectName(QStringLiteral("Label_FileName"));
    Label_FileName->setAlignment(Qt::AlignCenter);
    Label_FileProgress = new QLabel(UtilitiesStrings::FileProgress(), this);
    Label_FileProgress->setAlignment(Qt::AlignCenter);
    fcProgressBar_FileProgress = new QProgressBar(this);
    fcProgressBar_FileProgress->setObjectName(QStringLiteral("fcProgressBar_FileProgress"));
    Label_OverallProgress = new QLabel(UtilitiesStrings::OverallProgress(), this);
    Label_OverallProgress->setAlignment(Qt::AlignCenter);
    fcProgressBar_OverallProgress = new QProgressBar(this);
    fcProgressBar_OverallProgress->setObjectName(QStringLiteral("fcProgressBar_OverallProgress"));
    Label_Footing = footing(this, UtilitiesStrings::BePatient());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(wwDBRichEdit_Heading);
    layout->addStretch(1);
    layout->addWidget(Label_FileName);
    layout->addWidget(Label_FileProgress);
    layout->addWidget(fcProgressBar_FileProgress);
    layout->addWidget(Label_OverallProgress);
    layout->addWidget(fcProgressBar_OverallProgress);
    layout->addStretch(1);
    layout->addWidget(Label_Footing);
}

// The bars keep QProgressBar's default range of 0 to 100, and setValue ignores a value outside the
// range, so the bar would then stay where it was.
void TFrame_BackupAndRestore_1_Page::SetFileProgress(int percent)
{
    fcProgressBar_FileProgress->setValue(percent);
}

void TFrame_BackupAndRestore_1_Page::SetOverallProgress(int percent)
{
    fcProgressBar_OverallProgress->setValue(percent);
}

void TFrame_BackupAndRestore_1_Page::SetFileName(const QString &fileName)
{
    Label_FileName->setText(fileName);
}

// Qt keeps override cursors on a stack, so each call with true needs one with false, on failure
// paths too. After two calls with true and one with false the wait cursor is still showing.
void TFrame_BackupAndRestore_1_Page::SetBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Lets the window repaint and handle clicks while a long process occupies the GUI thread.
// Handlers, such as the one for Cancel, can run before this returns, so a caller should check
// afterwards for state they may have changed.
void TFrame_BackupAndRestore_1_Page::ProcessMessages()
{
    QApplication::processEvents();
}

TFrame_BackupAndRestore_2_Page::TFrame_BackupAndRestore_2_Page(QWidget *parent) : QFrame(parent)
{
    wwDBRichEdit_Heading = heading(this, QStringLiteral("wwDBRichEdit_Heading"));
    // Keeps an outcome message that contains characters such as < or & from being interpreted as
    // rich text.
    wwDBRichEdit_Heading->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(wwDBRichEdit_Heading);
    layout->addStretch(1);
}
