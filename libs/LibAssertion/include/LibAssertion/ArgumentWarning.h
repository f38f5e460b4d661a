#pragma once

#include <QtGlobal>

class QString;

namespace LibAssertion {

/// The warning of a public function that received an unusable argument, written through
/// Qt's message logger in parts: "Input argument '", the argument's name, then @p ending
/// (for example "' is empty!" or "' is null!"). The logger puts one blank between the parts;
/// a name given as a C string is written as it stands, one given as a QString is quoted.
void warnInputArgument(const char* name, const char* ending, QtMsgType type = QtWarningMsg);
void warnInputArgument(const QString& name, const char* ending, QtMsgType type = QtWarningMsg);

} // namespace LibAssertion
