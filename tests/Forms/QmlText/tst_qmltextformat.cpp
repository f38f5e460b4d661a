// QML text elements left with the automatic format render markup and load the pictures it
// names: an attendee address "<img src=http://…>" fetched from the network without the user
// asking. Every element of the tree that shows outside text states its format; only elements
// that show our own strings (translations, formatted dates, fixed numbers) may leave it out.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// One record for each opening brace that textElements() matches. The tree tests compare hasFormat
// and textBinding with the OwnTexts rows, and the line goes into the failure message.
struct TextElement
{
    // Counted from 1, as editors do.
    int line = 0;
    // True when the element's own first level has a "textFormat:" binding; a format stated by a
    // parent or a nested object does not count, nor does the value matter.
    bool hasFormat = false;
    QString textBinding; // the first line of the "text:" binding; empty when set from outside
};

// The source without comments; string contents kept, so line numbers stay the same.
QString withoutComments(const QString& source)
{
    QString out;
    out.reserve(source.size());
    for (int i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int start = i++;
            // A backslash skips the character after it, so an escaped quote does not end the
            // string. A newline ends an unclosed string and is copied with it, which keeps the
            // line count.
            while (i < source.size() && source.at(i) != c && source.at(i) != QLatin1Char('\n')) {
                i += source.at(i) == QLatin1Char('\\') ? 2 : 1;
            }
            out += source.mid(start, i - start + 1);
        } else if (source.midRef(i, 2) == QLatin1String("//")) {
            while (i < source.size() && source.at(i) != QLatin1Char('\n')) {
                ++i;
            }
            if (i < source.size()) {
                out += QLatin1Char('\n');
            }
        } else if (source.midRef(i, 2) == QLatin1String("/*")) {
            const int end = source.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? source.size() : end + 2;
            out += QString(source.midRef(i, stop - i).count(QLatin1Char('\n')), QLatin1Char('\n'));
            // Stops on the last character of the comment, because the loop's own ++i moves past
            // it.
            i = stop - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// The element types whose text may be rich. TextInput and TextField always show plain text.
QList<TextElement> textElements(const QString& source)
{
    const QString code = withoutComments(source);
    // The lookbehind rejects longer names such as "MyText {", and the brace required after the
    // name rejects "TextInput {" and "Text.PlainText". The match takes in no more than the opening
    // brace, so elements nested inside are still found as matches of their own.
    static const QRegularExpression opening(QStringLiteral(R"((?<![\w.])(Text|Label|TextEdit|TextArea)\s*\{)"));
    // The name must open a statement: it follows the start, a semicolon, a newline or a brace. In
    // the pattern below, this keeps "title.text:" and "property string text:" from being taken for
    // the element's own text.
    static const QRegularExpression format(QStringLiteral(R"((^|[;\n{])\s*textFormat\s*:)"));
    // Group 2 runs to the next semicolon or newline. The space before it may include line breaks,
    // so a binding that begins on the line after "text:" gives that line.
    static const QRegularExpression text(QStringLiteral(R"((^|[;\n{])\s*text\s*:\s*([^;\n]*))"));
    QList<TextElement> found;
    for (auto it = opening.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The element's own properties: what stands at its first level, nested objects left out.
        QString own;
        // The opening brace is already behind capturedEnd(), so the walk starts inside the element
        // and ends when its closing brace brings the depth to 0.
        int depth = 1;
        for (int i = match.capturedEnd(); i < code.size() && depth > 0; ++i) {
            const QChar c = code.at(i);
            // Strings are stepped over in one go so that their braces do not change the depth. In
            // text: "{" + name the brace would otherwise hide everything after it, a later
            // textFormat included.
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const int end = code.indexOf(c, i + 1);
                if (depth == 1) {
                    own += code.midRef(i, (end < 0 ? code.size() : end + 1) - i);
                }
                i = end < 0 ? code.size() : end;
                continue;
            }
            depth += c == QLatin1Char('{') ? 1 : c == QLatin1Char('}') ? -1 : 0;
            if (depth == 1 && c != QLatin1Char('}')) {
                own += c;
            } else if (depth == 2 && c == QLatin1Char('{')) {
                // A nested object leaves just its opening brace behind. It serves as a separator:
                // "Item { x: 1 } text: name" becomes "Item { text: name", where the patterns can
                // still find text.
                own += QLatin1Char('{');
            }
        }
        TextElement element;
        // Newlines before the element plus one; this equals the line in the file because
        // withoutComments() keeps the newlines.
        element.line = code.leftRef(match.capturedStart()).count(QLatin1Char('\n')) + 1;
        element.hasFormat = format.match(own).hasMatch();
        // Trimmed because in "Text { text: name }" the capture includes the space before the
        // brace. Without a match the capture is empty, which marks a text set from outside.
        element.textBinding = text.match(own).captured(2).trimmed();
        found << element;
    }
    return found;
}

// A row excuses an element when both fields match exactly.
struct OwnText
{
    // The bare file name without folders, so files of the same name in different folders share
    // their rows.
    const char* file;
    // Must equal TextElement::textBinding: the first line alone, trimmed, without the semicolon. A
    // condition that continues on the next line is listed up to the line break, as in the "All
    // day" rows.
    const char* binding;
};

// Elements that show only our own strings: each listed by its file and its binding's first line,
// so that a binding that changes comes back here to be looked at again.
const OwnText OwnTexts[] = {
    { "CalendarListView.qml", R"(qsTr("No events"))" },
    { "CalendarWeekView.qml", R"(parent.day.toLocaleDateString(Qt.locale(), "ddd d"))" },
    { "CalendarWeekView.qml", R"(DateHelpers.pad(index) + ":00")" },
    { "MonthView.qml", R"(Qt.locale().dayName((index + month.root.firstWeekDay + 1) % 7, Locale.ShortFormat))" },
    { "MonthView.qml",
        R"(cell.cellDate.getDate() === 1 ? cell.cellDate.toLocaleDateString(Qt.locale(), "d MMM") : cell.cellDate.getDate())" },
    { "MonthView.qml", R"(qsTr("+%1 more").arg(lines.count - cell.maxLines))" },
    { "EventLineDelegate.qml", R"(model.dBegin.toLocaleDateString(Qt.locale(), "ddd d MMM yyyy"))" },
    { "EventLineDelegate.qml", R"(model.allDay ? qsTr("All day"))" },
    { "NavigationHeader.qml", "modelData.label" }, // the arrows and "Today" of the header's own model
    { "PrintCalendarListView.qml", R"(model.dBegin.toLocaleDateString(Qt.locale(), "ddd d MMM yyyy"))" },
    { "PrintCalendarListView.qml", R"(model.allDay ? qsTr("All day"))" },
    { "PrintCalendarMonthView.qml", R"(DateHelpers.monthTitle(root.currentDate))" },
    { "PrintCalendarMonthView.qml", R"(Qt.locale().dayName((index + root.firstWeekDay + 1) % 7, Locale.ShortFormat))" },
    { "PrintCalendarMonthView.qml", R"(Qt.formatDate(cell.cellDate, "d"))" },
    { "PrintCalendarWeekView.qml",
        R"(root.countDays === 1 ? root.firstDay.toLocaleDateString(Qt.locale(), "dddd d MMMM yyyy"))" },
    { "PrintCalendarWeekView.qml", R"(headerDay.day.toLocaleDateString(Qt.locale(), "ddd d"))" },
    { "PrintCalendarWeekView.qml", R"(DateHelpers.pad(index) + ":00")" },
    { "GanttTimeLine.qml", R"(cellTime.toLocaleDateString(Qt.locale(), "dd MMMM, dddd"))" },
    { "GanttTimeLine.qml", R"(Qt.formatTime(cellTime, "h"))" },
    { "GanttUsersList.qml", R"(isOptional ? qsTr("Optional participants:") : qsTr("Required participants:"))" },
};

// No row has an empty binding, so an element whose text is set from outside is never excused and
// has to state its format.
bool showsOwnText(const QString& fileName, const TextElement& element)
{
    return std::any_of(std::begin(OwnTexts), std::end(OwnTexts), [&](const OwnText& own) {
        return fileName == QLatin1String(own.file) && element.textBinding == QLatin1String(own.binding);
    });
}

// The tree's QML files, build folders and version control left out (not walked at all: a build
// folder holds many thousand files).
QStringList qmlFiles(const QString& root)
{
    QStringList files;
    // Queue of folders relative to the root, the empty string being the root itself. Paths stay
    // relative with "/" between the parts, which the tests rely on when they look up a file.
    QStringList folders { QString() };
    while (!folders.isEmpty()) {
        const QString relative = folders.takeFirst();
        const QDir folder(QDir(root).filePath(relative));
        const auto prefixed = [&relative](const QString& name) {
            return relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        };
        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            // Names with a leading dot are skipped at every level, but the "build" prefix counts
            // at the root alone: "build-debug" is left out while "src/build" is walked.
            if (!name.startsWith(QLatin1Char('.'))
                && !(relative.isEmpty() && name.startsWith(QLatin1String("build")))) {
                folders << prefixed(name);
            }
        }
        for (const QString& name : folder.entryList({ QStringLiteral("*.qml") }, QDir::Files, QDir::Name)) {
            files << prefixed(name);
        }
    }
    files.sort();
    return files;
}

} // namespace

