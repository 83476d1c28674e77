/*
 * Finds the cosmetic that shows for a kind at a given time and lists the record's members for the
 * JSON layer.
 */
#include "core/save/public_appearance.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

std::optional<std::string> PublicAppearance::Active(std::string_view kind, int64_t now) const {
  const std::string* equipped = Equipped.Find(kind);
  if (equipped == nullptr) return std::nullopt;
  // The expiry belongs to the cosmetic id, not to the kind, so this second lookup uses the id just
  // found.
  const int64_t* expiry = Expires.Find(*equipped);
  // The expiry moment itself is too late: with an expiry of 1000, 999 still shows the cosmetic and
  // 1000 does not.
  if (expiry == nullptr || now >= *expiry) return std::nullopt;
  return *equipped;
}

const Engine::Json::RecordFields<PublicAppearance>& JsonFields(Engine::Json::Tag<PublicAppearance>) {
  using D = PublicAppearance;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("CaptainAvatar", &D::CaptainAvatar)
                                 .Field("FreeAvatar", &D::FreeAvatar)
                                 .Field("UploadedAvatar", &D::UploadedAvatar)
                                 .Field("AvatarOwner", &D::AvatarOwner)
                                 .Field("Equipped", &D::Equipped)
                                 .Field("Expires", &D::Expires)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
