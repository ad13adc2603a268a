#pragma once
// Analytics: the analytics service and the publisher layer's event vocabulary on top of it.
// Named events carry parameters (a JSON object of name to value), user properties are named
// texts, level-progression events carry a status, the level, a sub-level and a score, and design
// events carry an id, custom fields (a JSON object) and a value.
//
// Rules:
// - Call from the main thread. Every call is fire-and-forget: it never fails towards the game
//   and never calls back.
// - Parameters that are not a JSON object are logged as an error and sent as an empty object.
#include <string_view>

#include "platform/json.h"

namespace td {

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete", "fail".
std::string_view ProgressionStatusName(ProgressionStatus status);

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void LogEvent(std::string_view name, const Json& parameters) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void LogProgressionEvent(ProgressionStatus status, std::string_view level,
                                     std::string_view subLevel, int score) = 0;
    virtual void LogDesignEvent(std::string_view eventId, const Json& customFields, float value) = 0;

    virtual void Poll() {}
};

}  // namespace td
