#pragma once

#include <QtWidgets/QStackedWidget>

/// A stacked widget whose size follows the current page only.
class QStackedWidgetExt : public QStackedWidget
{
    Q_OBJECT

public:
    explicit QStackedWidgetExt(QWidget* parent = nullptr);

    /// Adds the page with an Ignored size policy (hides the base class's addWidget).
    int addWidget(QWidget* widget);

private Q_SLOTS:
    void onCurrentChanged(int index);
};
