/*
 * Reads JSON into C++ values and writes them back, steered by codecs that describe a type by its
 * kind, its width, the codec of its items and operations on untyped pointers. Reading parses text
 * into a Value tree, which ReadAny walks with the codec, going through RecordTable to match member
 * names to fields and to repair numbers out of place. Writing either builds a Value tree
 * (WriteAny) or streams the same members directly (StreamAny), so the two must agree. One
 * ReadContext goes through a whole read with the path, the issues and the bytes counted so far;
 * whatever enters a step of the path must leave it again.
 */
#include "engine/json/json_record.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "engine/json/json_internal.h"
#include "engine/log/repair_tally.h"

namespace Engine::Json {
namespace {

// One wording for the issue that Build reports and for the error that ReadText returns.
std::string TooLargeText(std::size_t limit) {
  return "The records read would take more than " + std::to_string(limit) + " bytes of memory";
}

}  // namespace

// Joins the steps of the path: "Cells", then index 3, then "Kind" give "Cells[3].Kind". A name
// takes a dot before it unless it comes first, an index takes none, and an empty path gives an
// empty string.
std::string ReadContext::Where() const {
  std::string where;
  for (const Step& step : path) {
    // Zero marks a step by name, so element 0 is held as 1 and printed as [0].
    if (step.indexPlusOne != 0) {
      where += '[';
      where += std::to_string(step.indexPlusOne - 1);
      where += ']';
    } else {
      if (!where.empty()) where += '.';
      where += step.name;
    }
  }
  return where;
}

// The place is worked out at the moment of the call, so an issue must be reported before its step
// is left. Reporting does not stop the read; the caller still has to return false or go on.
void ReadContext::Report(std::string message) { issues.push_back(ReadIssue{Where(), std::move(message)}); }

// A repair goes to the engine's repair report and not into the issues, so a value that was put
// right does not show among what the read could not use.
void ReadContext::ReportRepair(std::string_view message) const {
  Engine::ReportRepair("[" + repairOwner + "] " + Where() + " " + std::string(message));
}

// Counts bytes about to be taken and says whether they still fit the limit. Callers ask before
// they allocate and give up on false. Nothing here lowers the total, so once the limit is crossed
// later calls fail too, even for zero bytes.
bool ReadContext::Build(std::size_t bytes) {
  // The sum stops at SIZE_MAX instead of wrapping round to a small number that would pass the
  // limit.
  built = bytes > SIZE_MAX - built ? SIZE_MAX : built + bytes;
  if (built <= builtLimit) return true;
  // The reads around the one that failed may call again while they unwind or go on with other
  // members; the flag keeps that to a single issue.
  if (!tooLarge) {
    tooLarge = true;
    Report(TooLargeText(builtLimit));
  }
  return false;
}

namespace Detail {
namespace {

// Compares two names with ASCII letters folded to lower case (<0, 0, >0).
int CompareFolded(std::string_view left, std::string_view right) {
  const std::size_t common = std::min(left.size(), right.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto a = static_cast<unsigned char>(AsciiLower(left[i]));
    const auto b = static_cast<unsigned char>(AsciiLower(right[i]));
    // Bytes compare as unsigned, which is also the order of std::string's own comparison.
    // FieldNameIndex sorts its folded names by that one and searches them with this one, so the
    // two orders must stay the same.
    if (a != b) return a < b ? -1 : 1;
  }
  // With the common part equal, the shorter name comes first: "ab" before "abc".
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}

// "a string", "null", or the number itself ("2.5") for messages.
std::string Describe(const Value& value) {
  if (value.IsNumber()) {
    std::string text = value.NumberText();
    // A number without text is one that JSON digits cannot express.
    if (text.empty()) return "a non-finite number";
    // Long numbers are cut to 37 characters and three dots, 40 in all, so that a message stays
    // readable.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
  }
  switch (value.Kind()) {
    case ValueKind::Null:
      return "null";
    case ValueKind::Bool:
      return "a boolean";
    case ValueKind::String:
      return "a string";
    case ValueKind::Array:
      return "an array";
    case ValueKind::Object:
      return "an object";
    default:
      return ValueKindName(value.Kind());
  }
}

// A float from a number's text, rounded once; nullopt when beyond the float range.
std::optional<float> FloatFromText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc()) return value;
  // from_chars gives the same error for a number too large and one too small, so the text has to
  // tell them apart. Digits that begin with "0.", after a minus sign if there is one, become a
  // zero of the same sign; other text gives nullopt, which ReadFloat reports.
  if (result.ec != std::errc::result_out_of_range) return std::nullopt;
  const bool negative = text[0] == '-';
  if (text.compare(negative ? 1 : 0, 2, "0.") == 0) return negative ? -0.0f : 0.0f;  // too small
  return std::nullopt;
}

}  // namespace

// Refuses a value or a name the table already holds, names compared without regard to ASCII case.
// NameOf and ValueOf therefore have one answer at most, and a second name for the same number
// cannot be added.
void EnumNameTable::Add(std::int64_t value, std::string_view name) {
  for (const auto& [existingValue, existingName] : entries) {
    if (existingValue == value || EqualsIgnoreAsciiCase(existingName, name)) {
      throw std::logic_error("Enum name table repeats '" + std::string(name) + "'");
    }
  }
  entries.emplace_back(value, std::string(name));
}

// The pointer leads into the table and holds while the table is not changed. Null means the number
// has no name, which is no error: the writers then put the number itself.
const std::string* EnumNameTable::NameOf(std::int64_t value) const {
  for (const auto& [entryValue, entryName] : entries) {
    if (entryValue == value) return &entryName;
  }
  return nullptr;
}

std::optional<std::int64_t> EnumNameTable::ValueOf(std::string_view name) const {
  for (const auto& [entryValue, entryName] : entries) {
    if (entryName == name) return entryValue;
  }
  // Other spellings, such as "ORE" for "Ore", are tried once no exact name was found. Add lets in
  // no two names that differ in ASCII case alone, so this pass cannot have a choice between two
  // entries.
  for (const auto& [entryValue, entryName] : entries) {
    if (EqualsIgnoreAsciiCase(entryName, name)) return entryValue;
  }
  return std::nullopt;
}

// Keeps the names twice: in declared order for the search from a hint, and folded to lower case in
// sorted order, with the declared position beside them, for the binary search.
void FieldNameIndex::Add(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = AsciiLower(c);
  // One search serves both the check for a repeat and the place to insert, which keeps the list
  // sorted.
  const auto at = std::lower_bound(lowered.begin(), lowered.end(), folded,
                                   [](const auto& entry, const std::string& key) { return entry.first < key; });
  if (at != lowered.end() && at->first == folded) {
    throw std::logic_error("Record field table repeats the name '" + std::string(name) + "'");
  }
  // The size is taken before the name is appended below, so it is the position the name is about
  // to get. Swapping the two statements would make the stored positions one too high.
  lowered.insert(at, {std::move(folded), static_cast<int>(names.size())});
  names.emplace_back(name);
}

