/*
 * Runs the test for a pair of classes not yet known and stores the answer, growing the table to
 * fit.
 */
#include "engine/scene/ComponentKinds.h"

namespace engine {

bool ComponentKinds::Learn(size_t want, size_t have, const Component* c, Test test) {
  const bool is = test(c);
  if (table_.size() <= want) table_.resize(want + 1);
  std::vector<uint8_t>& row = table_[want];
  // New cells read as kUnknown, so their pairs still get tested.
  if (row.size() <= have) row.resize(have + 1, kUnknown);
  row[have] = is ? kYes : kNo;
  return is;
}

}  // namespace engine
