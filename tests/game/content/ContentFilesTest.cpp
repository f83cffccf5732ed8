// The content files: found in a folder, checked, named with file, line and field when
// bad (the built-in copy plays), and read again in place by F5 while a game runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/Player.h"
#include "game/content/ContentLibrary.h"
#include "game/content/EffectTemplates.h"
#include "game/content/JsonLocator.h"
#include "game/content/StageTable.h"
#include "game/core/BuiltinContent.h"
#include "game/core/GameManager.h"
#include "game/core/StageData.h"
#include "game/core/UpgradeManager.h"
#include "game/core/UpgradeTable.h"
#include "game/effects/ParticleManager.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"
#include "game/world/Spawner.h"
#include "tests/game/support/BootedGame.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped content folder, removed with the object.
class ContentFolder {
public:
  // The process id and the counter keep folders apart between test processes and within one.
  // Clearing the path first drops leftovers of an earlier process that had the same id. The
  // iterator does not descend, so the tuned set in its subfolder is not copied.
  ContentFolder() {
    dir_ = fs::temp_directory_path() / ("bulwark-content-" + std::to_string(::getpid()) + "-" + std::to_string(n_++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& file : fs::directory_iterator(fs::path(BULWARK_SOURCE_DIR) / "content"))
      if (file.path().extension() == ".json") fs::copy_file(file.path(), dir_ / file.path().filename());
  }
  ~ContentFolder() { fs::remove_all(dir_); }
  const fs::path& path() const { return dir_; }
  // A file that cannot be opened reads as an empty string, not as an error.
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is written out before a reload or Read that follows.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }
  // Replaces the first `from` in the file; the test fails if there is none.
  void Edit(const std::string& name, const std::string& from, const std::string& to) const {
    std::string text = Read(name);
    const size_t at = text.find(from);
    // ASSERT leaves only this function, not the test that called it: the test is marked failed but
    // runs on with the file unedited.
    ASSERT_NE(at, std::string::npos) << from << " is not in " << name;
    Write(name, text.replace(at, from.size(), to));
  }

private:
  static inline int n_ = 0;
  fs::path dir_;
};

// The frame's scripted input, plus one key press by name when asked.
class KeyPress : public engine::InputSource {
public:
  explicit KeyPress(engine::InputSource& inner) : inner_(inner) {}
  // The inner source goes first, so the key is added to whatever it scripted. Clearing the name
  // afterwards makes the press last for one poll; a test sets it again for each press.
  void Poll(engine::Input& input) override {
    inner_.Poll(input);
    if (!next.empty()) input.SetKeyPressed(next);
    next.clear();
  }
  std::string next;

private:
  engine::InputSource& inner_;
};

// The sink keeps a reference to the caller's vector and copies each line into it. Other log levels
// are dropped, so a test can demand an exact number of errors.
void CollectErrors(engine::Scene& scene, std::vector<std::string>& errors) {
  scene.log.SetSink([&errors](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Error) errors.emplace_back(line);
  });
}

// Gives the upgrade reader the shape of a content check: reading the table is the check, and the
// table itself is thrown away.
void CheckUpgrades(const nlohmann::json& doc) { game::ReadUpgradeTable(doc); }

TEST(ContentFiles, EveryShippedFileIsBuiltInAndPassesItsOwnCheck) {
  ContentFolder folder;
  // The comparison is byte for byte, so even a change of spacing in a shipped file must reach the
  // built-in copy too.
  EXPECT_EQ(game::BuiltinContent("stages.json"), folder.Read("stages.json"));
  EXPECT_EQ(game::BuiltinContent("upgrades.json"), folder.Read("upgrades.json"));
  EXPECT_EQ(game::BuiltinContent("particles.json"), folder.Read("particles.json"));
  EXPECT_NO_THROW(game::CheckStageTable(nlohmann::json::parse(game::BuiltinContent("stages.json"))));
  EXPECT_NO_THROW(game::CheckParticleRecipes(nlohmann::json::parse(game::BuiltinContent("particles.json"))));
  const game::UpgradeTable table = game::UpgradeTable::BuiltIn();
  EXPECT_EQ(table.shieldCapacity.base, 14.0f);
  EXPECT_EQ(table.shieldRecover.step, 0.05f);
  EXPECT_EQ(table.barrierDuration.priceFactor, 50);
}

