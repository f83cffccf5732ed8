#include "game/content/WorldTemplates.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Bullet.h"
#include "game/actors/ClearingZone.h"
#include "game/actors/Desolve.h"
#include "game/actors/Enemy.h"
#include "game/actors/FlyingRobot.h"
#include "game/actors/ImmuneBarrier.h"
#include "game/actors/Player.h"
#include "game/actors/RobotClipCalls.h"
#include "game/actors/SafeZone.h"
#include "game/actors/Shield.h"
#include "game/actors/StayRobot.h"
#include "game/core/AnimationNames.h"
#include "game/core/Tags.h"
#include "game/world/Spawner.h"

namespace game {

using engine::AnimationEvent;
using engine::AnimatorDefinition;
using engine::Material;
using engine::PrimitiveType;
using engine::SceneObject;

namespace {

// The look: flat low-poly shapes that glow in their weapon's colour.
constexpr glm::vec3 RED{1.0f, 0.18f, 0.15f};
constexpr glm::vec3 YELLOW{1.0f, 0.85f, 0.12f};
constexpr glm::vec3 GREEN{0.2f, 1.0f, 0.35f};
constexpr glm::vec3 BLUE{0.25f, 0.5f, 1.0f};
constexpr glm::vec3 PURPLE{0.72f, 0.3f, 1.0f};
constexpr glm::vec3 ORANGE{1.0f, 0.5f, 0.08f};
constexpr glm::vec3 BOMB_DARK{0.12f, 0.12f, 0.15f};
constexpr glm::vec3 BOSS_PINK{1.0f, 0.25f, 0.75f};
constexpr glm::vec3 METAL{0.26f, 0.28f, 0.33f};
constexpr glm::vec3 PLAYER_WHITE{0.92f, 0.95f, 1.0f};
constexpr glm::vec3 PLAYER_CYAN{0.2f, 0.9f, 1.0f};

constexpr glm::vec3 ORB_COLOURS[] = {RED, YELLOW, GREEN, BLUE, PURPLE};  // bullets of keys 1..5

// Floor tiles: the track is 6 units wide between the robot sides (x from -3 to 3).
constexpr float TILE_LENGTH = 70;  // units along z; the tiles lie 70 apart
constexpr float TILE_WIDTH = 24;
constexpr float TRACK_HALF_WIDTH = 3;

// Player child layout (bound by index in the pools): 4 + k is spawner slot k + 1.
constexpr float FIRST_SLOT_Z = 40;  // units ahead of the character
constexpr float SLOT_STEP_Z = 4;
// The boss stands ahead of where the character stops: the boss comes 15 units of
// distance before the stage end, and the character runs 7 units for every 3 of distance.
constexpr float BOSS_SPAWN_Z = 50;
constexpr float AIM_HEIGHT = 1.3f;  // chest

Material Glow(glm::vec3 colour, float glow = 0.6f, float alpha = 1.0f) {
  return Material{colour, colour * glow, alpha};
}
Material Matte(glm::vec3 colour) { return Material{colour, glm::vec3(0.0f), 1.0f}; }

glm::quat Pitch90() { return glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)); }  // +y onto +z

SceneObject* Part(SceneObject& parent, std::string name, PrimitiveType type, glm::vec3 position, glm::vec3 scale,
                  const Material& look) {
  SceneObject* part = parent.AddChild(std::move(name));
  part->transform.localPosition = position;
  part->transform.localScale = scale;
  part->Add<engine::MeshRenderer>(engine::PrimitiveMesh(type), look);
  return part;
}

SceneObject* Point(SceneObject& parent, std::string name, glm::vec3 position, bool active = true) {
  SceneObject* point = parent.AddChild(std::move(name));
  point->transform.localPosition = position;
  point->SetSwitchedOn(active);
  return point;
}

engine::BoxBody* Body(SceneObject& object, glm::vec3 center, glm::vec3 size, bool trigger = false) {
  auto* body = object.Add<engine::BoxBody>();
  body->center = center;
  body->size = size;
  body->isTrigger = trigger;
  return body;
}

