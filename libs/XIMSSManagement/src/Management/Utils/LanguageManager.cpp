/*
 * Scans a folder tree for ".qm" files into a table keyed by language name, then serves language
 * switches from that table. The scan, toLocale() and setCurrentLanguage() agree on one spelling of
 * the key, the one QLocale::languageToString() gives. A switch works only on a filled table, so
 * the constructor scans before anything else can be asked of the object. Installed translators
 * belong to m_translators and have to stay alive while the application uses them.
 */
#include "Utils/LanguageManager.h"

#include "LibAssertion/Assert.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <mutex>

// Outside any namespace, as Q_INIT_RESOURCE requires. The compiled translations
// live in a static library: referencing their resource keeps the linker from dropping it.
static void initTranslationResources()
{
    Q_INIT_RESOURCE(maerlune_translations);
}

namespace {

const QLatin1String kLocaleEntry("locale");

} // namespace

LanguageManager& LanguageManager::instance()
{
    static std::once_flag once;
    static LanguageManager* manager = nullptr;
    // Left on the heap for good, so that the destructor, which calls into QCoreApplication, does
    // not run during static destruction, when the application object may be gone.
    std::call_once(once, [] { manager = new LanguageManager(); });
    return *manager;
}

QString LanguageManager::defaultTranslationRoot()
{
    return QStringLiteral(":/Translations");
}

LanguageManager::LanguageManager(const QString& translationRoot)
    : m_root(translationRoot)
{
    // Comes before the scan, which can find the embedded files only once their resource is
    // registered.
    initTranslationResources();
    initLanguages();
}

LanguageManager::~LanguageManager()
{
    removeAllTranslators();
}

void LanguageManager::initLanguages()
{
    // The multimap would otherwise take each file a second time on a rescan. Translators that are
    // already installed are not touched.
    m_translations.clear();
    loadLanguage(QLocale::Russian, QStringLiteral("*ru.qm"));
    loadLanguage(QLocale::English, QStringLiteral("*en.qm"));
    loadLanguage(QLocale::German, QStringLiteral("*de.qm"));
}

void LanguageManager::loadLanguage(QLocale::Language language, const QString& pattern)
{
    LIB_ASSERT(!pattern.isEmpty(), "Current pattern cannot be empty!");
    if (pattern.isEmpty()) {
        return;
    }
    const QDir root(m_root, pattern, QDir::Unsorted, QDir::Files);
    // The entry only marks a valid root. The walk below starts at the root itself, so files
    // outside "locale" are found too.
    if (!root.exists(kLocaleEntry)) {
        qCritical() << "Dir with path '" << root.absolutePath() << "/"
                    << "locale"
                    << "' not exists. No localization found.";
        return;
    }
    const QString name = QLocale::languageToString(language);
    QDirIterator files(root.path(), QStringList { pattern }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        // One language may have several files, and the multimap keeps them all under the same
        // name.
        m_translations.insert(name, files.next());
    }
}

QStringList LanguageManager::allLanguages()
{
    initLanguages();
    if (m_translations.isEmpty()) {
        setCurrentLanguage(enLocale());
        return { QLocale::languageToString(QLocale::English) };
    }
    return m_translations.uniqueKeys();
}

QLocale LanguageManager::enLocale()
{
    return QLocale(QStringLiteral("en_EN"));
}

QString LanguageManager::currentLanguage() const
{
    return m_currentLanguage.isEmpty() ? QLocale::languageToString(enLocale().language()) : m_currentLanguage;
}

QLocale LanguageManager::toLocale(const QString& name)
{
    if (name == QLocale::languageToString(QLocale::Russian)) {
        return QLocale(QStringLiteral("ru_RU"));
    }
    if (name == QLocale::languageToString(QLocale::German)) {
        return QLocale(QStringLiteral("de_DE"));
    }
    return enLocale();
}

// All checks come before the first change, so a refused name leaves the present language and its
// translators in place.
void LanguageManager::setCurrentLanguage(const QString& name)
{
    if (name.isEmpty()) {
        qWarning() << "Current language is empty!";
        return;
    }
    if (m_translations.isEmpty()) {
        qWarning() << "Translation files were not parsed. Setting of the current language is not possible!";
        return;
    }
    if (!m_translations.contains(name)) {
        qWarning() << "Current language is not supported!";
        return;
    }
    // Saves a needless removal and installation, each of which would make the widgets retranslate
    // themselves.
    if (name == m_currentLanguage) {
        qInfo() << "Reinstalling the same language is optional!";
        return;
    }

    // Qt falls back to translators installed earlier, so old ones left in place would show the
    // previous language wherever the new one lacks a text.
    removeAllTranslators();
    m_currentLanguage = name;
    // Set before the installations below, so that code reacting to their LanguageChange events
    // already formats with the new locale.
    QLocale::setDefault(toLocale(name));
    // Qt's own texts (the buttons of its dialogs) from the system's Qt translations, where
    // they are installed (English needs none); installed first, so that the program's own
    // translations, searched from the last installed, come before them.
    auto qtTexts = std::make_unique<QTranslator>();
    // For "German" this tries names such as "qtbase_de_DE" and "qtbase_de". A failure is not
    // logged; the translator is then simply dropped.
    if (qtTexts->load(toLocale(name), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::location(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(qtTexts.get())) {
        m_translators.push_back(std::move(qtTexts));
    }
    // Equal keys lie next to each other in the map, so the walk ends at the first other name.
    for (auto it = m_translations.constFind(name); it != m_translations.cend() && it.key() == name; ++it) {
        m_translators.push_back(std::make_unique<QTranslator>());
        QTranslator* translator = m_translators.back().get();
        // A file that fails to load is logged and passed over, so the other files of the language
        // are still installed.
        if (!translator->load(it.value())) {
            qCritical() << "Load localization file '" << it.value() << "' for language '" << name << "' failed!";
            continue;
        }
        if (!QCoreApplication::installTranslator(translator)) {
            qCritical() << "Install translator failed!";
        }
    }
}

void LanguageManager::setCurrentLanguage(const QLocale& locale)
{
    // Only the language of the locale counts: de_AT becomes "German", which toLocale() then turns
    // into de_DE.
    setCurrentLanguage(QLocale::languageToString(locale.language()));
}

void LanguageManager::removeAllTranslators()
{
    for (const auto& translator : m_translators) {
        if (!QCoreApplication::removeTranslator(translator.get())) {
            qCritical() << "Remove translator failed!";
        }
    }
    // Deletes the translators after the application has been told to let go of them. The current
    // language name and the default locale stay as they are.
    m_translators.clear();
}

QStringList LanguageManager::textInEveryLanguage(const char* context, const char* source) const
{
    QStringList texts { QString::fromUtf8(source) };
    for (const QString& file : m_translations) {
        // A temporary translator that is never installed, so the lookup neither changes the
        // interface nor sends LanguageChange.
        QTranslator translator;
        if (!translator.load(file)) {
            continue;
        }
        const QString text = translator.translate(context, source);
        // An empty result means that this file has no such text.
        if (!text.isEmpty() && !texts.contains(text)) {
            texts << text;
        }
    }
    return texts;
}
