#include "Logging/QDebugMessageHandler.h"

#include "Logging/LoggerRegistry.h"

#include <QString>

#include <cstring>

namespace QDebugMessageHandler {

void QtMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Kestrune::LoggerLevel level;
    switch (type) {
    case QtInfoMsg:
        level = Kestrune::LoggerLevel::info;
        break;
    case QtWarningMsg:
        level = Kestrune::LoggerLevel::warning;
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        level = Kestrune::LoggerLevel::critical;
        break;
    default:
        return;
    }

    const auto logger = Kestrune::LoggerRegistry::instance()->namedOrDefault(
        std::string_view(context.category ? context.category : ""));

    const char* file = "";
    if (context.file) {
        const char* slash = std::strrchr(context.file, '/');
        file = slash ? slash + 1 : context.file;
    }
    logger.log(Kestrune::LoggerSourceLoc { context.line, file, context.function ? context.function : "" }, level,
        message.toUtf8().toStdString());
}

void installMessageHandler()
{
    qInstallMessageHandler(QtMessageOutput);
}

} // namespace QDebugMessageHandler
