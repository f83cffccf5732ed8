// The game's own screens drawn for real: every text the player reads stands out from
// what is behind it, the quit dialog keeps staying the easy choice, and at a phone's
// sizes and in a landscape window every text fits where it is put.
//
// Each screen is drawn three times in one state of the game: as it is, without its
// texts, and with its texts in a far colour. Where the last two differ by the full
// change of colour, a glyph covers the pixel; there the first picture holds the text and
// the second what is behind it, and their relative luminances give the contrast ratio.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>  // implemented in Debian's libstb
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/HouseAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widget.h"
#include "game/GameScene.h"
#include "game/content/UiBuilder.h"
#include "game/core/Boot.h"
#include "game/core/GameManager.h"
#include "game/ui/HouseAdView.h"
#include "game/ui/UIConsent.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UILeaveConfirmation.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIOptions.h"
#include "game/world/ResourceManager.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRunner.h"
#include "tests/game/support/RunPeer.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::SceneObject;

// A frame read back from PNG; x from the left, y from the bottom like screen points.
class Picture {
public:
  explicit Picture(const std::string& path) {
    int channels = 0;
    data_ = stbi_load(path.c_str(), &width, &height, &channels, 3);
  }
  ~Picture() { stbi_image_free(data_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool loaded() const { return data_ != nullptr; }
  glm::vec3 At(int x, int y) const {
    const unsigned char* px = data_ + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
    return {px[0], px[1], px[2]};
  }
  int width = 0, height = 0;

private:
  unsigned char* data_ = nullptr;
};

// WCAG 2 relative luminance of an sRGB colour in bytes.
double Luminance(glm::vec3 rgb) {
  auto linear = [](float byte) {
    const double c = byte / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb.x) + 0.7152 * linear(rgb.y) + 0.0722 * linear(rgb.z);
}

double ContrastRatio(glm::vec3 a, glm::vec3 b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

float MaxChannel(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// What one text measured: its contrast where the background is worst (the twentieth
// of its covered pixels with the least contrast), and how many pixels it covers fully.
struct Reading {
  std::string screen, name, text;
  double ratio = 0;
  double required = 0;
  int pixels = 0;
};

SceneObject* ScreenOf(SceneObject* o, const SceneObject* canvas) {
  while (o && o->parent() && o->parent() != canvas) o = o->parent();
  return o;
}

// Captures the current state of the window's scene as the three pictures above and
// measures every shown text under `screens`.
class ContrastProbe {
public:
  ContrastProbe(engine::Scene& scene, platform::SdlRunner& runner, SceneObject* canvas, std::string dir)
      : scene_(scene), runner_(runner), canvas_(canvas), dir_(std::move(dir)) {}

  void Measure(const std::string& label, const std::vector<SceneObject*>& screens, std::vector<Reading>& out) {
    std::vector<engine::Text*> all, texts;
    scene_.FindComponents(all);
    for (engine::Text* t : all) {
      SceneObject* screen = ScreenOf(&t->object(), canvas_);
      if (t->enabled && t->object().liveInTree() && !t->text.empty() && t->color.a > 0 &&
          std::find(screens.begin(), screens.end(), screen) != screens.end())
        texts.push_back(t);
    }
    ASSERT_FALSE(texts.empty()) << label << ": no text shown";
    const std::string shown = Draw("shown"), bare = Draw("bare", [&] {
                                               for (engine::Text* t : all) t->enabled = false;
                                             });
    std::vector<engine::Color32> colours;
    for (engine::Text* t : texts) colours.push_back(t->color);
    const std::string far = Draw("far", [&] {
      for (engine::Text* t : all) t->enabled = false;
      for (engine::Text* t : texts) {
        t->enabled = true;
        t->color = FarColour(t->color);
      }
    });
    for (size_t i = 0; i < texts.size(); ++i) texts[i]->color = colours[i];
    for (engine::Text* t : all) t->enabled = true;

    Picture a(shown), b(bare), c(far);
    ASSERT_TRUE(a.loaded() && b.loaded() && c.loaded()) << label;
    for (engine::Text* t : texts) out.push_back(Read(label, *t, a, b, c));
  }

  std::string LastShown() const { return dir_ + "/shown.png"; }

private:
  static engine::Color32 FarColour(engine::Color32 c) {
    const bool light = Luminance({c.r, c.g, c.b}) > 0.18;
    return light ? engine::Color32{0, 0, 0, c.a} : engine::Color32{255, 255, 255, c.a};
  }

  // Draws the scene as it stands after `change` and writes it as PNG; the change stays
  // until the caller undoes it.
  std::string Draw(const std::string& name, const std::function<void()>& change = {}) {
    if (change) change();
    runner_.renderer()->Render(scene_);
    const std::string path = dir_ + "/" + name + ".png";
    std::string error;
    EXPECT_TRUE(platform::WriteScreenshot(path, runner_.window().drawableSize(), error)) << error;
    return path;
  }

  Reading Read(const std::string& label, const engine::Text& t, const Picture& a, const Picture& b,
               const Picture& c) const {
    Reading r{label, t.object().name, t.text};
    r.required = t.pixelFontSize() >= 24.0f ? 3.0 : 4.5;
    const glm::vec3 own(t.color.r, t.color.g, t.color.b);
    const engine::Color32 f = FarColour(t.color);
    const float swing = MaxChannel(own - glm::vec3(f.r, f.g, f.b)) * (t.color.a / 255.0f);
    const engine::Rect rect = t.screenRect();
    std::vector<double> ratios;
    const int x0 = std::max(0, static_cast<int>(rect.min.x) - 4),
              x1 = std::min(a.width, static_cast<int>(rect.max.x) + 4);
    const int y0 = std::max(0, static_cast<int>(rect.min.y) - 4),
              y1 = std::min(a.height, static_cast<int>(rect.max.y) + 4);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const float coverage = MaxChannel(a.At(x, y) - c.At(x, y)) / swing;
        if (coverage >= 0.95f) ratios.push_back(ContrastRatio(a.At(x, y), b.At(x, y)));
      }
    r.pixels = static_cast<int>(ratios.size());
    if (ratios.empty()) return r;
    std::sort(ratios.begin(), ratios.end());
    r.ratio = ratios[ratios.size() / 20];
    return r;
  }

  engine::Scene& scene_;
  platform::SdlRunner& runner_;
  SceneObject* canvas_;
  std::string dir_;
};

class GameScreens : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.path);
    scene_.SetSettings(std::make_unique<engine::SettingsStore>(scene_.log, (dir_.path / "settings.sqlite3").string()));
    // The house network, so that a death in play offers the revive as it does in the game.
    scene_.System<engine::AdService>().SetNetwork(
        std::make_unique<engine::HouseAdNetwork>(engine::HouseAdNetwork::Config{}));
    handles_ = game::GameScene::Build(scene_);
  }