// Gives the declared position of a name, or -1. The hint decides where the search begins, not what
// can be found, and a hint past the last name merely skips the first loop.
int FieldNameIndex::Find(std::string_view name, std::size_t hint) const {
  // Members usually arrive in declaration order, spelled as declared, with the members at their
  // defaults left out: the declared names from the hint on are looked through first.
  for (std::size_t at = hint; at < names.size(); ++at) {
    if (names[at] == name) return static_cast<int>(at);
  }
  // Reached for a name that stands before the hint, is spelled in another case or is unknown. With
  // fields a, b, c and hint 2, "a" is missed by the loop above and found here at position 0.
  const auto at = std::lower_bound(lowered.begin(), lowered.end(), name, [](const auto& entry, std::string_view key) {
    return CompareFolded(entry.first, key) < 0;
  });
  if (at != lowered.end() && CompareFolded(at->first, name) == 0) return at->second;
  return -1;
}

namespace {

// What a map entry takes beside its value: the tree node's links and the key.
constexpr std::size_t MapEntryCost = 64;
// Strings longer than this take a buffer of their own (size + 1).
constexpr std::size_t ShortString = 15;

// A string of 15 characters counts nothing, one of 16 counts 17.
std::size_t StringBuffer(std::size_t size) { return size > ShortString ? size + 1 : 0; }

void ReportExpected(ReadContext& context, const char* expected, const Value& found) {
  context.Report(std::string("expected ") + expected + ", found " + Describe(found));
}

// Writes the number to out only when it lies in the range; otherwise out keeps its value and an
// issue says why.
bool ReadSigned(const Value& json, std::int64_t minimum, std::int64_t maximum, const char* typeName, std::int64_t& out,
                ReadContext& context) {
  if (const auto value = json.TryGetInt64()) {
    if (*value < minimum || *value > maximum) {
      context.Report(Describe(json) + " is out of range for " + typeName);
      return false;
    }
    out = *value;
    return true;
  }
  // No int64 came out, so the message tells the reasons apart: an integer too big for 64 bits is
  // out of range, another number such as 2.5 is not an integer, and the rest is not a number at
  // all.
  if (json.IsBigInteger()) {
    context.Report(Describe(json) + " is out of range for " + typeName);
  } else if (json.IsNumber()) {
    context.Report(Describe(json) + " is not an integer in the range of " + typeName);
  } else {
    ReportExpected(context, "an integer", json);
  }
  return false;
}

bool ReadUnsigned(const Value& json, std::uint64_t maximum, const char* typeName, std::uint64_t& out,
                  ReadContext& context) {
  std::optional<std::uint64_t> value;
  if (const auto signedValue = json.TryGetInt64()) {
    // A negative number leaves value empty and is reported below as out of range; casting it here
    // would turn -1 into the largest uint64.
    if (*signedValue >= 0) value = static_cast<std::uint64_t>(*signedValue);
  } else if (json.IsBigInteger()) {
    // The upper half of uint64 does not fit int64 and arrives as a big integer, so its digits are
    // read again: 9223372036854775808 is taken, while 18446744073709551616 overflows and a minus
    // sign is refused, both leaving value empty.
    const std::string text = json.NumberText();
    std::uint64_t parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec == std::errc() && result.ptr == text.data() + text.size()) value = parsed;
  } else if (!json.IsNumber()) {
    ReportExpected(context, "an integer", json);
    return false;
  }
  if (!value || *value > maximum) {
    context.Report(Describe(json) + " is out of range for " + typeName);
    return false;
  }
  out = *value;
  return true;
}

bool ReadDouble(const Value& json, double& out, ReadContext& context) {
  if (const auto value = json.TryGetDouble()) {
    out = *value;
    return true;
  }
  if (json.IsNumber()) {
    context.Report(Describe(json) + " is beyond the range of double");
  } else {
    ReportExpected(context, "a number", json);
  }
  return false;
}

bool ReadFloat(const Value& json, float& out, ReadContext& context) {
  if (!json.IsNumber()) {
    ReportExpected(context, "a number", json);
    return false;
  }
  // From the digits, so a decimal is rounded to float once, not through double.
  if (const auto value = FloatFromText(json.NumberText())) {
    out = *value;
    return true;
  }
  context.Report(Describe(json) + " is beyond the range of float");
  return false;
}

// From the literal digits: "2.50" keeps its scale, an integer of any size reads exactly, and
// nothing passes through a double that could change the last digit.
bool ReadDecimal(const Value& json, Engine::Decimal& out, ReadContext& context) {
  if (!json.IsNumber()) {
    ReportExpected(context, "a number", json);
    return false;
  }
  // An integer that fits 64 bits needs no detour through text; larger ones and fractions are read
  // from their digits below.
  if (json.IsInteger() && !json.IsBigInteger()) {
    out = Engine::Decimal(json.AsInt64());
    return true;
  }
  const std::string text = json.NumberText();
  const Engine::DecimalResult parsed = Engine::Decimal::Parse(text);
  if (!parsed.ok) {
    context.Report(Describe(json) + " is not a decimal (" + parsed.error + ")");
    return false;
  }
  out = parsed.value;
  return true;
}

// A component that is missing or null reads as 0, so {"x": 3} is the cell 3, 0. The name is
// matched without regard to case.
bool ReadCellComponent(const Object& object, std::string_view name, std::int32_t& out, ReadContext& context) {
  const Value* component = object.FindIgnoreCase(name);
  if (component == nullptr || component->IsNull()) {
    out = 0;
    return true;
  }
  // Entered by hand because this is not a record field; without it an issue would point at the
  // cell and not at its x or y.
  context.Enter(name);
  std::int64_t value = 0;
  const bool ok = ReadSigned(*component, INT32_MIN, INT32_MAX, "int32", value, context);
  context.Leave();
  if (ok) out = static_cast<std::int32_t>(value);
  return ok;
}

// The whole key must be the number: "12a", " 12", "+12" and the empty key are refused. For "12a"
// out already holds 12 when false comes back, so the result has to be asked before the number is
// used.
bool ParseSignedKey(std::string_view text, std::int64_t& out) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

// The same for unsigned keys; from_chars takes no minus sign for an unsigned type, so "-1" is
// refused and does not wrap.
bool ParseUnsignedKey(std::string_view text, std::uint64_t& out) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

