#include "MailViewForm/MailViewForm.h"

#include "BaseEmailNotifyBlock.h"
#include "Forms/MailWidget/WebViewLinkHandler.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "MailViewForm/EmailNotify/ReadRequestNotifyBlock.h"
#include "MailViewForm/EmailNotify/ShareNotifyBlock.h"
#include "MailViewForm/EmailParticipant.h"
#include "MailViewForm/FullParticipantFrame.h"
#include "MailViewForm/LimitedParticipantFrame.h"
#include "MailViewForm/SignatureCheck.h"
#include "MailViewForm/Ui_MailViewForm.h"

#include "Agent/AgentManager.h"
#include "Agent/AgentSettings.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/TrustedAddresses.h"
#include "Agent/XIMSSAgent.h"
#include "Crypto/CryptoManager.h"
#include "Crypto/SmimeSignature.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/ContactPreviewWidget.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/LoadingWidget.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/SmimeUnlockWidget.h"
#include "Forms/UtilityClasses/WarningOutsideAddressDomainWidget.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/EMail.h"
#include "Mail/EmailCommandMark.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/MailboxReader.h"
#include "Mail/MessageTag.h"
#include "NotifyBlockFactory.h"
#include "Transactions/OwnThread.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/Gui/AvatarGeneration.h"
#include "Utils/Gui/MessageTagPixmap.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"
#include "WebView/WebView.h"

#include <LibAssertion/ArgumentWarning.h>
#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/PopupWidget.h>
#include <LibUi/TranslatedTexts.h>

#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWebKit/QWebSettings>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWebKitWidgets/QWebPage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Mail::EMail;
using Kestrune::Mail::EMailFlag;

namespace {
enum Page { BodyPage = 0, UnlockPage = 1, PlaceholderPage = 2 };

/// Whether both are the message of one folder and UID (the view may hold another copy).
bool isSameMessage(const QSharedPointer<EMail>& a, const QSharedPointer<EMail>& b)
{
    return a && b && a->uid() == b->uid() && a->getMailboxName() == b->getMailboxName();
}
// "certificate" and "triangle-exclamation": both in the free edition of the icon font,
// and no wider than high, as the 20 × 20 label needs.
constexpr auto SignedGlyph = static_cast<LibFontAwesome::Glyph>(0xF0A3);
constexpr auto InvalidSignatureGlyph = static_cast<LibFontAwesome::Glyph>(0xF071);

/// The header's parts as a new view shows them: what the form leaves to the view's own set-up,
/// shared with measureEmpty(). Returns the tags' layout.
FlowLayout* finishHeader(Ui_MailViewForm& ui)
{
    ui.lblSubject->setObjectName(QStringLiteral("title"));
    // Subjects, dates and counts come from mail: never read them as rich text.
    ui.lblSubject->setTextFormat(Qt::PlainText);
    ui.lblDateTime->setTextFormat(Qt::PlainText);
    ui.lblAttachmentsCount->setTextFormat(Qt::PlainText);
    ui.frameLimitedParticipant->setLineLimit(2);
    ui.frameFullParticipant->hide();
    return new FlowLayout(ui.messageTagsWidget, 0, 2, 0);
}

/// The header's date of @p email: the month in the interface's language (the default locale),
/// not the system's.
QString dateText(const EMail& email)
{
    return QLocale().toString(email.dateTime(), QStringLiteral("HH:mm, dd MMM yyyy"));
}

/// What the body's web view asks whatever it holds (QWebView's own hint), more than the
/// unlock form and the download placeholder that share its place.
constexpr QSize BodySizeHint(800, 600);
} // namespace

MailViewForm::EmptySize MailViewForm::measureEmpty(QWidget* host)
{
    // A hidden child of the host, so that the host's font and style sheets reach the parts.
    QWidget probe(host);
    probe.setObjectName(QStringLiteral("MailViewForm"));
    Ui_MailViewForm parts;
    parts.setupHeader(&probe);
    parts.retranslateHeader(&probe);
    finishHeader(parts);
    parts.verticalLayout_2->addItem(
        new QSpacerItem(BodySizeHint.width(), BodySizeHint.height(), QSizePolicy::Preferred, QSizePolicy::Preferred));
    probe.ensurePolished();
    return { probe.sizeHint(), probe.minimumSizeHint() };
}

// The view's resources live in a static library; make sure they are registered.
static void initMailViewResources()
{
    static const bool done = []() {
        Q_INIT_RESOURCE(MailViewForm);
        return true;
    }();
    Q_UNUSED(done)
}

