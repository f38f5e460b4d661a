#include "MessageTagsFilterWidget.h"

MessageTagsFilterWidget::MessageTagsFilterWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("messageTagsWidget"));
}

void MessageTagsFilterWidget::setSelectedTags(const QVector<Kestrune::Mail::MessageTag>& tags)
{
    m_selected = tags;
    Q_EMIT selected(m_selected);
}
