/*
 * Loads colour themes from a JSON file and answers colour and style sheet requests from the one at
 * m_currentIndex. The constructor registers the resource bundles and then fills m_themes, with
 * index 0 current from the start. Lookups in the current theme check the index first, and log and
 * return an empty value when it is outside the list. instance() creates the shared object on first
 * use under a mutex; later callers reach it through the atomic pointer alone. applyTheme() merges
 * includes before it replaces colour variables, so variables in included files are resolved too.
 */
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Utils/FileSystemUtils.h"

// Q_INIT_RESOURCE must stand outside any namespace.
static void initializeThemeBundles()
{
    Q_INIT_RESOURCE(ThemeStyles);
    Q_INIT_RESOURCE(ThemeImages);
}

namespace {

std::atomic<ThemeManager*> g_instance { nullptr };

QMutex& instanceMutex()
{
    static QMutex mutex;
    return mutex;
}

const QRegularExpression& includePattern()
{
    static const QRegularExpression pattern(QStringLiteral("@import '(.*)';"));
    return pattern;
}

// The names of the include lines of the text, each behind the prefix, in text
// order; the include statements are removed from the text.
QVector<QString> FindIncludes(QString& text, const QString& prefix)
{
    QVector<QString> names;
    QRegularExpressionMatchIterator it = includePattern().globalMatch(text);
    while (it.hasNext())
        names.append(prefix + it.next().captured(1));
    text.remove(includePattern());
    return names;
}

// The prefix keeps nested names relative to the top-level sheet: an include "b.css" found in
// "sub/a.css" is queued as "sub/b.css".
QString folderOf(const QString& name)
{
    return AppUtils::FileSystem::pathWithoutFileName(name, QLatin1Char('/')) + QLatin1Char('/');
}

} // namespace

ThemeManager* ThemeManager::instance()
{
    // Acquire pairs with the release store below, so a thread that sees the pointer also sees the
    // finished constructor and the thread move.
    ThemeManager* manager = g_instance.load(std::memory_order_acquire);
    if (manager)
        return manager;
    QMutexLocker locker(&instanceMutex());
    // Another thread may have created it while this one waited; the mutex already orders the
    // memory, so relaxed is enough.
    manager = g_instance.load(std::memory_order_relaxed);
    if (!manager) {
        manager = new ThemeManager(defaultThemeFile());
        // Whichever thread asks first creates it, but it belongs to the
        // application's thread: the QML views there connect to its signal,
        // and QML refuses objects of another thread.
        if (const QCoreApplication* application = QCoreApplication::instance())
            manager->moveToThread(application->thread());
        g_instance.store(manager, std::memory_order_release);
    }
    return manager;
}

void ThemeManager::registerResources()
{
    static const bool registered = [] {
        initializeThemeBundles();
        return true;
    }();
    Q_UNUSED(registered)
}

QString ThemeManager::defaultThemeFile()
{
    return QStringLiteral(":/Resources/Styles/colors.json");
}

ThemeManager::ThemeManager(const QString& themeFile, QObject* parent)
    : QObject(parent)
    , m_themeFile(themeFile)
{
    // The default theme file is itself a resource, so the bundles must be registered before it is
    // read.
    registerResources();
    readThemes();
}

ThemeManager::~ThemeManager() = default;

