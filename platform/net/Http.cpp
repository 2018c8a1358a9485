/*
 * Each GET runs on its own thread, and its outcome goes back to the main thread. Start records a
 * worker and launches Run, which performs the blocking curl transfer, turns the result into a
 * status, body and error text, marks the worker finished and posts Finish. Finished threads are
 * joined by the next Start, the rest by CancelAll at shutdown or destruction. The mutex guards the
 * worker list and orders cancelling against posting, so a cancelled request is never posted
 * afterwards.
 */
#include "platform/net/Http.h"

#include "platform/runtime/Engine.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::net
{
namespace
{
// Lives on Run's stack for one transfer; curl hands its address back to OnBody with each piece of
// the body.
struct Transfer
{
    HttpRequest* request;
    size_t cap;
    std::string body;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A body of exactly the cap passes: with a cap of 1048576 and 1048000 bytes held, a piece of
    // 576 is appended and one of 577 is refused.
    if (t.body.size() + n > t.cap)
    {
        // Curl reports the abort as a plain write error, so this flag is what lets Run name the
        // size as the cause.
        t.tooLarge = true;
        return 0; // aborts the transfer
    }
    t.body.append(data, n);
    return n;
}

// A non-zero return makes curl abort, so a cancelled transfer ends at its next progress call
// instead of running to its time limit. The flag is atomic because CancelAll sets it from another
// thread.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

bool AllowedScheme(const std::string& url)
{
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    return starts("http://") || starts("https://");
}
} // namespace

class HttpSystem final : public EngineSystem
{
public:
    HttpLimits limits;

    ~HttpSystem() override
    {
        // The workers must be joined before curl's global cleanup, since none may be inside curl
        // by then. After OnShutdown the list is already empty and this call does nothing.
        CancelAll();
        if (m_curlReady) curl_global_cleanup();
    }

    std::shared_ptr<const HttpRequest> Start(const std::string& url)
    {
        auto request = std::make_shared<HttpRequest>();
        request->m_url = url;
        if (!AllowedScheme(url))
        {
            // Finished on the calling thread, so the caller gets a request that is already done.
            Finish(request, 0, {}, "Unsupported link: only http and https are fetched");
            return request;
        }
        // Held until the worker is in the list: a very quick Run has to wait for this lock, so it
        // always finds its entry to mark finished.
        std::lock_guard lock(m_mutex);
        Reap();
        // The limits are copied here, so later changes through Limits() don't reach a request
        // under way.
        m_workers.push_back({request, std::thread([this, request, limits = limits] { Run(request, limits); })});
        return request;
    }

    void OnShutdown() override { CancelAll(); }

private:
    struct Worker
    {
        std::shared_ptr<HttpRequest> request;
        std::thread thread;
        bool finished = false;
    };

    // Worker thread: only the transfer happens here; the outcome is posted to the main thread.
    void Run(std::shared_ptr<HttpRequest> request, HttpLimits caps)
    {
        // Set up on the first transfer's thread: the TLS library's start-up is a millisecond the
        // frame loop need not wait for.
        std::call_once(m_curlOnce, [this] { m_curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
        Transfer t{request.get(), caps.maxBodyBytes, {}};
        char detail[CURL_ERROR_SIZE] = {};
        long status = 0;
        // Stands as the result if no curl handle can be created, so that case also ends with an
        // error text.
        CURLcode code = CURLE_FAILED_INIT;
        if (CURL* curl = curl_easy_init())
        {
            curl_easy_setopt(curl, CURLOPT_URL, request->m_url.c_str());
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            // AllowedScheme sees only the first address; this holds redirects to the same two
            // schemes.
            curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, caps.connectTimeoutMs);
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, caps.totalTimeoutMs);
            // Turns down a body by its announced length; OnBody catches one that arrives without
            // it.
            curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(caps.maxBodyBytes));
            // Keeps curl from using signals for timeouts, which is unsuitable with several
            // threads.
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
            // Curl leaves the progress callback off by default, and cancelling depends on it.
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request->m_cancel);
            curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
            code = curl_easy_perform(curl);
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_cleanup(curl);
        }

        std::string error;
        // Size comes first, because an oversized body also sets a curl error code.
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            error = "Response larger than " + std::to_string(caps.maxBodyBytes) + " bytes";
        else if (code != CURLE_OK)
            error = detail[0] ? detail : curl_easy_strerror(code);
        else if (status < 200 || status >= 300)
            error = "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status);
        // A failed request keeps its status but no body: a 404 page is dropped while StatusCode()
        // still gives 404.
        if (!error.empty()) t.body.clear();

        std::lock_guard lock(m_mutex);
        for (auto& w : m_workers)
            if (w.request == request) w.finished = true;
        // Checked under the lock that CancelAll holds while setting the flag, so the post either
        // precedes the cancel or doesn't happen.
        if (!request->m_cancel)
            Engine::Get().PostToMainThread(
                [request, status, body = std::move(t.body), error = std::move(error)]() mutable
                { Finish(request, status, std::move(body), std::move(error)); });
    }

    static void Finish(const std::shared_ptr<HttpRequest>& request, long status, std::string body,
                       std::string error)
    {
        request->m_status = status;
        request->m_text = std::move(body);
        request->m_error = std::move(error);
        request->m_done = true;
    }

    // The phrase comes from the code alone, not from the server: 404 gives "Not Found", 418 gives
    // "Error".
    static std::string ReasonPhrase(long status)
    {
        switch (status)
        {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        default: return "Error";
        }
    }

    // Called with the lock held: joins the threads that have posted their outcome.
    void Reap()
    {
        // A finished worker set its flag under this lock and has since released it, so the join
        // waits only for the thread to return.
        for (auto& w : m_workers)
            if (w.finished && w.thread.joinable()) w.thread.join();
        std::erase_if(m_workers, [](const Worker& w) { return !w.thread.joinable(); });
    }

    void CancelAll()
    {
        // Threads are moved out and joined after the lock is released; joining under it would
        // deadlock, as Run needs the lock to finish.
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(m_mutex);
            for (auto& w : m_workers)
            {
                w.request->m_cancel = true;
                if (w.thread.joinable()) threads.push_back(std::move(w.thread));
            }
            m_workers.clear();
        }
        for (auto& t : threads) t.join();
    }

    std::mutex m_mutex;
    std::vector<Worker> m_workers;
    std::once_flag m_curlOnce;
    bool m_curlReady = false; // read only once every worker is joined
};

std::shared_ptr<const HttpRequest> Get(const std::string& url)
{
    return Engine::Get().System<HttpSystem>().Start(url);
}

HttpLimits& Limits()
{
    return Engine::Get().System<HttpSystem>().limits;
}
} // namespace platform::net
