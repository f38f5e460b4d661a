#include "LibUi/TranslatedTexts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QMetaObject>
#include <QtCore/QVariant>

#include <cstring>

namespace LibUi {

TranslatedTexts::TranslatedTexts(QObject* owner, const char* context)
    : QObject(owner)
    , m_context(context)
{
    owner->installEventFilter(this);
}

void TranslatedTexts::set(QObject* target, const char* property, const char* source)
{
    if (!target || !property)
        return;
    for (int i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        if (entry.target != target || std::strcmp(entry.property, property) != 0)
            continue;
        if (!source) {
            m_entries.remove(i);
            target->setProperty(property, QString());
            return;
        }
        entry.source = source;
        apply(entry);
        return;
    }
    if (!source) {
        target->setProperty(property, QString());
        return;
    }
    m_entries.append({ target, property, source });
    apply(m_entries.last());
}

QString TranslatedTexts::text(const char* source) const
{
    return QCoreApplication::translate(m_context, source);
}

void TranslatedTexts::apply(const Entry& entry) const
{
    if (entry.target)
        entry.target->setProperty(entry.property, text(entry.source));
}

void TranslatedTexts::apply() const
{
    for (const Entry& entry : m_entries)
        apply(entry);
}

void TranslatedTexts::follow(std::function<void()> update)
{
    if (update)
        m_followers.push_back(std::move(update));
}

void TranslatedTexts::runFollowers()
{
    m_followersQueued = false;
    // A target inside a child with a form of its own got that form's text back after the first
    // pass: the second one has the last word.
    apply();
    // A follower may add another one: walk by index over what is there now.
    const std::size_t count = m_followers.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto update = m_followers[i];
        update();
    }
}

bool TranslatedTexts::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::LanguageChange) {
        apply();
        // The owner's own handler (and a form's retranslateUi in it) runs after this filter, and
        // its children get the change after it: the texts are set again, and those made from
        // data made, once all of them are done. Several changes in one turn do it once.
        if ((!m_followers.empty() || !m_entries.isEmpty()) && !m_followersQueued) {
            m_followersQueued = true;
            QMetaObject::invokeMethod(this, &TranslatedTexts::runFollowers, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace LibUi
