/*
 * Builds the widget tree of the mail view by hand: a header on top, then the attachments strip and
 * banners, then a stack of pages that takes the remaining height. setupUi() runs the steps in a
 * fixed order, because the header step creates the outer layout that the body step appends to, and
 * the text step writes to labels made by both. The pointers are kept in members so that other code
 * can fill in message data later. Qt's parent and layout ownership frees the widgets along with
 * the form.
 */
#include "MailViewForm/Ui_MailViewForm.h"

#include "MailViewForm/EmailParticipant.h"
#include "MailViewForm/FullParticipantFrame.h"
#include "MailViewForm/LimitedParticipantFrame.h"
#include "ScheduledMailWidgets/ScheduledMailViewWidget.h"

#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/LoadingWidget.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/SmimeUnlockWidget.h"
#include "Forms/UtilityClasses/WarningOutsideAddressDomainWidget.h"
#include "WebView/WebView.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtGui/QIcon>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStackedWidget>

namespace {
// Returns the same pointer with its own type, so that creating, naming and storing an object fit
// in one assignment. The name is more than a debugging aid: findChild(), style sheet selectors and
// connectSlotsByName() look objects up by it.
template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// The fixed 20 by 20 size keeps rows of marks aligned whatever glyph is set later. No icon is
// chosen here.
QFontIconLabel* flagLabel(QWidget* parent, const char* name)
{
    auto* label = named(new QFontIconLabel(parent), name);
    label->setFixedSize(20, 20);
    return label;
}
} // namespace

// Expects a form that has no layout yet, since the header step installs one on it. The member
// pointers may be used once this returns.
void Ui_MailViewForm::setupUi(QWidget* form)
{
    // A name the caller has already given is kept.
    if (form->objectName().isEmpty()) {
        form->setObjectName(QStringLiteral("MailViewForm"));
    }
    form->resize(1197, 923);
    form->setMinimumSize(400, 400);
    form->setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));

    setupHeader(form);
    setupBody(form);

    retranslateUi(form);
    // Page 0 is emailView, because setupBody() adds it to the stack first.
    stackedWidget->setCurrentIndex(0);
    // Has to come last: it searches the form's existing children and connects slots of the form
    // named on_<object name>_<signal>. Changing a string passed to named() would therefore
    // silently detach such a slot.
    QMetaObject::connectSlotsByName(form);
}

