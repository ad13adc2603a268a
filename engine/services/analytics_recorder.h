#pragma once
// The headless analytics: keeps every event, user property, progression event and design event
// in memory in the order they came, and optionally appends each as a JSON line to a file:
//   {"type":"event","name":"Cohort","params":{"name":"A"}}
//   {"type":"user_property","name":"installation_id","value":"..."}
//   {"type":"progression","status":"complete","level":"3","sub_level":"","score":-1}
//   {"type":"design","event_id":"VehicleUnlock","fields":{"name":"Car2"},"value":0}
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/json_lines.h"
#include "platform/analytics.h"

namespace td {

struct AnalyticsEventRecord {
    std::string name;
    Json parameters;
};

struct ProgressionEventRecord {
    ProgressionStatus status;
    std::string level;
    std::string subLevel;
    int score;
};

struct DesignEventRecord {
    std::string eventId;
    Json customFields;
    float value;
};

class AnalyticsRecorder final : public AnalyticsService {
public:
    // An empty path keeps the records in memory only.
    explicit AnalyticsRecorder(std::string jsonLinesPath = {}) : file(std::move(jsonLinesPath)) {}

    // Each list keeps its latest `capacity` entries: a long headless run drops the oldest half
    // of a full list, counting them in `dropped` (the JSON lines file keeps everything).
    size_t capacity = 20000;
    size_t dropped = 0;

    const std::vector<AnalyticsEventRecord>& Events() const { return events; }
    // Every SetUserProperty call in order; UserProperty gives the latest value of one name.
    const std::vector<std::pair<std::string, std::string>>& UserPropertyHistory() const { return properties; }
    std::optional<std::string> UserProperty(std::string_view name) const;
    const std::vector<ProgressionEventRecord>& ProgressionEvents() const { return progressions; }
    const std::vector<DesignEventRecord>& DesignEvents() const { return designs; }
    // Every record as its JSON line, in order.
    const std::vector<Json>& Records() const { return records; }
    void Clear();

    void LogEvent(std::string_view name, const Json& parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void LogProgressionEvent(ProgressionStatus status, std::string_view level, std::string_view subLevel,
                             int score) override;
    void LogDesignEvent(std::string_view eventId, const Json& customFields, float value) override;

private:
    void Keep(Json record);

    JsonLinesWriter file;
    std::vector<AnalyticsEventRecord> events;
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<ProgressionEventRecord> progressions;
    std::vector<DesignEventRecord> designs;
    std::vector<Json> records;
    std::map<std::string, std::string, std::less<>> latestProperties;
};

}  // namespace td
