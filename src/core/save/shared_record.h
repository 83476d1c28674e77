#pragma once

#include <memory>
#include <utility>

#include "engine/json/json_record.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {

// A record held in common by every copy of the record that holds it, and never changed once
// read, so that a reader can tell that very object from an equal one. Written as the record
// itself, null when empty; a read makes a new one rather than changing the shared one.
template <typename T>
class SharedRecord {
 public:
  SharedRecord() = default;
  SharedRecord(std::shared_ptr<const T> value) : value(std::move(value)) {}        // NOLINT: implicit by design
  SharedRecord(T record) : value(std::make_shared<const T>(std::move(record))) {}  // NOLINT

  const std::shared_ptr<const T>& Shared() const { return value; }
  const T* get() const { return value.get(); }
  const T* operator->() const { return value.get(); }
  const T& operator*() const { return *value; }
  explicit operator bool() const { return value != nullptr; }

  // The record mapping's.
  Engine::Json::Value WriteJson(Engine::Json::Profile profile) const {
    return value ? Engine::Json::ToJson(*value, profile) : Engine::Json::Value();
  }
  bool IsNullJson() const { return value == nullptr; }
  bool ReadJson(const Engine::Json::Value& json, Engine::Json::ReadContext& context) {
    auto read = std::make_shared<T>();
    if (!Engine::Json::FromJson(json, *read, context)) return false;
    value = std::move(read);
    return true;
  }
  void ClearJson() { value.reset(); }

 private:
  std::shared_ptr<const T> value;
};

}  // namespace QuarnHalvane::Core
