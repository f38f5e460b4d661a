#include "Conference/Rooms/AudioConferenceProviderFactory.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/ContextMenuIcon.h>

#include <QFutureInterface>
#include <QTimer>

const QString AudioConferenceProviderFactory::AudioConferenceKey = QStringLiteral("phone");

AudioConferenceProviderFactory::AudioConferenceProviderFactory(QObject* parent)
    : QObject(parent)
{
}

QString AudioConferenceProviderFactory::DisplayNameLocale()
{
    return tr("Audio Conference");
}

QList<ConferenceProvider::Room> AudioConferenceProviderFactory::rooms() const
{
    return { { AudioConferenceKey, DisplayNameLocale(),
        LibUi::MakeContextMenuIcon(static_cast<LibFontAwesome::Glyph>(0xF130)) } };
}

QFuture<QString> AudioConferenceProviderFactory::createRoom()
{
    QFutureInterface<QString> future;
    future.reportStarted();
    future.reportCanceled();
    future.reportFinished();
    return future.future();
}

QFuture<QString> AudioConferenceProviderFactory::createRoomUrl(QStringView roomId)
{
    Q_UNUSED(roomId)
    QFutureInterface<QString> future;
    future.reportStarted();
    QTimer::singleShot(0, this, [future]() mutable {
        future.reportResult(AudioConferenceKey);
        future.reportFinished();
    });
    return future.future();
}

bool AudioConferenceProviderFactory::doesIdMatch(QStringView roomId)
{
    return roomId.compare(AudioConferenceKey, Qt::CaseInsensitive) == 0;
}

QString AudioConferenceProviderFactory::displayNameForId(QStringView roomId)
{
    Q_UNUSED(roomId)
    return DisplayNameLocale();
}
