#include "LibUi/TranslatedTexts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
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

bool TranslatedTexts::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::LanguageChange)
        apply();
    return QObject::eventFilter(watched, event);
}

} // namespace LibUi