// The second content set (`--content content/tuned`) is complete: every file in it plays
// as it stands, and it prices the upgrades as the balance lab tuned them.
TEST(ContentFiles, TheTunedSetIsWholeAndPlaysItsOwnPrices) {
  engine::Scene scene;
  std::vector<std::string> errors;
  CollectErrors(scene, errors);
  auto& library = scene.System<game::ContentLibrary>();
  const fs::path tuned = fs::path(BULWARK_SOURCE_DIR) / "content" / "tuned";
  library.SetSearchDirs({tuned});
  // Pins the folder the library chose before anything is read from it, so the reads below are
  // known to look in the tuned set.
  ASSERT_EQ(library.folder(), tuned);
  const game::UpgradeTable table =
      game::ReadUpgradeTable(nlohmann::json::parse(library.Read("upgrades.json", CheckUpgrades)));
  EXPECT_NO_THROW(game::CheckStageTable(nlohmann::json::parse(library.Read("stages.json", game::CheckStageTable))));
  library.Read("particles.json", game::CheckParticleRecipes);
  // This is what proves the stage and particle files good. A bad file would be replaced by the
  // built-in copy, which passes the same checks, and only the logged error would tell. The message
  // is evaluated only on failure, so front() is not called on an empty vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const game::UpgradeTrack* t : {&table.shieldCapacity, &table.shieldRecover, &table.barrierDuration})
    EXPECT_EQ(t->priceFactor, 10000);
}

TEST(ContentFiles, ABadFileIsOneLineNamingFileLineAndFieldAndTheBuiltInCopyPlays) {
  struct Case {
    const char* file;
    const char* text;   // nullptr: no such file in the folder
    const char* error;  // after "content: <path>"; "" for a file that plays
  } cases[] = {
      {"stages.json", "[{\"s1\": 4, \"extra\": true}]", ""},
      {"stages.json", "[\n  {\"s1\": 4},\n  {\"s1\": 4,,}\n]",
       ":3: not JSON: syntax error while parsing object key - unexpected ','; expected string literal"},
      {"stages.json", "[\n  {\"s1\": 4},\n  7\n]", ":3: field /1: a record is number, not an object"},
      {"stages.json", "[\n  {\"s2\": 2.5}\n]", ":2: field /0/s2: \"s2\": 2.5 is not a whole number"},
      {"stages.json", "[]", ":1: the whole file: the table has no records"},
      {"stages.json", "{\"s1\": 3}", ":1: the whole file: the table is object, not an array"},
      {"stages.json", "",
       ":1: not JSON: syntax error while parsing value - unexpected end of input; expected '[', "
       "'{', or a literal"},
      {"stages.json", nullptr, ": cannot be read (No such file or directory)"},
      {"upgrades.json",
       "{\n  \"shieldCapacity\": {\"base\": 14, \"step\": 0.2, \"priceFactor\": 50},\n"
       "  \"shieldRecover\": {\"base\": 0.5, \"step\": \"fast\", \"priceFactor\": 50}\n}",
       ":3: field /shieldRecover/step: string, not a number"},
      {"upgrades.json",
       "{\n  \"shieldCapacity\": {\"base\": 14, \"step\": 0.2, \"priceFactor\": 0},\n"
       "  \"shieldRecover\": {}, \"barrierDuration\": {}\n}",
       ":2: field /shieldCapacity/priceFactor: 0 is not from 1 to 1000000"},
      {"upgrades.json",
       "{\n  \"shieldCapacity\": {\"base\": 14, \"step\": 0.2, \"priceFactor\": 1000001},\n"
       "  \"shieldRecover\": {}, \"barrierDuration\": {}\n}",
       ":2: field /shieldCapacity/priceFactor: 1000001 is not from 1 to 1000000"},
      {"upgrades.json", "{\"shieldCapacity\": {\"base\": 14, \"step\": 0.2, \"priceFactor\": 50}}",
       ":1: the whole file: \"shieldRecover\" is missing"},
      {"particles.json", "{\"colours\": {},\n \"levelColours\": [[1, 1, 1]]}",
       ":2: field /levelColours: not 4 colours, one per combo level"},
  };
  for (const Case& c : cases) {
    ContentFolder folder;
    const fs::path path = folder.path() / c.file;
    if (c.text)
      folder.Write(c.file, c.text);
    else
      fs::remove(path);
    engine::Scene scene;
    std::vector<std::string> errors;
    CollectErrors(scene, errors);
    auto& library = scene.System<game::ContentLibrary>();
    // The first folder does not exist, so the library has to pass over it and take the second. The
    // path in the expected error shows which one it took.
    library.SetSearchDirs({folder.path() / "missing", folder.path()});
    const std::string name = c.file;
    const game::ContentLibrary::Check check = name == "stages.json"     ? game::CheckStageTable
                                              : name == "upgrades.json" ? CheckUpgrades
                                                                        : game::CheckParticleRecipes;
    const std::string text = library.Read(c.file, check);
    // An empty error marks a file that must play. Its text comes back unchanged, and the unknown
    // "extra" field is no reason to refuse it.
    if (*c.error == '\0') {
      EXPECT_EQ(text, c.text);
      EXPECT_TRUE(errors.empty()) << errors.front();
      continue;
    }
    EXPECT_EQ(text, game::BuiltinContent(c.file)) << c.error;
    ASSERT_EQ(errors.size(), 1u) << c.error;
    EXPECT_EQ(errors[0], "content: " + path.string() + c.error + "; the built-in copy plays");
  }
}

