#pragma once

#include <functional>

/// Makes the client's QML types and the value types of its queued signals known to Qt, once,
/// in the GUI thread after the application object exists and before the first QML view loads.
/// Registers the shell's own types and those of the modules built so far, then every
/// registrar the modules added with QmlRegistration::add.
void qmlRegistration();

namespace QmlRegistration {

/// A module's own registrations (its QML types, its value types), in the module's names and
/// versions. A registrar added before qmlRegistration() runs then; one added later runs at
/// once, so a module may add it whenever it sets itself up.
void add(std::function<void()> registrar);

/// Whether qmlRegistration() has run.
bool done();

} // namespace QmlRegistration
