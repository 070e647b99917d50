/*
 * Hands each message to the installed sink, or to a blocking QMessageBox when the sink is empty.
 * Show and SetSink share one function-local sink without a lock, so both belong on the GUI thread.
 */
#include "tapecalc/windows/tapecalcmessages.h"

#include "tapecalc/tapecalcstrings.h"

#include <QMessageBox>

namespace tapecalcmessages {

namespace {

Sink &CurrentSink()
{
    static Sink sink;
    return sink;
}

} // namespace

void Show(QWidget *parent, Kind kind, const QString &text)
{
    if (const Sink &sink = CurrentSink()) {
        sink(parent, kind, text);
        return;
    }
    if (kind == Kind::Error)
        QMessageBox::critical(parent, tapecalcstrings::MessageTitle(), text);
    else
        QMessageBox::information(parent, tapecalcstrings::MessageTitle(), text);
}

Sink SetSink(Sink sink)
{
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

} // namespace tapecalcmessages
