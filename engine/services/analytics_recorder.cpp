/*
 * Turns each analytics call into two records: a typed entry in its own list and a JSON object in
 * the common record list, which is also handed to the file writer. The typed entry is stored
 * first, then Keep does the rest. All lists share one capacity and one drop counter, so a single
 * call can add to that counter through both of its lists.
 */
#include "engine/services/analytics_recorder.h"

#include "platform/log.h"

namespace td {
namespace {

// Null means no parameters and quietly becomes an empty object. Other non-objects, such as an
// array or a number, are logged and replaced, so the event is still recorded.
Json ObjectOrEmpty(const Json& value, std::string_view what, std::string_view name) {
    if (value.IsObject()) return value;
    if (!value.IsNull())
        Log::Error("Analytics: ", what, " of ", name, " must be a JSON object, got ", value.Dump());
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
    // Reached only by a value outside the enum, for example one cast from an integer.
    return "unknown";
}

// Nothing is returned for a name never set, which differs from a name set to an empty string.
std::optional<std::string> AnalyticsRecorder::UserProperty(std::string_view name) const {
    const auto it = latestProperties.find(name);
    if (it == latestProperties.end()) return std::nullopt;
    return it->second;
}

// Resets what is held in memory, including the drop count; the capacity and the file writer are
// left as they are.
void AnalyticsRecorder::Clear() {
    events.clear();
    properties.clear();
    progressions.clear();
    designs.clear();
    records.clear();
    latestProperties.clear();
    dropped = 0;
}

// A long headless run keeps the latest records only: past `capacity`, the oldest half goes (the
// event log file keeps them all).
template <class T>
void KeepWindow(std::vector<T>& list, size_t capacity, size_t& dropped) {
    // With a capacity of 20000, the 20001st entry removes the oldest 10000 and leaves 10001.
    // Dropping half at once means the costly shift of the remaining entries happens rarely, not on
    // every call.
    if (list.size() <= capacity) return;
    const size_t half = list.size() / 2;
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(half));
    dropped += half;
}

void AnalyticsRecorder::LogEvent(std::string_view name, const Json& parameters) {
    Json params = ObjectOrEmpty(parameters, "parameters", name);
    // The typed entry takes a copy here because params is moved into the JSON record two lines
    // below.
    events.push_back({std::string(name), params});
    KeepWindow(events, capacity, dropped);
    Keep(Json::MakeObject({{"type", "event"}, {"name", name}, {"params", std::move(params)}}));
}

void AnalyticsRecorder::SetUserProperty(std::string_view name, std::string_view value) {
    properties.emplace_back(std::string(name), std::string(value));
    KeepWindow(properties, capacity, dropped);
    // This map is not trimmed, so UserProperty still finds a name whose history entry was dropped.
    latestProperties[std::string(name)] = std::string(value);
    Keep(Json::MakeObject({{"type", "user_property"}, {"name", name}, {"value", value}}));
}

void AnalyticsRecorder::LogProgressionEvent(ProgressionStatus status, std::string_view level,
                                            std::string_view subLevel, int score) {
    progressions.push_back({status, std::string(level), std::string(subLevel), score});
    KeepWindow(progressions, capacity, dropped);
    Keep(Json::MakeObject({{"type", "progression"},
                           {"status", ProgressionStatusName(status)},
                           {"level", level},
                           {"sub_level", subLevel},
                           {"score", score}}));
}

void AnalyticsRecorder::LogDesignEvent(std::string_view eventId, const Json& customFields, float value) {
    Json fields = ObjectOrEmpty(customFields, "custom fields", eventId);
    designs.push_back({std::string(eventId), fields, value});
    KeepWindow(designs, capacity, dropped);
    Keep(Json::MakeObject(
        {{"type", "design"}, {"event_id", eventId}, {"fields", std::move(fields)}, {"value", value}}));
}

void AnalyticsRecorder::Keep(Json record) {
    // Written before the record is moved into the list, since it would be empty or unspecified
    // afterwards.
    file.Write(record);
    records.push_back(std::move(record));
    KeepWindow(records, capacity, dropped);
}

}  // namespace td
