/*
 * Runs HTTPS requests on a worker thread and hands back operations that the caller polls. Send
 * wraps a request in a Transfer and queues it under the mutex of Shared; Run takes the queue, sets
 * up a libcurl handle and drives it. Finish then publishes the response through an atomic flag,
 * after which the caller may read it. Dropping an operation early or destroying the transport uses
 * the same shared state to end transfers as Cancelled.
 */
#include "server/curl_web_transport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>
#include <vector>

#include "engine/log/log.h"
#include "engine/net/absolute_url.h"

namespace QuarnHalvane::Server {
namespace {

constexpr const char* LogContext = "CurlWebTransport";

// One exchange, owned jointly by its operation and the worker's lists. libcurl keeps raw pointers
// to it and to its error buffer, so it must outlive the handle that Release frees.
struct Transfer {
  WebRequest request;
  std::string authority;
  std::atomic<bool> done{false};
  // Written by the worker before `done`, read by the main thread after it.
  WebResponse response;

  // The worker's own.
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  bool certificateRefused = false;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};
};

void Finish(Transfer& transfer, WebResponse response) {
  // The response must be in place before the flag: the release store pairs with the acquire load
  // in IsDone. The assignment also drops whatever a failed transfer had gathered.
  transfer.response = std::move(response);
  transfer.done.store(true, std::memory_order_release);
}

// Replaces the chain check: the leaf's DER bytes go to the request's own check.
int VerifyLeaf(X509_STORE_CTX* store, void* argument) {
  auto* transfer = static_cast<Transfer*>(argument);
  X509* leaf = X509_STORE_CTX_get0_cert(store);
  // With a null buffer the call only measures. A missing leaf counts as -1 and is refused below.
  const int length = leaf ? i2d_X509(leaf, nullptr) : -1;
  bool accepted = false;
  if (length > 0) {
    std::vector<unsigned char> der(static_cast<std::size_t>(length));
    // i2d_X509 moves the pointer it is given past the bytes written, so it gets a copy of the
    // start.
    unsigned char* cursor = der.data();
    if (i2d_X509(leaf, &cursor) == length)
      accepted = transfer->request.Certificate->ValidateCertificate(der, static_cast<int64_t>(std::time(nullptr)));
  }
  // Returning 0 stops the handshake; the flag lets OutcomeOf report CertificateRejected whichever
  // code libcurl gives.
  if (!accepted) {
    transfer->certificateRefused = true;
    X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
    return 0;
  }
  X509_STORE_CTX_set_error(store, X509_V_OK);
  return 1;
}

CURLcode SetUpTls(CURL*, void* context, void* argument) {
  // The argument is the Transfer that SetUp registered. The request's check thus runs on the
  // worker thread, inside curl_multi_perform.
  SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(context), &VerifyLeaf, argument);
  return CURLE_OK;
}

