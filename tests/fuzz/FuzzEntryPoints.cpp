/*
 * Hands raw fuzz bytes to the program's readers of outside data, one FuzzEntry function per
 * target, and aborts with a message when a result breaks a rule. Input that a reader refuses is no
 * failure; the targets look for crashes, broken bounds and values that do not survive being
 * written and read again. initialise() has to run before the targets, because it creates the Qt
 * application and points logs and settings at a temporary folder. Most targets build their objects
 * anew for each input, but the incoming-message target keeps one account, and a global flag tells
 * the log checks when to look for its marker secrets.
 */
#include "FuzzEntryPoints.h"

#include "AV/Codecs/VpxCoders.h"
#include "AV/Rtcp/RtcpDepacker.h"
#include "AV/Rtp/JitterBuffer.h"
#include "AV/Rtp/RtpDepacker.h"
#include "AV/Rtp/RtpHeader.h"
#include "AV/Rtp/Vp8Header.h"
#include "AV/Rtp/Vp8PayloadHeader.h"

#include "HtmlSafety.h"

#include "Agent/Connection/XIMSSNetworkManager.h"
#include "Calendar/CalendarEvent.h"
#include "ChatV2/FromJsonParser.h"
#include "Forms/ContactsWidget/MaerluneSDK/VCard.h"
#include "HtmlEditor/HtmlLinkifier.h"
#include "HtmlEditor/HtmlSanitizer.h"
#include "LibicalWrapper.h"
#include "Logging/LoggerRegistry.h"
#include "Logging/SafeFileName.h"
#include "Mail/Archiving/EmailAttachment.h"
#include "Mail/Rules/MailRule.h"
#include "Mimetic/MimeticWrapper.h"
#include "Settings/ApplicationSettings.h"
#include "Tasks/Parsing/TaskXmlReader.h"
#include "Tasks/Parsing/TaskXmlWriter.h"
#include "Transactions/CallEventMessages.h"
#include "Transactions/FileMessages.h"
#include "Transactions/InMessageStorage.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Calls/SDPObject.h"
#include "Utils/DateUtils.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/HtmlSqueezer.h"
#include "Utils/HtmlUtils.h"
#include "Utils/MailtoParser.h"
#include "Utils/RFC2047.h"

#include "Transport/HttpRequestParser.h"

#include <xmlParser/xmlParser.h>

#include <QApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamWriter>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes the reason first, since abort() ends the process at once without running destructors; a
// fuzzer sees the abort as a crash and keeps the input.
[[noreturn]] void fail(const char* target, const std::string& what)
{
    std::fprintf(stderr, "fuzz target %s: %s\n", target, what.c_str());
    std::fflush(stderr);
    std::abort();
}

// The message is an argument and so is built on every call, even when the condition holds.
// Whatever it reads must therefore be valid for passing input too, and long texts in it are cut by
// the callers.
void check(bool condition, const char* target, const std::string& what)
{
    if (!condition) {
        fail(target, what);
    }
}

// Makes a copy, so the result stays valid and may be changed whatever happens to the fuzzer's
// buffer.
QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

// Copies the text into a string before handing the buffer back, because the XML library allocates
// it and wants it returned through its own function. A null result becomes "<null>", so
// comparisons need no special case.
std::string written(const XMLNode& node, int format)
{
    int size = 0;
    XMLSTR text = node.createXMLString(format, &size);
    std::string result = text ? std::string(text, static_cast<std::size_t>(size)) : std::string("<null>");
    XMLNode::freeXMLString(text);
    return result;
}

// The look-ups by name (getAttribute(), isAttributeSet(), getAttributes(), getChildNode() and
// nChildNode() with a name) find what a walk by index finds, whatever was looked up before on
// this thread: each is asked for the names the element has and for the first three, four and
// five bytes of each (which share the four bytes the look-ups compare first), in document
// order and back again. Only the first few attributes and children of an element are asked
// for, so that a long reply stays quick to check.
std::string firstValueByIndex(const XMLNode& node, const char* name)
{
    // Compares names by exact case and returns the first match, which is the rule that the
    // look-ups by name are held to.
    for (int i = 0; i < node.nAttribute(); ++i) {
        if (std::strcmp(node.getAttributeName(i), name) == 0) {
            return node.getAttributeValue(i);
        }
    }
    return "<none>";
}

// Example: "length" is asked as "length", "len", "leng" and "lengt", then the same four in
// reverse. "urlID" has five bytes, so it gives only "urlID", "url" and "urlI".
std::vector<std::string> namesToAsk(const std::vector<std::string>& names)
{
    std::vector<std::string> asked;
    for (const std::string& name : names) {
        asked.push_back(name);
        for (const std::size_t length : { std::size_t(3), std::size_t(4), std::size_t(5) }) {
            // Strictly longer, so that a prefix is never the whole name again.
            if (name.size() > length) {
                asked.push_back(name.substr(0, length));
            }
        }
    }
    // The list is copied first because inserting a vector's own range into itself is not allowed:
    // growing it would invalidate the iterators being read.
    const std::vector<std::string> forward = asked;
    asked.insert(asked.end(), forward.rbegin(), forward.rend());
    return asked;
}

