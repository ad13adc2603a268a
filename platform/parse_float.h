#pragma once
// FromChars for floating-point text: std::from_chars where the standard library has it, and an
// equivalent for libc++ before 17 (the browser build's toolchain), which lacks it. The equivalent
// keeps from_chars' rules: no leading space or '+', no hex, the whole of [first, last) considered.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace td {

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    static_assert(std::is_floating_point_v<T>);
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    const std::string text(first, last);
    if (text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t' || text[0] == '\n' ||
        text.find_first_of("xX") != std::string::npos) {
        return {first, std::errc::invalid_argument};
    }
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {stop, std::errc{}};
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace td
