#pragma once
// Number text for the whole project: <charconv>, and where its library lacks the floating-point
// conversions (the web build's libc++) the same contract built on the C library. This is the one
// header that includes <charconv>.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace dh {

#if !defined(__cpp_lib_to_chars)
namespace charconv_detail {

// std::from_chars for a float or double: no leading space or '+', decimal or exponent notation,
// "inf" and "nan"; `ptr` is the first character not read.
template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n')
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    // Hexadecimal floats are not the general format.
    std::size_t digits = text[0] == '-' ? 1 : 0;
    if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        text.resize(digits + 1);
    char* end = nullptr;
    errno = 0;
    T parsed = std::is_same_v<T, float> ? std::strtof(text.c_str(), &end) : std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = parsed;
    return {ptr, std::errc()};
}

}  // namespace charconv_detail
#endif

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>)
        return charconv_detail::FloatFromChars(first, last, value);
    else
#endif
        return std::from_chars(first, last, value);
}

// Shortest text that reads back as the same float.
inline std::string FloatToString(float v) {
#if defined(__cpp_lib_to_chars)
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
#else
    char buf[48];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
#endif
}

}  // namespace dh
