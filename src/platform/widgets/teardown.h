#pragma once

class QObject;

namespace widgets {

// A window connects its children's signals to lambdas that call its own
// members. Once the most derived destructor has run, the children still emit
// (a model reset when the datasets close, a scroll bar clamped while the view
// goes), and those lambdas would call into a half-destroyed object. A base
// class calls this first thing in its destructor so nothing of the derived
// window runs after it is gone.
void DisconnectDescendants(QObject *receiver);

} // namespace widgets
