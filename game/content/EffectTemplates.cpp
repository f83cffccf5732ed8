/*
 * Turns a JSON document of particle recipes into templates that the engine's Resources can build.
 * Read walks the document: the palette first, since emitters look their colours up in it, then the
 * shared, once and combo groups, with each emitter checked and turned into a plain Emitter value.
 * RegisterNamed and RegisterCombo then hand Resources builder functions that own copies of those
 * values and call AddEmitter for each one. Combo effects are expanded into one template per level
 * from 1 to 4, each with a Vanish timed to its level. A bad field is thrown as a FieldError
 * carrying its JSON path.
 */
#include "game/content/EffectTemplates.h"

#include <algorithm>
#include <cmath>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Vanish.h"
#include "game/core/BuiltinContent.h"
#include "game/core/FieldError.h"
#include "game/core/Tags.h"

namespace game {

using engine::ParticleSystem;
using engine::SceneObject;

namespace {

constexpr const char* PARTICLE = "Prefabs/Particles/";
// Combo levels count from 1 to LEVELS, while the arrays sized by it count from 0, hence the level
// - 1 at each lookup. Level 0 marks an effect that is not combo-graded.
constexpr int LEVELS = 4;

// How one emitter looks; the defaults are a short all-round burst of sparks.
struct Emitter {
  int burst = 20;
  float rate = 0;      // particles a second after the burst
  float duration = 0;  // seconds the stream runs
  float spread = 180;  // degrees around the emitter's forward
  float radius = 0;    // units
  float minSpeed = 2, maxSpeed = 6;
  float minLife = 0.3f, maxLife = 0.6f;
  float startSize = 0.5f, endSize = 0.05f;
  glm::vec3 gravity{0.0f};
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{0.0f};
  glm::vec3 euler{0.0f};  // degrees: which way forward points
  glm::vec3 offset{0.0f};
};

// Seconds until the last particle of `e` is gone.
float SpanOf(const Emitter& e) { return (e.rate > 0 ? e.duration : 0.0f) + e.maxLife; }

ParticleSystem* AddEmitter(SceneObject& root, const std::string& name, const Emitter& e) {
  SceneObject* node = root.AddChild(name);
  node->tag = Tags::PARTICLE;
  node->transform.localPosition = e.offset;
  node->transform.SetLocalAngles(e.euler);
  auto* ps = node->Add<ParticleSystem>();
  ps->burstCount = e.burst;
  ps->rate = e.rate;
  ps->duration = e.duration;
  // Room for the burst and for the stream over its duration plus one longest life. With burst 20,
  // rate 10, duration 1.5 and maxLife 0.5 that is 20 + 20 + 1 = 41; the 1 covers the fraction the
  // cast drops.
  ps->maxParticles = e.burst + static_cast<int>(e.rate * (e.duration + e.maxLife)) + 1;
  ps->spread = e.spread;
  ps->radius = e.radius;
  ps->minSpeed = e.minSpeed;
  ps->maxSpeed = e.maxSpeed;
  ps->minLifetime = e.minLife;
  ps->maxLifetime = e.maxLife;
  ps->startSize = e.startSize;
  ps->endSize = e.endSize;
  ps->gravity = e.gravity;
  ps->startColor = e.startColor;
  ps->endColor = e.endColor;
  return ps;
}

// --- Reading the recipes -----------------------------------------------------------------
//
// Additive particles: a colour's brightness is its alpha, so a fade to brightness 0 is a
// fade to black. Combo-graded numbers may grow with the level: {"base": b, "perLevel": k}
// is b + k x level.

using Json = nlohmann::json;

struct Recipes {
  std::map<std::string, std::vector<Emitter>> shared;  // by name under PARTICLE
  std::map<std::string, std::vector<Emitter>> once;
  std::map<std::string, std::vector<Emitter>> combo[LEVELS];  // by level - 1
};

// These lists decide which effects exist: Read looks up each name and throws when one is absent,
// and other names in the groups are never read. A new effect needs its name here as well as in the
// recipes.
constexpr const char* SHARED[] = {"Bazooka_Explosion", "Bazooka_Shoot_Particle", "Bazooka_Shoot_Particle_Back",
                                  "ShieldHit"};
constexpr const char* ONCE[] = {"Bullet_Break"};
constexpr const char* COMBO[] = {"ShieldDeflect", "ExplosionCombo", "ComboParticleText"};

// Returns a reference into object, so the parsed document must outlive its use. The error path is
// that of the enclosing object, with the absent key named in the message.
const Json& Member(const Json& object, const std::string& at, const char* key) {
  if (!object.is_object()) throw FieldError(at, std::string(object.type_name()) + ", not an object");
  const auto it = object.find(key);
  if (it == object.end()) throw FieldError(at, std::string("\"") + key + "\" is missing");
  return *it;
}

float Finite(const Json& value, const std::string& at) {
  if (!value.is_number()) throw FieldError(at, std::string(value.type_name()) + ", not a number");
  const double d = value.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 1e6) throw FieldError(at, value.dump() + " is out of range");
  return static_cast<float>(d);
}

// A number, or at a combo level (from 1) a base that grows per level; from lo to hi.
float Number(const Json& value, const std::string& at, int level, float lo, float hi) {
  float v = 0;
  if (value.is_object() && level > 0) {
    // With base 10 and perLevel 5, level 3 gives 10 + 15 = 25. At level 0 the same object goes to
    // Finite instead, which refuses it as not a number.
    v = Finite(Member(value, at, "base"), at + "/base") +
        Finite(Member(value, at, "perLevel"), at + "/perLevel") * static_cast<float>(level);
  } else {
    v = Finite(value, at);
  }
  // The range holds for the grown value, so a recipe can pass at one level and fail at another:
  // spread with base 100 and perLevel 30 is 160 at level 2 but 190 at level 3, over its limit of
  // 180.
  if (v < lo || v > hi)
    throw FieldError(at, "is " + std::to_string(v) + ", not from " + std::to_string(lo) + " to " + std::to_string(hi) +
                             (level > 0 ? " at level " + std::to_string(level) : ""));
  return v;
}

glm::vec3 Vector(const Json& value, const std::string& at) {
  if (!value.is_array() || value.size() != 3) throw FieldError(at, value.dump() + " is not three numbers");
  return {Finite(value[0], at + "/0"), Finite(value[1], at + "/1"), Finite(value[2], at + "/2")};
}

struct Palette {
  std::map<std::string, glm::vec3, std::less<>> named;
  glm::vec3 levels[LEVELS]{};
};

Palette ReadPalette(const Json& doc) {
  Palette palette;
  const Json& colours = Member(doc, "", "colours");
  if (!colours.is_object()) throw FieldError("/colours", std::string(colours.type_name()) + ", not an object");
  for (const auto& [name, rgb] : colours.items()) palette.named[name] = Vector(rgb, "/colours/" + name);
  const Json& levels = Member(doc, "", "levelColours");
  if (!levels.is_array() || levels.size() != LEVELS)
    throw FieldError("/levelColours", "not " + std::to_string(LEVELS) + " colours, one per combo level");
  for (int i = 0; i < LEVELS; ++i) palette.levels[i] = Vector(levels[i], "/levelColours/" + std::to_string(i));
  return palette;
}

// {"colour": name or "level", "brightness": b}
glm::vec4 Colour(const Json& value, const std::string& at, const Palette& palette, int level) {
  const Json& name = Member(value, at, "colour");
  // Level 0 here means brightness must be a plain number even in a combo effect; only the colour
  // itself can follow the level.
  const float brightness = Number(Member(value, at, "brightness"), at + "/brightness", 0, 0, 1);
  if (!name.is_string()) throw FieldError(at + "/colour", name.dump() + " is not a colour name");
  const std::string& text = name.get_ref<const std::string&>();
  if (text == "level") {
    // Without this guard level 0 would index the palette at -1.
    if (level < 1) throw FieldError(at + "/colour", "\"level\" is only for combo-graded effects");
    return glm::vec4(palette.levels[level - 1], brightness);
  }
  const auto it = palette.named.find(text);
  if (it == palette.named.end()) throw FieldError(at + "/colour", "no colour \"" + text + "\" in \"colours\"");
  return glm::vec4(it->second, brightness);
}

// The fields that are there replace the emitter's defaults.
Emitter ReadEmitter(const Json& e, const std::string& at, const Palette& palette, int level) {
  if (!e.is_object()) throw FieldError(at, std::string(e.type_name()) + ", not an emitter object");
  Emitter out;
  // An absent key leaves the default in place, and unknown keys are ignored, which lets name,
  // fromLevel and columnPerLevel sit in the same object.
  const auto number = [&](const char* key, float& field, float lo, float hi) {
    if (const auto it = e.find(key); it != e.end()) field = Number(*it, at + "/" + key, level, lo, hi);
  };
  float burst = static_cast<float>(out.burst);
  number("burst", burst, 0, 10000);
  // Growth per level can produce a fraction: base 10 with perLevel 2.5 is 12.5 at level 1 and is
  // refused here rather than cut to 12 by the cast.
  if (burst != std::trunc(burst)) throw FieldError(at + "/burst", "is not a whole number of particles");
  out.burst = static_cast<int>(burst);
  number("rate", out.rate, 0, 10000);
  number("duration", out.duration, 0, 60);
  number("spread", out.spread, 0, 180);
  number("radius", out.radius, 0, 1000);
  number("minSpeed", out.minSpeed, -1000, 1000);
  number("maxSpeed", out.maxSpeed, -1000, 1000);
  number("minLife", out.minLife, 0, 60);
  number("maxLife", out.maxLife, 0, 60);
  number("startSize", out.startSize, 0, 1000);
  number("endSize", out.endSize, 0, 1000);
  const auto vector = [&](const char* key, glm::vec3& field) {
    if (const auto it = e.find(key); it != e.end()) field = Vector(*it, at + "/" + key);
  };
  vector("gravity", out.gravity);
  vector("euler", out.euler);
  vector("offset", out.offset);
  if (const auto it = e.find("startColour"); it != e.end())
    out.startColor = Colour(*it, at + "/startColour", palette, level);
  if (const auto it = e.find("endColour"); it != e.end()) out.endColor = Colour(*it, at + "/endColour", palette, level);
  return out;
}

const Json& EmitterList(const Json& group, const std::string& at, const char* name) {
  const Json& list = Member(group, at, name);
  if (!list.is_array() || list.empty()) throw FieldError(at + "/" + name, "not a list of emitters");
  return list;
}

// One effect of the combo-graded kind at `level`: an emitter with "fromLevel" joins from
// that level on, and one with "columnPerLevel" (units apart) is one centred column per level.
std::vector<Emitter> ComboEmitters(const Json& list, const std::string& at, const Palette& palette, int level) {
  std::vector<Emitter> out;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string here = at + "/" + std::to_string(i);
    const Json& e = list[i];
    // Read before fromLevel is tested, so an emitter must be valid even at levels it sits out. A
    // burst with base -20 and perLevel 10 is -10 at level 1 and throws, though fromLevel 3 would
    // first use it at 10.
    Emitter base = ReadEmitter(e, here, palette, level);
    if (const auto it = e.find("fromLevel"); it != e.end() && level < Number(*it, here + "/fromLevel", 0, 1, LEVELS))
      continue;
    const auto spacing = e.find("columnPerLevel");
    if (spacing == e.end()) {
      out.push_back(base);
      continue;
    }
    const float apart = Number(*spacing, here + "/columnPerLevel", 0, 0, 100);
    for (int column = 0; column < level; ++column) {
      Emitter copy = base;
      // Columns are centred on 0 and replace the whole offset from the recipe. At level 3 with
      // spacing 2 the x values are -2, 0 and 2; at level 4 they are -3, -1, 1 and 3.
      copy.offset = {(static_cast<float>(column) - static_cast<float>(level - 1) * 0.5f) * apart, 0, 0};
      out.push_back(copy);
    }
  }
  return out;
}

