#pragma once

#include "Types/Mail/Mailbox.h"

#include <QDateTime>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

/// A folder of the domain directory: the directory subtree under its base DN, mirrored into
/// table "DomainBook". While a paged listing is under way the cookie is the position of the
/// next page; the update time is the end of the last complete listing (null before one).
class DomainFolder : public Kestrune::Mail::Mailbox
{
public:
    DomainFolder() = default;
    explicit DomainFolder(const QString& name)
        : Kestrune::Mail::Mailbox(name)
    {
    }
    ~DomainFolder() override = default;

    QString baseDn() const { return m_baseDn; }
    void setBaseDn(const QString& baseDn) { m_baseDn = baseDn; }
    QString cookie() const { return m_cookie; }
    void setCookie(const QString& cookie) { m_cookie = cookie; }
    QDateTime updateDt() const { return m_updateDt; }
    void setUpdateDt(const QDateTime& time) { m_updateDt = time; }

private:
    QString m_baseDn;
    QString m_cookie;
    QDateTime m_updateDt;
};

Q_DECLARE_METATYPE(QSharedPointer<DomainFolder>)
