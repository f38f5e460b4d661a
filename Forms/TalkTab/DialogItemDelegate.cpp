/*
 * Fills a form widget with the data of a dialog and styles it to stand for a row of the list.
 * createWidget supplies the form; setDataIntoWidget reads the DialogItem from the model index,
 * pushes title, counter, preview, time and avatar through the form's setters and ends with the
 * selection colours. Because the form carries its state from one row to the next, the optional
 * marks are switched off explicitly when a row does without them. The static helpers build the
 * preview and time texts from their arguments alone.
 */
#include "Forms/TalkTab/DialogItemDelegate.h"

#include "Forms/TalkTab/TalkPresence.h"

#include "Chat/DialogItem.h"
#include "Chat/DialogListModel.h"
#include "Chat/Multichat.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Types/Contacts/RosterPeer.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

constexpr LibFontAwesome::Glyph ConnectionGlyph = LibFontAwesome::Glyph(0xF090);

// %1 is the row's background, %2 the line below it, %3 the title colour and %4 that of subtitle
// and time. The selectors match by object name, so a name changed in the constructor but not here
// loses its style without an error.
const QString RowTemplate = QStringLiteral(
    "QWidget#DialogItemDelegateForm { background-color: %1; border-bottom: 1px solid %2; }\n"
    "       QLabel#lblTitle { color: %3; font-weight: 500; font-size: 14px; }\n"
    "       QLabel#lblSubtitle, QLabel#lblDateTime { color: %4; font-family: \"Open Sans\"; font-size: 12px; }");
const QString CounterTemplate = QStringLiteral("QLabel { background-color: %1; border-radius: 8px; color: %2; "
                                               "font-size: 10px; font-weight: 500; padding: 0px 4px; }");

QString colour(ColorName name)
{
    return ThemeManager::instance()->colorString(name, false);
}

bool selected(const QStyleOptionViewItem& option)
{
    return option.state.testFlag(QStyle::State_Selected);
}

} // namespace

DialogItemDelegateForm::DialogItemDelegateForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DialogItemDelegateForm"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute and
    // paintEvent() let the colour and bottom line of RowTemplate appear.
    setAttribute(Qt::WA_StyledBackground);
    setMinimumSize(260, 80);
    setMaximumHeight(80);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(0);
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(QStringLiteral("lblAvatar"));
    m_avatar->setFixedSize(52, 52);
    grid->addWidget(m_avatar, 0, 1);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("frame"));
    auto* column = new QVBoxLayout(frame);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QWidget(frame);
    titleRow->setObjectName(QStringLiteral("frameTitle"));
    titleRow->setFixedHeight(20);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setSpacing(4);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_title = new ElidedLabel(titleRow);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setMinimumWidth(60);
    m_title->setFixedHeight(20);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_title->setLineLimiter(1);
    m_connection = new QFontIconLabel(titleRow);
    m_connection->setObjectName(QStringLiteral("lblConnection"));
    m_connection->setMaximumSize(16, 16);
    m_dateTime = new QLabel(titleRow);
    m_dateTime->setObjectName(QStringLiteral("lblDateTime"));
    m_dateTime->setFixedHeight(16);
    titleLayout->addWidget(m_title);
    titleLayout->addWidget(m_connection);
    titleLayout->addWidget(m_dateTime);

    auto* subtitleRow = new QWidget(frame);
    subtitleRow->setObjectName(QStringLiteral("frameSubtitle"));
    subtitleRow->setFixedHeight(40);
    auto* subtitleLayout = new QHBoxLayout(subtitleRow);
    subtitleLayout->setSpacing(5);
    subtitleLayout->setContentsMargins(0, 0, 0, 0);
    auto* extColumn = new QVBoxLayout;
    extColumn->setSpacing(0);
    m_fileExt = new QFontIconLabel(subtitleRow);
    m_fileExt->setObjectName(QStringLiteral("lblFileExt"));
    m_fileExt->setMaximumSize(16, 16);
    extColumn->addWidget(m_fileExt);
    // The stretch keeps the 16-pixel glyph at the top of the 40-pixel row, beside the first of the
    // two subtitle lines.
    extColumn->addStretch();
    m_subtitle = new ElidedLabel(subtitleRow);
    m_subtitle->setObjectName(QStringLiteral("lblSubtitle"));
    m_subtitle->setFixedHeight(40);
    m_subtitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_subtitle->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_subtitle->setLineLimiter(2);
    m_counter = new QLabel(subtitleRow);
    m_counter->setObjectName(QStringLiteral("lblCounter"));
    m_counter->setFixedHeight(16);
    subtitleLayout->addLayout(extColumn);
    subtitleLayout->addWidget(m_subtitle);
    subtitleLayout->addWidget(m_counter);
    column->addWidget(titleRow);
    column->addWidget(subtitleRow);
    grid->addWidget(frame, 0, 2);

    // A fresh form shows none of the optional marks; setCounter, setStyleOption and
    // setFileExtensionVisible turn them on as a row needs them.
    m_counter->hide();
    m_connection->hide();
    m_fileExt->hide();
    m_connection->setIcon(ConnectionGlyph);
}

