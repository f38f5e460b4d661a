#pragma once

// The "No Tasks" page shown instead of an empty task list: a sparkle picture above the words.

#include <QWidget>

namespace TasksUi {

class TaskPlaceholderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TaskPlaceholderWidget(QWidget* parent = nullptr);
};

} // namespace TasksUi
