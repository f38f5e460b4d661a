#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <functional>

namespace LibCore {

/// Forwards the events of one type that reach one object to a callback. The filter
/// is a Qt child of the watched object, so it lives exactly as long as that object.
class EventFilter : public QObject
{
public:
    /// True from the callback consumes the event.
    using Callback = std::function<bool(QEvent&)>;
    using Observer = std::function<void(const QEvent&)>;

    EventFilter(QObject& watched, QEvent::Type type, Callback callback);
    ~EventFilter() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    /// Installs a filter on @p object; the object owns it.
    static void ConstructFilter(QObject& object, QEvent::Type type, Callback callback);
    /// Installs a filter that shows each event of @p type to @p observer and never consumes it.
    static void ConstructObserver(QObject& object, QEvent::Type type, Observer observer);

private:
    QPointer<QObject> _watched;
    QEvent::Type _type;
    Callback _callback;
};

} // namespace LibCore
