#pragma once

#include <QtCore/QList>
#include <QtWidgets/QCalendarWidget>

class PrefSettingsManager;
class ThemeManager;

/// The month calendar used as date picker across the client: themed, with its
/// day cells drawn by itself (selected day and today in circles, days outside
/// the month and days off muted). It learns the working days from the current
/// account's server preference "WorkDays" and follows account switches; until a
/// preference has been read every day counts as a day off. The week starts on
/// Monday. GUI thread only.
class QCalendarWidgetExt : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit QCalendarWidgetExt(QWidget* parent = nullptr);

    /// Reads the work days from the manager ("WorkDays", or its default while it
    /// is the default); a null manager or a value that is not XML changes nothing.
    void readWorkDays(PrefSettingsManager* manager);
    QList<Qt::DayOfWeek> workDays() const { return m_workDays; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintCell(QPainter* painter, const QRect& rect, const QDate& date) const override;

private Q_SLOTS:
    void onAgentChanged();
    void onPrefUpdated(const QString& parameterName);

private:
    ThemeManager* m_theme;
    QList<Qt::DayOfWeek> m_workDays;
    QMetaObject::Connection m_prefConnection;
};
