#pragma once

#include <ConferenceProvider.h>

#include <QPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The display name of an external video-conference system's id (compared ignoring case);
/// an unknown id is its own name.
QString VcsIdToDisplayName(QStringView id);

/// The external video-conference systems of the current account's server, read afresh from
/// its ExternalVcs::Manager on every call; links are "vc-" and the system's id.
class ExternalVcsProviderFactory : public ConferenceProvider::Factory
{
public:
    ConferenceProvider::Type type() const override { return ConferenceProvider::Type::ExternalVcs; }
    /// One room per supported system, sorted by name.
    QList<ConferenceProvider::Room> rooms() const override;
    bool isConnectionRequired() override { return false; }
    bool canCreateNewRooms() override { return false; }
    QFuture<QString> createRoom() override;
    QFuture<QString> createRoomUrl(QStringView roomId) override;
    /// Whether the id is one of the supported systems (case-sensitive).
    bool doesIdMatch(QStringView roomId) override;
    QString displayNameForId(QStringView roomId) override { return VcsIdToDisplayName(roomId); }

    void setAgent(Kestrune::Environment::XIMSSAgent* agent);

private:
    QList<QString> supportedVcs() const;

    // Guarded: the main window may outlive an account it last set.
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
};
