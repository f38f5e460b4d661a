#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

namespace QDebugMessageHandler {

/// Installs QtMessageOutput as Qt's message handler.
void installMessageHandler();

/// Routes a Qt message to the logger named after its category (the default
/// logger for any other category). Debug messages are dropped.
void QtMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message);

} // namespace QDebugMessageHandler