  // Runs the game in a window with fixed frames; `step` runs after every frame with the
  // frame's number and the probe, until it returns false. Skips where no window opens.
  bool Play(const std::function<bool(int64_t, ContrastProbe&)>& step, glm::ivec2 size = {540, 960}) {
    platform::SdlRunner::Options options;
    options.window.width = size.x;
    options.window.height = size.y;
    options.fixedStep = true;
    options.maxFrames = 3000;
    platform::SdlRunner runner(scene_, options);
    std::string error;
    if (!runner.Open(error)) {
      skipReason_ = "no window here (" + error + "); run under xvfb-run";
      return false;
    }
    ContrastProbe probe(scene_, runner, handles_.canvas, dir_.path.string());
    runner_ = &runner;
    runner.onFrame = [&](const platform::SdlRunner::FrameTiming& t) {
      if (!step(t.frame, probe)) scene_.app.Quit();
    };
    EXPECT_EQ(runner.Run(), 0);
    return true;
  }

  game::UIManager& ui() { return *handles_.uiMaster; }
  game::GameManager& gm() { return *handles_.gameMaster; }
  // The layer over every screen: the consent question and the house ads.
  SceneObject* overlay() { return ScreenOf(&handles_.consent->object(), handles_.canvas); }

  // Removed after the scene has closed its settings file.
  struct TempDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bulwark-contrast-" + std::to_string(getpid()));
    ~TempDir() { std::filesystem::remove_all(path); }
  } dir_;
  engine::Scene scene_;
  game::GameScene::Handles handles_;
  std::string skipReason_;
  platform::SdlRunner* runner_ = nullptr;  // while Play runs
};