// Appends to names in step with the returned list, so names[i] belongs to emitter i; RegisterNamed
// relies on that pairing, so names must arrive empty. Level 0 keeps per-level numbers and the
// "level" colour out.
std::vector<Emitter> NamedEmitters(const Json& list, const std::string& at, const Palette& palette,
                                   std::vector<std::string>& names) {
  std::vector<Emitter> out;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string here = at + "/" + std::to_string(i);
    const Json& name = Member(list[i], here, "name");
    if (!name.is_string()) throw FieldError(here + "/name", name.dump() + " is not a name");
    names.push_back(name.get<std::string>());
    out.push_back(ReadEmitter(list[i], here, palette, 0));
  }
  return out;
}

struct ReadRecipes {
  Recipes recipes;
  std::map<std::string, std::vector<std::string>> names;  // emitter names of the shared and once effects
};

ReadRecipes Read(const Json& doc) {
  if (!doc.is_object()) throw FieldError("", std::string("the recipes are ") + doc.type_name() + ", not an object");
  const Palette palette = ReadPalette(doc);
  ReadRecipes out;
  for (const char* name : SHARED)
    out.recipes.shared[name] = NamedEmitters(EmitterList(Member(doc, "", "shared"), "/shared", name),
                                             std::string("/shared/") + name, palette, out.names[name]);
  for (const char* name : ONCE)
    out.recipes.once[name] = NamedEmitters(EmitterList(Member(doc, "", "once"), "/once", name),
                                           std::string("/once/") + name, palette, out.names[name]);
  for (const char* name : COMBO) {
    const Json& list = EmitterList(Member(doc, "", "combo"), "/combo", name);
    // Each level is expanded and checked up front, so a value out of range only at level 4 still
    // stops the whole read.
    for (int level = 1; level <= LEVELS; ++level)
      out.recipes.combo[level - 1][name] = ComboEmitters(list, std::string("/combo/") + name, palette, level);
  }
  return out;
}