// Asks the same questions by name and by index and compares the answers. Attributes come first,
// one by one and then in a single call, followed by the children.
void checkLookupsByName(const XMLNode& node)
{
    // Bounds the names taken from one element and the positions asked per child name; the walks by
    // index still go over everything.
    constexpr int Asked = 24;
    std::vector<std::string> attributeNames;
    for (int i = 0; i < std::min(node.nAttribute(), Asked); ++i) {
        attributeNames.emplace_back(node.getAttributeName(i));
    }
    std::vector<const char*> names;
    // Kept in a variable because names collects pointers into these strings, and getAttributes()
    // reads them after the loop has ended.
    const std::vector<std::string> askedAttributes = namesToAsk(attributeNames);
    for (const std::string& name : askedAttributes) {
        const char* value = node.getAttribute(name.c_str());
        const std::string expected = firstValueByIndex(node, name.c_str());
        check((value ? std::string(value) : std::string("<none>")) == expected, "xml",
            "getAttribute(\"" + name + "\") differs from the walk by index");
        check(node.isAttributeSet(name.c_str()) == (expected != "<none>"), "xml",
            "isAttributeSet(\"" + name + "\") differs from the walk by index");
        names.push_back(name.c_str());
    }
    // One call answers all names together, repeated ones included, so each slot has to be filled
    // independently of the others.
    std::vector<const char*> values(names.size());
    node.getAttributes(names.data(), values.data(), static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        check((values[i] ? std::string(values[i]) : std::string("<none>")) == firstValueByIndex(node, names[i]), "xml",
            std::string("getAttributes() differs from the walk by index for ") + names[i]);
    }

    const int children = node.nChildNode();
    std::vector<std::string> childNames;
    for (int i = 0; i < std::min(children, Asked); ++i) {
        childNames.emplace_back(node.getChildNode(i).getName());
    }
    // A prefix such as "fil" of "file" usually matches no child, so this also covers names that
    // must give a count of 0.
    for (const std::string& name : namesToAsk(childNames)) {
        // The children of that name, by index.
        std::vector<XMLNode> named;
        for (int i = 0; i < children; ++i) {
            const XMLNode child = node.getChildNode(i);
            if (name == child.getName()) {
                named.push_back(child);
            }
        }
        check(node.nChildNode(name.c_str()) == static_cast<int>(named.size()), "xml",
            "nChildNode(\"" + name + "\") differs from the walk by index");
        // Asks one position past the end where the cap allows: with two children of the name, k
        // runs over 0, 1 and 2, and the last must give an empty node.
        const int asked = std::min(static_cast<int>(named.size()), Asked) + 1;
        for (int k = 0; k < asked; ++k) {
            const XMLNode expected
                = k < static_cast<int>(named.size()) ? named[static_cast<std::size_t>(k)] : XMLNode();
            check(node.getChildNode(name.c_str(), k) == expected, "xml",
                "getChildNode(\"" + name + "\", " + std::to_string(k) + ") differs from the walk by index");
        }
    }
}

// What the parse refuses beyond XML's own rules is nowhere in a tree it hands out: no
// element below the root deeper than XMLNode::MaxDepth (the root is the first level), no
// attribute named twice on one element.
void checkAcceptedTree(const XMLNode& root)
{
    // Uses a list of open nodes instead of recursion, so that a tree nested deeper than allowed is
    // reported by the depth check and does not exhaust the call stack.
    std::vector<std::pair<XMLNode, int>> open { { root, 1 } };
    while (!open.empty()) {
        // Taken by value, since pop_back() destroys the element in the list.
        const auto [node, depth] = open.back();
        open.pop_back();
        check(depth <= XMLNode::MaxDepth, "xml", "an element nested too deep was accepted");
        checkLookupsByName(node);
        const int attributes = node.nAttribute();
        for (int i = 0; i < attributes; ++i) {
            // Compares each attribute only with those before it, so every pair is checked once:
            // four attributes take six comparisons.
            for (int j = 0; j < i; ++j) {
                check(std::strcmp(node.getAttributeName(i), node.getAttributeName(j)) != 0, "xml",
                    std::string("an attribute named twice was accepted: ") + node.getAttributeName(i));
            }
        }
        const int children = node.nChildNode();
        for (int i = 0; i < children; ++i) {
            open.emplace_back(node.getChildNode(i), depth + 1);
        }
    }
}

// Marker secrets of the account in the incoming-message target. The check is
// on only while that target runs, and off for an input that holds a marker
// itself (it may show it legitimately, as the text of an alert, say).
const char* const MarkerSession = "Fz7SessionMarker0q";
// Set as the account's password in Account, so it appears in a log only if the code under test
// writes the password there.
const char* const MarkerPassword = "Fz7PasswordMarker1q";
// Switched on only around the two calls in incomingMessages(), since the log sink and the Qt
// message handler stay installed for the whole process.
bool g_markersChecked = false;

// Takes a length because a log payload need not end with a NUL. The flag is tested first, so
// nothing is searched while the check is off.
bool showsMarker(const char* text, std::size_t size)
{
    const std::string_view view(text, size);
    return g_markersChecked
        && (view.find(MarkerSession) != std::string_view::npos || view.find(MarkerPassword) != std::string_view::npos);
}

/// Every record of the account's network log; a marker in one of them ends the run.
class MarkerSink : public spdlog::sinks::base_sink<std::mutex>
{
protected:
    // Looks at the message text itself, before any formatting. The base class calls this with its
    // mutex held.
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        // The report is cut to 2000 bytes, because a record may hold a whole network package.
        if (showsMarker(message.payload.data(), message.payload.size())) {
            fail("incoming",
                "a secret reached the log: "
                    + std::string(message.payload.data(), std::min<std::size_t>(message.payload.size(), 2000)));
        }
    }
    // Nothing is buffered, so there is nothing to flush.
    void flush_() override { }
};

