#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <fmt/format.h>

/// What a server announces about itself before any session exists: its reply to the
/// pre-session "listFeatures" request (the "features" element).
class XIMSSFeatures
{
public:
    XIMSSFeatures() = default;

    /// Resets, then reads the text of a "features" element. Failures are logged; values read
    /// before a malformed spot stay set.
    void fromXml(const QString& source);
    void reset();
    /// The multi-line form for logs.
    QString toQString() const;

    QString domain() const { return m_domain; }
    QStringList sasl() const { return m_sasl; }
    bool hasStartTLS() const { return m_startTls; }
    QString nonce() const { return m_nonce; }
    QString language() const { return m_language; }
    bool hasSignUp() const { return m_signUp; }
    QString connect() const { return m_connect; }
    QString protocol() const { return m_protocol; }
    /// 1 to 65535, or -1 when the server named none (or an invalid one).
    int port() const { return m_port; }

private:
    QString m_domain;
    QStringList m_sasl;
    bool m_startTls = false;
    QString m_nonce;
    QString m_language;
    bool m_signUp = false;
    QString m_connect;
    QString m_protocol;
    int m_port = -1;
};

Q_DECLARE_METATYPE(XIMSSFeatures)

template <>
struct fmt::formatter<XIMSSFeatures> : fmt::formatter<std::string_view>
{
    template <typename FormatContext>
    auto format(const XIMSSFeatures& value, FormatContext& ctx) const
    {
        const QByteArray utf8 = value.toQString().toUtf8();
        return fmt::formatter<std::string_view>::format(std::string_view(utf8.constData(), size_t(utf8.size())), ctx);
    }
};
