#pragma once

#include <QLocale>
#include <QMultiMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QTranslator;

/// The owner of the interface language. It finds the compiled translation
/// files (".qm") under its translation root, offers the languages it found
/// files for, and switches the language by installing the matching translators
/// into the application and setting the default QLocale. Installing and
/// removing translators makes Qt send QEvent::LanguageChange to the widgets.
///
/// The root must hold an entry named "locale"; every file below the root whose
/// name ends in "ru.qm", "en.qm" or "de.qm" belongs to Russian, English or
/// German. The client's own translations are built into the program under
/// defaultTranslationRoot().
///
/// GUI thread only; only the creation of instance() is guarded.
class LanguageManager
{
public:
    /// The process-wide manager over defaultTranslationRoot(); created on first use, never destroyed.
    static LanguageManager& instance();
    /// ":/Translations", the embedded translations of the client.
    static QString defaultTranslationRoot();

    /// A manager over another root (tools and tests); it scans the root at once.
    explicit LanguageManager(const QString& translationRoot = defaultTranslationRoot());
    /// Removes and deletes the translators this manager installed.
    ~LanguageManager();

    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

    /// Rebuilds the translation table from the files under the root.
    void initLanguages();
    /// Adds the files under the root whose names match @p pattern to the table under @p language.
    void loadLanguage(QLocale::Language language, const QString& pattern);

    /// Rescans the root and returns the language names found, in ascending order;
    /// with none found, switches to English and returns only "English".
    QStringList allLanguages();

    static QLocale enLocale();
    /// The current language name; "English" while none has been set.
    QString currentLanguage() const;
    /// "Russian" gives ru_RU, "German" de_DE, anything else enLocale().
    static QLocale toLocale(const QString& name);

    /// Installs the translators of language @p name (as QLocale::languageToString
    /// names it) and makes its locale the default; refuses, with a warning, an
    /// empty or unknown name.
    void setCurrentLanguage(const QString& name);
    void setCurrentLanguage(const QLocale& locale);

    void removeAllTranslators();

    /// @p source of @p context as each language found under the root has it, with @p source
    /// itself first and without repeats (whatever language is current). For names that a
    /// language made once and that must be found again under another one.
    QStringList textInEveryLanguage(const char* context, const char* source) const;

private:
    QString m_root;
    QMultiMap<QString, QString> m_translations; // language name -> file path
    QString m_currentLanguage;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};