// A burst of sparks in `colour`, played each time its object is shown.
SceneObject* Sparks(SceneObject& parent, std::string name, glm::vec3 position, glm::vec3 colour, int count) {
  SceneObject* effect = Point(parent, std::move(name), position, false);
  auto* sparks = effect->Add<engine::ParticleSystem>();
  sparks->burstCount = count;
  sparks->maxParticles = count;
  sparks->startColor = glm::vec4(colour, 1.0f);
  sparks->endColor = glm::vec4(colour * 0.5f, 0.0f);
  return effect;
}

// --- Robots -------------------------------------------------------------------------

enum class Shape { Walker, Brute, Cone };

// When a robot fires, as its clips: the walk (or hover) loop raises the shoot flag at
// `canShoot` seconds, the shooting clip fires at each of `shots` and lowers the flag at
// its end, and the walk starts over. One volley thus comes every canShoot + shootLength
// seconds (two frames more for the state changes), the first canShoot plus its first
// shot's time after the robot appears.
//
// How they are set: the red robot of the first stage fires one slow shot every two
// seconds, so a new player sees each bullet coming and has time to raise the shield for
// it. The robots that join later fire faster (yellow, green, purple) or in pairs (blue);
// rockets are slow but come in later stages beside everything else. The bosses fire in
// volleys that never put more than the three boss bullets in the air at once.
struct Rhythm {
  float canShoot = 1.2f;             // seconds into the walk loop
  float shootLength = 0.7f;          // seconds
  float shots[3] = {0.35f, -1, -1};  // seconds into the shooting clip; -1: none
};

constexpr float DEATH_LENGTH = 0.8f;  // seconds: the dissolve (0.6 s) ends before the robot is put away

// What one robot template is built from: its weapon, kind and health, its looks and its
// firing rhythm.
struct RobotDesign {
  EnemyWeapon weapon;
  Enums::ENEMY kind;
  EnemyHealth health;
  Shape shape;
  glm::vec3 accent;  // shell colour
  glm::vec3 light;   // eyes and sparks
  Rhythm rhythm;
  bool flies = false;  // hovers and bobs (FlyingRobot) instead of walking (StayRobot)
  float size = 1;      // bosses are the same shapes, larger
};

// The shapes stand on y = 0 and face +z, which the robot turns towards the player.
void BuildRobotShape(SceneObject& body, const RobotDesign& design) {
  const float s = design.size;
  const Material shell = Glow(design.accent, 0.3f);
  const Material metal = Matte(METAL);
  const Material eye = Glow(design.light, 1.6f);
  switch (design.shape) {
    case Shape::Walker:
      Part(body, "Torso", PrimitiveType::Box, glm::vec3(0, 1.1f, 0) * s, glm::vec3(0.9f, 1.0f, 0.6f) * s, shell);
      Part(body, "Head", PrimitiveType::Box, glm::vec3(0, 1.85f, 0) * s, glm::vec3(0.6f, 0.45f, 0.5f) * s, metal);
      Part(body, "Visor", PrimitiveType::Box, glm::vec3(0, 1.88f, 0.26f) * s, glm::vec3(0.45f, 0.12f, 0.04f) * s, eye);
      Part(body, "LegL", PrimitiveType::Box, glm::vec3(-0.25f, 0.3f, 0) * s, glm::vec3(0.25f, 0.6f, 0.3f) * s, metal);
      Part(body, "LegR", PrimitiveType::Box, glm::vec3(0.25f, 0.3f, 0) * s, glm::vec3(0.25f, 0.6f, 0.3f) * s, metal);
      break;
    case Shape::Brute:
      Part(body, "Torso", PrimitiveType::Box, glm::vec3(0, 1.25f, 0) * s, glm::vec3(1.5f, 1.2f, 1.0f) * s, shell);
      Part(body, "Head", PrimitiveType::Sphere, glm::vec3(0, 2.05f, 0.1f) * s, glm::vec3(0.55f) * s, metal);
      Part(body, "Eye", PrimitiveType::Sphere, glm::vec3(0, 2.08f, 0.33f) * s, glm::vec3(0.2f) * s, eye);
      Part(body, "LegL", PrimitiveType::Cylinder, glm::vec3(-0.45f, 0.33f, 0) * s, glm::vec3(0.4f, 0.66f, 0.4f) * s,
           metal);
      Part(body, "LegR", PrimitiveType::Cylinder, glm::vec3(0.45f, 0.33f, 0) * s, glm::vec3(0.4f, 0.66f, 0.4f) * s,
           metal);
      break;
    case Shape::Cone:
      Part(body, "Hull", PrimitiveType::Cone, glm::vec3(0, 0.65f, 0) * s, glm::vec3(1.0f, 1.3f, 1.0f) * s, shell);
      Part(body, "Eye", PrimitiveType::Sphere, glm::vec3(0, 0.95f, 0.28f) * s, glm::vec3(0.3f) * s, eye);
      Part(body, "Ring", PrimitiveType::Cylinder, glm::vec3(0, 0.2f, 0) * s, glm::vec3(1.2f, 0.12f, 1.2f) * s, metal);
      break;
  }
  // The weapon on the right arm, along +z; rocket robots carry a launcher on the shoulder.
  if (design.weapon == EnemyWeapon::ROCKET) {
    SceneObject* pod = Part(body, "Launcher", PrimitiveType::Cylinder, glm::vec3(0.75f, 1.9f, 0) * s,
                            glm::vec3(0.35f, 0.9f, 0.35f) * s, Glow(ORANGE, 0.5f));
    pod->transform.localRotation = Pitch90();
  } else {
    SceneObject* gun = Part(body, "Gun", PrimitiveType::Cylinder, glm::vec3(0.6f, 1.1f, 0.3f) * s,
                            glm::vec3(0.18f, 0.7f, 0.18f) * s, metal);
    gun->transform.localRotation = Pitch90();
  }
}

