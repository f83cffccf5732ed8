#pragma once
#include "engine/scene/Component.h"
#include "engine/time/Task.h"

namespace engine {
class Slider;
}

namespace game {

class GameManager;
class UpgradeManager;

// The shield's battery: it drains while the shield is up and charges while it is down,
// only while play runs unpaused, and a step that leaves it empty forces the shield down
// at the next one. Capacity and charge rate are the upgrades' and are read at every step,
// so a level bought in the upgrade screen applies to the next charge; the charge is
// capped only at the top and only before it changes. Sits right after the screen manager
// on its object, so it steps where the frame has always stepped it.
class ShieldBattery : public engine::Component {
public:
  static constexpr float DRAIN = 1.25f;  // charge lost per second with the shield up

  const GameManager* gameMaster = nullptr;   // set by the scene: whether play runs
  const UpgradeManager* upgrades = nullptr;  // set by the scene: capacity and charge rate
  engine::Slider* gauge = nullptr;           // the HUD's battery bar, 0 to 1, written at each step; set by the boot

  void Start() override;
  void Update() override;

  void Fill();             // full, and not empty any more: at the boot, a start from the menu, a retry
  engine::Task PreLoad();  // the boot's step: full for the first game
  void Raise();            // the shield went up: the battery drains
  void Lower();            // the shield went down (or play stopped): the battery charges
  bool charging() const { return charging_; }
  float charge() const { return charge_; }  // charge units

private:
  friend struct RunPeer;  // tests set a charge up directly

  float charge_ = 0;
  bool charging_ = true;
  bool empty_ = false;  // the last step left no charge
};

}  // namespace game
