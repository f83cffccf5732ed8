/*
 * Records a live run for later replay. Construction notes the build, seed, options and current
 * settings, then listens to the scene's input; Save writes out what was gathered. Create it before
 * play changes the settings, since the snapshot is taken once.
 */
#include "app/SessionRecorder.h"

#include "engine/app/BuildId.h"
#include "engine/input/Input.h"
#include "engine/replay/RecordingFile.h"
#include "engine/replay/SettingsSnapshot.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"

SessionRecorder::SessionRecorder(engine::Scene& scene, uint64_t seed, const std::string& options)
    : scene_(scene), probe_(scene), recorder_(scene.time, &probe_) {
  recorder_.Begin(engine::BuildId(), seed,
                  engine::SettingsSnapshot::ToJson(scene.settings(), game::GameScene::OwnedSettingsKeys()), options);
  scene.System<engine::Input>().SetListener(&recorder_);
}

SessionRecorder::~SessionRecorder() {
  // Detaches only if this recorder is still the listener, so a later one is left in place.
  if (auto* input = scene_.FindSystem<engine::Input>(); input && input->listener() == &recorder_)
    input->SetListener(nullptr);
}

bool SessionRecorder::Save(const std::string& path, const std::string& reason, std::string& error,
                           const engine::WriteStep& step) {
  return engine::RecordingFile::Write(path, recorder_.Finished(reason), true, error, step);
}
