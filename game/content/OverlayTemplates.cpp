/*
 * Builds the widget trees of the consent dialog and the two ad views in code, and stores pointers
 * to their parts in the component that runs each one. A builder stretches a holder over the
 * overlay, puts the component on it, then hangs the layers underneath and switches those off. The
 * holder is left on, so the component does not go off with the layers it shows and hides. The
 * house ad pictures come from art functions that multiply all their measures by a scale, so one
 * drawing serves both the small banner and the full screen.
 */
#include "game/content/OverlayTemplates.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiBuilder.h"
#include "game/ui/HouseAdView.h"
#include "game/ui/ServerAdView.h"
#include "game/ui/UIConsent.h"

namespace game {

using engine::SceneObject;
using engine::Sprite;
using engine::Text;
using namespace game::ui;
namespace pal = game::ui::palette;

namespace {

constexpr Text::Alignment LEFT = Text::Alignment::MiddleLeft;
constexpr Text::Alignment CENTRE = Text::Alignment::MiddleCenter;
const Sprite RING = Sprite::Named("Ring");
const Sprite CROSS = Sprite::Named("Cross");

// An empty object stretched over its parent.
SceneObject& Stretched(SceneObject& parent, const char* name) {
  // With the anchors on opposite corners and no extra size, the rectangle follows the parent's
  // size. The offset is not set here and stays as it was created.
  SceneObject& o = *engine::CreateUIObject(parent, name);
  auto& rect = engine::UiRect::Of(o);
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeOverAnchors = {0, 0};
  return o;
}

// A full-screen layer over the whole overlay canvas.
SceneObject& Layer(SceneObject& parent, const char* name, engine::Color32 backdrop, bool catchesPointer) {
  // The backdrop's image also decides about input: with catchesPointer on, presses stop at this
  // layer and do not reach the screens below it.
  SceneObject& layer = *engine::CreateUIObject(parent, name);
  Screen(layer, backdrop, catchesPointer);
  return layer;
}

// An on/off switch with its state written beside it; returns the toggle.
engine::Toggle& Switch(SceneObject& parent, const char* name, float y, const char* title, const char* note,
                       Text*& state) {
  // The row is 800 wide, so it runs from -400 to 400 about its middle. The texts take -380 to 140
  // and the track 180 to 380, which leaves 40 units between them.
  engine::Image& row = Card(parent, name, At(0.5f, 0.5f, 800, 230, 0, y), pal::PANEL_RAISED, 36);
  SceneObject& r = row.object();
  Label(r, "Title", At(0.5f, 0.5f, 520, 70, -120, 45), title, type::BODY, pal::TEXT, LEFT, true);
  Label(r, "Note", At(0.5f, 0.5f, 520, 110, -120, -40), note, type::SMALL, pal::DIM, LEFT);
  // The corner radius is half the height of 110, which rounds the ends into full half circles.
  engine::Image& track = Panel(r, "Switch", At(0.5f, 0.5f, 200, 110, 280, 0), pal::TRACK, 55);
  track.takesPointer = true;  // panels are decoration; this one is pressed
  // Same size and corners as the track, so it covers the track completely whenever it is visible.
  engine::Image& on = Panel(track.object(), "On", Fill({200, 110}), pal::GOOD, 55);
  // A press has to land on the track, because the toggle sits on the track's object.
  on.takesPointer = false;
  // The label goes back to the caller through the reference, so one call fills two fields of the
  // component. "OFF" is just the starting text.
  state = &Label(track.object(), "State", Fill({200, 110}), "OFF", type::SMALL, pal::TEXT, CENTRE, true);
  auto* toggle = track.object().Add<engine::Toggle>();
  toggle->tintTarget = &track;
  toggle->graphic = &on;
  return *toggle;
}

// The three creatives, drawn from the game's own shapes. Each is a group under `parent`
// sized `scale` times the full-screen layout.
void ShieldArt(SceneObject& art, float s) {
  Icon(art, "Glow", At(0.5f, 0.5f, 620 * s, 620 * s), Sprite::Circle(), {40, 220, 255, 45});
  Icon(art, "Shield", At(0.5f, 0.5f, 520 * s, 520 * s), RING, pal::ACCENT);
  Icon(art, "Core", At(0.5f, 0.5f, 150 * s, 150 * s), Sprite::Circle(), pal::TEXT);
  // The bullets stand at x = -200, 0 and 200 times the scale, in a row above the shield.
  for (int i = 0; i < 3; ++i)
    Icon(art, "Bullet", At(0.5f, 0.5f, 70 * s, 70 * s, (-200 + 200 * i) * s, 380 * s), Sprite::Circle(), pal::WARM);
}

// Three heads side by side, the middle one 120 units higher than its neighbours at full scale. The
// face parts are children of the head, so they are placed from it and move with it.
void RobotsArt(SceneObject& art, float s) {
  for (int i = 0; i < 3; ++i) {
    const float x = (-300 + 300 * i) * s, y = (i == 1 ? 80 : -40) * s;
    SceneObject& head = Panel(art, "Robot", At(0.5f, 0.5f, 230 * s, 190 * s, x, y), pal::BAD, 40 * s).object();
    // Hung on the head's top edge: 70 tall and centred 30 above it, it reaches from 5 units inside
    // the head to 65 above, so no gap shows.
    Panel(head, "Antenna", At(0.5f, 1.0f, 16 * s, 70 * s, 0, 30 * s), pal::DIM, 0);
    Icon(head, "EyeLeft", At(0.5f, 0.5f, 56 * s, 56 * s, -50 * s, 20 * s), Sprite::Circle(), pal::ACCENT);
    Icon(head, "EyeRight", At(0.5f, 0.5f, 56 * s, 56 * s, 50 * s, 20 * s), Sprite::Circle(), pal::ACCENT);
    Panel(head, "Mouth", At(0.5f, 0.5f, 110 * s, 20 * s, 0, -50 * s), pal::PANEL_SOLID, 10 * s);
  }
}

// Three bars of rising height with a coin at the top right. The coin is made last, so it lies over
// the tip of the tallest bar, which it overlaps by 20 units at full scale.
void UpgradesArt(SceneObject& art, float s) {
  const engine::Color32 colours[] = {pal::ACCENT, pal::GOOD, pal::WARM};
  for (int i = 0; i < 3; ++i) {
    const float h = (180 + 120 * i) * s;
    // Raising each centre by half the bar's height puts all the feet on one line at -220. At full
    // scale the heights are 180, 300 and 420, so the tops come to -40, 80 and 200.
    Panel(art, "Level", At(0.5f, 0.5f, 150 * s, h, (-220 + 220 * i) * s, h * 0.5f - 220 * s), colours[i], 30 * s);
  }
  Coin(art, "Coin", At(0.5f, 0.5f, 160 * s, 160 * s, 260 * s, 260 * s));
}

// The order must match the index tests in Creative, and the count must match the loops of three in
// BuildHouseAdView. The texts also serve as object names.
const char* const HEADLINES[] = {"Raise the shield. Send it back.", "They fire. You deflect.",
                                 "Bigger shield. Faster charge."};

// Makes the group for one picture and lets the art function for that index fill it; the index must
// be 0 to 2. The result comes back switched off, so a caller that wants it visible has to switch
// it on.
SceneObject& Creative(SceneObject& parent, int index, const Place& place, float scale) {
  SceneObject& art = Group(parent, HEADLINES[index], place);
  if (index == 0) ShieldArt(art, scale);
  if (index == 1) RobotsArt(art, scale);
  if (index == 2) UpgradesArt(art, scale);
  art.SetSwitchedOn(false);
  return art;
}

}  // namespace

// The component goes on the holder and just the dialog below it is switched off. Everything inside
// the card is placed from the card's middle, so moving the card moves the whole dialog.
UIConsent& BuildConsentDialog(SceneObject& overlay) {
  SceneObject& holder = Stretched(overlay, "Consent");
  auto* consent = holder.Add<UIConsent>();
  SceneObject& root = Layer(holder, "Dialog", pal::SCRIM, true);
  consent->dialog = &root;
  SceneObject& card = Card(root, "Card", At(0.5f, 0.5f, 900, 1180)).object();
  Label(card, "Title", At(0.5f, 0.5f, 820, 120, 0, 480), "Before you play", type::HEADING, pal::ACCENT, CENTRE, true);
  Label(card, "Body", At(0.5f, 0.5f, 800, 130, 0, 360), "Free to play, with ads. You choose:", type::SMALL, pal::TEXT);
  // The rows are 230 tall. Centred at 160 and -110, the first ends at 45 and the second begins at
  // 5, which leaves a gap of 40.
  consent->personalisedAds =
      &Switch(card, "Ads", 160, "Personalised ads", "Ads picked from what you like", consent->adsState);
  consent->shareAnalytics = &Switch(card, "Statistics", -110, "Send play statistics", "Stages reached, to tune play",
                                    consent->analyticsState);
  Label(card, "Later", At(0.5f, 0.5f, 800, 70, 0, -290), "You can change this from the menu.", type::SMALL, pal::DIM);
  consent->confirm = &TextButton(card, "Confirm", At(0.5f, 0.5f, 640, BUTTON_HEIGHT, 0, -440), "CONTINUE");
  root.SetSwitchedOn(false);
  return *consent;
}

// Fills two parallel arrays, one of banner groups and one of full-screen groups, where the same
// index means the same advert. All groups start off, as do the two layers around them, so showing
// an advert takes both its layer and its group.
HouseAdView& BuildHouseAdView(SceneObject& overlay) {
  SceneObject& holder = Stretched(overlay, "HouseAds");
  auto* view = holder.Add<HouseAdView>();

  // The banner: the standard 320 x 50 size, three canvas units to a density-independent
  // pixel, along the bottom edge, where the in-game screen keeps nothing.
  SceneObject& strip = Group(holder, "Banner", At(0.5f, 0.0f, 960, 150, 0, 75));
  engine::Image& back = Panel(strip, "Back", Fill({960, 150}), pal::PANEL_SOLID, 0);
  // This strip takes no presses, unlike the server banner, whose back is a button.
  back.takesPointer = false;
  // Centred 2 units below the top edge and 4 high, so it lies just inside the strip.
  Panel(strip, "Rim", At(0.5f, 1.0f, 960, 4, 0, -2), pal::EDGE, 0).takesPointer = false;
  for (int i = 0; i < 3; ++i) {
    SceneObject& c = Group(strip, HEADLINES[i], Fill({960, 150}));
    // Creative returns its art switched off. It is switched on here because the group around it,
    // which also holds the headline and the tag, is what gets shown and hidden.
    Creative(c, i, At(0.5f, 0.5f, 200, 150, -380, 0), 0.2f).SetSwitchedOn(true);
    // Clear of the tag at the strip's right end.
    Label(c, "Headline", At(0.5f, 0.5f, 580, 80, 20, 0), HEADLINES[i], type::SMALL, pal::TEXT, LEFT, true);
    // Takes 315 to 465 from the strip's middle; the headline's box ends at 310.
    Label(c, "Tag", At(1.0f, 0.5f, 150, 60, -90, 0), "AD", type::SMALL, pal::WARM, CENTRE, true);
    c.SetSwitchedOn(false);
    view->bannerCreatives[i] = &c;
  }
  strip.SetSwitchedOn(false);
  view->banner = &strip;

  SceneObject& full = Layer(holder, "FullScreen", pal::PANEL_SOLID, true);
  Label(full, "Brand", At(0.5f, 1.0f, 900, 160, 0, -260), "BULWARK", type::HERO, pal::ACCENT, CENTRE, true);
  for (int i = 0; i < 3; ++i) {
    SceneObject& c = Creative(full, i, At(0.5f, 0.5f, 900, 900, 0, 60), 1.0f);
    // A child of the picture's group, so it appears and disappears with its own advert. Brand,
    // tag, countdown and close button belong to the layer and are shared by all three.
    Label(c, "Headline", At(0.5f, 0.5f, 960, 100, 0, -560), HEADLINES[i], type::BODY, pal::TEXT, CENTRE, true);
    view->creatives[i] = &c;
  }
  Label(full, "Tag", At(0.0f, 1.0f, 200, 70, 130, -80), "AD", type::SMALL, pal::WARM, CENTRE, true);
  view->countdown = &Label(full, "Countdown", At(0.5f, 0.0f, 900, 80, 0, 380), "", type::BODY, pal::DIM);
  view->closeButton =
      &RoundButton(full, "Close", At(1.0f, 1.0f, 140, 140, -110, -110), CROSS, pal::PANEL_RAISED, pal::TEXT);
  full.SetSwitchedOn(false);
  view->fullScreen = &full;
  return *view;
}

// Unlike the house view there is one picture for the banner and one for the full screen, both kept
// in the view's fields. Each button calls its own method on the view.
ServerAdView& BuildServerAdView(engine::SceneObject& overlay) {
  constexpr engine::Color32 kWhite{255, 255, 255, 255};  // the creative's own colours
  engine::SceneObject& holder = *engine::CreateUIObject(overlay, "ServerAds");
  auto& area = engine::UiRect::Of(holder);  // the whole overlay
  area.anchorMin = {0, 0};
  area.anchorMax = {1, 1};
  area.sizeOverAnchors = {0, 0};
  auto* view = holder.Add<ServerAdView>();

  // The banner: the standard 320 x 50 size at three canvas units to a point, along the
  // bottom edge, with the creative at its left.
  engine::SceneObject& strip = Group(holder, "Banner", At(0.5f, 0.0f, 960, 150, 0, 75));
  // The whole strip is the banner's button.
  engine::Image& back = Panel(strip, "Back", Fill({960, 150}), pal::PANEL_SOLID, 0);
  // Panel turns pointer input off, so it must be turned on again for the button to receive a
  // press.
  back.takesPointer = true;
  // The callback holds a bare pointer to the view. The view sits on the holder, further up the
  // same tree as this button.
  back.object().Add<engine::Button>()->onClick.AddListener([view] { view->BannerClicked(); });
  // 84 by 150 is close to 9:16. Centred 42 from the left edge, the picture sits flush against it.
  engine::Image& bannerPicture = Panel(strip, "Picture", At(0.0f, 0.5f, 84, 150, 42, 0), kWhite, 0);
  Label(strip, "Headline", At(0.5f, 0.5f, 620, 80, 0, 0), "Sponsored", type::SMALL, pal::TEXT, LEFT, true);
  Label(strip, "Tag", At(1.0f, 0.5f, 150, 60, -90, 0), "AD", type::SMALL, pal::WARM, CENTRE, true);
  strip.SetSwitchedOn(false);
  view->banner = &strip;
  view->bannerPicture = &bannerPicture;

  // Full screen: the creative in the clips' 9:16 shape, the whole of it a button.
  engine::SceneObject& full = *engine::CreateUIObject(holder, "FullScreen");
  // The backdrop catches presses beside the picture but has no button, so those do not call
  // Clicked.
  Screen(full, pal::PANEL_SOLID, true);
  engine::Image& picture = Panel(full, "Picture", At(0.5f, 0.5f, 900, 1600, 0, 40), kWhite, 0);
  picture.takesPointer = true;
  picture.object().Add<engine::Button>()->onClick.AddListener([view] { view->Clicked(); });
  Label(full, "Tag", At(0.0f, 1.0f, 200, 70, 130, -60), "AD", type::SMALL, pal::WARM, CENTRE, true);
  view->countdown = &Label(full, "Countdown", At(0.5f, 0.0f, 900, 80, 0, 80), "", type::BODY, pal::DIM);
  full.SetSwitchedOn(false);
  view->fullScreen = &full;
  view->picture = &picture;
  return *view;
}

}  // namespace game
