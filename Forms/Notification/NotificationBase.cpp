/*
 * Implements a single notification card: its form, its display time and its reaction to the
 * pointer. The timer's interval and m_duration work together: m_duration holds the time the card
 * is entitled to, or nothing for a card that stays, while an interval of 0 marks a card that is
 * paused or finished. Both the timer and finishNotification() end in onTimeout(), which closes the
 * card and emits finished(), so an owner needs to listen to that one signal to remove it.
 */
#include "Forms/Notification/NotificationBase.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Utils/Gui/PixmapManipulation.h"

#include <QtCore/QDebug>
#include <QtCore/QThread>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

NotificationBase::NotificationBase(const QString& title, const QString& text, QWidget* parent)
    : QWidget(parent)
{
    // The labels are created here, so this has to run before the title and text are set.
    buildForm();
    setTitle(title);
    setText(text);
    m_timer.setSingleShot(true);
    // 10 s become 10000 ms, matching the initial value of m_duration; the timer starts when the
    // card is displayed.
    m_timer.setInterval(DefaultDurationSeconds * 1000);
    connect(&m_timer, &QTimer::timeout, this, &NotificationBase::onTimeout);
}

NotificationBase::NotificationBase(QWidget* parent)
    : NotificationBase(QString(), QString(), parent)
{
}

NotificationBase::~NotificationBase()
{
    qDebug() << "Notification card destroyed" << this << QThread::currentThread();
    m_timer.stop();
}

void NotificationBase::buildForm()
{
    setObjectName(QStringLiteral("NotificationBase"));
    setWindowTitle(tr("Form"));
    setAttribute(Qt::WA_Hover);
    setFixedSize(340, 66);

    auto* horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(12);
    horizontalLayout->setContentsMargins(12, 0, 0, 0);

    m_imgLbl = new QLabel(this);
    m_imgLbl->setObjectName(QStringLiteral("imgLbl"));
    m_imgLbl->setFixedSize(32, 32);
    m_imgLbl->setAlignment(Qt::AlignVCenter);
    // Hidden until setPixmap() gets a picture; a layout gives hidden widgets no room, so the texts
    // start at the left margin.
    m_imgLbl->setVisible(false);
    horizontalLayout->addWidget(m_imgLbl, 0, Qt::AlignVCenter);

    auto* verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(2);
    verticalLayout->setContentsMargins(0, 8, 4, 8);
    // Together with the same expanding spacer below the text, this keeps the two labels centred
    // vertically.
    verticalLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_titleLbl = new ElidedLabel(this);
    m_titleLbl->setObjectName(QStringLiteral("titleLbl"));
    m_titleLbl->setFixedHeight(18);
    m_titleLbl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_titleLbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLbl->setLineLimiter(1);
    // Subjects, names and chat text come from other people: never read as markup.
    m_titleLbl->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(m_titleLbl);
    m_textLbl = new ElidedLabel(this);
    m_textLbl->setObjectName(QStringLiteral("textLbl"));
    m_textLbl->setMinimumHeight(35);
    m_textLbl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_textLbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textLbl->setLineLimiter(2);
    m_textLbl->setTextFormat(Qt::PlainText);
    m_textLbl->setWordWrap(true);
    m_textLbl->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    verticalLayout->addWidget(m_textLbl);
    verticalLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addLayout(verticalLayout);

    auto* buttons = new QVBoxLayout();
    buttons->setObjectName(QStringLiteral("verticalLayout_2"));
    buttons->setSpacing(0);
    m_btnTop = new QToolButton(this);
    m_btnTop->setObjectName(QStringLiteral("btnTop"));
    m_btnBottom = new QToolButton(this);
    m_btnBottom->setObjectName(QStringLiteral("btnBottom"));
    for (QToolButton* button : { m_btnTop, m_btnBottom }) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
        button->setMinimumWidth(88);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Whoever uses a button has to show it; until then the texts have its width as well.
        button->setVisible(false);
        buttons->addWidget(button, 0, Qt::AlignRight);
    }
    horizontalLayout->addLayout(buttons);
}

void NotificationBase::setTitle(const QString& title)
{
    m_titleLbl->setText(title);
}

void NotificationBase::setText(const QString& text)
{
    m_textLbl->setText(text);
}

void NotificationBase::showWholeText()
{
    // A limit of -1 lifts the two-line limit set in buildForm().
    m_textLbl->setLineLimiter(-1);
    m_textLbl->setAdaptiveHeight(true);
    m_textLbl->update();
}

QString NotificationBase::title() const
{
    return m_titleLbl->text();
}

QString NotificationBase::text() const
{
    return m_textLbl->text();
}

void NotificationBase::setPixmap(const QPixmap& pixmap)
{
    // A null picture hides the label, so that a picture set earlier does not stay on the card.
    if (pixmap.isNull()) {
        m_imgLbl->setVisible(false);
        qWarning().noquote() << QStringLiteral("Input argument 'pixmap' is null!");
        return;
    }
    m_imgLbl->setVisible(true);
    m_imgLbl->setPixmap(PixmapManipulation::Scale(pixmap, m_imgLbl->size()));
}

void NotificationBase::displayWithDefaultTimer()
{
    // Runs with whatever interval the timer has now, and leaves m_duration as it is.
    m_timer.start();
    show();
}

void NotificationBase::displayNotification(std::optional<int> seconds)
{
    // Remembered for the hover handling, which needs the full time again on leaving. With 5 the
    // timer runs 5000 ms; without a value it is stopped and the card stays until finished.
    m_duration = seconds;
    if (seconds) {
        m_timer.setInterval(*seconds * 1000);
        m_timer.start();
    } else {
        m_timer.stop();
    }
    show();
}

void NotificationBase::displayPermanently()
{
    displayNotification(std::nullopt);
}

void NotificationBase::resetTimer()
{
    // Interval 0 means the pointer rests on the card; starting the timer then would fire it at
    // once. A card without a duration has nothing to restart.
    if (m_duration && m_timer.interval() != 0) {
        m_timer.start();
    }
}

void NotificationBase::finishNotification()
{
    m_timer.stop();
    // Clearing the interval and the duration keeps a later resetTimer() or leaveEvent() from
    // starting the timer of a finished card.
    m_timer.setInterval(0);
    m_duration.reset();
    // Called directly, so finished() has been emitted by the time this method returns.
    onTimeout();
}

void NotificationBase::onTimeout()
{
    close();
    Q_EMIT finished();
}

void NotificationBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_acceptClicks) {
        Q_EMIT clicked();
        // The base handler is left out because it would ignore the event and pass the click on to
        // the parent widget.
        return;
    }
    QWidget::mousePressEvent(event);
}

void NotificationBase::enterEvent(QEvent* event)
{
    // Cards without a duration have no countdown to pause.
    if (m_duration) {
        m_timer.stop();
        m_timer.setInterval(0);
    }
    QWidget::enterEvent(event);
}

void NotificationBase::leaveEvent(QEvent* event)
{
    if (m_duration) {
        // The card gets its whole time again, not the remainder: if the pointer came after 7 of 10
        // s, the card still stays 10 s after it leaves.
        m_timer.setInterval(*m_duration * 1000);
        m_timer.start();
    }
    QWidget::leaveEvent(event);
}

void NotificationBase::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    // A QWidget subclass has to draw this primitive itself for a style sheet's background and
    // border to appear.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void NotificationBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Form"));
        m_imgLbl->clear();
    }
    QWidget::changeEvent(event);
}