QString ThemeManager::readColorsJson() const
{
    QFile file(m_themeFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    // The JSON parser rejects a text with anything but white space behind the array, so everything
    // from the first NUL on is cut off.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

QVariantMap ThemeManager::colorsOf(const QString& name) const
{
    QVariantMap colors;
    const ColorScheme scheme = colorSchemeBy(name);
    for (auto it = scheme.colors().cbegin(); it != scheme.colors().cend(); ++it) {
        colors.insert(ColorScheme::enumToText(it.key()), it.value());
    }
    return colors;
}

void ThemeManager::readThemes()
{
    const QJsonDocument document = QJsonDocument::fromJson(readColorsJson().toUtf8());
    // An unreadable or malformed file ends here with no themes added; on an empty list even index
    // 0 is then out of range.
    if (!document.isArray())
        return;
    const QJsonArray themes = document.array();
    for (const QJsonValue& themeValue : themes) {
        const QJsonObject theme = themeValue.toObject();
        ColorScheme scheme(theme.value(QLatin1String("name")).toString());

        const QString copyFrom = theme.value(QLatin1String("copy-from")).toString();
        if (!copyFrom.isEmpty()) {
            // Only themes already in m_themes can be copied from, so a theme must stand behind its
            // source in the file; an unknown name copies nothing. The theme's own entries are
            // applied afterwards.
            for (const ColorScheme& earlier : qAsConst(m_themes)) {
                if (earlier.name() == copyFrom) {
                    scheme.copyFrom(earlier);
                    break;
                }
            }
        }

        const QJsonArray colors = theme.value(QLatin1String("colors")).toArray();
        for (const QJsonValue& entryValue : colors) {
            const QJsonObject entry = entryValue.toObject();
            const ColorName role = ColorScheme::textToEnum(entry.value(QLatin1String("name")).toString());
            QColor color(entry.value(QLatin1String("color")).toString());
            // Zero, also the value for a missing opacity, keeps the alpha of the parsed colour:
            // "#ff0000" alone stays opaque, and 0.5 makes it half transparent.
            const double opacity = entry.value(QLatin1String("opacity")).toDouble(0);
            if (opacity != 0)
                color.setAlphaF(opacity);
            scheme.addColor(role, color);
        }
        m_themes.append(scheme);
    }
}

QVector<ColorScheme> ThemeManager::themes() const
{
    return m_themes;
}

bool ThemeManager::isValidIndex(int index) const
{
    return index >= 0 && index < m_themes.size();
}

void ThemeManager::logIndexOutOfRange(int index) const
{
    qCritical() << "Theme index " << index << " out of range " << m_themes.size();
}

QString ThemeManager::currentTheme() const
{
    if (!isValidIndex(m_currentIndex)) {
        logIndexOutOfRange(m_currentIndex);
        return QString();
    }
    return m_themes.at(m_currentIndex).name();
}

void ThemeManager::setCurrentTheme(int index)
{
    if (!isValidIndex(index)) {
        logIndexOutOfRange(index);
        return;
    }
    // Slots connected directly run while m_currentIndex still names the previous theme, so they
    // must take the new one from the argument, not from currentTheme().
    Q_EMIT currentThemeChanged(m_themes.at(index).name());
    m_currentIndex = index;
}

QColor ThemeManager::color(ColorName role) const
{
    if (!isValidIndex(m_currentIndex)) {
        logIndexOutOfRange(m_currentIndex);
        return QColor();
    }
    return m_themes.at(m_currentIndex).color(role);
}

// Luminance runs from 0 for black to 1 for white, so these two give (1 + 0.05) / (0 + 0.05) = 21
// and equal colours give 1. The larger value goes on top, so the argument order does not matter.
// Alpha is not looked at.
double ThemeManager::contrastRatio(const QColor& first, const QColor& second)
{
    const auto luminance = [](const QColor& colour) {
        const auto channel
            = [](double value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

ColorName ThemeManager::readableTextColor(ColorName preferred, ColorName alternative, ColorName background) const
{
    const QColor ground = color(background);
    const double kept = contrastRatio(color(preferred), ground);
    // Below 3 the alternative must be strictly better: 2.5 against 4.0 gives the alternative, 2.5
    // against 2.0 keeps the preferred role. Without a valid theme all three colours measure as
    // black, both ratios are 1 and the preferred role stays.
    if (kept >= 3.0 || contrastRatio(color(alternative), ground) <= kept) {
        return preferred;
    }
    return alternative;
}

QString ThemeManager::colorString(ColorName role, bool alphaLast) const
{
    if (!isValidIndex(m_currentIndex)) {
        logIndexOutOfRange(m_currentIndex);
        return QString();
    }
    return m_themes.at(m_currentIndex).colorString(role, alphaLast);
}

ColorScheme ThemeManager::colorSchemeBy(const QString& name) const
{
    for (const ColorScheme& scheme : m_themes) {
        if (scheme.name() == name)
            return scheme;
    }
    return ColorScheme();
}

ColorScheme ThemeManager::currentColorScheme() const
{
    if (!isValidIndex(m_currentIndex)) {
        logIndexOutOfRange(m_currentIndex);
        return ColorScheme();
    }
    return m_themes.at(m_currentIndex);
}

QString ThemeManager::applyTheme(const QString& path)
{
    QString text = AppUtils::FileSystem::textFileContent(path);
    QVector<QString> pending = FindIncludes(text, QString());
    const QString base = AppUtils::FileSystem::pathWithoutFileName(path, QLatin1Char('/'));

    // Included texts are appended depth first, the last include line first. A
    // file already read (the top-level one included) is not read again, so a
    // style sheet that includes itself, directly or through others, still ends.
    QSet<QString> visited { QDir::cleanPath(path) };
    while (!pending.isEmpty()) {
        // With includes A and B in the top-level sheet and C inside B, the texts are appended in
        // the order B, C, A.
        const QString name = pending.takeLast();
        const QString includePath = base + QLatin1Char('/') + name;
        // Cleaning the path makes "sub/../a.css" and "a.css" one key, so different spellings of a
        // file count as one.
        const QString key = QDir::cleanPath(includePath);
        if (visited.contains(key)) {
            qWarning() << "Style sheet" << includePath << "is included more than once; skipped";
            continue;
        }
        visited.insert(key);
        QString included = AppUtils::FileSystem::textFileContent(includePath);
        pending += FindIncludes(included, folderOf(name));
        text += included;
    }

    if (!isValidIndex(m_currentIndex)) {
        logIndexOutOfRange(m_currentIndex);
        return QString();
    }
    const ColorScheme& scheme = m_themes.at(m_currentIndex);
    // The closing bracket belongs to the searched text, so a role whose name begins another role's
    // name does not match inside the longer one.
    const QString variable = QStringLiteral("var(--%1)");
    // The cast needs the roles to be numbered from 0 to ColorNameCount - 1 without gaps.
    for (int role = 0; role < ColorNameCount; ++role)
        text.replace(
            variable.arg(ColorScheme::enumToText(ColorName(role))), scheme.colorString(ColorName(role), false));
    return text;
}
