/*
 * Lays out, styles and fills the two row forms of the chat list, one for ordinary chats and one
 * for invitations. Setters put the chat's data into labels, while states such as selected, muted
 * or lastItem become dynamic properties that the style sheet selects on, so a change shows only
 * after a re-polish. setStyleOption ends the filling of a row: it sets the state properties,
 * polishes, and turns the preview text to the selection's colour, which the style sheet does not
 * do. Preview text travels as coloured runs rather than markup, through the helpers below and into
 * the label.
 */
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatItemForm.h"

#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/FileSizeText.h"
#include "Forms/ChatV2/MessageDescription.h"
#include "Forms/ChatV2/MessageItem.h"
#include "Forms/ChatV2/Widgets/Utils/ImageHelpers.h"
#include "Forms/ChatV2/Widgets/Utils/MessagePreviewGenerator.h"
#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Utils/DateUtils.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"
#include "Utils/TextUtils.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {

using Glyph = LibFontAwesome::Glyph;

/// The cut previews a row form keeps (by text, width and font).
constexpr int KeptPreviews = 128;
using FaStyle = LibFontAwesome::Style;

QColor colour(ColorName role)
{
    return ThemeManager::instance()->color(role);
}

QString colourString(ColorName role)
{
    return ThemeManager::instance()->colorString(role, false);
}

TextRun coloured(const QString& text, ColorName role)
{
    return { text, colour(role), false };
}

/// Runs without a colour of their own take @p role's.
TextRuns inColour(TextRuns runs, ColorName role)
{
    // A default-constructed QColor is invalid, which is how a run says that it has no colour. Runs
    // that arrive with a colour, such as a link, keep it.
    for (TextRun& run : runs) {
        if (!run.colour.isValid())
            run.colour = colour(role);
    }
    return runs;
}

/// Runs of white space become one space.
TextRuns foldSpaces(TextRuns runs)
{
    // The pattern asks for two or more characters, so a single line break or tab stays as it is.
    // Each run is folded on its own: a space ending one run and a space starting the next both
    // remain.
    static const QRegularExpression spaces(QStringLiteral("\\s{2,}"));
    for (TextRun& run : runs) {
        run.text.replace(spaces, QStringLiteral(" "));
    }
    return runs;
}

/// @p sentence with its "%1" as @p name, in the main text colour, and the rest in the alternative.
TextRuns withName(const QString& sentence, const QString& name)
{
    // A translation without the placeholder is shown whole, and the name is then left out. The
    // name gets a run of its own instead of going through arg(), so its characters cannot disturb
    // the sentence.
    const int at = sentence.indexOf(QLatin1String("%1"));
    if (at < 0) {
        return { coloured(sentence, ColorName::TxtAlt) };
    }
    TextRuns runs;
    if (at > 0) {
        runs.append(coloured(sentence.left(at), ColorName::TxtAlt));
    }
    runs.append(coloured(name, ColorName::TxtMain));
    // The 2 skips the placeholder itself. For "%1 invites you to chat" the position is 0, so there
    // is no leading run: the name comes first, then " invites you to chat" from position 2.
    if (at + 2 < sentence.size()) {
        runs.append(coloured(sentence.mid(at + 2), ColorName::TxtAlt));
    }
    return runs;
}

/// Colour texts of the preview turned to the selected row's colour, and back.
TextRuns recolour(TextRuns runs, bool selected)
{
    // Runs are matched by colour value, as they do not carry their role. A run in a colour outside
    // the four roles below keeps it even when selected.
    const QColor selectedColour = colour(ColorName::FgSelected);
    for (TextRun& run : runs) {
        if (!run.colour.isValid()) {
            continue;
        }
        if (selected) {
            for (const ColorName role : { ColorName::TxtMain, ColorName::TxtAlt, ColorName::Link, ColorName::Error }) {
                if (run.colour == colour(role)) {
                    run.colour = selectedColour;
                }
            }
        } else if (run.colour == selectedColour) {
            // The former role is not remembered, so a run in the selected colour comes back as
            // main text. For text previews the delegate sets fresh runs before setStyleOption, so
            // they start from their own colours.
            run.colour = colour(ColorName::TxtMain);
        }
    }
    return runs;
}

// Qt matches property selectors when a widget is polished. Setting a dynamic property alone leaves
// the old rules in force, so the widget is taken out of the style and put back.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