void DialogItemDelegateForm::setTitle(const QString& title)
{
    // Kept so that title() returns the string as it was set, however the label shortens it for
    // display.
    m_titleText = title;
    m_title->setText(title);
}

void DialogItemDelegateForm::setSubtitle(const QString& subtitle)
{
    m_subtitleText = subtitle;
    m_subtitle->setText(subtitle);
}

void DialogItemDelegateForm::setTime(const QString& time)
{
    m_dateTime->setText(time);
}

void DialogItemDelegateForm::setCounter(unsigned int n)
{
    m_counter->setVisible(n != 0);
    m_counter->setText(n < 100 ? QString::number(n) : QStringLiteral("99+"));
}

void DialogItemDelegateForm::setFileExtensionVisible(bool visible)
{
    m_fileExt->setVisible(visible);
}

void DialogItemDelegateForm::setFileExtensionIcon(
    const QStyleOptionViewItem& option, LibFontAwesome::Glyph glyph, const QColor& color)
{
    // On a selected row the glyph's own colour gives way to the selection's text colour, since it
    // then stands on the accent background.
    m_fileExt->setIcon(glyph, selected(option) ? ThemeManager::instance()->color(ColorName::FgSelected) : color,
        LibFontAwesome::Style::Solid);
}

void DialogItemDelegateForm::setAvatar(QPixmap pixmap, int status)
{
    // The mark is drawn first and scaled with the picture, so it keeps its proportion to the
    // avatar. setDataIntoWidget passes -1 as status when it has no presence to show.
    QPixmap withStatus = AppUtils::Image::drawStatusOverAvatar(std::move(pixmap), status);
    m_avatar->setPixmap(PixmapManipulation::Scale(withStatus, m_avatar->size()));
}

void DialogItemDelegateForm::setStyleOption(const QStyleOptionViewItem& option, bool inactive)
{
    const bool isSelected = selected(option);
    setStyleSheet(RowTemplate.arg(isSelected ? colour(ColorName::Accent) : QStringLiteral("transparent"),
        colour(ColorName::FgLine), colour(isSelected ? ColorName::FgSelected : ColorName::TxtMain),
        colour(isSelected ? ColorName::FgSelected75 : ColorName::TxtAltSecondary)));
    // Selection outranks inactive here: a selected row of an unjoined room gets the inverted
    // counter, not the dimmed one, yet still shows the connection glyph, whose visibility depends
    // on inactive alone.
    if (isSelected) {
        m_counter->setStyleSheet(CounterTemplate.arg(colour(ColorName::FgSelected), colour(ColorName::Accent)));
    } else if (inactive) {
        m_counter->setStyleSheet(CounterTemplate.arg(colour(ColorName::TxtAlt20), colour(ColorName::FgSelected)));
    } else {
        m_counter->setStyleSheet(
            CounterTemplate.arg(colour(ColorName::TxtAltSecondary), colour(ColorName::FgSelected)));
    }
    m_connection->setIcon(ConnectionGlyph,
        ThemeManager::instance()->color(isSelected ? ColorName::FgSelected : ColorName::TxtAltTretiary),
        LibFontAwesome::Style::Regular);
    m_connection->setVisible(inactive);
}

QString DialogItemDelegateForm::title() const
{
    return m_titleText;
}

QString DialogItemDelegateForm::subtitle() const
{
    return m_subtitleText;
}

QString DialogItemDelegateForm::time() const
{
    return m_dateTime->text();
}

void DialogItemDelegateForm::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

DialogItemDelegate::DialogItemDelegate(QObject* parent)
    : WidgetItemDelegate(parent)
{
    setAllwaysOneWidget(true);
}