const char* IntegerTypeName(bool isSigned, std::size_t size) {
  switch (size) {
    case 1:
      return isSigned ? "int8" : "uint8";
    case 2:
      return isSigned ? "int16" : "uint16";
    case 4:
      return isSigned ? "int32" : "uint32";
    default:
      return isSigned ? "int64" : "uint64";
  }
}

// Integers of any width go through 64 bits; memcpy keeps the access free of aliasing rules.
std::int64_t LoadSigned(const void* value, std::size_t size) {
  // Sizes other than 1, 2 and 4 are handled as 8 bytes here and in the helpers below, so an
  // integer codec's size must be one of these four; 8 bytes copied for a narrower member would
  // reach past it. The result is sign-extended: a single byte 0xFF gives -1.
  switch (size) {
    case 1: {
      std::int8_t v;
      std::memcpy(&v, value, 1);
      return v;
    }
    case 2: {
      std::int16_t v;
      std::memcpy(&v, value, 2);
      return v;
    }
    case 4: {
      std::int32_t v;
      std::memcpy(&v, value, 4);
      return v;
    }
    default: {
      std::int64_t v;
      std::memcpy(&v, value, 8);
      return v;
    }
  }
}

// The same load without sign extension: a single byte 0xFF gives 255.
std::uint64_t LoadUnsigned(const void* value, std::size_t size) {
  switch (size) {
    case 1: {
      std::uint8_t v;
      std::memcpy(&v, value, 1);
      return v;
    }
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, value, 2);
      return v;
    }
    case 4: {
      std::uint32_t v;
      std::memcpy(&v, value, 4);
      return v;
    }
    default: {
      std::uint64_t v;
      std::memcpy(&v, value, 8);
      return v;
    }
  }
}

// Stores the low `size` bytes, as a conversion to that width would.
void StoreUnsigned(void* value, std::size_t size, std::uint64_t bits) {
  // Higher bits are dropped without a word: 300 stored in one byte leaves 44. The range must be
  // checked before, as ReadInteger does.
  switch (size) {
    case 1: {
      const auto v = static_cast<std::uint8_t>(bits);
      std::memcpy(value, &v, 1);
      return;
    }
    case 2: {
      const auto v = static_cast<std::uint16_t>(bits);
      std::memcpy(value, &v, 2);
      return;
    }
    case 4: {
      const auto v = static_cast<std::uint32_t>(bits);
      std::memcpy(value, &v, 4);
      return;
    }
    default:
      std::memcpy(value, &bits, 8);
      return;
  }
}

// The cast works modulo 2^64, so the low bytes are the two's complement of the narrow type: -1
// stored in two bytes is 0xFFFF and loads again as -1. This also lets enum values be stored the
// same way whether their type is signed or not.
void StoreSigned(void* value, std::size_t size, std::int64_t number) {
  StoreUnsigned(value, size, static_cast<std::uint64_t>(number));
}

std::int64_t SignedMinimum(std::size_t size) {
  switch (size) {
    case 1:
      return INT8_MIN;
    case 2:
      return INT16_MIN;
    case 4:
      return INT32_MIN;
    default:
      return INT64_MIN;
  }
}

std::int64_t SignedMaximum(std::size_t size) {
  switch (size) {
    case 1:
      return INT8_MAX;
    case 2:
      return INT16_MAX;
    case 4:
      return INT32_MAX;
    default:
      return INT64_MAX;
  }
}

std::uint64_t UnsignedMaximum(std::size_t size) {
  switch (size) {
    case 1:
      return UINT8_MAX;
    case 2:
      return UINT16_MAX;
    case 4:
      return UINT32_MAX;
    default:
      return UINT64_MAX;
  }
}

Value IntegerValue(const void* value, const Codec& codec) {
  if (codec.isSigned) return Value(LoadSigned(value, codec.size));
  return Value(LoadUnsigned(value, codec.size));
}

// Writes the member only when the number fits its width, so a refused number leaves the old value
// standing.
bool ReadInteger(const Value& json, const Codec& codec, void* value, ReadContext& context) {
  // Most numbers fit; only the others need the reporting below.
  if (const auto number = json.TryGetInt64()) {
    if (codec.isSigned && *number >= SignedMinimum(codec.size) && *number <= SignedMaximum(codec.size)) {
      StoreSigned(value, codec.size, *number);
      return true;
    }
    // The test for a negative number must come before the cast: for an 8-byte member -1 would
    // otherwise become the largest uint64 and pass the maximum.
    if (!codec.isSigned && *number >= 0 && static_cast<std::uint64_t>(*number) <= UnsignedMaximum(codec.size)) {
      StoreUnsigned(value, codec.size, static_cast<std::uint64_t>(*number));
      return true;
    }
  }
  // What comes here is mostly an error to report, but an unsigned number above the int64 maximum
  // also takes this way and can still succeed.
  if (codec.isSigned) {
    std::int64_t number = 0;
    if (!ReadSigned(json, SignedMinimum(codec.size), SignedMaximum(codec.size), IntegerTypeName(true, codec.size),
                    number, context)) {
      return false;
    }
    StoreSigned(value, codec.size, number);
  } else {
    std::uint64_t number = 0;
    if (!ReadUnsigned(json, UnsignedMaximum(codec.size), IntegerTypeName(false, codec.size), number, context)) {
      return false;
    }
    StoreUnsigned(value, codec.size, number);
  }
  return true;
}

// The cast is unchecked. codec.kind tells which operations stand behind the pointer, so Ops must
// be the struct that belongs to that kind.
template <typename Ops>
const Ops& OpsOf(const Codec& codec) {
  return *static_cast<const Ops*>(codec.ops);
}

// Brings a value to the empty state of its kind for a JSON null and returns false, with the value
// untouched, where there is none. ReadItem uses it for elements, ReadRecord for members under
// NullRule::Clear.
bool ReadNullAny(const Codec& codec, void* value) {
  switch (codec.kind) {
    case CodecKind::Verbatim:
      *static_cast<Value*>(value) = Value();
      return true;
    case CodecKind::Nullable:
      OpsOf<NullableOps>(codec).reset(value);
      return true;
    case CodecKind::String:
      static_cast<std::string*>(value)->clear();
      return true;
    case CodecKind::Map:
      OpsOf<MapOps>(codec).clear(value);
      return true;
    case CodecKind::Sequence:
      OpsOf<SequenceOps>(codec).clear(value);
      return true;
    case CodecKind::Record: {
      // A record type may come without a reset, and then a null cannot empty it.
      const auto reset = OpsOf<RecordOps>(codec).reset;
      if (reset == nullptr) return false;
      reset(value);
      return true;
    }
    case CodecKind::Cell:
      OpsOf<CellOps>(codec).set(value, 0, 0);
      return true;
    case CodecKind::SelfMapped:
      OpsOf<SelfMappedOps>(codec).clear(value);
      return true;
    default:
      return false;  // numbers, booleans and enums have no empty state
  }
}