/// Sets the property; true when its value changed (the style then needs a re-polish).
bool setFlag(QWidget* widget, const char* name, bool value)
{
    // A property that was never set reads as an invalid QVariant and counts as changed, even when
    // the new value is false. Rules that ask for "false" would not match it before.
    const QVariant old = widget->property(name);
    if (old.isValid() && old.toBool() == value) {
        return false;
    }
    widget->setProperty(name, value);
    return true;
}

// The radius of 8 is half the unread label's fixed height of 16, which gives the badge round ends.
QString badge()
{
    return QStringLiteral("border-radius: 8px; font-size: 10px; font-weight: 500; padding: 0px 4px;");
}

/// The rules shared by both row forms; @p form is the selector of the form, @p named the
/// selector of the form with its object name, @p border the bottom-border frame.
QString commonRules(const QString& named, const QString& form, const QString& border)
{
    const auto c = [](ColorName role) { return colourString(role); };
    QString css;
    // The four background rules exclude one another. Selection wins over hover because both hover
    // rules ask for selected=false, and focus makes no difference to the colour. The named
    // selector limits the background to the form itself, so child widgets do not repeat it.
    css += QStringLiteral("%1[selected=true][focused=true] { background-color: %2; }\n")
               .arg(named, c(ColorName::Accent));
    css += QStringLiteral("%1[selected=true][focused=false] { background-color: %2; }\n")
               .arg(named, c(ColorName::Accent));
    css += QStringLiteral("%1[selected=false][hover=true] { background-color: %2; }\n")
               .arg(named, c(ColorName::Accent05));
    css += QStringLiteral("%1[selected=false][hover=false] { background-color: %2; }\n")
               .arg(named, c(ColorName::BgMedium));
    // The last row keeps a transparent border of one pixel instead of none, so its contents have
    // the same room as in rows with a visible line.
    css += QStringLiteral(
        "QFrame#%1[lastItem=true] { border: 1px solid transparent; border-top: none; border-left: none; "
        "border-right: none; }\n")
               .arg(border);
    css += QStringLiteral("QFrame#%1[lastItem=false] { border: 1px solid %2; border-top: none; border-left: none; "
                          "border-right: none; }\n")
               .arg(border, c(ColorName::FgLine));
    css += QStringLiteral("%1[selected=true] QLabel#lblChatName { font-weight: 500; font-size: 14px; color: %2; }\n")
               .arg(form, c(ColorName::FgSelected));
    css += QStringLiteral("%1[selected=false] QLabel#lblChatName { font-weight: 500; font-size: 14px; color: %2; }\n")
               .arg(form, c(ColorName::TxtMain));
    css += QStringLiteral("%1[selected=true] QLabel#lblTime { color: %2; }\n").arg(form, c(ColorName::FgSelected));
    css += QStringLiteral("%1[selected=false] QLabel#lblTime { color: %2; }\n").arg(form, c(ColorName::TxtAlt));
    return css;
}

QString buildItemFormStyleSheet();

/// The style sheet text of the rows, made once per theme.
QString itemFormStyleSheet()
{
    static QString theme;
    static QString text;
    const QString current = ThemeManager::instance()->currentTheme();
    // The empty text marks the first call. The statics serve every form and have no lock, which
    // fits widgets, as they live in the GUI thread. The theme is compared by name, so the text is
    // built again only after a switch.
    if (text.isEmpty() || theme != current) {
        theme = current;
        text = buildItemFormStyleSheet();
    }
    return text;
}

QString buildItemFormStyleSheet()
{
    const auto c = [](ColorName role) { return colourString(role); };
    const QString form = QStringLiteral("ChatItemForm");
    QString css = commonRules(QStringLiteral("ChatItemForm#chatItemForm"), form, QStringLiteral("frame"));
    css += QStringLiteral("%1[selected=true] QLabel#lblUnread { background-color: %2; color: %3; %4 }\n")
               .arg(form, c(ColorName::FgSelected), c(ColorName::Accent), badge());
    // Accent marks unread messages only in a chat that is neither muted nor hidden.
    css += QStringLiteral("%1[selected=false][muted=false][hidden=false] QLabel#lblUnread { background-color: %2; "
                          "color: %3; %4 }\n")
               .arg(form, c(ColorName::Accent), c(ColorName::BgLight), badge());
    // These are the three remaining combinations of muted and hidden, so exactly one unread rule
    // matches an unselected row. A new state that affects the badge has to be added to this list
    // and to the rule above.
    for (const char* state :
        { "[muted=true][hidden=false]", "[muted=false][hidden=true]", "[muted=true][hidden=true]" }) {
        css += QStringLiteral("%1[selected=false]%2 QLabel#lblUnread { background-color: %3; color: %4; %5 }\n")
                   .arg(form, QLatin1String(state), c(ColorName::TxtAltTretiary), c(ColorName::BgLight), badge());
    }
    css += QStringLiteral("%1[selected=true] QLabel#lblDescription { color: %2; }\n")
               .arg(form, c(ColorName::FgSelected));
    css += QStringLiteral("%1[selected=false] QLabel#lblDescription { color: %2; }\n").arg(form, c(ColorName::TxtAlt));
    css += QStringLiteral("%1[selected=true] QLabel#lblSender { color: %2; }\n").arg(form, c(ColorName::FgSelected));
    css += QStringLiteral("%1[selected=false] QLabel#lblSender { color: %2; }\n").arg(form, c(ColorName::TxtMain));
    return css;
}

