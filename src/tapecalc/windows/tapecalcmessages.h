#pragma once

#include <QString>
#include <functional>

class QWidget;

// The calculator's message boxes, titled "Tape Calculator". Tests replace
// the boxes with a sink that records what would have been said.
namespace tapecalcmessages {

enum class Kind { Information, Error };
using Sink = std::function<void(QWidget *parent, Kind kind, const QString &text)>;

void Show(QWidget *parent, Kind kind, const QString &text);
// Installs `sink` (an empty one restores the message boxes); returns the one before.
Sink SetSink(Sink sink);

} // namespace tapecalcmessages
