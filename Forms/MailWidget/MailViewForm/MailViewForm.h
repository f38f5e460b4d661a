#pragma once

#include "Crypto/SmimeSignature.h"
#include "Mail/MIME.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class BaseEmailNotifyBlock;
class FlowLayout;
class SignatureCheck;
class SmimeSignature;
class InMsg_FolderMessage;
class QColor;
class QTimer;
class Transaction;
class Ui_MailViewForm;

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace Kestrune::Mail {
class Address;
class EMail;
} // namespace Kestrune::Mail

/// Shows one e-mail: header with subject, state marks, tags, sender, recipients
/// and security marks; notice blocks; attachments; banners; and the body, the
/// S/MIME unlock form or a download placeholder. Marks the message read after
/// the account's delay once a host starts the read timer.
///
/// The body is built from the MIME tree as one HTML document in which every
/// part from outside is made safe: no scripts, event attributes, frames,
/// plug-ins, forms, meta refresh, base or script addresses, and nothing that
/// loads from another host.
class MailViewForm : public QWidget
{
    Q_OBJECT

public:
    explicit MailViewForm(QWidget* parent = nullptr);
    ~MailViewForm() override;

    void setAgent(Kestrune::Environment::XIMSSAgent* agent);
    Kestrune::Environment::XIMSSAgent* agent() const { return _agent; }
    void clearEmailContext();
    void startAsReadTimer();
    void stopReadTimer();
    /// Whether a mark-as-read is pending.
    bool isReadTimerActive() const;
    QSharedPointer<Kestrune::Mail::EMail> email() const { return _email; }
    QString mainFrameHtml() const;
    /// The body document as the view built it for the message shown; empty without one.
    QString bodyHtml() const { return _bodyHtml; }

    /// How many parts of one message the body shows at most (multipart containers aside).
    static constexpr int MaxShownParts = 25;
    /// From how many characters of HTML a message's body is prepared on a worker: the
    /// header shows at once, the body when it is ready (bodyShown()). Smaller bodies take
    /// a few milliseconds and show with the header.
    static constexpr int PreparedAsideFrom = 16 * 1024;
    /// A plain part longer than this many characters goes into the view a piece of about
    /// this size at a time, one piece a turn of the event loop, so that no single layout holds
    /// the window; bodyShown() follows the last piece.
    static constexpr int PlainPieceSize = 32 * 1024;
    /// The body HTML of the plain text @p text, in pieces of about PlainPieceSize characters
    /// cut at line ends (within a longer line at a space, or anywhere): escaped, quotes as
    /// bars, bare links as anchors. Any thread.
    static QStringList plainTextPieces(const QString& text);
    /// @p html made safe for the view: its style sheet's rules inline, bare links as
    /// anchors, then sanitised. Any thread.
    static QString preparedHtml(const QString& html);

    /// The HTML of @p parts and their children; @p parentType and
    /// @p parentSubtype are those of the part that holds them (None at the top).
    /// Inserts the delivery and read-confirmation notice blocks it meets. Counts the
    /// parts it shows; beyond MaxShownParts (per message shown) it leaves them out.
    QString mimeTreeToText(const Kestrune::Mail::MimeCollection& parts, MimeType parentType, MimeSubtype parentSubtype);
    /// The head element that the body document starts with.
    static QString bodyHead();
    /// The rules by which the body follows the current theme: background, text and
    /// links of a body without colours of its own.
    static QString themeStyleRules();
    /// Whether sanitised @p html must keep white paper to stay readable: it sets
    /// backgrounds of its own, or text colours that do not stand out against
    /// @p background (contrast under 2.5:1).
    static bool needsPaper(const QString& html, const QColor& background);
    /// @p html on white paper, for a body that chose its colours for it.
    static QString paperBlock(const QString& html);
    QString mimeReportToText(const QString& xml) const;
    QString rfc822HeaderToText(const QString& xml) const;
    QString dispositionNotificationToText(const QString& xml) const;

    const Ui_MailViewForm* form() const { return ui; }

    /// What a view made now as a child of @p host asks of its host's layout before it shows a
    /// message, measured without making one (no web view): its header built alone in @p host's
    /// font and style, the body's place as the web view asks it. @c minimum is what the header
    /// needs at the least (the body wraps to any width); unlike the minimum of a view that shows
    /// a message, it does not change with the message's names. Some widgets are made and
    /// dropped: measure once and again after a change of font or style, not on every layout.
    struct EmptySize
    {
        QSize hint;
        QSize minimum;
    };
    static EmptySize measureEmpty(QWidget* host);

