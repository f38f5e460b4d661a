#include "SpellcheckHunspellBackend.h"

#include "Logging/Logger.h"

#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QVariant>
#include <QtWebKit/qwebkitplatformplugin.h>

#include <hunspell/hunspell.hxx>

#include <string>
#include <vector>

namespace {

const Kestrune::Logger& log()
{
    static const Kestrune::Logger logger;
    return logger;
}

const QStringList DictionaryFiles = { QStringLiteral("rueng.aff"), QStringLiteral("rueng.dic") };

} // namespace

// The resources of a static library are registered by name, outside any namespace.
static void initSpellingResources()
{
    Q_INIT_RESOURCE(Spelling);
}

QString SpellcheckHunspellBackend::defaultSpellingFolder()
{
    return QDir::homePath() + QStringLiteral("/Library/Spelling/");
}

SpellcheckHunspellBackend::SpellcheckHunspellBackend(const QString& spellingFolder)
    : SpellcheckHunspellBackend(spellingFolder, Detached {})
{
    attachToEditors();
}

std::unique_ptr<SpellcheckHunspellBackend> SpellcheckHunspellBackend::loadDetached(const QString& spellingFolder)
{
    return std::unique_ptr<SpellcheckHunspellBackend>(new SpellcheckHunspellBackend(spellingFolder, Detached {}));
}

SpellcheckHunspellBackend::SpellcheckHunspellBackend(const QString& spellingFolder, Detached)
    : m_folder(spellingFolder)
{
    initSpellingResources();
    QDir().mkpath(m_folder);
    for (const QString& name : DictionaryFiles) {
        const QString target = QDir(m_folder).filePath(name);
        // An existing working copy keeps the user's words: it is never replaced.
        if (!QFile::exists(target) && !QFile::copy(QStringLiteral(":/Resources/Spelling/") + name, target)) {
            KLOG_WARNING(log(), "Can't copy {}", target.toStdString());
        }
        if (QFile::exists(target) && !(QFile::permissions(target) & QFileDevice::WriteUser)
            && !QFile::setPermissions(target, QFileDevice::ReadUser | QFileDevice::WriteUser)) {
            KLOG_WARNING(log(), "Can't set permissions on {}", target.toStdString());
        }
    }
    m_hunspell = std::make_unique<Hunspell>(QDir(m_folder).filePath(DictionaryFiles[0]).toUtf8().constData(),
        QDir(m_folder).filePath(DictionaryFiles[1]).toUtf8().constData());
}

void SpellcheckHunspellBackend::attachToEditors()
{
    qputenv("DICPATH", QDir(m_folder).absolutePath().toLocal8Bit());
    qputenv("DICTIONARY", "rueng");
    initWebkitPlugin();
}

SpellcheckHunspellBackend::~SpellcheckHunspellBackend() = default;

bool SpellcheckHunspellBackend::hasSuggestions(QString word)
{
    return !m_hunspell->spell(word.toUtf8().toStdString());
}

QStringList SpellcheckHunspellBackend::makeSuggestions(QString word)
{
    QStringList result;
    for (const std::string& suggestion : m_hunspell->suggest(word.toUtf8().toStdString())) {
        result << QString::fromStdString(suggestion);
    }
    return result;
}

void SpellcheckHunspellBackend::addToDictionary(QString word)
{
    const QByteArray bytes = word.toUtf8();
    m_hunspell->add(bytes.toStdString());
    const QString path = QDir(m_folder).filePath(DictionaryFiles[1]);
    QFile file(path);
    if (!file.open(QIODevice::Append)) {
        KLOG_WARNING(log(), "Failed to open dictionary file ({})!", path.toStdString());
        return;
    }
    file.write("\n" + bytes);
}

void SpellcheckHunspellBackend::initWebkitPlugin()
{
    static QPluginLoader loader(QStringLiteral("webkit/qtwebkitplugins"));
    if (!loader.isLoaded() && !loader.load()) {
        KLOG_WARNING(log(), "Failed to load plugin:{}", loader.errorString().toStdString());
        return;
    }
    QObject* plugin = loader.instance();
    if (!qobject_cast<QWebKitPlatformPlugin*>(plugin)) {
        KLOG_WARNING(log(), "Failed to cast plugin instance to 'QWebKitPlatformPlugin'!");
        return;
    }
    plugin->setProperty("HunspellObject", QVariant::fromValue(quint64(reinterpret_cast<quintptr>(m_hunspell.get()))));
}
