#pragma once

#include <string>
#include <string_view>

namespace QuarnHalvane::Server {

// Which server addresses the client may send to. Every request path checks its address here;
// the shared world always applies the phone's rules.
class AccountEndpointPolicy {
 public:
  // This is the desktop game.
  static constexpr bool Phone = false;
  // The plain-HTTP development server on this machine.
  static constexpr const char* LoopbackAddress = "http://127.0.0.1:5279";

  // Where the account screen's address field starts when neither the player nor the save gave
  // one.
  static std::string DefaultAddress() { return LoopbackAddress; }
  // An absolute https address of an ordinary host, or off the phone a plain-http one on this
  // machine. Any address carrying user information, a query or a fragment is refused, even an
  // empty one: the client builds its request paths onto the address.
  static bool Allows(std::string_view address, bool phone);
  static bool Allows(std::string_view address) { return Allows(address, Phone); }
  // The refusal text for an address Allows rejected.
  static const char* Error(bool phone);
  static const char* Error() { return Error(Phone); }
};

}  // namespace QuarnHalvane::Server
