#include "engine/services/analytics_recorder.h"

#include "platform/log.h"

namespace td {
namespace {

Json ObjectOrEmpty(const Json& value, std::string_view what, std::string_view name) {
    if (value.IsObject()) return value;
    if (!value.IsNull()) Log::Error("Analytics: ", what, " of ", name, " must be a JSON object, got ", value.Dump());
    return Json::MakeObject();
}

}  // namespace

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

std::optional<std::string> AnalyticsRecorder::UserProperty(std::string_view name) const {
    for (auto it = properties.rbegin(); it != properties.rend(); ++it) {
        if (it->first == name) return it->second;
    }
    return std::nullopt;
}

void AnalyticsRecorder::Clear() {
    events.clear();
    properties.clear();
    progressions.clear();
    designs.clear();
    records.clear();
}

void AnalyticsRecorder::LogEvent(std::string_view name, const Json& parameters) {
    Json params = ObjectOrEmpty(parameters, "parameters", name);
    events.push_back({std::string(name), params});
    Keep(Json::MakeObject({{"type", "event"}, {"name", name}, {"params", std::move(params)}}));
}

void AnalyticsRecorder::SetUserProperty(std::string_view name, std::string_view value) {
    properties.emplace_back(std::string(name), std::string(value));
    Keep(Json::MakeObject({{"type", "user_property"}, {"name", name}, {"value", value}}));
}

void AnalyticsRecorder::LogProgressionEvent(ProgressionStatus status, std::string_view level,
                                            std::string_view subLevel, int score) {
    progressions.push_back({status, std::string(level), std::string(subLevel), score});
    Keep(Json::MakeObject({{"type", "progression"},
                           {"status", ProgressionStatusName(status)},
                           {"level", level},
                           {"sub_level", subLevel},
                           {"score", score}}));
}

void AnalyticsRecorder::LogDesignEvent(std::string_view eventId, const Json& customFields, float value) {
    Json fields = ObjectOrEmpty(customFields, "custom fields", eventId);
    designs.push_back({std::string(eventId), fields, value});
    Keep(Json::MakeObject({{"type", "design"}, {"event_id", eventId}, {"fields", std::move(fields)}, {"value", value}}));
}

void AnalyticsRecorder::Keep(Json record) {
    file.Write(record);
    records.push_back(std::move(record));
}

}  // namespace td