// The robot's clips: walk (or hover) -> shoot -> walk while it may fire, death from
// anywhere. The walk begins by showing the body again, which the last dissolve hid.
AnimatorDefinition RobotClips(const char* walk, const Rhythm& rhythm, SceneObject* body, RobotClipCalls* robot) {
  const std::function<void()> shoot = [robot] { robot->Shoot(); };
  AnimatorDefinition clips;
  std::vector<AnimationEvent> shooting;
  for (float at : rhythm.shots)
    if (at >= 0) shooting.push_back({at, shoot});
  shooting.push_back({rhythm.shootLength, [robot] { robot->CancelShoot(); }});
  clips.states = {
      {.name = walk,
       .length = rhythm.canShoot + 0.2f,
       .loop = true,
       .events = {{0.0f, [body] { body->SetSwitchedOn(true); }}, {rhythm.canShoot, [robot] { robot->CanShoot(); }}}},
      {.name = AnimationNames::SHOOT, .length = rhythm.shootLength, .events = std::move(shooting)},
      {.name = AnimationNames::DEATH,
       .length = DEATH_LENGTH,
       .events = {{0.0f, [robot] { robot->CallParticleDead(); }}, {DEATH_LENGTH, [robot] { robot->Deactive(); }}}},
  };
  clips.transitions = {{.to = AnimationNames::DEATH, .flag = AnimationNames::DEATH},
                       {.from = AnimationNames::DEATH, .to = walk, .flag = AnimationNames::DEATH, .value = false},
                       {.from = walk, .to = AnimationNames::SHOOT, .flag = AnimationNames::SHOOT},
                       {.from = AnimationNames::SHOOT, .to = walk, .flag = AnimationNames::SHOOT, .value = false}};
  return clips;
}