// Carries through the untyped state pointer what the callbacks of a map or a sequence need, since
// their lambdas capture nothing. The map callback casts out to Object and the sequence callback to
// Array, so the caller must set the matching one.
struct WriteState {
  const Codec* item;
  Profile profile;
  void* out;  // Array or Object
};

// Fails for JSON that is no object, leaving the map as it was, or when the memory limit is
// crossed. A bad key costs only its own entry.
bool ReadMap(const Value& json, const Codec& codec, void* value, ReadContext& context) {
  const Object* object = json.TryGetObject();
  if (object == nullptr) {
    ReportExpected(context, "an object", json);
    return false;
  }
  const MapOps& ops = OpsOf<MapOps>(codec);
  // Cleared first, so the map ends with what the document holds and not a mixture with earlier
  // entries.
  ops.clear(value);
  for (const Member& entry : *object) {
    // Counted before the entry is made. A 20-character string key with an 8-byte item costs 64 + 8
    // + 21 = 93 bytes; an integer key has no text to keep. The early return stands before Enter,
    // so the path stays balanced.
    if (!context.Build(MapEntryCost + codec.item->bytes + (codec.size == 0 ? StringBuffer(entry.Name.size()) : 0)))
      return false;
    context.Enter(entry.Name);
    MapKey key{entry.Name};
    bool keyOk = true;
    // For a map codec, size and isSigned describe the key, and size 0 means string keys. An
    // integer key must parse whole and fit its width: "300" parses but is left out of a map with
    // uint8 keys.
    if (codec.size != 0 && codec.isSigned) {
      keyOk = ParseSignedKey(entry.Name, key.signedValue) && key.signedValue >= SignedMinimum(codec.size) &&
              key.signedValue <= SignedMaximum(codec.size);
    } else if (codec.size != 0) {
      keyOk = ParseUnsignedKey(entry.Name, key.unsignedValue) && key.unsignedValue <= UnsignedMaximum(codec.size);
    }
    if (!keyOk) {
      context.Report("the key is not an integer in the range of " +
                     std::string(IntegerTypeName(codec.isSigned, codec.size)) + "; the entry is left out");
    } else {
      ops.readEntry(value, key, entry.Value, *codec.item, context);
    }
    context.Leave();
  }
  return true;
}

bool ReadSequence(const Value& json, const Codec& codec, void* value, ReadContext& context) {
  const Array* items = json.TryGetArray();
  if (items == nullptr) {
    ReportExpected(context, "an array", json);
    return false;
  }
  const SequenceOps& ops = OpsOf<SequenceOps>(codec);
  const std::size_t itemBytes = codec.item->bytes;
  // The division finds out beforehand whether the product would overflow, and SIZE_MAX stands in
  // for it then. It also means an item codec's bytes must not be 0. Counting before the clear
  // leaves the old contents in place when the sequence is refused.
  if (!context.Build(items->size() > SIZE_MAX / itemBytes ? SIZE_MAX : items->size() * itemBytes)) return false;
  ops.clear(value);
  ops.reserve(value, items->size());
  for (std::size_t i = 0; i < items->size(); ++i) {
    context.Enter(i);
    // The element is made first and read in place, then taken off again if it cannot be read: [1,
    // "x", 3] into integers gives 1 and 3, with an issue at [1]. Places in issues follow the JSON
    // index, which can differ from the position in the sequence.
    void* item = ops.append(value);
    if (!ReadItem((*items)[i], *codec.item, item, context)) ops.removeLast(value);
    context.Leave();
  }
  // An optional last step that some sequences have; it runs once, when the elements that could be
  // read are in.
  if (ops.afterRead) ops.afterRead(value);
  return true;
}

}  // namespace

std::string IntegerKeyText(std::int64_t key) { return std::to_string(key); }
std::string IntegerKeyText(std::uint64_t key) { return std::to_string(key); }

// Other kinds count as present even when empty, so an empty string, map or sequence is written and
// not left out as a null.
bool IsNullAny(const Codec& codec, const void* value) {
  switch (codec.kind) {
    case CodecKind::Verbatim:
      return static_cast<const Value*>(value)->IsNull();
    case CodecKind::Nullable:
      return OpsOf<NullableOps>(codec).get(value) == nullptr;
    case CodecKind::SelfMapped:
      return OpsOf<SelfMappedOps>(codec).isNull(value);
    default:
      return false;
  }
}

// Builds the JSON for a value, going down through the item codec for what a nullable, map or
// sequence holds.
Value WriteAny(const Codec& codec, const void* value, Profile profile) {
  switch (codec.kind) {
    case CodecKind::SelfMapped:
      return OpsOf<SelfMappedOps>(codec).isNull(value) ? Value() : OpsOf<SelfMappedOps>(codec).write(value, profile);
    case CodecKind::Verbatim:
      return *static_cast<const Value*>(value);
    case CodecKind::Bool:
      return Value(*static_cast<const bool*>(value));
    case CodecKind::Signed:
    case CodecKind::Unsigned:
      return IntegerValue(value, codec);
    case CodecKind::Float:
      return Value(*static_cast<const float*>(value));
    case CodecKind::Double:
      return Value(*static_cast<const double*>(value));
    case CodecKind::Decimal:
      // The decimal's own text is always one JSON number: plain digits, no exponent.
      return *Value::FromNumberText(static_cast<const Engine::Decimal*>(value)->ToString());
    case CodecKind::String:
      return Value(*static_cast<const std::string*>(value));
    case CodecKind::Enum:
      // Names are written in the Save profile alone. A number without a name falls through and is
      // written as a number, which ReadAny accepts back.
      if (profile == Profile::Save) {
        const auto number =
            codec.isSigned ? LoadSigned(value, codec.size) : static_cast<std::int64_t>(LoadUnsigned(value, codec.size));
        if (const std::string* name = OpsOf<EnumOps>(codec).names().NameOf(number)) return Value(*name);
      }
      return IntegerValue(value, codec);
    case CodecKind::Nullable: {
      const void* held = OpsOf<NullableOps>(codec).get(value);
      if (held == nullptr) return Value();
      return WriteAny(*codec.item, held, profile);
    }
    case CodecKind::Record: {
      Object object;
      OpsOf<RecordOps>(codec).table().WriteRecord(value, profile, object);
      return Value(std::move(object));
    }
    case CodecKind::Cell: {
      std::int32_t x = 0;
      std::int32_t y = 0;
      OpsOf<CellOps>(codec).get(value, x, y);
      Object object;
      object.Set("x", x);
      object.Set("y", y);
      return Value(std::move(object));
    }
    case CodecKind::Map: {
      Object object;
      WriteState state{codec.item, profile, &object};
      // The lambda gets the key as text whatever the key's type, so string and integer keys share
      // this path.
      OpsOf<MapOps>(codec).each(value, &state, [](void* raw, const std::string& key, const void* item) {
        auto& s = *static_cast<WriteState*>(raw);
        static_cast<Object*>(s.out)->Set(key, WriteAny(*s.item, item, s.profile));
      });
      return Value(std::move(object));
    }
    case CodecKind::Sequence: {
      const SequenceOps& ops = OpsOf<SequenceOps>(codec);
      Array items;
      items.reserve(ops.size(value));
      WriteState state{codec.item, profile, &items};
      ops.each(value, &state, [](void* raw, const void* item) {
        auto& s = *static_cast<WriteState*>(raw);
        static_cast<Array*>(s.out)->push_back(WriteAny(*s.item, item, s.profile));
      });
      return Value(std::move(items));
    }
  }
  return Value();
}

