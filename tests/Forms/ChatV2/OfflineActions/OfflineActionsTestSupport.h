#pragma once

// What the offline action tests share: alice's bridge on a chat database file of its own (with
// or without a chat core), the stored offline records read back, and image files of an exact
// size.

#include "../ChatModelsTestSupport.h"
#include "../Database/ChatDbTestSupport.h"

#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/MessageItemModel.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

namespace OfflineActionsTest {

/// Alice's bridge on a database file of its own; @p manager may be null (no server).
struct Bridge
{
    explicit Bridge(ChatV2::ChatManager* manager = nullptr)
    {
        static int run = 0;
        ChatViewModels::registerMetaTypes();
        db = ChatDbTest::newConnection(dir, QStringLiteral("alice%1").arg(++run));
        pool = ChatDbTest::newPool();
        bridge = std::make_unique<ChatManagerBridge>(manager, db, pool.get());
        if (!manager) {
            bridge->context().setSession(ChatModelsTest::aliceSession());
        }
    }
    ~Bridge()
    {
        bridge.reset();
        // The bridge lets its chat model go at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pool->waitForDone();
        const QString name = db.connectionName();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    ChatItemModel& chats() { return *bridge->chatModel(); }
    ChatItem& add(const QString& name, const QList<qint64>& ids = {})
    {
        ChatItem& item = *chats().createItem(ChatModelsTest::chat(name));
        for (const qint64 id : ids) {
            item.messageModel()->createItem(ChatModelsTest::message(name, id, QStringLiteral("bob@example.test")));
        }
        return item;
    }
    MessageItemModel& messages(const QString& name) { return *chats().chatItem(name).messageModel(); }
    QString ids(const QString& name) { return ChatModelsTest::column(messages(name), MessageItemModel::IdRole); }

    QList<SendActionPayload> sends() { return ChatDbTest::resultOf(bridge->database().fetchOfflineMessages()); }
    QList<ForwardActionPayload> forwards()
    {
        return ChatDbTest::resultOf(bridge->database().fetchOfflineForwardMessages());
    }
    QList<EditMessageOfflineActionData> edits()
    {
        return ChatDbTest::resultOf(bridge->database().fetchOfflineEditMessages());
    }
    QList<DeleteMessageOfflineActionData> deletions()
    {
        return ChatDbTest::resultOf(bridge->database().fetchOfflineDeleteMessages());
    }

    QTemporaryDir dir;
    QSqlDatabase db;
    std::unique_ptr<QThreadPool> pool;
    std::unique_ptr<ChatManagerBridge> bridge;
};

/// A PNG of @p width x @p height pixels padded with zero bytes after its end to @p bytes in all.
inline bool writePicture(const QString& path, int width, int height, qint64 bytes = 0)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return false;
    }
    if (bytes > 0) {
        if (data.size() > bytes) {
            return false;
        }
        data.append(QByteArray(int(bytes - data.size()), '\0'));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

/// A WAV file of @p milliseconds of silence, 8 kHz mono 16-bit, as the voice recorder writes.
inline bool writeWave(const QString& path, int milliseconds)
{
    const quint32 byteRate = 16000;
    const quint32 data = byteRate * quint32(milliseconds) / 1000;
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + data);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << byteRate << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << data;
    wave.append(QByteArray(int(data), '\0'));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wave) == wave.size();
}

inline bool writeText(const QString& path, const QByteArray& text = "some text")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

inline bool isPlainUuid(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return form.match(text).hasMatch();
}

} // namespace OfflineActionsTest
