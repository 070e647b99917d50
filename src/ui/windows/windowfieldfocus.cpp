/*
 * Searches the window's data links at any depth and stops at the first match that has a control;
 * without one the focus stays.
 */
#include "ui/windows/windowfieldfocus.h"

#include "platform/widgets/fielddatalink.h"

#include <QWidget>

void WindowFieldFocus::FocusField(const QString &fieldName)
{
    const auto links = m_window.findChildren<widgets::FieldDataLink *>();
    for (widgets::FieldDataLink *link : links) {
        if (link->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0 && link->control()) {
            link->control()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}
