#pragma once

// Stand-in of the tag filter until the list group provides it: it holds the selected
// tags and reports a new selection through selected().

#include "Mail/MessageTag.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class MessageTagsFilterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MessageTagsFilterWidget(QWidget* parent = nullptr);

    QVector<Kestrune::Mail::MessageTag> selectedTags() const { return m_selected; }
    void setSelectedTags(const QVector<Kestrune::Mail::MessageTag>& tags);

Q_SIGNALS:
    void selected(const QVector<Kestrune::Mail::MessageTag>& tags);

private:
    QVector<Kestrune::Mail::MessageTag> m_selected;
};