// The screens in the order a player meets them, each measured once it has settled.
TEST_F(GameScreens, EveryTextStandsOutFromWhatIsBehindIt) {
  std::vector<Reading> readings;
  struct Visit {
    const char* name;
    float settle;  // seconds after `open` before measuring
    std::function<void()> open;
    std::function<std::vector<SceneObject*>()> screens;
    std::function<void(const Picture&)> look = {};  // more checks on the picture as shown
  };
  const std::vector<Visit> visits = {
      {"loading", 0, [] {}, [&] { return std::vector<SceneObject*>{ui().loadingScreen}; }},
      {"consent", 0.5f, [] {}, [&] { return std::vector<SceneObject*>{overlay()}; }},
      {"main menu", 1.0f, [&] { handles_.consent->Confirm(); },
       [&] { return std::vector<SceneObject*>{ui().mainMenu}; }},
      {"upgrades", 1.5f, [&] { ui().UIState(1); }, [&] { return std::vector<SceneObject*>{ui().upgradeScreen}; }},
      {"leave confirmation", 0.5f,
       [&] {
         ui().UIState(0);
         ui().mainMenu->SetSwitchedOn(false);
         ui().leaveConfirmation->SetSwitchedOn(true);
       },
       [&] { return std::vector<SceneObject*>{ui().leaveConfirmation}; },
       [&](const Picture& shown) {
         // Staying stands out from the card far more than leaving does.
         auto* leave = ui().leaveConfirmation->Find<game::UILeaveConfirmation>();
         const engine::Rect yes = leave->yes->Find<engine::UiRect>()->screenRect();
         const engine::Rect no = leave->no->Find<engine::UiRect>()->screenRect();
         auto face = [&](const engine::Rect& r) {  // beside the caption, clear of the rounded ends
           return shown.At(static_cast<int>(r.min.x + 0.2f * r.width()), static_cast<int>(r.center().y));
         };
         const glm::vec3 card = shown.At(static_cast<int>((yes.max.x + no.min.x) / 2), static_cast<int>(no.center().y));
         const double noRatio = ContrastRatio(face(no), card), yesRatio = ContrastRatio(face(yes), card);
         EXPECT_GE(noRatio, 3.0) << "NO is the prominent button";
         EXPECT_GT(noRatio, 2 * yesRatio) << "YES reads quieter";
         std::printf("leave confirmation: NO face %.2f, YES face %.2f against the card\n", noRatio, yesRatio);
       }},
      {"tutorial", 1.0f,
       [&] {
         ui().leaveConfirmation->SetSwitchedOn(false);
         ui().mainMenu->SetSwitchedOn(true);
         ui().mainMenu->Find<game::UIMainMenu>()->StartClick();
       },
       [&] { return std::vector<SceneObject*>{ui().tutorialScreen}; }},
      {"in play", 3.0f,
       [&] {
         // Past the tutorial, on a field of its own: nothing ends the game meanwhile.
         ui().tutorialScreen->SetSwitchedOn(false);
         if (!gm().isGameStarted()) gm().StartGame();
         game::ResourceManager::Instance()->DeactivateSpawner();
         game::ResourceManager::Instance()->DespawnEnemy();
         game::RunPeer::combo(gm()) = 3;
         game::RunPeer::scorePlayer(gm()) = 1234;
       },
       [&] { return std::vector<SceneObject*>{ui().inGame}; }},
      {"pause", 0.5f, [&] { ui().UIG->PauseClick(); }, [&] { return std::vector<SceneObject*>{ui().pauseScreen}; }},
      {"options", 0.5f, [&] { game::UIOptions::Open(scene_); },
       [&] { return std::vector<SceneObject*>{ui().optionsScreen}; }},
      {"revive offer", 0.5f,
       [&] {
         ui().optionsScreen->SetSwitchedOn(false);
         gm().Resume();
         gm().Die();  // an advertisement is ready: the revive is offered
       },
       [&] { return std::vector<SceneObject*>{ui().rewardAds}; }},
      {"result", 2.5f, [&] { gm().DeclineRevive(); }, [&] { return std::vector<SceneObject*>{ui().resultScreen}; }},
  };
  size_t next = 0;
  int64_t measureAt = -1;
  const bool ran = Play([&](int64_t frame, ContrastProbe& probe) {
    if (next == 0) {  // the loading screen, while the boot runs
      if (frame < 3) return true;
      probe.Measure(visits[0].name, visits[0].screens(), readings);
      next = 1;
      return true;
    }
    if (!ui().boot->finished()) return true;
    if (measureAt < 0) {
      visits[next].open();
      measureAt = frame + static_cast<int64_t>(std::lround(visits[next].settle * 30));
      return true;
    }
    if (frame < measureAt) return true;
    probe.Measure(visits[next].name, visits[next].screens(), readings);
    if (visits[next].look) {
      const Picture shown(probe.LastShown());
      visits[next].look(shown);
    }
    measureAt = -1;
    return ++next < visits.size();
  });
  if (!ran) GTEST_SKIP() << skipReason_;
  EXPECT_EQ(next, visits.size()) << "every screen was visited";

  std::ostringstream table;
  for (const Reading& r : readings) {
    table << r.screen << " / " << r.name << " \"" << r.text << "\": " << r.ratio << " (needs " << r.required << ", "
          << r.pixels << " px)\n";
    EXPECT_GE(r.pixels, 10) << r.screen << " / " << r.name << ": too few covered pixels to judge";
    EXPECT_GE(r.ratio, r.required) << r.screen << " / " << r.name << " \"" << r.text << "\"";
  }
  std::printf("%s", table.str().c_str());
}

