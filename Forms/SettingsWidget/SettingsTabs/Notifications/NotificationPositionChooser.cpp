/*
 * Draws a small fixed-size screen with a checkable button in each corner and keeps the chosen one
 * as a NotificationManager::Position. Code sets the choice through setPosition(), which is silent;
 * a click reaches onClicked() through the button group and ends in positionChange. Both paths keep
 * the checked button and m_position in step.
 */
#include "Forms/SettingsWidget/SettingsTabs/Notifications/NotificationPositionChooser.h"

#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QStyleOption>

NotificationPositionChooser::NotificationPositionChooser(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NotificationPositionChooser"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedSize(224, 132);
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame, 0, 0);
    auto* grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("gridLayout_2"));

    const ThemeManager* theme = ThemeManager::instance();
    // The hover and checked rules weigh the same, so the later one wins: a checked corner keeps
    // the Accent colour under the mouse.
    const QString style = QStringLiteral("QToolButton { border: 1px solid transparent;border-radius: 3px;"
                                         "background-color: %1;}QToolButton:hover {background-color: %2;}"
                                         "QToolButton:checked {background-color: %3;}")
                              .arg(theme->colorString(ColorName::FgLine), theme->colorString(ColorName::Accent50),
                                  theme->colorString(ColorName::Accent));
    m_group = new QButtonGroup(this);
    m_group->setObjectName(QStringLiteral("buttonGroup"));
    m_group->setExclusive(true);
    const auto corner = [&](const char* name, int row, int column) {
        auto* button = new QFontIconButton(frame);
        button->setObjectName(QLatin1String(name));
        button->setCheckable(true);
        button->setFixedSize(48, 24);
        button->setStyleSheet(style);
        grid->addWidget(button, row, column);
        m_group->addButton(button);
        return button;
    };
    m_topLeft = corner("bTL", 0, 0);
    m_topRight = corner("bTR", 0, 2);
    m_bottomLeft = corner("bBL", 2, 0);
    m_bottomRight = corner("bBR", 2, 2);
    // The buttons sit in rows and columns 0 and 2; the expanding spacers take the free width and
    // height between them and push them to the edges.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    // Matches the initial value of m_position, so button and field agree before the first
    // setPosition().
    m_bottomLeft->setChecked(true);
    connect(m_group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
        &NotificationPositionChooser::onClicked);
}

void NotificationPositionChooser::setPosition(NotificationManager::Position position)
{
    QFontIconButton* button = nullptr;
    switch (position) {
    case NotificationManager::TopRight:
        button = m_topRight;
        break;
    case NotificationManager::TopLeft:
        button = m_topLeft;
        break;
    case NotificationManager::BottomRight:
        button = m_bottomRight;
        break;
    case NotificationManager::BottomLeft:
        button = m_bottomLeft;
        break;
    }
    // A number from the settings can be cast to a Position that no case names; field and button
    // then stay as they were.
    if (!button)
        return;
    m_position = position;
    // The exclusive group unchecks the previous corner. setChecked() does not raise buttonClicked,
    // so no positionChange goes out.
    button->setChecked(true);
}

void NotificationPositionChooser::onClicked(QAbstractButton* button)
{
    if (button == m_topRight)
        m_position = NotificationManager::TopRight;
    else if (button == m_topLeft)
        m_position = NotificationManager::TopLeft;
    else if (button == m_bottomRight)
        m_position = NotificationManager::BottomRight;
    else if (button == m_bottomLeft)
        m_position = NotificationManager::BottomLeft;
    // Also sent when the corner already chosen is clicked again.
    Q_EMIT positionChange(m_position);
}

void NotificationPositionChooser::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    // A QWidget subclass does not paint its style sheet background by itself; drawing PE_Widget
    // does that.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
