#include "LibAssertion/Assert.h"

#include <QLoggingCategory>
#include <QString>

namespace LibAssertion {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QString fromLatin1(const char* text)
{
    return text ? QString::fromLatin1(text) : QString();
}

} // namespace

void Assert(bool condition, std::string_view conditionText, std::string_view message, SourceLocation location)
{
    if (condition) {
        return;
    }

    QString report = QStringLiteral("Assertion Failed!\n") + QStringLiteral("  Location:  ") + fromLatin1(location.file)
        + QLatin1Char(':') + QString::number(location.line) + QLatin1Char('\n') + QStringLiteral("  Function:  ")
        + fromLatin1(location.function) + QLatin1Char('\n') + QStringLiteral("  Condition: ") + fromUtf8(conditionText);
    if (!message.empty()) {
        report += QStringLiteral("\n  Message:   ") + fromUtf8(message);
    }

    // One critical message of the "default" category with an empty context:
    // the report names its own place.
    QMessageLogger(nullptr, 0, nullptr, "default").critical("%s", report.toUtf8().constData());
}

void Assert(bool condition, std::string_view conditionText, SourceLocation location)
{
    Assert(condition, conditionText, std::string_view(), location);
}

} // namespace LibAssertion
