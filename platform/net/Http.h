#pragma once
// HTTP GET on a worker thread, the result delivered on the main thread. Certificate checks stay on;
// bodies, connect time and total time are capped so a stalled or hostile server cannot hold the game.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace platform::net
{
/// Caps of every request; read when a request starts.
struct HttpLimits
{
    /// [Units: ms] [Limit: > 0]
    long connectTimeoutMs = 5000;
    /// [Units: ms] [Limit: > 0] The whole request, connect included.
    long totalTimeoutMs = 15000;
    /// [Units: bytes] A larger body fails the request.
    size_t maxBodyBytes = 1 << 20;
};

/// One GET. Its state changes only on the main thread, at the frame's task step.
class HttpRequest
{
public:
    const std::string& Url() const { return m_url; }
    bool IsDone() const { return m_done; }
    /// Done with a 2xx status and a body within the cap.
    bool Succeeded() const { return m_done && m_error.empty(); }
    /// 0 when no response arrived.
    long StatusCode() const { return m_status; }
    /// The body of a successful request.
    const std::string& Text() const { return m_text; }
    /// Why the request failed ("HTTP/1.1 404 Not Found", a connection or time-limit error, ...).
    const std::string& Error() const { return m_error; }

private:
    friend class HttpSystem;
    std::string m_url;
    bool m_done = false;
    long m_status = 0;
    std::string m_text;
    std::string m_error;
    std::atomic<bool> m_cancel{false};
};

/// Starts a GET of an http or https `url` (any other scheme fails at once). Needs a running engine.
std::shared_ptr<const HttpRequest> Get(const std::string& url);
/// The caps of the running engine's client (tests shorten them).
HttpLimits& Limits();
} // namespace platform::net
