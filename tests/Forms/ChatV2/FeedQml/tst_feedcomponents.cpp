// The feed's components on their own, in a feed engine with a real connector: the layout
// rules (gallery fits, sizes, times), file rows by state and the message menu by rule.

#include "FeedQmlTestSupport.h"
#include "Forms/ChatV2/DataClasses/File/ChatAttachmentItemModel.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetData.h"

#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest/QtTest>

using namespace FeedQmlTest;

namespace {

/// A component of the bundle made in the feed's engine and context.
std::unique_ptr<QObject> make(Feed& feed, const QString& file, const QVariantMap& properties = {})
{
    // The path is relative to the bundle's qml folder. The component is compiled in the feed's own
    // engine, so it finds the same imports and types as the feed does.
    QQmlComponent component(feed.view->engine(), QUrl(QStringLiteral("qrc:/Forms/ChatV2/qml/") + file));
    // The properties are set while the object is being created, before its creation completes, so
    // required properties are met and the first layout already uses them. The caller owns the
    // result.
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties(properties, ChatFeedQml::context(*feed.view)));
    // Null means that the QML did not load. The reason goes to the log here, because the caller's
    // QVERIFY says only that the object is missing.
    if (!object) {
        qWarning().noquote() << component.errorString();
    }
    return object;
}

/// The layout script's functions, called from QML with JSON arguments.
QString layout(Feed& feed, const QString& expression)
{
    QQmlComponent component(feed.view->engine());
    // Puts the expression into a tiny QML document and reads its value back as JSON text, so
    // numbers, arrays and objects can all be compared as one string.
    component.setData(QStringLiteral("import QtQml 2.15\nimport \"qrc:/Forms/ChatV2/qml/utils/Layout.js\" as Layout\n"
                                     "import Kestrune.File 1.0 as File\n"
                                     "import Kestrune.ChatFeed 1.0\n"
                                     "QtObject { property string value: JSON.stringify(%1) }")
                          .arg(expression)
                          .toUtf8(),
        QUrl(QStringLiteral("qrc:/Forms/ChatV2/qml/test.qml")));
    std::unique_ptr<QObject> object(component.create(ChatFeedQml::context(*feed.view)));
    if (!object) {
        // Returned in place of a value, so a failed comparison shows the QML error as the actual
        // result.
        return component.errorString();
    }
    return object->property("value").toString();
}

/// The object names of the menu's items that are shown, top to bottom.
QStringList shownItems(QObject* menu)
{
    QStringList names;
    const int count = menu->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        // itemAt() belongs to the QML menu and is called by name. If the call fails, item stays
        // null and the entry is skipped.
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        // The property's name has to be spelled just as in the QML. An unknown name reads as an
        // invalid value, which counts as false and would drop the item from the list.
        if (item && item->property("displayble").toBool() && !item->objectName().isEmpty()) {
            names << item->objectName();
        }
    }
    return names;
}

} // namespace

// One feed serves all tests of the class, and messages created in its chat stay there for the
// later ones. The gallery test takes the id 7 and the preview test 8; a new test that adds a
// message should take another id.
class FeedComponentsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Feed> m_feed;

