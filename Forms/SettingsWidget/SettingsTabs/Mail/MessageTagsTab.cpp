/*
 * Lists an account's message tags as rows in a scroll area and writes the custom ones back on
 * save. Loading throws the rows away and builds new ones from the current agent's mail settings,
 * default tags before custom ones. Appending and removing change only the page: removed tags
 * gather in m_removed, and the settings see nothing until saveSettings(). The rows in the layout
 * are the record of the current tags, so both saving and choosing a new name walk the layout.
 */
#include "Forms/SettingsWidget/SettingsTabs/Mail/MessageTagsTab.h"

#include "Forms/UtilityClasses/AppButton.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"

#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Mail::MessageTag;

namespace {

// Looks the settings up anew on each call, so load and save follow whichever agent is current at
// that moment. Null when there is no agent or it has no mail plugin.
QSharedPointer<Kestrune::Mail::MailSettings> currentMailSettings()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    MailManager* mail = agent ? agent->getPlugin<MailManager>() : nullptr;
    return mail ? mail->getSettings() : nullptr;
}

} // namespace

MessageTagsTab::MessageTagsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MessageTagsTab"));
    setWindowTitle(tr("Form"));
    resize(584, 300);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto* contents = new QWidget(m_scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* inner = new QVBoxLayout(contents);
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    m_lines = new QVBoxLayout;
    m_lines->setObjectName(QStringLiteral("messageTagsLineLayout"));
    inner->addLayout(m_lines);
    inner->addStretch(1);
    m_scroll->setWidget(contents);
    column->addWidget(m_scroll);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addStretch(1);
    m_append = new PrimaryButton(this);
    m_append->setObjectName(QStringLiteral("buttonAppend"));
    m_append->setMinimumSize(80, 28);
    m_append->setText(tr("Append"));
    buttons->addWidget(m_append);
    column->addLayout(buttons);
    connect(m_append, &QAbstractButton::clicked, this, &MessageTagsTab::onAppendButtonClicked);
}

QList<MessageTagLine*> MessageTagsTab::lines() const
{
    QList<MessageTagLine*> result;
    for (int i = 0; i < m_lines->count(); ++i) {
        if (auto* line = qobject_cast<MessageTagLine*>(m_lines->itemAt(i)->widget()))
            result << line;
    }
    return result;
}

void MessageTagsTab::addMessageTagLine(MessageTagLine* line)
{
    m_lines->addWidget(line);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // The layout adjusts the scroll range only later, when events are processed, so the range is
    // widened by hand to reach the new row now: a maximum of 100 and a row 46 high give 146, and
    // the bar moves there.
    bar->setRange(0, bar->maximum() + line->height());
    bar->setValue(bar->maximum());
}

QVector<MessageTag> MessageTagsTab::currentMessageTagsBy(MessageTagLine::Types flags) const
{
    QVector<MessageTag> tags;
    for (const MessageTagLine* line : lines()) {
        // Default is 1 and Custom is 2, so All, which is 3, matches both; a row still at None
        // matches none of these.
        if (flags.testFlag(line->messageTagType()))
            tags << line->messageTag();
    }
    return tags;
}

void MessageTagsTab::loadSettings()
{
    const QSharedPointer<Kestrune::Mail::MailSettings> settings = currentMailSettings();
    if (!settings)
        return;
    // Removals not yet saved are dropped, since the rows are rebuilt from the stored tags.
    m_removed.clear();
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so both have to go.
        delete item->widget();
        delete item;
    }
    for (const MessageTag& tag : settings->defaultMessageTags()) {
        auto* line = new MessageTagLine;
        line->setMessageTagType(MessageTagLine::Default);
        line->setMesssageTag(tag);
        addMessageTagLine(line);
    }
    for (const MessageTag& tag : settings->customMessageTags()) {
        auto* line = new MessageTagLine;
        line->setMessageTagType(MessageTagLine::Custom);
        line->setMesssageTag(tag);
        connect(line, &MessageTagLine::removeButtonClicked, this, &MessageTagsTab::onRemoveButtonClicked);
        addMessageTagLine(line);
    }
}

void MessageTagsTab::onAppendButtonClicked()
{
    // The new name is generated against the custom rows on the page, unsaved ones included, not
    // against the stored tags.
    const QString name = MessageTag::generateImapName(currentMessageTagsBy(MessageTagLine::Custom));
    qDebug().noquote() << "New IMAP name " << name;
    auto* line = new MessageTagLine(name);
    line->setMessageTagType(MessageTagLine::Custom);
    connect(line, &MessageTagLine::removeButtonClicked, this, &MessageTagsTab::onRemoveButtonClicked);
    addMessageTagLine(line);
}

void MessageTagsTab::onRemoveButtonClicked()
{
    // The row is known only through sender(), so this slot has to be reached by a row's signal; a
    // plain direct call ends in the error branch.
    auto* line = qobject_cast<MessageTagLine*>(sender());
    if (!line) {
        qCritical().noquote() << "Convert from sender to '"
                              << "MessageTagLine"
                              << "' failed!";
        return;
    }
    const MessageTag tag = line->messageTag();
    if (!m_removed.contains(tag))
        m_removed << tag;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // Takes back the widening done in addMessageTagLine(), but not below zero: a maximum of 30
    // less a row of 46 gives 0.
    if (bar->maximum() != 0)
        bar->setRange(0, qMax(0, bar->maximum() - line->height()));
    const int index = m_lines->indexOf(line);
    if (index < 0)
        return;
    // Frees the layout item only. From here on lines() no longer reports the row, although the
    // widget lives until the event loop deletes it.
    delete m_lines->takeAt(index);
    line->hide();
    // The line's own signal is still being delivered.
    line->deleteLater();
}

void MessageTagsTab::saveSettings()
{
    const QSharedPointer<Kestrune::Mail::MailSettings> settings = currentMailSettings();
    if (!settings)
        return;
    // The removals are handed over before the remaining custom rows are stored, and then
    // forgotten, so a second save does not repeat them.
    settings->removeCustomMessageTags(m_removed);
    m_removed.clear();
    settings->setCustomMessageTags(currentMessageTagsBy(MessageTagLine::Custom));
}

void MessageTagsTab::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass does not paint a style sheet background by itself; drawing PE_Widget
    // makes it appear.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void MessageTagsTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Form"));
        m_append->setText(tr("Append"));
    }
    QWidget::changeEvent(event);
}
