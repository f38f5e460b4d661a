/*
 * Finds plug-ins by trying each file of the folder and keeps a loader only where the root object
 * casts to ICustomPlugin. The singleton loads on first use, and loadAll clears the old list before
 * it fills a new one. Interfaces are not stored: plugins() asks the kept loaders again, and
 * pointers it gave out earlier must not be used after clear() or loadAll().
 */
#include "CustomPluginSystem.h"

#include "ICustomPlugin.h"
#include "Logging/Logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPluginLoader>

namespace {

const Kestrune::Logger& log()
{
    static const Kestrune::Logger logger;
    return logger;
}

// Guards the creation of the instance only, not its list of loaders.
QMutex g_instanceMutex;
CustomPluginSystem* g_instance = nullptr;

/// The loader's root object as our interface; logs why not.
ICustomPlugin* interfaceOf(QPluginLoader& loader)
{
    const std::string name = QFileInfo(loader.fileName()).fileName().toStdString();
    QObject* root = loader.instance();
    if (!root) {
        KLOG_CRITICAL(log(), "Get instance for plugin '{}' failed!", name);
        return nullptr;
    }
    // The cast compares the interface id string, so a plug-in built with another id is rejected
    // here.
    auto* plugin = qobject_cast<ICustomPlugin*>(root);
    if (!plugin) {
        KLOG_CRITICAL(log(), "Convert plugin '{}' instance to '{}' interface failed!", name, "ICustomPlugin");
    }
    return plugin;
}

} // namespace

CustomPluginSystem* CustomPluginSystem::instance()
{
    QMutexLocker locker(&g_instanceMutex);
    if (!g_instance) {
        g_instance = new CustomPluginSystem();
    }
    return g_instance;
}

CustomPluginSystem::CustomPluginSystem()
{
    loadAll();
}

CustomPluginSystem::~CustomPluginSystem()
{
    clear();
}

QString CustomPluginSystem::pluginsPath() const
{
    return QStringLiteral("%1%2%3").arg(
        QCoreApplication::applicationDirPath(), QDir::separator(), QStringLiteral("plugins"));
}

void CustomPluginSystem::loadAll()
{
    clear();
    const QDir folder(pluginsPath());
    QStringList files = folder.entryList(QDir::Files, QDir::NoSort);
    std::sort(files.begin(), files.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& file : files) {
        auto* loader = new QPluginLoader(folder.absoluteFilePath(file));
        if (interfaceOf(*loader)) {
            m_loaders << loader;
        } else {
            // Deleting a QPluginLoader does not unload its library, so a rejected file is unloaded
            // explicitly.
            loader->unload();
            delete loader;
        }
    }
}

QVector<ICustomPlugin*> CustomPluginSystem::plugins() const
{
    QVector<ICustomPlugin*> result;
    for (QPluginLoader* loader : m_loaders) {
        if (ICustomPlugin* plugin = interfaceOf(*loader)) {
            result << plugin;
        }
    }
    return result;
}

void CustomPluginSystem::clear()
{
    for (QPluginLoader* loader : qAsConst(m_loaders)) {
        if (!loader->unload()) {
            KLOG_CRITICAL(log(), "Uload plugin '{}' failed! Error: {}",
                QFileInfo(loader->fileName()).fileName().toStdString(), loader->errorString().toStdString());
        }
    }
    // A failed unload is only logged: the loader is deleted all the same and the library stays in
    // memory.
    qDeleteAll(m_loaders);
    m_loaders.clear();
}

bool CustomPluginSystem::isEmpty() const
{
    return m_loaders.isEmpty();
}
