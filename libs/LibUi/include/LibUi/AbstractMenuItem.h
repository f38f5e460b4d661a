#pragma once

#include <QtCore/QRect>
#include <QtCore/QSize>

class QAction;
class QPainter;

namespace LibUi {

/// One painted entry of a Menu, for one QAction.
class AbstractMenuItem
{
public:
    /// Flags of one paint call.
    struct Options
    {
        bool hovered = false;
        bool pressed = false;
        /// The menu reserves an icon column.
        bool showIcons = false;
    };

    explicit AbstractMenuItem(QAction& action);
    virtual ~AbstractMenuItem();
    AbstractMenuItem(const AbstractMenuItem&) = delete;
    AbstractMenuItem& operator=(const AbstractMenuItem&) = delete;

    virtual QSize sizeHint() const = 0;
    virtual void paint(QPainter& painter, QRect rect, const Options& options) = 0;
    virtual bool isAction() const;
    virtual bool isSection() const;
    virtual bool isSeparator() const;
    virtual bool isWidgetAction() const;

    QAction& action() const { return m_action; }

private:
    QAction& m_action;
};

} // namespace LibUi
