/*
 * Turns a house plan, a JSON object of rooms, walls, boxes, ramps and steps, into the scene nodes
 * of the shell. BuildPlan makes one PlanBuilder and runs its Build, which reads the defaults, then
 * checks and builds each list in turn and returns the groups that got children. The shape methods
 * reduce their entry to centres and full sizes and hand these to Box, which makes the nodes. The
 * first mistake found throws a KitError naming the source and the entry, so no partial shell is
 * returned.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "tools/kit/Node.h"

namespace dh::kit {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Tolerance for comparing plan coordinates. Differences below it count as none, so rounding
// neither leaves sliver pieces nor makes touching openings overlap.
constexpr double kEps = 1e-6;
constexpr double kPane = 0.02;  // window glass thickness, centred in its wall

struct Vec {
    double x = 0, y = 0, z = 0;
};

Json Triple(Vec v) { return Json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)}); }

// Holds the plan by reference, so the plan must outlive the builder. A builder serves one Build:
// what it gathers on the way is not reset.
class PlanBuilder {
public:
    PlanBuilder(const Json& plan, std::string source) : plan_(plan), source_(std::move(source)) {}

    std::vector<Node> Build() {
        if (!plan_.is_object()) Fail("plan", "the plan must be an object");
        for (auto& [key, _] : plan_.items())
            if (key != "defaults" && key != "rooms" && key != "walls" && key != "boxes" && key != "ramps" && key != "steps")
                Fail("plan", "unknown plan key \"" + key + "\"");
        ReadDefaults();
        Node floors = Group("Floors"), ceilings = Group("Ceilings"), walls = Group("Walls"), boxes = Group("Boxes"),
             ramps = Group("Ramps"), steps = Group("Steps");
        // Rooms go before walls because Room fills roomWalls_, where Wall looks up the material of
        // the room it names.
        for (auto& [i, room] : Items("rooms")) Room(room, Where("rooms", i, room), floors, ceilings);
        for (auto& [i, wall] : Items("walls")) walls.children.push_back(Wall(wall, Where("walls", i, wall)));
        for (auto& [i, box] : Items("boxes")) boxes.children.push_back(FreeBox(box, Where("boxes", i, box)));
        for (auto& [i, ramp] : Items("ramps")) ramps.children.push_back(Ramp(ramp, Where("ramps", i, ramp)));
        for (auto& [i, step] : Items("steps")) steps.children.push_back(Steps(step, Where("steps", i, step)));
        std::vector<Node> out;
        for (Node* group : {&floors, &ceilings, &walls, &boxes, &ramps, &steps})
            if (!group->children.empty()) out.push_back(std::move(*group));
        return out;
    }

private:
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw KitError(source_ + ": " + where + ": " + what);
    }

    // Names an entry as in plan.walls[2] "North". Items also calls it for malformed entries, so it
    // must cope with a missing name.
    std::string Where(const char* list, size_t i, const Json& item) const {
        std::string w = std::string("plan.") + list + "[" + std::to_string(i) + "]";
        if (item.is_object() && item.contains("name") && item["name"].is_string()) w += " \"" + item["name"].get<std::string>() + "\"";
        return w;
    }

    // Checks the whole list before its first entry is built, so the shape methods can read "name"
    // without checking. A missing list counts as empty. Each copy is paired with its source index
    // for Where.
    std::vector<std::pair<size_t, Json>> Items(const char* list) const {
        std::vector<std::pair<size_t, Json>> items;
        if (!plan_.contains(list)) return items;
        if (!plan_[list].is_array()) Fail(std::string("plan.") + list, "must be a list");
        for (size_t i = 0; i < plan_[list].size(); ++i) {
            const Json& item = plan_[list][i];
            if (!item.is_object() || !item.contains("name") || !item["name"].is_string())
                Fail(Where(list, i, item), "needs a \"name\"");
            items.emplace_back(i, item);
        }
        return items;
    }

    // Rejects keys outside the list, so a key that a shape method learns to read must also be
    // added to its call here.
    void Keys(const Json& item, const std::string& where, std::initializer_list<const char*> allowed) const {
        for (const auto& entry : item.items()) {
            const std::string& key = entry.key();
            if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }) == allowed.end())
                Fail(where, "unknown key \"" + key + "\"");
        }
    }

    double Number(const Json& item, const char* key, const std::string& where) const {
        if (!item.contains(key) || !item[key].is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
        return item[key].get<double>();
    }
    double Number(const Json& item, const char* key, const std::string& where, double fallback) const {
        return item.contains(key) ? Number(item, key, where) : fallback;
    }
    // Returns the ends in ascending order: [5, 2] gives 2 and 5. Callers rely on the length being
    // at least kEps, as Ramp does when it divides by it.
    std::pair<double, double> Range(const Json& item, const char* key, const std::string& where) const {
        if (!item.contains(key) || !item[key].is_array() || item[key].size() != 2 || !item[key][0].is_number() ||
            !item[key][1].is_number())
            Fail(where, std::string("\"") + key + "\" must be [from, to]");
        double a = item[key][0].get<double>(), b = item[key][1].get<double>();
        if (a > b) std::swap(a, b);
        if (b - a < kEps) Fail(where, std::string("\"") + key + "\" is empty");
        return {a, b};
    }
    Vec Point3(const Json& item, const char* key, const std::string& where) const {
        if (!item.contains(key) || !item[key].is_array() || item[key].size() != 3)
            Fail(where, std::string("\"") + key + "\" must be [x, y, z]");
        for (auto& v : item[key])
            if (!v.is_number()) Fail(where, std::string("\"") + key + "\" must be [x, y, z]");
        return {item[key][0].get<double>(), item[key][1].get<double>(), item[key][2].get<double>()};
    }
    std::string Text(const Json& item, const char* key, const std::string& where, const std::string& fallback) const {
        if (!item.contains(key)) return fallback;
        if (!item[key].is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
        return item[key].get<std::string>();
    }

    // A key left out keeps the field's initial value. This must run before the shape methods,
    // which use these fields as fallbacks.
    void ReadDefaults() {
        if (!plan_.contains("defaults")) return;
        const Json& d = plan_["defaults"];
        std::string where = "plan.defaults";
        if (!d.is_object()) Fail(where, "must be an object");
        Keys(d, where, {"wallThickness", "wallMaterial", "floorMaterial", "ceilingMaterial", "windowMaterial", "slab"});
        wallThickness_ = Number(d, "wallThickness", where, wallThickness_);
        slab_ = Number(d, "slab", where, slab_);
        wallMaterial_ = Text(d, "wallMaterial", where, wallMaterial_);
        floorMaterial_ = Text(d, "floorMaterial", where, floorMaterial_);
        ceilingMaterial_ = Text(d, "ceilingMaterial", where, ceilingMaterial_);
        windowMaterial_ = Text(d, "windowMaterial", where, windowMaterial_);
    }

    static Node Group(const std::string& name) {
        Node n;
        n.object["name"] = name;
        return n;
    }

    // A box of the shell: solid ones carry a collider the renderer sizes them by, the others a scale.
    Node Box(const std::string& name, Vec centre, Vec size, const std::string& material, bool solid,
             const std::string& mesh = "cube", const Json& euler = nullptr) const {
        Node n;
        // origin_ is whatever the calling shape method set last, so each of them sets it before
        // its first Box.
        n.origin = origin_;
        n.object["name"] = name;
        n.object["position"] = Triple(centre);
        if (!euler.is_null()) n.object["euler"] = euler;
        Json renderer = {{"type", "MeshRenderer"}, {"mesh", mesh}, {"materials", Json::array({material})}};
        // A solid cube takes its full size from the collider and gets no scale. Setting both would
        // multiply them, since a collider scales with its object.
        if (mesh == "cube" && solid) {
            n.object["components"] = Json::array({Json{{"type", "BoxCollider"}, {"size", Triple(size)}}, renderer});
        } else {
            n.object["scale"] = Triple(size);
            n.object["components"] = Json::array({renderer});
            // A collider scales with its object, so a unit box fills the shape.
            if (solid) n.object["components"].insert(n.object["components"].begin(), Json{{"type", "BoxCollider"}, {"size", Json::array({1, 1, 1})}});
        }
        return n;
    }

    // The slabs extend away from the room. With x [0, 4], z [0, 3], floor 0, ceiling 2.5 and a
    // slab of 0.2, the floor is centred at (2, -0.1, 1.5) and the ceiling at (2, 2.6, 1.5). A
    // height that is missing or null leaves its slab out.
    void Room(const Json& room, const std::string& where, Node& floors, Node& ceilings) {
        Keys(room, where, {"name", "x", "z", "floor", "ceiling", "floorMaterial", "ceilingMaterial", "wallMaterial"});
        std::string name = room["name"].get<std::string>();
        origin_ = where;
        auto [x0, x1] = Range(room, "x", where);
        auto [z0, z1] = Range(room, "z", where);
        if (room.contains("wallMaterial")) roomWalls_[name] = Text(room, "wallMaterial", where, "");
        if (room.contains("floor") && !room["floor"].is_null()) {
            double y = Number(room, "floor", where);
            floors.children.push_back(Box(name, {(x0 + x1) / 2, y - slab_ / 2, (z0 + z1) / 2}, {x1 - x0, slab_, z1 - z0},
                                          Text(room, "floorMaterial", where, floorMaterial_), true));
        }
        if (room.contains("ceiling") && !room["ceiling"].is_null()) {
            double y = Number(room, "ceiling", where);
            ceilings.children.push_back(Box(name, {(x0 + x1) / 2, y + slab_ / 2, (z0 + z1) / 2}, {x1 - x0, slab_, z1 - z0},
                                            Text(room, "ceilingMaterial", where, ceilingMaterial_), false));
        }
    }

    // a0 and a1 are coordinates on the wall's axis, not distances from its "from" end; y0 and y1
    // are heights. material is for the pane only.
    struct Opening {
        double a0, a1, y0, y1;
        bool window;
        std::string material;
    };

    // Cuts the wall into full-height parts between the openings, plus a lintel above and a sill
    // below each opening where there is room. A wall from [0, 0] to [4, 0], y [0, 2.5], thickness
    // 0.2, with an opening at [1, 2], y [0, 2], becomes Part0 from -0.1 to 1, Lintel0 at heights 2
    // to 2.5, and Part1 from 2 to 4.1.
    Node Wall(const Json& wall, const std::string& where) {
        Keys(wall, where, {"name", "from", "to", "y", "thickness", "material", "room", "openings"});
        origin_ = where;
        std::string name = wall["name"].get<std::string>();
        auto point = [&](const char* key) {
            if (!wall.contains(key) || !wall[key].is_array() || wall[key].size() != 2 || !wall[key][0].is_number() ||
                !wall[key][1].is_number())
                Fail(where, std::string("\"") + key + "\" must be [x, z]");
            return std::pair<double, double>{wall[key][0].get<double>(), wall[key][1].get<double>()};
        };
        auto [fx, fz] = point("from");
        auto [tx, tz] = point("to");
        bool alongX = std::abs(fz - tz) < kEps, alongZ = std::abs(fx - tx) < kEps;
        // Both are true when the two points coincide and both false for a slanted wall; either way
        // there is no single axis to build along.
        if (alongX == alongZ) Fail(where, "a wall runs along x or along z (\"from\" and \"to\" share one coordinate)");
        double t = Number(wall, "thickness", where, wallThickness_);
        auto [wy0, wy1] = Range(wall, "y", where);
        std::string material = Text(wall, "material", where, "");
        // The wall's own material wins, then the room's, then the default. An empty text counts as
        // not given, and "room" is looked up only when needed.
        if (material.empty() && wall.contains("room")) {
            std::string room = Text(wall, "room", where, "");
            auto it = roomWalls_.find(room);
            if (it == roomWalls_.end()) Fail(where, "\"room\": no room \"" + room + "\" with a \"wallMaterial\"");
            material = it->second;
        }
        if (material.empty()) material = wallMaterial_;
        // From here on the wall is one-dimensional: a0 to a1 along its axis, with line as the
        // fixed coordinate across it.
        double a0 = alongX ? std::min(fx, tx) : std::min(fz, tz), a1 = alongX ? std::max(fx, tx) : std::max(fz, tz);
        double line = alongX ? fz : fx;

        std::vector<Opening> openings;
        if (wall.contains("openings")) {
            if (!wall["openings"].is_array()) Fail(where, "\"openings\" must be a list");
            for (size_t i = 0; i < wall["openings"].size(); ++i) {
                const Json& o = wall["openings"][i];
                std::string ow = where + " opening " + std::to_string(i);
                if (!o.is_object()) Fail(ow, "an opening is an object");
                Keys(o, ow, {"at", "y", "window", "material"});
                auto [o0, o1] = Range(o, "at", ow);
                auto [oy0, oy1] = Range(o, "y", ow);
                if (o0 < a0 - kEps || o1 > a1 + kEps) Fail(ow, "\"at\" reaches past the wall's ends");
                if (oy0 < wy0 - kEps || oy1 > wy1 + kEps) Fail(ow, "\"y\" reaches past the wall's height");
                if (o.contains("window") && !o["window"].is_boolean()) Fail(ow, "\"window\" must be true or false");
                openings.push_back({o0, o1, oy0, oy1, o.value("window", false), Text(o, "material", ow, windowMaterial_)});
            }
        }
        // The cutting loop needs the openings in order, and once sorted, comparing neighbours
        // finds any overlap. Heights do not count, so two openings one above the other are
        // refused. The numbers in Lintel, Sill and Pane names follow this order, while the errors
        // above use the source's.
        std::sort(openings.begin(), openings.end(), [](const Opening& a, const Opening& b) { return a.a0 < b.a0; });
        for (size_t i = 1; i < openings.size(); ++i)
            if (openings[i].a0 < openings[i - 1].a1 - kEps) Fail(where, "two openings overlap");

        Node group = Group(name);
        group.origin = where;
        auto piece = [&](const std::string& part, double s0, double s1, double y0, double y1, double thick, const std::string& m) {
            double mid = (s0 + s1) / 2, len = s1 - s0;
            Vec centre = alongX ? Vec{mid, (y0 + y1) / 2, line} : Vec{line, (y0 + y1) / 2, mid};
            Vec size = alongX ? Vec{len, y1 - y0, thick} : Vec{thick, y1 - y0, len};
            group.children.push_back(Box(part, centre, size, m, true));
        };
        // The wall runs half its thickness past both ends so that corners close.
        double start = a0 - t / 2, end = a1 + t / 2;
        // Counted apart from i, since an opening that begins where the last one ended adds no
        // part. start marks how far the wall is already covered.
        int parts = 0;
        for (size_t i = 0; i < openings.size(); ++i) {
            const Opening& o = openings[i];
            std::string n = std::to_string(i);
            if (o.a0 - start > kEps) piece("Part" + std::to_string(parts++), start, o.a0, wy0, wy1, t, material);
            if (wy1 - o.y1 > kEps) piece("Lintel" + n, o.a0, o.a1, o.y1, wy1, t, material);
            if (o.y0 - wy0 > kEps) piece("Sill" + n, o.a0, o.a1, wy0, o.y0, t, material);
            if (o.window) piece("Pane" + n, o.a0, o.a1, o.y0, o.y1, kPane, o.material);
            start = std::max(start, o.a1);
        }
        if (end - start > kEps) piece("Part" + std::to_string(parts++), start, end, wy0, wy1, t, material);
        return group;
    }

    // Unlike Range, this rejects reversed corners instead of swapping them. Centre and size come
    // straight from the corners, so for a box with "euler" they describe it before the turn.
    Node FreeBox(const Json& box, const std::string& where) {
        Keys(box, where, {"name", "min", "max", "material", "solid", "mesh", "euler"});
        origin_ = where;
        Vec lo = Point3(box, "min", where), hi = Point3(box, "max", where);
        if (hi.x - lo.x < kEps || hi.y - lo.y < kEps || hi.z - lo.z < kEps) Fail(where, "\"max\" must lie above \"min\" on every axis");
        std::string mesh = Text(box, "mesh", where, "cube");
        if (mesh != "cube" && mesh != "cylinder") Fail(where, "\"mesh\" is \"cube\" or \"cylinder\"");
        if (box.contains("solid") && !box["solid"].is_boolean()) Fail(where, "\"solid\" must be true or false");
        Json euler = nullptr;
        if (box.contains("euler")) euler = Triple(Point3(box, "euler", where));
        return Box(box["name"].get<std::string>(), {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2},
                   {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}, Text(box, "material", where, wallMaterial_),
                   box.value("solid", true), mesh, euler);
    }

    // "+x", "-x", "+z" or "-z": the direction the walker goes from "from" to "to".
    std::pair<bool, double> Along(const Json& item, const std::string& where) const {
        std::string along = Text(item, "along", where, "");
        if (along == "+x") return {true, 1};
        if (along == "-x") return {true, -1};
        if (along == "+z") return {false, 1};
        if (along == "-z") return {false, -1};
        Fail(where, "\"along\" is \"+x\", \"-x\", \"+z\" or \"-z\"");
    }

    // With a length of 4, a rise of 3 and a thickness of 0.2 toward +x, slope is 5, the centre
    // moves by 0.06 in x and -0.08 in y from the middle of the top face, and the turn about z is
    // about 36.87 degrees. "from" may be the higher end; rise is then negative and the tilt
    // reverses.
    Node Ramp(const Json& ramp, const std::string& where) {
        Keys(ramp, where, {"name", "x", "z", "width", "from", "to", "along", "material", "thickness"});
        origin_ = where;
        auto [x0, x1] = Range(ramp, "x", where);
        auto [z0, z1] = Range(ramp, "z", where);
        auto [alongX, sign] = Along(ramp, where);
        double from = Number(ramp, "from", where), to = Number(ramp, "to", where);
        double thick = Number(ramp, "thickness", where, slab_);
        double length = alongX ? x1 - x0 : z1 - z0;
        double width = Number(ramp, "width", where, alongX ? z1 - z0 : x1 - x0);
        double rise = to - from;
        double slope = std::sqrt(length * length + rise * rise);
        // Height gained per metre toward +x or +z.
        double gain = sign * rise / length;
        // The top face runs through both ends; the slab hangs below it.
        double offsetAlong = sign * rise * thick / (2 * slope), offsetY = -length * thick / (2 * slope);
        Vec centre{(x0 + x1) / 2, (from + to) / 2 + offsetY, (z0 + z1) / 2};
        (alongX ? centre.x : centre.z) += offsetAlong;
        double degrees = std::atan(gain) * 180 / kPi;
        // A positive turn about z lifts +x; a positive turn about x lowers +z.
        Json euler = alongX ? Triple({0, 0, degrees}) : Triple({-degrees, 0, 0});
        // The box is as long as the slope, not the footprint, because the turn shortens its extent
        // along the ground.
        Vec size = alongX ? Vec{slope, thick, width} : Vec{width, thick, slope};
        return Box(ramp["name"].get<std::string>(), centre, size, Text(ramp, "material", where, floorMaterial_), true,
                   "cube", euler);
    }

    // The blocks share one bottom and grow taller, so no gap shows beneath a tread. With x [0, 2],
    // from 0 to 1, count 4 and +x, each is 0.5 deep and the tops lie at 0.25, 0.5, 0.75 and 1: the
    // last step is level with the high end.
    Node Steps(const Json& steps, const std::string& where) {
        Keys(steps, where, {"name", "x", "z", "from", "to", "count", "along", "material"});
        origin_ = where;
        auto [x0, x1] = Range(steps, "x", where);
        auto [z0, z1] = Range(steps, "z", where);
        auto [alongX, sign] = Along(steps, where);
        double from = Number(steps, "from", where), to = Number(steps, "to", where);
        // A count written as 4.0 is a float to the JSON library and is refused. The minimum of 1
        // prevents a division by zero below.
        if (!steps.contains("count") || !steps["count"].is_number_integer() || steps["count"].get<int>() < 1)
            Fail(where, "\"count\" must be a whole number of at least 1");
        int count = steps["count"].get<int>();
        double lo = std::min(from, to), hi = std::max(from, to);
        double s0 = alongX ? x0 : z0, s1 = alongX ? x1 : z1;
        // The low end is where the walker starts when climbing.
        bool lowAtMin = (sign > 0) == (from < to);
        Node group = Group(steps["name"].get<std::string>());
        group.origin = where;
        std::string material = Text(steps, "material", where, floorMaterial_);
        for (int k = 0; k < count; ++k) {
            double w = (s1 - s0) / count;
            // Step1 is the lowest in both cases. With -x in the example above, the low end is at x
            // 2, so Step1 covers 1.5 to 2 and Step2 covers 1 to 1.5.
            double a = lowAtMin ? s0 + k * w : s1 - (k + 1) * w;
            double top = lo + (hi - lo) * (k + 1) / count, bottom = lo - slab_;
            double mid = a + w / 2;
            Vec centre = alongX ? Vec{mid, (top + bottom) / 2, (z0 + z1) / 2} : Vec{(x0 + x1) / 2, (top + bottom) / 2, mid};
            Vec size = alongX ? Vec{w, top - bottom, z1 - z0} : Vec{x1 - x0, top - bottom, w};
            group.children.push_back(Box("Step" + std::to_string(k + 1), centre, size, material, true));
        }
        return group;
    }

    const Json& plan_;
    std::string source_;
    std::string origin_;
    double wallThickness_ = 0.2, slab_ = 0.2;
    std::string wallMaterial_ = "plaster", floorMaterial_ = "floorboards", ceilingMaterial_ = "ceiling",
                windowMaterial_ = "moonGlass";
    // Holds only rooms that set a material, so Wall also refuses a room that exists without one.
    std::map<std::string, std::string> roomWalls_;
};

}  // namespace

std::vector<Node> BuildPlan(const Json& plan, const std::string& sourceName) { return PlanBuilder(plan, sourceName).Build(); }

}  // namespace dh::kit
