#pragma once

// A member list's search and, for the conference participants, its sort: by display name from
// Z to A. The sort is a strict weak order whatever the mute map holds (a member named in the
// map and one outside it are ordered by their names too).

#include <QMap>
#include <QSortFilterProxyModel>

class ChatMemberItemProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ChatMemberItemProxyModel(QObject* parent = nullptr);

    void setFilter(const QString& text);
    /// The conference participants: the part of a user name before its "@", to a muted flag.
    void setMuteStatus(const QMap<QString, bool>& status);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString m_filter;
    QMap<QString, bool> m_muteStatus;
};
