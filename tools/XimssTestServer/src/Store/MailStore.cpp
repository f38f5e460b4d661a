/*
 * Looks up and changes mail held in memory: messages by UID, mailboxes by name, flags by lists of
 * words. The lookup by UID is a binary search, which relies on messages standing in ascending UID
 * order; append keeps that order by adding at the end with the next number. The find methods
 * return pointers into the containers, so a pointer should not be kept across a change to its
 * container.
 */
#include "XimssTestServer/MailStore.h"

#include <algorithm>

namespace XimssTest {

// lower_bound stops at the first UID that is not smaller, which may be another message: with UIDs
// 1, 2 and 5, a search for 3 lands on 5, and the comparison turns that into -1.
int Mailbox::indexOf(int uid) const
{
    const auto it = std::lower_bound(messages.cbegin(), messages.cend(), uid,
        [](const StoredMessage& message, int value) { return message.uid < value; });
    return it != messages.cend() && it->uid == uid ? int(it - messages.cbegin()) : -1;
}

StoredMessage* Mailbox::find(int uid)
{
    const int index = indexOf(uid);
    return index < 0 ? nullptr : &messages[index];
}

const StoredMessage* Mailbox::find(int uid) const
{
    const int index = indexOf(uid);
    return index < 0 ? nullptr : &messages.at(index);
}

int Mailbox::unseen() const
{
    return int(std::count_if(messages.cbegin(), messages.cend(),
        [](const StoredMessage& message) { return !message.hasFlag(QStringLiteral("Seen")); }));
}

qint64 Mailbox::totalSize() const
{
    qint64 total = 0;
    for (const StoredMessage& message : messages) {
        total += message.size();
    }
    return total;
}

// A UID already set in @p message is overwritten. The counter only goes up here, so the number of
// a removed message is not given out again.
int Mailbox::append(StoredMessage message)
{
    message.uid = uidNext++;
    if (!message.internalDate.isValid()) {
        message.internalDate = QDateTime::currentDateTimeUtc();
    }
    messages.append(message);
    return message.uid;
}

Mailbox* MailStore::find(const QString& name)
{
    const auto it = mailboxes.find(name);
    return it == mailboxes.end() ? nullptr : &it.value();
}

const Mailbox* MailStore::find(const QString& name) const
{
    const auto it = mailboxes.constFind(name);
    return it == mailboxes.constEnd() ? nullptr : &it.value();
}

// The slash in the prefix keeps siblings out: "Work" finds "Work/2024" but not "Workshop".
QStringList MailStore::withChildren(const QString& name) const
{
    QStringList names;
    const QString prefix = name + QLatin1Char('/');
    for (auto it = mailboxes.constBegin(); it != mailboxes.constEnd(); ++it) {
        if (it.key() == name || it.key().startsWith(prefix)) {
            names.append(it.key());
        }
    }
    return names;
}

qint64 MailStore::totalSize() const
{
    qint64 total = 0;
    for (const Mailbox& mailbox : mailboxes) {
        total += mailbox.totalSize();
    }
    return total;
}

const QStringList& systemFlags()
{
    static const QStringList flags { QStringLiteral("Seen"), QStringLiteral("Answered"), QStringLiteral("Flagged"),
        QStringLiteral("Deleted"), QStringLiteral("Draft"), QStringLiteral("Recent"), QStringLiteral("Redirected"),
        QStringLiteral("Forwarded"), QStringLiteral("MDNSent") };
    return flags;
}

// Returns whether the list ended up different, so adding a flag that is already there gives false.
// "Flagged" and "Unseen" applied to a list holding "Seen" leave just "Flagged". With @p
// removeWords the words are taken literally, without the "Un" form.
bool applyFlagWords(QStringList& flags, const QStringList& words, bool removeWords)
{
    const QStringList before = flags;
    for (QString word : words) {
        word = word.trimmed();
        if (word.isEmpty()) {
            continue;
        }
        if (removeWords) {
            flags.removeAll(word);
            continue;
        }
        // "Unseen" clears "Seen": the negative form of a system flag.
        QString positive;
        if (word.startsWith(QLatin1String("Un"))) {
            for (const QString& flag : systemFlags()) {
                if (flag.compare(word.mid(2), Qt::CaseInsensitive) == 0) {
                    positive = flag;
                }
            }
        }
        if (!positive.isEmpty()) {
            flags.removeAll(positive);
        } else if (!flags.contains(word)) {
            flags.append(word);
        }
    }
    return flags != before;
}

// Returns the reason a name is refused, or nothing for a good one. A slash at either end or two in
// a row make an empty component and are refused.
std::optional<QString> invalidMailboxName(const QString& name)
{
    if (name.trimmed().isEmpty()) {
        return QStringLiteral("empty mailbox name");
    }
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control) {
            return QStringLiteral("illegal character in mailbox name");
        }
    }
    for (const QString& component : name.split(QLatin1Char('/'))) {
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String("..")) {
            return QStringLiteral("illegal mailbox name");
        }
    }
    return std::nullopt;
}

} // namespace XimssTest
