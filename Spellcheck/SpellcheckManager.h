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
class SpellcheckManager : public QObject
{
    Q_OBJECT

public:
    static SpellcheckManager* instance();
    /// A manager over its own back end (tests and tools); instance() makes the Hunspell one.
    explicit SpellcheckManager(std::unique_ptr<SpellcheckBackend> backend, QObject* parent = nullptr);
    ~SpellcheckManager() override;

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

private:
    std::unique_ptr<SpellcheckBackend> m_backend;
};
