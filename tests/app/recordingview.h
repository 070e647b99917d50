#pragma once

#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/debugboxview.h"

#include <QStringList>

#include <memory>

// A debug window that only copies its lines into a list the test keeps, so
// the lines written while the debug module is destroyed can still be read.
class LineRecorder : public TqdxDebugBoxView {
public:
    explicit LineRecorder(QStringList *sink) : m_sink(sink) {}

    void AppendLine(const QString &line) override { m_sink->append(line); }
    void ClearLines() override { m_sink->append(QStringLiteral("<cleared>")); }
    void SetCaption(const QString &) override {}
    void SetBounds(int, int, int, int) override {}
    void SetShown(bool) override {}
    void AddHighlight(const TqdxHighlight &) override {}
    void Refresh() override {}
    QSize ScreenSize() const override { return {1280, 1024}; }

private:
    QStringList *m_sink;
};

// While it lives, every debug-box component created shows its lines in `sink`.
class RecordLines {
public:
    explicit RecordLines(QStringList *sink)
    {
        TqdxDebugBox::setViewFactory([sink](TqdxDebugBox &) { return std::make_unique<LineRecorder>(sink); });
    }
    ~RecordLines() { TqdxDebugBox::setViewFactory({}); }
};

// A debug module made the program's one, shown as with "/DEBUG" or hidden.
inline std::unique_ptr<TDataModule_Debug> StartDebugModule(bool visible)
{
    auto debug = std::make_unique<TDataModule_Debug>(visible ? QStringList{QStringLiteral("Verdanta"), QStringLiteral("/DEBUG")}
                                                             : QStringList{QStringLiteral("Verdanta")});
    DataModule_Debug = debug.get();
    return debug;
}
