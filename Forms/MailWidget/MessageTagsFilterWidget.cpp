/*
 * Shows the tags from the current agent's mail settings as toggle chips in a fold-out area and
 * reports the chosen set through selected(). The set lives in _selection, and it is the clicked()
 * signal of the chips that fills it, both on a press and when setMessageTags restores chips after
 * a rebuild. A rebuild follows a change of agent or of its tag lists. While the area is folded, a
 * short picture and a count beside the button stand in for the chips.
 */
#include "Forms/MailWidget/MessageTagsFilterWidget.h"

#include <QtCore/QEvent>

#include "Forms/MailWidget/MessageTagLabel.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"
#include "Utils/Gui/MessageTagPixmap.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>

using Kestrune::Mail::MailSettings;
using Kestrune::Mail::MessageTag;

class Ui_MessageTagsFilterWidget
{
public:
    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout;
    QFontIconButton* toolButtonTags;
    QLabel* labelTags;
    QLabel* labelNum;
    QWidget* messageTagsView;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("MessageTagsFilterWidget"));
        form->setWindowTitle(QStringLiteral("Form"));
        form->resize(375, 128);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 6, 0, 8);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(4);
        // Only the right margin is replaced, by the same 20 pixels that the chip layout uses; the
        // others stay as the style gives them.
        const QMargins margins = horizontalLayout->contentsMargins();
        horizontalLayout->setContentsMargins(margins.left(), margins.top(), 20, margins.bottom());
        toolButtonTags = new QFontIconButton(form);
        toolButtonTags->setObjectName(QStringLiteral("toolButtonTags"));
        toolButtonTags->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The checked state is the fold state: checked means that the chips are visible.
        toolButtonTags->setCheckable(true);
        toolButtonTags->setFixedHeight(18);
        toolButtonTags->setIconSize(QSize(16, 16));
        horizontalLayout->addWidget(toolButtonTags);
        labelTags = new QLabel(form);
        labelTags->setObjectName(QStringLiteral("labelTags"));
        labelTags->setFixedHeight(18);
        horizontalLayout->addWidget(labelTags);
        labelNum = new QLabel(form);
        labelNum->setObjectName(QStringLiteral("labelNum"));
        labelNum->setFixedHeight(18);
        labelNum->setTextFormat(Qt::PlainText);
        horizontalLayout->addWidget(labelNum);
        horizontalLayout->addStretch();
        verticalLayout->addLayout(horizontalLayout);
        messageTagsView = new QWidget(form);
        messageTagsView->setObjectName(QStringLiteral("messageTagsView"));
        verticalLayout->addWidget(messageTagsView);
        retranslateUi(form);
    }

    void retranslateUi(QWidget* /*form*/)
    {
        toolButtonTags->setText(QCoreApplication::translate("MessageTagsFilterWidget", "Tags"));
    }
};

MessageTagsFilterWidget::MessageTagsFilterWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_MessageTagsFilterWidget)
    , _theme(ThemeManager::instance())
{
    ui->setupUi(this);
    _layout = new FlowLayout(ui->messageTagsView, 0, 4, 4);
    _layout->setContentsMargins(28, 8, 20, 12);
    // The signal connected below reports later changes only, so the present agent is handled by a
    // direct call. It fills _layout, which must therefore exist by now.
    onAgentChanged(AgentManager::instance()->getCurrentAgentPeer());
    connect(
        AgentManager::instance(), &AgentManager::currentAgentChanged, this, &MessageTagsFilterWidget::onAgentChanged);
    const QColor iconColor = _theme->color(ColorName::TxtAlt);
    ui->toolButtonTags->setIcon(LibFontAwesome::Glyph(0xF0DA), iconColor, LibFontAwesome::Style::Solid);
    ui->toolButtonTags->setCheckedIcon(LibFontAwesome::Glyph(0xF0D7), iconColor, LibFontAwesome::Style::Solid);
    ui->messageTagsView->setVisible(ui->toolButtonTags->isChecked());
    ui->labelTags->hide();
    ui->labelNum->hide();
    connect(ui->toolButtonTags, &QToolButton::clicked, this, &MessageTagsFilterWidget::onButtonClicked);
}

MessageTagsFilterWidget::~MessageTagsFilterWidget()
{
    // Cut before ui is freed, since a change of settings would rebuild the chips, and their slot
    // uses ui.
    for (const QMetaObject::Connection& connection : qAsConst(_connections))
        disconnect(connection);
    delete ui;
}

