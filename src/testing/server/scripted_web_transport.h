#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/web_request.h"

namespace QuarnHalvane::Testing {

// A transport in memory: records each request as it was sent and answers from its script, in
// order. A request with no answer scripted stays in flight until the test answers it; one
// disposed of in flight is marked so.
class ScriptedWebTransport final : public Server::IWebTransport {
 public:
  struct Sent {
    std::string Method;
    std::string Url;
    std::vector<Server::WebHeader> Headers;
    std::string Body;
    double TimeoutSeconds = 0;
    // A certificate check was attached.
    bool Checked = false;
    bool Disposed = false;
  };

  ScriptedWebTransport();

  // The answer for the next request sent.
  void Script(Server::WebResponse response);
  // Answers the oldest request still in flight; false when none is.
  bool AnswerNext(Server::WebResponse response);

  const std::vector<Sent>& Requests() const;

  std::unique_ptr<Server::WebOperation> Send(Server::WebRequest request) override;

  // A reply of that status and body.
  static Server::WebResponse Reply(int64_t status, std::string body = {}, std::vector<Server::WebHeader> headers = {});

  struct State;

 private:
  std::shared_ptr<State> state;
};

}  // namespace QuarnHalvane::Testing