void BuildRobot(SceneObject& root, const RobotDesign& design) {
  const float s = design.size;
  root.tag = Tags::ENEMY;
  Body(root, glm::vec3(0, 1.1f, 0) * s, glm::vec3(1.4f, 2.2f, 1.2f) * s);
  SceneObject* body = root.AddChild("Body");
  BuildRobotShape(*body, design);

  auto* enemy = root.Add<Enemy>();
  enemy->enemyType = design.kind;
  enemy->bulletType = design.weapon;
  enemy->preHealth = design.health;
  enemy->body = body;
  enemy->target = Point(root, "Target", glm::vec3(0, 1.2f, 0) * s);
  enemy->muzzle = Point(root, "Muzzle", glm::vec3(0.6f, 1.1f, 0.75f) * s);
  enemy->deadParticle = Sparks(root, "DeadParticle", glm::vec3(0, 1.0f, 0) * s, design.light, 24);

  // The death effect is the dissolve: sparks, then the body goes.
  auto* desolve = root.Add<Desolve>();
  desolve->particleDead = enemy->deadParticle;
  desolve->meshCharacter = body;

  if (design.flies) {
    auto* fly = root.Add<FlyingRobot>();
    fly->e = enemy;
    fly->d = desolve;
    fly->anim = root.Add<engine::Animator>(RobotClips(AnimationNames::IDLE, design.rhythm, body, fly));
    enemy->anim = fly->anim;
    // Starts the bob once, the first time the robot is in play; the tweens then hand over
    // to each other for good, waiting while the robot is in its pool.
    AnimatorDefinition hover;
    hover.states = {{.name = "Lift", .length = 0.0f, .events = {{0.0f, [fly] { fly->AnimationOne(); }}}}};
    root.AddChild("Hover")->Add<engine::Animator>(std::move(hover));
  } else {
    auto* stay = root.Add<StayRobot>();
    stay->e = enemy;
    stay->d = desolve;
    enemy->anim = root.Add<engine::Animator>(RobotClips("Walk", design.rhythm, body, stay));
  }
}

void RegisterRobot(engine::Resources& resources, std::string path, RobotDesign design) {
  resources.Register(std::move(path), [design](SceneObject& root) { BuildRobot(root, design); });
}

// --- Bullets ------------------------------------------------------------------------

// Bodies are a little larger than the glow so a deflection does not need a pixel hit.
constexpr glm::vec3 BULLET_BODY{0.6f, 0.6f, 0.6f};

Bullet* BulletRoot(SceneObject& root, const char* tag, glm::vec3 bodySize = BULLET_BODY) {
  root.tag = tag;
  Body(root, glm::vec3(0.0f), bodySize, true);
  return root.Add<Bullet>();
}

// Each weapon's bullet has its own silhouette as well as its colour, so that a player
// who cannot tell two of the colours apart still tells the bullets apart.
struct OrbShape {
  PrimitiveType core;
  glm::vec3 scale;  // of the diameter
  glm::vec3 euler;  // degrees
};
constexpr OrbShape ORB_SHAPES[] = {
    {PrimitiveType::Sphere, {1, 1, 1}, {0, 0, 0}},             // red: a ball
    {PrimitiveType::Box, {0.8f, 0.8f, 0.8f}, {45, 45, 0}},     // yellow: a diamond
    {PrimitiveType::Cylinder, {1.3f, 0.3f, 1.3f}, {0, 0, 0}},  // green: a flat disc
    {PrimitiveType::Capsule, {0.6f, 1.5f, 0.6f}, {0, 0, 0}},   // blue: an upright pill
    {PrimitiveType::Cone, {1.1f, 1.1f, 1.1f}, {0, 0, 0}},      // purple: a spike
};

void BuildOrb(SceneObject& root, glm::vec3 colour, float diameter, const OrbShape& shape = ORB_SHAPES[0]) {
  BulletRoot(root, Tags::BULLET);
  SceneObject* core = Part(root, "Orb", shape.core, glm::vec3(0.0f), shape.scale * diameter, Glow(colour, 1.4f));
  core->transform.SetLocalAngles(shape.euler);
  Part(root, "Halo", PrimitiveType::Sphere, glm::vec3(0.0f), glm::vec3(diameter * 1.6f), Glow(colour, 1.0f, 0.35f));
}

// Rockets and bombs hit as hard as two bullets: tagged "Rocket".
void BuildRocket(SceneObject& root) {
  BulletRoot(root, Tags::ROCKET, glm::vec3(0.5f, 0.5f, 1.0f));
  SceneObject* hull =
      Part(root, "Hull", PrimitiveType::Cylinder, glm::vec3(0.0f), glm::vec3(0.3f, 0.8f, 0.3f), Glow(ORANGE, 0.6f));
  hull->transform.localRotation = Pitch90();
  SceneObject* nose =
      Part(root, "Nose", PrimitiveType::Cone, glm::vec3(0, 0, 0.55f), glm::vec3(0.3f, 0.3f, 0.3f), Glow(ORANGE, 1.2f));
  nose->transform.localRotation = Pitch90();
  Part(root, "Flame", PrimitiveType::Sphere, glm::vec3(0, 0, -0.5f), glm::vec3(0.25f), Glow(YELLOW, 1.8f, 0.7f));
}

