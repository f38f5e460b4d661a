#pragma once

// Work that a test runs on several threads at once, on threads it starts and joins itself:
// their start and their join order everything the test does before and after them.

#include <QList>

#include <functional>
#include <thread>
#include <vector>

namespace ThreadTest {

/// Runs @p work(0) ... @p work(count - 1) at once, each on a thread of its own, and returns
/// their results in that order once every thread has been joined.
template <typename R>
QList<R> onThreads(int count, const std::function<R(int)>& work)
{
    // One slot per thread (no std::vector<bool>, whose elements share bytes).
    struct Outcome
    {
        R value {};
    };
    std::vector<Outcome> outcomes(static_cast<size_t>(count));
    std::vector<std::thread> threads;
    threads.reserve(outcomes.size());
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&work, &outcomes, i]() { outcomes[static_cast<size_t>(i)].value = work(i); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    QList<R> results;
    for (const Outcome& outcome : outcomes) {
        results.append(outcome.value);
    }
    return results;
}

} // namespace ThreadTest
