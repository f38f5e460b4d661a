#pragma once

// The grid of the fifteen fixed calendar colours.

#include <QWidget>
#include <QWidgetAction>

class QAbstractButton;
class QButtonGroup;
class QLabel;

/// Fifteen colour boxes "calendarColor0" to "calendarColor14" in three rows of five, exactly
/// one checked; the colour of box n is CalendarsManager::GetCalendarStrColor(n).
class CalendarColorPickerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarColorPickerWidget(QWidget* parent = nullptr);

    int index() const { return m_index; }
    /// Checks the box of @p index without emitting colorChanged().
    void setIndex(int index);
    void setTitleVisible(bool visible);
    /// The number after "calendarColor" in the widget's object name; 0 when there is none.
    static int indexByWidget(const QWidget* widget);

Q_SIGNALS:
    /// The user clicked a box.
    void colorChanged(int newIndex);

protected:
    void changeEvent(QEvent* event) override;

private:
    void checkboxClicked(QAbstractButton* button);

    QLabel* m_label = nullptr;
    QButtonGroup* m_group = nullptr;
    int m_index = 0;
};

/// A colour picker inside a menu; every picker the action shows follows its index.
class ColorPickerWidgetAction : public QWidgetAction
{
    Q_OBJECT

public:
    explicit ColorPickerWidgetAction(QWidget* parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index);

Q_SIGNALS:
    void colorChanged(int index);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void deleteWidget(QWidget* widget) override;

private:
    int m_index = 0;
};
