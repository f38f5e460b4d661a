#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <functional>
#include <vector>

namespace LibUi {

/// The texts a widget sets in code, kept in the interface language: each is set at once from the
/// translation of its source in the owner's context and set again whenever the owner gets a
/// language change. Mark each source for the extraction with QT_TR_NOOP inside the owner's class
/// (or QT_TRANSLATE_NOOP with the same context).
///
///     m_texts.set(button, "text", QT_TR_NOOP("Upload photo"));
///     m_texts.set(edit, "placeholderText", QT_TR_NOOP("First Name"));
///
/// Texts that code makes from data (a count, a folder's name, a date in the interface's locale)
/// are made again by a function of the owner's, run after every change of the language:
///
///     m_texts.follow([this] { updateStatusBar(); });
///
/// Such functions run once the language change has gone through the whole window (a turn of the
/// event loop later), and the kept texts are set once more then, so a form's retranslateUi (the
/// owner's or a child's), which puts the designer's texts back, never has the last word.
///
/// A target that is destroyed is skipped; the owner must outlive this object's use of it (make it
/// a member of the owner or a child of it).
class TranslatedTexts : public QObject
{
public:
    /// @p context is the owner's translation context, usually its class name.
    TranslatedTexts(QObject* owner, const char* context);

    /// Sets @p property of @p target to the translation of @p source, now and after every change
    /// of the language; a later call for the same target and property replaces the source, and a
    /// null source empties the property and forgets it.
    void set(QObject* target, const char* property, const char* source);
    /// Sets every kept text again (the owner's language change does it by itself; an owner that
    /// resets some of them first, from a form, calls it after that).
    void apply() const;
    /// Runs @p update after every change of the language (not now), after the owner and its
    /// children have handled the change; functions run in the order they were given.
    void follow(std::function<void()> update);
    /// The translation of @p source in the owner's context.
    QString text(const char* source) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry
    {
        QPointer<QObject> target;
        const char* property;
        const char* source;
    };
    void apply(const Entry& entry) const;
    void runFollowers();

    const char* m_context;
    QVector<Entry> m_entries;
    std::vector<std::function<void()>> m_followers;
    bool m_followersQueued = false;
};

} // namespace LibUi