// Adds nothing to the shared rules. The selector is the class name alone, so the form's object
// name does not matter here, and the line at the bottom belongs to frameBottomBorder instead of
// frame.
QString invitationFormStyleSheet()
{
    return commonRules(QStringLiteral("ChatInvitationForm"), QStringLiteral("ChatInvitationForm"),
        QStringLiteral("frameBottomBorder"));
}

// The name is more than a label for debugging: the style sheets select widgets by it, for example
// QLabel#lblUnread, so renaming one here without its rule loses the styling. The parent owns the
// new widget.
template <typename T>
T* make(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

void Ui_ChatItemForm::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("ChatItemForm"));
    form->resize(653, 80);
    // The delegate's sizeHint reads this limit as the row height, so changing it changes the
    // height of the rows in the list.
    form->setMaximumHeight(80);
    auto* horizontalLayout = new QHBoxLayout(form);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(8);
    horizontalLayout->setContentsMargins(12, 0, 0, 0);
    lblAvatar = make<QLabel>(form, "lblAvatar");
    lblAvatar->setFixedSize(54, 54);
    horizontalLayout->addWidget(lblAvatar);
    // This frame carries the line at the bottom of the row. It begins to the right of the avatar,
    // at 12 + 54 + 8 = 74 pixels, so the line does not run under the picture.
    frame = make<QFrame>(form, "frame");
    frame->setMaximumHeight(80);
    horizontalLayout->addWidget(frame);
    auto* horizontalLayout_6 = new QHBoxLayout(frame);
    horizontalLayout_6->setContentsMargins(0, 12, 8, 12);
    frame_2 = make<QFrame>(frame, "frame_2");
    horizontalLayout_6->addWidget(frame_2);
    auto* verticalLayout = new QVBoxLayout(frame_2);
    verticalLayout->setSpacing(2);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frameTitle_2 = make<QFrame>(frame_2, "frameTitle_2");
    frameTitle_2->setFixedHeight(19);
    verticalLayout->addWidget(frameTitle_2, 0, Qt::AlignTop);
    auto* horizontalLayout_3 = new QHBoxLayout(frameTitle_2);
    horizontalLayout_3->setSpacing(4);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    lblStatus = make<QFontIconLabel>(frameTitle_2, "lblStatus");
    lblStatus->setFixedSize(12, 12);
    horizontalLayout_3->addWidget(lblStatus);
    lblChatName = make<ElidedLabel>(frameTitle_2, "lblChatName");
    lblChatName->setFixedHeight(19);
    // The tiny minimum lets a long name shrink and be elided, so the time and the icons beside it
    // keep their place.
    lblChatName->setMinimumWidth(2);
    lblChatName->setWrapMode(QTextOption::WrapAnywhere);
    horizontalLayout_3->addWidget(lblChatName, 1);
    lblMute = make<QFontIconLabel>(frameTitle_2, "lblMute");
    lblMute->setFixedSize(16, 16);
    horizontalLayout_3->addWidget(lblMute);
    horizontalLayout_3->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lblMessageStatus = make<QFontIconLabel>(frameTitle_2, "lblMessageStatus");
    lblMessageStatus->setFixedWidth(13);
    lblMessageStatus->setAlignment(Qt::AlignCenter);
    horizontalLayout_3->addWidget(lblMessageStatus);
    lblTime = make<QLabel>(frameTitle_2, "lblTime");
    lblTime->setFixedHeight(16);
    horizontalLayout_3->addWidget(lblTime);

    frame_5 = make<QFrame>(frame_2, "frame_5");
    verticalLayout->addWidget(frame_5);
    auto* horizontalLayout_7 = new QHBoxLayout(frame_5);
    horizontalLayout_7->setSpacing(0);
    horizontalLayout_7->setContentsMargins(0, 0, 0, 0);
    frame_4 = make<QFrame>(frame_5, "frame_4");
    horizontalLayout_7->addWidget(frame_4);
    auto* horizontalLayout_4 = new QHBoxLayout(frame_4);
    horizontalLayout_4->setSpacing(4);
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    // Two pages share the preview area: pgText for runs of text and drafts, pgMultiContent for
    // messages with files. Each setter that fills a page also makes it current, because the shared
    // form may still show the other one from the row before.
    stackMessage = make<QStackedWidget>(frame_4, "stackMessage");
    stackMessage->setFixedHeight(40);
    horizontalLayout_4->addWidget(stackMessage);
    pgText = make<QWidget>(stackMessage, "pgText");
    pgText->setFixedHeight(40);
    auto* horizontalLayout_2 = new QHBoxLayout(pgText);
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    lblContents = make<HtmlElidedLabel>(pgText, "lblContents");
    lblContents->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    horizontalLayout_2->addWidget(lblContents);
    stackMessage->addWidget(pgText);
    pgMultiContent = make<QWidget>(stackMessage, "pgMultiContent");
    auto* horizontalLayout_5 = new QHBoxLayout(pgMultiContent);
    horizontalLayout_5->setSpacing(3);
    horizontalLayout_5->setContentsMargins(0, 0, 0, 0);
    lblSender = make<QLabel>(pgMultiContent, "lblSender");
    lblSender->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A sender's name is other people's text. With the label's default format, a name that looks
    // like rich text would be rendered as such.
    lblSender->setTextFormat(Qt::PlainText);
    horizontalLayout_5->addWidget(lblSender);
    lblContentIco = make<QFontIconLabel>(pgMultiContent, "lblContentIco");
    lblContentIco->setFixedSize(16, 16);
    lblContentIco->setAlignment(Qt::AlignCenter);
    horizontalLayout_5->addWidget(lblContentIco, 0, Qt::AlignTop);
    lblDescription = make<QLabel>(pgMultiContent, "lblDescription");
    lblDescription->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    horizontalLayout_5->addWidget(lblDescription);
    stackMessage->addWidget(pgMultiContent);
    lblMention = make<QFontIconLabel>(frame_4, "lblMention");
    lblMention->setMaximumSize(16, 16);
    lblMention->setAlignment(Qt::AlignCenter);
    horizontalLayout_4->addWidget(lblMention, 0, Qt::AlignRight | Qt::AlignVCenter);
    lblPinned = make<QFontIconLabel>(frame_4, "lblPinned");
    lblPinned->setFixedSize(16, 16);
    horizontalLayout_4->addWidget(lblPinned, 0, Qt::AlignRight | Qt::AlignVCenter);
    lblUnread = make<QLabel>(frame_4, "lblUnread");
    lblUnread->setMinimumSize(20, 16);
    lblUnread->setFixedHeight(16);
    lblUnread->setAlignment(Qt::AlignCenter);
    horizontalLayout_4->addWidget(lblUnread, 0, Qt::AlignVCenter);
    stackMessage->setCurrentWidget(pgText);
}

