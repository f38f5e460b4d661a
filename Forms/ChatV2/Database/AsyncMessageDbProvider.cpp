/*
 * Reads and writes the messages of one chat together with their attachments and text objects,
 * which sit behind separate providers. Each public call queues a job on the worker; the job checks
 * that the providers exist and answers through a future. Reads fetch message rows first and then
 * fill in the parts per message. Writes that touch several providers run inside one transaction,
 * so a message never gets separated from its parts by a failed step.
 */
#include "AsyncMessageDbProvider.h"

#include "Forms/ChatV2/Database/FileDbProvider.h"
#include "Forms/ChatV2/Database/MessageDbProvider.h"
#include "Forms/ChatV2/Database/SharedPointerUtils.h"
#include "Forms/ChatV2/Database/SyncRangeDbProvider.h"
#include "Forms/ChatV2/Database/TextObjectDbProvider.h"
#include "LibAssertion/Assert.h"
#include "LibCore/DatabaseTransaction.h"

#include <QDebug>
#include <QFutureInterface>

// The state shared by all queued jobs. It is filled by the first task and used on the worker
// thread only, so it needs no lock.
struct AsyncMessageDbProvider::Providers
{
    std::unique_ptr<MessageDbProvider> messages;
    std::unique_ptr<FileDbProvider> files;
    std::unique_ptr<TextObjectDbProvider> objects;
    std::unique_ptr<SyncRangeDbProvider> journal;

    QSqlDatabase database() const { return messages ? messages->database() : QSqlDatabase(); }
    void reset()
    {
        messages.reset();
        files.reset();
        objects.reset();
        journal.reset();
    }
    // The journal is left out on purpose of this check: only upsertSynced() needs it and tests it
    // separately.
    bool ready() const { return messages && files && objects; }

    /// Runs every step of one write and commits them together: a message and its parts are
    /// stored whole or not at all, also when the process dies in between.
    template <typename Steps>
    bool together(Steps steps) const
    {
        if (!ready()) {
            return false;
        }
        LibCore::DatabaseTransaction transaction(messages->database());
        // The steps report failure through their result; a false from them means that the
        // transaction must not commit.
        const bool ok = steps();
        transaction.setShouldCommit(ok);
        // end() stands on the left so that it is called after failed steps too. The result is true
        // only when the steps succeeded and the transaction ended well.
        return transaction.end() && ok;
    }

    /// Puts each message's text objects, then its attachments, in place.
    QList<ChatV2::Message> complete(const QVector<QSharedPointer<ChatV2::Message>>& rows) const
    {
        // Costs two more selects per message: 50 rows mean 100 selects after the one that fetched
        // them. No write of this front can slip in between, because its jobs run one after another
        // on one thread.
        QList<ChatV2::Message> read = SharedPointerUtils::Unwrap(rows);
        for (ChatV2::Message& message : read) {
            // Cleared first, so that parts already in the unwrapped message are not listed twice.
            message.objects.clear();
            for (const auto& row : objects->select(message.id)) {
                message.objects.append(row->object);
            }
        }
        for (ChatV2::Message& message : read) {
            message.files.clear();
            for (const auto& row : files->select(message.id)) {
                message.files.append(row->attachment);
            }
        }
        return read;
    }

    ChatV2::Message completeOne(const QSharedPointer<ChatV2::Message>& row) const
    {
        // A null row becomes a default-constructed message, which is how callers learn that
        // nothing was found.
        return row ? complete({ row }).first() : ChatV2::Message();
    }
};

namespace {

using Providers = AsyncMessageDbProvider::Providers;

// Gives every attachment the id of its message, the key by which select() and remove() find it
// again.
QVector<QSharedPointer<File>> fileRows(qint64 messageId, const QList<ChatV2::Attachment>& attachments)
{
    QVector<QSharedPointer<File>> rows;
    for (const ChatV2::Attachment& attachment : attachments) {
        rows.append(QSharedPointer<File>::create(File { messageId, attachment }));
    }
    return rows;
}

QVector<QSharedPointer<TextObject>> objectRows(qint64 messageId, const QList<ChatV2::TextObject>& objects)
{
    QVector<QSharedPointer<TextObject>> rows;
    for (const ChatV2::TextObject& object : objects) {
        rows.append(QSharedPointer<TextObject>::create(TextObject { messageId, object }));
    }
    return rows;
}

// Builds a future that is already cancelled and finished, so a watcher is answered without any job
// being queued. It holds no result: check for cancellation before reading one.
template <typename T>
QFuture<T> refused()
{
    QFutureInterface<T> interface;
    interface.reportStarted();
    interface.reportCanceled();
    interface.reportFinished();
    return interface.future();
}

} // namespace

