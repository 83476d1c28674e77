// Any input: parsing never crashes, and a parsed value survives a copy, a compact write and
// re-parse unchanged (the written text is the same again, so hashes are stable). A parse that
// may drop top-level members refuses what the plain one refuses, at the same place, and
// otherwise keeps its members, less the dropped ones, while they fit the budget. A parse
// under a memory bound agrees with the unbounded one up to where it stops.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Engine::Json;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ParseOptions unbounded;
  unbounded.MaxBuiltBytes = SIZE_MAX;
  const ParseResult first = Parse(text, unbounded);
  ParseOptions dropping = unbounded;
  // Every name of an odd length may be dropped; the budget comes from the input's size.
  dropping.MayDrop = [](std::string_view name) { return name.size() % 2 == 1; };
  dropping.KeptMembersBytes = size % 64;
  const ParseResult measured = Parse(text, dropping);
  if (measured.ok != first.ok) std::abort();
  if (!first.ok && (measured.error.Message != first.error.Message || measured.error.Offset != first.error.Offset)) {
    std::abort();
  }
  if (first.ok) {
    std::size_t kept = 0;
    Value expected = first.Value;
    Object* root = expected.TryGetObject();
    if (root != nullptr && first.RepeatedNames.empty() &&
        measured.DroppedMemberCount == measured.DroppedMembers.size()) {
      for (const DroppedMember& member : measured.DroppedMembers) root->Remove(member.Name);
      for (const Member& member : *root) {
        if (dropping.MayDrop(member.Name)) kept += ApproximateCompactSize(member.Value, SIZE_MAX);
      }
      if (kept > dropping.KeptMembersBytes || !(expected == measured.Value)) std::abort();
    }
    if (!first.Value.IsObject() && measured.DroppedMemberCount != 0) std::abort();
  }
  // Under a bound from the input's size, a parse gives the same document or stops where the
  // document outgrows the bound, never after a fault the plain parse found; bad text is
  // refused as the plain parse refuses it.
  ParseOptions bounded;
  bounded.MaxBuiltBytes = size * 8 % 4096;
  const ParseResult small = Parse(text, bounded);
  if (small.ok && (!first.ok || !(small.Value == first.Value))) std::abort();
  if (!small.ok && small.error.TooLarge && !first.ok && first.error.Offset < small.error.Offset) std::abort();
  if (!small.ok && !small.error.TooLarge &&
      (first.ok || small.error.Message != first.error.Message || small.error.Offset != first.error.Offset)) {
    std::abort();
  }
  if (first.error.TooLarge || measured.error.TooLarge) std::abort();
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
  const std::string indentedText = WriteIndented(first.Value);
  const ParseResult indented = Parse(indentedText);
  if (!indented.ok || !(indented.Value == first.Value)) std::abort();
  // Appended in one pass, the same text.
  std::string appended = "x";
  WriteIndented(first.Value, appended);
  if (appended.compare(1, std::string::npos, indentedText) != 0 || appended[0] != 'x') std::abort();
  return 0;
}