MailViewForm::MailViewForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_MailViewForm)
{
    initMailViewResources();
    ui->setupUi(this);
    _tagLayout = finishHeader(*ui);

    ui->animation->setSize(40);

    // Mail bodies run no script and no plug-in, whatever the view's defaults are.
    QWebSettings* settings = ui->emailView->page()->settings();
    settings->setAttribute(QWebSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    settings->setAttribute(QWebSettings::JavaEnabled, false);
    ui->emailView->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    connect(ui->emailView->page(), &QWebPage::linkClicked, this, &MailViewForm::onLinkClicked);
    connect(ui->emailView, &QWidget::customContextMenuRequested, this, &MailViewForm::onCustomContextMenuRequested);

    setAgent(AgentManager::instance()->getCurrentAgent());

    connect(ui->emailUnlock, &SmimeUnlockWidget::trySmimeUnlock, this, &MailViewForm::onSmimeUnlock);
    connect(this, &MailViewForm::emailUnlocked, this, &MailViewForm::presentEmail, Qt::QueuedConnection);

    connect(ui->lblSender, &EmailSender::addressClicked, this, &MailViewForm::showCard);
    connect(ui->frameLimitedParticipant, &LimitedParticipantFrame::addressClicked, this, &MailViewForm::showCard);
    connect(ui->frameFullParticipant, &FullParticipantFrame::addressClicked, this, &MailViewForm::showCard);

    connect(ui->frameLimitedParticipant, &LimitedParticipantFrame::showMoreClicked, this, [this]() {
        ui->frameLimitedParticipant->hide();
        ui->frameFullParticipant->show();
    });
    connect(ui->frameFullParticipant, &FullParticipantFrame::hideClicked, this, [this]() {
        ui->frameFullParticipant->hide();
        ui->frameLimitedParticipant->show();
    });

    ui->errorWidget->hide();
    ui->warningWidget->hide();
    // The banner's own words advise someone writing; a message that arrived asks for care.
    auto* texts = new LibUi::TranslatedTexts(this, "MailViewForm");
    texts->set(ui->warningWidget->textLabel(), "text",
        QT_TR_NOOP("<span style=\"font-weight: 700\">Attention.</span> This E-mail involves addresses outside "
                   "your domain. Be careful with its links and attachments."));
    // The message shown speaks the new language at once, from what the view holds: no reload
    // of the body (its scroll and selection stay), nothing asked of the server.
    texts->follow([this] { retranslateShown(); });
    connect(ui->warningWidget, &WarningOutsideAddressDomainWidget::closed, ui->warningWidget, &QWidget::hide);
    ui->attachmentsFrame->hide();

    LibUi::WrapAsPopupMenu2(*ui->lblSubject);

    // A theme switch on the running program reaches the open message; the theme changes its
    // colours after announcing the change.
    connect(ThemeManager::instance(), &ThemeManager::currentThemeChanged, this, &MailViewForm::onThemeChanged,
        Qt::QueuedConnection);
}

MailViewForm::~MailViewForm()
{
    clearEmailContext();
    stopReadTimer();
    delete ui;
}

void MailViewForm::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    for (const QMetaObject::Connection& connection : qAsConst(_connections)) {
        disconnect(connection);
    }
    _connections.clear();

    if (agent) {
        ui->attachmentsWidget->init(agent);
    }
    ui->emailUnlock->setAgent(agent);
    _agent = agent;
    if (!agent) {
        return;
    }
    stopReadTimer();
    MailManager* mailManager = MailManager::of(agent);
    if (mailManager) {
        _connections << connect(mailManager, &MailManager::emailUpdated, this, &MailViewForm::onEmailUpdated);
    }
    _connections << connect(
        ui->attachmentsWidget, &AttachmentsContainerWidget::attachmentRemoved, this, &MailViewForm::onRemovedMime);
}

void MailViewForm::presentHeader(QSharedPointer<EMail> email)
{
    if (!email) {
        LibAssertion::warnInputArgument("email", "' is null!");
        return;
    }
    _detailsPending = true;
    _detailsPendingIid = email->getIID();
    presentEmail(email);
}

void MailViewForm::presentLoadedDetails(QSharedPointer<EMail> email)
{
    if (!email || !_email || _email->getIID() != email->getIID()) {
        return;
    }
    _detailsPending = false;
    presentEmail(email);
}

