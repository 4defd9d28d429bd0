#pragma once
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/desktop/DesktopGame.h"
#include "engine/DevScene.h"
#include "engine/TempDirectory.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"

namespace dh::test {

// The object of a scene document at a path of names ("Player/Camera"), to edit a copy of a scene.
inline nlohmann::json& ObjectIn(nlohmann::json& document, const std::string& path) {
    nlohmann::json* list = &document["objects"];
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        nlohmann::json* found = nullptr;
        for (auto& o : *list)
            if (o["name"] == name) found = &o;
        if (!found) throw std::runtime_error("no object " + path + " in the document");
        if (slash == std::string::npos) return *found;
        if (!found->contains("children")) (*found)["children"] = nlohmann::json::array();
        list = &(*found)["children"];
        start = slash + 1;
    }
}

// Mean brightness (0..255) of the pixels in a rectangle given in fractions of the picture.
inline double MeanLuma(const Image8& image, float x0, float y0, float x1, float y1) {
    int ax = static_cast<int>(x0 * image.width), bx = static_cast<int>(x1 * image.width);
    int ay = static_cast<int>(y0 * image.height), by = static_cast<int>(y1 * image.height);
    double sum = 0;
    long n = 0;
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            sum += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
            ++n;
        }
    return n ? sum / n : 0;
}

// A real window on the display (Xvfb in CI), the SDL platform, and the game over temporary folders.
// Tests that need it skip on a machine without a display.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        InputFeed::Reset();
        EngineConfig config;
        config.dataDir = data.Path("data");
        game = std::make_unique<DesktopGame>(MakeSdlPlatform(), config);
        WindowSettings window;
        window.width = 640;
        window.height = 360;
        std::string error;
        ASSERT_TRUE(game->Open(error, window)) << error;
    }
    void TearDown() override {
        game.reset();
        InputFeed::Reset();
    }

    Engine& engine() { return game->GetEngine(); }
    void LoadDocument(const nlohmann::json& document) {
        ASSERT_TRUE(engine().LoadJsonNow(document, "test.json")) << engine().LastLoadError();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) game->Step(1.0 / 60.0);
    }
    Image8 Picture() {
        game->Render();
        return game->GetRenderer().ReadPixels(game->GetPlatform().DrawableSize());
    }
    GameObject& Object(const std::string& path) {
        GameObject* o = engine().CurrentScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    TempDirectory data;
    std::unique_ptr<DesktopGame> game;
};

}  // namespace dh::test
