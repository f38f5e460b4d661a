#include "SpellcheckManager.h"

#include "SpellcheckHunspellBackend.h"

#include <QAction>
#include <QMenu>
#include <QMutex>

namespace {
QMutex g_instanceMutex;
SpellcheckManager* g_instance = nullptr;
} // namespace

SpellcheckManager* SpellcheckManager::instance()
{
    QMutexLocker locker(&g_instanceMutex);
    if (!g_instance) {
        g_instance = new SpellcheckManager(std::make_unique<SpellcheckHunspellBackend>());
    }
    return g_instance;
}

SpellcheckManager::SpellcheckManager(std::unique_ptr<SpellcheckBackend> backend, QObject* parent)
    : QObject(parent)
    , m_backend(std::move(backend))
{
}

SpellcheckManager::~SpellcheckManager() = default;

bool SpellcheckManager::hasSuggestions(const QString& word) const
{
    return m_backend->hasSuggestions(word);
}

QStringList SpellcheckManager::makeSuggestions(const QString& word) const
{
    return m_backend->makeSuggestions(word);
}

void SpellcheckManager::addToDictionary(QString word)
{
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
