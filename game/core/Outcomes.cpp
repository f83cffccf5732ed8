#include "game/core/Outcomes.h"

#include <algorithm>

namespace game {

Outcomes::Outcomes(engine::Scene& /*scene*/) {
  pending_.reserve(RESERVED);
  reading_.reserve(RESERVED);
}

void Outcomes::AddReader(OutcomeReader& reader) {
  if (std::find(readers_.begin(), readers_.end(), &reader) == readers_.end()) readers_.push_back(&reader);
}

void Outcomes::RemoveReader(OutcomeReader& reader) {
  readers_.erase(std::remove(readers_.begin(), readers_.end(), &reader), readers_.end());
  // One destroyed while the list is read is skipped for the rest of that reading.
  std::replace(readersNow_.begin(), readersNow_.end(), &reader, static_cast<OutcomeReader*>(nullptr));
}

void Outcomes::Deliver() {
  if (pending_.empty()) return;
  // Swapped out first, so a reader that pushes cannot move the list under the others;
  // both buffers keep their capacity, so a frame allocates nothing.
  reading_.swap(pending_);
  readersNow_.assign(readers_.begin(), readers_.end());
  const std::span<const Outcome> frame(reading_);
  for (size_t i = 0; i < readersNow_.size(); ++i)
    if (readersNow_[i]) readersNow_[i]->Read(frame);
  readersNow_.clear();
  reading_.clear();
}

}  // namespace game
