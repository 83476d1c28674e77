#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_value.h"

namespace Engine::Json {

struct ParseOptions {
  // Arrays and objects may nest this deep (a top-level array or object is depth 1); deeper
  // text is refused. Capped at MaxDepthLimit, since copying, comparing and writing a tree
  // recurse once per level.
  int MaxDepth = 256;
  static constexpr int MaxDepthLimit = 4096;

  // Members of a top-level object that the reader keeps only up to a total size, so that the
  // rest is never built. Each member whose name `MayDrop` accepts is measured, in text order,
  // as ApproximateCompactSize counts its value; while the running total of the
  // kept ones stays within `KeptMembersBytes` it is parsed as usual, otherwise its text is
  // only checked and it is left out of the document (ParseResult::DroppedMembers names it).
  // A reader that applies the same rule to the document keeps what it would have kept from
  // the whole (a repeated name is judged at each of its places). Unset: every member is kept.
  std::function<bool(std::string_view name)> MayDrop;
  std::size_t KeptMembersBytes = 0;

  // The most memory the document may take, as the parser reckons it while building (see
  // Parse); past it the parse stops with ParseError::TooLarge. A text of the default read
  // limit holds tens of millions of values, which would take gigabytes, while the largest
  // save a colony writes takes a few megabytes. BuiltBytesFor gives the bound that fits a
  // read limit; SIZE_MAX leaves the document unbounded.
  std::size_t MaxBuiltBytes = DefaultMaxBuiltBytes;
  static constexpr std::size_t DefaultMaxBuiltBytes = std::size_t{40} << 20;
  // Five eighths of the read limit, for the document and again for the records read from it
  // (a record reader counts them against the same bound): the text, the document, one copy of
  // it and the records stay within three times the limit.
  static constexpr std::size_t BuiltBytesFor(std::uint64_t readLimit) {
    return static_cast<std::size_t>(readLimit / 8 * 5);
  }
};

// A top-level member left out under ParseOptions::MayDrop.
struct DroppedMember {
  std::string Name;
  std::size_t Bytes = 0;  // its value's measure
};

struct ParseError {
  // A sentence naming the fault and its place, e.g.
  // "Trailing comma before ']' at line 3, column 9".
  std::string Message;
  int Line = 0;            // 1-based
  int Column = 0;          // 1-based, in characters (code points) of that line
  std::size_t Offset = 0;  // byte offset of the fault in the text
  // The text is well formed as far as it was read, but the document would outgrow
  // ParseOptions::MaxBuiltBytes there.
  bool TooLarge = false;
};

struct ParseResult {
  static constexpr std::size_t MaxRepeatedNames = 64;
  bool ok = false;
  Json::Value Value;  // null unless ok
  ParseError error;   // set unless ok
  // Member names that appeared more than once in one object, one entry per repeat in text
  // order (at most MaxRepeatedNames), so that a reader can say what it dropped.
  std::vector<std::string> RepeatedNames;
  // The members left out under ParseOptions::MayDrop: the first MaxDroppedNames of them, in
  // text order, and how many there were in all.
  static constexpr std::size_t MaxDroppedNames = 64;
  std::vector<DroppedMember> DroppedMembers;
  std::size_t DroppedMemberCount = 0;
  std::size_t DroppedMemberBytes = 0;
};

// Reads one JSON text (RFC 8259, strict): no comments, trailing commas, NaN or other extensions;
// text after the value is refused; raw text must be valid UTF-8 (a leading byte order mark is
// skipped). Numbers keep their form: without fraction or exponent they are Integers (exact
// digits beyond 64 bits), otherwise Decimals with their literal digits; exponents beyond 400
// in magnitude are refused. A \u escape of a lone UTF-16 surrogate is valid JSON but names no
// character, so it becomes U+FFFD. A repeated member name keeps the member's first position
// and the last value. Never throws on bad input.
//
// Memory: 16 bytes per value and 48 per member, names and strings beyond 15 bytes also in a
// buffer of their own; containers are allocated at the size read, without growth slack.
// Against ParseOptions::MaxBuiltBytes the parser counts, before it allocates them, 16 bytes
// per array slot and 48 per array, 56 per member slot and 32 per object, at least 256 per
// object (so that small records read from small objects stay within the bound too; a record
// reader counts larger records at their own size, see ReadContext::LimitBuiltBytes), 48 per string
// and per long number, and twice the bytes of every name, string and long number (and of the
// buffer an escaped string is decoded into, as it grows).
// Strings, arrays and member blocks of a document are carved from slabs of at most 64 KB, each
// given back once every part carved from it is gone: a part kept from a large document holds
// on to the slabs it was carved from.
ParseResult Parse(std::string_view text, const ParseOptions& options = {});

}  // namespace Engine::Json
