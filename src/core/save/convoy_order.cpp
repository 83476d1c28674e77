/*
 * Ties each ConvoyOrder member to its JSON name, which lets the engine's JSON code read and write
 * an order wherever one is stored. The table is a function-local static, built on the first call
 * and shared by reference afterwards. The unnamed tag argument only selects the overload.
 */
#include "core/save/convoy_order.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ConvoyOrder>& JsonFields(Engine::Json::Tag<ConvoyOrder>) {
  using D = ConvoyOrder;
  // Members are written in this order, and the names are the stored format. After a rename, older
  // JSON no longer fills that member and it keeps its default.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Owner", &D::Owner)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("Source", &D::Source)
                                 .Field("Target", &D::Target)
                                 .Field("Status", &D::Status)
                                 .Field("Sequence", &D::Sequence)
                                 .Field("AcceptedAt", &D::AcceptedAt)
                                 .Field("VisitAt", &D::VisitAt)
                                 .Field("Requested", &D::Requested)
                                 .Field("Reserved", &D::Reserved)
                                 .Field("Delivered", &D::Delivered)
                                 .Field("Paid", &D::Paid)
                                 .Field("FeePaid", &D::FeePaid)
                                 .Field("ClosedAt", &D::ClosedAt)
                                 .Field("Numerator", &D::Numerator)
                                 .Field("Denominator", &D::Denominator);
  return fields;
}

}  // namespace QuarnHalvane::Core