void MailViewForm::presentEmail(QSharedPointer<EMail> email)
{
    if (!email) {
        LibAssertion::warnInputArgument("email", "' is null!");
        return;
    }
    if (_detailsPending && _detailsPendingIid != email->getIID()) {
        _detailsPending = false;
    }
    const int state = email->getObjectState();
    ui->attachmentsWidget->setAttachmentsEditable(
        state != Kestrune::Environment::osNone && state != Kestrune::Environment::osIgnoreSync);

    // A new message ends a pending mark-as-read of the one shown before; the
    // same message presented again (its details arrived) keeps it.
    const bool sameMessage = _email && _email->getIID() == email->getIID();
    if (!sameMessage) {
        stopReadTimer();
        _preparedHtml.clear();
    }
    const QPointer<QTimer> keptTimer = _readTimer;
    _readTimer = nullptr;
    // The same message presented again keeps its notice blocks: an answer given in one (an
    // invitation accepted while the body was still loading) ends in that block.
    QList<QPointer<BaseEmailNotifyBlock>> shownBlocks;
    if (sameMessage) {
        for (BaseEmailNotifyBlock* block : notifyBlocks()) {
            if (block->isHidden()) {
                continue; // it has ended
            }
            layout()->removeWidget(block);
            block->setParent(nullptr);
            shownBlocks << block;
        }
    }
    // And a block put aside while its answer was on its way comes back with its message.
    shownBlocks << takeAnsweringBlocks(email->getIID());
    clearEmailContext();
    _readTimer = keptTimer;
    _email = email;

    showForeignDomainBannerIfNeeded();

    ui->errorWidget->hide();
    if (state == Kestrune::Environment::osError && _agent) {
        if (MailManager* mailManager = MailManager::of(_agent)) {
            const QVector<TransactionErrorInfo> errors
                = MailOfflineChangesDbProvider(mailManager->getDbEngine()).selectTransactionErrorInfo(email->getIID());
            if (!errors.isEmpty()) {
                ui->errorWidget->setErrorText(errors);
                ui->errorWidget->show();
            }
        }
    }

    // One line: a subject may carry encoded line breaks.
    const QString subject = StringUtils::oneLine(email->getSubject());
    setWindowTitle(subject);
    ui->lblSubject->setText(subject);
    ui->lblDateTime->setText(dateText(*email));
    ui->lblSender->setAddress(email->getFrom(), email->sender(), email->otherFrom());

    ui->frameLimitedParticipant->show();
    ui->frameLimitedParticipant->setParticipants(email);
    ui->frameFullParticipant->setParticipants(email);
    ui->frameFullParticipant->hide();

    updateFromAvatar();
    setFlags();
    setNotifyWidget(shownBlocks);
    setSecurity();

    if (email->getDetails().isEmpty()) {
        ui->stackedWidget->setCurrentIndex(PlaceholderPage);
        if (_agent && !_detailsPending) {
            if (MailManager* mailManager = MailManager::of(_agent)) {
                mailManager->fetchDetailsFor(email);
            }
        }
        return;
    }
    if (email->isEncrypted() && !email->isDecrypted()) {
        if (isSameMessage(_undecryptable, email)) {
            // Asked once already: the reason stays, rather than another try or the password form.
            showUndecryptable();
        } else if (_agent && _agent->isSmimeUnlocked()) {
            onSmimeUnlock();
        } else {
            ui->emailUnlock->resetForm();
            ui->stackedWidget->setCurrentIndex(UnlockPage);
        }
        return;
    }

    ui->stackedWidget->setCurrentIndex(BodyPage);
    ui->emailView->setHtml(QString(), QUrl());
    const Kestrune::Mail::MimeCollection mimes = email->getMIME();
    if (mimes.isEmpty()) {
        qCritical() << "Failed to parse Email due to MIME collection being invalid or empty!";
        return;
    }
    if (email->requestType() == 0) {
        if (_agent) {
            ui->attachmentsWidget->init(_agent, email);
        }
        ui->attachmentsWidget->setMimeAttachments(mimes);
        ui->attachmentsFrame->setVisible(ui->attachmentsWidget->hasAttachments());
        _stripFilled = true;
        setAttachmentCount();
    }
    if (!prepareBodyAside(email)) {
        showBody(mimes);
    }
}