ChatItemForm::ChatItemForm(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_ChatItemForm)
{
    ImageHelpers::ensureResources();
    m_ui->setupUi(this);
    // This has to follow setupUi, which sets a different name. The background rules select
    // ChatItemForm#chatItemForm, and names in selectors are case-sensitive.
    setObjectName(QStringLiteral("chatItemForm"));
    m_ui->lblStatus->setIcon(Glyph::Circle, QColor(QStringLiteral("#7FCB2B")), FaStyle::Solid);
    m_ui->lblStatus->hide();
    m_ui->lblStatus->setSize(12, 12);
    m_ui->lblMessageStatus->show();
    m_ui->lblMute->setIcon(Glyph::BellSlash, colour(ColorName::TxtAltSecondary), FaStyle::Regular);
    m_ui->lblMute->hide();
    m_ui->lblPinned->setIcon(Glyph::Thumbtack, colour(ColorName::TxtAlt), FaStyle::Solid);
    m_ui->lblPinned->hide();
    // White on blue is fixed here: setStyleOption leaves this icon alone, so it looks the same in
    // selected rows and in every theme.
    m_ui->lblMention->setIcon(Glyph::At, QColor(QStringLiteral("#FFFFFF")), FaStyle::Solid);
    m_ui->lblMention->setStyleSheet(QStringLiteral("background-color: #007AFF; border-radius: 8px;"));
    m_ui->lblMention->hide();
    m_ui->lblUnread->hide();
    m_ui->lblContents->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // One form paints every row: the previews of a few screens of rows stay cut.
    m_ui->lblContents->setKeptCuts(KeptPreviews);
    setStyleSheet(itemFormStyleSheet());
    const QFont font = QApplication::font();
    for (QWidget* label : std::initializer_list<QWidget*> { m_ui->lblChatName, m_ui->lblTime, m_ui->lblUnread,
             m_ui->lblSender, m_ui->lblDescription, m_ui->lblContents }) {
        label->setFont(font);
    }
    // The rules compare these properties with true or false, and an unset property matches
    // neither. Giving each a value here means that the form has a complete style from the start.
    setProperty("selected", false);
    setProperty("focused", false);
    setProperty("hover", false);
    setProperty("muted", false);
    setProperty("hidden", false);
    m_ui->frame->setProperty("lastItem", false);
    // Makes the first setStyleOption polish the widgets even if all the states are still false and
    // no flag reports a change.
    m_restyle = true;
}