// Replaces Qt's own handler: messages are dropped, so that refused input does not fill the output,
// but each one is searched for the markers first. The report goes through stdio, not through Qt,
// and so cannot come back here.
void quietMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    const QByteArray text = message.toUtf8();
    if (showsMarker(text.constData(), static_cast<std::size_t>(text.size()))) {
        fail("incoming", "a secret reached a Qt message: " + text.left(2000).toStdString());
    }
}

// The one signed-in account of the incoming-message target, with both marker secrets in the places
// where real ones would be.
struct Account
{
    Account()
    {
        info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setServer(QStringLiteral("mail.example.test"));
        info->setLogin(QStringLiteral("fuzz"));
        info->setPassword(QString::fromLatin1(MarkerPassword));
        info->setSessionId(QString::fromLatin1(MarkerSession));
        // Lives as long as the process, like the static account that holds it.
        transport = new XIMSSNetworkManager(info, QSqlDatabase(), nullptr);
        // The account's own log goes only to the marker check.
        for (const auto& name : { std::string("network-fuzz@mail.example.test"), std::string("network") }) {
            auto backend = Kestrune::LoggerRegistry::instance()->registerLogger(name).backend();
            // The sinks are replaced, not added to, so records reach the marker check and are not
            // written to a file or the terminal.
            backend->sinks().clear();
            backend->sinks().push_back(std::make_shared<MarkerSink>());
            // initialise() sets the level to critical, at which most records would be dropped
            // before they reach a sink. These two loggers are opened down to debug so that their
            // records can be searched.
            backend->set_level(spdlog::level::debug);
        }
        XIMSSNetworkManager::setVerbose(true);
    }

    QSharedPointer<XIMSSConnectionInfo> info;
    XIMSSNetworkManager* transport = nullptr;
};

} // namespace

