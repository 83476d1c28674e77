// Any input: parsing never crashes, and a parsed value survives a copy, a compact write and
// re-parse unchanged (the written text is the same again, so hashes are stable).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Engine::Json;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParseResult first = Parse(text);
  if (!first.ok) {
    if (first.error.Message.empty() || first.error.Line < 1 || first.error.Column < 1 || first.error.Offset > size) {
      std::abort();
    }
    return 0;
  }
  // A copy owns storage of its own and equals the parsed value.
  const Value copy = first.Value;
  if (!(copy == first.Value)) std::abort();
  const std::string compact = WriteCompact(first.Value);
  const ParseResult second = Parse(compact);
  if (!second.ok || !(second.Value == first.Value)) std::abort();
  // A document holds each name once, so its text repeats none.
  if (!second.RepeatedNames.empty() || first.RepeatedNames.size() > ParseResult::MaxRepeatedNames) std::abort();
  if (WriteCompact(second.Value) != compact) std::abort();
  // The indented form must read back to the same value too.
  const ParseResult indented = Parse(WriteIndented(first.Value));
  if (!indented.ok || !(indented.Value == first.Value)) std::abort();
  return 0;
}
