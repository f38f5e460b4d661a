// A test helper: writes pages of 100 messages (every one with a file and a link) into the chat
// database "<folder>/writer_messenger_v2.db" through the database service, one after the other,
// and prints "page <n>" once each page is stored, until it is killed.

#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/DatabaseService.h"

#include <QDir>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QThreadPool>

#include <cstdio>
#include <functional>

// Stores messages in an endless chain: writePage() builds a batch, hands it to the provider's
// upsert, and the callback of that promise reports the page and calls writePage() again. Because
// the next batch starts only after the previous one succeeded, a printed number n means that pages
// 1 to n are stored. The process ends by itself only with 2 when the folder argument is absent, or
// with 1 when a store fails.
int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        return 2;
    }
    QSqlDatabase database
        = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), QStringLiteral("writer_messenger_v2"));
    database.setDatabaseName(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("writer_messenger_v2.db")));
    // Qt ties an SQL connection to the thread that created it; one worker without expiry stays the
    // same thread for every page.
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);
    DatabaseService service(database, &pool);
    ChatV2::ChatInfo chat;
    chat.setChatName(QStringLiteral("team"));
    service.onChatAdded(chat);
    AsyncMessageDbProvider* messages = service.messageProvider(QStringLiteral("team"));

    int page = 0;
    std::function<void()> writePage = [&]() {
        QList<ChatV2::Message> batch;
        for (int i = 1; i <= 100; ++i) {
            ChatV2::Message message;
            message.chatName = QStringLiteral("team");
            // Ids run on without gaps: page 0 gives 1 to 100, page 1 gives 101 to 200.
            message.id = page * 100 + i;
            message.sender = ChatV2::User(QStringLiteral("bob"), QStringLiteral("Bob"));
            message.date = QDateTime::currentDateTimeUtc();
            message.body = QStringLiteral("message %1 of a long conversation").arg(message.id);
            message.files = { ChatV2::Attachment {
                QStringLiteral("f.txt"), 10, QStringLiteral("file%1").arg(message.id), QStringLiteral("text/plain") } };
            message.objects
                = { ChatV2::TextObject { ChatV2::TextObject::link, QStringLiteral("https://x.test"), 0, 7 } };
            batch << message;
        }
        QtPromise::resolve(messages->upsert(batch)).then([&](bool stored) {
            if (!stored) {
                QCoreApplication::exit(1);
                return;
            }
            // The increment also moves the id range for the next batch. Output to a pipe is
            // buffered, so without the flush the reader would wait for lines already written.
            std::printf("page %d\n", ++page);
            std::fflush(stdout);
            writePage();
        });
    };
    writePage();
    return application.exec();
}