    /// Shows @p email's header at once while its stored details are still being read: the
    /// body's place holds the placeholder, and nothing is asked of the server for it until
    /// presentLoadedDetails() says that the read is over.
    void presentHeader(QSharedPointer<Kestrune::Mail::EMail> email);
    /// The read of @p email's details has ended: the message is shown whole if it is the one
    /// shown (and fetched from the server when nothing was stored).
    void presentLoadedDetails(QSharedPointer<Kestrune::Mail::EMail> email);

public Q_SLOTS:
    void presentEmail(QSharedPointer<Kestrune::Mail::EMail> email);
    void updateFromAvatar();

Q_SIGNALS:
    void emailUnlocked(QSharedPointer<Kestrune::Mail::EMail> email);
    /// The body of the message shown was set into the view (at once, or once its
    /// preparation on a worker ended).
    void bodyShown();

private Q_SLOTS:
    void onLinkClicked(const QUrl& url);
    void onEmailUpdated(QSharedPointer<Kestrune::Mail::EMail> email);
    void onSmimeUnlock();
    void updateEmailDetails(QSharedPointer<Kestrune::Mail::EMail> email, QSharedPointer<InMsg_FolderMessage> message);
    void onCustomContextMenuRequested(const QPoint& pos);
    void onNotifyFinished();
    void onRemovedMime(const Kestrune::Mail::MIME& mime);
    void showCard(const Kestrune::Mail::Address& address);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setFlags();
    /// Shows in the header how many attachments the strip holds (or will hold) for the message.
    void setAttachmentCount();
    void setMessageTags();
    void setSecurity();
    /// Shows the outcome of the signature's check in the security row.
    void showSignature(const SmimeSignature& signature);
    void setSignatureIcon();
    void setNotifyWidget(QList<QPointer<BaseEmailNotifyBlock>> shown = {});
    /// Makes the message's notice blocks and hands each to @p place (true: the block made is
    /// the one shown; false: it was deleted for the one shown before).
    void addNotifyBlocks(const std::function<bool(BaseEmailNotifyBlock*)>& place);
    QList<BaseEmailNotifyBlock*> notifyBlocks() const;
    void insertNotifyWidget(BaseEmailNotifyBlock* block);
    /// Takes the blocks out of the layout and deletes them, but for those whose answer is on
    /// its way: they wait aside, hidden, with the message shown.
    void removeNotifyWidget();
    /// The blocks that wait aside for the message of @p iid, no longer aside.
    QList<QPointer<BaseEmailNotifyBlock>> takeAnsweringBlocks(int iid);
    void showForeignDomainBannerIfNeeded();
    void onTransactionUnlockFinished(Transaction* transaction);
    /// The body page with the reason the message could not be decrypted.
    void showUndecryptable();
    void setIcons();
    /// After a change of the language: the texts the view made for the message shown, made
    /// again in the new language (the header's date and participants, the signature's outcome,
    /// the body's own texts).
    void retranslateShown();
    /// The body's own texts (the calendar or task summary, the note of left-out parts) made
    /// again in the page as it is, so that its scroll and selection stay.
    void retranslateBody();
    /// The note that the body leaves out _omittedParts parts.
    QString omittedPartsBlock() const;
    /// The theme's colours on the view's own parts: its background, the marks, the body's
    /// added rules and the header's sender.
    void applyThemeColours();
    /// After a theme switch: the colours, and the header's participants made again in them.
    void onThemeChanged();
    /// Starts preparing the large HTML parts of @p email on a worker, the body to follow
    /// when they are ready; false when there is nothing large to prepare.
    bool prepareBodyAside(const QSharedPointer<Kestrune::Mail::EMail>& email);
    void showBody(const Kestrune::Mail::MimeCollection& mimes);
    QString renderHtmlPart(const QString& html);
    QString renderSafeHtmlPart(const QString& html);
    /// Puts the next piece of a long plain part into the view, and the one after it on the
    /// next turn; bodyShown() once all are in.
    void appendNextPlainPiece(int run);
    QString imageBlock(const Kestrune::Mail::MIME& part);

    Ui_MailViewForm* ui;
    Kestrune::Environment::XIMSSAgent* _agent = nullptr;
    QSharedPointer<Kestrune::Mail::EMail> _email;
    QVector<QMetaObject::Connection> _connections;
    QPointer<QTimer> _readTimer;
    FlowLayout* _tagLayout = nullptr;
    bool _calendarTextShown = false;
    /// Blocks whose answer was on its way when the reader left their message, with it.
    QList<QPair<QPointer<BaseEmailNotifyBlock>, QSharedPointer<Kestrune::Mail::EMail>>> _answeringBlocks;
    /// The strip holds the tiles of the shown message.
    bool _stripFilled = false;
    /// The shown message's stored details are still being read (see presentHeader()).
    bool _detailsPending = false;
    int _detailsPendingIid = -1;
    QString _bodyHtml;
    /// The parts of the shown message's body that were shown and left out.
    int _shownParts = 0;
    int _omittedParts = 0;
    /// HTML parts of the shown message prepared on a worker, by their text.
    QHash<QString, QString> _preparedHtml;
    /// Plain parts prepared on a worker, by their text: their pieces' HTML.
    QHash<QString, QStringList> _preparedPlain;
    /// The pieces of long plain parts still to go into the view: the id of the element they
    /// go in, and the piece.
    QVector<QPair<QString, QString>> _pendingPieces;
    QMetaObject::Connection _piecesAfterLoad;
    /// Counts the bodies set into the view: pieces of an earlier one are dropped.
    int _piecesRun = 0;
    /// Counts the messages presented: a preparation that ends for an earlier one is dropped.
    int _bodyGeneration = 0;
    /// The check of the shown message's signature, while it runs.
    QPointer<SignatureCheck> _signatureCheck;
    /// The last message the server could not decrypt, and why (the server's words, or it gave the
    /// message back still encrypted).
    QSharedPointer<Kestrune::Mail::EMail> _undecryptable;
    QString _undecryptableReason;
    bool _undecryptableStillEncrypted = false;
    /// The signature shown is valid ("Signed"), not "Signature not valid".
    bool _signatureValid = false;
    /// The outcome of the check shown in the security row; none while it runs or without one.
    std::optional<SmimeSignature> _shownSignature;
    /// The summary the body shows for the message's first calendar part, as it was made.
    QString _calendarText;
};