private Q_SLOTS:
    void initTestCase()
    {
        // The setup of the process comes before the first feed, which already makes a view and an
        // engine.
        initProcess();
        m_feed = std::make_unique<Feed>();
    }
    // The feed goes after the last test. The objects that the tests make in its engine are freed
    // at the end of each test, so none of them outlives it.
    void cleanupTestCase() { m_feed.reset(); }

    // A message is as tall as its wrapped text as soon as it is made (no later layout pass
    // runs before the list takes the row's height: a row that grew later made the list fill
    // the view with rows it did not need). A group's first message, a following one and a
    // forwarded one.
    void aMessageIsAsTallAsItsTextWhenMade_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("forward");
        QTest::newRow("first") << "components/UserMessageFirst.qml" << false;
        QTest::newRow("following") << "components/UserMessageConsecutive.qml" << false;
        // The same component as in the first row; only the isForward role makes it show the
        // forwarded text.
        QTest::newRow("forwarded") << "components/UserMessageFirst.qml" << true;
    }
    void aMessageIsAsTallAsItsTextWhenMade()
    {
        QFETCH(QString, file);
        QFETCH(bool, forward);
        // 51 characters eight times are 408, far more than one line holds at a width of 400.
        const QString text = QStringLiteral("A line of ordinary chat text, long enough to wrap. ").repeated(8);
        // The message reads the row's roles from its model object; a map of them stands in.
        const QVariantMap roles { { QStringLiteral("content"), text }, { QStringLiteral("id"), 7 },
            { QStringLiteral("isForward"), forward },
            { QStringLiteral("forwardDisplayName"), QStringLiteral("Carol Example") } };
        // The width is given at creation, so the text can wrap at once. Nothing below waits or
        // runs the event loop, so a height that was settled only later would fail the test.
        auto message = make(*m_feed, file, { { QStringLiteral("width"), 400 }, { QStringLiteral("rowModel"), roles } });
        QVERIFY(message);
        auto* item = qobject_cast<QQuickItem*>(message.get());
        QVERIFY(item);
        // The text shown (a forward shows the forwarded text, not the message's own).
        QQuickItem* edit = nullptr;
        // There can be more than one text of this name, the message's own and the forwarded one.
        // Exactly one may be visible, and a second one fails the check inside the loop.
        for (QQuickItem* text : item->findChildren<QQuickItem*>(QStringLiteral("messageText"))) {
            if (text->isVisible()) {
                QVERIFY(!edit);
                edit = text;
            }
        }
        QVERIFY(edit);
        // Ties the test to the nesting in the QML: the forwarded text sits two levels below the
        // item "forwardBlock". A wrapper added between them means changing this line.
        QCOMPARE(edit->parentItem()->parentItem()->objectName() == QLatin1String("forwardBlock"), forward);
        QVERIFY(edit->property("text").toString().contains(QStringLiteral("long enough to wrap")));
        // Several lines at the message's width, and the message holds them all.
        QVERIFY2(edit->height() > 60, qPrintable(QString::number(edit->height())));
        QVERIFY2(item->height() > edit->height(),
            qPrintable(QStringLiteral("message %1, text %2").arg(item->height()).arg(edit->height())));
    }

    void layoutRules_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        // Three pictures twice as wide as high, shared by the next three rows. %1 in an expression
        // is replaced by this list.
        const QString three
            = QStringLiteral("[{width:2000,height:1000},{width:2000,height:1000},{width:2000,height:1000}]");
        // The proportions are kept: a width of 376 at 2 to 1 gives a height of 188.
        QTest::newRow("three 2000x1000: each preview 376x188") << QStringLiteral("Layout.previewSize(%1, 1)").arg(three)
                                                               << QStringLiteral("{\"width\":376,\"height\":188}");
        // Despite its name, visibleCount gives the index of the last picture that fits. Two
        // previews need at least 2 x 376 = 752 pixels, so in 500 only index 0 is left.
        QTest::newRow("three 2000x1000 in 500 pixels: only the first fits")
            << QStringLiteral("Layout.visibleCount(%1, 500)").arg(three) << QStringLiteral("0");
        // 752 pixels fit into 800 but the 1128 of three do not, so the last index is 1.
        QTest::newRow("three 2000x1000 in 800 pixels: two fit")
            << QStringLiteral("Layout.visibleCount(%1, 800)").arg(three) << QStringLiteral("1");
        // The two have different proportions, yet both come out at the same height, so they line
        // up in a row.
        QTest::newRow("two tall portraits are 316 high")
            << QStringLiteral("[Layout.previewSize([{width:400,height:900},{width:500,height:1000}],0).height,"
                              "Layout.previewSize([{width:400,height:900},{width:500,height:1000}],1).height]")
            << QStringLiteral("[316,316]");
        // The landscape picture sets the height: 316 wide at 2 to 1 is 158 high. The portrait
        // takes that height and, being half as wide as high, becomes 79 wide.
        QTest::newRow("landscape beside portrait")
            << QStringLiteral("[Layout.previewSize([{width:2000,height:1000},{width:600,height:1200}],0),"
                              "Layout.previewSize([{width:2000,height:1000},{width:600,height:1200}],1)]")
            << QStringLiteral("[{\"width\":316,\"height\":158},{\"width\":79,\"height\":158}]");
        // A resolution of -1 x -1 stands for not known. There are no proportions to keep, so the
        // preview is a square.
        QTest::newRow("unknown resolution takes the 316 box") << QStringLiteral(
            "Layout.previewSize([{width:-1,height:-1}],0)") << QStringLiteral("{\"width\":316,\"height\":316}");
        // One decimal in every unit, as everywhere in the chat.
        QTest::newRow("1024 bytes stay bytes")
            << QStringLiteral("[FeedSizes.text(1024), FeedSizes.text(45), FeedSizes.text(0)]")
            << QStringLiteral("[\"1024.0 Bytes\",\"45.0 Bytes\",\"0.0 Bytes\"]");
        // 1025 / 1024 is 1.001, shown as 1.0 KB, and 41943040 / (1024 x 1024) is exactly 40. A
        // negative size is shown as zero.
        QTest::newRow("1025 bytes are a kilobyte, 40 MiB forty megabytes")
            << QStringLiteral("[FeedSizes.text(1025), FeedSizes.text(41943040), FeedSizes.text(-5)]")
            << QStringLiteral("[\"1.0 KB\",\"40.0 MB\",\"0.0 Bytes\"]");
        // 3725000 ms are 1 hour, 2 minutes and 5 seconds. The audio position shows minutes and
        // seconds only, so the hour drops out and "02:05" is left.
        QTest::newRow("audio position of nothing")
            << QStringLiteral("[Layout.audioPosition(0), Layout.audioPosition(-5), Layout.audioPosition(3725000)]")
            << QStringLiteral("[\"00:00\",\"00:00\",\"02:05\"]");
        // One second short of a minute has two fields; at 3600000 ms, exactly one hour, a third
        // appears.
        QTest::newRow("video times gain hours from a full hour")
            << QStringLiteral("[Layout.videoTime(59000), Layout.videoTime(3600000)]")
            << QStringLiteral("[\"00:59\",\"01:00:00\"]");
        // The last two are both 4 but come from different enumerations, a state and an error. The
        // file row tests below pass these numbers directly, so renumbering the states breaks them
        // too.
        QTest::newRow("file states seen by QML")
            << QStringLiteral("[File.State.Normal, File.State.Download, File.State.Fail, File.Error.FileIsTooBig]")
            << QStringLiteral("[0,2,4,4]");
        // 99 is the last number shown as it is; from 100 on the text stays "99+".
        QTest::newRow("badge") << QStringLiteral("[Layout.badgeText(99), Layout.badgeText(100), Layout.badgeText(150)]")
                               << QStringLiteral("[\"99\",\"99+\",\"99+\"]");
    }

    void layoutRules()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        // This compares JSON text, so the order of the keys and the way a number is written count
        // as well as the values.
        QCOMPARE(layout(*m_feed, expression), expected);
    }

    // Three 2000 x 1000 pictures of a real attachment model in 500 pixels: one preview of
    // 376 x 188 is shown, darkened and labelled "+2".
    void aGalleryShowsThePicturesThatFit()
    {
        ChatV2::Message m
            = ChatModelsTest::message(QStringLiteral("bob@example.test"), 7, QStringLiteral("bob@example.test"));
        // Three attachments with ids of their own and the same size of 2000 x 1000, the case
        // already worked out in layoutRules_data().
        for (int i = 0; i < 3; ++i) {
            ChatV2::Attachment picture;
            picture.name = QStringLiteral("p%1.png").arg(i);
            picture.fileId = QStringLiteral("img-%1").arg(i);
            picture.type = QStringLiteral("image/png");
            picture.size = 1000;
            picture.dimensions = QSize(2000, 1000);
            m.files << picture;
        }
        const MessageItem item = m_feed->chat.messageModel()->createItem(m);
        // The gallery does not take the attachments as a list but this model, which holds the
        // message's pictures.
        QAbstractItemModel* pictures = item.fileModel()->imageModel();
        QCOMPARE(pictures->rowCount(), 3);
        auto gallery = make(*m_feed, QStringLiteral("components/ImageGallery.qml"),
            { { QStringLiteral("messageId"), 7 }, { QStringLiteral("width"), 500 },
                { QStringLiteral("model"), QVariant::fromValue<QObject*>(pictures) } });
        QVERIFY(gallery);
        auto* root = qobject_cast<QQuickItem*>(gallery.get());
        // As in the layout rules this is the last visible index, so 0 means that one preview is
        // shown.
        QCOMPARE(root->property("visibleCount").toInt(), 0);
        QList<QQuickItem*> previews;
        // All three previews are created, also the two that do not fit; those are only hidden.
        // They may arrive after the gallery itself, hence the wait.
        QTRY_COMPARE((previews = items(root, QStringLiteral("galleryPreview"))).size(), 3);
        QStringList shown;
        for (QQuickItem* preview : previews) {
            if (preview->property("visible").toBool()) {
                shown << QStringLiteral("%1x%2").arg(preview->width()).arg(preview->height());
            }
        }
        QCOMPARE(shown, QStringList { QStringLiteral("376x188") });
        // The label sits on the last preview that fits, here the first one, and counts the hidden
        // ones: 3 - 1 = 2.
        QQuickItem* more = items(previews.first(), QStringLiteral("galleryMoreText")).value(0);
        QVERIFY(more && items(previews.first(), QStringLiteral("galleryMore")).value(0)->property("visible").toBool());
        QCOMPARE(more->property("text").toString(), QStringLiteral("+2"));
        // Changing the width alone has to bring the new index. It is read at once, so the value
        // may not depend on a later layout pass.
        root->setWidth(800); // now two fit
        QCOMPARE(root->property("visibleCount").toInt(), 1);
    }

    // A picture whose preview (its thumbnail) cannot be had shows the whole file; when neither
    // comes, its box says that the picture is unavailable rather than staying a plain grey box.
    // The model names the thumbnail for the preview and the file for the whole picture.
    void aPreviewThatCannotBeHadShowsTheWholeFileOrSaysItIsUnavailable()
    {
        ChatV2::Message m
            = ChatModelsTest::message(QStringLiteral("bob@example.test"), 8, QStringLiteral("bob@example.test"));
        ChatV2::Attachment picture;
        picture.name = QStringLiteral("p.png");
        picture.fileId = QStringLiteral("img-main");
        picture.type = QStringLiteral("image/png");
        picture.size = 1000;
        picture.dimensions = QSize(80, 60);
        // The thumbnail has a file id of its own, which is how the test tells the two addresses
        // apart below.
        picture.thumbnail = ChatV2::Thumbnail(QStringLiteral("img-small"), QStringLiteral("image/jpeg"));
        m.files << picture;
        const MessageItem item = m_feed->chat.messageModel()->createItem(m);
        QAbstractItemModel* pictures = item.fileModel()->imageModel();
        QCOMPARE(pictures->rowCount(), 1);
        // Digs the file id out of an address of the model. The query value "request" is
        // percent-decoded, then read as Base64, and the JSON in it holds params.fileID. A step
        // that fails gives an empty string, which matches neither id.
        const auto requested = [](const QVariant& url) {
            const QString text = QUrl::fromPercentEncoding(
                QUrlQuery(QUrl(url.toString())).queryItemValue(QStringLiteral("request")).toLatin1());
            return QJsonDocument::fromJson(QByteArray::fromBase64(text.toLatin1()))
                .object()
                .value(QStringLiteral("params"))
                .toObject()
                .value(QStringLiteral("fileID"))
                .toString();
        };
        const QHash<int, QByteArray> roles = pictures->roleNames();
        const QModelIndex row = pictures->index(0, 0);
        // Roles are looked up by their QML names, the way a delegate reads them. A name the model
        // lacks would give the number 0, so a renamed role shows up as a wrong id.
        QCOMPARE(requested(row.data(roles.key("url"))), QStringLiteral("img-small"));
        QCOMPARE(requested(row.data(roles.key("fileUrl"))), QStringLiteral("img-main"));

        QTemporaryDir dir;
        QImage whole(80, 60, QImage::Format_RGB32);
        whole.fill(Qt::darkCyan);
        const QString file = dir.filePath(QStringLiteral("whole.png"));
        QVERIFY(whole.save(file));
        // This file is never written, so loading the thumbnail fails each time and the fallback is
        // put to work without a server.
        const QUrl missing = QUrl::fromLocalFile(dir.filePath(QStringLiteral("no-thumbnail.jpg")));
        // The three cases below share the missing thumbnail and differ only in the address of the
        // whole file.
        const auto preview = [&](const QUrl& fileUrl) {
            return make(*m_feed, QStringLiteral("components/ImagePreview.qml"),
                { { QStringLiteral("url"), missing }, { QStringLiteral("fileUrl"), fileUrl },
                    { QStringLiteral("resolution"), QSize(80, 60) } });
        };
        // True only if exactly one notice is visible; one that merely exists in the component does
        // not count.
        const auto unavailable = [](QObject* shown) {
            return visibleItems(qobject_cast<QQuickItem*>(shown), QStringLiteral("previewUnavailable")).size() == 1;
        };

        auto fromFile = preview(QUrl::fromLocalFile(file));
        QVERIFY(fromFile);
        // The switch to the whole file follows a failed load, which is reported later, so the test
        // waits for it.
        QTRY_COMPARE(fromFile->property("shownUrl").toUrl(), QUrl::fromLocalFile(file));
        // The box behind the picture gives up its colour once the picture is there. Waiting for
        // this also makes the check for the notice below meaningful, since the loading is over by
        // then.
        QTRY_COMPARE(fromFile->property("color").value<QColor>(), QColor(Qt::transparent));
        QVERIFY(!unavailable(fromFile.get()));

        // Both addresses are set, but neither file exists, so the fallback fails as well.
        auto neither = preview(QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.png"))));
        QVERIFY(neither);
        QTRY_VERIFY(unavailable(neither.get()));
        // With no address for the whole file there is nothing to fall back to, and the notice has
        // to come after the thumbnail's failure alone.
        auto noFile = preview(QUrl());
        QVERIFY(noFile);
        QTRY_VERIFY(unavailable(noFile.get()));
    }

    void fileRowsByState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("action");
        // The states are passed as bare numbers, as the row receives them. Normal and success
        // share one view and differ only in the action they offer.
        QTest::newRow("normal offers Download") << 0 << QStringLiteral("default") << QStringLiteral("Download");
        QTest::newRow("success offers Open") << 3 << QStringLiteral("default") << QStringLiteral("Open");
        // Both directions of a transfer use the same view with the same Cancel.
        QTest::newRow("download shows Cancel") << 2 << QStringLiteral("transfer") << QStringLiteral("Cancel");
        QTest::newRow("upload shows Cancel") << 1 << QStringLiteral("transfer") << QStringLiteral("Cancel");
        QTest::newRow("fail offers Retry") << 4 << QStringLiteral("error") << QStringLiteral("Retry");
        // 9 is not a known state. The row falls back to the ordinary view rather than showing
        // nothing.
        QTest::newRow("an unknown state looks normal") << 9 << QStringLiteral("default") << QStringLiteral("Download");
    }

    void fileRowsByState()
    {
        QFETCH(int, state);
        QFETCH(QString, view);
        QFETCH(QString, action);
        auto row = make(*m_feed, QStringLiteral("components/AttachmentDelegate.qml"),
            { { QStringLiteral("name"), QStringLiteral("report.pdf") }, { QStringLiteral("size"), 2048 },
                { QStringLiteral("fileState"), state }, { QStringLiteral("width"), 400 } });
        QVERIFY(row);
        auto* item = qobject_cast<QQuickItem*>(row.get());
        QCOMPARE(item->property("view").toString(), view);
        // Each view has an action item of its own, with its own object name, so the name to look
        // for follows from the expected view.
        const QString actionName = view == QLatin1String("default") ? QStringLiteral("attachmentAction")
            : view == QLatin1String("transfer")                     ? QStringLiteral("attachmentCancel")
                                                                    : QStringLiteral("attachmentRetry");
        QQuickItem* target = items(item, actionName).value(0);
        QVERIFY(target);
        QCOMPARE(target->property("text").toString(), action);
        QQuickItem* name = items(item, QStringLiteral("attachmentName")).value(0);
        QCOMPARE(name->property("textFormat").toInt(), 0); // a file name from others is plain text
    }

    void aFailedRowTellsWhy()
    {
        auto row = make(*m_feed, QStringLiteral("components/AttachmentDelegate.qml"),
            { { QStringLiteral("fileState"), 4 }, { QStringLiteral("error"), 2 } });
        QVERIFY(row);
        QVariant value;
        // A QML function without declared types returns a QVariant, so the return argument has to
        // be of that type or the call fails.
        QMetaObject::invokeMethod(row.get(), "errorText", Q_RETURN_ARG(QVariant, value));
        // The error number 2 is turned into a sentence by the row itself; the test passes no text.
        QCOMPARE(value.toString(), QStringLiteral("File is no longer available"));
    }

    void messageMenuByRule_data()
    {
        QTest::addColumn<QVariantMap>("message");
        QTest::addColumn<QString>("fileId");
        QTest::addColumn<QStringList>("shown");
        // An ordinary message that may be answered, forwarded and pinned, with no links. The other
        // maps are copies of it with a few keys changed. The keys are case-sensitive and mix "Is"
        // and "is"; a key in the wrong case would be read as missing.
        const QVariantMap plain { { QStringLiteral("id"), 7 }, { QStringLiteral("content"), QStringLiteral("hi") },
            { QStringLiteral("IsAnswerable"), true }, { QStringLiteral("IsForwardable"), true },
            { QStringLiteral("IsPinable"), true }, { QStringLiteral("linksCount"), 0 } };
        QVariantMap abortable = plain;
        abortable.insert(QStringLiteral("isAbortable"), true);
        QVariantMap oneLink = plain;
        oneLink.insert(QStringLiteral("linksCount"), 1);
        QVariantMap twoLinks = plain;
        twoLinks.insert(QStringLiteral("linksCount"), 2);
        // The flags for answering and forwarding are still true here, so the test shows that
        // deletion overrides them. The content is emptied too, and Copy is not offered.
        QVariantMap deleted = plain;
        deleted.insert(QStringLiteral("isDeleted"), true);
        deleted.insert(QStringLiteral("content"), QString());
        // Edit and MessageInfo need more than the plain message has: it is one's own, in a group,
        // editable, and has the status 3.
        QVariantMap seen = plain;
        seen.insert(QStringLiteral("isFromMe"), true);
        seen.insert(QStringLiteral("IsFromGroup"), true);
        seen.insert(QStringLiteral("status"), 3);
        seen.insert(QStringLiteral("isEditable"), true);
        // Being abortable hides everything else, although the flags for answering, forwarding and
        // pinning are still set.
        QTest::newRow("a message being sent offers only Abort") << abortable << QString() << QStringList { "Abort" };
        QTest::newRow("one link gives Copy link and Open link")
            << oneLink << QString()
            << QStringList { "Reply", "Forward", "Pin", "Copy", "Delete", "CopyLink", "OpenLink", "Select" };
        // The link entries appear for exactly one link. A message with none does not have them
        // either, as the file row below shows.
        QTest::newRow("two links give neither")
            << twoLinks << QString() << QStringList { "Reply", "Forward", "Pin", "Copy", "Delete", "Select" };
        // A file id adds OpenFile and DownloadFile to what the same message shows without one.
        QTest::newRow("a file entry") << plain << QStringLiteral("f1")
                                      << QStringList { "Reply", "Forward", "OpenFile", "DownloadFile", "Pin", "Copy",
                                             "Delete", "Select" };
        QTest::newRow("a deleted message cannot be answered or forwarded")
            << deleted << QString() << QStringList { "Pin", "Delete", "Select" };
        QTest::newRow("own group message sent and received: edit and who saw it")
            << seen << QString()
            << QStringList { "Reply", "Forward", "Pin", "Copy", "Edit", "Delete", "Select", "MessageInfo" };
    }

    void messageMenuByRule()
    {
        QFETCH(QVariantMap, message);
        QFETCH(QString, fileId);
        QFETCH(QStringList, shown);
        auto menu = make(*m_feed, QStringLiteral("components/contextMenu/ContextMenu.qml"),
            { { QStringLiteral("message"), message }, { QStringLiteral("fileId"), fileId } });
        QVERIFY(menu);
        // Compared as an ordered list, so an entry that moves fails the test just as a missing one
        // does.
        QCOMPARE(shownItems(menu.get()), shown);
    }

    // A page's texts are its author's: shown as plain text; its picture only from http(s).
    void aLinkPreviewShowsThePagesTextsPlainAndPicturesOnlyFromTheWeb_data()
    {
        QTest::addColumn<QString>("image");
        // An empty string means that no picture may be shown.
        QTest::addColumn<QString>("shownImage");
        QTest::newRow("https picture") << "https://example.org/p.png"
                                       << "https://example.org/p.png";
        QTest::newRow("local file") << "file:///etc/passwd"
                                    << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
    }

    void aLinkPreviewShowsThePagesTextsPlainAndPicturesOnlyFromTheWeb()
    {
        QFETCH(QString, image);
        QFETCH(QString, shownImage);
        WebSnippetData data;
        // Site name and title both hold markup, which would be visible as formatting, or as a
        // picture, if the texts were rendered as rich text.
        data.setSnippet({ QStringLiteral("<i>Site</i>"), QStringLiteral("<img src=x>Title"), QStringLiteral("Text"),
            QStringLiteral("https://example.org/"), image });
        // The preview only points at data. Data is declared first and so is destroyed last, after
        // the component that uses it.
        auto embed = make(*m_feed, QStringLiteral("components/WebSnippetEmbed.qml"),
            { { QStringLiteral("webSnippet"), QVariant::fromValue<QObject*>(&data) } });
        QVERIFY(embed);
        // A picture address that is not allowed arrives as an empty string, so there is nothing
        // for the preview to load.
        QCOMPARE(embed->property("imageUrl").toString(), shownImage);
        auto* item = qobject_cast<QQuickItem*>(embed.get());
        for (const char* name : { "webSnippetSite", "webSnippetTitle", "webSnippetDescription" }) {
            QQuickItem* text = items(item, QString::fromLatin1(name)).value(0);
            QVERIFY(text);
            QCOMPARE(text->property("textFormat").toInt(), 0); // Text.PlainText
        }
        // The tag is still in the text, character for character: it is shown and not stripped.
        QCOMPARE(items(item, QStringLiteral("webSnippetTitle")).value(0)->property("text").toString(),
            QStringLiteral("<img src=x>Title"));
    }

    // A video plays in place at once, muted and looping; toggling pauses it for good (the user's
    // pause), toggling again plays; a file that cannot be played shows the failure, not the
    // controls.
    // A sound row the shared player does not hold tells the sound's length where it is known,
    // "00:00" where it is not (it read "00:00" whatever was known).
    void aStoppedSoundRowTellsItsLengthWhenKnown_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("shown");
        // Durations are in milliseconds and partial seconds are dropped: 1500 gives 1 second and
        // not 2.
        QTest::newRow("1.5 s") << 1500 << QStringLiteral("00:01");
        QTest::newRow("2 min 5 s") << 125000 << QStringLiteral("02:05");
        // 0 stands for a length that is not known, and the row then shows zeros.
        QTest::newRow("unknown") << 0 << QStringLiteral("00:00");
    }
    void aStoppedSoundRowTellsItsLengthWhenKnown()
    {
        QFETCH(int, duration);
        QFETCH(QString, shown);
        auto row = make(*m_feed, QStringLiteral("components/AudioPlayerController.qml"),
            { { QStringLiteral("name"), QStringLiteral("Voice message") },
                { QStringLiteral("url"), QUrl(QStringLiteral("http://127.0.0.1:9/voice.wav")) },
                { QStringLiteral("duration"), duration } });
        QVERIFY(row);
        // The row is not the one being played, so the text checked below comes from the given
        // duration and not from a player's position.
        QCOMPARE(row->property("active").toBool(), false);
        QQuickItem* position = items(qobject_cast<QQuickItem*>(row.get()), QStringLiteral("positionText")).value(0);
        QVERIFY(position);
        QCOMPARE(position->property("text").toString(), shown);
    }

    void aVideoPlaysMutedAndLoopingAndToggles()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("clip.mp4"));
        // Makes a test clip of 2 seconds, 160 x 120 at 10 pictures a second, without sound. The
        // ffmpeg program has to be on the path; if it cannot be started or fails, the result is
        // not 0 and the test stops at the next line.
        const int rc = QProcess::execute(QStringLiteral("ffmpeg"),
            { QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                QStringLiteral("-i"), QStringLiteral("testsrc=size=160x120:rate=10"), QStringLiteral("-t"),
                QStringLiteral("2"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-an"),
                file });
        QCOMPARE(rc, 0);
        auto video = make(*m_feed, QStringLiteral("components/VideoPlayer.qml"),
            { { QStringLiteral("messageId"), 7 }, { QStringLiteral("url"), QUrl::fromLocalFile(file) } });
        QVERIFY(video);
        QObject* player = playerOf(video.get());
        QVERIFY(player);
        QCOMPARE(player->property("muted").toBool(), true);
        QCOMPARE(player->property("loops").toInt(), -1); // MediaPlayer.Infinite
        // The clip starts without any call from here. Loading takes time, so the state is awaited,
        // for up to 10 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(player->property("playbackState").toInt(), 1, 10000); // playing
        QCOMPARE(video->property("failed").toBool(), false);

        QMetaObject::invokeMethod(video.get(), "toggle");
        QTRY_COMPARE(player->property("playbackState").toInt(), 2); // paused
        // The user's pause is kept apart from the player's state: the flag is set by toggle()
        // itself, while the state of the player may follow later.
        QCOMPARE(video->property("userPaused").toBool(), true);
        QMetaObject::invokeMethod(video.get(), "toggle");
        QTRY_COMPARE(player->property("playbackState").toInt(), 1);
        QCOMPARE(video->property("userPaused").toBool(), false);

        // Muted, it decodes the pictures alone, and they move on after a pause and past the end
        // (a loop); sound on, the whole file plays on from about where the pictures were.
        QVERIFY(player->property("source").toUrl().toString().startsWith(QStringLiteral("gst-pipeline:")));
        // Pauses and resumes three times, each time at another place in the clip. Moving on means
        // a higher position, or one more than 500 ms lower, which is a loop: paused at 1900 and
        // seen at 100 passes. A small step back does not count as progress.
        for (int round = 0; round < 3; ++round) {
            QMetaObject::invokeMethod(video.get(), "toggle");
            QTRY_COMPARE(player->property("playbackState").toInt(), 2);
            const qint64 at = player->property("position").toLongLong();
            QMetaObject::invokeMethod(video.get(), "toggle");
            QTRY_VERIFY_WITH_TIMEOUT(
                player->property("position").toLongLong() > at || player->property("position").toLongLong() < at - 500,
                10000);
        }
        // Keeps the highest position seen over all polls. It passes once the clip has been beyond
        // 1500 of its 2000 ms and is then found below 1000, which only a new round can bring.
        qint64 highest = 0;
        QTRY_VERIFY_WITH_TIMEOUT((highest = qMax(highest, player->property("position").toLongLong()),
                                     highest > 1500 && player->property("position").toLongLong() < 1000),
            15000); // looped
        // Waits in two steps until the clip is past 700 ms, so the position noted next lies well
        // after the start of the round.
        QTRY_VERIFY_WITH_TIMEOUT(player->property("position").toLongLong() > 300, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(player->property("position").toLongLong() > 700, 10000);
        const qint64 beforeSound = player->property("position").toLongLong();
        // Turning the sound on replaces the source: the pipeline with pictures alone gives way to
        // the file itself. The new source is checked without waiting, so it has to be set together
        // with the property.
        QVERIFY(player->setProperty("muted", false));
        QCOMPARE(player->property("source").toUrl(), QUrl::fromLocalFile(file));
        QTRY_COMPARE_WITH_TIMEOUT(player->property("playbackState").toInt(), 1, 10000);
        // The new source has to load and find its place, so up to 200 ms before the noted position
        // is accepted.
        QTRY_VERIFY_WITH_TIMEOUT(player->property("position").toLongLong() >= beforeSound - 200, 10000);

        // The name says video, but the content is 4096 times the letter x, so the player opens a
        // file that it cannot decode.
        const QString broken = dir.filePath(QStringLiteral("broken.mp4"));
        QFile junk(broken);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        // Only the message and the error code are logged: the address may carry the session id.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^(qml: )?video of message 8 failed with error \\d+$")));
        auto failing = make(*m_feed, QStringLiteral("components/VideoPlayer.qml"),
            { { QStringLiteral("messageId"), 8 }, { QStringLiteral("url"), QUrl::fromLocalFile(broken) } });
        QVERIFY(failing);
        // The player reports the error some time after the component was made, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(failing->property("failed").toBool(), 10000);
        auto* error = failing->findChild<QQuickItem*>(QStringLiteral("videoError"));
        QVERIFY(error);
        // Both items exist in either case; what changes on failure is which of the two is visible.
        QVERIFY(error->isVisible());
        auto* controls = failing->findChild<QQuickItem*>(QStringLiteral("videoControls"));
        QVERIFY(controls);
        QVERIFY(!controls->isVisible());
    }

    void withoutAMessageNothingIsAllowed()
    {
        // Made without any properties, so the rules have no message to look at and each of them
        // has to answer false rather than throw.
        auto rules = make(*m_feed, QStringLiteral("utils/MessageActionUtils.qml"));
        QVERIFY(rules);
        for (const char* rule : { "canAbort", "canEdit", "canForward", "canReply", "canCopy", "canDelete",
                 "canTogglePin", "canCheckSeen", "canGoToMessage" }) {
            QVariant value;
            // The call itself is checked as well: a rule that was renamed would leave value empty,
            // which counts as false and would pass unnoticed.
            QVERIFY(QMetaObject::invokeMethod(rules.get(), rule, Q_RETURN_ARG(QVariant, value)));
            // Prints the name of the rule on failure, since the loop gives no other hint which one
            // it was.
            QVERIFY2(!value.toBool(), rule);
        }
    }
};

QTEST_MAIN(FeedComponentsTest)
#include "tst_feedcomponents.moc"
