// Link previews: the page parser's table, the preview's validity, and every fetch case
// against a loopback page server: redirects (followed, relative, endless, to other schemes and
// to hosts of this machine or its networks), charsets, a NUL byte, a 50 MB body, types that
// are not pages and a page that never answers.

#include "../../Support/ScaledTimeouts.h"
#include "PageServer.h"

#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/WebSnippet/PreviewAddressPolicy.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetData.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetHandler.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetParser.h"

#include <XimssTestServer/TestCertificates.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

namespace {

/// The parser with its time budget scaled by the run's load: what these cases read is what a
/// page holds, not how much of it a busy machine reads in the budget.
WebSnippet parse(const QString& text, const QString& pageUrl)
{
    return WebSnippetParser::Parse(text, pageUrl, MaerluneTest::scaledTimeout(WebSnippetParser::BudgetMs));
}

// A plain char pointer ends at its first zero byte, so a text that holds one cannot pass through
// here. That is why the page with a NUL is put together as a QByteArray instead.
QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Gives a complete page with a closed head and a short body. Pages that must stay unclosed or hold
// a zero byte are written out by hand.
QByteArray page(const QByteArray& head)
{
    return "<html><head>" + head + "</head><body>text</body></html>";
}

// The status stays at the default of PageServer::Answer. A case that needs another one sets it on
// the returned value, as /r307 does.
PageServer::Answer html(const QByteArray& body, const QByteArray& type = "text/html")
{
    PageServer::Answer answer;
    answer.body = body;
    answer.contentType = type;
    return answer;
}

// The status is the code with its reason phrase, such as "302 Found". The location is passed on as
// written, so it may be relative. The body has no title, so a title in the result can only have
// come from the target.
PageServer::Answer redirect(const QByteArray& status, const QByteArray& location)
{
    PageServer::Answer answer;
    answer.status = status;
    answer.location = location;
    answer.body = "moved";
    return answer;
}

/// Runs one handler to its end.
struct Fetch
{
    // The whole fetch happens inside the constructor: once a Fetch exists, its handler has
    // finished or 20 seconds have passed. Callers can therefore change the policy before making
    // one and set it back on the next line.
    explicit Fetch(const QString& url, int timeoutMs = 0)
        : handler(QUrl(url))
    {
        // Zero leaves the handler's own timeout in place.
        if (timeoutMs > 0) {
            handler.setTimeout(timeoutMs);
        }
        // The spy has to be attached before start(), or an end reported from within start(), as a
        // refused address may give, would be missed.
        QSignalSpy finished(&handler, &WebSnippetHandler::finished);
        handler.start();
        // wait() sees only signals that arrive while it runs. The count is looked at first, so
        // that a handler which ended inside start() does not cost 20 seconds and then look as if
        // it had never ended.
        ended = finished.count() == 1 || finished.wait(20000);
        // One more turn of the event loop lets a second, queued finished() arrive. Without it a
        // handler that reports its end twice could still be counted as one.
        QTest::qWait(0);
        // The spy goes away with the constructor, so the number is copied out for the cases that
        // check for exactly one end.
        count = finished.count();
    }
    WebSnippet result() const { return handler.result(); }

    // Held by value, so the handler goes when the Fetch leaves its scope, and a Fetch cannot be
    // copied.
    WebSnippetHandler handler;
    bool ended = false;
    int count = 0;
};

} // namespace