ChatItemForm::~ChatItemForm()
{
    // Only the holder of the pointers is deleted here; the labels are children of the form and go
    // with it.
    delete m_ui;
}

void ChatItemForm::setAvatar(const QPixmap& avatar)
{
    // The canvas is 54 by 54 logical pixels, for example 81 by 81 device pixels at a ratio of 1.5.
    // The delegate passes an avatar of 52, drawn at the top left, so two pixels stay free on the
    // right and at the bottom, and the conference badge reaches into the right-hand ones.
    const double ratio = AppUtils::Image::devicePixelRatio();
    QPixmap canvas(QSize(qRound(54 * ratio), qRound(54 * ratio)));
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the canvas is copied, since a pixmap should not
        // be shared while it is being painted on.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QPoint(0, 0), avatar);
    }
    // The plain picture is kept apart from the label's, so that setConferenceStatus can add its
    // badge to a clean copy each time or put the plain one back.
    m_avatar = canvas;
    m_ui->lblAvatar->setPixmap(m_avatar);
}

void ChatItemForm::setName(const QString& name)
{
    // A chat's name comes from others: its direction ends with it.
    m_ui->lblChatName->setText(IsolatedName(name));
}

void ChatItemForm::setStatus(bool online)
{
    m_ui->lblStatus->setVisible(online);
}

void ChatItemForm::setUnreadCountAndPin(int unread, bool pinned)
{
    // Badge and pin exclude each other. A pinned chat with 3 unread messages shows the "3" and no
    // pin; once the count is 0, the pin appears.
    m_ui->lblUnread->setText(QString::number(unread));
    m_ui->lblUnread->setVisible(unread > 0);
    m_ui->lblPinned->setVisible(unread < 1 && pinned);
}

void ChatItemForm::setMention(bool mention)
{
    m_ui->lblMention->setVisible(mention);
}

void ChatItemForm::setMuted(bool muted)
{
    m_ui->lblMute->setVisible(muted);
    // setFlag stands to the left of the || so that it runs in any case, and the old m_restyle is
    // kept so that a change noted by an earlier setter is not lost before setStyleOption polishes.
    m_restyle = setFlag(this, "muted", muted) || m_restyle;
}

void ChatItemForm::setChatHidden(bool hidden)
{
    m_restyle = setFlag(this, "hidden", hidden) || m_restyle;
}

void ChatItemForm::setConferenceStatus(bool active)
{
    // The form serves many rows, so the badge of an earlier row has to be taken away as well.
    if (!active) {
        m_ui->lblAvatar->setPixmap(m_avatar);
        return;
    }
    // The parts share one centre: the circle fills the 16 pixel square at (38, 34), whose middle
    // is (46, 42), and the 10 pixel icon at (41, 37) has its middle there too. Moving the badge
    // means changing all three positions together.
    QPixmap badged = AppUtils::Image::drawTransparentEllipse(m_avatar, QPointF(46, 42), 9.5);
    badged = AppUtils::Image::drawPixmap(
        badged, AppUtils::Image::drawCircle(colour(ColorName::BgConfMain), 16), QRect(38, 34, 16, 16));
    const double ratio = AppUtils::Image::devicePixelRatio();
    QPixmap icon(QSize(qRound(10 * ratio), qRound(10 * ratio)));
    icon.fill(Qt::transparent);
    {
        QSvgRenderer renderer(QStringLiteral(":/Resources/Images/conference.svg"));
        QPainter painter(&icon);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(icon.size())));
    }
    // The ratio is set only after the drawing. Until then the painter counts in device pixels, so
    // a rectangle of the pixmap's size, 20 by 20 at a ratio of 2, fills it exactly; set earlier,
    // the ratio would enlarge the drawing a second time.
    icon.setDevicePixelRatio(ratio);
    badged = AppUtils::Image::drawPixmap(badged, icon, QRect(41, 37, 10, 10));
    m_ui->lblAvatar->setPixmap(badged);
}

