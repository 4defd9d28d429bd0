#pragma once
// Number text for the whole project: <charconv>, and where its library lacks the floating-point
// conversions (the web build's libc++) the same contract built on the C library. This is the one
// header that includes <charconv>.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <string_view>
#include <type_traits>

namespace dh {

// The fallbacks are compiled everywhere so that the desktop's tests can hold them to <charconv>.
namespace charconv_detail {

// std::from_chars for a float or double: no leading space or '+', decimal or exponent notation,
// "inf" and "nan"; `ptr` is the first character not read.
template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+')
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

// std::to_chars for a float: the shortest text that reads back as the same value, plain or with
// an exponent, whichever is shorter (plain on a tie).
inline std::string ShortestFloat(float v) {
    char buf[64];
    std::string best;
    auto consider = [&](const char* text) {
        if (std::strtof(text, nullptr) != v && !(v != v)) return;
        if (best.empty() || std::string_view(text).size() < best.size()) best = text;
    };
    for (int digits = 0; digits <= 60 && best.empty(); ++digits) {
        std::snprintf(buf, sizeof buf, "%.*f", digits, static_cast<double>(v));
        consider(buf);
    }
    for (int precision = 0; precision <= 8; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(v));
        // "1.5e+01" as std::to_chars writes it: at least two exponent digits, as printf does.
        consider(buf);
        if (std::strtof(buf, nullptr) == v) break;
    }
    return best;
}

}  // namespace charconv_detail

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
    return charconv_detail::ShortestFloat(v);
#endif
}

}  // namespace dh
