/*
 * Runs an httplib TLS server on a thread of its own and sends the four registered methods through
 * one handler. The handler records the request, picks its answer and then waits while the path is
 * held or the route stalls. One mutex guards the routes, the held paths, the fallback and the
 * record, and a condition variable wakes waiting replies on release or shutdown.
 */
#include "testing/loopback_https_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "testing/test_certificate.h"

namespace QuarnHalvane::Testing {
namespace {

// What httplib adds to the headers of its own.
bool AddedByServer(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

bool SameName(const std::string& a, const std::string& b) {
  // Header names ignore case, so "content-type" finds "Content-Type". The cast matters because
  // tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const std::string* LoopbackHttpsServer::Received::Header(const std::string& name) const {
  for (const auto& [key, value] : Headers)
    if (SameName(key, name)) return &value;
  return nullptr;
}

LoopbackHttpsServer::LoopbackHttpsServer(const TestCertificate& certificate)
    : server(std::make_unique<httplib::SSLServer>(certificate.Certificate(), certificate.Key())) {
  if (!server->is_valid()) throw std::runtime_error("[LoopbackHttpsServer] the certificate was refused");
  auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    Received seen{request.method, request.path, {}, request.body};
    for (const auto& [name, value] : request.headers)
      if (!AddedByServer(name)) seen.Headers.emplace_back(name, value);
    // Held while the fallback runs too, so a fallback must not call this server's locking methods,
    // such as Answer or Requests: the mutex is not recursive.
    std::unique_lock lock(mutex);
    received.push_back(seen);
    const auto found = routes.find(request.path);
    std::optional<Route> answer;
    if (found != routes.end())
      answer = found->second;
    else if (fallback)
      answer = fallback(seen);
    if (!answer) {
      response.status = 404;
      return;
    }
    // The answer is settled before the wait, so changing the route while its path is held affects
    // only later requests.
    const Route route = std::move(*answer);
    // Waiting gives the mutex up, so the test can read the record or release the path meanwhile.
    // Shutdown also ends the wait.
    released.wait(lock, [&] { return stopping || !held.contains(request.path); });
    if (route.Stall) {
      released.wait(lock, [this] { return stopping; });
      return;
    }
    response.status = route.Status;
    for (const auto& [name, value] : route.Headers) response.set_header(name, value);
    response.set_content(route.Body, "application/json");
  };
  server->Get(".*", handle);
  server->Post(".*", handle);
  server->Put(".*", handle);
  server->Delete(".*", handle);
  port = server->bind_to_any_port("127.0.0.1");
  // Checked before the thread starts, since destroying a thread that is still joinable would end
  // the program.
  if (port <= 0) throw std::runtime_error("[LoopbackHttpsServer] no port on 127.0.0.1");
  thread = std::thread([this] {
    server->listen_after_bind();
    listenEnded = true;
  });
  // A stop before the server runs is lost, and the listening thread would never end: a server
  // that answers nothing soon after it was made must still be running before it can be stopped.
  while (!server->is_running() && !listenEnded) std::this_thread::yield();
}

void LoopbackHttpsServer::Hold(const std::string& path) {
  std::lock_guard lock(mutex);
  held.insert(path);
}

void LoopbackHttpsServer::Release(const std::string& path) {
  {
    std::lock_guard lock(mutex);
    held.erase(path);
  }
  released.notify_all();
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
  {
    std::lock_guard lock(mutex);
    // Set before the wake-up and the join: a handler still waiting on a held or stalled reply
    // would otherwise keep the listening thread from ending.
    stopping = true;
  }
  released.notify_all();
  server->stop();
  thread.join();
}

std::string LoopbackHttpsServer::Origin() const { return "https://127.0.0.1:" + std::to_string(port); }

void LoopbackHttpsServer::Answer(const std::string& path, Route route) {
  std::lock_guard lock(mutex);
  routes[path] = std::move(route);
}

void LoopbackHttpsServer::Fallback(Handler handler) {
  std::lock_guard lock(mutex);
  fallback = std::move(handler);
}

std::vector<LoopbackHttpsServer::Received> LoopbackHttpsServer::Requests() const {
  std::lock_guard lock(mutex);
  return received;
}

}  // namespace QuarnHalvane::Testing