void ChatItemForm::setDateTime(const QString& text)
{
    m_ui->lblTime->setText(text);
}

void ChatItemForm::setMessageStatus(MessageStatus::Value status)
{
    // Only stored here, because the picture also depends on the selection, which is not known
    // until setStyleOption draws it.
    m_status = status;
    m_ui->lblMessageStatus->setVisible(status != MessageStatus::Value::None);
}

void ChatItemForm::setDraft(const ChatV2::Draft& draft)
{
    // A draft that has only attachments or a reply has an empty body and shows just the "Draft:"
    // label.
    m_ui->stackMessage->setCurrentWidget(m_ui->pgText);
    // A row whose last message was empty before keeps its preview area: the draft shows.
    m_ui->stackMessage->setVisible(true);
    // The draft is the user's own text, but it is still text, never markup.
    m_ui->lblContents->setRuns({ coloured(tr("Draft:"), ColorName::Error), { QStringLiteral(" "), {}, false },
        coloured(draft.body, ColorName::TxtAlt) });
}

QString ChatItemForm::SenderName(const MessageItem& item)
{
    if (item.isFromMe()) {
        return tr("You");
    }
    const QString name = item.author().displayName();
    // The name is cut at its first space to save room: "Support Team" becomes "Support", and a
    // name without a space is used whole.
    const int space = name.indexOf(QLatin1Char(' '));
    return space < 0 ? name : name.left(space);
}

void ChatItemForm::setMessage(const MessageItem& item)
{
    // Set in both directions for every row, since an empty chat drawn earlier may have left the
    // shared area hidden. For a null message the old contents stay in place, out of sight.
    m_ui->stackMessage->setVisible(!item.isNull());
    if (item.isNull()) {
        return;
    }
    // Service messages take the text path even when they carry files, because the preview
    // generator words them.
    if (!item.hasFiles() || item.isServiceMessage()) {
        setTextMessage(item);
    } else {
        setMultiMessage(item);
    }
}

void ChatItemForm::setTextMessage(const MessageItem& item)
{
    m_ui->stackMessage->setCurrentWidget(m_ui->pgText);
    const ChatItem* chat = item.chat();
    // The generator needs the chat's context. Without one the runs are cleared, or the shared
    // label would go on showing the text of an earlier row.
    if (!chat || !chat->context()) {
        m_ui->lblContents->setRuns({});
        return;
    }
    // Names and texts from others are handed over as text: the label never reads them as markup.
    const TextRuns preview = inColour(MessagePreviewGenerator(*chat->context()).generate(item), ColorName::TxtAlt);
    // Service messages go in as generated, with no sender and no folding of spaces. An incoming
    // message in a chat of two needs no sender either. The user's own messages and those in groups
    // get one, so a text from "Support Team" starts with "Support: ".
    if (item.isServiceMessage()) {
        m_ui->lblContents->setRuns(preview);
    } else if (!item.isFromMe() && !chat->isGroupChat()) {
        m_ui->lblContents->setRuns(foldSpaces(preview));
    } else {
        m_ui->lblContents->setRuns(
            foldSpaces(TextRuns { coloured(SenderName(item) + QStringLiteral(": "), ColorName::TxtMain) } + preview));
    }
}

void ChatItemForm::setMultiMessage(const MessageItem& item)
{
    m_ui->stackMessage->setCurrentWidget(m_ui->pgMultiContent);
    const ChatItem* chat = item.chat();
    // The same rule as for text previews: the sender shows for the user's own messages and in
    // groups. A message without a chat counts as not being in a group.
    const bool showSender = item.isFromMe() || (chat && chat->isGroupChat());
    m_ui->lblSender->setVisible(showSender);
    m_ui->lblSender->setText(SenderName(item) + QStringLiteral(":"));
    const auto description = MessageDescription(item).descibe();
    QString text = description ? description->second : QString();
    const QList<AttachmentItem> files = item.files();
    // The size is added only for a single file; with two or more, the description stands alone.
    if (files.size() == 1) {
        text += QStringLiteral(", ") + ChatFiles::sizeText(files.first().size());
    }
    // Set before the text, so that the description is not examined for markup.
    m_ui->lblDescription->setTextFormat(Qt::PlainText);
    m_ui->lblDescription->setText(text);
    if (description) {
        m_ui->lblContentIco->setIcon(description->first);
    }
}