namespace {

// The counterpart of WriteState for streaming: the callbacks write straight to the stream, so
// there is no container to collect items in.
struct StreamState {
  const Codec* item;
  Profile profile;
  IndentedStream* out;
};

}  // namespace

// Writes what WriteAny builds, member for member, without building it.
void StreamAny(const Codec& codec, const void* value, Profile profile, IndentedStream& out) {
  // A change to how WriteAny writes a kind has to be made here as well, or the same record would
  // give one text when streamed and another when built.
  switch (codec.kind) {
    case CodecKind::Verbatim:
      out.Put(*static_cast<const Value*>(value));
      return;
    case CodecKind::Bool:
      out.PutBool(*static_cast<const bool*>(value));
      return;
    case CodecKind::Signed:
      out.PutInteger(LoadSigned(value, codec.size));
      return;
    case CodecKind::Unsigned: {
      const std::uint64_t number = LoadUnsigned(value, codec.size);
      // PutInteger takes a signed 64-bit number, so what lies above its maximum, from
      // 9223372036854775808 on, goes through a Value.
      if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        out.PutInteger(static_cast<std::int64_t>(number));
      } else {
        out.Put(Value(number));
      }
      return;
    }
    case CodecKind::String:
      out.PutString(*static_cast<const std::string*>(value));
      return;
    case CodecKind::Enum:
      if (profile == Profile::Save) {
        const auto number =
            codec.isSigned ? LoadSigned(value, codec.size) : static_cast<std::int64_t>(LoadUnsigned(value, codec.size));
        if (const std::string* name = OpsOf<EnumOps>(codec).names().NameOf(number)) {
          out.PutString(*name);
          return;
        }
      }
      out.Put(IntegerValue(value, codec));
      return;
    case CodecKind::Nullable: {
      const void* held = OpsOf<NullableOps>(codec).get(value);
      if (held == nullptr) {
        out.PutNull();
      } else {
        StreamAny(*codec.item, held, profile, out);
      }
      return;
    }
    case CodecKind::Record:
      out.BeginObject();
      OpsOf<RecordOps>(codec).table().StreamMembers(value, profile, out);
      out.EndObject();
      return;
    case CodecKind::Cell: {
      std::int32_t x = 0;
      std::int32_t y = 0;
      OpsOf<CellOps>(codec).get(value, x, y);
      out.BeginObject();
      out.Name("x");
      out.PutInteger(x);
      out.Name("y");
      out.PutInteger(y);
      out.EndObject();
      return;
    }
    case CodecKind::Map: {
      out.BeginObject();
      StreamState state{codec.item, profile, &out};
      // Maps of signed integers write key and number in one call, sparing the switch for each
      // entry; the other branch handles items of any kind.
      if (codec.item->kind == CodecKind::Signed) {
        OpsOf<MapOps>(codec).each(value, &state, [](void* raw, const std::string& key, const void* item) {
          auto& s = *static_cast<StreamState*>(raw);
          s.out->Member(key, LoadSigned(item, s.item->size));
        });
      } else {
        OpsOf<MapOps>(codec).each(value, &state, [](void* raw, const std::string& key, const void* item) {
          auto& s = *static_cast<StreamState*>(raw);
          s.out->Name(key);
          StreamAny(*s.item, item, s.profile, *s.out);
        });
      }
      out.EndObject();
      return;
    }
    case CodecKind::Sequence: {
      out.BeginArray();
      StreamState state{codec.item, profile, &out};
      OpsOf<SequenceOps>(codec).each(value, &state, [](void* raw, const void* item) {
        auto& s = *static_cast<StreamState*>(raw);
        StreamAny(*s.item, item, s.profile, *s.out);
      });
      out.EndArray();
      return;
    }
    case CodecKind::SelfMapped: {
      const SelfMappedOps& ops = OpsOf<SelfMappedOps>(codec);
      // The stream operation is optional. Without it, or for a null, the value is built by
      // WriteAny, which turns the null into a JSON null.
      if (ops.stream != nullptr && !ops.isNull(value)) {
        ops.stream(value, profile, out);
        return;
      }
      out.Put(WriteAny(codec, value, profile));
      return;
    }
    default:
      // Floats, doubles and decimals take the same Value as in WriteAny, so their text is the same.
      out.Put(WriteAny(codec, value, profile));
      return;
  }
}