void BuildBomb(SceneObject& root) {
  Bullet* bomb = BulletRoot(root, Tags::ROCKET, glm::vec3(0.8f));
  Part(root, "Shell", PrimitiveType::Sphere, glm::vec3(0.0f), glm::vec3(0.7f), Matte(BOMB_DARK));
  Part(root, "Band", PrimitiveType::Cylinder, glm::vec3(0.0f), glm::vec3(0.72f, 0.12f, 0.72f), Glow(RED, 1.2f));
  SceneObject* blast = Point(root, "BombArea", glm::vec3(0.0f), false);
  Part(*blast, "Blast", PrimitiveType::Sphere, glm::vec3(0.0f), glm::vec3(4.0f), Glow(ORANGE, 1.2f, 0.4f));
  bomb->bombArea = blast;
}

// --- Floor tiles --------------------------------------------------------------------

void BuildTile(SceneObject& root, glm::vec3 floor, glm::vec3 stripe, bool pylons) {
  root.tag = Tags::GROUND;
  // A slab below the floor surface: the passing-tile zone meets it, the robots on top do not.
  Body(root, glm::vec3(0, -0.6f, 0), glm::vec3(TILE_WIDTH, 1.0f, TILE_LENGTH));
  Part(root, "Floor", PrimitiveType::Box, glm::vec3(0, -0.25f, 0), glm::vec3(TILE_WIDTH, 0.5f, TILE_LENGTH),
       Matte(floor));
  Part(root, "Track", PrimitiveType::Box, glm::vec3(0, -0.2f, 0), glm::vec3(TRACK_HALF_WIDTH * 2, 0.42f, TILE_LENGTH),
       Matte(floor * 0.7f));
  for (float x : {-TRACK_HALF_WIDTH, TRACK_HALF_WIDTH})
    Part(root, "LaneStripe", PrimitiveType::Box, glm::vec3(x, 0.02f, 0), glm::vec3(0.15f, 0.04f, TILE_LENGTH),
         Glow(stripe, 1.5f));
  for (float x : {-TILE_WIDTH * 0.5f + 0.2f, TILE_WIDTH * 0.5f - 0.2f})
    Part(root, "Rail", PrimitiveType::Box, glm::vec3(x, 0.3f, 0), glm::vec3(0.4f, 0.6f, TILE_LENGTH),
         Glow(stripe, 0.4f));
  if (!pylons) return;
  for (float z : {-TILE_LENGTH * 0.3f, TILE_LENGTH * 0.2f})
    for (float x : {-11.0f, 11.0f}) {
      Part(root, "Pylon", PrimitiveType::Box, glm::vec3(x, 1.5f, z), glm::vec3(0.6f, 3.0f, 0.6f), Matte(METAL));
      Part(root, "PylonLight", PrimitiveType::Sphere, glm::vec3(x, 3.2f, z), glm::vec3(0.5f), Glow(stripe, 1.8f));
    }
}

// --- Player -------------------------------------------------------------------------

// The shield's tint by combo step: cyan, green, gold, magenta; the alpha is how much of
// the plate shows.
constexpr engine::Color32 SHIELD_TINTS[4] = {
    {51, 230, 255, 115}, {80, 255, 130, 115}, {255, 205, 60, 115}, {255, 90, 210, 115}};

// The barrier's closing clip blinks it for the last 1.5 s of its time (the player starts
// it when 1.5 s are left) and ends by taking it down.
constexpr float BARRIER_CLOSING = Player::BARRIER_CLOSING;
constexpr float BARRIER_BLINKS[] = {0.3f, 0.5f, 0.7f, 0.85f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f};

