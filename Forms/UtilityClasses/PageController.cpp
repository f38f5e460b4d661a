/*
 * Wraps a pushed widget in a page and passes it to the base controller at once when idle;
 * otherwise the page is dropped or queued. The queue is emptied one page at a time by the
 * after-push action.
 */
#include "Forms/UtilityClasses/PageController.h"

#include "Forms/UtilityClasses/WidgetGeometryMatcher.h"
#include "Forms/UtilityClasses/WidgetPage.h"

PageController::PageController(QWidget* container, QObject* parent)
    : BasePageController(container, parent)
{
    setAfterPushAction([this] {
        while (!m_pending.isEmpty()) {
            // Pages deleted while waiting read as null and are skipped. It stops at the first live
            // one: of a deleted A, then B and C, B is pushed and C waits.
            QPointer<QWidget> page = m_pending.takeFirst();
            if (page) {
                BasePageController::push(page);
                return;
            }
        }
    });
}

WidgetPage* PageController::push(QWidget* widget, PageOption option, PushBehaviour behaviour)
{
    if (!isIdle() && behaviour == SkipIfBusy) {
        if (widget)
            widget->deleteLater();
        return nullptr;
    }
    auto* page = new WidgetPage(container());
    page->setTitle(option.title);
    page->setNextButtonVisible(option.nextButtonVisible);
    page->setNextButtonEnabled(option.nextButtonEnabled);
    page->setNextButtonText(option.nextButtonText);
    page->setWidget(widget);
    connect(page, &WidgetPage::back, this, &PageController::pop);
    new WidgetGeometryMatcher(page, container(), page);

    if (isIdle()) {
        BasePageController::push(page);
    } else {
        // Keeps a waiting page from appearing together with the container.
        page->hide();
        m_pending.append(page);
    }
    return page;
}
