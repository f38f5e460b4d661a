#include "Logging/QDebugMessageHandler.h"

#include "Logging/LoggerRegistry.h"

#include <QString>

#include <cstring>
#include <mutex>
#include <string>

namespace QDebugMessageHandler {

namespace {

/// Qt's sound back end tells its failure to reach the sound server again at every device
/// query (every few seconds on a machine without one): its line is logged once, and again
/// only when its text changes.
bool isRepeatedSoundServerNotice(const QString& message)
{
    static const QString prefix = QStringLiteral("PulseAudioService:");
    if (!message.startsWith(prefix))
        return false;
    static std::mutex mutex;
    static QString last;
    std::lock_guard<std::mutex> lock(mutex);
    if (message == last)
        return true;
    last = message;
    return false;
}

} // namespace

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
    if (isRepeatedSoundServerNotice(message))
        return;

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
