/*
 * Builds the game's interface in code, with one function for each template root. A typical builder
 * stretches the root with Screen, adds the component that drives the screen, then creates the
 * widgets and stores their addresses in that component's fields, so the component has to exist
 * before the widgets it is given. Widgets are created from back to front: shadows and panels come
 * first, and the shapes and labels that lie on them follow. Small helpers make the pieces that
 * several screens or rows share. RegisterUiTemplates is the way in and hands every builder to the
 * resources under a path.
 */
#include "game/content/UiTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiBuilder.h"
#include "game/core/AnimationNames.h"
#include "game/ui/AdsReward.h"
#include "game/ui/ComboPop.h"
#include "game/ui/ConsentButton.h"
#include "game/ui/DeviceHint.h"
#include "game/ui/FlashFade.h"
#include "game/ui/StickGate.h"
#include "game/ui/UIDeflect.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UILeaveConfirmation.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIOptions.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIResult.h"
#include "game/ui/UITutorial.h"
#include "game/ui/UIUpgrade.h"

// Layout: a portrait canvas of 1080 x 1920 units. Bars and buttons are anchored to the
// edge they belong to, dialogs to the centre, so taller or wider phones only add space.
namespace game {

using engine::SceneObject;
using engine::Sprite;
using engine::Text;
using namespace game::ui;
namespace pal = game::ui::palette;

namespace {

// Short names for the text alignments, because nearly every Label call below passes one.
constexpr Text::Alignment LEFT = Text::Alignment::MiddleLeft;
constexpr Text::Alignment RIGHT = Text::Alignment::MiddleRight;
constexpr Text::Alignment CENTRE = Text::Alignment::MiddleCenter;
constexpr engine::Color32 VEIL{6, 10, 26, 225};  // darkens the 3D picture behind bars and titles

// The four energy colours: combo tints of the gauge and the deflect flash.
constexpr engine::Color32 MAGENTA{255, 80, 220, 255};
constexpr engine::Color32 CYAN{40, 220, 255, 255};
constexpr engine::Color32 LIME{120, 255, 120, 255};
constexpr engine::Color32 AMBER{255, 200, 40, 255};

// These sprites are built during static initialisation, before main runs, so Sprite::Named must
// work without a running engine. They live as long as the program, which lets buttons be given a
// plain pointer such as &PLAY.
const Sprite RING = Sprite::Named("Ring");
const Sprite PLAY = Sprite::Named("Triangle");
const Sprite PAUSE = Sprite::Named("Pause");
const Sprite CROSS = Sprite::Named("Cross");
const Sprite CHECK = Sprite::Named("Check");

// A coin count in a pill: coin on the left, the number right of it. Returns the number.
Text& CoinPill(SceneObject& parent, const Place& place) {
  // A corner radius of half the height turns the panel into a pill: 60 for a height of 120.
  Panel(parent, "CoinPill", place, pal::PANEL, place.size.y * 0.5f);
  Place coin = place;
  coin.size = glm::vec2(place.size.y * 0.62f);
  // Moves the coin to the centre of the pill's rounded left end. For the home screen's 340 x 120
  // pill that is 170 - 60 = 110 units left of the middle, so a pill at x -205 has its coin at
  // -315.
  coin.position.x -= place.size.x * 0.5f - place.size.y * 0.5f;
  Coin(parent, "CoinIcon", coin);
  Place count = place;
  // Narrows the number and shifts it right so that it clears the coin. In a 340 x 120 pill it
  // becomes 208 wide and moves by 42, spanning -62 to 146 from the middle, while the coin, 74.4
  // across, ends at about -73.
  count.size.x -= place.size.y * 1.1f;
  count.position.x += place.size.y * 0.35f;
  return Label(parent, "Coins", count, "0", type::HEADING, pal::WARM, CENTRE, true);
}

// A battery drawn from two shapes: the body and its terminal.
void BatteryGlyph(SceneObject& parent, const Place& place, engine::Color32 color, engine::Image** body = nullptr,
                  engine::Image** cap = nullptr) {
  // Body and terminal together fill the width of place exactly, with a gap of 2% between them. At
  // a width of 84 the body spans -42 to 30.24 and the terminal 31.92 to 42, so a change to one
  // factor needs the others adjusted.
  Place b = place;
  b.size.x *= 0.86f;
  b.position.x -= place.size.x * 0.07f;
  engine::Image& bodyImage = Panel(parent, "BatteryBody", b, color, place.size.y * 0.22f);
  Place c = place;
  c.size = {place.size.x * 0.12f, place.size.y * 0.46f};
  c.position.x += place.size.x * 0.44f;
  engine::Image& capImage = Panel(parent, "BatteryCap", c, color, place.size.y * 0.08f);
  // Both outputs are optional. The in-game screen asks for them so that the battery can be
  // recoloured later; glyphs that keep their colour leave them null.
  if (body) *body = &bodyImage;
  if (cap) *cap = &capImage;
}

void TopVeil(SceneObject& root, float height) { Veil(root, "TopVeil", true, height, VEIL); }
void BottomVeil(SceneObject& root, float height) { Veil(root, "BottomVeil", false, height, VEIL); }

// The emblem is three shapes around one centre at y 330, drawn from the widest to the smallest so
// that each stays visible. The bar and its two labels hang from the bottom edge instead, 27 units
// apart, so a taller canvas widens only the space between the two groups.
void LoadingScreen(SceneObject& root) {
  Screen(root, pal::PANEL_SOLID, true);
  // Only the bar and the percentage are handed to the component; the rest of the screen is fixed
  // decoration.
  auto* loading = root.Add<UILoading>();
  Icon(root, "Halo", At(0.5f, 0.5f, 420, 420, 0, 330), Sprite::Circle(), {40, 220, 255, 28});
  Icon(root, "Shield", At(0.5f, 0.5f, 300, 300, 0, 330), RING, pal::ACCENT);
  Icon(root, "Core", At(0.5f, 0.5f, 110, 110, 0, 330), Sprite::Circle(), pal::WARM);
  Label(root, "Title", At(0.5f, 0.5f, 1000, 200, 0, 20), "BULWARK", type::HERO, pal::ACCENT, CENTRE, true);
  Label(root, "Tagline", At(0.5f, 0.5f, 1000, 80, 0, -90), "Raise the shield. Send it back.", type::SMALL, pal::DIM);
  loading->bar = &Bar(root, "Progress", At(0.5f, 0.0f, 720, 36, 0, 320), pal::ACCENT);
  loading->percent = &Label(root, "Percent", At(0.5f, 0.0f, 400, 70, 0, 240), "0%", type::SMALL, pal::DIM);
  Label(root, "Loading", At(0.5f, 0.0f, 600, 70, 0, 400), "Loading", type::SMALL, pal::TEXT);
}

// The touch area of the shield's joystick, under the HUD's top bar. Its second child is
// the icon that shows while the shield is up.
void VirtualJoystick(SceneObject& root) {
  auto& rect = engine::UiRect::Of(root);
  rect.anchorMin = {0, 0};
  // The area reaches from the top of the banner's strip to 82% of the height. Taking 150 off the
  // height and moving the centre up by 75 raises the lower edge by 150 and leaves the upper edge
  // in place: on a canvas 1920 high it spans 150 to about 1574. The two lines must change
  // together.
  rect.anchorMax = {1, 0.82f};
  rect.sizeOverAnchors = {0, -BANNER_SPACE};
  rect.anchorOffset = {0, BANNER_SPACE * 0.5f};
  // Build has to run first, since the lines below restyle the objects it creates: child 0 of the
  // root is the background, and child 0 of that is the handle. The icon is added afterwards and so
  // keeps its place as the second child.
  engine::Joystick::Build(root, 340.0f, 150.0f);
  root.Add<StickGate>();
  auto* background = root.Child(0)->Find<engine::Image>();
  background->sprite = RING;
  background->color = {40, 220, 255, 150};
  background->object().Child(0)->Find<engine::Image>()->color = {40, 220, 255, 215};
  engine::Image& icon = Icon(root, "Icon", At(0.5f, 0.0f, 120, 120, 0, 340), RING, pal::ACCENT);
  // The glow is a child of the icon, so switching the icon also switches the glow.
  Icon(icon.object(), "Glow", Fill({180, 180}), Sprite::Circle(), {40, 220, 255, 50});
  icon.object().SetSwitchedOn(false);
}

// The sound button: a note, and a badge that is green with a tick while sound is on
// (the toggle's graphic) and red with a cross while it is off.
engine::Toggle& SoundButton(SceneObject& root, UIMainMenu& menu, const Place& place) {
  Place shadow = place;
  shadow.position.y -= 6;
  // The shadow is a sibling made before the button, 6 units lower, so that it lies behind the
  // button's face. As a child it would be drawn over the face.
  Icon(root, "SoundShadow", shadow, Sprite::Circle(), pal::SHADOW);
  SceneObject& o = *engine::CreateUIObject(root, "Sound");
  auto& rect = engine::UiRect::Of(o);
  // Sets by hand what a Place describes: both anchors at one point, then the size and the offset
  // from that point.
  rect.anchorMin = rect.anchorMax = place.anchor;
  rect.sizeOverAnchors = place.size;
  rect.anchorOffset = place.position;
  auto* back = o.Add<engine::Image>();
  back->sprite = Sprite::Circle();
  back->color = pal::PANEL;
  // The note is made of three overlapping shapes. The stem ends at x 11.5, flush with the head's
  // right edge at 11, and its top at y 54 is level with the top of the flag, so moving one piece
  // breaks the outline.
  Icon(o, "NoteHead", At(0.5f, 0.5f, 50, 42, -14, -24), Sprite::Circle(), pal::TEXT);
  Panel(o, "NoteStem", At(0.5f, 0.5f, 11, 80, 6, 14), pal::TEXT, 0);
  Panel(o, "NoteFlag", At(0.5f, 0.5f, 36, 16, 22, 46), pal::TEXT, 8);
  // The red disc stays in place all the time and the green one covers it exactly. The toggle has
  // only to show or hide its graphic for the badge to change colour, so both need the same size
  // and position, with the green one made second.
  Icon(o, "Off", At(0.5f, 0.5f, 62, 62, 46, -46), Sprite::Circle(), pal::BAD);
  engine::Image& on = Icon(o, "On", At(0.5f, 0.5f, 62, 62, 46, -46), Sprite::Circle(), pal::GOOD);
  // The mark is made after both discs so that it lies on top of whichever shows. The toggle does
  // not change it; the menu gets the image and both sprites, the tick first and the cross second.
  menu.soundImage = &Icon(o, "Mark", At(0.5f, 0.5f, 34, 34, 46, -46), CHECK, pal::TEXT);
  menu.spriteSound = {CHECK, CROSS};
  auto* toggle = o.Add<engine::Toggle>();
  toggle->tintTarget = back;
  toggle->graphic = &on;
  return *toggle;
}

// Opens the options screen over the screen it sits on.
void OptionsButton(SceneObject& root, const Place& place) {
  engine::Button& button = TextButton(root, "Options", place, "OPTIONS", pal::DIM);
  // The listener keeps a reference to the object the button sits on and asks for its scene only
  // when pressed, so that object must live as long as the button. The button is its child.
  button.onClick.AddListener([&root] { UIOptions::Open(root.scene()); });
}

// The backdrop is clear and lets the pointer through, so the 3D picture shows between the two
// veils. The title group hangs from the top edge and the main buttons stand on the bottom one,
// which keeps the middle free on tall phones.
void HomeScreen(SceneObject& root) {
  Screen(root, pal::CLEAR, false);
  auto* menu = root.Add<UIMainMenu>();
  TopVeil(root, 720);
  BottomVeil(root, 640);
  // SoundButton also fills fields of the menu, which is why it receives the component as well as
  // the root.
  menu->sound = &SoundButton(root, *menu, At(0.0f, 1.0f, 150, 150, 115, -115));
  menu->highScore = &CoinPill(root, At(1.0f, 1.0f, 340, 120, -205, -115));
  Label(root, "Title", At(0.5f, 1.0f, 1040, 200, 0, -350), "BULWARK", type::HERO, pal::ACCENT, CENTRE, true);
  Label(root, "Tagline", At(0.5f, 1.0f, 1000, 70, 0, -460), "Raise the shield. Send it back.", type::SMALL, pal::TEXT);
  Panel(root, "StagePill", At(0.5f, 1.0f, 440, 110, 0, -580), pal::PANEL, 55);
  menu->stageLevel =
      &Label(root, "Stage", At(0.5f, 1.0f, 420, 110, 0, -580), "Stage : 1", type::HEADING, pal::TEXT, CENTRE, true);
  // From the bottom edge upwards, the save message spans 60 to 120, the upgrades button 130 to 290
  // and the play button 325 to 515. With only 10 units between the lower two, a taller message
  // would run into the button.
  menu->startButton = &TextButton(root, "Start", At(0.5f, 0.0f, 720, 190, 0, 420), "PLAY", pal::ACCENT, &PLAY);
  menu->upgradeButton =
      &TextButton(root, "Upgrades", At(0.5f, 0.0f, 600, BUTTON_HEIGHT, 0, 210), "UPGRADES", pal::WARM);
  menu->saveProblem = &Label(root, "SaveProblem", At(0.5f, 0.0f, 1000, 60, 0, 90), "", type::SMALL, pal::BAD, CENTRE);
  // The message starts empty and switched off, so it takes no part in the screen until something
  // turns it on.
  menu->saveProblem->object().SetSwitchedOn(false);
  // Back to the consent question, beside the sound switch.
  engine::Button& privacy = TextButton(root, "Privacy", At(0.0f, 1.0f, 260, 110, 330, -115), "PRIVACY", pal::DIM);
  // The button gets no listener here; its behaviour is left to the component added to its object.
  privacy.object().Add<ConsentButton>();
  menu->startButton->preferredFocus = true;
  OptionsButton(root, At(0.5f, 1.0f, 440, BUTTON_HEIGHT_SMALL, 0, -730));
}

// References to the pointer fields of the screen's component. UpgradeRow writes the new widgets
// straight into those fields, so one function can serve three sets of differently named members,
// and the component must outlive the call.
struct UpgradeRowFields {
  engine::Button*& buy;
  engine::Text*& price;
  engine::Text*& level;
};

// Builds one upgrade card and returns it, so that the caller can draw its own glyph on the empty
// badge at x -370. Cards are 270 high and their centres lie 310 apart, which leaves a gap of 40
// between rows.
SceneObject& UpgradeRow(SceneObject& root, const std::string& name, float y, const std::string& title,
                        const std::string& note, const UpgradeRowFields& row) {
  engine::Image& card = Card(root, name, At(0.5f, 0.5f, 960, 270, 0, y), pal::PANEL_SOLID, 40);
  SceneObject& c = card.object();
  Icon(c, "Badge", At(0.5f, 0.5f, 150, 150, -370, 0), Sprite::Circle(), pal::PANEL_RAISED);
  Label(c, "Title", At(0.5f, 0.5f, 430, 70, -60, 62), title, type::BODY, pal::TEXT, LEFT, true);
  Label(c, "Note", At(0.5f, 0.5f, 430, 60, -60, 2), note, type::SMALL, pal::DIM, LEFT);
  row.level = &Label(c, "Level", At(0.5f, 0.5f, 430, 60, -60, -60), "LVL 1", type::SMALL, pal::ACCENT, LEFT, true);
  // The button's own caption is left empty because the coin and the price, added as its children,
  // take that place.
  row.buy = &TextButton(c, "Buy", At(0.5f, 0.5f, 270, BUTTON_HEIGHT, 320, 0), "", pal::WARM);
  SceneObject& buy = row.buy->object();
  // The dark disc sets the coin off from the button's warm face. It is 64 across against the
  // coin's 50, which leaves a rim of 7 units.
  Icon(buy, "CoinBack", At(0.5f, 0.5f, 64, 64, -82, 0), Sprite::Circle(), pal::PANEL_SOLID);
  Coin(buy, "Coin", At(0.5f, 0.5f, 50, 50, -82, 0));
  row.price =
      &Label(buy, "Price", At(0.5f, 0.5f, 170, 100, 40, 0), "50", type::HEADING, pal::PANEL_SOLID, CENTRE, true);
  return c;
}

void UpgradeScreen(SceneObject& root) {
  Screen(root, pal::CLEAR, false);
  auto* up = root.Add<UIUpgrade>();
  TopVeil(root, 480);
  BottomVeil(root, 380);
  Label(root, "Title", At(0.5f, 1.0f, 1000, 140, 0, -190), "UPGRADES", type::TITLE, pal::ACCENT, CENTRE, true);
  up->coin = &CoinPill(root, At(0.5f, 1.0f, 360, 120, 0, -330));

  // The braces bind the component's fields in the order buy button, price, level. The price and
  // level fields have the same type, so swapping them would compile and show each value in the
  // wrong place.
  SceneObject& capacity = UpgradeRow(root, "Capacity", 330, "Shield capacity", "Hold the shield longer",
                                     {up->shieldCapacity, up->capacityText, up->capacityLevelText});
  // Glyphs go on the returned card at the badge's centre, x -370, and after the badge has been
  // made, so that they lie on top of it. The same holds for the two rows below.
  BatteryGlyph(capacity, At(0.5f, 0.5f, 84, 46, -370, 0), pal::ACCENT);

  SceneObject& recover = UpgradeRow(root, "Recover", 20, "Recharge speed", "Refill the battery faster",
                                    {up->shieldRecover, up->recoverText, up->recoverLevelText});
  Icon(recover, "Ring", At(0.5f, 0.5f, 96, 96, -370, 0), RING, pal::ACCENT);
  Panel(recover, "PlusH", At(0.5f, 0.5f, 44, 12, -370, 0), pal::ACCENT, 6);
  Panel(recover, "PlusV", At(0.5f, 0.5f, 12, 44, -370, 0), pal::ACCENT, 6);

  SceneObject& immune = UpgradeRow(root, "Immune", -290, "Barrier time", "Stay immune for longer",
                                   {up->immuneDuration, up->immuneText, up->immuneLevelText});
  Icon(immune, "Outer", At(0.5f, 0.5f, 104, 104, -370, 0), RING, pal::WARM);
  Icon(immune, "Inner", At(0.5f, 0.5f, 62, 62, -370, 0), RING, {255, 190, 40, 170});
  Icon(immune, "Core", At(0.5f, 0.5f, 24, 24, -370, 0), Sprite::Circle(), pal::WARM);

  up->homeButton = &TextButton(root, "Home", At(0.5f, 0.0f, 600, BUTTON_HEIGHT, 0, 200), "BACK");
  up->homeButton->preferredFocus = true;
}

// A label that names the input the player uses (see DeviceHint).
void SpeaksOfTheInput(engine::Text& label, const std::string& touch, const std::string& keys, const std::string& pad) {
  // The hint is placed on the label's own object, so the two live and switch together. Names in
  // braces, such as {shield}, are passed on as they are; nothing here replaces them.
  auto* hint = label.object().Add<DeviceHint>();
  hint->label = &label;
  hint->touch = touch;
  hint->keys = keys;
  hint->pad = pad;
}

void InGame(SceneObject& root) {
  Screen(root, pal::CLEAR, false);
  auto* hud = root.Add<UIGameplay>();
  // The deflect flash is given the same four colours in the same order. Keep the two lists alike,
  // or the gauge and the flash will differ in tint.
  hud->colorBar = {MAGENTA, CYAN, LIME, AMBER};
  TopVeil(root, 420);
  // The veil grows with the banner's strip so that it still reaches behind the gauges: it is 450
  // high, and the gauge panel ends at 435.
  BottomVeil(root, 300 + BANNER_SPACE);

  // Top: pause on the left, the points on the right, the stage's progress below.
  hud->pauseButton = &RoundButton(root, "Pause", At(0.0f, 1.0f, 140, 140, 110, -110), PAUSE, pal::PANEL, pal::TEXT);
  hud->pauseButton->navigable = false;  // in play, Space is the shield: the pause key pauses
  // Caption and number share their centre and width, so their right edges meet 40 units from the
  // screen's edge: -250 + 210 = -40. Right alignment lets a growing score extend to the left.
  Label(root, "ScoreCaption", At(1.0f, 1.0f, 420, 56, -250, -66), "POINTS", type::SMALL, pal::DIM, RIGHT, true);
  hud->scoreText = &Label(root, "Score", At(1.0f, 1.0f, 420, 90, -250, -132), "0", 80, pal::WARM, RIGHT, true);

  Icon(root, "StageNowBadge", At(0.5f, 1.0f, 100, 100, -380, -265), Sprite::Circle(), pal::ACCENT);
  hud->stageNow =
      &Label(root, "StageNow", At(0.5f, 1.0f, 100, 100, -380, -265), "1", type::BODY, pal::PANEL_SOLID, CENTRE, true);
  // The bar spans -310 to 310 and the two badges begin at 330 on either side, so the current
  // stage, the progress and the next stage read as one line with gaps of 20.
  hud->distance = &Bar(root, "Progress", At(0.5f, 1.0f, 620, 36, 0, -265), pal::ACCENT);
  Icon(root, "NextStageRim", At(0.5f, 1.0f, 100, 100, 380, -265), RING, pal::DIM);
  hud->nextStage =
      &Label(root, "NextStage", At(0.5f, 1.0f, 100, 100, 380, -265), "2", type::BODY, pal::TEXT, CENTRE, true);

  // The combo label pops each time the combo grows while it shows; the pop's last frame
  // lowers the flag again so that the next combo can pop it.
  engine::Image& comboPill = Panel(root, "Combo", At(0.5f, 1.0f, 480, 130, 0, -440), pal::PANEL, 65);
  hud->combo = &comboPill.object();
  hud->comboText = &Label(*hud->combo, "ComboText", Fill({460, 120}), "Combo 2X", 72, pal::WARM, CENTRE, true);
  // The callback captures the component and not the animator, because the animator does not exist
  // yet: it is created from the definition that already holds this callback. The pointer is
  // therefore read when the event fires, and checked for null.
  auto lowerFlag = [hud] {
    if (hud->comboAnim) hud->comboAnim->SetBool(AnimationNames::IS_ACTIVE, false);
  };
  engine::AnimatorDefinition pop;
  // Raising the flag leads from idle to the pop. The event at 0.3 s, the full length of that
  // state, lowers the flag, and the second transition then leads back to idle. Change the event's
  // time and the state's length together.
  pop.states = {{.name = AnimationNames::IDLE, .length = 0.1f},
                {.name = "Pop", .length = 0.3f, .events = {{0.3f, lowerFlag}}}};
  pop.transitions = {{.from = AnimationNames::IDLE, .to = "Pop", .flag = AnimationNames::IS_ACTIVE},
                     {.from = "Pop", .to = AnimationNames::IDLE, .flag = AnimationNames::IS_ACTIVE, .value = false}};
  // The definition is moved into the animator, so pop must not be used after this line.
  hud->comboAnim = hud->combo->Add<engine::Animator>(std::move(pop));
  hud->combo->Add<ComboPop>()->animator = hud->comboAnim;
  // The pill starts hidden, and its label goes with it because it is a child of the pill.
  hud->combo->SetSwitchedOn(false);

  // The touch hint, above the runner, in the half of the screen the thumb goes to.
  engine::Image& hint = Icon(root, "TouchHint", At(0.5f, 0.0f, 170, 170, 0, 1040), RING, {40, 220, 255, 170});
  hud->tutorial = &hint.object();
  // The dot, the text and its backing are children of the ring, so one switch on the ring shows or
  // hides the whole hint.
  Icon(hint.object(), "Dot", Fill({64, 64}), Sprite::Circle(), pal::ACCENT);
  Panel(hint.object(), "TextBack", At(0.5f, 0.5f, 920, 96, 0, -150), pal::PANEL, 48);
  SpeaksOfTheInput(Label(hint.object(), "Text", At(0.5f, 0.5f, 900, 80, 0, -150), "Hold and drag to raise the shield",
                         type::SMALL, pal::TEXT, CENTRE, true),
                   "Hold and drag to raise the shield", "Hold {shield} to raise the shield, {turn} to turn it",
                   "Hold {shield} to raise the shield, the stick turns it");
  hud->tutorial->SetSwitchedOn(false);

  // Bottom: the barrier gauge and the battery, each with its icon and caption, above
  // the banner's strip, on a panel of their own: the track's bright edges pass behind.
  Panel(root, "GaugesBack", At(0.5f, 0.0f, 1040, 250, 0, 160 + BANNER_SPACE), pal::PANEL, 48);
  Icon(root, "BarrierIcon", At(0.5f, 0.0f, 70, 70, -440, 215 + BANNER_SPACE), RING, pal::WARM);
  Label(root, "BarrierCaption", At(0.5f, 0.0f, 200, 60, -290, 215 + BANNER_SPACE), "BARRIER", type::SMALL, pal::DIM,
        LEFT, true);
  // The bar's range is the component's own GAUGE_MAX, so the component can set the gauge's value
  // in its own units.
  hud->comboGauge = &Bar(root, "Gauge", At(0.5f, 0.0f, 620, 30, 170, 215 + BANNER_SPACE), CYAN, UIGameplay::GAUGE_MAX);
  // Bar has already made the fill image; the component gets it directly so that it can tint the
  // gauge. This has to follow the line that creates the bar.
  hud->gaugeImage = hud->comboGauge->fillImage;
  BatteryGlyph(root, At(0.5f, 0.0f, 84, 46, -440, 105 + BANNER_SPACE), UIGameplay::BATTERY_HIGH, &hud->shieldSprite,
               &hud->shieldSpriteMid);
  Label(root, "BatteryCaption", At(0.5f, 0.0f, 200, 60, -290, 105 + BANNER_SPACE), "SHIELD", type::SMALL, pal::DIM,
        LEFT, true);
  hud->batteryShield = &Bar(root, "Battery", At(0.5f, 0.0f, 620, 46, 170, 105 + BANNER_SPACE), pal::ACCENT);
  // Starts the battery full: the bar's range ends at its default of 1.
  hud->batteryShield->SetValue(1);
}

void PauseScreen(SceneObject& root) {
  Screen(root, pal::SCRIM, true);
  auto* pause = root.Add<UIPause>();
  // Every choice sits on the card, OPTIONS last and quietest.
  SceneObject& card = Card(root, "Dialog", At(0.5f, 0.5f, 840, 1000, 0, -60)).object();
  Label(card, "Title", At(0.5f, 0.5f, 760, 130, 0, 350), "PAUSED", type::TITLE, pal::ACCENT, CENTRE, true);
  Label(card, "Note", At(0.5f, 0.5f, 760, 70, 0, 250), "The run waits for you.", type::SMALL, pal::DIM);
  pause->resume = &TextButton(card, "Resume", At(0.5f, 0.5f, 620, 170, 0, 80), "RESUME", pal::ACCENT, &PLAY);
  pause->mainMenu = &TextButton(card, "MainMenu", At(0.5f, 0.5f, 620, BUTTON_HEIGHT, 0, -130), "MAIN MENU", pal::WARM);
  pause->resume->preferredFocus = true;
  // The card is passed in place of the root, so the button becomes part of the dialog and its
  // position counts from the card's centre.
  OptionsButton(card, At(0.5f, 0.5f, 620, BUTTON_HEIGHT_SMALL, 0, -340));
}

// One line of the tutorial card: a round badge with a glyph and a sentence for touch, keys
// and pad.
SceneObject& TutorialStep(SceneObject& card, const std::string& name, float y, const std::string& touch,
                          const std::string& keys, const std::string& pad) {
  engine::Image& badge =
      Icon(card, name + "Badge", At(0.5f, 0.5f, 140, 140, -320, y), Sprite::Circle(), pal::PANEL_RAISED);
  // The label starts with the touch wording, and the same text is handed to the hint as one of its
  // three choices. Rows are placed by the caller, 190 units apart, with the badge ending at x -250
  // and the sentence starting at -210.
  SpeaksOfTheInput(Label(card, name, At(0.5f, 0.5f, 600, 80, 90, y), touch, 50, pal::TEXT, LEFT), touch, keys, pad);
  return badge.object();
}

void TutorialScreen(SceneObject& root) {
  // A lighter shade than the other dialogs use, alpha 140 against 185, so more of the scene shows
  // through behind the instructions.
  Screen(root, {2, 4, 14, 140}, true);
  // The component is given no widgets: this screen has no buttons, and its last line asks for a
  // tap or a key press instead.
  root.Add<UITutorial>();
  SceneObject& card = Card(root, "Card", At(0.5f, 0.5f, 920, 1000, 0, 40)).object();
  Label(card, "Title", At(0.5f, 0.5f, 840, 110, 0, 390), "HOW TO PLAY", type::HEADING, pal::ACCENT, CENTRE, true);
  SceneObject& raise = TutorialStep(card, "Raise", 210, "Hold to raise the shield", "Hold {shield} to raise the shield",
                                    "Hold {shield} to raise the shield");
  // The glyph is a child of the badge, so Fill centres it there without repeating the badge's
  // position.
  Icon(raise, "Glyph", Fill({80, 80}), RING, pal::ACCENT);
  SceneObject& aim = TutorialStep(card, "Aim", 20, "Drag to aim at bullets", "{turn} to aim at bullets",
                                  "Left stick to aim at bullets");
  Icon(aim, "Glyph", Fill({60, 60}), PLAY, pal::ACCENT);
  SceneObject& rest = TutorialStep(card, "Rest", -170, "Let go to recharge", "Let go of {shield} to recharge",
                                   "Let go of {shield} to recharge");
  BatteryGlyph(rest, Fill({70, 40}), pal::GOOD);
  SpeaksOfTheInput(
      Label(card, "Go", At(0.5f, 0.5f, 840, 100, 0, -380), "Tap to start", type::HEADING, pal::WARM, CENTRE, true),
      "Tap to start", "Press {shield} to start", "Press {shield} to start");
}

void ResultScreen(SceneObject& root) {
  Screen(root, pal::SCRIM, true);
  auto* result = root.Add<UIResult>();
  SceneObject& card = Card(root, "Dialog", At(0.5f, 0.5f, 880, 1080, 0, 30)).object();
  Label(card, "Title", At(0.5f, 0.5f, 820, 130, 0, 410), "GAME OVER", type::TITLE, pal::ACCENT, CENTRE, true);
  Label(card, "ScoreCaption", At(0.5f, 0.5f, 600, 60, 0, 275), "SCORE", type::SMALL, pal::DIM, CENTRE, true);
  result->score = &Label(card, "Score", At(0.5f, 0.5f, 800, 170, 0, 165), "0", type::HERO, pal::WARM, CENTRE, true);
  // This label starts with a sentence about the payout and not with a number, unlike the score
  // above it.
  result->highScore = &Label(card, "HighScore", At(0.5f, 0.5f, 800, 60, 0, 50), "Paid out in coins as you leave",
                             type::SMALL, pal::DIM);
  result->retry = &TextButton(card, "Retry", At(0.5f, 0.5f, 640, 170, 0, -150), "RETRY", pal::ACCENT, &PLAY);
  result->retry->preferredFocus = true;
  result->backToMenu =
      &TextButton(card, "MainMenu", At(0.5f, 0.5f, 640, BUTTON_HEIGHT, 0, -360), "MAIN MENU", pal::WARM);
}

void LeaveConfirmation(SceneObject& root) {
  Screen(root, pal::SCRIM, true);
  auto* leave = root.Add<UILeaveConfirmation>();
  constexpr float CARD_WIDTH = 860;
  SceneObject& card = Card(root, "Dialog", At(0.5f, 0.5f, CARD_WIDTH, 620)).object();
  Label(card, "Ask", At(0.5f, 0.5f, 800, 110, 0, 170), "Leave the game?", type::HEADING, pal::TEXT, CENTRE, true);
  Label(card, "Note", At(0.5f, 0.5f, 800, 70, 0, 80), "Your progress is saved.", type::SMALL, pal::DIM);
  // Staying is the prominent choice; leaving sits a finger's width away and reads quieter.
  constexpr float NO_WIDTH = 380, YES_WIDTH = 260, MARGIN = 30;
  // NO is placed first, from the card's right edge: 430 - 30 - 190 = 210, so it spans 20 to 400.
  // YES follows from it: 210 - 190 - 140 - 130 = -250, spanning -380 to -120. That leaves exactly
  // FINGER_GAP between them, and a wider button or gap pushes YES towards the left edge, where 50
  // units remain.
  constexpr float NO_X = CARD_WIDTH / 2 - MARGIN - NO_WIDTH / 2;
  constexpr float YES_X = NO_X - NO_WIDTH / 2 - FINGER_GAP - YES_WIDTH / 2;
  leave->no = &TextButton(card, "No", At(0.5f, 0.5f, NO_WIDTH, BUTTON_HEIGHT, NO_X, -140), "NO");
  leave->yes = &QuietButton(card, "Yes", At(0.5f, 0.5f, YES_WIDTH, BUTTON_HEIGHT_SMALL, YES_X, -140), "YES");
  // The focus starts on the choice that does no harm, so confirming at once keeps the player in
  // the game.
  leave->no->preferredFocus = true;
}

// An opaque sheet that catches the pointer, so widgets beneath it are out of reach while it shows.
void FadeScreen(SceneObject& root) { Screen(root, {5, 8, 20, 255}, true); }

void DeflectScreen(SceneObject& root) {
  Screen(root, pal::CLEAR, false);
  engine::AnimatorDefinition flash;
  // Unlike the combo's animator, this one has no transitions, so no flag leads from one state to
  // the other. The flash state lasts SHOW_TIME, which ties its length to the component's own
  // constant.
  flash.states = {{.name = AnimationNames::IDLE, .length = 0.1f},
                  {.name = AnimationNames::DEFLECT, .length = UIDeflect::SHOW_TIME}};
  auto* anim = root.Add<engine::Animator>(std::move(flash));
  auto* deflect = root.Add<UIDeflect>();
  deflect->anim = anim;
  // Finds the backdrop image that Screen sets up, so Screen must have run before. The flash thus
  // tints the full-screen backdrop itself and needs no extra widget.
  deflect->deflectImage = root.Find<engine::Image>();
  deflect->colorChange = {MAGENTA, CYAN, LIME, AMBER};
  auto* fade = root.Add<FlashFade>();
  // The fade works on the same animator and the same image as the deflect component, so replacing
  // either one means updating both.
  fade->animator = anim;
  fade->image = deflect->deflectImage;
  fade->peakAlpha = 80;
}

void RewardedAds(SceneObject& root) {
  Screen(root, pal::SCRIM, true);
  auto* reward = root.Add<AdsReward>();
  SceneObject& card = Card(root, "Dialog", At(0.5f, 0.5f, 860, 900, 0, 20)).object();
  Icon(card, "Halo", At(0.5f, 0.5f, 200, 200, 0, 280), Sprite::Circle(), {60, 220, 120, 40});
  Icon(card, "Ring", At(0.5f, 0.5f, 170, 170, 0, 280), RING, pal::GOOD);
  // The triangle sits 6 units right of the ring's centre, because a triangle centred by its
  // bounding box looks off balance inside a circle.
  Icon(card, "Play", At(0.5f, 0.5f, 70, 70, 6, 280), PLAY, pal::GOOD);
  Label(card, "Offer", At(0.5f, 0.5f, 800, 110, 0, 120), "Keep running?", type::HEADING, pal::TEXT, CENTRE, true);
  Label(card, "Note", At(0.5f, 0.5f, 800, 70, 0, 40), "Watch a short video to get back up", type::SMALL, pal::DIM);
  reward->watchAds = &TextButton(card, "Watch", At(0.5f, 0.5f, 640, 170, 0, -130), "WATCH", pal::GOOD, &PLAY);
  reward->watchAds->preferredFocus = true;
  reward->skipAds = &TextButton(card, "Skip", At(0.5f, 0.5f, 640, BUTTON_HEIGHT_SMALL, 0, -320), "NO THANKS", pal::DIM);
}

// One row of the options card: a caption on the left and its control on the right.
Text& OptionCaption(SceneObject& card, float y, const std::string& caption) {
  // The caption serves as the object's name as well as its text. It spans x -440 to -20, so a
  // control in the same row has to start to the right of that.
  return Label(card, caption, At(0.5f, 0.5f, 420, 90, -230, y), caption, type::SMALL, pal::TEXT, LEFT, true);
}

Text& CaptionOf(engine::Button& button) {
  // Relies on the caption being the last child of a button from TextButton. Call it before adding
  // children of your own: on the buy button of an upgrade row the last child is the price. It
  // checks neither for a button without children nor for a last child without text.
  return *button.object().Child(button.object().childCount() - 1)->Find<Text>();
}

UIOptions::Switch OptionSwitch(SceneObject& card, float y, const std::string& caption, float x = 230, float w = 380) {
  OptionCaption(card, y, caption);
  // With the default position and width the button spans x 40 to 420. The text OFF is only a
  // starting value; the returned caption pointer is there to change it.
  engine::Button& button = TextButton(card, caption + "Switch", At(0.5f, 0.5f, w, 96, x, y), "OFF", pal::ACCENT);
  return {&button, &CaptionOf(button)};
}

// A slider the finger can catch: a thin track with its fill and a round handle, on a
// taller transparent strip that takes the pointer.
engine::Slider& OptionSlider(SceneObject& card, const std::string& name, const Place& place) {
  engine::Image& strip = Panel(card, name, place, pal::CLEAR, 0);
  // The strip is transparent, so it has to be told to take the pointer. It is what makes the thin
  // track easy to catch: the volume rows give it a height of 96 against the track's 26.
  strip.takesPointer = true;
  SceneObject& o = strip.object();
  const glm::vec2 track{place.size.x, 26};
  engine::Image& groove = Panel(o, "Track", Fill(track), pal::TRACK, track.y * 0.5f);
  // The fill is 8 units smaller than the track each way, which leaves a rim of 4 all round. With
  // the track at 26 the fill is 18 high with a corner radius of 9, so both keep fully round ends.
  engine::Image& fill = Panel(groove.object(), "Fill", Fill(track - glm::vec2(8)), pal::ACCENT, (track.y - 8) * 0.5f);
  engine::Image& handle = Icon(o, "Handle", At(0.0f, 0.5f, 64, 64), Sprite::Circle(), pal::TEXT);
  // The slider sits on the strip, the object that takes the pointer, and is then given the fill
  // and the handle to move. The handle is made after the track so that it lies on top.
  auto* slider = o.Add<engine::Slider>();
  slider->fillImage = &fill;
  slider->handleRect = &engine::UiRect::Of(handle.object());
  slider->tintTarget = &handle;  // darkens while held
  return *slider;
}

// A switch of the same shape whose face shows its state: the accent while on, the quiet
// button's colours while off.
UIOptions::OnOff OnOffSwitch(SceneObject& card, float y, const std::string& caption) {
  UIOptions::OnOff s;
  // OnOff extends Switch, so the cast assigns just the button and caption part. The face and the
  // colours below are read from those two pointers and must come after it.
  static_cast<UIOptions::Switch&>(s) = OptionSwitch(card, y, caption);
  s.face = s.button->tintTarget;
  // Takes the caption colour that TextButton chose for an accent face, so the on state keeps
  // matching the other buttons. Read it before anything recolours the caption.
  s.on = {pal::ACCENT, s.caption->color};
  s.off = {pal::EDGE, pal::TEXT};
  return s;
}

UIOptions::Volume OptionVolume(SceneObject& card, float y, const std::string& caption) {
  OptionCaption(card, y, caption);
  UIOptions::Volume v;
  // The slider spans x 40 to 280 and the percentage 310 to 420, so together they line up with the
  // switches in the rows below.
  v.bar = &OptionSlider(card, caption + "Slider", At(0.5f, 0.5f, 240, 96, 160, y));
  v.percent = &Label(card, caption + "Percent", At(0.5f, 0.5f, 110, 80, 365, y), "100%", type::SMALL, pal::DIM, RIGHT);
  return v;
}

void OptionsScreen(SceneObject& root) {
  Screen(root, pal::SCRIM, true);
  auto* options = root.Add<UIOptions>();
  SceneObject& card = Card(root, "Dialog", At(0.5f, 0.5f, 1000, 1800)).object();

  // Both pages fill the same card, so their widgets overlap. Each page is a group of its own,
  // which lets a single switch show or hide all of it.
  SceneObject& general = Group(card, "General", Fill({1000, 1800}));
  options->generalPage = &general;
  Label(general, "Title", At(0.5f, 0.5f, 900, 120, 0, 800), "OPTIONS", type::TITLE, pal::ACCENT, CENTRE, true);
  options->music = OptionVolume(general, 660, "Music");
  options->effects = OptionVolume(general, 530, "Effects");
  options->fullscreen = OnOffSwitch(general, 400, "Full screen");
  options->vsync = OnOffSwitch(general, 280, "Vsync");
  options->haptics = OnOffSwitch(general, 160, "Haptics");
  options->reduceFlashing = OnOffSwitch(general, 40, "Reduce flashing");
  options->tutorial = OptionSwitch(general, -80, "Tutorial");
  // This row borrows the switch's layout for a plain button, so the text is replaced at once: it
  // has no on or off state to show.
  options->controls = OptionSwitch(general, -200, "Keys and pad");
  options->controls.caption->text = "CHANGE";
  options->showHit = OnOffSwitch(general, -320, "Show how I was hit");
  options->back = &TextButton(general, "Back", At(0.5f, 0.5f, 600, BUTTON_HEIGHT_SMALL, 0, -780), "BACK");
  options->back->preferredFocus = true;

  // The controls: a key column and a pad column, together as wide as the switches.
  SceneObject& controls = Group(card, "Controls", Fill({1000, 1800}));
  options->controlsPage = &controls;
  Label(controls, "Title", At(0.5f, 0.5f, 900, 120, 0, 800), "CONTROLS", type::TITLE, pal::ACCENT, CENTRE, true);
  // The key buttons span x -19 to 195 and the pad buttons 205 to 419, so the captions, which end
  // at -20, just fit beside them. Widening BINDING_W means moving both columns.
  constexpr float KEY_X = 88, PAD_X = 312, BINDING_W = 214, ROW_STEP = 105;
  Label(controls, "KeyColumn", At(0.5f, 0.5f, BINDING_W, 80, KEY_X, 670), "KEY", type::SMALL, pal::DIM, CENTRE, true);
  Label(controls, "PadColumn", At(0.5f, 0.5f, BINDING_W, 80, PAD_X, 670), "PAD", type::SMALL, pal::DIM, CENTRE, true);
  // Row i pairs bindings[i] with ALL_BINDABLE[i], so that list needs at least as many entries, in
  // the order the component expects. Row 0 lies at y 570 and row 1 at 465. Nine rows end at -318,
  // above the status line's box, which starts at -420; a tenth would end at -423 and touch it.
  for (size_t i = 0; i < options->bindings.size(); ++i) {
    const std::string row = DesktopOptions::Caption(DesktopOptions::ALL_BINDABLE[i]);
    const float y = 570 - ROW_STEP * static_cast<float>(i);
    options->bindings[i].key = OptionSwitch(controls, y, row, KEY_X, BINDING_W);
    engine::Button& pad = TextButton(controls, row + "Pad", At(0.5f, 0.5f, BINDING_W, 96, PAD_X, y), "", pal::WARM);
    // The pad button starts with an empty caption, yet its text object is still fetched as the
    // last child, so TextButton has to create one for an empty string too.
    options->bindings[i].pad = {&pad, &CaptionOf(pad)};
  }
  options->status = &Label(controls, "Status", At(0.5f, 0.5f, 900, 120, 0, -480), "", type::SMALL, pal::TEXT, CENTRE);
  options->reset = &QuietButton(controls, "Reset", At(0.5f, 0.5f, 480, 110, 0, -630), "RESET ALL");
  options->done = &TextButton(controls, "Done", At(0.5f, 0.5f, 600, BUTTON_HEIGHT_SMALL, 0, -780), "DONE");
  // Each page marks a focus button of its own, this one and the general page's BACK.
  options->done->preferredFocus = true;
}

}  // namespace

// Passes functions and builds no screen itself. The paths are the keys under which the templates
// are stored, so renaming one means changing every place that asks for it. The first two leave
// Register's last argument at its default and the others pass false.
void RegisterUiTemplates(engine::Resources& resources) {
  const std::string ui = "Prefabs/UI/";
  resources.Register(ui + "NewLoadingScreen", LoadingScreen);
  resources.Register(ui + "VirtualJoystick", VirtualJoystick);
  resources.Register(ui + "HomeScreen", HomeScreen, false);
  resources.Register(ui + "Upgrade", UpgradeScreen, false);
  resources.Register(ui + "InGame", InGame, false);
  resources.Register(ui + "PauseScreen", PauseScreen, false);
  resources.Register(ui + "TutorialScreen", TutorialScreen, false);
  resources.Register(ui + "ResultScreen", ResultScreen, false);
  resources.Register(ui + "LeaveConfirmation", LeaveConfirmation, false);
  resources.Register(ui + "FadeScreen", FadeScreen, false);
  resources.Register(ui + "DeflectScreen", DeflectScreen, false);
  resources.Register(ui + "RewardedAds", RewardedAds, false);
  // The options path comes from UIOptions itself, so the class and this registration cannot drift
  // apart.
  resources.Register(UIOptions::PATH, OptionsScreen, false);
}

}  // namespace game
