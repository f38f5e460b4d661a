#pragma once

// The one hand-over of a result to the thread of the object that asked for it.
//
// A transaction completes on whichever thread delivers its answer (usually the account's
// worker); an object living on another thread hands the work it does with the answer to
// its own thread through onOwnThread(). Every thread hop of a completion goes through here,
// so that the rules below hold in one place.

#include <QObject>

#include <functional>

/// Runs @p step on @p receiver's thread: at once when called there, otherwise queued to that
/// thread's event loop with @p receiver as context, so that nothing runs when @p receiver is
/// destroyed before the event is delivered. The caller never waits for the step.
///
/// Steps handed over from one thread run in the order they were handed over. A null
/// @p receiver runs nothing.
///
/// Under ThreadSanitizer the hand-over is announced as a release before the event is posted
/// and an acquire when it runs: Qt's event queue synchronises out of the sanitizer's sight in
/// an uninstrumented Qt, and the values captured by @p step are then seen as handed over.
void onOwnThread(QObject* receiver, std::function<void()> step);

/// Like onOwnThread(), but always queued, also when called on @p receiver's thread: the step
/// runs after everything handed to @p receiver before it, from any thread, and never inside
/// the caller (for a caller that holds a lock or is in the middle of a change).
void laterOnOwnThread(QObject* receiver, std::function<void()> step);
