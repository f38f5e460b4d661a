/*
 * Fills a grid with three working composer widgets, each in its own titled card and fed with
 * made-up mail through the composer's own calls. The constructor starts a new message, a reply and
 * a forward of two messages, and keeps a pointer to the new message alone. saveFormattingMenu uses
 * that pointer later to open a menu in the composer's formatting bar. It places the menu by screen
 * position, so the page should be shown and laid out before the call.
 */
#include "GalleryComposerPage.h"

#include "GalleryPage.h"

#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Mail/EMail.h"
#include "RichTextEdit/RichTextEdit.h"
#include "RichTextEdit/Ui_RichTextEdit.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

using namespace Kestrune::Mail;

namespace {

// Supplies the mail that is replied to and forwarded. The date is fixed, so a date shown in a
// quote is the same on each run.
QSharedPointer<EMail> sample(const QString& subject)
{
    auto email = QSharedPointer<EMail>::create();
    email->setSubject(subject);
    email->setFrom(QStringLiteral("bob@example.test"), QStringLiteral("Bob Stone"));
    email->setTo(AddressCollection { Address::create(QStringLiteral("alice@example.test"), QStringLiteral("Alice")) });
    email->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    email->setSize(18432);
    email->appendMime(MIME::asData(MimeType::Text, MimeSubtype::Html,
        "<p>Hello Alice,</p><p>can you send the <b>quarterly numbers</b> before Friday?</p><p>Bob</p>",
        QStringLiteral("utf-8")));
    return email;
}

/// A composer window shown inside the page rather than as a window of its own.
MailWriterWidget* embedded(QWidget* parent)
{
    MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(parent);
    // With Qt::Widget the composer is laid out inside its parent. Qt hides a widget whose flags
    // change this way, so this belongs before the page is shown.
    writer->setWindowFlags(Qt::Widget);
    // With the attribute set, closing the composer would delete it while the page still points to
    // it.
    writer->setAttribute(Qt::WA_DeleteOnClose, false);
    writer->form().comboBoxFrom->addItem(QStringLiteral("Alice Example <alice@example.test>"));
    // The width of a new composer window: the formatting bar fits in one row.
    writer->setMinimumSize(860, 560);
    return writer;
}

} // namespace

GalleryComposerPage::GalleryComposerPage(QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);

    MailWriterWidget* fresh = embedded(this);
    fresh->setNew(QString());
    // Recipient and subject follow setNew, so starting the message cannot overwrite them.
    fresh->appendTo(QStringList { QStringLiteral("Bob Stone <bob@example.test>") });
    fresh->setSubject(QStringLiteral("Plans for Monday"));
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("New message"), fresh), 0, 0);
    m_fresh = fresh;

    MailWriterWidget* reply = embedded(this);
    reply->setAddressTo(QStringLiteral("Bob Stone <bob@example.test>"));
    reply->setReply(sample(QStringLiteral("Quarterly numbers")));
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Reply with quote"), reply), 0, 1);

    MailWriterWidget* files = embedded(this);
    // The second subject contains <, > and &, which shows whether subjects appear as plain text or
    // are read as markup.
    files->setForward(
        { sample(QStringLiteral("Quarterly numbers")), sample(QStringLiteral("Budget <draft> & notes")) });
    files->appendTo(QStringList { QStringLiteral("carol@example.test"), QStringLiteral("dave@other.example") });
    files->appendCc(QStringList { QStringLiteral("Erin <erin@example.test>") });
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("With attachments"), files), 1, 0);
}

bool GalleryComposerPage::saveFormattingMenu(const QString& folder, const QString& theme)
{
    // The text colour menu of the new message's formatting bar, open.
    const Ui_RichTextEdit& editor = m_fresh->form().richTextEdit->form();
    QMenu* colours = editor.toolButtonTextColor->menu();
    // The point (0, height) is the button's lower left corner, so the menu hangs right below it.
    // popup() returns at once, which lets the code go on to the picture.
    colours->popup(editor.toolButtonTextColor->mapToGlobal(QPoint(0, editor.toolButtonTextColor->height())));
    QElapsedTimer timer;
    timer.start();
    // Handles events for about 600 ms in slices of up to 20 ms, so the menu is painted. A plain
    // sleep would hold the painting back.
    while (timer.elapsed() < 600) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The result is kept until the menu is closed, so a failed save does not leave it open.
    const bool saved
        = SaveGalleryPicture(*this, colours, folder, QStringLiteral("%1-composer-formatting.png").arg(theme));
    colours->close();
    return saved;
}
