#include "SpellcheckManager.h"

#include "SpellcheckHunspellBackend.h"

#include "Transactions/OwnThread.h"

#include <QAction>
#include <QMenu>
#include <QMutex>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace {
QMutex g_instanceMutex;
SpellcheckManager* g_instance = nullptr;
} // namespace

SpellcheckManager* SpellcheckManager::instance()
{
    QMutexLocker locker(&g_instanceMutex);
    if (!g_instance) {
        g_instance = new SpellcheckManager(nullptr);
        g_instance->m_loadable = true;
    }
    return g_instance;
}

void SpellcheckManager::load()
{
    if (!std::exchange(m_loadable, false)) {
        return;
    }
    // The process-wide manager is never destroyed, so the hand-over always finds it.
    SpellcheckManager* manager = this;
    const QString folder = SpellcheckHunspellBackend::defaultSpellingFolder();
    QThreadPool::globalInstance()->start([manager, folder] {
        // Held by a shared pointer so that the handed step can be copied; a step that never
        // runs (the program ends first) still frees the dictionary. The dictionary loaded
        // here becomes the manager's on its own thread, through the shared hand-over.
        auto loaded = std::make_shared<std::unique_ptr<SpellcheckHunspellBackend>>(
            SpellcheckHunspellBackend::loadDetached(folder));
        laterOnOwnThread(manager, [manager, loaded] {
            std::unique_ptr<SpellcheckHunspellBackend> backend = std::move(*loaded);
            backend->attachToEditors();
            manager->setBackend(std::move(backend));
        });
    });
}

SpellcheckManager::SpellcheckManager(std::unique_ptr<SpellcheckBackend> backend, QObject* parent)
    : QObject(parent)
    , m_backend(std::move(backend))
{
}

SpellcheckManager::~SpellcheckManager() = default;

void SpellcheckManager::setBackend(std::unique_ptr<SpellcheckBackend> backend)
{
    m_backend = std::move(backend);
    if (!m_backend) {
        return;
    }
    for (QString& word : m_pendingWords) {
        m_backend->addToDictionary(std::move(word));
    }
    m_pendingWords.clear();
    Q_EMIT ready();
}

bool SpellcheckManager::hasSuggestions(const QString& word) const
{
    return m_backend && m_backend->hasSuggestions(word);
}

QStringList SpellcheckManager::makeSuggestions(const QString& word) const
{
    return m_backend ? m_backend->makeSuggestions(word) : QStringList();
}

void SpellcheckManager::addToDictionary(QString word)
{
    if (!m_backend) {
        m_pendingWords << std::move(word);
        return;
    }
    m_backend->addToDictionary(std::move(word));
}

void SpellcheckManager::addSuggesstionToMenu(QMenu& menu, const QString& word, QList<QAction*>& added)
{
    if (!hasSuggestions(word)) {
        return;
    }
    QAction* first = menu.actions().value(0, nullptr);
    for (const QString& suggestion : makeSuggestions(word)) {
        addSuggestionAction(suggestion, menu, added, first);
    }
    if (first) {
        menu.insertSeparator(first);
    }
    auto* addAction = new QAction(tr("Add to dictionary"), &menu);
    connect(addAction, &QAction::triggered, this, [this, word] { addToDictionary(word); });
    menu.insertAction(first, addAction);
    menu.insertSeparator(first);
}

void SpellcheckManager::addSuggestionAction(const QString& text, QMenu& menu, QList<QAction*>& added, QAction* before)
{
    if (added.isEmpty()) {
        menu.insertAction(before, new QAction(tr("Spelling suggestions"), &menu));
        menu.insertSeparator(before);
    }
    auto* action = new QAction(text, &menu);
    menu.insertAction(before, action);
    added << action;
}
