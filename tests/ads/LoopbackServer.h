#pragma once
// An HTTP server on a free loopback port, run by the test itself on its own thread.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace adstest
{
class LoopbackServer
{
public:
    LoopbackServer()
    {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Bound already, so connections queue until the loop runs.
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_wake.notify_all();
        m_server.stop();
        m_thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    void Serve(const std::string& path, std::string body, int status = 200)
    {
        m_server.Get(path, [body = std::move(body), status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    /// Accepts the request and never answers, until the server goes away.
    void Stall(const std::string& path)
    {
        m_server.Get(path, [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::seconds(30), [this] { return m_released; });
            res.status = 200;
        });
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
};
} // namespace adstest
