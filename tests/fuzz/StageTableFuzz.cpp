// The stage table reader on any text: never a crash or undefined behaviour, and a table
// it accepts writes back and reads again as the same records. The content check and the
// line finder of its error lines take any text the JSON parser accepts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/app/Log.h"
#include "game/content/JsonLocator.h"
#include "game/core/FieldError.h"
#include "game/core/JsonParser.h"
#include "game/core/StageData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::Current().SetSink([](auto, auto) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Wrapped as the stage manager wraps the packaged text.
  const std::string text = "{\"Stage\":" + std::string(reinterpret_cast<const char*>(data), size) + "}";
  const auto table = game::JsonParser::FromJson<game::StageData>(text);
  if (!table.empty() && game::JsonParser::FromJson<game::StageData>(game::JsonParser::ToJson(table)) != table)
    std::abort();
  const auto doc = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_discarded()) {
    try {
      game::CheckStageTable(doc);
    } catch (const game::FieldError& e) {
      const int line =
          game::JsonLocator::LineOf(std::string_view(reinterpret_cast<const char*>(data), size), e.pointer);
      if (line < 1) std::abort();
    }
  }
  return 0;
}