void Ui_MailViewForm::setupHeader(QWidget* form)
{
    // Passing the form to the constructor installs this as its top-level layout. setupBody() adds
    // its rows to the same layout, so this must run first.
    verticalLayout_2 = named(new QVBoxLayout(form), "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 4, 0, 4);

    // Header: subject and state marks, tags, sender and recipients, security marks.
    frameHeader = named(new QFrame(form), "frameHeader");
    verticalLayout_3 = named(new QVBoxLayout(frameHeader), "verticalLayout_3");
    verticalLayout_3->setSpacing(8);
    verticalLayout_3->setContentsMargins(24, 16, 24, 16);

    // Created without a parent; addLayout() further down hands it to verticalLayout_3. The labels
    // are given a frame as parent directly, since a layout is not a widget and cannot be one.
    layoutSubjectAndFlags = named(new QHBoxLayout, "layoutSubjectAndFlags");
    lblSubject = named(new QLabel(frameHeader), "lblSubject");
    lblSubject->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Filler text that is not translated and stays until other code sets a real subject.
    lblSubject->setText(QStringLiteral("< Mail Subject Goes Here >"));
    // A long subject grows in height instead of forcing the form wider.
    lblSubject->setWordWrap(true);
    lblSubject->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    layoutSubjectAndFlags->addWidget(lblSubject);

    frameFlags = named(new QFrame(frameHeader), "frameFlags");
    layoutFlags = named(new QHBoxLayout(frameFlags), "layoutFlags");
    layoutFlags->setSpacing(8);
    layoutFlags->setContentsMargins(0, 0, 0, 0);
    lblFlagReplied = flagLabel(frameFlags, "lblFlagReplied");
    layoutFlags->addWidget(lblFlagReplied);
    lblFlagForwarded = flagLabel(frameFlags, "lblFlagForwarded");
    layoutFlags->addWidget(lblFlagForwarded);
    lblFlagFavorite = flagLabel(frameFlags, "lblFlagFavorite");
    layoutFlags->addWidget(lblFlagFavorite);
    lblFlagImportant = flagLabel(frameFlags, "lblFlagImportant");
    layoutFlags->addWidget(lblFlagImportant);
    // A nested layout of its own lets the icon and its count sit 2 pixels apart while the other
    // marks keep a gap of 8.
    layoutAttachments = named(new QHBoxLayout, "layoutAttachments");
    layoutAttachments->setSpacing(2);
    layoutAttachments->setSizeConstraint(QLayout::SetMaximumSize);
    lblFlagAttachment = flagLabel(frameFlags, "lblFlagAttachment");
    layoutAttachments->addWidget(lblFlagAttachment);
    lblAttachmentsCount = named(new QLabel(frameFlags), "lblAttachmentsCount");
    layoutAttachments->addWidget(lblAttachmentsCount);
    layoutFlags->addLayout(layoutAttachments);
    // Top alignment keeps the marks level with the first line when the subject wraps.
    layoutSubjectAndFlags->addWidget(frameFlags, 0, Qt::AlignRight | Qt::AlignTop);
    verticalLayout_3->addLayout(layoutSubjectAndFlags);

    // Gets neither a layout nor content here; it just reserves the place between subject and
    // sender.
    messageTagsWidget = named(new QWidget(frameHeader), "messageTagsWidget");
    verticalLayout_3->addWidget(messageTagsWidget);

    frameUserInfo = named(new QFrame(frameHeader), "frameUserInfo");
    horizontalLayout_2 = named(new QHBoxLayout(frameUserInfo), "horizontalLayout_2");
    horizontalLayout_2->setSpacing(12);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    lblAvatar = named(new QLabel(frameUserInfo), "lblAvatar");
    lblAvatar->setFixedSize(48, 48);
    lblAvatar->setText(QStringLiteral("< Avatar >"));
    lblAvatar->setAlignment(Qt::AlignCenter);
    // Keeps the avatar beside the sender line when the recipients next to it grow taller.
    horizontalLayout_2->addWidget(lblAvatar, 0, Qt::AlignTop);

    frameParticipants = named(new QFrame(frameUserInfo), "frameParticipants");
    verticalLayout_4 = named(new QVBoxLayout(frameParticipants), "verticalLayout_4");
    verticalLayout_4->setSpacing(2);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);

    frameSender = named(new QFrame(frameParticipants), "frameSender");
    horizontalLayout_3 = named(new QHBoxLayout(frameSender), "horizontalLayout_3");
    horizontalLayout_3->setSpacing(4);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    lblSender = named(new EmailSender(frameSender), "lblSender");
    horizontalLayout_3->addWidget(lblSender);
    // Takes up the free width and so pushes the date to the right edge. Spacers are not QObjects,
    // hence no name; the layout owns them.
    horizontalSpacer = new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_3->addItem(horizontalSpacer);
    // The date gives way (elided) before the reading pane outgrows a small window.
    lblDateTime = named(new ElidedLabel(frameSender), "lblDateTime");
    lblDateTime->setLineLimiter(1);
    // A minimum width of 1 lets the layout squeeze the label almost to nothing, while equal
    // minimum and maximum heights pin it at 22 pixels.
    lblDateTime->setMinimumSize(1, 22);
    lblDateTime->setMaximumSize(QWIDGETSIZE_MAX, 22);
    lblDateTime->setText(QStringLiteral("< Date Time >"));
    horizontalLayout_3->addWidget(lblDateTime);
    verticalLayout_4->addWidget(frameSender);

    frameRecipients = named(new QFrame(frameParticipants), "frameRecipients");
    // This is a vertical box, so the limited and the full frame sit one above the other. Both are
    // added and neither is hidden here, so choosing between them is left to other code.
    horizontalLayout_31 = named(new QVBoxLayout(frameRecipients), "horizontalLayout_31");
    horizontalLayout_31->setSpacing(0);
    horizontalLayout_31->setContentsMargins(0, 0, 0, 0);
    frameLimitedParticipant = named(new LimitedParticipantFrame(frameRecipients), "frameLimitedParticipant");
    frameLimitedParticipant->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    frameLimitedParticipant->setFrameShape(QFrame::NoFrame);
    horizontalLayout_31->addWidget(frameLimitedParticipant);
    frameFullParticipant = named(new FullParticipantFrame(frameRecipients), "frameFullParticipant");
    frameFullParticipant->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    frameFullParticipant->setFrameShape(QFrame::NoFrame);
    horizontalLayout_31->addWidget(frameFullParticipant);
    verticalLayout_4->addWidget(frameRecipients);

    layoutSecurity = named(new QHBoxLayout, "layoutSecurity");
    layoutSecurity->setSpacing(8);
    layoutSigned = named(new QHBoxLayout, "layoutSigned");
    layoutSigned->setSpacing(2);
    lblIconSigned = flagLabel(frameParticipants, "lblIconSigned");
    layoutSigned->addWidget(lblIconSigned);
    lblSignInfo = named(new QLabel(frameParticipants), "lblSignInfo");
    layoutSigned->addWidget(lblSignInfo);
    layoutSecurity->addLayout(layoutSigned);
    layoutEncrypted = named(new QHBoxLayout, "layoutEncrypted");
    layoutEncrypted->setSpacing(2);
    lblIconEncrypted = flagLabel(frameParticipants, "lblIconEncrypted");
    layoutEncrypted->addWidget(lblIconEncrypted);
    lblEncInfo = named(new QLabel(frameParticipants), "lblEncInfo");
    layoutEncrypted->addWidget(lblEncInfo);
    layoutSecurity->addLayout(layoutEncrypted);
    // Absorbs the leftover width, so the signed and encrypted pairs stay together at the left.
    horizontalSpacer_2 = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    layoutSecurity->addItem(horizontalSpacer_2);
    verticalLayout_4->addLayout(layoutSecurity);

    horizontalLayout_2->addWidget(frameParticipants);
    verticalLayout_3->addWidget(frameUserInfo);
    verticalLayout_2->addWidget(frameHeader);
}

