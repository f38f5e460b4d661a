/*
 * Turns the server's "currentStatus" element into an AccountStatus and provides the request that
 * asks for it. Registration ties the element name to InMsg_CurrentStatus, whose fillFrom() parses
 * the element's text. tran_ReadStatus then copies the parsed values, so they can be read from the
 * transaction through the same accessors.
 */
#include "Transactions/AccountStatusMessages.h"

#include "Transactions/InMessageStorage.tpp"
#include "Types/Xml/XmlNodeUtils.h"

#include <QDebug>
#include <QXmlStreamReader>

#include <limits>

void registerAccountStatusMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_CurrentStatus>(QStringLiteral("currentStatus"));
}

InMsg_CurrentStatus::InMsg_CurrentStatus(const QString& id)
    : InMessageBase(id, QStringLiteral("currentStatus"))
{
}

// Strips one unit letter, converts the rest and multiplies by the unit. A lone "h" leaves no
// digits and gives -1, as does a number too large for 64 bits by itself. The text "-1" also gives
// -1, so callers cannot tell it from an unreadable value.
qint64 InMsg_CurrentStatus::parsePostponeDelay(const QString& text)
{
    qint64 factor = 1;
    QString number = text;
    if (text.endsWith(QLatin1Char('h'))) {
        factor = 3600;
        number.chop(1);
    } else if (text.endsWith(QLatin1Char('s'))) {
        number.chop(1);
    }
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    if (!ok) {
        return -1;
    }
    // Hours beyond the 64-bit range of seconds are clamped rather than overflowing.
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    // Dividing the limit avoids computing a product that overflows. For hours the bound is
    // 2562047788015215, so "2562047788015216h" gives the maximum. With factor 1 neither check can
    // apply.
    if (value > max / factor) {
        return max;
    }
    if (value < min / factor) {
        return min;
    }
    return value * factor;
}

void InMsg_CurrentStatus::fillFrom(XMLNode element)
{
    const QString text = XmlNodeUtils::toXmlString(element, true);
    // An element without text leaves the earlier status untouched.
    if (text.isEmpty()) {
        return;
    }
    // Modules start complete and lose bits, options start empty and gain bits. Both are collected
    // in locals and stored after the loop.
    AgentModules::Modules modules = AgentModules::AllModules();
    AgentOptions::Options options = AgentOptions::Option::None;
    m_status.messageStore.reset();
    m_status.fileStore.reset();

    QXmlStreamReader reader(text);
    // Token by token: readNextStartElement() would step past the end of the
    // document and report a premature end on every well-formed status.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) {
            continue;
        }
        const QStringRef name = reader.name();
        // Read the quotas while the reader still stands on the start element.
        m_status.messageStore.fromXml(reader);
        m_status.fileStore.fromXml(reader);
        // readElementText() needs the reader on a start element, so the two quota calls above must
        // not advance it. Each branch consumes its element up to the end tag.
        if (name == QLatin1String("RulesAllowed")) {
            m_status.rulesAllowed = reader.readElementText();
        } else if (name == QLatin1String("PWDAllowed")) {
            m_status.pwdAllowed = reader.readElementText();
        } else if (name == QLatin1String("option")) {
            // The element may occur several times; each one adds its bits.
            options |= AgentOptions::FromString(reader.readElementText());
        } else if (name == QLatin1String("hiddenModules")) {
            // Empty parts are skipped, so "a,,b" gives two words. Naming a module twice has no
            // further effect, as its bits are already cleared.
            const QStringList words = reader.readElementText().split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString& word : words) {
                modules &= ~AgentModules::Modules(AgentModules::FromString(word));
            }
        } else if (name == QLatin1String("MaxPostponeDelay")) {
            m_status.maxPostponeDelay = parsePostponeDelay(reader.readElementText());
        } else if (name == QLatin1String("PasswordRecovery")) {
            m_status.hasPasswordRecovery = reader.readElementText() == QLatin1String("YES");
        }
    }
    // A parse error ends the loop early, but the modules and options gathered up to then are still
    // stored below.
    if (reader.hasError()) {
        qWarning() << "Read xml failed with error '" << reader.errorString() << "'!";
    }
    m_status.modules.setModules(modules);
    m_status.options.setOptions(options);
    qDebug() << "Account status: modules" << int(modules) << "options" << int(options) << "message store"
             << m_status.messageStore.used() << m_status.messageStore.limit() << "file store"
             << m_status.fileStore.limit() << m_status.fileStore.fileSizeLimit() << m_status.fileStore.fileLimit();
}

tran_ReadStatus::OutMsg_ReadStatus::OutMsg_ReadStatus()
    : OutMessageBase(QStringLiteral("readStatus"))
{
}

tran_ReadStatus::tran_ReadStatus(QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_ReadStatus())
{
}

void tran_ReadStatus::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    // Messages of other types are ignored. The whole struct is copied, so the values do not depend
    // on the message's lifetime, and a later status replaces an earlier one.
    if (const auto* status = dynamic_cast<const InMsg_CurrentStatus*>(message.data())) {
        m_status = status->status();
    }
}
