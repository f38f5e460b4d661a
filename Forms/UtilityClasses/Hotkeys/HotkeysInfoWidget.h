#pragma once

#include <QtCore/QMap>
#include <QtCore/QVector>
#include <QtGui/QKeySequence>
#include <QtWidgets/QWidget>

class FlowLayout;
class Ui_HotkeysInfoWidget;

/// The panel a page shows in place of an empty selection: a title, a subtitle,
/// a "List of available Hotkeys" divider and the hot-key lists, two side by side.
class HotkeysInfoWidget : public QWidget
{
public:
    explicit HotkeysInfoWidget(QWidget* parent = nullptr);
    ~HotkeysInfoWidget() override;

    void setText(const QString& title, const QString& subtitle);
    void addHotkeys(const QString& title, const QVector<QObject*>& objects);
    void addHotkeys(const QString& title, const QMap<QString, QKeySequence>& hotkeys);
    FlowLayout* flowLayout() const { return m_flow; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui_HotkeysInfoWidget* ui;
    FlowLayout* m_flow;
};
