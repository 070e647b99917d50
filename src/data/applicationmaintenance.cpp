/*
 * Writes one empty trace line within the routine's trace scope and touches no data.
 */
#include "data/applicationmaintenance.h"

#include "data/traceline.h"
#include "diagnostics/traceroutine.h"

namespace APPLICATIONMAINTENANCE {

void CheckDatabaseStructure()
{
    diagnostics::TraceRoutine t(QStringLiteral("APPLICATIONMAINTENANCE.CheckDatabaseStructure"));
    TraceLine(QString());
}

} // namespace APPLICATIONMAINTENANCE