void MailViewForm::showBody(const Kestrune::Mail::MimeCollection& mimes)
{
    _shownParts = 0;
    _omittedParts = 0;
    _pendingPieces.clear();
    QObject::disconnect(_piecesAfterLoad);
    ++_piecesRun;
    _bodyHtml = bodyHead() + mimeTreeToText(mimes, MimeType::None, MimeSubtype::None);
    if (_omittedParts > 0) {
        _bodyHtml += omittedPartsBlock();
    }
    // The account's own parts ("<server>/Session/<id>/MIME/...") load with the body;
    // the session may have changed since the last message.
    const QSharedPointer<XIMSSConnectionInfo> info = _agent ? _agent->getConnectionInfo() : nullptr;
    ui->emailView->setMessagePartUrl(info && !info->getSessionId().isEmpty()
            ? XIMSS::Urls::sessionUrl(info).resolved(QUrl(QStringLiteral("MIME/")))
            : QUrl());
    ui->emailView->setAddedStyleRules(themeStyleRules());
    if (_pendingPieces.isEmpty()) {
        ui->emailView->setHtml(_bodyHtml, QUrl());
        Q_EMIT bodyShown();
        return;
    }
    // A long plain text: the page with its first piece, the others a turn each once it is
    // loaded. The body document keeps the whole text.
    const QString shown = _bodyHtml;
    QString element;
    int at = 0;
    for (const auto& piece : qAsConst(_pendingPieces)) {
        if (piece.first != element) {
            element = piece.first;
            const QString start = QStringLiteral("<div id=\"%1\">").arg(element);
            at = _bodyHtml.indexOf(start) + start.size();
        }
        _bodyHtml.insert(at, piece.second);
        at += piece.second.size();
    }
    const int generation = _piecesRun;
    _piecesAfterLoad = connect(ui->emailView, &QWebView::loadFinished, this, [this, generation]() {
        QObject::disconnect(_piecesAfterLoad);
        QTimer::singleShot(0, this, [this, generation]() { appendNextPlainPiece(generation); });
    });
    ui->emailView->setHtml(shown, QUrl());
}

void MailViewForm::clearEmailContext()
{
    // Nothing is marked read that is no longer shown.
    stopReadTimer();
    // Before the message goes: a block whose answer is on its way waits aside with it.
    removeNotifyWidget();
    _email.reset();
    ++_bodyGeneration;
    _pendingPieces.clear();
    QObject::disconnect(_piecesAfterLoad);
    ++_piecesRun;
    ui->frameLimitedParticipant->clear();
    ui->frameFullParticipant->clear();
    ui->frameLimitedParticipant->hide();
    ui->frameFullParticipant->hide();
    ui->emailView->setHtml(QString(), QUrl());
    _bodyHtml.clear();
    ui->lblSubject->clear();
    ui->lblDateTime->setText(QString());
    _calendarTextShown = false;
    _calendarText.clear();
    ui->attachmentsFrame->hide();
    // The tiles and their parts belong to the message shown before: a tile left over
    // would download this message's part under the other message's file name.
    ui->attachmentsWidget->clear();
    _stripFilled = false;
    delete _signatureCheck;
    _shownSignature.reset();
}

QString MailViewForm::mainFrameHtml() const
{
    return ui->emailView->page()->mainFrame()->toHtml();
}

void MailViewForm::onEmailUpdated(QSharedPointer<EMail> email)
{
    if (!email) {
        qWarning() << "Invalid email passed for display";
        return;
    }
    if (!_email || _email->getIID() != email->getIID()) {
        return;
    }
    if (ui->stackedWidget->currentIndex() == BodyPage) {
        _email->setFlags(email->getFlags());
        setFlags();
        return;
    }
    presentEmail(email);
}

void MailViewForm::setFlags()
{
    if (!_email) {
        return;
    }
    ui->lblFlagForwarded->setVisible(_email->isRedirected());
    ui->lblFlagReplied->setVisible(_email->isAnswered());
    ui->lblFlagFavorite->setVisible(_email->isFlagged());
    ui->lblFlagImportant->setVisible(_email->getPriority() == 1);
    setAttachmentCount();
    setMessageTags();
}

void MailViewForm::setAttachmentCount()
{
    int count = 0;
    if (_stripFilled) {
        // The header counts what the strip shows, so that the two always agree.
        count = ui->attachmentsWidget->countAttachments();
    } else if (_email) {
        // The strip is not filled yet (the body is still on its way, or the message is a
        // sharing request): count the files it would show, by the strip's own rule for
        // the parts that belong to the text.
        const auto partOfText = AttachmentsContainerWidget::partOfText(_email->getMIME());
        for (const auto& file : _email->getFiles()) {
            if (!partOfText(file.second))
                ++count;
        }
    }
    ui->lblFlagAttachment->setVisible(count > 0);
    ui->lblAttachmentsCount->setVisible(count > 0);
    ui->lblAttachmentsCount->setText(QString::number(count));
}

void MailViewForm::setMessageTags()
{
    _tagLayout->clear();
    using Kestrune::Mail::MessageTag;
    const QVector<MessageTag> tags = _email ? MessageTag::messageTagsFrom(_email) : QVector<MessageTag>();
    ui->messageTagsWidget->setVisible(!tags.isEmpty());
    AppUtils::Image::MessageTagPixmap painter;
    painter.setBackground(ThemeManager::instance()->color(ColorName::BgLight));
    for (const MessageTag& tag : tags) {
        auto* chip = new QLabel(ui->messageTagsWidget);
        chip->setFixedHeight(16);
        chip->setPixmap(painter.pixmap(tag));
        _tagLayout->addWidget(chip);
    }
}

