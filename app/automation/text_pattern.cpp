/*
 * Both functions compile the pattern afresh on each call; PatternError turns the compile exception
 * into text, while MatchesPattern lets it escape.
 */
#include "app/automation/text_pattern.h"

#include <regex>

namespace td::automation {

std::string PatternError(const std::string& pattern) {
    try {
        std::regex compiled(pattern);
    } catch (const std::regex_error& e) {
        return e.what();
    }
    return {};
}

bool MatchesPattern(const std::string& text, const std::string& pattern) {
    return std::regex_match(text, std::regex(pattern));
}

}  // namespace td::automation