// Where a shown label's glyphs are drawn, in pixels.
struct Drawn {
  const engine::Text* text;
  engine::Rect rect;
  float fit;
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.max.x - 1 && b.min.x < a.max.x - 1 && a.min.y < b.max.y - 1 && b.min.y < a.max.y - 1;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.min.x >= outer.min.x - 1 && inner.max.x <= outer.max.x + 1 && inner.min.y >= outer.min.y - 1 &&
         inner.max.y <= outer.max.y + 1;
}

engine::Rect RectOf(const engine::Component& c) { return c.Find<engine::UiRect>()->screenRect(); }

// At a phone's two sizes and in a landscape window: no label is drawn at less than four
// fifths of its size to fit, none starts in lower case, prices keep clear of their coins,
// the pause dialog's buttons sit on its card and the banner's headline clear of its tag.
// BULWARK_LAYOUT_SHOTS=DIR keeps a picture of each screen at each size there.
class ScreensAtSize : public GameScreens, public testing::WithParamInterface<glm::ivec2> {};

TEST_P(ScreensAtSize, EveryScreenFitsItsWindow) {
  const char* shots = std::getenv("BULWARK_LAYOUT_SHOTS");
  {
    const glm::ivec2 size = GetParam();
    const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y);
    SCOPED_TRACE(at);
    auto* house = scene_.FindComponent<game::HouseAdView>(true);
    ASSERT_NE(house, nullptr);
    struct Visit {
      const char* name;
      std::function<void()> open;
      std::function<SceneObject*()> screen;
      std::function<void(const std::vector<Drawn>&)> look = {};
    };
    const std::vector<Visit> visits = {
        {"main menu", [&] { handles_.consent->Confirm(); }, [&] { return ui().mainMenu; },
         [&](const std::vector<Drawn>&) {
           // Each of the banner's creatives, measured where the strip would draw it.
           auto& ui = runner_->renderer()->ui();
           for (const SceneObject* creative : house->bannerCreatives) {
             std::vector<engine::Text*> texts;
             creative->FindAllInTree(texts, true);
             ASSERT_EQ(texts.size(), 2u);
             const engine::Text& headline = *texts[texts[0]->object().name == "Tag" ? 1 : 0];
             const engine::Text& tag = *texts[texts[0]->object().name == "Tag" ? 0 : 1];
             EXPECT_FALSE(Overlap(ui.PlaceText(headline).rect, ui.PlaceText(tag).rect))
                 << "the banner's \"" << headline.text << "\" runs into AD";
           }
         }},
        {"upgrades",
         [&] {
           game::RunPeer::coin(gm()) = 123456;
           ui().UIState(1);
         },
         [&] { return ui().upgradeScreen; },
         [&](const std::vector<Drawn>& drawn) {
           // Today's prices, and one as long as a tuned table's: neither runs into its coin.
           auto& ui = runner_->renderer()->ui();
           int prices = 0;
           for (const Drawn& d : drawn) {
             if (d.text->object().name != "Price") continue;
             ++prices;
             const SceneObject* coin = d.text->object().parent()->FindChild("CoinBack");
             ASSERT_NE(coin, nullptr);
             const engine::Rect coinRect = RectOf(*coin->Find<engine::UiRect>());
             auto& price = const_cast<engine::Text&>(*d.text);
             const std::string shown = price.text;
             for (const char* text : {shown.c_str(), "1250000"}) {
               price.text = text;
               EXPECT_FALSE(Overlap(ui.PlaceText(price).rect, coinRect)) << "the coin covers the price " << text;
             }
             price.text = shown;
           }
           EXPECT_EQ(prices, 3);
         }},
        {"pause",
         [&] {
           ui().UIState(0);
           ui().mainMenu->Find<game::UIMainMenu>()->StartClick();
           ui().tutorialScreen->SetSwitchedOn(false);
           if (!gm().isGameStarted()) gm().StartGame();
           ui().UIG->PauseClick();
         },
         [&] { return ui().pauseScreen; },
         [&](const std::vector<Drawn>&) {
           const engine::Rect card = RectOf(*ui().pauseScreen->FindChild("Dialog")->Find<engine::UiRect>());
           std::vector<engine::Button*> buttons;
           ui().pauseScreen->FindAllInTree(buttons);
           EXPECT_EQ(buttons.size(), 3u);
           for (const engine::Button* b : buttons)
             EXPECT_TRUE(Inside(RectOf(*b), card)) << b->object().name << " is off the dialog's card";
         }},
        {"options, waiting for a pad button",
         [&] {
           game::UIOptions::Open(scene_);
           auto* options = ui().optionsScreen->Find<game::UIOptions>();
           options->controls.button->onClick.Invoke();
           options->bindings[0].pad.button->onClick.Invoke();
         },
         [&] { return ui().optionsScreen; }},
    };
    size_t next = 0;
    int64_t lookAt = -1;
    const bool ran = Play(
        [&](int64_t frame, ContrastProbe&) {
          if (!ui().boot->finished()) return true;
          if (lookAt < 0) {
            visits[next].open();
            lookAt = frame + 30;  // a second: the banner's load takes half of it
            return true;
          }
          if (frame < lookAt) return true;
          const Visit& v = visits[next];
          SCOPED_TRACE(v.name);
          auto& renderer = runner_->renderer()->ui();
          std::vector<engine::Text*> all;
          scene_.FindComponents(all);
          std::vector<Drawn> drawn;
          for (engine::Text* t : all) {
            if (!t->enabled || !t->object().liveInTree() || t->text.empty() || t->color.a == 0) continue;
            if (ScreenOf(&t->object(), handles_.canvas) != v.screen() && v.name != std::string("main menu")) continue;
            const platform::GlUiRenderer::TextPlace place = renderer.PlaceText(*t);
            drawn.push_back({t, place.rect, place.fit});
            EXPECT_GE(place.fit, 0.8f) << t->object().name << " \"" << t->text << "\" is squeezed to fit";
            const unsigned char first = static_cast<unsigned char>(t->text[0]);
            EXPECT_FALSE(std::islower(first)) << t->object().name << " \"" << t->text << "\" starts in lower case";
          }
          if (v.look) v.look(drawn);
          if (shots) {
            std::string error;
            runner_->renderer()->Render(scene_);
            std::string name = v.name;
            std::replace(name.begin(), name.end(), ' ', '-');
            platform::WriteScreenshot(std::string(shots) + "/" + name.substr(0, name.find(',')) + "-" + at + ".png",
                                      runner_->window().drawableSize(), error);
          }
          lookAt = -1;
          return ++next < visits.size();
        },
        size);
    if (!ran) GTEST_SKIP() << skipReason_;
    EXPECT_EQ(next, visits.size());
  }
}