// The zones travel with the character (local z). Robots go silent once they are close
// enough that a shot could not be answered (9 units ahead), and are put away once they
// are behind; a floor tile is recycled when its far end is 50 units behind, by which
// time the recycled tile lies 370 units ahead, far beyond the fog.
constexpr float SAFE_FRONT_Z = 9;
constexpr float SAFE_BACK_Z = -7;
constexpr float DESPAWN_Z = -8;
constexpr float FLOOR_RECYCLE_Z = -50;
constexpr float EFFECT_SWEEP_Z = -15;
constexpr float ZONE_WIDTH = 40;  // wider than both robot sides together

AnimatorDefinition CharacterClips(Player* player, Desolve* desolve) {
  AnimatorDefinition clips;
  clips.states = {
      {.name = "Idle", .length = 1.2f, .loop = true},
      {.name = "Run", .length = 0.6f, .loop = true},
      // The sparks burst as it falls; the body dissolves a moment later.
      {.name = "Death",
       .length = 1.0f,
       .events = {{0.0f, [player] { player->CallDead(); }}, {0.1f, [desolve] { desolve->CallParticleDead(); }}}},
  };
  clips.transitions = {{.to = "Death", .flag = AnimationNames::IS_DEAD},
                       {.to = "Run", .flag = AnimationNames::IS_RUN},
                       {.to = "Idle", .flag = AnimationNames::IS_IDLE}};
  return clips;
}

AnimatorDefinition BarrierClips(Player* player, ImmuneBarrier* barrier, engine::MeshRenderer* bubble) {
  std::vector<AnimationEvent> blinking;
  for (float at : BARRIER_BLINKS) blinking.push_back({at, [bubble] { bubble->enabled = !bubble->enabled; }});
  // Back to the idle clip while still live, so the next barrier rises in it.
  blinking.push_back({BARRIER_CLOSING, [player, barrier, bubble] {
                        bubble->enabled = true;
                        player->IdleBarrier();
                        barrier->Dead();
                      }});
  AnimatorDefinition clips;
  clips.states = {
      {.name = AnimationNames::IDLE_BARRIER,
       .length = 1.0f,
       .loop = true,
       .events = {{0.0f, [bubble] { bubble->enabled = true; }}}},
      {.name = AnimationNames::BIG_SHIELD, .length = BARRIER_CLOSING, .events = std::move(blinking)},
  };
  return clips;
}

SceneObject* Zone(SceneObject& parent, std::string name, glm::vec3 position, glm::vec3 size) {
  SceneObject* zone = Point(parent, std::move(name), position);
  Body(*zone, glm::vec3(0.0f), size, true);
  return zone;
}

