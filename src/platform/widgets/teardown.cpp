/*
 * Cuts the connections from all descendants, at any depth, to the receiver, including lambdas that
 * have it as their context object.
 */
#include "platform/widgets/teardown.h"

#include <QObject>

namespace widgets {

void DisconnectDescendants(QObject *receiver)
{
    if (!receiver)
        return;
    const auto descendants = receiver->findChildren<QObject *>();
    for (QObject *child : descendants)
        QObject::disconnect(child, nullptr, receiver, nullptr);
}

} // namespace widgets
