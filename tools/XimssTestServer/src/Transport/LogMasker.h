#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

namespace XimssTest {

/// Masks what must not reach a log in the clear: passwords (attributes, form
/// fields and JSON members whose name contains "password"), credentials in
/// Authorization and Cookie headers, two-factor codes and access passwords,
/// and session ids, which are shortened to their first segment.
class LogMasker
{
public:
    explicit LogMasker(const QSet<QString>& knownSessionIds);

    QString maskText(const QString& text) const;
    QString maskHeader(const QByteArray& name, const QByteArray& value) const;

    /// "1001-AbCd-xy" becomes "1001-***"; an id without a dash becomes "***".
    static QString shortSessionId(const QString& id);

private:
    QSet<QString> m_sessionIds;
};

} // namespace XimssTest