void BuildPlayer(SceneObject& root) {
  root.tag = Tags::PLAYER;
  Body(root, glm::vec3(0, 1.0f, 0), glm::vec3(0.8f, 2.0f, 0.8f));
  auto* player = root.Add<Player>();
  auto* desolve = root.Add<Desolve>();
  player->desolve = desolve;

  // 0: the visible body
  SceneObject* mesh = root.AddChild("Mesh");
  SceneObject* torso = Part(*mesh, "Torso", PrimitiveType::Capsule, glm::vec3(0, 0.85f, 0), glm::vec3(0.7f, 0.8f, 0.7f),
                            CharacterMaterials()[0]);
  Part(*mesh, "Head", PrimitiveType::Sphere, glm::vec3(0, 1.95f, 0), glm::vec3(0.5f), Glow(PLAYER_WHITE, 0.15f));
  Part(*mesh, "Visor", PrimitiveType::Box, glm::vec3(0, 1.97f, 0.2f), glm::vec3(0.36f, 0.12f, 0.14f),
       Glow(PLAYER_CYAN, 1.6f));
  player->meshPlayer = mesh;
  player->materialChange = torso->Find<engine::MeshRenderer>();

  Point(root, "BulletTarget", glm::vec3(0, AIM_HEIGHT, 0));           // 1
  Point(root, "EnvironmentSpawn", glm::vec3(0, 0, TILE_LENGTH * 5));  // 2: where the far tile lies

  // 3: the shield turns about the chest; its body is shown only while raised
  SceneObject* pivot = Point(root, "ShieldPivot", glm::vec3(0, 1.2f, 0));
  SceneObject* shield = Point(*pivot, "Shield", glm::vec3(0, 0, 1.3f), false);
  shield->tag = Tags::SHIELD;
  Body(*shield, glm::vec3(0.0f), glm::vec3(3.0f, 2.4f, 0.4f), true);
  SceneObject* plate = Part(*shield, "Plate", PrimitiveType::Box, glm::vec3(0.0f), glm::vec3(3.0f, 2.4f, 0.08f),
                            Glow(PLAYER_CYAN, 1.0f, 0.45f));
  player->shield = shield;
  player->particle = Sparks(*pivot, "ShieldParticle", glm::vec3(0, 0, 1.3f), PLAYER_CYAN, 16);
  auto* control = pivot->Add<Shield>();
  control->shield = shield;
  control->particleShield = player->particle;
  control->shieldRend = plate->Find<engine::MeshRenderer>();
  for (size_t k = 0; k < control->colorChange.size(); ++k) control->colorChange[k] = SHIELD_TINTS[k];

  // 4..9: spawner slots ahead of the character, off until a stage starts them
  for (int k = 0; k < 6; ++k) {
    SceneObject* slot =
        Point(root, "Spawner" + std::to_string(k + 1), glm::vec3(0, 0, FIRST_SLOT_Z + SLOT_STEP_Z * k), false);
    slot->Add<Spawner>();
  }

  // 10: the immunity barrier; bullets meet it before the body and are sent back
  SceneObject* barrier = Point(root, "ImmuneBarrier", glm::vec3(0.0f), false);
  barrier->tag = Tags::SHIELD;
  Body(*barrier, glm::vec3(0, 1.0f, 0), glm::vec3(3.2f), true);
  SceneObject* bubble = Part(*barrier, "Bubble", PrimitiveType::Sphere, glm::vec3(0, 1.0f, 0), glm::vec3(3.2f),
                             Glow(PLAYER_CYAN, 0.9f, 0.3f));
  auto* immune = barrier->Add<ImmuneBarrier>();
  player->immuneObject = barrier;
  player->barrier = barrier->Add<engine::Animator>(BarrierClips(player, immune, bubble->Find<engine::MeshRenderer>()));

  Point(root, "BossSpawn", glm::vec3(0, 0, BOSS_SPAWN_Z));                                       // 11
  player->deadParticle = Sparks(root, "DeadParticle", glm::vec3(0, 1.0f, 0), PLAYER_WHITE, 40);  // 12

  // 13: the dissolve: motes rising off the body
  SceneObject* dissolve = Sparks(root, "Dissolve", glm::vec3(0, 1.0f, 0), PLAYER_CYAN, 60);
  auto* motes = dissolve->Find<engine::ParticleSystem>();
  motes->radius = 0.6f;
  motes->minSpeed = 0.5f;
  motes->maxSpeed = 1.5f;
  motes->gravity = {0, 3.0f, 0};
  desolve->particleDead = dissolve;
  desolve->meshCharacter = mesh;

  // 14..17: the zones that go with the runner
  Zone(root, "Despawner", glm::vec3(0, 0, DESPAWN_Z), glm::vec3(ZONE_WIDTH, 12.0f, 2.0f))->tag = Tags::DESPAWNER;
  const float safeDepth = SAFE_FRONT_Z - SAFE_BACK_Z;
  Zone(root, "SafeZone", glm::vec3(0, 0, (SAFE_FRONT_Z + SAFE_BACK_Z) * 0.5f), glm::vec3(ZONE_WIDTH, 12.0f, safeDepth))
      ->Add<SafeZone>();
  // Meets only the floor slabs, below the robots' feet.
  Zone(root, "FloorRecycler", glm::vec3(0, -0.6f, FLOOR_RECYCLE_Z), glm::vec3(4.0f, 0.4f, 1.0f))
      ->Add<ClearingZone>()
      ->clearType = ClearingZone::CLEARTYPE::ENVIRONMENT;
  Zone(root, "EffectSweeper", glm::vec3(0, 2.0f, EFFECT_SWEEP_Z), glm::vec3(60.0f, 20.0f, 2.0f))
      ->Add<ClearingZone>()
      ->clearType = ClearingZone::CLEARTYPE::PARTICLE;

  player->anim = root.Add<engine::Animator>(CharacterClips(player, desolve));
}

}  // namespace