// The cases share the two page servers, the name table and the process-wide settings of
// PreviewAddressPolicy. A failed QVERIFY or QCOMPARE returns from its method at once, so a case
// that changes the allowed port sets it back before its first check on the result. Otherwise one
// failure would spill into the cases after it.
class TestLinkPreviews : public QObject
{
    Q_OBJECT

private:
    // The server whose port the policy is told to allow, although it is on the loopback address.
    PageServer m_server;
    // Also on the loopback address, but its port is not allowed. Its connection count shows
    // whether a refused address was contacted all the same.
    PageServer m_other;
    /// What the guard's resolver answers; names not here resolve to nothing.
    QHash<QString, QList<QHostAddress>> m_names;
    /// The names the guard's resolver was asked for.
    QStringList m_asked;

private Q_SLOTS:
    // Runs once before the cases. The paths registered here are shared and no case changes them,
    // so a new case should add a path of its own.
    void initTestCase()
    {
        ChatViewModels::registerMetaTypes();
        // The title element differs from og:title, so "News" shows which of the two was taken. The
        // description carries a reference and markup, and has to come out as "A & bold story".
        const QByteArray og = page("<meta property=\"og:title\" content=\"News\"><title>Other</title>"
                                   "<meta property=\"og:site_name\" content=\"Site\">"
                                   "<meta property=\"og:description\" content=\"A &amp; <b>bold</b> story\">");
        m_server.set("/og", html(og));
        m_server.set("/r301", redirect("301 Moved Permanently", "/og"));
        // Resolved against /dir/r302, "../og" leaves the directory /dir/ and gives /og.
        m_server.set("/dir/r302", redirect("302 Found", "../og"));
        // Both a page and a location. The title in the body differs from that of /og, so the
        // result tells whether the body was read or the location followed.
        m_server.set("/r307", [] {
            PageServer::Answer a = html(page("<title>Temporary page</title>"));
            a.status = "307 Temporary Redirect";
            a.location = "/og";
            return a;
        }());
        // Points at itself, so only the handler's own limit ends it.
        m_server.set("/loop", redirect("302 Found", "/loop"));
        // A chain of exactly the greatest length that is followed: /five/1 to /five/5 are five
        // redirects, and /og is the sixth request.
        m_server.set("/five/1", redirect("302 Found", "/five/2"));
        m_server.set("/five/2", redirect("302 Found", "/five/3"));
        m_server.set("/five/3", redirect("302 Found", "/five/4"));
        m_server.set("/five/4", redirect("302 Found", "/five/5"));
        m_server.set("/five/5", redirect("302 Found", "/og"));
        m_server.set("/tofile", redirect("302 Found", "file:///etc/passwd"));
        m_server.set("/toqrc", redirect("302 Found", "qrc:/og"));
        // This address carries a page within itself, so following it would show as the title
        // "data" without any server being contacted.
        m_server.set("/todata", redirect("302 Found", "data:text/html,<title>data</title>"));
        // A private address written as such. The next path reaches a private address through a
        // name, which shows only after the name is resolved.
        m_server.set("/to10", redirect("301 Moved Permanently", "http://10.0.0.1/og"));
        m_server.set("/toname", redirect("301 Moved Permanently", "http://intranet.test/og"));
        // The same host as m_server with another port, so a check of the host alone would not tell
        // the two apart.
        m_server.set("/toother", redirect("302 Found", m_other.base().toLatin1() + "/og"));
        m_other.set("/og", html(og));
        // The title is sent as one byte for each Cyrillic letter. Those bytes are not valid UTF-8,
        // so the word comes out right only if the charset in the content type is used.
        QTextCodec* cp1251 = QTextCodec::codecForName("windows-1251");
        m_server.set("/cp1251",
            html(page("<title>" + cp1251->fromUnicode(QStringLiteral("Привет")) + "</title>"),
                "text/html; charset=windows-1251"));
        // The title is plain ASCII, so it can still be read under whatever charset stands in for
        // the unknown one.
        m_server.set("/badcharset", html(page("<title>Plain</title>"), "text/html; charset=no-such-codec"));
        // The zero byte is appended as a single char. Written inside a literal it would end the
        // QByteArray there, and the description after it would never be sent.
        m_server.set("/nul",
            html(QByteArray("<title>Before</title>") + '\0'
                + QByteArray("<meta property=\"og:description\" content=\"After\">")));
        // The title is at the front, ahead of the 52,428,800 bytes of padding, so it is within
        // reach of a reader that stops early.
        PageServer::Answer big = html(page("<title>Big</title>"));
        big.padding = 50LL * 1024 * 1024;
        m_server.set("/big", big);
        QByteArray hostile = "<html><head><title>Hostile</title>";
        // Each piece is 22 bytes and the loop stops at the first size of 1,048,512 or more, so the
        // body ends at 1,048,533 bytes at most. That is just under 1 MiB, so a bound of that size
        // cuts nothing off. No meta tag in it is ever closed.
        while (hostile.size() < 1024 * 1024 - 64) {
            hostile += "<meta content='x'     ";
        }
        m_server.set("/hostile", html(hostile));
        // The body would give a title if it were parsed, so an empty title shows that the content
        // type was respected.
        m_server.set("/image", html(QByteArray("<title>not a page</title>"), "image/png"));
        PageServer::Answer silent;
        silent.silent = true;
        m_server.set("/silent", silent);
        // Without this the loopback address of the page server is refused, as
        // withoutTheSwitchTheTestServerIsRefusedToo() shows. It has to stand before the first
        // fetch.
        PreviewAddressPolicy::setAllowedTestPort(m_server.port());
        m_names.insert(QStringLiteral("intranet.test"), { QHostAddress(QStringLiteral("10.1.2.3")) });
        // Takes the place of real lookups for the whole run. Each question is noted before it is
        // answered, so a name without an entry is seen in m_asked too. The function holds this
        // object, so it may be called only while the object lives.
        PreviewAddressPolicy::setResolverForTests([this](const QString& host) {
            m_asked << host;
            return m_names.value(host);
        });
    }

