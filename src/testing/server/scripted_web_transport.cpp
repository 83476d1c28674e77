/*
 * Keeps the sent requests, the scripted answers and the requests still waiting in one shared
 * state. Send completes a request at once from the script, or queues it for AnswerNext, which
 * serves the oldest first. Each operation shares ownership of the state, so it may outlive the
 * transport that made it.
 */
#include "testing/scripted_web_transport.h"

#include <algorithm>

namespace QuarnHalvane::Testing {

struct ScriptedOperation;

struct ScriptedWebTransport::State {
  std::vector<Sent> sent;
  // Consulted only by Send: an answer scripted later does not reach a request that is already
  // waiting.
  std::deque<Server::WebResponse> script;
  // Index into `sent` and the operation, for the requests still in flight.
  std::deque<std::pair<std::size_t, ScriptedOperation*>> waiting;
};

struct ScriptedOperation final : Server::WebOperation {
  std::shared_ptr<ScriptedWebTransport::State> state;
  std::size_t index = 0;
  Server::WebRequest request;
  std::optional<Server::WebResponse> response;

  ~ScriptedOperation() override {
    // An answered operation has already left the queue. One still waiting must take its raw
    // pointer out here, or AnswerNext would write to a destroyed object.
    if (response) return;
    state->sent[index].Disposed = true;
    std::erase_if(state->waiting, [this](const auto& entry) { return entry.second == this; });
  }
  const Server::WebRequest& Request() const override { return request; }
  bool IsDone() const override { return response.has_value(); }
  const Server::WebResponse& Response() const override { return *response; }
};

ScriptedWebTransport::ScriptedWebTransport() : state(std::make_shared<State>()) {}

// Refers to the live list, so a later Send may move its elements; don't keep references to them
// across one.
const std::vector<ScriptedWebTransport::Sent>& ScriptedWebTransport::Requests() const { return state->sent; }

void ScriptedWebTransport::Script(Server::WebResponse response) { state->script.push_back(std::move(response)); }

bool ScriptedWebTransport::AnswerNext(Server::WebResponse response) {
  if (state->waiting.empty()) return false;
  ScriptedOperation* operation = state->waiting.front().second;
  state->waiting.pop_front();
  operation->response = std::move(response);
  return true;
}

std::unique_ptr<Server::WebOperation> ScriptedWebTransport::Send(Server::WebRequest request) {
  auto operation = std::make_unique<ScriptedOperation>();
  operation->state = state;
  // Taken before the push, so it is the position the new record gets: with two requests sent, the
  // third gets index 2.
  operation->index = state->sent.size();
  // The fields are copied here, before the request itself is moved into the operation.
  state->sent.push_back(Sent{request.Method, request.Url, request.Headers, request.Body, request.TimeoutSeconds,
                             request.Certificate != nullptr, false});
  operation->request = std::move(request);
  if (!state->script.empty()) {
    operation->response = std::move(state->script.front());
    state->script.pop_front();
  } else {
    state->waiting.emplace_back(operation->index, operation.get());
  }
  return operation;
}

Server::WebResponse ScriptedWebTransport::Reply(int64_t status, std::string body,
                                                std::vector<Server::WebHeader> headers) {
  Server::WebResponse response;
  response.Status = status;
  // The error test comes first: 404 gives HttpError, 302 gives Redirected and 200 gives Success.
  response.Outcome = status >= 400                   ? Server::WebOutcome::HttpError
                     : status >= 300 && status < 400 ? Server::WebOutcome::Redirected
                                                     : Server::WebOutcome::Success;
  response.Headers = std::move(headers);
  response.Body = std::move(body);
  return response;
}

}  // namespace QuarnHalvane::Testing
