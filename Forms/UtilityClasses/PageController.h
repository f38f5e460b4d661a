#pragma once

#include "Forms/UtilityClasses/BasePageController.h"

class WidgetPage;

/// A page controller whose push wraps the widget in a WidgetPage (title and
/// action button from an option record) that covers the container, and that
/// decides what happens to a push arriving while an animation runs.
class PageController : public BasePageController
{
public:
    struct PageOption
    {
        QString title;
        bool nextButtonVisible = false;
        bool nextButtonEnabled = false;
        QString nextButtonText;
    };

    enum PushBehaviour {
        /// A push during a running animation waits; it slides in when a later push animation finishes.
        Enqueue = 0,
        /// A push during a running animation is dropped (the widget is deleted later).
        SkipIfBusy = 1,
    };

    PageController(QWidget* container, QObject* parent = nullptr);

    /// The page that wraps @p widget (also when it was only queued), or null when it was skipped.
    /// The page's back button pops the top page.
    WidgetPage* push(QWidget* widget, PageOption option, PushBehaviour behaviour);
    void pop() { BasePageController::pop(); }

private:
    QList<QPointer<QWidget>> m_pending;
};
