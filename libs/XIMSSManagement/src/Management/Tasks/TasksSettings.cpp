/*
 * Keeps a map from list name to colour index, colours and selected flag, plus the main list's
 * name, in step with two preferences. Data comes in through update(), which reads the preference
 * store of the agent and emits a signal once the new value is in place. Changes go the other way:
 * each one alters m_settings first and then calls updatePrefs(), which writes the whole map as a
 * single XML value. The index decides the colours in both directions, through one fixed table.
 */
#include "Tasks/TasksSettings.h"

#include "Agent/XIMSSAgent.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <LibAssertion/Assert.h>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>

namespace Tasks {

namespace {

const QString TasksBox = QStringLiteral("TasksBox");
const QString TasksMailboxes = QStringLiteral("TasksMailboxes");

struct ColorRow
{
    const char* color;
    const char* textColor;
    const char* colorKey;
};

// The position of a row is the index stored in the preferences, so moving rows would recolour
// lists already saved. The first two columns carry "#" for QColor, the third does not.
constexpr std::array<ColorRow, 15> ColorTable = { {
    { "#00C7BB", "#008B83", "339966" },
    { "#FF63B5", "#86003E", "009900" },
    { "#C92A9C", "#8D1D6D", "669900" },
    { "#C00059", "#86003E", "999900" },
    { "#ED2630", "#A61B22", "CC9900" },
    { "#F16822", "#A94918", "CC0000" },
    { "#73BF43", "#50862F", "CC0066" },
    { "#00809B", "#005A6D", "990099" },
    { "#653EFF", "#47348E", "6600CC" },
    { "#7CB1EC", "#577CA5", "006699" },
    { "#B93EE8", "#822BA2", "996666" },
    { "#50BBED", "#3883A6", "996699" },
    { "#F5B000", "#AC7B00", "666699" },
    { "#009DD0", "#006E92", "669999" },
    { "#0070D8", "#004E97", "669966" },
} };

// Index 14 gives the last row; 15 and above fall back to row 0, so no index reads past the table.
const ColorRow& rowOf(quint32 index)
{
    return index < ColorTable.size() ? ColorTable[index] : ColorTable[0];
}

// Keeps the index as given even when the colours come from the fallback: 20 gives row 0's colours
// but stays 20, and is written back as 20. The selected flag is left at its default, true.
TasksSettings::Settings settingsFor(quint32 index)
{
    TasksSettings::Settings settings;
    settings.index = index;
    settings.color = internal::GetColor(index);
    settings.textColor = internal::GetTextColor(index);
    settings.colorKey = internal::GetColorKey(index);
    return settings;
}

} // namespace

namespace internal {
QString GetColor(quint32 index)
{
    return QString::fromLatin1(rowOf(index).color);
}
QString GetTextColor(quint32 index)
{
    return QString::fromLatin1(rowOf(index).textColor);
}
QString GetColorKey(quint32 index)
{
    return QString::fromLatin1(rowOf(index).colorKey);
}
} // namespace internal

TasksSettings::TasksSettings(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
{
    // These are the names update() has a branch for; a name added here needs one there too.
    m_parameters = QStringList { TasksBox, TasksMailboxes };
}

// Any name other than the two known ones is ignored.
void TasksSettings::update(const QString& name)
{
    if (name == TasksMailboxes) {
        parseMailboxSettings();
    } else if (name == TasksBox) {
        auto* settings = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
        LibAssertion::Assert(settings, "settings", "PrefsManager must be valid!", LIBASSERTION_LOCATION);
        if (!settings) {
            return;
        }
        // The member is set before the signal, so a slot that calls mainMailbox() gets the new
        // value.
        m_mainMailbox = settings->value(TasksBox);
        Q_EMIT taskboxUpdated(m_mainMailbox);
    }
}

// Merges the stored XML into m_settings by list name. Entries go away only through
// removeMailbox(), renameMailbox() or verifySettingsUpToDate(), not because the text lacks them.
// An empty preference adds nothing and emits nothing.
void TasksSettings::parseMailboxSettings()
{
    auto* settings = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    LibAssertion::Assert(settings, "settings", "PrefsManager must be valid!", LIBASSERTION_LOCATION);
    if (!settings) {
        return;
    }
    QXmlStreamReader reader(settings->value(TasksMailboxes));
    while (!reader.atEnd()) {
        if (reader.hasError()) {
            KLOG_WARNING(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Error: {}", reader.errorString());
            return;
        }
        // False here usually means an end element, such as the one closing an entry; the loop then
        // moves on to the next entry.
        if (!reader.readNextStartElement()) {
            continue;
        }
        // The root element is passed over here too, and the next call steps inside it to the
        // entries.
        if (reader.name() != QLatin1String("subValue")) {
            continue;
        }
        QString listName;
        Settings entry;
        reader.readNextStartElement();
        // Each pass needs the reader on a subKey start element. The closing tag of the entry, or
        // an element of another name, ends the loop.
        while (reader.isStartElement() && reader.name() == QLatin1String("subKey")) {
            const QString key = reader.attributes().value(QLatin1String("key")).toString();
            // Leaves the reader on the subKey's end element, so the next readNextStartElement()
            // finds the sibling. The text is read for every key, including the stored colours,
            // which are then ignored because the index determines them.
            const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
            if (key == QLatin1String("name")) {
                listName = text;
            } else if (key == QLatin1String("index")) {
                // The first character must be a digit because toUInt() alone would accept a
                // leading sign or space: "+3" is refused with a warning and counts as index 0, "3"
                // gives row 3.
                bool ok = !text.isEmpty() && text.at(0).isDigit();
                const uint index = ok ? text.toUInt(&ok) : 0;
                if (!ok) {
                    KLOG_WARNING(Kestrune::LoggerRegistry::instance()->defaultLogger(),
                        "Failed to convert string {} to uint!", text);
                }
                // settingsFor() builds a new entry with selected set to true. Carrying the flag
                // over keeps a "false" that came before the index, so the order of the keys does
                // not matter.
                const bool selected = entry.selected;
                entry = settingsFor(ok ? index : 0);
                entry.selected = selected;
            } else if (key == QLatin1String("selected")) {
                entry.selected = text == QLatin1String("true");
            }
            reader.readNextStartElement();
        }
        m_settings.insert(listName, entry);
        // Emitted after the insert, so slots can already query this list; lists further on in the
        // text still have their earlier values.
        Q_EMIT settingsUpdated(listName);
    }
}

QColor TasksSettings::color(const QString& name) const
{
    const auto it = m_settings.constFind(name);
    return QColor(it == m_settings.cend() ? internal::GetColor(0) : it->color);
}

int TasksSettings::colorIndex(const QString& name) const
{
    // value() returns a default entry for an unknown name, whose index is 0, and adds nothing to
    // the map.
    return int(m_settings.value(name).index);
}

// Returns a copy, which later changes to the map do not touch.
std::optional<TasksSettings::Settings> TasksSettings::settings(const QString& name) const
{
    const auto it = m_settings.constFind(name);
    return it == m_settings.cend() ? std::nullopt : std::optional<Settings>(*it);
}

// Creates the entry if the list has none. color() gives the new colour as soon as this returns,
// without waiting for a change notice.
QFuture<void> TasksSettings::setColor(const QString& name, quint32 index)
{
    m_settings.insert(name, settingsFor(index));
    return updatePrefs();
}

QFuture<void> TasksSettings::renameMailbox(const QString& oldName, const QString& newName)
{
    // Taking before inserting lets a rename to the same name keep its entry. An entry already
    // stored under the new name is replaced.
    const Settings entry = m_settings.take(oldName);
    m_settings.insert(newName, entry);
    return updatePrefs();
}

QFuture<void> TasksSettings::removeMailbox(const QString& name)
{
    m_settings.remove(name);
    return updatePrefs();
}

// With entries A, B and C and the names B and D, A and C are dropped and D is not added. An empty
// list of names drops every entry. The value is written even when nothing was stale.
void TasksSettings::verifySettingsUpToDate(const QStringList& names)
{
    QStringList stale = m_settings.keys();
    for (const QString& name : names) {
        stale.removeOne(name);
    }
    // Runs over the separate key list, so removing from the map does not disturb the iteration.
    for (const QString& name : qAsConst(stale)) {
        m_settings.remove(name);
    }
    updatePrefs();
}

// Writes the complete map each time, in ascending name order because QMap is sorted. An empty map
// still gives the root element, which replaces the earlier entries in the store.
QFuture<void> TasksSettings::updatePrefs()
{
    QString xml;
    {
        QXmlStreamWriter writer(&xml);
        writer.writeStartElement(TasksMailboxes);
        for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it) {
            writer.writeStartElement(QStringLiteral("subValue"));
            const auto subKey = [&writer](const QString& key, const QString& text) {
                writer.writeStartElement(QStringLiteral("subKey"));
                writer.writeAttribute(QStringLiteral("key"), key);
                writer.writeCharacters(text);
                writer.writeEndElement();
            };
            subKey(QStringLiteral("name"), it.key());
            subKey(QStringLiteral("index"), QString::number(it->index));
            // The key named "color" carries the colour key without "#", while "textColor" carries
            // the "#RRGGBB" text.
            subKey(QStringLiteral("color"), it->colorKey);
            subKey(QStringLiteral("textColor"), it->textColor);
            subKey(QStringLiteral("selected"), it->selected ? QStringLiteral("true") : QStringLiteral("false"));
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    if (auto* settings = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr) {
        settings->setValue(TasksMailboxes, xml, true);
    }
    // A default-constructed QFuture<void> is already finished, so waiting on it returns at once.
    return QFuture<void>();
}

} // namespace Tasks
