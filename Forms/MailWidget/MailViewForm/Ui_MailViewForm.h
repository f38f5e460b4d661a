#pragma once

// The widget tree of the message view. Object names are part of the interface:
// style sheets and the settings store address them.

class AttachmentsContainerWidget;
class ElidedLabel;
class EmailSender;
class ErrorMessageWidget;
class FullParticipantFrame;
class LimitedParticipantFrame;
class LoadingWidget;
class QFontIconLabel;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class ScheduledMailViewWidget;
class SmimeUnlockWidget;
class WarningOutsideAddressDomainWidget;
class WebView;

class Ui_MailViewForm
{
public:
    QVBoxLayout* verticalLayout_2;
    QFrame* frameHeader;
    QVBoxLayout* verticalLayout_3;
    QHBoxLayout* layoutSubjectAndFlags;
    QLabel* lblSubject;
    QFrame* frameFlags;
    QHBoxLayout* layoutFlags;
    QFontIconLabel* lblFlagReplied;
    QFontIconLabel* lblFlagForwarded;
    QFontIconLabel* lblFlagFavorite;
    QFontIconLabel* lblFlagImportant;
    QHBoxLayout* layoutAttachments;
    QFontIconLabel* lblFlagAttachment;
    QLabel* lblAttachmentsCount;
    QWidget* messageTagsWidget;
    QFrame* frameUserInfo;
    QHBoxLayout* horizontalLayout_2;
    QLabel* lblAvatar;
    QFrame* frameParticipants;
    QVBoxLayout* verticalLayout_4;
    QFrame* frameSender;
    QHBoxLayout* horizontalLayout_3;
    EmailSender* lblSender;
    QSpacerItem* horizontalSpacer;
    ElidedLabel* lblDateTime;
    QFrame* frameRecipients;
    QVBoxLayout* horizontalLayout_31;
    LimitedParticipantFrame* frameLimitedParticipant;
    FullParticipantFrame* frameFullParticipant;
    QHBoxLayout* layoutSecurity;
    QHBoxLayout* layoutSigned;
    QFontIconLabel* lblIconSigned;
    QLabel* lblSignInfo;
    QHBoxLayout* layoutEncrypted;
    QFontIconLabel* lblIconEncrypted;
    QLabel* lblEncInfo;
    QSpacerItem* horizontalSpacer_2;
    QFrame* attachmentsFrame;
    QHBoxLayout* horizontalLayout_4;
    AttachmentsContainerWidget* attachmentsWidget;
    ErrorMessageWidget* errorWidget;
    ScheduledMailViewWidget* scheduledWidget;
    WarningOutsideAddressDomainWidget* warningWidget;
    QStackedWidget* stackedWidget;
    WebView* emailView;
    SmimeUnlockWidget* emailUnlock;
    QFrame* emailPlaceholder;
    QVBoxLayout* verticalLayout_6;
    QSpacerItem* verticalSpacer;
    LoadingWidget* animation;
    QLabel* lblPlaceholderText;
    QSpacerItem* verticalSpacer_2;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    /// The form's outer layout with the header in it (the members from verticalLayout_2 to
    /// horizontalSpacer_2): a part of setupUi, also used alone to measure the header.
    void setupHeader(QWidget* form);
    /// The header's texts (part of retranslateUi).
    void retranslateHeader(QWidget* form);

private:
    /// The rest of setupUi: banners, the attachments strip and the body's stack.
    void setupBody(QWidget* form);
};