size_t ReadBody(char* data, size_t size, size_t count, void* argument) {
  auto* transfer = static_cast<Transfer*>(argument);
  const size_t bytes = size * count;
  // Tested before the append, so Body never passes the limit: exactly 64 * 1,048,576 = 67,108,864
  // bytes are accepted, one more is not. Taking 0 bytes of a chunk makes libcurl abort.
  if (transfer->response.Body.size() + bytes > CurlWebTransport::MaxReplyBytes) {
    transfer->tooLarge = true;
    return 0;
  }
  transfer->response.Body.append(data, bytes);
  return bytes;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

size_t ReadHeader(char* data, size_t size, size_t count, void* argument) {
  auto* transfer = static_cast<Transfer*>(argument);
  const std::string_view line(data, size * count);
  // Each status line starts the headers of a reply anew (a 100 Continue comes first).
  if (line.starts_with("HTTP/")) {
    transfer->response.Headers.clear();
  } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
    // Only the first colon splits: "Date: 10:30\r\n" gives "Date" and "10:30". A line without a
    // colon, such as the blank one after the headers, adds nothing.
    transfer->response.Headers.push_back(
        {std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
  }
  return size * count;
}

WebOutcome OutcomeOf(CURLcode code, const Transfer& transfer) {
  // Goes first because a handshake stopped by VerifyLeaf may come back as a general connect error,
  // which would read as TlsFailed.
  if (transfer.certificateRefused) return WebOutcome::CertificateRejected;
  switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return WebOutcome::ConnectionFailed;
    case CURLE_OPERATION_TIMEDOUT:
      return WebOutcome::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return WebOutcome::CertificateRejected;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CERTPROBLEM:
      return WebOutcome::TlsFailed;
    default:
      return WebOutcome::TransferFailed;
  }
}

void LogEnd(const WebRequest& request, const WebResponse& response) {
  if (response.Outcome == WebOutcome::Success) return;
  std::string line = "[CurlWebTransport] " + request.Method + " " +
                     (request.Operation.empty() ? std::string("request") : request.Operation) + ": status " +
                     std::to_string(response.Status) + ", " + WebOutcomeName(response.Outcome);
  if (!response.TransportError.empty()) line += ", " + response.TransportError;
  Engine::Log::Warning(line, LogContext);
}

// Returns false when the handle or a required rule cannot be had. What was made by then stays in
// the Transfer, so Release must follow in that case too.
bool SetUp(Transfer& transfer) {
  const WebRequest& request = transfer.request;
  CURL* easy = curl_easy_init();
  if (!easy) return false;
  transfer.easy = easy;
  // Lets Run find the Transfer again from a finished handle.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl_easy_setopt(easy, CURLOPT_URL, request.Url.c_str());
  // A libcurl that cannot hold one of these rules sends nothing.
  bool held = curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 0L) == CURLE_OK &&
              // An empty proxy turns off the proxies the environment names: requests go to their address.
              curl_easy_setopt(easy, CURLOPT_PROXY, "") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L) == CURLE_OK;
  // Keeps libcurl from using signals for time-outs, which do not suit a process with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &ReadBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  // Seconds become the nearest whole millisecond: 0.3 gives 300.5, cut to 300. At zero or below no
  // overall limit is set.
  if (request.TimeoutSeconds > 0)
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.TimeoutSeconds * 1000.0 + 0.5));
  if (!transfer.authority.empty()) {
    // libcurl copies the blob. Clearing the directory keeps the system's certificates from
    // counting beside this authority.
    curl_blob blob{transfer.authority.data(), transfer.authority.size(), CURL_BLOB_COPY};
    held = held && curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr) == CURLE_OK;
  }
  if (request.Certificate) {
    held = held && curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &SetUpTls) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &transfer) == CURLE_OK;
  }
  if (request.Method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    // Post fields already make the verb POST; for another one only the verb is replaced and the
    // body still goes along.
    if (request.Method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
    // The size has to come before the copy, so that libcurl takes that many bytes instead of
    // stopping at the first zero byte.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.Body.c_str());
  }
  for (const WebHeader& header : request.Headers)
    transfer.headers = curl_slist_append(transfer.headers, (header.Name + ": " + header.Value).c_str());
  // No waiting for a "100 Continue" before the body.
  transfer.headers = curl_slist_append(transfer.headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
  return held;
}

void Release(Transfer& transfer) {
  // The handle goes first, as it still points to the header list, which libcurl does not copy.
  if (transfer.easy) curl_easy_cleanup(transfer.easy);
  transfer.easy = nullptr;
  if (transfer.headers) curl_slist_free_all(transfer.headers);
  transfer.headers = nullptr;
}

// Reads the status from the handle, so it must run before Release. A whole reply keeps its headers
// and body whatever the status: 204 is Success, 302 Redirected, 404 HttpError.
WebResponse Ended(Transfer& transfer, CURLcode code) {
  WebResponse response;
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.Status = status;
    response.Headers = std::move(transfer.response.Headers);
    response.Body = std::move(transfer.response.Body);
    response.Outcome = status >= 300 && status < 400 ? WebOutcome::Redirected
                       : status >= 400               ? WebOutcome::HttpError
                                                     : WebOutcome::Success;
    return response;
  }
  // A reply that did not come whole is no reply.
  response.Outcome = transfer.tooLarge ? WebOutcome::TransferFailed : OutcomeOf(code, transfer);
  response.TransportError =
      transfer.tooLarge ? "reply too large" : (transfer.error[0] ? transfer.error : curl_easy_strerror(code));
  return response;
}

void StartCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// State common to the transport, its operations and the worker; shared ownership lets an operation
// outlive the transport. The mutex guards both lists, the stop flag and Wake's use of multi.
struct CurlWebTransport::Shared {
  std::mutex mutex;
  CURLM* multi = nullptr;
  bool stopping = false;
  std::vector<std::shared_ptr<Transfer>> added;
  std::vector<std::shared_ptr<Transfer>> ended;

  // Call with the mutex held, because the transport's destructor clears multi under it. A wake-up
  // sent while the worker is not polling ends its next poll at once.
  void Wake() {
    if (multi) curl_multi_wakeup(multi);
  }
};

namespace {

class CurlOperation final : public WebOperation {
 public:
  CurlOperation(std::shared_ptr<CurlWebTransport::Shared> shared, std::shared_ptr<Transfer> transfer)
      : shared(std::move(shared)), transfer(std::move(transfer)) {}
  ~CurlOperation() override {
    // shared is null for a request refused in Send. A transfer that finishes just after this check
    // does no harm, since Run cancels only what is still running.
    if (!shared || transfer->done.load(std::memory_order_acquire)) return;
    std::lock_guard lock(shared->mutex);
    shared->ended.push_back(transfer);
    shared->Wake();
  }

