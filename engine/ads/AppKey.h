#pragma once
#include <string>

namespace dh {

// The advertising service's application key: 48 lowercase hexadecimal characters.
inline bool IsValidAppKey(const std::string& key) {
    if (key.size() != 48) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The key as it may appear in a log: its first four characters only.
inline std::string MaskedAppKey(const std::string& key) {
    return key.size() <= 4 ? std::string(key.size(), '*') : key.substr(0, 4) + std::string(key.size() - 4, '*');
}

}  // namespace dh