TEST(ContentFiles, TheLocatorFindsTheLineOfAPointerOrOfTheDeepestPartThatIsThere) {
  const std::string text =
      "{\n"
      "  \"a\": [1,\n    {\"b\": \"x}]\\\"\", \"c\":\n 2}],\n"
      "  \"d/e\": {\"f\": 3}\n"
      "}\n";
  struct Case {
    const char* pointer;
    int line;
  } cases[] = {{"", 1},        {"/a", 2},   {"/a/0", 2},    {"/a/1", 3}, {"/a/1/c", 4},
               {"/a/1/zz", 3}, {"/a/7", 2}, {"/d~1e/f", 5}, {"/q", 1}};
  for (const Case& c : cases) EXPECT_EQ(game::JsonLocator::LineOf(text, c.pointer), c.line) << c.pointer;
}

TEST(ContentFiles, F5ReadsAnEditedStageTableIntoTheGameInPlayAndABrokenOneFallsBack) {
  ContentFolder folder;
  std::vector<std::string> errors;
  testing_support::TempSettings settings;
  testing_support::BootedGame game(settings.path(), 1, false, [&](engine::Scene& scene) {
    CollectErrors(scene, errors);
    auto& library = scene.System<game::ContentLibrary>();
    library.SetSearchDirs({folder.path()});
    library.reloadEnabled = true;  // as --content-reload asks in a release build
  });
  // Wraps the game's own script instead of replacing it, so scripted input still arrives beside
  // the key presses.
  KeyPress keys(game.script);
  game.input->SetSource(&keys);
  ASSERT_TRUE(game.Boot());
  game::UIManager& ui = *game.handles.uiMaster;
  ui.isTutorial = true;
  ui.mainMenu->Find<game::UIMainMenu>()->StartClick();
  game.Frame();
  // The pointer is kept across the reloads. The later checks through it show that the running
  // spawner itself takes the new interval.
  const game::Spawner* first = game::ResourceManager::Instance()->spwnProp[0];
  ASSERT_FLOAT_EQ(first->timer, 6.0f) << "stage 1 opens point 1 every 6 s";
  ASSERT_EQ(ui.upgradeManager->currCostSCapacity, 50);

  folder.Edit("stages.json", "\"s1\": 6", "\"s1\": 2");
  // Edit changes only the first match, which is the price of shield capacity, the one read back
  // below.
  folder.Edit("upgrades.json", "\"priceFactor\": 50", "\"priceFactor\": 70");
  keys.next = "F5";
  game.Frame();
  EXPECT_FLOAT_EQ(first->timer, 2.0f) << "the running stage takes the new interval";
  EXPECT_EQ(ui.upgradeManager->currCostSCapacity, 70);
  EXPECT_TRUE(errors.empty()) << errors.front();
  // Robots now come every 2 s at point 1: after 1 s and 3 s of the next 3.5 s (the
  // barrier keeps the player alive that long).
  game::Player& player = *game::ResourceManager::Instance()->ply;
  // The duration is set before the barrier is called, so that the barrier outlasts the 3.5 s
  // measured here.
  ui.upgradeManager->barrierDuration = 60;
  player.CallBarrier();
  int spawned = 0;
  // 105 frames are 3.5 s at 30 a second. A fall in the spawner's t from one frame to the next
  // counts as one spawn, so the next one, due at 5 s, stays outside the window.
  for (int frame = 0; frame < 105; ++frame) {
    const float before = first->t;
    game.Frame();
    if (first->t < before) ++spawned;
  }
  // Guards the count: if the player had died, the number of spawns would say nothing about the
  // interval.
  ASSERT_FALSE(game.handles.gameMaster->isGameEnded());
  EXPECT_EQ(spawned, 2);

  // The first record is valid and still asks for 2 s; only the second is bad. Getting 6 s back
  // therefore shows that one bad record rejects the whole file, not just itself.
  folder.Write("stages.json", "[\n  {\"s1\": 2},\n  {\"s1\": \"fast\"}\n]\n");
  keys.next = "F5";
  game.Frame();
  EXPECT_FLOAT_EQ(first->timer, 6.0f) << "the built-in table plays";
  // The list was empty before this reload, so the single entry belongs to the broken stage table;
  // the edited upgrades file is read without complaint.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "content: " + (folder.path() / "stages.json").string() +
                           ":3: field /1/s1: \"s1\" is string, not a number; the built-in copy plays");

  // Without the reload switch (a release build) F5 reads nothing.
  game.scene.System<game::ContentLibrary>().reloadEnabled = false;
  folder.Edit("stages.json", "\"s1\": 2", "\"s1\": 3");
  keys.next = "F5";
  game.Frame();
  EXPECT_FLOAT_EQ(first->timer, 6.0f);
}

