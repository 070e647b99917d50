/*
 * Sets the global active screen code for one scope and restores the previous one.
 */
#include "app/global/screencodescope.h"

#include "app/global/applicationglobal.h"

ScreenCodeScope::ScreenCodeScope(int code) : m_saved(ApplicationGlobal::ActiveScreenCode)
{
    ApplicationGlobal::ActiveScreenCode = code;
}

ScreenCodeScope::~ScreenCodeScope()
{
    ApplicationGlobal::ActiveScreenCode = m_saved;
}