// The first test checks the scanner on small snippets; the other two run it over the source tree.
// Together they keep OwnTexts exact: an unlisted element without a format fails one, a row that
// matches nothing fails the other.
class TestQmlTextFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theScanFindsElementsWithoutFormat_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<QString>("found");

        QTest::newRow("bound to data") << "Item {\n  Text { text: name }\n}"
                                       << "2 name";
        QTest::newRow("plain text") << "Text { textFormat: Text.PlainText; text: name }"
                                    << "1 name format";
        QTest::newRow("format on its own line") << "Text {\n  text: name\n  textFormat: Text.PlainText\n}"
                                                << "1 name format";
        // The TextEdit has no text of its own, hence the two spaces in "1  format": the binding
        // between them is empty.
        QTest::newRow("the parent's format is not the child's")
            << "TextEdit {\n  textFormat: TextEdit.PlainText\n  Label { text: peer }\n}"
            << "1  format\n3 peer";
        QTest::newRow("a nested object's format is not the element's")
            << "Text {\n  text: name\n  Item { textFormat: 0 }\n}"
            << "1 name";
        QTest::newRow("set from outside") << "Text { id: title; color: \"black\" }"
                                          << "1 ";
        QTest::newRow("commented out") << "// Text { text: name }\n/* Label {\n text: x } */"
                                       << "";
        QTest::newRow("a string holding braces") << "Text { text: \"{\" + name; textFormat: Text.PlainText }"
                                                 << "1 \"{\" + name format";
        QTest::newRow("an enum value is no element") << "Item { property int f: Text.PlainText }"
                                                     << "";
        QTest::newRow("input is always plain") << "TextInput { text: name }"
                                               << "";
    }

    void theScanFindsElementsWithoutFormat()
    {
        QFETCH(QString, qml);
        QFETCH(QString, found);
        QStringList lines;
        for (const TextElement& element : textElements(qml)) {
            // The last arg() fills %2 and %3 in one pass, so a "%1" or "%3" inside a binding is
            // left as it stands.
            lines << QStringLiteral("%1 %2%3")
                         .arg(element.line)
                         .arg(element.textBinding, element.hasFormat ? QStringLiteral(" format") : QString());
        }
        QCOMPARE(lines.join(QLatin1Char('\n')), found);
    }

    void everyTextShowingOutsideTextStatesItsFormat()
    {
        const QString root = QStringLiteral(MAERLUNE_TEST_DATA_DIR);
        const QStringList files = qmlFiles(root);
        // Proves that the root is right and the walk reaches deep folders; with an empty list
        // there would be no faults to find.
        QVERIFY2(
            files.contains(QStringLiteral("Forms/CalendarWidget/QmlResources/CalendarView/Gantt/GanttUsersList.qml")),
            qPrintable(files.join(QLatin1Char('\n'))));
        // Faults are collected rather than checked one by one, so a single run names them all.
        QStringList faults;
        int scanned = 0;
        for (const QString& relative : files) {
            QFile file(QDir(root).filePath(relative));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString fileName = QFileInfo(relative).fileName();
            for (const TextElement& element : textElements(QString::fromUtf8(file.readAll()))) {
                ++scanned;
                if (!element.hasFormat && !showsOwnText(fileName, element)) {
                    faults
                        << QStringLiteral("%1:%2: text: %3").arg(relative).arg(element.line).arg(element.textBinding);
                }
            }
        }
        // Fails if the scanner stops recognising elements, which would otherwise look like a tree
        // without faults.
        QVERIFY(scanned > 0);
        QVERIFY2(faults.isEmpty(),
            qPrintable(QStringLiteral("text elements without textFormat (Text.PlainText for outside text):\n")
                + faults.join(QLatin1Char('\n'))));
    }

    // A listed element that is gone or whose binding changed leaves a row nobody checks.
    void everyListedOwnTextStillExists()
    {
        const QString root = QStringLiteral(MAERLUNE_TEST_DATA_DIR);
        const QStringList files = qmlFiles(root);
        QStringList unused;
        for (const OwnText& own : OwnTexts) {
            bool seen = false;
            for (const QString& relative : files) {
                if (QFileInfo(relative).fileName() != QLatin1String(own.file)) {
                    continue;
                }
                QFile file(QDir(root).filePath(relative));
                QVERIFY(file.open(QIODevice::ReadOnly));
                for (const TextElement& element : textElements(QString::fromUtf8(file.readAll()))) {
                    // An element that has gained a textFormat no longer needs its row, so it does
                    // not count as seen and the row is reported. One match in any file of that
                    // name is enough.
                    seen = seen || (!element.hasFormat && element.textBinding == QLatin1String(own.binding));
                }
            }
            if (!seen) {
                unused << QStringLiteral("%1: %2").arg(QLatin1String(own.file), QLatin1String(own.binding));
            }
        }
        QVERIFY2(unused.isEmpty(), qPrintable(unused.join(QLatin1Char('\n'))));
    }
};

// No GUI application is needed, since the QML is read as text and never loaded.
QTEST_GUILESS_MAIN(TestQmlTextFormat)
#include "tst_qmltextformat.moc"
