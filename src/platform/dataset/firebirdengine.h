#pragma once

#include <chrono>

namespace dataset {

// The Firebird client library and its embedded engine as a whole: state of
// the process, apart from any one connection.

// On SIGINT and SIGTERM the client library by itself ends every connection
// and stops the engine, and the program runs on without its database. A
// program that ends itself in its own order on those signals (see
// core::TerminationSignals) refuses that here, before or after the engine
// is loaded; the signals then reach only the program.
void KeepFirebirdOnSignals();

// Closes every Firebird connection of the process (Qt's QIBASE connections
// and any the library still holds, whose open transactions are rolled back)
// and stops the engine's threads, waiting at most `timeout`, so that nothing
// is left for the library's own exit handlers. Call it from the main thread.
// No connection works afterwards. Answers false when the engine did not stop
// in time. Calling it again does nothing more.
bool ShutdownFirebird(std::chrono::milliseconds timeout);

} // namespace dataset
