#pragma once

#include <QtWidgets/QWidget>

class Ui_WidgetPage;

/// A page with a toolbar (back button, progress indicator, centred title, action
/// button) above a content area; the page controllers wrap pushed widgets in it.
class WidgetPage : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetPage(QWidget* parent = nullptr);
    ~WidgetPage() override;

    void setTitle(const QString& title);
    void setNextButtonText(const QString& text);
    void setNextButtonEnabled(bool enabled);
    void setNextButtonVisible(bool visible);
    void setProgressIndicatorVisible(bool visible);
    /// Adds the widget to the content area (the page becomes its parent).
    void setWidget(QWidget* widget);

Q_SIGNALS:
    void back();
    void next();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui_WidgetPage* ui;
};