void MailViewForm::setSecurity()
{
    const Kestrune::Mail::MimeCollection mimes = _email ? _email->getMIME() : Kestrune::Mail::MimeCollection();
    const bool isSigned = mimes.has(MimeSubtype::Signed);
    const bool isEncrypted = mimes.has(MimeSubtype::Pkcs7Mime);
    ui->lblIconEncrypted->setVisible(isEncrypted);
    ui->lblEncInfo->setVisible(isEncrypted);
    delete _signatureCheck;
    _shownSignature.reset();
    // The mark waits for the signature's check: a signed message is not trusted because
    // it says it is signed.
    ui->lblIconSigned->hide();
    ui->lblSignInfo->hide();
    if (!isSigned) {
        return;
    }
    const QSharedPointer<XIMSSConnectionInfo> info = _agent ? _agent->getConnectionInfo() : nullptr;
    const bool onServer = info && _email->uid() > 0 && !_email->getMailboxName().isEmpty()
        && _email->getObjectState() != Kestrune::Environment::osIgnoreSync;
    if (!onServer) {
        // Only the source as sent can be checked, and only the server holds it.
        showSignature(SmimeSignature());
        return;
    }
    SmimeSignature::Trust trust;
    if (auto* crypto = _agent->getPlugin<CryptoManager>()) {
        for (const auto& certificate : crypto->getOtherCertificates())
            trust.certificates << certificate->cert();
    }
    _signatureCheck = new SignatureCheck(this);
    const int iid = _email->getIID();
    connect(_signatureCheck, &SignatureCheck::finished, this, [this, iid](const SmimeSignature& signature) {
        if (_email && _email->getIID() == iid)
            showSignature(signature);
    });
    _signatureCheck->start(XIMSS::Urls::internetMessageUrl(
                               info, Kestrune::Mail::Mailbox::fetchViewName(_email->getMailboxName()), _email->uid()),
        _email->getFrom().getPeer(), trust);
}

void MailViewForm::showSignature(const SmimeSignature& signature)
{
    _shownSignature = signature;
    _signatureValid = signature.isValid();
    if (_signatureValid) {
        ui->lblSignInfo->setText(tr("Signed"));
        ui->lblSignInfo->setToolTip(tr("Signed by %1").arg(signature.signerAddresses().join(QStringLiteral(", "))));
    } else {
        ui->lblSignInfo->setText(tr("Signature not valid"));
        ui->lblSignInfo->setToolTip(signature.reason());
    }
    setSignatureIcon();
    ui->lblIconSigned->setToolTip(ui->lblSignInfo->toolTip());
    ui->lblIconSigned->show();
    ui->lblSignInfo->show();
}