float Lifetime(const std::vector<Emitter>& parts) {
  float span = 0;
  for (const Emitter& e : parts) span = std::max(span, SpanOf(e));
  return span;
}

// Takes the longest span among the combo effects of the level, not that of one effect, so the
// copies of a level stay up equally long. Spans of 0.6 and 1.8 seconds give 1.8 + 0.25 = 2.05.
// Levels outside 1 to 4 are clamped, so 0 reads as 1 and 9 as 4.
float ComboLifetime(const Recipes& recipes, int level) {
  level = std::clamp(level, 1, LEVELS);
  float span = 0;
  for (const auto& [name, parts] : recipes.combo[level - 1]) span = std::max(span, Lifetime(parts));
  // Margin: the burst leaves a frame after the copy is made, and a few more frames are cheap.
  return span + 0.25f;
}

void RegisterNamed(engine::Resources& resources, const std::string& name, const std::vector<Emitter>& emitters,
                   const std::vector<std::string>& names, bool active) {
  // The builder captures both lists by value, so it does not depend on the parsed recipes, which
  // are gone once RegisterEffectTemplates returns.
  resources.Register(
      PARTICLE + name,
      [emitters, names](SceneObject& root) {
        root.tag = Tags::PARTICLE;
        for (size_t i = 0; i < emitters.size(); ++i) AddEmitter(root, names[i], emitters[i]);
      },
      active);
}

