#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class TqdxDebugBox;

// The trace every module and window calls through DataModule_Debug. The
// name stack always runs; the lines reach qdxDebugBox1 only while it is
// visible.
class TDataModule_Debug : public QObject {
    Q_OBJECT
public:
    // `arguments` as QCoreApplication::arguments(): the program name first.
    explicit TDataModule_Debug(const QStringList &arguments = {}, QObject *owner = nullptr);
    ~TDataModule_Debug() override;

    // Null after DataModule_DebugDestroy.
    TqdxDebugBox *qdxDebugBox1 = nullptr;

    // Shows the debug window when the first argument after the program name
    // is "/DEBUG" in any letter case.
    void DataModule_DebugCreate(const QStringList &arguments);
    // Hides the window and frees qdxDebugBox1; tracing goes on without lines.
    void DataModule_DebugDestroy();

    void TraceEnter(const QString &name);
    void TraceLeave();
    QString GetCurrentRoutine() const;
    // Only while the debug window is visible; a relative name lands in the
    // current folder; the file is replaced. A file error raises core::Exception.
    void SaveLogToFile(const QString &fileName) const;

    bool DebugWindowVisible() const;
};

// The program's one instance; created first at start-up and deleted last.
extern TDataModule_Debug *DataModule_Debug;