void MailViewForm::updateFromAvatar()
{
    if (!_email) {
        return;
    }
    const Kestrune::Mail::Address from = _email->getFrom();
    const QPixmap avatar = AvatarGeneration::GenerateAvatar(from.getPeer(), from.getRealName(), true);
    ui->lblAvatar->setPixmap(avatar.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void MailViewForm::showForeignDomainBannerIfNeeded()
{
    LIB_ASSERT(_email, "_email");
    // A view without an account (a message opened from a file) has nobody to trust.
    if (!_email || !_agent) {
        ui->warningWidget->hide();
        return;
    }
    const QSharedPointer<AgentSettings> settings = _agent->settings();
    LIB_ASSERT(settings, "settings");
    if (!settings) {
        ui->warningWidget->hide();
        return;
    }
    // Who really sent it counts as much as who it says it is from: a forged own From
    // with a foreign Sender, or replies that go elsewhere, are outside addresses too.
    QVector<Kestrune::Mail::Address> addresses;
    addresses << _email->getTo() << _email->getCc() << _email->getBcc() << _email->getFrom() << _email->otherFrom()
              << _email->replyTo();
    if (!_email->sender().getPeer().isEmpty())
        addresses << _email->sender();
    bool untrusted = false;
    for (const Kestrune::Mail::Address& address : qAsConst(addresses)) {
        if (!settings->trustedAddresses().hasMatch(address.getPeer())) {
            untrusted = true;
            break;
        }
    }
    ui->warningWidget->setVisible(untrusted);
}

void MailViewForm::setNotifyWidget(QList<QPointer<BaseEmailNotifyBlock>> shown)
{
    removeNotifyWidget();
    // A block the message still calls for is the one shown before, if there was one; the rest
    // of those shown before go.
    const auto place = [this, &shown](BaseEmailNotifyBlock* made) {
        for (auto kept = shown.begin(); kept != shown.end(); ++kept) {
            if (*kept && (*kept)->metaObject() == made->metaObject()) {
                BaseEmailNotifyBlock* block = *kept;
                shown.erase(kept);
                delete made;
                block->setParent(this);
                insertNotifyWidget(block);
                block->show();
                return false;
            }
        }
        insertNotifyWidget(made);
        return true;
    };
    if (_email) {
        addNotifyBlocks(place);
    }
    for (const QPointer<BaseEmailNotifyBlock>& gone : qAsConst(shown)) {
        if (gone && gone->isAnswering() && _email) {
            // Not called for now (the message's details are still on their way): the block
            // waits aside for its answer.
            gone->setParent(this);
            gone->hide();
            _answeringBlocks.append({ gone, _email });
            continue;
        }
        delete gone.data();
    }
}

void MailViewForm::addNotifyBlocks(const std::function<bool(BaseEmailNotifyBlock*)>& place)
{
    if (_email->hasReadNotification() && !_email->isMDNSent()) {
        const QString user
            = _agent && _agent->getConnectionInfo() ? _agent->getConnectionInfo()->getUserName() : QString();
        if (_email->getFrom().getPeer().compare(user, Qt::CaseInsensitive) != 0) {
            place(new ReadRequestNotifyBlock(_agent, _email, this));
        }
    }
    if (_email->requestType() != 0) {
        place(new ShareNotifyBlock(_agent, _email, this));
    }
    const Kestrune::Mail::MimeCollection calendars = _email->getMIME().get(MimeType::Text, MimeSubtype::Calendar);
    if (!calendars.isEmpty()) {
        NotifyBlockFactory::EmailData data;
        data.from = _email->getFrom();
        data.mailbox = _email->getMailboxName();
        data.uid = _email->uid();
        for (const auto& file : _email->getFiles()) {
            data.files.append(file.second);
        }
        BaseEmailNotifyBlock* block = NotifyBlockFactory::Create(_agent, data, calendars.first().value());
        if (block && place(block)) {
            connect(block, &BaseEmailNotifyBlock::notifyFinished, this, &MailViewForm::onNotifyFinished);
        }
    }
}

void MailViewForm::insertNotifyWidget(BaseEmailNotifyBlock* block)
{
    auto* hLayout = qobject_cast<QVBoxLayout*>(layout());
    LIB_ASSERT(hLayout, "Base layout has wrong type");
    if (!hLayout || !block) {
        return;
    }
    hLayout->insertWidget(hLayout->indexOf(ui->frameHeader) + 1, block);
}

QList<BaseEmailNotifyBlock*> MailViewForm::notifyBlocks() const
{
    QList<BaseEmailNotifyBlock*> shown = findChildren<BaseEmailNotifyBlock*>(QString(), Qt::FindDirectChildrenOnly);
    for (const auto& aside : _answeringBlocks) {
        shown.removeAll(aside.first.data());
    }
    return shown;
}

void MailViewForm::removeNotifyWidget()
{
    for (BaseEmailNotifyBlock* block : notifyBlocks()) {
        layout()->removeWidget(block);
        if (block->isAnswering() && _email) {
            // Its answer is on its way: the block waits aside, hidden, with its message, and
            // its outcome still ends the message (the list was rebuilt, another message shown).
            block->hide();
            _answeringBlocks.append({ block, _email });
            continue;
        }
        delete block;
    }
}

QList<QPointer<BaseEmailNotifyBlock>> MailViewForm::takeAnsweringBlocks(int iid)
{
    QList<QPointer<BaseEmailNotifyBlock>> taken;
    for (auto it = _answeringBlocks.begin(); it != _answeringBlocks.end();) {
        if (!it->first) {
            it = _answeringBlocks.erase(it);
        } else if (it->second->getIID() == iid) {
            // Out of the form until it is placed again, as the blocks shown are.
            it->first->setParent(nullptr);
            taken << it->first;
            it = _answeringBlocks.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

void MailViewForm::onNotifyFinished()
{
    // The message of a block that waited aside is its own, not the one shown now.
    QSharedPointer<Kestrune::Mail::EMail> email = _email;
    for (auto it = _answeringBlocks.begin(); it != _answeringBlocks.end(); ++it) {
        if (it->first == sender()) {
            email = it->second;
            _answeringBlocks.erase(it);
            break;
        }
    }
    if (!email || !_agent) {
        return;
    }
    if (MailManager* mailManager = MailManager::of(_agent)) {
        if (auto* command = mailManager->createEmailCommandT<EmailCommandRemove>(email)) {
            command->exec();
        }
    }
}

bool MailViewForm::isReadTimerActive() const
{
    return _readTimer && _readTimer->isActive();
}

void MailViewForm::startAsReadTimer()
{
    if (!_email) {
        return;
    }
    stopReadTimer();
    if (_email->isSeen() || _email->getObjectState() == Kestrune::Environment::osError) {
        return;
    }
    LIB_ASSERT(_agent, "_agent");
    MailManager* mailManager = _agent ? MailManager::of(_agent) : nullptr;
    LIB_ASSERT(mailManager, "mailManager");
    const QSharedPointer<Kestrune::Mail::MailSettings> mailSettings
        = mailManager ? mailManager->getSettings() : nullptr;
    LIB_ASSERT(mailSettings, "mailSettings");
    if (!mailSettings || !mailSettings->hasMarkAsReadEnabled()) {
        return;
    }
    // A delay below zero is "never" (also the time-out before the preferences are read): no
    // timer, which would refuse the negative interval anyway.
    const int seconds = mailSettings->markAsReadTimeout();
    if (seconds < 0) {
        return;
    }
    _readTimer = new QTimer(this);
    _readTimer->setSingleShot(true);
    const QSharedPointer<EMail> email = _email;
    const QPointer<MailManager> manager = mailManager;
    connect(_readTimer, &QTimer::timeout, this, [this, email, manager]() {
        stopReadTimer();
        if (!manager) {
            return;
        }
        if (auto* command = manager->createEmailCommandT<EmailCommandMark>(email)) {
            command->addFlag(EMailFlag::Seen);
            command->exec();
        }
    });
    _readTimer->start(seconds * 1000);
}

void MailViewForm::stopReadTimer()
{
    if (!_readTimer) {
        return;
    }
    if (_readTimer->isActive()) {
        _readTimer->stop();
    }
    _readTimer->deleteLater();
    _readTimer = nullptr;
}

void MailViewForm::onSmimeUnlock()
{
    ui->stackedWidget->setCurrentIndex(PlaceholderPage);
    if (!_email || !_agent) {
        return;
    }
    auto* transaction = new tran_FolderRead<EMail>(
        Kestrune::Mail::Mailbox::fetchViewName(_email->getMailboxName()), _email, static_cast<int>(_email->size()),
        [email = _email](QSharedPointer<InMsg_FolderMessage> message) {
            if (email && message) {
                email->update(message);
            }
        },
        this, [this](Transaction* finished) { onTransactionUnlockFinished(finished); });
    _agent->startTransaction(transaction);
}

void MailViewForm::updateEmailDetails(QSharedPointer<EMail> email, QSharedPointer<InMsg_FolderMessage> message)
{
    if (email && message) {
        email->update(message);
    }
}

void MailViewForm::onTransactionUnlockFinished(Transaction* transaction)
{
    auto* read = dynamic_cast<tran_FolderRead<EMail>*>(transaction);
    if (!read) {
        return;
    }
    const QSharedPointer<EMail> email = read->item();
    if (read->isSuccess() && email && (!email->isEncrypted() || email->isDecrypted())) {
        Q_EMIT emailUnlocked(email);
        return;
    }
    // The message stays encrypted: the reader is told why instead of an empty body. The
    // read completes on the account's worker; the view changes on its own thread.
    // The server's own words stay as they came; ours are made in the language of the moment.
    const bool stillEncrypted = read->isSuccess();
    const QString reason = stillEncrypted ? QString() : read->responseText();
    KLOG_WARNING(Kestrune::LoggerRegistry::instance()->defaultLogger(), "An encrypted message was not decrypted: {}",
        stillEncrypted ? QStringLiteral("still encrypted") : reason);
    onOwnThread(this, [this, email, reason, stillEncrypted]() {
        _undecryptable = email;
        _undecryptableReason = reason;
        _undecryptableStillEncrypted = stillEncrypted;
        if (isSameMessage(_email, email)) {
            showUndecryptable();
        }
    });
}

void MailViewForm::showUndecryptable()
{
    const QString reason = _undecryptableStillEncrypted
        ? tr("The server returned it still encrypted: no private key on the server opens it.")
        : _undecryptableReason;
    ui->errorWidget->setErrorText(tr("This message could not be decrypted. %1").arg(reason));
    ui->errorWidget->show();
    ui->stackedWidget->setCurrentIndex(BodyPage);
    ui->emailView->setHtml(bodyHead()
            + QStringLiteral("<div class=\"undecryptable\"><p>%1</p></div>")
                  .arg(tr("This message is encrypted and could not be decrypted.").toHtmlEscaped()),
        QUrl());
}

void MailViewForm::onLinkClicked(const QUrl& url)
{
    WebViewLinkHandler(_agent).handle(url, this);
}

void MailViewForm::onCustomContextMenuRequested(const QPoint& pos)
{
    LibUi::PopupMenu* menu = ui->emailView->createContextMenu();
    if (!menu) {
        return;
    }
    ui->emailView->updateWebViewActions();
    QAction* copy = ui->emailView->pageAction(QWebPage::Copy);
    menu->removeAction(copy);
    if (!menu->actions().isEmpty()) {
        menu->addSeparator();
    }
    menu->addActionWithoutOwnership(ui->emailView->pageAction(QWebPage::SelectAll));
    menu->addActionWithoutOwnership(copy);
    menu->exec(ui->emailView->mapToGlobal(pos));
    menu->deleteLater();
}

void MailViewForm::onRemovedMime(const Kestrune::Mail::MIME& mime)
{
    if (_email && _agent) {
        if (MailManager* mailManager = MailManager::of(_agent)) {
            mailManager->removeAttachment(_email, mime);
        }
    }
}

void MailViewForm::showCard(const Kestrune::Mail::Address& address)
{
    if (!qobject_cast<QWidget*>(sender())) {
        qDebug() << "Invalid source widget";
        return;
    }
    if (!_agent)
        return;
    auto* source = static_cast<QWidget*>(sender());
    auto* popup = new LibUi::PopupWidget(this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* card = new ContactPreviewWidget(_agent, address, popup);
    popup->setWidget(card);
    // Trusting the address or its domain from the card may end the outside-domain warning.
    connect(card, &ContactPreviewWidget::trustedDomainAdded, this, &MailViewForm::showForeignDomainBannerIfNeeded);
    popup->popup(source->mapToGlobal(source->rect().bottomLeft()) + QPoint(0, 4));
}

void MailViewForm::setIcons()
{
    const ThemeManager* theme = ThemeManager::instance();
    using LibFontAwesome::Style;
    ui->lblFlagAttachment->setIcon(LibFontAwesome::Glyph(0xF0C6), theme->color(ColorName::TxtAlt), Style::Light);
    ui->lblFlagFavorite->setIcon(LibFontAwesome::Glyph(0xF005), QColor(QStringLiteral("#FFBB00")), Style::Solid);
    ui->lblFlagImportant->setIcon(LibFontAwesome::Glyph(0xF06A), QColor(QStringLiteral("#FF0000")), Style::Solid);
    ui->lblFlagReplied->setIcon(LibFontAwesome::Glyph(0xF3E5), theme->color(ColorName::TxtAltTretiary), Style::Solid);
    ui->lblFlagForwarded->setIcon(LibFontAwesome::Glyph(0xF356), theme->color(ColorName::TxtAltTretiary), Style::Solid);
    setSignatureIcon();
    ui->lblIconEncrypted->setIcon(LibFontAwesome::Glyph(0xF023), theme->color(ColorName::TxtAlt), Style::Solid);
}

void MailViewForm::setSignatureIcon()
{
    if (_signatureValid)
        ui->lblIconSigned->setIcon(
            SignedGlyph, ThemeManager::instance()->color(ColorName::TxtAlt), LibFontAwesome::Style::Solid);
    else
        ui->lblIconSigned->setIcon(
            InvalidSignatureGlyph, QColor(QStringLiteral("#E5484D")), LibFontAwesome::Style::Solid);
}

void MailViewForm::applyThemeColours()
{
    setIcons();
    // The view paints its own background (see paintEvent), so that its texts,
    // drawn in the theme's text colours, stand on the theme's background.
    setStyleSheet(QStringLiteral("MailViewForm { background-color: %1; }")
                      .arg(ThemeManager::instance()->colorString(ColorName::BgLight)));
    ui->emailView->setAddedStyleRules(themeStyleRules());
    ui->lblSender->updateStylesheet();
}

void MailViewForm::onThemeChanged()
{
    applyThemeColours();
    // The participants take the colours of the moment they are made.
    if (_email) {
        ui->frameLimitedParticipant->setParticipants(_email);
        ui->frameFullParticipant->setParticipants(_email);
    }
}

void MailViewForm::showEvent(QShowEvent* event)
{
    applyThemeColours();
    QWidget::showEvent(event);
}

void MailViewForm::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void MailViewForm::retranslateShown()
{
    if (!_email) {
        return;
    }
    ui->lblDateTime->setText(dateText(*_email));
    ui->lblSender->setAddress(_email->getFrom(), _email->sender(), _email->otherFrom());
    // The participant frames are filled again in place; which of them is shown stays.
    ui->frameLimitedParticipant->setParticipants(_email);
    ui->frameFullParticipant->setParticipants(_email);
    // The form put "Signed" back; the outcome of the check has the last word.
    if (_shownSignature) {
        showSignature(*_shownSignature);
    }
    if (ui->stackedWidget->currentIndex() != BodyPage) {
        return;
    }
    if (isSameMessage(_undecryptable, _email) && _email->isEncrypted() && !_email->isDecrypted()) {
        showUndecryptable();
        return;
    }
    retranslateBody();
}

void MailViewForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
    }
    QWidget::changeEvent(event);
}