// Reads a JSON value that is not null: ReadItem, ReadTopLevel and ReadRecord deal with null before
// they call. False means the value could not be used, and the caller decides whether to drop the
// element or go on.
bool ReadAny(const Value& json, const Codec& codec, void* value, ReadContext& context) {
  switch (codec.kind) {
    case CodecKind::Verbatim:
      // Moving spares a copy of the whole subtree but empties it in the source document, through a
      // reference that is const here. The context may say yes only when the tree itself is not
      // const and the caller has no further use for those members.
      if (context.TakesVerbatimMembers()) {
        *static_cast<Value*>(value) = std::move(const_cast<Value&>(json));
      } else {
        *static_cast<Value*>(value) = json;
      }
      return true;
    case CodecKind::Bool:
      if (const auto flag = json.TryGetBool()) {
        *static_cast<bool*>(value) = *flag;
        return true;
      }
      ReportExpected(context, "a boolean", json);
      return false;
    case CodecKind::Signed:
    case CodecKind::Unsigned:
      return ReadInteger(json, codec, value, context);
    case CodecKind::Float:
      return ReadFloat(json, *static_cast<float*>(value), context);
    case CodecKind::Double:
      return ReadDouble(json, *static_cast<double*>(value), context);
    case CodecKind::Decimal:
      return ReadDecimal(json, *static_cast<Engine::Decimal*>(value), context);
    case CodecKind::String:
      if (const std::string* text = json.TryGetString()) {
        // Short strings are not counted here. A long one is counted before it is copied, so a
        // refused string leaves the old text in place.
        if (text->size() > ShortString && !context.Build(StringBuffer(text->size()))) return false;
        *static_cast<std::string*>(value) = *text;
        return true;
      }
      ReportExpected(context, "a string", json);
      return false;
    case CodecKind::Enum:
      if (const std::string* text = json.TryGetString()) {
        if (const auto named = OpsOf<EnumOps>(codec).names().ValueOf(*text)) {
          // The width alone matters for the store, so this serves unsigned enumerations too. A
          // name is accepted whatever profile the text was written in.
          StoreSigned(value, codec.size, *named);
          return true;
        }
        context.Report("'" + *text + "' is not a name of this enumeration");
        return false;
      }
      if (!json.IsNumber()) {
        ReportExpected(context, "an enumeration name or number", json);
        return false;
      }
      // Numbers without a name are kept, as long as the underlying type holds them.
      return ReadInteger(json, codec, value, context);
    case CodecKind::Nullable: {
      const NullableOps& ops = OpsOf<NullableOps>(codec);
      // An existing value is filled in place, so its own defaults stand.
      if (const void* held = ops.get(value)) return ReadAny(json, *codec.item, const_cast<void*>(held), context);
      // A value held inside the member itself has heapBytes 0 and costs nothing more; one with its
      // own allocation is counted before emplace makes it.
      if (ops.heapBytes != 0 && !context.Build(ops.heapBytes)) return false;
      if (ReadAny(json, *codec.item, ops.emplace(value), context)) return true;
      // The value was made just for this read, so a failure takes it away again and leaves null,
      // not something half read.
      ops.reset(value);
      return false;
    }
    case CodecKind::Record: {
      const Object* object = json.TryGetObject();
      if (object == nullptr) {
        ReportExpected(context, "an object", json);
        return false;
      }
      // Problems with single members are reported inside and do not fail the record: it counts as
      // read with its remaining members.
      OpsOf<RecordOps>(codec).table().ReadRecord(*object, value, context);
      return true;
    }
    case CodecKind::Cell: {
      const Object* object = json.TryGetObject();
      if (object == nullptr) {
        ReportExpected(context, "an object with x and y", json);
        return false;
      }
      std::int32_t x = 0;
      std::int32_t y = 0;
      // The cell is set after both components are good, so an unreadable x or y leaves it as it
      // was. A bad x also means that y is not looked at.
      if (!ReadCellComponent(*object, "x", x, context) || !ReadCellComponent(*object, "y", y, context)) return false;
      OpsOf<CellOps>(codec).set(value, x, y);
      return true;
    }
    case CodecKind::Map:
      return ReadMap(json, codec, value, context);
    case CodecKind::Sequence:
      return ReadSequence(json, codec, value, context);
    case CodecKind::SelfMapped:
      return OpsOf<SelfMappedOps>(codec).read(json, value, context);
  }
  return false;
}

// A null element becomes the empty state where its kind has one, so null in a list of strings
// gives "". In a list of integers it is reported, and ReadSequence removes the element.
bool ReadItem(const Value& json, const Codec& codec, void* item, ReadContext& context) {
  if (json.IsNull()) {
    if (ReadNullAny(codec, item)) return true;
    context.Report("null is not allowed here; the element is left out");
    return false;
  }
  return ReadAny(json, codec, item, context);
}

// A null document is refused even for a codec that could hold null.
bool ReadTopLevel(const Value& json, const Codec& codec, void* value, ReadContext& context) {
  if (json.IsNull()) {
    context.Report("the value is null");
    return false;
  }
  // A record returns true even when something inside it crossed the memory limit, so the limit has
  // to be asked for separately.
  return ReadAny(json, codec, value, context) && !context.TooLarge();
}

std::string TextOf(const Value& json, Profile profile) {
  return profile == Profile::Save ? WriteIndented(json) : WriteCompact(json);
}

