#pragma once

#include <QtCore/QMap>
#include <QtCore/QVector>
#include <QtGui/QKeySequence>
#include <QtWidgets/QWidget>

#include <functional>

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
    /// Fills the panel through @p fill (its setText() and addHotkeys() calls, with texts the
    /// caller translates), now and again after every change of the interface language, once
    /// the other windows have their new texts (the lists read the texts of actions).
    void setContent(std::function<void()> fill);
    void addHotkeys(const QString& title, const QVector<QObject*>& objects);
    void addHotkeys(const QString& title, const QMap<QString, QKeySequence>& hotkeys);
    FlowLayout* flowLayout() const { return m_flow; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refill();

    std::function<void()> m_fill;
    bool m_refillPending = false;
    Ui_HotkeysInfoWidget* ui;
    FlowLayout* m_flow;
};