// The lambda runs later on the worker, hence the chat name is captured by value. Jobs queued right
// after construction wait behind it and find the providers prepared.
AsyncMessageDbProvider::AsyncMessageDbProvider(QSqlDatabase database, const QString& chatName, QThreadPool* pool)
    : m_core(database, pool, [chatName](Providers& state, const QSqlDatabase& clone) {
        state.messages = std::make_unique<MessageDbProvider>(chatName, clone);
        state.messages->prepare();
        state.files = std::make_unique<FileDbProvider>(chatName, clone);
        state.files->prepare();
        state.objects = std::make_unique<TextObjectDbProvider>(chatName, clone);
        state.objects->prepare();
        // Unlike the other three providers, this one is built without the chat name.
        state.journal = std::make_unique<SyncRangeDbProvider>(clone);
        state.journal->prepare();
    })
{
}

AsyncMessageDbProvider::~AsyncMessageDbProvider()
{
    // Does not wait: writes queued earlier still run after this object is gone.
    m_core.release(false);
}

QFuture<ChatV2::Message> AsyncMessageDbProvider::select(const long long& id) const
{
    // Missing providers and an unknown id both give a default message, so the caller cannot tell
    // them apart.
    return m_core.run([id](Providers& state) {
        return state.ready() ? state.completeOne(state.messages->select(id)) : ChatV2::Message();
    });
}

QFuture<ChatV2::Message> AsyncMessageDbProvider::selectLast()
{
    return m_core.run([](Providers& state) {
        return state.ready() ? state.completeOne(state.messages->selectLast()) : ChatV2::Message();
    });
}

QFuture<QList<ChatV2::Message>> AsyncMessageDbProvider::selectLast(int count)
{
    // The list reads share this pattern: the message provider chooses the rows and their order,
    // complete() adds the parts, and missing providers give an empty list.
    return m_core.run([count](Providers& state) {
        return state.ready() ? state.complete(state.messages->selectLast(count)) : QList<ChatV2::Message>();
    });
}

QFuture<QList<ChatV2::Message>> AsyncMessageDbProvider::selectBefore(long long id, int count)
{
    return m_core.run([id, count](Providers& state) {
        return state.ready() ? state.complete(state.messages->selectBefore(id, count)) : QList<ChatV2::Message>();
    });
}

QFuture<QList<ChatV2::Message>> AsyncMessageDbProvider::selectBetween(long long first, long long last) const
{
    return m_core.run([first, last](Providers& state) {
        return state.ready() ? state.complete(state.messages->selectBetween(first, last)) : QList<ChatV2::Message>();
    });
}

QFuture<QList<ChatV2::Message>> AsyncMessageDbProvider::select(const QList<long long>& ids)
{
    // Ids without a stored row get no placeholder, so match the results by message id and not by
    // position.
    return m_core.run([ids](Providers& state) {
        return state.ready() ? state.complete(state.messages->select(ids)) : QList<ChatV2::Message>();
    });
}

QFuture<QList<ChatV2::Message>> AsyncMessageDbProvider::selectByFilter(const QString& text)
{
    return m_core.run([text](Providers& state) {
        return state.ready() ? state.complete(state.messages->selectByFilter(text)) : QList<ChatV2::Message>();
    });
}

QFuture<bool> AsyncMessageDbProvider::upsert(const ChatV2::Message& message)
{
    // Only this overload checks validity; the list overload writes what it is given.
    LIB_ASSERT(message.isValid(), "Message must be valid!");
    if (!message.isValid()) {
        return refused<bool>();
    }
    return upsert(QList<ChatV2::Message> { message });
}

namespace {

/// Writes the messages, then their attachments and text objects; every step runs.
bool storeMessages(const Providers& state, QList<ChatV2::Message> messages)
{
    // A row replaced as a whole keeps the moment its sender wrote it.
    state.messages->keepWrittenDates(messages);
    QVector<QSharedPointer<File>> files;
    QVector<QSharedPointer<TextObject>> objects;
    QList<long long> ids;
    for (const ChatV2::Message& message : messages) {
        files += fileRows(message.id, message.files);
        objects += objectRows(message.id, message.objects);
        ids.append(message.id);
    }
    // Has to follow keepWrittenDates(), since it overwrites the rows whose dates are to be kept.
    bool ok = state.messages->replace(SharedPointerUtils::Wrap(messages));
    // Old parts go before the new ones are written. If a message had three files and now has one,
    // replacing alone could leave the other two attached.
    ok = state.files->remove(ids) && ok;
    ok = state.files->replace(files) && ok;
    ok = state.objects->remove(ids) && ok;
    ok = state.objects->replace(objects) && ok;
    return ok;
}

} // namespace