  const WebRequest& Request() const override { return transfer->request; }
  bool IsDone() const override { return transfer->done.load(std::memory_order_acquire); }
  // Read only once IsDone has returned true; until then the worker writes to it.
  const WebResponse& Response() const override { return transfer->response; }

 private:
  std::shared_ptr<CurlWebTransport::Shared> shared;
  std::shared_ptr<Transfer> transfer;
};

void Run(const std::shared_ptr<CurlWebTransport::Shared>& shared) {
  std::vector<std::shared_ptr<Transfer>> running;
  auto end = [&](const std::shared_ptr<Transfer>& transfer, WebResponse response) {
    // The handle leaves the multi before it is freed, and the log line comes before Finish, so
    // that a caller who sees the operation done can count on the line.
    curl_multi_remove_handle(shared->multi, transfer->easy);
    Release(*transfer);
    LogEnd(transfer->request, response);
    Finish(*transfer, std::move(response));
    std::erase(running, transfer);
  };
  for (;;) {
    std::vector<std::shared_ptr<Transfer>> added;
    std::vector<std::shared_ptr<Transfer>> ended;
    bool stopping = false;
    {
      // The swap keeps the lock short: handles are set up without holding up Send.
      std::lock_guard lock(shared->mutex);
      added.swap(shared->added);
      ended.swap(shared->ended);
      stopping = shared->stopping;
    }
    // Additions come before cancellations, so an operation sent and dropped within one round is
    // already in running when its end is looked up.
    for (const std::shared_ptr<Transfer>& transfer : added) {
      if (!SetUp(*transfer)) {
        Release(*transfer);
        WebResponse refused{WebOutcome::TransferFailed, 0, {}, {}, "the transport rules could not be set"};
        LogEnd(transfer->request, refused);
        Finish(*transfer, std::move(refused));
        continue;
      }
      curl_multi_add_handle(shared->multi, transfer->easy);
      running.push_back(transfer);
    }
    // A copy, since end erases from running while the loop below walks ended.
    if (stopping) ended = running;
    for (const std::shared_ptr<Transfer>& transfer : ended)
      if (std::find(running.begin(), running.end(), transfer) != running.end())
        end(transfer, WebResponse{WebOutcome::Cancelled, 0, {}, {}, "cancelled"});
    if (stopping) return;
    int active = 0;
    curl_multi_perform(shared->multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(shared->multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
      // Read before end is called, because removing the handle invalidates the message.
      const CURLcode code = message->data.result;
      for (const std::shared_ptr<Transfer>& transfer : running) {
        if (transfer.get() != raw) continue;
        // end erases this element from running, so it needs a pointer of its own; the break then
        // leaves a loop whose iterators no longer hold.
        const std::shared_ptr<Transfer> kept = transfer;
        end(kept, Ended(*kept, code));
        break;
      }
    }
    // Sleeps until there is network activity, a libcurl timer is due, Wake is called or a second
    // has passed.
    curl_multi_poll(shared->multi, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace

CurlWebTransport::CurlWebTransport() : shared(std::make_shared<Shared>()) {
  StartCurl();
  // Set before the thread starts, because Run uses it from its first round.
  shared->multi = curl_multi_init();
  worker = std::thread([state = shared] { Run(state); });
}

CurlWebTransport::~CurlWebTransport() {
  {
    std::lock_guard lock(shared->mutex);
    shared->stopping = true;
    shared->Wake();
  }
  // Joined without the mutex, which the worker needs to see the flag. The multi handle may go only
  // after that.
  worker.join();
  std::lock_guard lock(shared->mutex);
  curl_multi_cleanup(shared->multi);
  shared->multi = nullptr;
  // Requests sent after the worker's last look end here.
  for (const std::shared_ptr<Transfer>& transfer : shared->added)
    Finish(*transfer, WebResponse{WebOutcome::Cancelled, 0, {}, {}, "cancelled"});
  shared->added.clear();
}

std::unique_ptr<WebOperation> CurlWebTransport::Send(WebRequest request) {
  auto transfer = std::make_shared<Transfer>();
  transfer->request = std::move(request);
  // Copied, so that the worker reads no field of the transport itself.
  transfer->authority = authority;
  const std::optional<Engine::Net::AbsoluteUrl> url = Engine::Net::AbsoluteUrl::Parse(transfer->request.Url);
  // Refused on the calling thread: the operation returned is already done and never reaches the
  // worker.
  if (!url || url->Scheme != "https") {
    WebResponse refused{WebOutcome::TransferFailed, 0, {}, {}, "not an https address"};
    LogEnd(transfer->request, refused);
    Finish(*transfer, std::move(refused));
    return std::make_unique<CurlOperation>(nullptr, std::move(transfer));
  }
  {
    std::lock_guard lock(shared->mutex);
    shared->added.push_back(transfer);
    shared->Wake();
  }
  return std::make_unique<CurlOperation>(shared, std::move(transfer));
}

}  // namespace QuarnHalvane::Server