// The four shared effects the boot made take the new recipes too, hidden until shown.
TEST(ContentFiles, F5RemakesTheSharedEffectsFromTheEditedRecipes) {
  ContentFolder folder;
  testing_support::TempSettings settings;
  testing_support::BootedGame game(settings.path(), 1, false, [&](engine::Scene& scene) {
    auto& library = scene.System<game::ContentLibrary>();
    library.SetSearchDirs({folder.path()});
    library.reloadEnabled = true;
  });
  KeyPress keys(game.script);
  game.input->SetSource(&keys);
  ASSERT_TRUE(game.Boot());
  game::ParticleManager& particles = *game::ParticleManager::Instance();
  // Gathers the burst count of every particle system in an effect's tree, in the order they are
  // found, so front() is the same system before and after a reload.
  auto bursts = [](const engine::SceneObject* effect) {
    std::vector<engine::ParticleSystem*> systems;
    effect->FindAllInTree<engine::ParticleSystem>(systems, true);
    std::vector<int> counts;
    for (const auto* system : systems) counts.push_back(system->burstCount);
    return counts;
  };
  // Its burst counts are read before F5. Afterwards the pointer serves only for comparison and
  // must not be followed, since the reload puts another object in its place.
  const engine::SceneObject* before = particles.explode;
  ASSERT_NE(before, nullptr);
  // Stops the test here if there are no systems, because front() on an empty vector is undefined.
  ASSERT_FALSE(bursts(before).empty());
  EXPECT_EQ(bursts(before).front(), 14);

  folder.Edit("particles.json", "\"burst\": 14", "\"burst\": 3");
  keys.next = "F5";
  game.Frame();
  ASSERT_NE(particles.explode, nullptr);
  EXPECT_NE(particles.explode, before) << "made again";
  EXPECT_EQ(bursts(particles.explode).front(), 3);
  EXPECT_FALSE(particles.explode->switchedOn()) << "hidden until it is next shown";
  // The edit touched one recipe, but the reload remakes the shared effects together, so the other
  // three must be there again as well.
  for (const engine::SceneObject* shared : {particles.bazookaFront, particles.bazookaBehind, particles.shieldHit})
    EXPECT_NE(shared, nullptr);
  particles.PlayExplode({0, 1, 20});
  EXPECT_TRUE(particles.explode->switchedOn()) << "the new one is what plays";
}

}  // namespace