// Must follow the other setters, whose results it uses: m_restyle, m_status and the runs.
// Polishing, icon colours and the status picture are each guarded by a check of their own, so
// painting an unchanged row again skips those steps.
void ChatItemForm::setStyleOption(bool lastItem, const QStyleOptionViewItem& option)
{
    const bool selected = option.state & QStyle::State_Selected;
    bool changed = setFlag(this, "selected", selected);
    // As in the setters, the call comes before the ||, so each property is updated even when an
    // earlier one has already changed.
    changed = setFlag(this, "focused", bool(option.state & QStyle::State_HasFocus)) || changed;
    changed = setFlag(this, "hover", bool(option.state & QStyle::State_MouseOver)) || changed;
    changed = setFlag(m_ui->frame, "lastItem", lastItem) || changed;
    // Rows are refilled at every paint: the style is worked out again only when a state changed.
    if (changed || m_restyle) {
        // The labels are listed because their rules depend on the form's properties, as in
        // ChatItemForm[selected=true] QLabel#lblTime. A label that gains such a rule has to join
        // the list. lblContents is absent because its colours come from its runs.
        for (QWidget* widget : std::initializer_list<QWidget*> { this, m_ui->frame, m_ui->lblChatName, m_ui->lblTime,
                 m_ui->lblUnread, m_ui->lblDescription, m_ui->lblSender }) {
            repolish(widget);
        }
        m_restyle = false;
    }
    // The icons are drawn again only when their colour or the pixel ratio changes (the
    // selection, a theme): the same glyph in the same colour at the same fixed size is the same
    // picture; so is the status picture for the same status, selection, size, ratio and theme.
    const QColor muteColour = colour(selected ? ColorName::FgSelected : ColorName::TxtAltSecondary);
    const QColor iconColour = colour(selected ? ColorName::FgSelected : ColorName::TxtAlt);
    // Glyphs are drawn at the application's ratio, the status picture at the images' ratio.
    const double glyphRatio = qApp->devicePixelRatio();
    if (muteColour != m_muteColour || iconColour != m_iconColour || glyphRatio != m_iconRatio) {
        m_muteColour = muteColour;
        m_iconColour = iconColour;
        m_iconRatio = glyphRatio;
        m_ui->lblMute->setIconStyle(muteColour, FaStyle::Light);
        m_ui->lblContentIco->setIconStyle(iconColour, FaStyle::Solid);
        m_ui->lblPinned->setIconStyle(iconColour, FaStyle::Solid);
    }
    // This runs without a check because the setters have usually just replaced the runs with
    // unselected colours, even when the row's state is the same as before.
    m_ui->lblContents->setRuns(recolour(m_ui->lblContents->runs(), selected));
    const StatusKey statusKey { m_status, selected, m_ui->lblMessageStatus->size(), AppUtils::Image::devicePixelRatio(),
        ThemeManager::instance()->currentIndex() };
    if (!(statusKey == m_statusKey)) {
        m_statusKey = statusKey;
        const QPixmap status = ImageHelpers::MessageStatusIndicator(m_status, selected, QSize());
        // The indicator is scaled to the label's size, which is why that size is part of the key.
        m_ui->lblMessageStatus->setPixmap(PixmapManipulation::Scale(status, statusKey.size));
    }
}

