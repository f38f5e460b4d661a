#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class SpellcheckBackend;

/// The process-wide spelling service of the text editors: is a word misspelt, what could it
/// be instead, and the user's own words.
///
/// The dictionary takes a good part of a second to load, and a start that loads it competes with
/// the windows being made. instance() returns at once and loads nothing: the first text box that
/// checks spelling calls load(), which loads it on a worker thread. Until it is ready (isReady(),
/// ready()) every word counts as correctly spelt and has no suggestions, and words added
/// meanwhile are added once it is there.
class SpellcheckManager : public QObject
{
    Q_OBJECT

public:
    /// The process-wide manager over the Hunspell dictionary of the user's spelling folder, made
    /// on first use; the dictionary waits for load(). On the GUI thread.
    static SpellcheckManager* instance();
    /// A text box needs spelling: the process-wide manager starts loading its dictionary on a
    /// worker (once; later calls do nothing). A manager over its own back end has nothing to load.
    void load();
    /// A manager over its own back end (tests and tools); null: one that is not ready yet,
    /// until setBackend().
    explicit SpellcheckManager(std::unique_ptr<SpellcheckBackend> backend, QObject* parent = nullptr);
    ~SpellcheckManager() override;

    bool isReady() const { return m_backend != nullptr; }
    /// Takes @p backend as the dictionary (on the manager's thread), with the words added
    /// before it came.
    void setBackend(std::unique_ptr<SpellcheckBackend> backend);

    /// True when @p word is not correct according to the dictionary.
    bool hasSuggestions(const QString& word) const;
    /// The suggestions in the dictionary's order.
    QStringList makeSuggestions(const QString& word) const;
    void addToDictionary(QString word);

    /// Puts the spelling block for @p word at the top of @p menu: a heading, the suggestions
    /// (listed in @p added for the caller to connect), "Add to dictionary" and separators.
    /// Nothing for a correctly spelt word.
    void addSuggesstionToMenu(QMenu& menu, const QString& word, QList<QAction*>& added);
    /// Inserts one suggestion before @p before, with the heading first when @p added is empty.
    void addSuggestionAction(const QString& text, QMenu& menu, QList<QAction*>& added, QAction* before);

Q_SIGNALS:
    /// The dictionary has loaded.
    void ready();

private:
    std::unique_ptr<SpellcheckBackend> m_backend;
    QStringList m_pendingWords;
    /// The process-wide manager's, till load() has started it.
    bool m_loadable = false;
};
