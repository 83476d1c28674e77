/*
 * Decides whether a server's proof covers the upload this device still holds, and if so merges the
 * local changes over the server's world. TryMerge wraps MergeCore, which checks identity, the
 * payload digest, the revisions and Flux in that order, and calls the colony merge only when they
 * agree. One digest version hashes the compact JSON text, the other a tagged binary form written
 * recursively from that text read back. The caller's input documents are not changed.
 */
#include "server/world_save_acknowledgement_207.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/save/arena_world_save_ack_207.h"
#include "engine/crypto/sha256.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/colony_economy_snapshot.h"
#include "server/colony_pvp_reconcile.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Json::Value;

// Writes seven bits at a time, lowest first, with the high bit set on every byte but the last: 300
// becomes AC 02.
void PutVarint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

void PutString(std::string& out, std::string_view text) {
  PutVarint(out, text.size());
  out.append(text);
}

// Container counts take four bytes, lowest first, unlike the varint before strings: 2 becomes 02
// 00 00 00. A count above the int32 maximum is refused, so the cast below loses nothing.
void PutCount(std::string& out, std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    throw WorldSaveDigestError(std::string(WorldSaveAcknowledgement207::UnsupportedText));
  const uint32_t value = static_cast<uint32_t>(count);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutDouble(std::string& out, std::optional<double> number) {
  if (!number || !std::isfinite(*number))
    throw WorldSaveDigestError(std::string(WorldSaveAcknowledgement207::NonFiniteText));
  out.push_back(0x04);
  const uint64_t bits = std::bit_cast<uint64_t>(*number);
  for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

// The writer turns a non-finite double into null; the digest must refuse it instead of
// hashing a body the server never saw.
void RefuseNonFinite(const Value& value) {
  switch (value.Kind()) {
    case Json::ValueKind::Double:
      if (!std::isfinite(value.AsDouble()))
        throw WorldSaveDigestError(std::string(WorldSaveAcknowledgement207::NonFiniteText));
      return;
    case Json::ValueKind::Array:
      for (const Value& element : value.AsArray()) RefuseNonFinite(element);
      return;
    case Json::ValueKind::Object:
      for (const Json::Member& member : value.AsObject()) RefuseNonFinite(member.Value);
      return;
    // Decimals pass here; PutDouble refuses one without a finite binary64 value once the text is
    // read back.
    default:
      return;
  }
}

// Null, a value that is not an object and an absent member all give null, so lookups can be
// chained without checks between them.
const Value* MemberOf(const Value* value, std::string_view name) {
  const Json::Object* object = value ? value->TryGetObject() : nullptr;
  return object ? object->Find(name) : nullptr;
}

const Value* FluxOf(const Value* document) {
  const Value* flux = MemberOf(document, "Flux");
  return flux && flux->IsObject() ? flux : nullptr;
}

}  // namespace

std::string WorldSaveAcknowledgement207::Digest(const Value* request) {
  if (!request) throw WorldSaveDigestError(std::string(MissingRequestText));
  return Engine::Sha256::HexUpper(Json::WriteCompact(*request));
}

// Each value starts with a type byte, and strings and containers carry their length, so
// neighbouring values can't run into each other. Member names go without a type byte, as they can
// only be strings.
void WorldSaveAcknowledgement207::WriteCanonicalV1(std::string& out, const Value& token) {
  switch (token.Kind()) {
    case Json::ValueKind::Object: {
      const Json::Object& object = token.AsObject();
      out.push_back(0x01);
      PutCount(out, object.Size());
      for (const Json::Member& member : object) {
        PutString(out, member.Name);
        WriteCanonicalV1(out, member.Value);
      }
      return;
    }
    case Json::ValueKind::Array: {
      const Json::Array& array = token.AsArray();
      out.push_back(0x02);
      PutCount(out, array.size());
      for (const Value& element : array) WriteCanonicalV1(out, element);
      return;
    }
    case Json::ValueKind::Integer:
      // The digits are hashed as text, so an integer beyond 64 bits loses nothing.
      out.push_back(0x03);
      PutString(out, token.NumberText());
      return;
    case Json::ValueKind::Decimal:
    case Json::ValueKind::Double:
      PutDouble(out, token.TryGetDouble());
      return;
    case Json::ValueKind::String:
      out.push_back(0x05);
      PutString(out, token.AsString());
      return;
    case Json::ValueKind::Bool:
      out.push_back(0x06);
      out.push_back(token.AsBool() ? 0x01 : 0x00);
      return;
    case Json::ValueKind::Null:
      out.push_back(0x07);
      return;
  }
  throw WorldSaveDigestError(std::string(UnsupportedText));
}

std::string WorldSaveAcknowledgement207::CanonicalDigestV1(const Value* request) {
  if (!request) throw WorldSaveDigestError(std::string(MissingRequestText));
  RefuseNonFinite(*request);
  // Read back from its text, as the server reads what it was sent: decimals become binary64.
  Json::ParseOptions options;
  // Size and depth are raised to the highest values, so that a large or deep body is not refused
  // at a lower limit.
  options.MaxBuiltBytes = SIZE_MAX;
  options.MaxDepth = Json::ParseOptions::MaxDepthLimit;
  const Json::ParseResult read = Json::Parse(Json::WriteCompact(*request), options);
  if (!read.ok) throw WorldSaveDigestError(read.error.Message);
  std::string bytes;
  // The tag goes first as a bare string with its length (19 bytes, so 13 in hexadecimal), which
  // keeps the digest apart from a plain hash of the same encoding.
  PutString(bytes, Tag);
  WriteCanonicalV1(bytes, read.Value);
  return Engine::Sha256::HexUpper(bytes);
}

bool WorldSaveAcknowledgement207::MatchesPayload(const Value* pending, const Core::ArenaWorldSaveAck207* proof) {
  if (!pending || !proof || proof->PayloadHash.empty()) return false;
  // PayloadHash only has to be present for version 1; the canonical digest decides.
  if (proof->CanonicalVersion == 1)
    return !proof->CanonicalPayloadHash.empty() && proof->CanonicalPayloadHash == CanonicalDigestV1(pending);
  // A proof that claims version 0 yet carries a canonical digest contradicts itself and is
  // refused.
  if (proof->CanonicalVersion == 0) return proof->CanonicalPayloadHash.empty() && proof->PayloadHash == Digest(pending);
  return false;
}

bool WorldSaveAcknowledgement207::MergeCore(const Value* baseline, const Value* local, const Value* server,
                                            const Value* pending, const Core::ArenaWorldSaveAck207* proof,
                                            std::string_view owner, int64_t checkpointRevision, int64_t worldRevision,
                                            std::optional<Value>& merged, std::string& error) {
  merged.reset();
  error.clear();
  const auto refuse = [&] {
    merged.reset();
    error = std::string(NotVerifiedText);
    return false;
  };
  if (!baseline || !local || !server || !pending || !proof || owner.empty()) return refuse();

  const Value* revisionValue = MemberOf(pending, "revision");
  const Value* requestIdValue = MemberOf(pending, "requestId");
  // The kind is tested before the value, so 42.0 and "42" are refused although they look like
  // revision 42.
  if (!revisionValue || !revisionValue->IsInteger() || !requestIdValue || !requestIdValue->IsString()) return refuse();
  const std::optional<int64_t> revision = revisionValue->TryGetInt64();
  if (!revision) return refuse();
  if (proof->PlayerId != owner) return refuse();

  if (proof->RequestId.empty() || proof->RequestId != requestIdValue->AsString()) return refuse();
  // The digest reads the whole body, so it runs after the cheap identity checks. It may throw,
  // which TryMerge turns into a refusal with its own text.
  if (!MatchesPayload(pending, proof)) return refuse();

  if (proof->SourceRevision != *revision || proof->SourceRevision <= 0) return refuse();
  // For an upload made from revision 42 and accepted as 43, the server's world must be at exactly
  // 43; one at 44 is refused, since the proof speaks of 43 only.
  if (proof->AcceptedRevision <= proof->SourceRevision || worldRevision != proof->AcceptedRevision) return refuse();
  if (checkpointRevision != proof->SourceRevision && checkpointRevision != proof->AcceptedRevision) return refuse();

  const Value* save = MemberOf(pending, "save");
  const Value* uploadedFlux = save && save->IsObject() ? FluxOf(save) : nullptr;
  const Value* serverFlux = FluxOf(server);
  if (!uploadedFlux || !FluxOf(baseline) || !FluxOf(local) || !serverFlux) return refuse();

  if (!ColonyPvpReconcile::SameFluxAfterSettlement(uploadedFlux, serverFlux, false)) return refuse();
  // A checkpoint already at the accepted revision must hold the server's Flux; one at the source
  // revision may still hold an older one.
  if (checkpointRevision == proof->AcceptedRevision &&
      !ColonyPvpReconcile::SameFluxAfterSettlement(FluxOf(baseline), serverFlux, false))
    return refuse();

  // Works on a copy, so the caller's baseline keeps its Flux. FluxOf found a Flux in it above, so
  // it is known to be an object.
  Value base = *baseline;
  base.AsObject().Set("Flux", *serverFlux);
  // With Flux at 100 in the checkpoint, 80 on the server and 70 locally, the base now says 80, so
  // the merge sees one local change from 80 to 70 instead of three different values.
  return ColonyEconomySnapshot::TryMerge(&base, local, server, merged, error, owner);
}

bool WorldSaveAcknowledgement207::TryMerge(const Value* baseline, const Value* local, const Value* server,
                                           const Value* pending, const Core::ArenaWorldSaveAck207* proof,
                                           std::string_view owner, int64_t checkpointRevision, int64_t worldRevision,
                                           std::optional<Value>& merged, std::string& error) {
  try {
    return MergeCore(baseline, local, server, pending, proof, owner, checkpointRevision, worldRevision, merged, error);
  } catch (const WorldSaveDigestError&) {
  } catch (const Json::TypeError&) {
  } catch (const std::overflow_error&) {
  }
  // A throw can come at any point of the merge, so the result is emptied to keep the rule that
  // false comes with no merged value.
  merged.reset();
  error = std::string(UnreadableText);
  return false;
}

}  // namespace QuarnHalvane::Server
