/*
 * Runs a callback for one type of event on one object, as a Qt event filter that the watched
 * object owns as its child.
 */
#include "LibCore/EventFilter.h"

#include <utility>

namespace LibCore {

EventFilter::EventFilter(QObject& watched, QEvent::Type type, Callback callback)
    : QObject(&watched)
    , _watched(&watched)
    , _type(type)
    , _callback(std::move(callback))
{
    watched.installEventFilter(this);
}

EventFilter::~EventFilter()
{
    if (_watched) {
        _watched->removeEventFilter(this);
    }
}

bool EventFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Other event types, and an empty callback, take the default path of QObject.
    if (event == nullptr || event->type() != _type || !_callback) {
        return QObject::eventFilter(watched, event);
    }
    // Returning true stops the event before it reaches the watched object.
    return _callback(*event);
}

void EventFilter::ConstructFilter(QObject& object, QEvent::Type type, Callback callback)
{
    // Not leaked: the constructor makes the watched object the parent, which deletes the filter
    // with itself.
    new EventFilter(object, type, std::move(callback));
}

void EventFilter::ConstructObserver(QObject& object, QEvent::Type type, Observer observer)
{
    new EventFilter(object, type, [observer = std::move(observer)](QEvent& event) {
        if (observer) {
            observer(event);
        }
        // An observer can't swallow the event, so it always goes on to its target.
        return false;
    });
}

} // namespace LibCore
