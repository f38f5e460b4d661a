/*
 * Draws the list of calls: a row form with avatar, name, time and hold mark, the delegate that
 * fills it from the model, and the popup that holds the list. Data goes one way, from the model's
 * roles through setDataIntoWidget() into the form's setters, and setStyleOption() has to come
 * last, as it reads the hold state set before it. The popup doesn't follow its model:
 * resizeByContent() has to be called when the rows change.
 */
#include "CallsGui/Window/CallListWidgets.h"

#include "CallsGui/Sessions/CallItemModel.h"
#include "CallsGui/Window/CallerCaption.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ThemeManager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// Filled by setStyleOption(): %1 row background, %2 border, %3 text of both labels, %4 status
// pill. The # names have to match the object names set in CallItemForm. The radius of 10 is half
// the pill's height of 20, which makes its ends round.
const QString StyleForm = QStringLiteral(
    "CallItemForm { background-color: %1; border: 1px solid %2; border-top: none; border-left: none; "
    "border-bottom: none; }\n"
    "QLabel#lblName { font-family: \"Open Sans\"; font-style: normal; font-weight: 700; font-size: 13px; color: %3; }\n"
    "QLabel#lblCallTime { font-family: \"Open Sans\"; font-style: normal; font-weight: 700; font-size: 11px; "
    "color: %3; }\n"
    "QFrame#frameStatus { background-color: %4; border-radius: 10px; }");

// A plain QWidget subclass doesn't draw its style sheet's background or border by itself, so a
// paintEvent() has to ask the style for it; without this the CallItemForm rule above would have no
// effect.
void paintStyled(QWidget* widget)
{
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

} // namespace

// Whole seconds only, with hours shown from 3600 s on and not padded: 65000 ms gives "01:05",
// 3725000 ms gives "1:02:05". A negative time gives an empty text, which setDataIntoWidget() uses
// for a row without a time.
QString callTimeText(qint64 elapsedMs)
{
    if (elapsedMs < 0)
        return QString();
    const qint64 seconds = elapsedMs / 1000;
    const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                          .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                                          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return seconds >= 3600 ? QStringLiteral("%1:%2").arg(seconds / 3600).arg(minutesAndSeconds) : minutesAndSeconds;
}

CallItemForm::CallItemForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CallItemForm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(200, 40);
    setMinimumSize(200, 40);
    setMaximumSize(204, 40);
    // Overrides the width limits above, so the row is 200 by 40.
    setFixedWidth(200);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(8, 8, 8, 8);
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(QStringLiteral("lblAvatar"));
    m_avatar->setFixedSize(24, 24);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblName"));
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Otherwise the label would guess the format, and a name with tags in it would be shown as
    // rich text.
    m_name->setTextFormat(Qt::PlainText);
    m_status = new QFrame(this);
    m_status->setObjectName(QStringLiteral("frameStatus"));
    m_status->setFixedSize(60, 20);
    m_status->setFrameShape(QFrame::NoFrame);
    auto* statusLayout = new QHBoxLayout(m_status);
    statusLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    statusLayout->setSpacing(0);
    statusLayout->setContentsMargins(4, 0, 0, 0);
    m_time = new QLabel(m_status);
    m_time->setObjectName(QStringLiteral("lblCallTime"));
    m_time->setFixedSize(30, 14);
    m_holdLabel = new QFontIconLabel(m_status);
    m_holdLabel->setObjectName(QStringLiteral("lblHoldStatus"));
    m_holdLabel->setFixedSize(14, 14);
    m_holdLabel->setAlignment(Qt::AlignCenter);
    statusLayout->addWidget(m_time);
    statusLayout->addWidget(m_holdLabel);
    layout->addWidget(m_avatar);
    // The name takes what the fixed parts leave: 200 less 16 of margins, 24 of avatar, 60 of pill
    // and 8 of spacing is 92 pixels.
    layout->addWidget(m_name, 1);
    layout->addWidget(m_status);
    setHoldStatus(false);
}

void CallItemForm::setPeer(const QSharedPointer<Peer>& peer)
{
    m_name->setText(Calls::callerCaption(peer));
    m_avatar->setPixmap(peer ? AvatarStorage::instance()->avatarOf(peer, m_avatar->size()) : QPixmap());
}

void CallItemForm::setCallTime(qint64 elapsedMs)
{
    const QString text = callTimeText(elapsedMs);
    // An hour and more needs the pill's whole width.
    m_time->setFixedWidth(text.size() > 5 ? 44 : 30);
    m_time->setText(text);
}

// Changes the icon only; the pill's colour follows at the next setStyleOption().
void CallItemForm::setHoldStatus(bool hold)
{
    m_hold = hold;
    m_holdLabel->setIcon(static_cast<LibFontAwesome::Glyph>(hold ? 0xF04C : 0xF2A0),
        ThemeManager::instance()->color(ColorName::FgSelected), LibFontAwesome::Style::Solid);
}

void CallItemForm::setStyleOption(const QStyleOptionViewItem& option)
{
    ThemeManager* theme = ThemeManager::instance();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    setStyleSheet(StyleForm.arg(theme->colorString(selected ? ColorName::BgCall : ColorName::BgFill, false),
        theme->colorString(ColorName::FgSelected20, false), theme->colorString(ColorName::FgSelected, false),
        theme->colorString(m_hold ? ColorName::FgSelected10 : ColorName::Accent, false)));
}

void CallItemForm::paintEvent(QPaintEvent*)
{
    paintStyled(this);
}

CallItemDelegate::CallItemDelegate(QWidget* parent)
    : WidgetItemDelegate(parent)
{
    setAllwaysOneWidget(true);
    setHorizontalSizeHint(true);
}

QWidget* CallItemDelegate::createWidget(const QModelIndex&) const
{
    return new CallItemForm;
}

void CallItemDelegate::setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    auto* row = qobject_cast<CallItemForm*>(delegateWidget(index));
    if (!row)
        return;
    row->setPeer(index.data(CallItemModel::PeerRole).value<QSharedPointer<Peer>>());
    const QVariant elapsed = index.data(CallItemModel::ElapsedMsRole);
    // A missing time becomes -1 and shows nothing; toLongLong() of an invalid value is 0 and would
    // show "00:00".
    row->setCallTime(elapsed.isValid() ? elapsed.toLongLong() : -1);
    row->setHoldStatus(index.data(CallItemModel::HoldRole).toBool());
    row->setStyleOption(option);
}

CallAdditionalTabs::CallAdditionalTabs(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CallAdditionalTabs"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("listView"));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_list);
    // The popup filters its own events, so eventFilter() sees Escape before the popup's own key
    // handling.
    installEventFilter(this);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setFixedWidth(200);
}

void CallAdditionalTabs::resizeByContent()
{
    const int rows = m_list->model() ? m_list->model()->rowCount() : 0;
    const int rowHeight = rows > 0 ? m_list->sizeHintForRow(0) : 0;
    // At most ten rows are shown, each taken to be as high as the first, and the list scrolls the
    // rest: with rows of 40, 3 rows give 120 and 15 give 400. No model or no rows gives 0.
    const int height = qMin(rows, 10) * rowHeight;
    m_list->setFixedHeight(height);
    setFixedHeight(height);
}

bool CallAdditionalTabs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CallAdditionalTabs::showEvent(QShowEvent* event)
{
    // A choice made the last time is not shown again.
    m_list->clearSelection();
    QWidget::showEvent(event);
}

void CallAdditionalTabs::paintEvent(QPaintEvent*)
{
    paintStyled(this);
}