INSTANTIATE_TEST_SUITE_P(PhonesAndLandscape, ScreensAtSize,
                         testing::Values(glm::ivec2{540, 960}, glm::ivec2{1080, 1920}, glm::ivec2{1280, 720}),
                         [](const testing::TestParamInfo<glm::ivec2>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// F12 saves a picture and says where, in the log and in a note that keeps clear of every
// control shown: in a landscape window the upgrade screen's BACK and the options card's
// sit where the note would go.
TEST_F(GameScreens, TheScreenshotNoteSaysWhereAndCoversNoButton) {
  const std::filesystem::path pictures = dir_.path / "pictures";
  std::filesystem::create_directories(pictures);
  ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  scene_.log.StartCapture();
  const std::vector<std::function<void()>> screens = {[&] { ui().UIState(1); },
                                                      [&] {
                                                        ui().UIState(0);
                                                        game::UIOptions::Open(scene_);
                                                      }};
  size_t next = 0;
  int64_t lookAt = -1;
  const bool ran = Play(
      [&](int64_t frame, ContrastProbe&) {
        if (!ui().boot->finished()) return true;
        if (lookAt < 0) {
          if (next == 0) handles_.consent->Confirm();
          screens[next]();
          scene_.app.RequestScreenshot();
          lookAt = frame + 15;
          return true;
        }
        if (frame < lookAt) return true;
        const engine::Rect note = runner_->renderer()->ui().noteRect();
        EXPECT_GT(note.width(), 0) << "the note shows";
        std::vector<engine::Widget*> controls;
        scene_.FindComponents(controls);
        const auto& pointer = scene_.System<engine::UISystem>();
        for (const engine::Widget* c : controls) {
          if (!c->isLiveAndEnabled()) continue;
          const SceneObject* hit = pointer.Raycast(RectOf(*c).center());  // not under a screen's cover
          while (hit && hit != &c->object()) hit = hit->parent();
          if (!hit) continue;
          EXPECT_FALSE(Overlap(note, RectOf(*c))) << "the note covers " << c->object().name;
        }
        lookAt = -1;
        return ++next < screens.size();
      },
      {1280, 720});
  ::unsetenv("XDG_PICTURES_DIR");
  if (!ran) GTEST_SKIP() << skipReason_;
  const std::string& said = scene_.app.note();
  EXPECT_EQ(said.rfind("Screenshot saved to " + pictures.string() + "/bulwark-", 0), 0u) << said;
  EXPECT_TRUE(scene_.log.Contains("screenshot: wrote " + pictures.string()));
}

void PushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

// A minimised window draws nothing and its loop sleeps between events instead of running at
// the game's frame rate; the mouse cursor hides in play and comes back in menus and while
// the mouse moves.
TEST_F(GameScreens, AMinimisedWindowRestsAndTheCursorHidesInPlay) {
  enum Step { Boot, Minimise, Restore, Playing, Moved, Paused, Done } step = Boot;
  int64_t stepFrame = 0, drawnBefore = 0;
  Clock::time_point minimisedAt;
  double restingSeconds = 0;
  auto cursorShown = [] { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; };
  const bool ran = Play([&](int64_t frame, ContrastProbe&) {
    if (!ui().boot->finished()) return true;
    const int64_t since = frame - stepFrame;
    switch (step) {
      case Boot:
        // The sound device, opening on its own thread, announces itself with events that
        // would wake a resting loop early.
        if (runner_->soundOpening()) return true;
        handles_.consent->Confirm();
        EXPECT_TRUE(cursorShown()) << "in the menu";
        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        step = Minimise, stepFrame = frame, drawnBefore = runner_->framesDrawn();
        minimisedAt = Clock::now();
        return true;
      case Minimise:
        if (since < 5) return true;
        restingSeconds = std::chrono::duration<double>(Clock::now() - minimisedAt).count();
        // The frame that hears of it is still drawn; none after.
        EXPECT_LE(runner_->framesDrawn(), drawnBefore + 1) << "nothing drawn while minimised";
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        step = Restore, stepFrame = frame;
        return true;
      case Restore:
        if (since < 3) return true;
        EXPECT_GT(runner_->framesDrawn(), drawnBefore) << "drawn again once restored";
        ui().mainMenu->Find<game::UIMainMenu>()->StartClick();
        ui().tutorialScreen->SetSwitchedOn(false);
        if (!gm().isGameStarted()) gm().StartGame();
        step = Playing, stepFrame = frame;
        return true;
      case Playing: {
        // Past any mouse movement the window's opening brought.
        const uint64_t moved = runner_->input()->lastMouseMove();
        if (since < 3 || (moved > 0 && SDL_GetTicks64() - moved <= platform::SdlRunner::kCursorAfterMoveMs + 100)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          return true;
        }
        EXPECT_FALSE(cursorShown()) << "hidden in play";
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = 100;
        move.motion.y = 100;
        SDL_PushEvent(&move);
        step = Moved, stepFrame = frame;
        return true;
      }
      case Moved:
        if (since < 2) return true;
        EXPECT_TRUE(cursorShown()) << "the mouse moved";
        ui().UIG->PauseClick();
        step = Paused, stepFrame = frame;
        return true;
      case Paused:
        if (since < 60) return true;  // two seconds: longer than the moved mouse keeps it
        EXPECT_TRUE(cursorShown()) << "the pause dialog is a menu";
        step = Done;
        return false;
      case Done:
        return false;
    }
    return false;
  });
  if (!ran) GTEST_SKIP() << skipReason_;
  EXPECT_EQ(step, Done);
  // Four frames after the one that heard of it, each a wait of a quarter of a second for an
  // event (none came), instead of fixed frames run back to back.
  EXPECT_GT(restingSeconds, 0.6) << "the loop waited for events";
}

}  // namespace
