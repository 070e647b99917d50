#pragma once

// Database-structure maintenance run at start-up in server mode. The
// installed database already has the structure this version needs, so the
// step only marks its place in the trace.
namespace APPLICATIONMAINTENANCE {

void CheckDatabaseStructure();

} // namespace APPLICATIONMAINTENANCE