QFuture<bool> AsyncMessageDbProvider::upsert(const QList<ChatV2::Message>& messages)
{
    return m_core.run(
        [messages](Providers& state) { return state.together([&]() { return storeMessages(state, messages); }); });
}

QFuture<bool> AsyncMessageDbProvider::upsertSynced(const QList<ChatV2::Message>& messages, const SyncRange& range)
{
    return m_core.run([messages, range](Providers& state) {
        // The journal is tested before the transaction opens, so without it not even the messages
        // are written.
        return state.journal && state.together([&]() {
            // Here && does stop early: the range is written only after every message step
            // succeeded. As both share the transaction, a failed range write takes the messages
            // back as well.
            return storeMessages(state, messages) && state.journal->replace(QSharedPointer<SyncRange>::create(range));
        });
    });
}

QFuture<bool> AsyncMessageDbProvider::update(long long id, const QString& body,
    const QList<ChatV2::TextObject>& objects, const QList<ChatV2::Attachment>& files, const QDateTime& editDate)
{
    return m_core.run([id, body, objects, files, editDate](Providers& state) {
        return state.together([&]() {
            // Each call stands left of && ok, so later steps run even after a failure; together()
            // then rolls all of them back. The given lists replace the stored parts completely,
            // and an empty list removes them.
            bool ok = state.messages->update(id, body, editDate);
            ok = state.files->remove(static_cast<qint64>(id)) && ok;
            ok = state.files->replace(fileRows(id, files)) && ok;
            ok = state.objects->remove(id) && ok;
            ok = state.objects->replace(objectRows(id, objects)) && ok;
            return ok;
        });
    });
}

QFuture<bool> AsyncMessageDbProvider::setWrittenDate(long long id, const QString& userName, const QDateTime& written)
{
    return m_core.run([id, userName, written](Providers& state) {
        // Goes to the message provider alone, so it needs no transaction shared with the parts.
        return state.ready() && state.messages->setWrittenDate(id, userName, written);
    });
}

QFuture<bool> AsyncMessageDbProvider::redact(const QList<long long>& ids)
{
    return m_core.run([ids](Providers& state) {
        return state.together([&]() {
            const QList<qint64> fileIds(ids.cbegin(), ids.cend());
            // Either the message is redacted and its files and text objects are gone, or nothing
            // has changed.
            bool ok = state.messages->redact(ids);
            ok = state.files->remove(fileIds) && ok;
            ok = state.objects->remove(ids) && ok;
            return ok;
        });
    });
}

QFuture<bool> AsyncMessageDbProvider::redact(long long id)
{
    return redact(QList<long long> { id });
}

QFuture<bool> AsyncMessageDbProvider::pin(long long id, bool pinned)
{
    return m_core.run([id, pinned](Providers& state) { return state.ready() && state.messages->pin(id, pinned); });
}

QFuture<bool> AsyncMessageDbProvider::remove(long long id)
{
    return remove(QList<long long> { id });
}

QFuture<bool> AsyncMessageDbProvider::remove(const QList<long long>& ids)
{
    return m_core.run([ids](Providers& state) {
        return state.together([&]() {
            const QList<qint64> fileIds(ids.cbegin(), ids.cend());
            // The parts are deleted explicitly with their messages, in the same transaction, so
            // that no rows stay behind under an id that no longer exists.
            bool ok = state.messages->remove(ids);
            ok = state.files->remove(fileIds) && ok;
            ok = state.objects->remove(ids) && ok;
            return ok;
        });
    });
}

QFuture<bool> AsyncMessageDbProvider::removeLess(long long id)
{
    return m_core.run([id](Providers& state) {
        return state.together([&]() {
            // All three providers get the same id and must treat the bound alike; otherwise the
            // message at the edge would lose its parts or leave them behind.
            bool ok = state.messages->removeLess(id);
            ok = state.files->removeLess(id) && ok;
            ok = state.objects->removeLess(id) && ok;
            return ok;
        });
    });
}

QFuture<bool> AsyncMessageDbProvider::removeAll()
{
    return m_core.run([](Providers& state) {
        return state.together([&]() {
            // Empties the tables for messages, files and text objects together; the journal is not
            // touched.
            bool ok = state.messages->removeAll();
            ok = state.files->removeAll() && ok;
            ok = state.objects->removeAll() && ok;
            return ok;
        });
    });
}
