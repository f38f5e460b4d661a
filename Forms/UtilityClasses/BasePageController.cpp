/*
 * Keeps a stack of pages as guarded pointers and moves them in and out of view with slide
 * animations. push() and pop() clear the idle flag, and the animation's finished handler sets it
 * again before follow-up work runs. A popped page leaves the list before it slides, so the
 * emptiness check at the end of the animation sees just the pages that remain. Entries whose page
 * was destroyed elsewhere turn null and are pruned before the top of the stack is used.
 */
#include "Forms/UtilityClasses/BasePageController.h"

#include "Forms/UtilityClasses/WidgetAnimations.h"

#include <QtCore/QDebug>
#include <QtCore/QPropertyAnimation>

using namespace std::chrono_literals;

BasePageController::BasePageController(QWidget* container, QObject* parent)
    : QObject(parent)
    , m_container(container)
{
}

BasePageController::~BasePageController()
{
    for (const QPointer<QWidget>& page : qAsConst(m_pages)) {
        if (page)
            page->deleteLater();
    }
}

bool BasePageController::hasPages() const
{
    for (const QPointer<QWidget>& page : m_pages) {
        if (page)
            return true;
    }
    return false;
}

void BasePageController::prune()
{
    // A guarded pointer to a destroyed page compares equal to a null one, so this removes all dead
    // entries in one call.
    m_pages.removeAll(QPointer<QWidget>());
}

void BasePageController::push(QWidget* widget)
{
    if (!widget)
        return;
    if (!m_container) {
        qWarning() << "Internal field 'container': nullptr!";
        widget->deleteLater();
        return;
    }
    prune();
    m_idle = false;
    // Taken before the new page is appended, and guarded because the page below may be destroyed
    // while the animation runs.
    QPointer<QWidget> previous = m_pages.isEmpty() ? nullptr : m_pages.last();

    widget->setFocus(Qt::OtherFocusReason);
    m_pages.append(widget);

    // A container at (0, 0) that is 400 wide has right() 399, so the page travels from (399, 0) to
    // (0, 0).
    const QRect geometry = m_container->geometry();
    QPropertyAnimation* animation = WidgetAnimations::PrepareSlideIn(
        widget, QPoint(geometry.right(), geometry.y()), geometry.topLeft(), 300ms, QEasingCurve::InOutQuad);
    // With this as the context object, the handler is dropped if the controller dies first. The
    // idle flag is set before the action runs, so the action already finds the controller idle.
    connect(animation, &QAbstractAnimation::finished, this, [this, previous] {
        m_idle = true;
        if (m_afterPush)
            m_afterPush();
        if (previous)
            previous->hide();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void BasePageController::pop()
{
    prune();
    if (m_pages.isEmpty()) {
        Q_EMIT finished();
        return;
    }
    m_idle = false;
    QPointer<QWidget> removed = m_pages.takeLast();
    // push() hid this page once it was covered, so it must be visible again before the top one
    // slides away.
    if (!m_pages.isEmpty())
        m_pages.last()->setVisible(true);

    if (!m_container) {
        removed->deleteLater();
        m_idle = true;
        checkIfFinished();
        return;
    }
    const QRect geometry = m_container->geometry();
    QPropertyAnimation* animation = WidgetAnimations::PrepareSlideOut(
        removed, geometry.topLeft(), QPoint(geometry.right(), geometry.y()), 300ms, QEasingCurve::InCubic);
    connect(animation, &QAbstractAnimation::finished, this, [this, removed] {
        if (removed)
            removed->deleteLater();
        m_idle = true;
        checkIfFinished();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void BasePageController::cleanup()
{
    prune();
    if (m_pages.isEmpty())
        Q_EMIT finished();
    if (m_container) {
        // Of three pages, the first two are scheduled for deletion and the third is left for pop()
        // to slide out, with nothing below it to reveal.
        while (m_pages.size() > 1)
            m_pages.takeFirst()->deleteLater();
        pop();
        return;
    }
    // The stack is emptied before any page is deleted, so code triggered by a page's destructor
    // does not find half-deleted entries.
    const QList<QPointer<QWidget>> pages = m_pages;
    m_pages.clear();
    for (const QPointer<QWidget>& page : pages)
        delete page.data();
}

void BasePageController::checkIfFinished()
{
    if (!hasPages())
        Q_EMIT finished();
}
