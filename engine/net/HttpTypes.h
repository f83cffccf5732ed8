#pragma once
#include <cstddef>
#include <string>

namespace engine {

// One HTTPS request. Only https is spoken, redirects included.
struct HttpRequest {
  std::string url;
  std::string method = "GET";  // GET or POST
  std::string body;            // POST only
  std::string contentType;     // POST only
  std::string saveTo;          // set: the body is streamed into this file instead of kept in memory
  size_t maxBytes = 1 << 20;   // a longer body fails the request
  long connectTimeoutMs = 0;   // 0: the client's setting
  long timeoutMs = 0;          // whole transfer; 0: the client's setting
};

// What came back. `error` is empty only for a complete 2xx/3xx answer within the size cap.
struct HttpResponse {
  long status = 0;  // HTTP status, 0 when no answer arrived
  std::string body;
  std::string error;
  bool ok() const { return error.empty(); }
};

}  // namespace engine