QWidget* DialogItemDelegate::createWidget(const QModelIndex& index) const
{
    // An index without an internal pointer gets no form; setDataIntoWidget returns early when its
    // form is null.
    if (!index.internalPointer()) {
        return nullptr;
    }
    return new DialogItemDelegateForm(nullptr);
}

QString DialogItemDelegate::roomSubtitle(bool fromMe, const QString& sender, const QString& preview)
{
    if (fromMe) {
        return QObject::tr("You: ") + preview;
    }
    // Only the first word counts: "Maximiliana Roe" has 11 characters there and gives
    // "Maximilian..: hi", while "Ann Roe" gives "Ann: hi".
    QString shortName = sender.section(QLatin1Char(' '), 0, 0);
    if (shortName.size() > 10) {
        return shortName.left(10) + QStringLiteral("..: ") + preview;
    }
    return shortName + QStringLiteral(": ") + preview;
}

QString DialogItemDelegate::timeText(const QDateTime& time, const QDate& today)
{
    // The comparison holds only when both dates belong to the same zone, so setDataIntoWidget
    // converts the message's time to local time first. A message of five past nine reads "09:05"
    // that day and as a date from the next day on.
    return time.date() == today ? time.toString(QStringLiteral("HH:mm")) : time.toString(QStringLiteral("dd.MM.yy"));
}

void DialogItemDelegate::setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid()) {
        return;
    }
    auto* form = qobject_cast<DialogItemDelegateForm*>(delegateWidget(index));
    auto* item = index.data(DialogListModel::DialogItemRole).value<DialogItem*>();
    if (!form || !item || !item->dialog()) {
        return;
    }
    const QSharedPointer<Kestrune::Messenger::Dialog> dialog = item->dialog();
    // Null for a dialog that is not a room; this decides both the prefix of the preview and how
    // inactive is worked out further down.
    const auto room = qSharedPointerDynamicCast<Kestrune::Messenger::Multichat>(dialog);
    form->setTitle(item->displayName());
    form->setCounter(dialog->unreadMessages());
    const auto last = dialog->getLastNote();
    // A dialog without messages gets placeholders, and the file glyph is switched off because the
    // form may still show that of the row filled before.
    if (!last) {
        form->setTime(QStringLiteral("--:--"));
        form->setSubtitle(QStringLiteral(" -- "));
        form->setFileExtensionVisible(false);
    } else {
        // The first member tells whether the file glyph is shown; the second is the preview text.
        const QPair<bool, QString> preview = item->lastNoteResult();
        if (room) {
            form->setSubtitle(roomSubtitle(last->getFromMe(), last->getSender(), preview.second));
        } else {
            form->setSubtitle(last->getFromMe() ? QObject::tr("You: ") + preview.second : preview.second);
        }
        if (preview.first) {
            // The glyph is looked up from the bare preview, without the "You: " or sender prefix
            // that the subtitle has by now.
            const auto glyph = AppUtils::Image::extensionToCodeColor(preview.second);
            form->setFileExtensionVisible(true);
            form->setFileExtensionIcon(option, glyph.first, glyph.second);
        } else {
            form->setFileExtensionVisible(false);
        }
        const QDateTime time = last->getDateTime();
        if (time.isValid()) {
            form->setTime(timeText(time.toLocalTime(), QDateTime::currentDateTime().date()));
        }
    }
    const QVariant avatar = index.data(DialogListModel::AvatarRole);
    const QPixmap pixmap = avatar.canConvert<QPixmap>() ? avatar.value<QPixmap>() : QPixmap();
    // The value also stays -1 for a peer that is not a RosterPeer.
    int presence = -1;
    // No presence mark while the client cannot know the presence.
    const auto roster = qSharedPointerDynamicCast<RosterPeer>(item->peer());
    if (roster && TalkPresence::known()) {
        presence = int(roster->getStatus());
    }
    form->setAvatar(pixmap, presence);
    bool inactive = false;
    // A dialog of unknown type is inactive whether or not it is a room. A room is inactive in
    // every state but Connected, so one still on its way to being joined counts too; other dialogs
    // stay active.
    if (dialog->getType() == ChatType::Unknown) {
        inactive = true;
    } else if (room) {
        inactive = room->isConnected() != Kestrune::Messenger::ConnectionState::Connected;
    }
    form->setStyleOption(option, inactive);
}

bool DialogItemDelegate::editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&)
{
    // The delegate handles no input itself; false leaves the event to the view.
    return false;
}
