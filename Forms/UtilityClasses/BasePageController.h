#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

/// A stack of pages shown over a container widget, like a phone navigation
/// stack: a pushed page slides in from the right over the current one (300 ms,
/// InOutQuad), a popped page slides out to the right (300 ms, InCubic) and is
/// deleted afterwards, revealing the one below. finished() tells that the stack
/// was found empty. Pages are placed in the container's geometry (the
/// coordinates of the container's parent).
///
/// The controller is busy from the start of a push or pop to the end of its
/// animation; push(), pop() and cleanup() do not look at that state. Pages that
/// were destroyed elsewhere (with their container, say) drop out of the stack.
/// GUI thread only.
class BasePageController : public QObject
{
    Q_OBJECT

public:
    BasePageController(QWidget* container, QObject* parent = nullptr);
    /// Schedules every page still on the stack for deletion.
    ~BasePageController() override;

    bool hasPages() const;

Q_SIGNALS:
    void finished();

protected Q_SLOTS:
    /// Focuses the widget, puts it on top and slides it in; the page below is
    /// hidden when the slide-in has finished. Without a container the widget is
    /// scheduled for deletion instead.
    void push(QWidget* widget);
    /// Slides the top page out and deletes it later; an empty stack emits finished() at once.
    void pop();
    /// Leaves the whole stack: the lower pages go at once, the top one slides out.
    void cleanup();

private Q_SLOTS:
    void checkIfFinished();

protected:
    bool isIdle() const { return m_idle; }
    QWidget* container() const { return m_container; }
    /// Run each time a push animation has finished.
    void setAfterPushAction(std::function<void()> action) { m_afterPush = std::move(action); }

private:
    void prune();

    QPointer<QWidget> m_container;
    bool m_idle = true;
    std::function<void()> m_afterPush;
    QList<QPointer<QWidget>> m_pages;
};