// MaxBuiltBytes is applied to both steps, first to the parse that builds the tree and then to the
// values read from it. The caller gets the parser's message when the text itself is bad, and value
// is not touched then.
RecordReadResult ReadText(std::string_view text, const Codec& codec, void* value, const ParseOptions& options) {
  RecordReadResult result;
  const ParseResult parsed = Parse(text, options);
  if (!parsed.ok) {
    result.error = parsed.error.Message;
    return result;
  }
  ReadContext context;
  context.LimitBuiltBytes(options.MaxBuiltBytes);
  result.ok = ReadTopLevel(parsed.Value, codec, value, context);
  // Handed over on success as well: a read can be ok and still have left out members or elements.
  result.Issues = context.Issues();
  // Asked first, because the first issue in the list may be an earlier, smaller problem that did
  // not make the read fail.
  if (context.TooLarge()) {
    result.error = TooLargeText(options.MaxBuiltBytes);
  } else if (!result.ok && !result.Issues.empty()) {
    result.error = result.Issues.front().Message;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Ranges

namespace {

std::string NumberText(std::int64_t number) { return std::to_string(number); }
std::string NumberText(std::uint64_t number) { return std::to_string(number); }
std::string NumberText(double number) {
  char text[32];
  // Without a precision, to_chars gives the shortest text that reads back as the same double, at
  // most 24 characters, so the buffer is large enough.
  const auto result = std::to_chars(text, text + sizeof text, number);
  return std::string(text, result.ptr);
}

// The value held to [least, most], with the repair said; `most` is the time reach when it is
// what lowered the end.
template <typename N>
N Held(N value, N least, N most, bool byReach, const ReadContext& context) {
  // The ends themselves are allowed and pass without a report. With 0 to 100, -5 becomes 0, 250
  // becomes 100 and 100 stays.
  if (value < least) {
    context.ReportRepair("was " + NumberText(value) + ", below the least it may hold (" + NumberText(least) +
                         "); it reads " + NumberText(least) + ".");
    return least;
  }
  if (value > most) {
    context.ReportRepair("was " + NumberText(value) +
                         (byReach ? ", later than the clock reaches (" : ", above the most it may hold (") +
                         NumberText(most) + "); it reads " + NumberText(most) + ".");
    return most;
  }
  return value;
}

// The state that HoldToRange passes through a container's each. The index counts elements for the
// path of a sequence; maps enter their keys and leave it alone.
struct RangeWalk {
  const Codec* item;
  const NumberRange* range;
  ReadContext* context;
  std::size_t index;
};

// Applies a field's range to the numbers it holds, going down through nullables, sequences and
// maps, so one range covers a number and a list of them alike. Kinds without a case here are left
// as they are. A value out of range is repaired and reported, not refused.
void HoldToRange(const Codec& codec, void* value, const NumberRange& range, ReadContext& context) {
  switch (codec.kind) {
    case CodecKind::Signed: {
      // For times the clock's reach can lower the upper end: with a range of 0 to 1000 and a reach
      // of 400, 700 reads as 400 and the repair speaks of the clock. If the reach is 1000 or more,
      // the field's own maximum holds.
      const bool byReach = range.of == RangeOf::Times && context.TimeReach() < range.signedMax;
      // A reach below the minimum must not turn the range upside down, so the upper end stays at
      // the minimum or above.
      const std::int64_t most = byReach ? std::max(range.signedMin, context.TimeReach()) : range.signedMax;
      const std::int64_t read = LoadSigned(value, codec.size);
      const std::int64_t held = Held(read, range.signedMin, most, byReach, context);
      if (held != read) StoreSigned(value, codec.size, held);
      return;
    }
    case CodecKind::Unsigned: {
      const std::uint64_t read = LoadUnsigned(value, codec.size);
      const std::uint64_t held = Held(read, range.unsignedMin, range.unsignedMax, false, context);
      if (held != read) StoreUnsigned(value, codec.size, held);
      return;
    }
    case CodecKind::Double: {
      double& number = *static_cast<double*>(value);
      number = Held(number, range.floatMin, range.floatMax, false, context);
      return;
    }
    case CodecKind::Float: {
      float& number = *static_cast<float*>(value);
      // The range is kept in doubles, so the float is widened for the comparison and written back
      // only if it was moved.
      const double read = number;
      const double held = Held(read, range.floatMin, range.floatMax, false, context);
      if (held != read) number = static_cast<float>(held);
      return;
    }
    case CodecKind::Nullable:
      if (const void* held = OpsOf<NullableOps>(codec).get(value))
        HoldToRange(*codec.item, const_cast<void*>(held), range, context);
      return;
    case CodecKind::Sequence: {
      // The container hands its items out as const, but it came in through a mutable pointer, so
      // its numbers may be changed in place. Each index is entered so that a repair names the
      // element, not just the list.
      RangeWalk walk{codec.item, &range, &context, 0};
      OpsOf<SequenceOps>(codec).each(value, &walk, [](void* state, const void* item) {
        auto& at = *static_cast<RangeWalk*>(state);
        at.context->Enter(at.index++);
        HoldToRange(*at.item, const_cast<void*>(item), *at.range, *at.context);
        at.context->Leave();
      });
      return;
    }
    case CodecKind::Map: {
      RangeWalk walk{codec.item, &range, &context, 0};
      OpsOf<MapOps>(codec).each(value, &walk, [](void* state, const std::string& key, const void* item) {
        auto& at = *static_cast<RangeWalk*>(state);
        at.context->Enter(key);
        HoldToRange(*at.item, const_cast<void*>(item), *at.range, *at.context);
        at.context->Leave();
      });
      return;
    }
    default:
      return;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Field tables

struct RecordTable::Entry {
  std::string name;
  // The name as written, quoted and escaped once for every record streamed.
  std::string quotedName;
  FieldFlags flags;
  const Codec* codec;  // null for a computed field
  // Bytes from the start of the record to the member; unused for a computed field, where it is 0.
  std::size_t offset;
  // Set for a computed field alone, where codec is null; code that uses codec must test this
  // first. Copies of a table share the getter.
  std::shared_ptr<const ComputedGetter> computed;
  std::optional<std::int64_t> unnamedAs;  // enums: what a number without a name reads as
  std::optional<NumberRange> range;       // numbers: the values they may hold
};

namespace {

// Goes through the compact writer so that a name is escaped just as a string value is.
std::string QuotedText(std::string_view text) { return WriteCompact(Value(std::string(text))); }

}  // namespace

// Entry is complete only from here on, so the members that copy and destroy entries are defined
// below it.
RecordTable::RecordTable() = default;
RecordTable::RecordTable(const RecordTable& other) = default;
RecordTable& RecordTable::operator=(const RecordTable& other) = default;
RecordTable::~RecordTable() = default;

// Keeps the address of the codec, which must therefore outlive the table and its copies. offset
// must lead to a member of the type the codec describes, as nothing checks it later. A field with
// unnamedAs must have an enum codec.
void RecordTable::AddMember(std::string_view name, FieldFlags flags, const Codec& codec, std::size_t offset,
                            std::optional<std::int64_t> unnamedAs, std::optional<NumberRange> range) {
  if (unnamedAs) {
    // The record's name begins the repair message of ReadUnnamedAs, so it must be set before such
    // a field is added.
    if (recordName.empty()) {
      throw std::logic_error("The field '" + std::string(name) +
                             "' reads unnamed numbers, but its table has no record name");
    }
    // The replacement needs a name of its own: ReadUnnamedAs looks it up and uses the result
    // without a null check.
    if (OpsOf<EnumOps>(codec).names().NameOf(*unnamedAs) == nullptr) {
      throw std::logic_error("The field '" + std::string(name) + "' reads unnamed numbers as a number without a name");
    }
  }
  // Throws on a repeated name before entries grows. Both lists grow together, so a position found
  // by name is also the position of the entry.
  names.Add(name);
  entries.push_back(Entry{std::string(name), QuotedText(name), flags, &codec, offset, nullptr, unnamedAs, range});
}

// A computed field is written but not read. Its name still goes into the index, so no member can
// take it and ReadRecord can recognize and skip it.
void RecordTable::AddComputed(std::string_view name, FieldFlags flags, std::shared_ptr<const ComputedGetter> getter) {
  names.Add(name);
  entries.push_back(
      Entry{std::string(name), QuotedText(name), flags, nullptr, 0, std::move(getter), std::nullopt, std::nullopt});
}

void RecordTable::WriteRecord(const void* record, Profile profile, Object& out) const {
  WriteEntries(record, nullptr, profile, out);
}

// Like WriteRecord, except that verbatim values are moved out of the record instead of copied. The
// record is without them until ReturnLent is called with the same object and record.
void RecordTable::LendRecord(void* record, Profile profile, Object& out) const {
  WriteEntries(record, record, profile, out);
}

// lending is null for a plain write, or the same record through a mutable pointer when its
// verbatim members may be moved out.
void RecordTable::WriteEntries(const void* record, void* lending, Profile profile, Object& out) const {
  out.Reserve(out.Size() + entries.size());
  for (const Entry& entry : entries) {
    // Save leaves out nulls for every field; other profiles do so for fields flagged OmitNull and
    // write the rest as null.
    const bool omitNull = profile == Profile::Save || entry.flags == FieldFlags::OmitNull;
    if (entry.computed) {
      bool isNull = false;
      Value json = entry.computed->Write(record, profile, isNull);
      if (!isNull || !omitNull) out.Set(entry.name, std::move(json));
      continue;
    }
    const void* member = static_cast<const char*>(record) + entry.offset;
    if (IsNullAny(*entry.codec, member)) {
      if (!omitNull) out.Set(entry.name, Value());
    } else if (lending != nullptr && entry.codec->kind == CodecKind::Verbatim) {
      // Lending spares the copy of a whole subtree. Nulls were handled above, so what is moved
      // here has content to give back.
      out.Set(entry.name,
              std::move(*static_cast<Value*>(static_cast<void*>(static_cast<char*>(lending) + entry.offset))));
    } else {
      out.Set(entry.name, WriteAny(*entry.codec, member, profile));
    }
  }
}

// Follows the rules of WriteEntries in the same order, with names quoted beforehand. If written is
// given, it receives the names that went out; these are views into the table and hold only while
// the table is unchanged.
void RecordTable::StreamMembers(const void* record, Profile profile, IndentedStream& out,
                                std::vector<std::string_view>* written) const {
  for (const Entry& entry : entries) {
    const bool omitNull = profile == Profile::Save || entry.flags == FieldFlags::OmitNull;
    if (entry.computed) {
      bool isNull = false;
      Value json = entry.computed->Write(record, profile, isNull);
      if (isNull && omitNull) continue;
      out.QuotedName(entry.quotedName);
      out.Put(json);
    } else {
      const void* member = static_cast<const char*>(record) + entry.offset;
      const Codec& codec = *entry.codec;
      // Signed integers and strings cannot be null, so they go out in one call without the null
      // test.
      if (codec.kind == CodecKind::Signed) {
        out.QuotedMember(entry.quotedName, LoadSigned(member, codec.size));
      } else if (codec.kind == CodecKind::String) {
        out.QuotedMember(entry.quotedName, *static_cast<const std::string*>(member));
      } else if (codec.kind == CodecKind::Nullable) {
        // Fetched once, for the null test and the value together; the general way through
        // IsNullAny and StreamAny would ask twice.
        const void* held = OpsOf<NullableOps>(codec).get(member);
        if (held == nullptr && omitNull) continue;
        out.QuotedName(entry.quotedName);
        if (held == nullptr) {
          out.PutNull();
        } else {
          StreamAny(*codec.item, held, profile, out);
        }
      } else if (IsNullAny(codec, member)) {
        if (omitNull) continue;
        out.QuotedName(entry.quotedName);
        out.PutNull();
      } else {
        out.QuotedName(entry.quotedName);
        StreamAny(codec, member, profile, out);
      }
    }
    // The continue statements above skip this line, so a null that was left out is not listed.
    if (written != nullptr) written->push_back(entry.name);
  }
}

// Undoes LendRecord by moving the verbatim values back, found by name. A null that was left out is
// missing from the object, but it was not moved either, so the record's member is still right.
void RecordTable::ReturnLent(Object& json, void* record) const {
  for (const Entry& entry : entries) {
    if (entry.computed || entry.codec->kind != CodecKind::Verbatim) continue;
    Value* lent = json.Find(entry.name);
    if (lent != nullptr)
      *static_cast<Value*>(static_cast<void*>(static_cast<char*>(record) + entry.offset)) = std::move(*lent);
  }
}

// The number just read into an enum member whose field says what an unnamed one reads as.
void RecordTable::ReadUnnamedAs(const Entry& entry, void* member, ReadContext& context) const {
  const Codec& codec = *entry.codec;
  const std::int64_t number =
      codec.isSigned ? LoadSigned(member, codec.size) : static_cast<std::int64_t>(LoadUnsigned(member, codec.size));
  const EnumNameTable& table = OpsOf<EnumOps>(codec).names();
  if (table.NameOf(number) != nullptr) return;
  // The old number was loaded before, so the message below can still name it. With names for 0 and
  // 1 and unnamedAs 0, a 7 reads as 0 and the report tells of the 7.
  StoreSigned(member, codec.size, *entry.unnamedAs);
  Engine::ReportRepair("[" + recordName + "] " + entry.name + " " + std::to_string(number) + " at " + context.Where() +
                       " names no value; it reads as " + *table.NameOf(*entry.unnamedAs) + ".");
}

// Goes by the members of the document, not by the fields: a field the document does not mention
// keeps the value it had, and a name the table does not know is skipped without an issue.
void RecordTable::ReadRecord(const Object& object, void* record, ReadContext& context) const {
  std::size_t hint = 0;
  for (const Member& member : object) {
    const int found = names.Find(member.Name, hint);
    if (found < 0) continue;
    // The next member is looked for after this one. With fields a to e and a document holding b
    // and d, b leaves the hint at 2 and d is found at 3 after a single miss. A member out of order
    // merely moves the hint back.
    hint = static_cast<std::size_t>(found) + 1;
    const Entry& entry = entries[static_cast<std::size_t>(found)];
    // Must come before the codec is used, which a computed field does not have.
    if (entry.computed) continue;
    void* target = static_cast<char*>(record) + entry.offset;
    context.Enter(member.Name);
    // Without NullRule::Clear a null leaves the member as it is, silently. With it the member is
    // emptied, or an issue is reported if its kind has no empty state, such as an integer.
    if (!member.Value.IsNull()) {
      const bool read = ReadAny(member.Value, *entry.codec, target, context);
      // A number may have no name, while a string that was read is a name from the table and needs
      // no look.
      if (read && entry.unnamedAs && member.Value.IsNumber()) ReadUnnamedAs(entry, target, context);
      // Held after the read and before Leave, so a repair names the right place. A member that
      // failed to read is not judged.
      if (read && entry.range) HoldToRange(*entry.codec, target, *entry.range, context);
    } else if (nullRule == NullRule::Clear && !ReadNullAny(*entry.codec, target)) {
      context.Report("null cannot empty this member; it keeps its value");
    }
    context.Leave();
  }
}

}  // namespace Detail
}  // namespace Engine::Json
