/*
 * Swaps the active window code for a scope's lifetime; scopes must end in reverse order of
 * creation.
 */
#include "global/screencodescope.h"

#include "global/applicationglobal.h"

ScreenCodeScope::ScreenCodeScope(int code) : m_saved(ApplicationGlobal::ActiveScreenCode)
{
    ApplicationGlobal::ActiveScreenCode = code;
}

ScreenCodeScope::~ScreenCodeScope()
{
    ApplicationGlobal::ActiveScreenCode = m_saved;
}
