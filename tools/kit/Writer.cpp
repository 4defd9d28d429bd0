/*
 * Rounds computed coordinates and turns a finished scene into text. WriteScene starts Write at
 * depth 0, and Write calls itself for nested values until only scalars are left for Scalar.
 */
#include <cmath>

#include "tools/kit/Kit.h"

namespace dh::kit {

namespace {

bool IsScalar(const Json& v) { return !v.is_object() && !v.is_array(); }

// Vectors, colours and short lists of names stay on one line; anything holding objects is spread out.
bool Inline(const Json& array) {
    if (array.size() > 16) return false;
    for (auto& v : array)
        if (!IsScalar(v)) return false;
    return true;
}

// Integers keep their form, so 1 stays 1, while a float of the same value is written 1.0.
std::string Scalar(const Json& v) {
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (d == 0) d = 0;  // -0 reads as 0 everywhere; write it so
        return Json(d).dump();
    }
    return v.dump();
}

// Appends v at the current position: the caller has already written the indent or key before it.
// pad indents the members one level deeper than the closing bracket.
void Write(std::string& out, const Json& v, int depth) {
    std::string pad(2 * (depth + 1), ' ');
    if (v.is_object()) {
        if (v.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (auto& [key, value] : v.items()) {
            if (!first) out += ",\n";
            first = false;
            out += pad + Json(key).dump() + ": ";
            Write(out, value, depth + 1);
        }
        out += "\n" + std::string(2 * depth, ' ') + "}";
    } else if (v.is_array()) {
        if (v.empty()) {
            out += "[]";
        } else if (Inline(v)) {
            out += "[";
            for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Scalar(v[i]);
            out += "]";
        } else {
            out += "[\n";
            for (size_t i = 0; i < v.size(); ++i) {
                out += pad;
                Write(out, v[i], depth + 1);
                out += i + 1 < v.size() ? ",\n" : "\n";
            }
            out += std::string(2 * depth, ' ') + "]";
        }
    } else {
        out += Scalar(v);
    }
}

}  // namespace

double Tidy(double value) {
    double t = std::round(value * 1e6) / 1e6;
    // A value such as -0.0000002 has become -0 here; it compares equal to 0 and is replaced.
    return t == 0 ? 0.0 : t;
}

std::string WriteScene(const Json& scene) {
    std::string out;
    Write(out, scene, 0);
    out += "\n";
    return out;
}

}  // namespace dh::kit
