/*
 * Polls the pressed key at each Update and reloads the content library, but only while its
 * reloadEnabled is set.
 */
#include "game/content/ContentReloadKey.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/content/ContentLibrary.h"

namespace game {

void ContentReloadKey::Update() {
  ContentLibrary& library = scene().System<ContentLibrary>();
  if (library.reloadEnabled && scene().System<engine::Input>().keyPressed() == KEY) library.Reload();
}

}  // namespace game
