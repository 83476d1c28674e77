#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace QuarnHalvane::Testing {

class TestCertificate;

// An HTTPS server on 127.0.0.1, at a port the system picks, presenting the test's certificate.
// It records every request that reached it and answers from the routes the test set; a request
// to no route gets 404.
class LoopbackHttpsServer {
 public:
  struct Received {
    std::string Method;
    std::string Path;
    // Name and value; the server keeps them sorted by name, not in the order sent.
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;

    const std::string* Header(const std::string& name) const;
  };
  struct Route {
    int Status = 200;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    // Holds the reply until the server stops.
    bool Stall = false;
  };

  explicit LoopbackHttpsServer(const TestCertificate& certificate);
  ~LoopbackHttpsServer();
  LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
  LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

  int Port() const { return port; }
  // "https://127.0.0.1:<port>".
  std::string Origin() const;
  void Answer(const std::string& path, Route route);
  // Replies to `path` wait, once received, until released: a test acts while a request is
  // surely in flight, whatever the machine's load.
  void Hold(const std::string& path);
  void Release(const std::string& path);
  // Answers what no route holds, on the server's thread, one request at a time; none gives 404.
  // For a server of the test's own that answers from its state.
  using Handler = std::function<std::optional<Route>(const Received&)>;
  void Fallback(Handler handler);
  std::vector<Received> Requests() const;

 private:
  std::unique_ptr<httplib::SSLServer> server;
  int port = 0;
  std::thread thread;
  std::atomic<bool> listenEnded{false};
  mutable std::mutex mutex;
  std::condition_variable released;
  bool stopping = false;
  std::map<std::string, Route> routes;
  std::set<std::string> held;
  Handler fallback;
  std::vector<Received> received;
};

}  // namespace QuarnHalvane::Testing