// A direct subclass of QWidget does not draw a style sheet's background by itself. Drawing
// PE_Widget with the form's own state does it; without this the selection and hover colours would
// be missing.
void ChatItemForm::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void Ui_ChatInvitationForm::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("ChatInvitationForm"));
    form->resize(725, 80);
    // The same limit as in the chat form, so that rows of both kinds are equally high in the list.
    form->setMaximumHeight(80);
    auto* horizontalLayout = new QHBoxLayout(form);
    horizontalLayout->setSpacing(10);
    horizontalLayout->setContentsMargins(12, 0, 0, 0);
    lblAvatar = make<QLabel>(form, "lblAvatar");
    lblAvatar->setFixedSize(52, 52);
    horizontalLayout->addWidget(lblAvatar);
    frameBottomBorder = make<QFrame>(form, "frameBottomBorder");
    frameBottomBorder->setMaximumHeight(80);
    horizontalLayout->addWidget(frameBottomBorder);
    auto* verticalLayout = new QVBoxLayout(frameBottomBorder);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 14, 8, 14);
    frame = make<QFrame>(frameBottomBorder, "frame");
    frame->setMaximumHeight(80);
    verticalLayout->addWidget(frame);
    // The grid keeps the time and the inviter's avatar in one column on the right, with the name
    // and the invitation text on the left.
    auto* gridLayout = new QGridLayout(frame);
    gridLayout->setVerticalSpacing(2);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    lblChatName = make<ElidedLabel>(frame, "lblChatName");
    lblChatName->setMinimumSize(20, 19);
    lblChatName->setFixedHeight(19);
    lblChatName->setWrapMode(QTextOption::WrapAnywhere);
    gridLayout->addWidget(lblChatName, 0, 0);
    lblTime = make<QLabel>(frame, "lblTime");
    lblTime->setFixedHeight(16);
    // The time takes no more width than its text needs, which leaves the rest to the name.
    lblTime->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    gridLayout->addWidget(lblTime, 0, 1);
    lblContents = make<HtmlElidedLabel>(frame, "lblContents");
    lblContents->setFixedHeight(40);
    lblContents->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gridLayout->addWidget(lblContents, 1, 0);
    lblInviterAvatar = make<QLabel>(frame, "lblInviterAvatar");
    lblInviterAvatar->setFixedSize(24, 24);
    gridLayout->addWidget(lblInviterAvatar, 1, 1, Qt::AlignRight);
}

ChatInvitationForm::ChatInvitationForm(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_ChatInvitationForm)
{
    m_ui->setupUi(this);
    m_ui->lblContents->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_ui->lblContents->setKeptCuts(KeptPreviews);
    setStyleSheet(invitationFormStyleSheet());
    setProperty("selected", false);
    setProperty("focused", false);
    setProperty("hover", false);
    m_ui->frameBottomBorder->setProperty("lastItem", false);
}

ChatInvitationForm::~ChatInvitationForm()
{
    delete m_ui;
}

void ChatInvitationForm::setChat(const ChatItem& chat)
{
    const ChatV2::Invitation invitation = chat.info().invitation();
    // The avatars are requested in the labels' fixed sizes, 52 and 24, so the labels need no
    // scaling. No conference badge is drawn in this form, and so no spare edge is needed.
    m_ui->lblAvatar->setPixmap(chat.avatar(m_ui->lblAvatar->size()));
    m_ui->lblChatName->setText(IsolatedName(chat.displayName()));
    m_ui->lblInviterAvatar->setPixmap(AvatarStorage::instance()->userAvatar(
        invitation.inviter.userName(), invitation.inviter.displayName(), m_ui->lblInviterAvatar->size()));
    // The inviter's name comes from another user: it is handed over as text.
    m_ui->lblContents->setRuns(withName(tr("%1 invites you to chat"), IsolatedName(invitation.inviter.displayName())));
    // An invitation without a valid date clears the time, which would otherwise remain from the
    // invitation shown before.
    m_ui->lblTime->setText(invitation.invited.isValid()
            ? Utils::DateToString(AppUtils::Date::ConvertToLocalTimeZone(invitation.invited), true, true)
            : QString());
}

void ChatInvitationForm::setStyleOption(bool lastItem, const QStyleOptionViewItem& option)
{
    const bool selected = option.state & QStyle::State_Selected;
    // Unlike ChatItemForm, this form compares no old values: the properties are set and the
    // widgets polished at every call.
    setProperty("selected", selected);
    setProperty("focused", bool(option.state & QStyle::State_HasFocus));
    setProperty("hover", bool(option.state & QStyle::State_MouseOver));
    m_ui->frameBottomBorder->setProperty("lastItem", lastItem);
    for (QWidget* widget :
        std::initializer_list<QWidget*> { this, m_ui->frameBottomBorder, m_ui->lblChatName, m_ui->lblTime }) {
        repolish(widget);
    }
    // Has to come after setChat, which sets the runs in their unselected colours: the inviter's
    // name in the main colour and the rest of the sentence in the alternative one.
    m_ui->lblContents->setRuns(recolour(m_ui->lblContents->runs(), selected));
}

// Needed for the style sheet's background, for the same reason as in ChatItemForm.
void ChatInvitationForm::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
