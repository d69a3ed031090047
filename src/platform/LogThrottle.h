#pragma once

#include <chrono>
#include <optional>

namespace gorvina {

// Lets one kind of log line through at most once per interval, so that whatever a stranger can
// repeat cheaply (a connection, a malformed line) cannot fill the log.
class LogThrottle
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::minutes DefaultInterval{1};

    explicit LogThrottle(Clock::duration interval = DefaultInterval) : m_interval(interval) {}

    // For an occurrence at `now`: how many occurrences were held back since the last line let
    // through, when this one may be logged; nothing when it must not.
    std::optional<int> admit(Clock::time_point now = Clock::now());

private:
    Clock::duration m_interval;
    std::optional<Clock::time_point> m_lastLogged;
    int m_heldBack = 0;
};

} // namespace gorvina
