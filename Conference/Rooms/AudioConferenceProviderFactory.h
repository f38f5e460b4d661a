#pragma once

#include <ConferenceProvider.h>

#include <QObject>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The one audio-conference room ("phone") of the event composer's conference picker.
class AudioConferenceProviderFactory : public QObject, public ConferenceProvider::Factory
{
    Q_OBJECT

public:
    /// The room's id, which is also its link.
    static const QString AudioConferenceKey;

    explicit AudioConferenceProviderFactory(QObject* parent = nullptr);

    static QString DisplayNameLocale();

    ConferenceProvider::Type type() const override { return ConferenceProvider::Type::AudioConference; }
    QList<ConferenceProvider::Room> rooms() const override;
    bool isConnectionRequired() override { return false; }
    bool canCreateNewRooms() override { return false; }
    QFuture<QString> createRoom() override;
    /// "phone" on the next turn of the event loop, whatever the id.
    QFuture<QString> createRoomUrl(QStringView roomId) override;
    bool doesIdMatch(QStringView roomId) override;
    QString displayNameForId(QStringView roomId) override;

    void setAgent(Kestrune::Environment::XIMSSAgent* agent) { m_agent = agent; }

private:
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
};