    // A row with an empty text still has a site name, because the parser falls back to the host of
    // the address. An empty title or image means that the page gave none.
    void parserTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("siteName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("image");
        QTest::newRow("og title over the title element")
            << utf8("<meta property=\"og:title\" content=\"News\"><title>Other</title>")
            << QStringLiteral("https://a.test/") << QStringLiteral("a.test") << QStringLiteral("News") << QString();
        QTest::newRow("content-first site name")
            << utf8("<meta content=\"Named\" property=\"og:site_name\">") << QStringLiteral("https://a.test/")
            << QStringLiteral("Named") << QString() << QString();
        QTest::newRow("twitter title when og is absent")
            << utf8("<meta property=\"twitter:title\" content=\"Tw\"><title>T</title>")
            << QStringLiteral("https://a.test/") << QStringLiteral("a.test") << QStringLiteral("Tw") << QString();
        QTest::newRow("a content-first tag ending in />")
            << utf8("<meta content=\"Named\" property=\"og:site_name\"/>") << QStringLiteral("https://www.b.test/x")
            << QStringLiteral("Named") << QString() << QString();
        QTest::newRow("no site name: the host without www.") << QString() << QStringLiteral("https://www.b.test/x")
                                                             << QStringLiteral("b.test") << QString() << QString();
        QTest::newRow("an apostrophe inside double quotes")
            << utf8("<meta property=\"og:title\" content=\"Bob's page\">") << QStringLiteral("https://a.test/")
            << QStringLiteral("a.test") << QStringLiteral("Bob's page") << QString();
        // Three rules in one row: names of tags and attributes match in any case, a value without
        // quotes ends at the space, and of two content attributes the first one wins.
        QTest::newRow("unquoted values, any case, the first of an attribute")
            << utf8("<META Property=og:title content=First CONTENT=Second>") << QStringLiteral("https://a.test/")
            << QStringLiteral("a.test") << QStringLiteral("First") << QString();
        QTest::newRow("twitter keys given with name=")
            << utf8("<meta name=\"twitter:title\" content=\"Tw\">") << QStringLiteral("https://a.test/")
            << QStringLiteral("a.test") << QStringLiteral("Tw") << QString();
        QTest::newRow("the first tag of a key counts")
            << utf8("<meta property=\"og:title\" content=\"One\"><meta property=\"og:title\" content=\"Two\">")
            << QStringLiteral("https://a.test/") << QStringLiteral("a.test") << QStringLiteral("One") << QString();
        // The comment, the script and the style each hold something that looks like a title. The
        // real one comes last, so reading any of the three would show.
        QTest::newRow("comments, scripts and styles are not read")
            << utf8("<!-- <meta property=\"og:title\" content=\"C\"> --><script>var s = '<meta property=\"og:title\" "
                    "content=\"S\">';</script><style>/* <title>Y</title> */</style><title>Real</title>")
            << QStringLiteral("https://a.test/") << QStringLiteral("a.test") << QStringLiteral("Real") << QString();
        QTest::newRow("nothing after the body starts")
            << utf8("<title>Head</title></head><body><meta property=\"og:title\" content=\"Body\">")
            << QStringLiteral("https://a.test/") << QStringLiteral("a.test") << QStringLiteral("Head") << QString();
        // &#72; is H and &#x69; is i. &#128; gives the euro sign, as browsers read that number,
        // and not the control character U+0080. An unknown name stays as written, and &#0; becomes
        // the replacement character.
        QTest::newRow("numeric and named references")
            << utf8("<title>&#72;&#x69; &eacute;&#128; &nosuch; &#0;</title>") << QStringLiteral("https://a.test/")
            << QStringLiteral("a.test") << QStringLiteral("Hi é€ &nosuch; ") + QChar(QChar::ReplacementCharacter)
            << QString();
        // The meta tag has its closing quote but no ">", so the title element is used although
        // og:title would otherwise win.
        QTest::newRow("a tag cut by the end of the page counts for nothing")
            << utf8("<title>T</title><meta property=\"og:title\" content=\"Cut\"") << QStringLiteral("https://a.test/")
            << QStringLiteral("a.test") << QStringLiteral("T") << QString();
        QTest::newRow("a host with a port keeps it") << QString() << QStringLiteral("http://c.test:8080/page")
                                                     << QStringLiteral("c.test:8080") << QString() << QString();
        QTest::newRow("image ampersands")
            << utf8("<meta property=\"og:image\" content=\"https://i.test/p?a=1&amp;b=2\">")
            << QStringLiteral("https://a.test/") << QStringLiteral("a.test") << QString()
            << QStringLiteral("https://i.test/p?a=1&b=2");
        // The space around the title is trimmed. &lt;b&gt; comes out as the text <b> and stays, so
        // references have to be decoded after markup is removed, not before.
        QTest::newRow("an entity in the title is decoded")
            << QStringLiteral("<title>\n  Fish &amp; Chips &lt;b&gt;  </title>") << QStringLiteral("https://a.test/")
            << QStringLiteral("a.test") << QStringLiteral("Fish & Chips <b>") << QString();
    }
    void parserTable()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QFETCH(QString, siteName);
        QFETCH(QString, title);
        QFETCH(QString, image);
        const WebSnippet snippet = parse(text, address);
        QCOMPARE(snippet.siteName, siteName);
        QCOMPARE(snippet.title, title);
        QCOMPARE(snippet.image, image);
        QCOMPARE(snippet.url, address);
    }

    void descriptionsArePlainAndShort()
    {
        // 300 letters are cut to 250 and three dots are added, so the longest result here has 253
        // characters.
        const QString long300(300, QLatin1Char('d'));
        const WebSnippet cut
            = parse(utf8("<meta name=\"description\" content=\"%1\">").arg(long300), QStringLiteral("https://a.test/"));
        QCOMPARE(cut.description, QString(250, QLatin1Char('d')) + QStringLiteral("..."));
        // Tags go and references are decoded in a description too. The first text above uses
        // name="description", this one the og key.
        const WebSnippet plain = parse(utf8("<meta property=\"og:description\" content=\"A &amp; <b>bold</b> one\">"),
            QStringLiteral("https://a.test/"));
        QCOMPARE(plain.description, QStringLiteral("A & bold one"));
    }

    /// Pages that kept the former reader's patterns busy for minutes (each character looked at
    /// again for every later one): each is read in one pass now, and what follows the junk
    /// still counts.
    void hostilePagesAreReadInOnePass_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("cut");
        const QString head = QStringLiteral("<html><head><title>Hostile</title>");
        const QString after = QStringLiteral("<meta property=\"og:description\" content=\"after\">");
        // Every piece has its quotes in pairs, so a single ">" later on closes the whole run as
        // one long tag.
        QString unclosed;
        while (unclosed.size() < 256 * 1024) {
            unclosed += QStringLiteral("<meta content='x'     ");
        }
        QTest::newRow("256 KiB of an unclosed meta tag")
            << head + unclosed << QStringLiteral("Hostile") << QString() << false;
        // The run becomes one meta tag that has content but no key, so it gives nothing. The tag
        // after it is read as usual.
        QTest::newRow("256 KiB of an unclosed meta tag, then closed")
            << head + unclosed + QStringLiteral(">") + after << QStringLiteral("Hostile") << QStringLiteral("after")
            << false;
        QString attributes;
        // The names differ, so each one is a new attribute to compare with those before it. The
        // loop ends at 262,144 characters, after about 39,000 attributes.
        for (int i = 0; attributes.size() < 256 * 1024; ++i) {
            attributes += QStringLiteral("a%1 ").arg(i);
        }
        QTest::newRow("a meta tag of 40,000 attributes")
            << head + QStringLiteral("<meta ") + attributes + QStringLiteral(">") + after << QStringLiteral("Hostile")
            << QStringLiteral("after") << false;
        // 120,000 characters of markup stand before the first word of the text. The length limit
        // must therefore apply to what is left once the markup is gone, or the description would
        // be empty.
        const QString open = QStringLiteral("<b><i>").repeated(20000);
        const QString close = QStringLiteral("</i></b>").repeated(20000);
        QTest::newRow("nested markup inside a content attribute")
            << head + QStringLiteral("<meta property=\"og:description\" content=\"") + open
                + QStringLiteral("deep &amp; nested") + close + QStringLiteral("\">")
            << QStringLiteral("Hostile") << QStringLiteral("deep & nested") << false;
        QTest::newRow("1 MiB of <") << head + QString(1024 * 1024, QLatin1Char('<')) << QStringLiteral("Hostile")
                                    << QString() << false;
        // A comment that never ends takes in the rest of the page, so the whole description tag
        // after it does not count.
        QTest::newRow("an unclosed comment")
            << head + QStringLiteral("<!--") + unclosed + after << QStringLiteral("Hostile") << QString() << false;
        // The title is too long to be written out in the row, so cut is true and only its start is
        // compared.
        QTest::newRow("an unclosed title") << QStringLiteral("<title>") + QStringLiteral("&amp; <b>").repeated(100000)
                                           << QStringLiteral("& & & &") << QString() << true;
    }
    void hostilePagesAreReadInOnePass()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(bool, cut);
        const WebSnippet snippet = parse(text, QStringLiteral("https://a.test/"));
        // With cut set, the expected title is just the beginning: "& & & &" is compared with the
        // first seven characters.
        QCOMPARE(cut ? snippet.title.left(title.size()) : snippet.title, title);
        // Holds for each row, whether or not its title is compared in full.
        QVERIFY(snippet.title.size() <= WebSnippetParser::MaxField);
        QCOMPARE(snippet.description, description);
    }

    /// A page cut anywhere (as a 1 MiB bound or a closed connection cuts it) is read without
    /// reading past its end, and what was whole before the cut still counts.
    void aPageCutAnywhereIsReadWithinItsEnd()
    {
        // Each part is there for the cuts to fall into: a comment with "--" inside, a processing
        // instruction, a "<" and an unfinished end tag in a script, references in decimal,
        // hexadecimal and by name, and a textarea whose og:title must not replace the title.
        const QString page = QStringLiteral(
            "<!doctype html><html><head><!-- a -- comment --><?pi?><title>A &amp; B&#x21;</title>"
            "<script>if (a < b) { s = '</scrip'; }</script><style>p{}</style>"
            "<meta property=og:site_name content='Site &eacute;'>"
            "<meta name=\"description\" content=\"Some <b>bold</b> &#128; text\" />"
            "<meta property=\"og:image\" content=\"https://i.test/p?a=1&amp;b=2\">"
            "<textarea><meta property=\"og:title\" content=\"No\"></textarea></head><body>x</body></html>");
        const WebSnippet whole = parse(page, QStringLiteral("https://a.test/"));
        QCOMPARE(whole.title, QStringLiteral("A & B!"));
        QCOMPARE(whole.siteName, QStringLiteral("Site é"));
        QCOMPARE(whole.description, QStringLiteral("Some bold € text"));
        QCOMPARE(whole.image, QStringLiteral("https://i.test/p?a=1&b=2"));
        // The 8 is the length of "</title>". From this position on the title element is complete,
        // so no later cut may change the title.
        const int titleEnd = page.indexOf(QLatin1String("</title>")) + 8;
        // Runs from the empty page to the whole one, both included, one character at a time.
        for (int cut = 0; cut <= page.size(); ++cut) {
            const WebSnippet snippet = parse(page.left(cut), QStringLiteral("https://a.test/"));
            if (cut >= titleEnd) {
                QCOMPARE(snippet.title, whole.title);
            }
            // A description tag that is cut counts for nothing, so no cut may leave a longer text
            // than the whole page gives.
            QVERIFY(snippet.description.size() <= whole.description.size());
        }
    }

    // Null and valid are separate: data with a snippet set is no longer null, but it is valid only
    // if there is something worth showing.
    void validity()
    {
        WebSnippetData data;
        QVERIFY(data.isNull());
        QVERIFY(!data.isValid());
        QCOMPARE(data.title(), QString());
        // A title that merely repeats the site name adds nothing, so the preview is not valid.
        data.setSnippet(WebSnippet { QStringLiteral("Same"), QStringLiteral("Same"), {}, QStringLiteral("u"), {} });
        QVERIFY(!data.isNull());
        QVERIFY(!data.isValid());
        // Site name and title are enough, even without an address.
        data.setSnippet(WebSnippet { QStringLiteral("Site"), QStringLiteral("Title"), {}, {}, {} });
        QVERIFY(data.isValid());
        // A site name and an address without a title are not enough.
        data.setSnippet(WebSnippet { QStringLiteral("Site"), {}, {}, QStringLiteral("https://only.url/"), {} });
        QVERIFY(!data.isValid());
    }

    void publicAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isPublic");
        struct Row
        {
            const char* name;
            const char* address;
            bool isPublic;
        };
        static const Row rows[] = {
            { "public IPv4", "8.8.8.8", true },
            { "public IPv6", "2606:4700::1111", true },
            { "6to4 of a public address", "2002:808:808::1", true },
            { "Teredo between public addresses", "2001:0:4136:e378:8000:63bf:f7f7:f7f7", true },
            { "NAT64 of a public address", "64:ff9b::808:808", true },
            { "mapped public IPv4", "::ffff:8.8.8.8", true },
            { "6to4 of loopback", "2002:7f00:2::", false },
            { "6to4 of link-local", "2002:a9fe:101::1", false },
            { "6to4 of a private address", "2002:c0a8:101::1", false },
            { "Teredo with a loopback server", "2001:0:7f00:1::f7f7:f7f7", false },
            { "Teredo with a loopback client", "2001:0:4136:e378::80ff:fffe", false },
            { "Teredo with a link-local client", "2001:0:4136:e378::5601:fefe", false },
            { "translated loopback", "::ffff:0:7f00:1", false },
            { "mapped loopback", "::ffff:127.0.0.1", false },
            { "mapped private", "::ffff:10.0.0.1", false },
            { "compatible loopback", "::127.0.0.1", false },
            { "NAT64 of loopback", "64:ff9b::7f00:1", false },
            { "local NAT64 prefix", "64:ff9b:1::808:808", false },
            { "IPv6 documentation", "2001:db8::1", false },
            { "IPv6 documentation (3fff::/20)", "3fff:fff::1", false },
            { "IPv6 benchmarking", "2001:2::1", false },
            { "ORCHID", "2001:10::1", false },
            { "discard-only", "100::1", false },
            { "IPv4 documentation 1", "192.0.2.1", false },
            { "IPv4 documentation 2", "198.51.100.7", false },
            { "IPv4 documentation 3", "203.0.113.9", false },
            { "IPv4 protocol assignments", "192.0.0.8", false },
            { "6to4 relay anycast", "192.88.99.1", false },
            { "benchmarking", "198.18.0.1", false },
            { "shared address space", "100.64.0.1", false },
            { "loopback", "127.0.0.2", false },
            { "IPv6 loopback", "::1", false },
            { "unspecified", "0.0.0.0", false },
            { "IPv6 unspecified", "::", false },
            { "link-local IPv6", "fe80::1", false },
            { "unique-local", "fd12:3456::1", false },
            { "site-local", "fec0::1", false },
            { "IPv6 multicast", "ff02::1", false },
            { "broadcast", "255.255.255.255", false },
            { "reserved", "240.0.0.1", false },
        };
        for (const Row& row : rows) {
            QTest::newRow(row.name) << QString::fromLatin1(row.address) << row.isPublic;
        }
    }
    void publicAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, isPublic);
        const QHostAddress parsed(address);
        // A mistyped row has to fail here. Otherwise a null address would be judged in its place,
        // and a row that expects false could pass without testing anything.
        QVERIFY(!parsed.isNull());
        QCOMPARE(PreviewAddressPolicy::isPublicAddress(parsed), isPublic);
        const QUrl url(QStringLiteral("https://pages.test/"));
        // The address is listed after a public one: a host is allowed only if none of its
        // addresses is refused, so one good answer does not cover for a bad one.
        QCOMPARE(PreviewAddressPolicy::isAllowed(url, { QHostAddress(QStringLiteral("8.8.4.4")), parsed }), isPublic);
    }

    /// The request goes to the address the guard checked, not to a second lookup of the name
    /// (which the network watch of the tests would answer "unknown"): the name stays in the
    /// Host header, and redirects are resolved against it.
    void aNamedHostIsFetchedAtTheAddressThatWasChecked()
    {
        m_names.insert(QStringLiteral("pinned.test"), { QHostAddress(QHostAddress::LocalHost) });
        const QString named = QStringLiteral("http://pinned.test:%1").arg(m_server.port());
        // The server's list grows over the whole run, so only the entries after this position
        // belong to this case.
        const int requests = m_server.hosts().size();
        Fetch fetch(named + QStringLiteral("/r301"));
        QVERIFY(fetch.ended);
        QCOMPARE(fetch.result().title, QStringLiteral("News"));
        // The preview carries the name, not the address that was connected to.
        QCOMPARE(fetch.result().url, named + QStringLiteral("/og"));
        // The extra parentheses keep the comma inside the braces from being taken as a further
        // argument of the macro.
        QCOMPARE(fetch.handler.requested(),
            (QList<QUrl> { QUrl(named + QStringLiteral("/r301")), QUrl(named + QStringLiteral("/og")) }));
        const QString host = QStringLiteral("pinned.test:%1").arg(m_server.port());
        QCOMPARE(m_server.hosts().mid(requests), (QStringList { host, host }));
    }

    /// A host with several checked addresses is tried at the next one when a connection fails
    /// (the page server listens on 127.0.0.1 only), never at an address that was not checked.
    void theNextCheckedAddressIsTriedWhenOneRefuses()
    {
        // The order matters: the IPv6 address comes first and refuses the connection, so the page
        // can only arrive through the second.
        m_names.insert(QStringLiteral("twice.test"),
            { QHostAddress(QHostAddress::LocalHostIPv6), QHostAddress(QHostAddress::LocalHost) });
        const int requests = m_server.hosts().size();
        Fetch fetch(QStringLiteral("http://twice.test:%1/og").arg(m_server.port()));
        QVERIFY(fetch.ended);
        QCOMPARE(fetch.result().title, QStringLiteral("News"));
        // requested() lists the links that were asked for, not the connection attempts, so two
        // addresses tried for one link count once.
        QCOMPARE(fetch.handler.requested().size(), 1);
        QCOMPARE(m_server.hosts().mid(requests), QStringList { QStringLiteral("twice.test:%1").arg(m_server.port()) });
    }

    /// A pinned https request still verifies the certificate against the name in the link: the
    /// test certificate names "localhost" and 127.0.0.1, so the same address under another
    /// name is refused.
    void aPinnedHttpsRequestVerifiesTheName()
    {
        XimssTest::TestCertificates certificates;
        QString error;
        QVERIFY2(certificates.generate(&error), qPrintable(error));
        XimssTest::XimssTestServer server;
        QVERIFY(server.loadFixtureJson(
            QByteArrayLiteral("{ \"server\": { \"domain\": \"example.test\" }, \"accounts\": [] }")));
        QVERIFY(server.listenTls(certificates.serverCertificate(), certificates.serverKey()));
        // trustByDefault() changes the default configuration of the whole process. It is kept here
        // and put back below, because aServerWhoseCertificateDoesNotVerifyGivesNoPreview() relies
        // on a certificate that is not trusted.
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        certificates.trustByDefault();
        PreviewAddressPolicy::setAllowedTestPort(server.port());
        m_names.insert(QStringLiteral("localhost"), { QHostAddress(QHostAddress::LocalHost) });
        // Both names lead to the same address and the same certificate, so the name in the link is
        // the only difference between the two fetches.
        m_names.insert(QStringLiteral("stranger.test"), { QHostAddress(QHostAddress::LocalHost) });
        Fetch other(QStringLiteral("https://stranger.test:%1/").arg(server.port()));
        // Read before the second fetch, which adds requests of its own to the same server.
        const int afterStranger = server.requests().size();
        Fetch named(QStringLiteral("https://localhost:%1/").arg(server.port()));
        // The shared state is put back before the first check on the fetches, since a failed check
        // would leave the method and skip it.
        m_names.remove(QStringLiteral("localhost"));
        PreviewAddressPolicy::setAllowedTestPort(m_server.port());
        QSslConfiguration::setDefaultConfiguration(before);
        QVERIFY(other.ended);
        QVERIFY(named.ended);
        // The handshake with the wrong name fails before any HTTP request is sent, while the right
        // name gets through to the server.
        QCOMPARE(afterStranger, 0);
        QVERIFY(server.requests().size() > 0);
    }

    void aPageGivesItsPreview()
    {
        Fetch fetch(m_server.base() + QStringLiteral("/og"));
        QVERIFY(fetch.ended);
        QCOMPARE(fetch.result().title, QStringLiteral("News"));
        QCOMPARE(fetch.result().siteName, QStringLiteral("Site"));
        QCOMPARE(fetch.result().description, QStringLiteral("A & bold story"));
        QCOMPARE(fetch.count, 1);
    }

    // The number of requests includes the first one, so a page reached after one redirect counts
    // 2.
    void redirectsAreFollowedAndResolved_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("requests");
        QTest::newRow("301") << QStringLiteral("/r301") << QStringLiteral("News") << 2;
        QTest::newRow("302 relative") << QStringLiteral("/dir/r302") << QStringLiteral("News") << 2;
        QTest::newRow("307 is a page") << QStringLiteral("/r307") << QStringLiteral("Temporary page") << 1;
        QTest::newRow("five redirects") << QStringLiteral("/five/1") << QStringLiteral("News") << 6;
    }
    void redirectsAreFollowedAndResolved()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(int, requests);
        Fetch fetch(m_server.base() + path);
        QVERIFY(fetch.ended);
        QCOMPARE(fetch.result().title, title);
        QCOMPARE(fetch.handler.requested().size(), requests);
        QCOMPARE(fetch.count, 1);
    }

    void refusedRedirectsGiveNoPreview_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("requests");
        // The first request and five followed redirects make 6. The redirect in the sixth answer
        // is not followed.
        QTest::newRow("endless") << QStringLiteral("/loop") << 6;
        // In this and the following rows the count is 1: the redirecting page is asked for, and
        // its target is refused before it becomes a request.
        QTest::newRow("to file:") << QStringLiteral("/tofile") << 1;
        QTest::newRow("to qrc:") << QStringLiteral("/toqrc") << 1;
        QTest::newRow("to data:") << QStringLiteral("/todata") << 1;
        QTest::newRow("to 10.0.0.1") << QStringLiteral("/to10") << 1;
        QTest::newRow("to a name of a private address") << QStringLiteral("/toname") << 1;
        QTest::newRow("to another port of 127.0.0.1") << QStringLiteral("/toother") << 1;
    }
    void refusedRedirectsGiveNoPreview()
    {
        QFETCH(QString, path);
        QFETCH(int, requests);
        const int otherConnections = m_other.connections();
        Fetch fetch(m_server.base() + path);
        QVERIFY(fetch.ended);
        QCOMPARE(fetch.handler.requested().size(), requests);
        // The result may still hold a site name taken from the address, so validity is checked and
        // not an empty snippet.
        WebSnippetData data;
        data.setSnippet(fetch.result());
        QVERIFY(!data.isValid());
        QCOMPARE(m_other.connections(), otherConnections);
    }

    void refusedStartAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file:") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("ftp:") << QStringLiteral("ftp://example.org/");
        QTest::newRow("loopback without the switch") << QStringLiteral("OTHER/og");
        QTest::newRow("localhost by name") << QStringLiteral("http://localhost:OTHER_PORT/og");
        QTest::newRow("link-local") << QStringLiteral("http://169.254.1.1/");
        QTest::newRow("unique-local") << QStringLiteral("http://[fd00::1]/");
        QTest::newRow("private") << QStringLiteral("http://192.168.1.1/");
        // Host and port are the allowed ones, so nothing but the length can refuse this address.
        // The query alone has MaxUrlBytes characters, and what stands before it takes the total
        // over the limit.
        QTest::newRow("an address over 8 KiB")
            << QStringLiteral("http://127.0.0.1:%1/og?") + QString(WebSnippetHandler::MaxUrlBytes, QLatin1Char('q'));
    }
    void refusedStartAddresses()
    {
        QFETCH(QString, address);
        // The longer word has to be replaced first. OTHER is also the start of OTHER_PORT, so the
        // other order would leave "_PORT" behind in the address.
        address.replace(QLatin1String("OTHER_PORT"), QString::number(m_other.port()));
        address.replace(QLatin1String("OTHER"), m_other.base());
        address = address.arg(m_server.port());
        const int connections = m_server.connections() + m_other.connections();
        Fetch fetch(address);
        QVERIFY(fetch.ended);
        // An empty list means that the address was refused before any request was made. The
        // connection counts below show the same from the side of the servers.
        QVERIFY(fetch.handler.requested().isEmpty());
        QCOMPARE(m_server.connections() + m_other.connections(), connections);
    }

    // RFC 6761: "localhost" and the names under it are this machine, the names under "invalid"
    // are none; the guard answers them itself, so that no name server outside learns of them.
    void namesAnsweredLocallyAreNeverLookedUp_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("fetched"); // at the tests' page server, which the switch allows
        QTest::newRow("a name under localhost") << QStringLiteral("ssrf.localhost") << true;
        // Case and a dot at the end do not make a different name, so this row must behave like the
        // one before it.
        QTest::newRow("in capitals, with the root's dot") << QStringLiteral("SSRF.LocalHost.") << true;
        QTest::newRow("localhost itself") << QStringLiteral("localhost") << true;
        QTest::newRow("a name under invalid") << QStringLiteral("page.invalid") << false;
        // Ends in the same letters but has no dot before them, so it is an ordinary name. It goes
        // to the resolver, which has no entry for it.
        QTest::newRow("not a name under localhost") << QStringLiteral("notlocalhost") << false;
    }
    void namesAnsweredLocallyAreNeverLookedUp()
    {
        QFETCH(QString, host);
        QFETCH(bool, fetched);
        // Names asked for by earlier cases or rows would otherwise be counted in this one.
        m_asked.clear();
        const int connections = m_other.connections();
        Fetch atOther(QStringLiteral("http://%1:%2/og").arg(host).arg(m_other.port()));
        Fetch atTestServer(QStringLiteral("http://%1:%2/og").arg(host).arg(m_server.port()));
        QVERIFY(atOther.ended);
        QVERIFY(atTestServer.ended);
        // Refused on this machine beyond the switch, and at the tests' page server only as loopback.
        QVERIFY(atOther.handler.requested().isEmpty());
        QCOMPARE(m_other.connections(), connections);
        QCOMPARE(atTestServer.result().title, fetched ? QStringLiteral("News") : QString());
        // Only an ordinary name goes to the resolver.
        const bool ordinary = host == QLatin1String("notlocalhost");
        // One entry for each of the two fetches, so an ordinary name is looked up anew each time.
        QCOMPARE(m_asked, (ordinary ? QStringList { host, host } : QStringList()));
    }

    void withoutTheSwitchTheTestServerIsRefusedToo()
    {
        // Zero allows no port at all, which leaves the loopback address refused like any other.
        // The port is set back as soon as the fetch has ended, ahead of the checks.
        PreviewAddressPolicy::setAllowedTestPort(0);
        const int connections = m_server.connections();
        Fetch fetch(m_server.base() + QStringLiteral("/og"));
        PreviewAddressPolicy::setAllowedTestPort(m_server.port());
        QVERIFY(fetch.ended);
        QVERIFY(fetch.result().title.isEmpty());
        QCOMPARE(m_server.connections(), connections);
    }

    void charsetsAndZeroBytes()
    {
        Fetch cyrillic(m_server.base() + QStringLiteral("/cp1251"));
        QCOMPARE(cyrillic.result().title, QStringLiteral("Привет"));
        // This has to stand before the fetch. It also makes the warning a condition: the case
        // fails if the message does not come in exactly these words.
        QTest::ignoreMessage(QtWarningMsg, "invalid codec no-such-codec");
        Fetch unknown(m_server.base() + QStringLiteral("/badcharset"));
        QCOMPARE(unknown.result().title, QStringLiteral("Plain"));
        Fetch nul(m_server.base() + QStringLiteral("/nul"));
        QCOMPARE(nul.result().title, QStringLiteral("Before"));
        // The text ends at the zero byte, so the title before it counts and the description after
        // it does not.
        QVERIFY(nul.result().description.isEmpty());
    }

    void aHugeBodyIsReadOnlyToItsBound()
    {
        Fetch big(m_server.base() + QStringLiteral("/big"));
        QVERIFY(big.ended);
        // The page counts although its body was not read to the end: reaching the bound ends the
        // reading and is not an error.
        QCOMPARE(big.result().title, QStringLiteral("Big"));
        QCOMPARE(big.count, 1);
    }

    void aHostilePageIsReadOffTheGuiThread()
    {
        Fetch hostile(m_server.base() + QStringLiteral("/hostile"));
        QVERIFY(hostile.ended);
        // The title stands before the run of unclosed tags and has to survive it, as in the
        // parser's own rows above.
        QCOMPARE(hostile.result().title, QStringLiteral("Hostile"));
        QCOMPARE(hostile.count, 1);
    }

    void aHandlerDeletedWhileItsPageIsReadGivesNothing()
    {
        // Made with new because the handler is deleted from the event loop during the case. A
        // Fetch would own it and delete it a second time.
        auto* handler = new WebSnippetHandler(QUrl(m_server.base() + QStringLiteral("/hostile")));
        QSignalSpy finished(handler, &WebSnippetHandler::finished);
        // The connection below is queued, so the handler's own work on the finished reply comes
        // first and the deletion falls into the reading of the page. It finds the network manager
        // as a child of the handler, which must therefore exist before start().
        QSignalSpy destroyed(handler, &QObject::destroyed);
        // Deleted as soon as the whole body is in, while the worker reads it.
        connect(
            handler->findChild<QNetworkAccessManager*>(), &QNetworkAccessManager::finished, handler,
            [handler]() { handler->deleteLater(); }, Qt::QueuedConnection);
        handler->start();
        // The deletion needs the event loop, which runs again only inside this wait, so the signal
        // cannot have been missed before it.
        QVERIFY(destroyed.wait(20000));
        // A result that arrives after the handler is gone must be dropped, so not a single
        // finished() is expected.
        QCOMPARE(finished.count(), 0);
    }

    void onlyPagesAreRead()
    {
        Fetch image(m_server.base() + QStringLiteral("/image"));
        QVERIFY(image.ended);
        QVERIFY(image.result().title.isEmpty());
        // The site name comes from the address, port included, even when the body is not read.
        QCOMPARE(image.result().siteName, QStringLiteral("127.0.0.1:%1").arg(m_server.port()));
    }

    void aServerWhoseCertificateDoesNotVerifyGivesNoPreview()
    {
        XimssTest::TestCertificates unknown;
        QString error;
        QVERIFY2(unknown.generate(&error), qPrintable(error));
        XimssTest::XimssTestServer stranger;
        QVERIFY(stranger.loadFixtureJson(
            QByteArrayLiteral("{ \"server\": { \"domain\": \"example.test\" }, \"accounts\": [] }")));
        QVERIFY(stranger.listenTls(unknown.serverCertificate(), unknown.serverKey()));
        // With the port allowed, the address check lets the request out, so the certificate is
        // what is left to stop it.
        PreviewAddressPolicy::setAllowedTestPort(stranger.port());
        Fetch fetch(QStringLiteral("https://127.0.0.1:%1/").arg(stranger.port()));
        PreviewAddressPolicy::setAllowedTestPort(m_server.port());
        QVERIFY(fetch.ended);
        // One request was attempted, which sets this apart from an address that was refused, yet
        // the server below has seen none.
        QCOMPARE(fetch.handler.requested().size(), 1);
        QVERIFY(fetch.result().title.isEmpty());
        QVERIFY(stranger.requests().isEmpty());
    }

    void aSilentServerTimesOut()
    {
        // Half a second is far below the 20 seconds that Fetch waits, so an end seen here comes
        // from the handler's own timeout.
        Fetch silent(m_server.base() + QStringLiteral("/silent"), 500);
        QVERIFY(silent.ended);
        QVERIFY(silent.result().title.isEmpty());
        QCOMPARE(silent.count, 1);
    }
};

// The test class is declared in a .cpp file, so the output of moc for it has to be included after
// it, at the end.
QTEST_MAIN(TestLinkPreviews)
#include "tst_linkpreviews.moc"
