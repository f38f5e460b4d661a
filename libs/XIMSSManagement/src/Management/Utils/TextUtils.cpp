#include "Utils/TextUtils.h"

#include <QFontMetrics>
#include <QObject>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <cmath>

// The emoticon pictures live in a static library: registering them from the
// code that names them makes sure the linker keeps them. (The registration
// macro must stand outside any namespace.)
static void registerEmoticonResource()
{
    Q_INIT_RESOURCE(Emoticons);
}

namespace {

void registerEmoticonPictures()
{
    static const bool registered = [] {
        registerEmoticonResource();
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace

namespace AppUtils::Text {

QString ElideText(const QString& text, int width, const QFont& font, Qt::TextElideMode mode)
{
    return QFontMetrics(font).elidedText(text, mode, width);
}

QString getWord(const QString& text, int start, int length)
{
    if (start < 0 || start >= text.size() || length <= 0) {
        return {};
    }
    return text.mid(start, length);
}

QString getWord(const QString& text, TextIntervals interval)
{
    return getWord(text, interval.first, interval.second);
}

QVector<QString> smiles()
{
    return { QStringLiteral(":-)"), QStringLiteral(";-)"), QStringLiteral(":-("), QStringLiteral(";-("),
        QStringLiteral(";_("), QStringLiteral(":-D"), QStringLiteral(">:-O"), QStringLiteral(";-O"),
        QStringLiteral(";-*"), QStringLiteral(";p"), QStringLiteral(":p"), QStringLiteral(";-D") };
}

QString smileFile(const QString& code, bool asUrl)
{
    const int index = smiles().indexOf(code);
    if (index < 0) {
        return {};
    }
    registerEmoticonPictures();
    const QString path = QStringLiteral(":/Resources/Images/Smiles/%1.png").arg(index + 1, 2, 10, QLatin1Char('0'));
    return asUrl ? QStringLiteral("qrc") + path : path;
}

QString urlRegularPattern()
{
    // The delimiters around a link in text (RFC 3986, appendix C): white space, "<", ">" and
    // '"', the last three also as the references that escaping for HTML makes of them.
    return QStringLiteral(R"((((?:(?:https?|ftps?):\/\/|www\.)|tel:|callto:|mailto:))"
                          R"((?:(?!&(?:(?i:lt|gt|quot)|#0*(?:60|62|34)|#[xX]0*(?:3[cCeE]|22));)[^"<>\s])+))"
                          R"((?![^<>]*>|[^"]*?<\/a))");
}

QString bytesToHuman(qint64 bytes)
{
    static const char* const units[] = { QT_TRANSLATE_NOOP("QObject", "B"), QT_TRANSLATE_NOOP("QObject", "KB"),
        QT_TRANSLATE_NOOP("QObject", "MB"), QT_TRANSLATE_NOOP("QObject", "GB"), QT_TRANSLATE_NOOP("QObject", "TB") };
    constexpr int lastUnit = 4;

    double value = static_cast<double>(bytes);
    int unit = 0;
    if (value >= 1024.0) {
        value /= 1024.0;
        unit = 1;
        while (value >= 1024.0 && unit < lastUnit) {
            value /= 1024.0;
            ++unit;
        }
        value = unit == 1 ? std::floor(value + 0.5) : std::floor(value * 10.0 + 0.5) / 10.0;
    }
    return QStringLiteral("%1 %2").arg(QString::number(value, 'g', 6), QObject::tr(units[unit]));
}

QVector<TextIntervals> findWords(const QString& text)
{
    static const QRegularExpression word(
        QStringLiteral(R"(\b[\w\-]+\b)"), QRegularExpression::UseUnicodePropertiesOption);
    QVector<TextIntervals> words;
    int from = 0;
    while (from < text.size()) {
        const QRegularExpressionMatch match = word.match(text, from);
        if (!match.hasMatch()) {
            break;
        }
        words.append({ match.capturedStart(), match.capturedLength() });
        // The next search starts one character after the start of this match,
        // so a hyphenated word also yields its parts.
        from = match.capturedStart() + 1;
    }
    return words;
}

QVector<QString> splitWords(const QString& text)
{
    QVector<QString> result;
    const QVector<TextIntervals> words = findWords(text);
    result.reserve(words.size());
    for (const TextIntervals& interval : words) {
        result.append(getWord(text, interval));
    }
    return result;
}

} // namespace AppUtils::Text