void MessageTagsFilterWidget::changeEvent(QEvent* event)
{
    // Only the button text is renewed here; the chips refresh their titles in their own
    // changeEvent.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void MessageTagsFilterWidget::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

namespace {
// An empty pointer covers both a missing agent and a missing mail manager, so callers have a
// single test to make.
QSharedPointer<MailSettings> currentSettings()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return {};
    MailManager* manager = MailManager::of(agent);
    if (!manager)
        return {};
    return manager->getSettings();
}
} // namespace

void MessageTagsFilterWidget::setMessageTags()
{
    // Copied because _selection is cleared and refilled below. If A and C were chosen and the new
    // list is B and C, only C is selected again, and A drops out of the set.
    const QVector<MessageTag> previous = _selection;
    // takeAt hands the item over to the caller, and deleting an item does not delete its widget,
    // so both are deleted here.
    while (QLayoutItem* item = _layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _selection.clear();
    const QSharedPointer<MailSettings> settings = currentSettings();
    if (!settings)
        return;
    for (const MessageTag& tag : settings->allMessageTags()) {
        auto* chip = new MessageTagLabel(tag, this);
        // Must come before setClicked, whose signal is what puts a restored tag back into
        // _selection. With two restored tags selected() goes out twice, first with one tag and
        // then with both.
        connect(chip, &MessageTagLabel::clicked, this, &MessageTagsFilterWidget::onMessageTagLabelClicked);
        chip->setClicked(previous.contains(tag));
        _layout->addWidget(chip);
    }
}

void MessageTagsFilterWidget::onAgentChanged(const QString& /*peer*/)
{
    // Without this, tag changes in the former agent's settings would go on rebuilding the chips.
    for (const QMetaObject::Connection& connection : qAsConst(_connections))
        disconnect(connection);
    _connections.clear();
    const QSharedPointer<MailSettings> settings = currentSettings();
    if (!settings)
        return;
    setMessageTags();
    _connections << connect(
        settings.data(), &MailSettings::customMessageTagsChanged, this, &MessageTagsFilterWidget::onMessageTagsChanged);
    _connections << connect(settings.data(), &MailSettings::defaultMessageTagsChanged, this,
        &MessageTagsFilterWidget::onMessageTagsChanged);
}

void MessageTagsFilterWidget::onMessageTagsChanged()
{
    setMessageTags();
}

void MessageTagsFilterWidget::onMessageTagLabelClicked()
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot does
    // nothing.
    auto* chip = qobject_cast<MessageTagLabel*>(sender());
    if (!chip)
        return;
    const MessageTag tag = chip->messageTag();
    // Membership is flipped without asking the chip for its state, so the two must stay in step.
    // That is why setMessageTags empties _selection before it restores any chip.
    const int index = _selection.indexOf(tag);
    if (index >= 0)
        _selection.remove(index);
    else
        _selection.append(tag);
    Q_EMIT selected(_selection);

    AppUtils::Image::MessageTagPixmap summary;
    summary.setBackground(_theme->color(ColorName::BgMedium));
    const QPixmap picture = summary.pixmapShort(_selection);
    // The count is what exceeds the limit: two tags more than MaxTagsCount give "+2".
    // onButtonClicked uses the same comparison to decide whether the label is shown.
    if (_selection.size() > AppUtils::Image::MessageTagPixmap::MaxTagsCount)
        ui->labelNum->setText(
            QStringLiteral("+%1").arg(_selection.size() - AppUtils::Image::MessageTagPixmap::MaxTagsCount));
    if (picture.isNull())
        ui->labelTags->hide();
    else
        ui->labelTags->setPixmap(picture);
}

void MessageTagsFilterWidget::onButtonClicked()
{
    // A checkable button has already switched its state when clicked arrives, so this is the new
    // one.
    const bool unfolded = ui->toolButtonTags->isChecked();
    ui->messageTagsView->setVisible(unfolded);
    if (_selection.isEmpty()) {
        ui->labelTags->hide();
        ui->labelNum->hide();
        return;
    }
    // The summary and the chips take turns: folding with a selection shows the picture, and
    // unfolding hides it again.
    ui->labelTags->setVisible(!unfolded);
    ui->labelNum->setVisible(!unfolded && _selection.size() > AppUtils::Image::MessageTagPixmap::MaxTagsCount);
}