// A combo copy shows once for each event and nothing else hides it: it switches itself off
// as soon as its last particle is gone, counted in game time like the particles
// themselves, and waits to be shown again.
void RegisterCombo(engine::Resources& resources, const Recipes& recipes, const std::string& name) {
  for (int level = 1; level <= LEVELS; ++level) {
    const std::vector<Emitter> emitters = recipes.combo[level - 1].at(name);
    const float life = ComboLifetime(recipes, level);
    resources.Register(PARTICLE + name + std::to_string(level), [emitters, life](SceneObject& root) {
      root.tag = Tags::PARTICLE;
      for (size_t i = 0; i < emitters.size(); ++i) AddEmitter(root, "Emitter" + std::to_string(i), emitters[i]);
      root.Add<Vanish>(life);
    });
  }
}

}  // namespace

// Runs the full read and drops the result: a document that passes is one RegisterEffectTemplates
// can read, and nothing is registered here.
void CheckParticleRecipes(const nlohmann::json& doc) { Read(doc); }

float ComboEffectLifetime(int level) {
  return ComboLifetime(Read(Json::parse(BuiltinContent(PARTICLE_RECIPES_FILE))).recipes, level);
}

void RegisterEffectTemplates(engine::Resources& resources) {
  RegisterEffectTemplates(resources, BuiltinContent(PARTICLE_RECIPES_FILE));
}

void RegisterEffectTemplates(engine::Resources& resources, std::string_view text) {
  // Parsing and checking finish before the first Register call, so a bad text throws with no
  // template from it registered.
  const ReadRecipes read = Read(Json::parse(text));
  // The shared one-shots are parked hidden; the manager shows them.
  for (const auto& [name, emitters] : read.recipes.shared)
    RegisterNamed(resources, name, emitters, read.names.at(name), false);
  for (const char* name : COMBO) RegisterCombo(resources, read.recipes, name);
  for (const auto& [name, emitters] : read.recipes.once)
    RegisterNamed(resources, name, emitters, read.names.at(name), true);
}

}  // namespace game
