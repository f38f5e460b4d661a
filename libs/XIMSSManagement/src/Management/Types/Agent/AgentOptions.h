#pragma once

#include <QFlags>
#include <QMetaType>
#include <QObject>
#include <QString>

/// The account options that the server grants.
class AgentOptions
{
    Q_GADGET

public:
    enum class Option {
        None = 0,
        SMIME = 1,
        SMIMEActive = 2,
        SMIMEInactive = 4,
        WebCAL = 8,
        Signal = 16,
        PBX = 32,
        HTTP = 64,
        MobileVellix = 128,
        XMedia = 256,
        WebSite = 512
    };
    Q_ENUM(Option)
    Q_DECLARE_FLAGS(Options, Option)

    AgentOptions() = default;
    explicit AgentOptions(Options options)
        : m_options(options)
    {
    }

    Options options() const { return m_options; }
    void setOptions(Options options) { m_options = options; }
    bool hasOption(Option option) const { return m_options.testFlag(option); }
    bool equal(const AgentOptions& other) const { return m_options == other.m_options; }
    bool operator==(const AgentOptions& other) const { return m_options == other.m_options; }
    bool operator!=(const AgentOptions& other) const { return m_options != other.m_options; }

    /// "S/MIME" gives SMIME; otherwise the exact (case-sensitive, untrimmed)
    /// name of an Option; None for anything else.
    static Option FromString(const QString& word);

private:
    Options m_options = Option::None;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AgentOptions::Options)
Q_DECLARE_METATYPE(AgentOptions)