namespace FuzzEntry {

// Takes pointers because QApplication keeps a reference to argc, which must stay valid as long as
// the application does; the caller's variables have to live that long.
void initialise(int* argc, char*** argv)
{
    // A process can hold only one application object, so a second call does nothing.
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    // Must come before the application is constructed, because Qt picks its platform plugin at
    // that moment; "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    // Static, so the folder stays there while loggers and settings refer to it, and is removed
    // when the process ends normally.
    static QTemporaryDir folder;
    Kestrune::LoggerRegistry::instance()->setPath(folder.path() + QLatin1Char('/'));
    Kestrune::LoggerRegistry::instance()->setLevel(Kestrune::LoggerLevel::critical);
    // Settings are read from a file in the temporary folder, so results do not depend on the
    // settings of the user who runs the target, and those are not changed.
    ApplicationSettings::instance()->installApplicationSettings(
        QSharedPointer<QSettings>::create(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
    qInstallMessageHandler(quietMessages);
}

// Parses the text in two ways, checks the accepted tree, then writes and reads it again. The first
// written form is the reference, because the input may use spellings that the writer does not
// keep.
void xmlLayer(const std::uint8_t* data, std::size_t size)
{
    // The fuzzer's bytes do not end with a NUL, which the form of the parser without a length
    // needs; the string adds it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    XMLResults results;
    const XMLNode first = XMLNode::parseString(text.c_str(), nullptr, &results);
    // The form that is given the length reads the same text: up to its first NUL.
    XMLResults given;
    const XMLNode byLength = XMLNode::parseString(text.c_str(), text.size(), nullptr, &given);
    // Error, line and column are compared as well, so both forms have to stop at the same place
    // when they refuse a text.
    check(given.error == results.error && given.nLine == results.nLine && given.nColumn == results.nColumn
            && byLength.isEmpty() == first.isEmpty() && (first.isEmpty() || written(byLength, 0) == written(first, 0)),
        "xml", "the text read with its length differs from the text read up to its NUL");
    if (first.isEmpty()) {
        return;
    }
    checkAcceptedTree(first);
    const std::string once = written(first, 0);
    // What the writer produces from an accepted tree must itself be accepted; otherwise a message
    // could be read but not stored or passed on.
    const XMLNode second = XMLNode::parseString(once.c_str(), nullptr, &results);
    check(!second.isEmpty(), "xml",
        std::string("written text does not parse: ") + XMLNode::getError(results.error) + "\n" + once.substr(0, 2000));
    // Compares the first writing with the second: from there on the text must no longer change.
    const std::string twice = written(second, 0);
    check(once == twice, "xml", "second writing differs:\n" + once.substr(0, 2000) + "\n" + twice.substr(0, 2000));

    // Indenting adds white space that can change the text content, so this form only has to parse
    // and is not compared.
    const std::string indented = written(first, 1);
    check(!XMLNode::parseString(indented.c_str()).isEmpty(), "xml", "indented text does not parse");
    check(!first.deepCopy().isEmpty(), "xml", "deep copy failed");
}

void incomingMessages(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and kept, so the state of the connection object carries over from
    // one input to the next.
    static Account account;
    // The fuzzed package follows an element that names the session, so that
    // bodies that do not parse and are logged raw carry the marker as well.
    QByteArray package = QByteArrayLiteral("<XIMSS><session urlID=\"") + MarkerSession + "\"/>";
    package += bytes(data, size);
    package += "</XIMSS>";
    const QByteArray input = bytes(data, size);
    // An input holding a marker would trip the check by being logged as received, so such an input
    // is still processed but not checked.
    g_markersChecked = !input.contains(MarkerSession) && !input.contains(MarkerPassword);
    // The bytes are processed twice: inside a package, where they are read as elements after the
    // session, and alone, where they stand for the whole reply.
    account.transport->processReceiveData(package);
    account.transport->processReceiveData(input);
    // Switched off again, because the sink and the message handler remain installed afterwards.
    g_markersChecked = false;
}

// Most results here are dropped, since those calls only have to end without a crash. The file
// names are checked by value.
void textHelpers(const std::uint8_t* data, std::size_t size)
{
    const QByteArray raw = bytes(data, size);
    const QString text = QString::fromUtf8(raw);

    const RFC2047 decoder;
    (void)decoder.decode(text);
    (void)decoder.fromQuotePrintable(raw);

    // The cuts to 20000 characters here and below keep the slower text functions from taking too
    // long on one input.
    const AppUtils::HTML::HtmlSqueezer squeezer(76, QStringLiteral("\r\n"));
    (void)squeezer.squeeze(text.left(20000));
    (void)AppUtils::HTML::replaceSpecialSymbolsToHtml(text);
    (void)AppUtils::HTML::replaceLinksToHtml(text.left(20000));
    (void)AppUtils::HTML::replaceQuotingToHtml(text.left(20000));
    // A separate copy, so that the text stays as it was read for the checks below.
    QString html = text;
    (void)AppUtils::HTML::removeHtmlComments(html);

    MailtoParser mailto;
    (void)mailto.parse(QStringLiteral("mailto:") + text);
    (void)mailto.parse(text);

    // Raw UTF-16 code units too: lone surrogates come from encoded words.
    const QString units(reinterpret_cast<const QChar*>(raw.constData()), raw.size() / 2);
    // Text decoded from UTF-8 holds no lone surrogates, since the decoder replaces broken
    // sequences. The second form takes the bytes as code units directly and so can hold them.
    for (const QString& name : { text, units }) {
        const QString safe = AppUtils::FileSystem::sanitizeAsFilename(name);
        // An empty name, "." and ".." name a folder or nothing, so a file could not be saved under
        // them.
        check(!safe.isEmpty() && safe != QLatin1String(".") && safe != QLatin1String(".."), "text",
            "unsafe file name: " + safe.toStdString());
        check(!safe.contains(QLatin1Char('/')) && !safe.contains(QLatin1Char('\\')), "text",
            "separator in a file name: " + safe.toStdString());
        for (int i = 0; i < safe.size(); ++i) {
            // A high surrogate directly followed by a low one is a valid character; any other
            // surrogate is unpaired.
            const bool pair = safe.at(i).isHighSurrogate() && i + 1 < safe.size() && safe.at(i + 1).isLowSurrogate();
            check(pair || !safe.at(i).isSurrogate(), "text", "unpaired surrogate in a file name");
            // Skips the low half of a pair. With a pair at positions 3 and 4 the loop goes on at
            // 5; otherwise the half at 4 would be judged alone and reported.
            i += pair ? 1 : 0;
        }
        // A name may pass through the function more than once on its way to the disk, so an
        // already cleaned name must come out unchanged.
        check(AppUtils::FileSystem::sanitizeAsFilename(safe) == safe, "text", "sanitizing twice changes the name");

        // The rule for log names is stricter than the one above: ".." may appear nowhere in the
        // name, and it may not begin with a dot.
        const QString logName = Kestrune::safeFileName(name);
        check(!logName.contains(QLatin1Char('/')) && !logName.contains(QLatin1String(".."))
                && !logName.startsWith(QLatin1Char('.')) && !logName.isEmpty(),
            "text", "unsafe log name: " + logName.toStdString());
    }
}

void htmlSanitizer(const std::uint8_t* data, std::size_t size)
{
    const QString html = QString::fromUtf8(bytes(data, size));
    const QString safe = sanitizePastedHtml(html);
    // The findings are made by a separate checker from the finished output, so the sanitizer is
    // not judged by its own rules. An empty list is the only good result.
    const QStringList found = HtmlSafety::findings(safe);
    check(found.isEmpty(), "sanitizer",
        "unsafe output: " + found.join(QLatin1Char('\n')).toStdString() + "\n" + safe.left(2000).toStdString());
}

void linkRewriter(const std::uint8_t* data, std::size_t size)
{
    const QString html = QString::fromUtf8(bytes(data, size));
    // Links are made first and the sanitizer runs over the result, so addresses found in plain
    // text are held to the same rules as those that came as markup.
    const QString safe = sanitizePastedHtml(linkifyHtmlText(html));
    const QStringList found = HtmlSafety::findings(safe);
    check(found.isEmpty(), "linkify",
        "unsafe output: " + found.join(QLatin1Char('\n')).toStdString() + "\n" + safe.left(2000).toStdString());
}

void mailtoLinks(const std::uint8_t* data, std::size_t size)
{
    const QByteArray raw = bytes(data, size);
    MailtoParser parser;
    (void)parser.parse(QStringLiteral("mailto:") + QString::fromUtf8(raw));
    (void)parser.parse(QString::fromLatin1(raw));

    // The first NUL divides the input: "Hi", NUL, "Bye" gives subject "Hi" and body "Bye". Without
    // a NUL everything is the subject and the body is empty.
    const int nul = raw.indexOf('\0');
    const QString subject = QString::fromUtf8(nul < 0 ? raw : raw.left(nul));
    const QString body = nul < 0 ? QString() : QString::fromUtf8(raw.mid(nul + 1));
    // Both values go into one arg() call, which fills the places in a single pass. With two calls
    // in a row, percent signs in the encoded subject could be taken for places to fill.
    const QString link = QStringLiteral("mailto:a@example.test?subject=%1&body=%2")
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(subject)),
                                 QString::fromLatin1(QUrl::toPercentEncoding(body)));
    MailtoParser encoded;
    check(encoded.parse(link), "mailto", "an encoded link does not parse: " + link.toStdString());
    check(encoded.subject() == subject, "mailto",
        "subject changed: " + subject.toStdString() + " became " + encoded.subject().toStdString());
    check(encoded.body() == body, "mailto",
        "body changed: " + body.toStdString() + " became " + encoded.body().toStdString());
    // Separators inside a value must stay part of it. A subject "a&cc=b" is written "a%26cc%3Db"
    // and must not add a copy recipient.
    check(encoded.recipients() == QStringList { QStringLiteral("a@example.test") } && encoded.cc().isEmpty()
            && encoded.bcc().isEmpty() && encoded.attachmentPaths().isEmpty(),
        "mailto", "a value became a field: " + link.toStdString());

    // A value of characters that a link may carry as they are ("?", "/", ":" and "@"
    // among them) reads back the same written unencoded.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._~!$'()*,;:@/?-]*$"));
    // The pattern leaves out "&", "%", "#", "=", "+" and the space, which have a meaning of their
    // own in a link or need encoding. An empty subject matches too.
    if (plain.match(subject).hasMatch()) {
        MailtoParser unencoded;
        // The short body after the subject shows that the subject ends at the "&" and not sooner
        // or later.
        const QString written = QStringLiteral("mailto:a@example.test?subject=") + subject + QStringLiteral("&body=x");
        check(unencoded.parse(written) && unencoded.subject() == subject && unencoded.body() == QLatin1String("x"),
            "mailto", "a plain value was cut or changed: " + written.toStdString());
    }
}

void dateHelpers(const std::uint8_t* data, std::size_t size)
{
    const QByteArray raw = bytes(data, size);
    // "<zone name>|<date text>", or only a date text in UTC.
    const int bar = raw.indexOf('|');
    // The zone comes from the input so that conversions from many zones are tried, not only from
    // UTC.
    const QByteArray zoneName = bar < 0 ? QByteArray("UTC") : raw.left(bar);
    const QString text = QString::fromUtf8(bar < 0 ? raw : raw.mid(bar + 1));

    using namespace AppUtils::Date;
    const QTimeZone zone = ConvertFromRuTimeZone(zoneName);
    // An unknown zone name falls back to UTC, so the date text is still tried.
    const QDateTime read = ConvertFromXIMSSDate(text, zone.isValid() ? zone : QTimeZone("UTC"));
    // Most inputs are no date, and an invalid result is the right answer for them.
    if (!read.isValid()) {
        return;
    }
    const QString written = ConvertToXIMSSDate(read);
    // The written form has a fixed length of 16 characters, so a year that needs more than its
    // usual digits is reported here.
    check(written.size() == 16, "date", "written as " + written.toStdString() + " from " + text.toStdString());
    const QDateTime again = ConvertFromXIMSSDate(written, QTimeZone("UTC"));
    // QDateTime compares moments, not zones, so a date read in another zone equals its UTC form
    // when the conversion is right.
    check(again == read, "date", "reads back as another moment: " + written.toStdString());
    (void)ConvertFromQmlDate(read);
    (void)nextHour(read);
}

void httpParser(const std::uint8_t* data, std::size_t size)
{
    // The first byte is read as the cut position, so there must be at least one.
    if (size == 0) {
        return;
    }
    // The first byte says where the bytes are cut into two arrivals.
    const QByteArray raw = bytes(data + 1, size - 1);
    // Example: with ten bytes left and a first byte of 25, 25 % 11 is 3, so three bytes arrive
    // first and seven after. Adding one lets the cut fall at the very end, which leaves the second
    // piece empty.
    const int cut = raw.isEmpty() ? 0 : data[0] % (raw.size() + 1);
    XimssTest::HttpRequestParser parser;
    int requests = 0;
    for (const QByteArray& piece : { raw.left(cut), raw.mid(cut) }) {
        parser.append(piece);
        // One arrival can complete several requests, so requests are taken until the parser needs
        // more bytes or reports an error.
        for (;;) {
            XimssTest::HttpRequest request;
            const auto result = parser.next(&request);
            if (result != XimssTest::HttpRequestParser::Result::Request) {
                // An error ends the input, as the rest of the stream has no known request
                // boundary. The status must be a 4xx or 5xx code.
                if (result == XimssTest::HttpRequestParser::Result::Error) {
                    check(parser.errorStatus() >= 400 && parser.errorStatus() < 600, "http", "bad error status");
                    return;
                }
                break;
            }
            // Every request takes at least one byte, so this also stops a parser that returns
            // requests without using up its input, which would loop here for ever.
            check(++requests <= raw.size(), "http", "more requests than bytes");
        }
    }
}

void emlParser(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const MimeticWrapper parsed(bytes);
    // There is one root part even for empty or broken mail, so the call to first() below is always
    // valid.
    check(parsed.mime().size() == 1, "eml", "not exactly one root part");
    int parts = 0;
    int deepest = 0;
    // Held in a std::function because the walk calls itself for the children. The root is depth 0.
    const std::function<void(const Kestrune::Mail::MIME&, int)> walk
        = [&](const Kestrune::Mail::MIME& part, int depth) {
              ++parts;
              deepest = std::max(deepest, depth);
              // The name comes from the mail and may later be used for a file, so separators and
              // the folder names "." and ".." must not appear, on container parts as well as on
              // leaves.
              const QString name = EmailAttachment(part).name();
              check(!name.contains(QLatin1Char('/')) && name != QLatin1String("..") && name != QLatin1String("."),
                  "eml", "unsafe attachment name " + name.toStdString());
              for (const auto& child : part.children()) {
                  walk(child, depth + 1);
              }
          };
    walk(parsed.mime().first(), 0);
    check(deepest <= MimeticWrapper::MaxDepth, "eml", "deeper than the limit");
    // Allows a little more than MaxParts, by the depth limit plus one, so a tree may pass the part
    // limit by that much before this reports it.
    check(parts <= MimeticWrapper::MaxParts + MimeticWrapper::MaxDepth + 1, "eml", "more parts than the limit");
}

namespace {

/// The bounds that every description read from outside keeps.
void checkSdpBounds(const char* target, const SDPObject& sdp)
{
    // Media and attributes have limits of their own; web addresses, information lines and phone
    // numbers share MaxListEntries.
    if (sdp.media().size() > SDPObject::MaxMedia || sdp.attributesCount() > SDPObject::MaxAttributes
        || sdp.uri().size() > SDPObject::MaxListEntries || sdp.info().size() > SDPObject::MaxListEntries
        || sdp.phones().size() > SDPObject::MaxListEntries) {
        fail(target, "a description beyond its bounds");
    }
    for (const SDPMedia& media : sdp.media()) {
        if (!SDP::isRemotePortValid(media.mediaPort()) || media.attributesCount() > SDPMedia::MaxAttributes) {
            fail(target, "a media description beyond its bounds");
        }
        // An RTP payload type has seven bits, so a number above 127 could not be sent in a packet
        // header.
        for (const SDPCodec& codec : media.codecs()) {
            if (!SDP::isPayloadTypeValid(codec.id())) {
                fail(target, "a payload type outside 0 to 127");
            }
        }
    }
}

} // namespace

void sdpReader(const std::uint8_t* data, std::size_t size)
{
    SDPObject sdp;
    sdp.fromXml(QString::fromUtf8(bytes(data, size)));
    // The bounds are checked before the validity, because an invalid description is still held in
    // memory and must keep them as well.
    checkSdpBounds("sdp", sdp);
    (void)sdp.toQString();
    // Only a valid description has to survive being written and read; for others the bounds are
    // enough.
    if (sdp.isValid()) {
        // A reading puts the media other than video in the reverse of their order in the
        // text (each goes to the front), so with two of them the second reading gives the
        // first one back, not the first.
        SDPObject again;
        again.fromXml(sdp.toXml(false));
        SDPObject twice;
        twice.fromXml(again.toXml(false));
        if (twice != sdp) {
            fail("sdp", "a valid description that does not read back equal");
        }
    }
}

void callEvents(const std::uint8_t* data, std::size_t size)
{
    // Static because it is only read here, so one registry can serve all inputs.
    static const InMessageStorage registry;
    static const char* const tags[] = { "callIncoming", "callProvisioned", "callConnected", "callDisconnected",
        "callUpdateRequest", "callUpdated", "callUpdateSolicited", "callOpFailed", "callDTMF", "makeCallReport" };
    const QByteArray input = bytes(data, size);
    for (const char* tag : tags) {
        // The input is used twice: its first 16 bytes as the signal code and all of it as the
        // body. A quote within those bytes ends the attribute early, so some inputs shape the
        // start tag as well.
        const QByteArray xml = QByteArray("<") + tag + " callLeg=\"1\" signalCode=\"" + input.left(16) + "\">" + input
            + "</" + tag + ">";
        XMLNode node = XMLNode::parseString(xml.constData());
        // Input that does not fit into this element is passed over for this tag only; the next tag
        // is still tried.
        if (node.isEmpty() || node.getName() == nullptr) {
            continue;
        }
        const QSharedPointer<InMessageBase> message = registry.createFrom(node);
        // dynamicCast gives a null pointer for another message class, so at most one branch runs,
        // and a null message passes through all of them.
        if (const auto disconnected = message.dynamicCast<InMsg_CallDisconnected>()) {
            if (disconnected->code() < 0 || disconnected->code() > CallEventMessage::MaxSignalCode) {
                fail("callevents", "a signal code outside 0 to 999");
            }
        } else if (const auto incoming = message.dynamicCast<InMsg_CallIncoming>()) {
            checkSdpBounds("callevents", incoming->sdp());
        } else if (const auto connected = message.dynamicCast<InMsg_CallConnected>()) {
            checkSdpBounds("callevents", connected->sdp());
        } else if (const auto updated = message.dynamicCast<InMsg_CallUpdated>()) {
            checkSdpBounds("callevents", updated->sdp());
            if (updated->code() < 0 || updated->code() > CallEventMessage::MaxSignalCode) {
                fail("callevents", "a signal code outside 0 to 999");
            }
        }
    }
}

void rtpHeaders(const std::uint8_t* data, std::size_t size)
{
    const QByteArray datagram = bytes(data, size);
    const AV::RtpHeader rtp = AV::RtpHeader::fromByteArray(datagram);
    // An RTP header is 12 bytes plus 4 for each source it announces. With a datagram of 20 bytes
    // and a count of 5 the size is 32, but only (20 - 12) / 4 = 2 sources can have been read.
    if (rtp.size() != 12 + 4 * rtp.csrcCount() || rtp.csrc().size() > rtp.csrcCount()
        || (datagram.size() >= 12 && rtp.csrc().size() > (datagram.size() - 12) / 4)) {
        fail("rtp", "an RTP header that claims what the datagram does not hold");
    }
    // When the announced size goes past the end, mid() returns an empty array, so the next reader
    // has to cope with no bytes at all.
    const QByteArray payload = datagram.mid(rtp.size());
    const AV::Vp8Header vp8 = AV::Vp8Header::fromByteArray(payload);
    // The descriptor has one required byte and up to five optional ones, and the size must stay in
    // that range for an empty payload too, since it is used as the offset of the frame header.
    if (vp8.size() < 1 || vp8.size() > 6) {
        fail("rtp", "a VP8 descriptor outside 1 to 6 bytes");
    }
    const AV::Vp8PayloadHeader frame = AV::Vp8PayloadHeader::fromByteArray(payload.mid(vp8.size()));
    // VP8 marks each key frame with these three bytes, so a frame without them may not be reported
    // as one.
    if (frame.isKeyFrame() && frame.startCode() != 0x9D012A) {
        fail("rtp", "a key frame without its start code");
    }
}

namespace {

/// Cuts the bytes into datagrams, each behind a big-endian two-byte length.
QList<QByteArray> datagramsOf(const std::uint8_t* data, std::size_t size)
{
    QList<QByteArray> datagrams;
    std::size_t offset = 0;
    // A single byte left at the end cannot hold a length and is ignored.
    while (offset + 2 <= size) {
        const std::size_t length = (std::size_t(data[offset]) << 8) | data[offset + 1];
        offset += 2;
        // A length beyond the end takes what is left: a length of 5 with three bytes remaining
        // gives a datagram of three. A length of 0 gives an empty datagram, which the receivers
        // must accept too.
        const std::size_t taken = std::min(length, size - offset);
        datagrams.append(bytes(data + offset, taken));
        offset += taken;
    }
    return datagrams;
}

} // namespace

void vp8Depacker(const std::uint8_t* data, std::size_t size)
{
    const CodecValues payloadTypes { { Codec::vp8, 96 }, { Codec::opus, 110 }, { Codec::muLaw, 0 } };
    // One depacker takes all datagrams of an input, so frames can be put together across several
    // packets, with gaps and repeats between them.
    AV::RtpDepacker depacker(payloadTypes);
    // Connected before the first packet, so no frame goes by unchecked. Only frames that are
    // handed on are measured; dropping an oversized one is correct.
    QObject::connect(&depacker, &AV::RtpDepacker::depacked, [](Codec::Type, const QByteArray& payload) {
        check(payload.size() <= AV::RtpDepacker::MaxFrameBytes, "vp8depack", "a frame above the reassembly bound");
    });
    QObject::connect(&depacker, &AV::RtpDepacker::frameResolutionChanged, [](const QSize& resolution) {
        // The size is announced by the stream itself, so it has to pass the limits before anything
        // behind this signal allocates pictures for it.
        check(AV::isAcceptedVideoSize(resolution), "vp8depack", "a refused frame size passed on");
    });
    for (const QByteArray& datagram : datagramsOf(data, size)) {
        depacker.depack(datagram);
    }
}

void rtcpReader(const std::uint8_t* data, std::size_t size)
{
    AV::RtcpDepacker depacker;
    QObject::connect(&depacker, &AV::RtcpDepacker::packetsRequested, [](const QList<uint16_t>& sequenceNumbers) {
        // A generic NACK entry names one packet and has a mask of 16 bits for those after it, so
        // one entry asks for 1 to 17 packets.
        check(!sequenceNumbers.isEmpty() && sequenceNumbers.size() <= 17, "rtcp", "a NACK outside 1 to 17 packets");
    });
    depacker.depack(bytes(data, size));
}

// Keeps only the last delivered sequence number and checks that each packet handed on follows it
// directly.
void jitterBuffer(const std::uint8_t* data, std::size_t size)
{
    AV::JitterBuffer buffer;
    int inserted = 0;
    int delivered = 0;
    bool any = false;
    quint16 last = 0;
    // After a key frame the delivery may start again at another number, so the next packet is
    // accepted as the new beginning.
    QObject::connect(&buffer, &AV::JitterBuffer::keyframeReceived, [&any] { any = false; });
    QObject::connect(&buffer, &AV::JitterBuffer::packetReady, [&](const QByteArray& packet) {
        ++delivered;
        const quint16 sequence = AV::RtpHeader::fromByteArray(packet).sequenceNumber();
        // The cast makes the successor of 65535 equal 0, as sequence numbers wrap at 16 bits;
        // without it the sum would be 65536 and a correct wrap would be reported.
        check(!any || sequence == quint16(last + 1), "jitter", "a packet delivered out of order");
        any = true;
        last = sequence;
    });
    for (const QByteArray& datagram : datagramsOf(data, size)) {
        ++inserted;
        buffer.insert(datagram);
    }
    // Repeated or late packets may be dropped, so fewer may come out, but never more than went in.
    check(delivered <= inserted, "jitter", "more packets delivered than inserted");
}

void icalReader(const std::uint8_t* data, std::size_t size)
{
    const LibicalWrapper wrapper(bytes(data, size));
    const auto events = wrapper.events();
    int hung = 0;
    for (const auto& event : events) {
        // Changed occurrences hang on their series and are counted with it. With three VEVENTs,
        // one series with two changed occurrences gives 1 + 2, which is within the limit.
        hung += event->exceptions().size();
    }
    check(events.size() + hung <= wrapper.eventCount(), "ical", "more events than VEVENTs");
}

void taskXml(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(bytes(data, size));
    (void)Tasks::GetMethodFromVCalendarXml(text);
    const std::optional<Tasks::Task> task = Tasks::FromFolderMessageXml(text);
    // Text that is no task is an ordinary result here, not a failure.
    if (!task) {
        return;
    }
    QString written;
    {
        // The inner scope ends the writer before the text it wrote is read.
        QXmlStreamWriter writer(&written);
        Tasks::WriteTaskToXml(writer, *task, Tasks::Method::Publish, std::nullopt);
    }
    // Only asks that the written task can be read again, not that all its fields are equal.
    check(Tasks::FromFolderMessageXml(written).has_value(), "vtodo", "a task read does not read back");
}

void eventXml(const std::uint8_t* data, std::size_t size)
{
    Kestrune::Calendars::CalendarEvent event;
    event.setCalendarName(QStringLiteral("Calendar"));
    // The text goes in as the stored details of an event, and the calls below then have to cope
    // with whatever dates and rules it holds.
    event.setDetails(QString::fromUtf8(bytes(data, size)));
    (void)event.dateEndReal();
    (void)event.until();
    for (const auto& exception : event.exceptions()) {
        // Checked before the pointer is used in the next step.
        check(exception != nullptr, "event", "a null changed occurrence");
        (void)exception->until();
    }
}

void vcardReader(const std::uint8_t* data, std::size_t size)
{
    const QList<vCard> cards = vCard::fromByteArray(bytes(data, size));
    const QList<ExtendedPeer> peers = VCard::ConvertToPeers(cards);
    // A card may be left out when it gives no usable record, but one card must not turn into
    // several.
    check(peers.size() <= cards.size(), "vcard", "more records than cards");
}

void ruleReader(const std::uint8_t* data, std::size_t size)
{
    MailRule rule;
    rule.fromXml(QString::fromUtf8(bytes(data, size)));
    const QString written = rule.toXml(QStringLiteral("rule"), QStringLiteral("1"));
    // A rule that writes to nothing has no text to read back, so there is nothing to compare.
    if (written.isEmpty()) {
        return;
    }
    MailRule again;
    again.fromXml(written);
    // Only the name is compared; conditions and actions may come back in another form without
    // being reported.
    check(again.name() == rule.name(), "rule", "the name does not read back");
}

// The same object goes to every reader, so each one also meets objects made for the others, with
// fields missing or of the wrong type.
void chatJson(const std::uint8_t* data, std::size_t size)
{
    const ChatV2::FromJsonParser parser;
    const QJsonObject object = parser.parseObject(bytes(data, size));
    (void)parser.fromJson<ChatV2::Message>(object);
    (void)parser.fromJson<ChatV2::ChatInfo>(object);
    (void)parser.fromJson<ChatV2::ChatData>(object);
    (void)parser.fromJson<ChatV2::Settings>(object);
    (void)parser.fromJson<QList<ChatV2::Member>>(object);
    (void)parser.fromJson<QList<ChatV2::PendingInvitation>>(object);
    (void)parser.fromJson<ChatV2::Attachment>(object);
    (void)parser.fromJson<ChatV2::ConferenceData>(object);
    (void)parser.fromJson<ChatV2::ResponseEvent>(object);
    (void)parser.fromJson<ChatV2::ChatListEvent>(object);
    (void)parser.fromJson<ChatV2::ChatInfoEvent>(object);
    (void)parser.fromJson<ChatV2::MessagesEvent>(object);
}

void storageListing(const std::uint8_t* data, std::size_t size)
{
    // The parser reads up to a NUL, so one is appended; a NUL inside the input ends the text
    // sooner.
    const QByteArray text = bytes(data, size) + '\0';
    XMLResults results {};
    const XMLNode root = XMLNode::parseString(text.constData(), nullptr, &results);
    if (root.isEmpty()) {
        return;
    }
    // The same name is used for the count and for the look-up, so each index below the count gives
    // an element.
    const int count = root.nChildNode("fileInfo");
    for (int i = 0; i < count; ++i) {
        InMsg_FileInfo info(QStringLiteral("1"));
        info.fillFrom(root.getChildNode("fileInfo", i));
        // The size comes from the text of the listing, where a minus sign or an overflowing number
        // could make it negative.
        check(info.size() >= 0, "listing", "a negative size");
    }
}

} // namespace FuzzEntry
