#include "LibAssertion/ArgumentWarning.h"

#include <QDebug>
#include <QString>

namespace LibAssertion {

namespace {

template <typename Name>
void write(const Name& name, const char* ending, QtMsgType type)
{
    QMessageLogger logger;
    QDebug stream = type == QtCriticalMsg ? logger.critical() : logger.warning();
    stream << "Input argument '" << name << ending;
}

} // namespace

void warnInputArgument(const char* name, const char* ending, QtMsgType type)
{
    write(name, ending, type);
}

void warnInputArgument(const QString& name, const char* ending, QtMsgType type)
{
    write(name, ending, type);
}

} // namespace LibAssertion