std::array<engine::Material, 4> CharacterMaterials() {
  // White at rest, then cooler and warmer glows as the combo climbs.
  return {Glow(PLAYER_WHITE, 0.15f), Glow(glm::vec3(0.7f, 0.95f, 1.0f), 0.45f),
          Glow(glm::vec3(0.75f, 1.0f, 0.8f), 0.45f), Glow(glm::vec3(1.0f, 0.82f, 0.55f), 0.55f)};
}

void RegisterWorldTemplates(engine::Resources& resources) {
  using K = Enums::ENEMY;
  using H = EnemyHealth;
  using W = EnemyWeapon;
  // Rhythms: {canShoot, shootLength, {shot times}}; see Rhythm.
  const RobotDesign designs[] = {
      {W::RED, K::LIGHT, H::ONE, Shape::Walker, RED, RED, {1.2f, 0.7f, {0.35f, -1, -1}}},
      {W::YELLOW, K::HEAVY, H::TWO, Shape::Brute, YELLOW, YELLOW, {1.0f, 0.6f, {0.3f, -1, -1}}},
      {W::GREEN, K::MINION, H::ONE, Shape::Cone, GREEN, GREEN, {0.8f, 0.5f, {0.25f, -1, -1}}, true},
      {W::BLUE, K::HEAVY, H::THREE, Shape::Brute, BLUE, BLUE, {1.1f, 0.8f, {0.25f, 0.55f, -1}}},
      {W::PURPLE, K::LIGHT, H::ONE, Shape::Walker, PURPLE, PURPLE, {0.6f, 0.45f, {0.2f, -1, -1}}},
      {W::ROCKET, K::HEAVY, H::TWO, Shape::Brute, ORANGE, ORANGE, {1.6f, 1.0f, {0.5f, -1, -1}}},
      {W::BOMB, K::MINION, H::ONE, Shape::Cone, BOMB_DARK, RED, {1.4f, 0.8f, {0.4f, -1, -1}}, true},
  };
  for (const RobotDesign& design : designs)
    RegisterRobot(resources, "Prefabs/Enemy/Enemy" + std::to_string(static_cast<int>(design.weapon)), design);
  RegisterRobot(
      resources, "Prefabs/Enemy/Boss",
      {W::RED, K::BOSS, H::FOUR, Shape::Brute, BOSS_PINK, BOSS_PINK, {1.3f, 0.9f, {0.3f, 0.6f, -1}}, false, 2.4f});
  RegisterRobot(
      resources, "Prefabs/Enemy/Boss_1",
      {W::BLUE, K::BOSS, H::FOUR, Shape::Walker, BLUE, PLAYER_CYAN, {0.9f, 0.5f, {0.25f, -1, -1}}, false, 2.6f});
  RegisterRobot(
      resources, "Prefabs/Enemy/Boss_2",
      {W::GREEN, K::BOSS, H::FOUR, Shape::Cone, GREEN, YELLOW, {1.6f, 1.0f, {0.2f, 0.45f, 0.7f}}, false, 2.8f});

  for (int k = 1; k <= 5; ++k) {
    const glm::vec3 colour = ORB_COLOURS[k - 1];
    const OrbShape shape = ORB_SHAPES[k - 1];
    resources.Register("Prefabs/Bullet/Bullet" + std::to_string(k),
                       [colour, shape](SceneObject& root) { BuildOrb(root, colour, 0.4f, shape); });
  }
  resources.Register("Prefabs/Bullet/Bullet6", BuildRocket);
  resources.Register("Prefabs/Bullet/Bullet7", BuildBomb);
  resources.Register("Prefabs/Bullet/Boss_Bullet", [](SceneObject& root) { BuildOrb(root, BOSS_PINK, 0.75f); });

  resources.Register("Prefabs/Environments",
                     [](SceneObject& root) { BuildTile(root, glm::vec3(0.16f, 0.18f, 0.26f), PLAYER_CYAN, false); });
  resources.Register("Prefabs/Environments2",
                     [](SceneObject& root) { BuildTile(root, glm::vec3(0.2f, 0.16f, 0.26f), PURPLE, true); });
  resources.Register("Prefabs/Player/Player", BuildPlayer);
}

}  // namespace game