// Rows appear from top to bottom in the order they are added to verticalLayout_2, so moving a
// block here moves it on screen.
void Ui_MailViewForm::setupBody(QWidget* form)
{
    // Attachments strip and banners.
    attachmentsFrame = named(new QFrame(form), "attachmentsFrame");
    horizontalLayout_4 = named(new QHBoxLayout(attachmentsFrame), "horizontalLayout_4");
    horizontalLayout_4->setSpacing(0);
    horizontalLayout_4->setContentsMargins(8, 0, 0, 0);
    attachmentsWidget = named(new AttachmentsContainerWidget(attachmentsFrame), "attachmentsWidget");
    horizontalLayout_4->addWidget(attachmentsWidget);
    verticalLayout_2->addWidget(attachmentsFrame);

    errorWidget = named(new ErrorMessageWidget(form), "errorWidget");
    verticalLayout_2->addWidget(errorWidget);
    scheduledWidget = named(new ScheduledMailViewWidget(form), "scheduledWidget");
    verticalLayout_2->addWidget(scheduledWidget);
    // A hidden widget takes no room in a box layout, so this row leaves no gap until it is shown.
    scheduledWidget->hide();
    warningWidget = named(new WarningOutsideAddressDomainWidget(form), "warningWidget");
    verticalLayout_2->addWidget(warningWidget);

    // The body, the S/MIME unlock form and the download placeholder.
    stackedWidget = named(new QStackedWidget(form), "stackedWidget");
    QSizePolicy stackPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The other rows are added with no stretch, so spare height goes to the stack. In a form 923
    // high, the outer margins leave 915; if the rows above settle at 300, the stack gets 615.
    stackPolicy.setVerticalStretch(1);
    stackedWidget->setSizePolicy(stackPolicy);

    // The pages need no parent, as addWidget() reparents them to the stack. It also numbers them
    // in order: 0 for the mail body, 1 for the unlock form, 2 for the placeholder. Inserting a
    // page earlier would shift these indexes.
    emailView = named(new WebView, "emailView");
    // A right click emits customContextMenuRequested instead of opening a built-in menu, so a menu
    // appears only if something handles that signal.
    emailView->setContextMenuPolicy(Qt::CustomContextMenu);
    stackedWidget->addWidget(emailView);
    emailUnlock = named(new SmimeUnlockWidget, "emailUnlock");
    stackedWidget->addWidget(emailUnlock);
    emailPlaceholder = named(new QFrame, "emailPlaceholder");
    verticalLayout_6 = named(new QVBoxLayout(emailPlaceholder), "verticalLayout_6");
    // Together with the matching spacer below the text, this shares the free height equally and
    // centres the animation and its label.
    verticalSpacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_6->addItem(verticalSpacer);
    animation = named(new LoadingWidget(emailPlaceholder), "animation");
    animation->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    animation->setFixedSize(40, 40);
    verticalLayout_6->addWidget(animation, 0, Qt::AlignHCenter);
    lblPlaceholderText = named(new QLabel(emailPlaceholder), "lblPlaceholderText");
    // With a fixed policy the label is exactly as large as its text needs; the text itself arrives
    // in retranslateUi().
    lblPlaceholderText->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    verticalLayout_6->addWidget(lblPlaceholderText, 0, Qt::AlignHCenter);
    verticalSpacer_2 = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_6->addItem(verticalSpacer_2);
    stackedWidget->addWidget(emailPlaceholder);
    verticalLayout_2->addWidget(stackedWidget);
}

// Can be called again after a language change, provided setupUi() has run. Subject, avatar and
// date are left out, so message data already shown there is not overwritten.
void Ui_MailViewForm::retranslateUi(QWidget* form)
{
    retranslateHeader(form);
    // The first argument is the context under which translations are filed. If it or the English
    // text changes, the lookup finds nothing and the source text is shown.
    lblPlaceholderText->setText(QCoreApplication::translate("MailViewForm", "E-mail is being downloaded..."));
}

void Ui_MailViewForm::retranslateHeader(QWidget* form)
{
    Q_UNUSED(form)
    lblSignInfo->setText(QCoreApplication::translate("MailViewForm", "Signed"));
    lblEncInfo->setText(QCoreApplication::translate("MailViewForm", "Encrypted"));
}
