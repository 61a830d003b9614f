/*
 * Runs one libcurl transfer per call, on a handle made and freed within Download. WriteBody and
 * Progress share a Transfer record: one gathers the body up to kMaxTileBytes, the other watches
 * the stop flag. Afterwards libcurl's code, the HTTP status and the proxy's CONNECT status are
 * mapped to one DownloadResult, most specific cause first.
 */
#include "fe/geo/TileDownloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

#include "fe/geo/TilePicture.h"

namespace fe::geo {

namespace {

struct Transfer
{
    QByteArray* body = nullptr;
    bool tooLarge = false;
    const std::atomic<bool>* stop = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const qint64 bytes = static_cast<qint64>(size * count);
    // Compared against the remaining allowance so the sum cannot overflow: once 16 MiB are held,
    // any further chunk ends the transfer with a write error.
    if (bytes > kMaxTileBytes - transfer->body->size()) {
        transfer->tooLarge = true;
        return 0;  // makes libcurl end the transfer with an error
    }
    transfer->body->append(data, bytes);
    return static_cast<size_t>(bytes);
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* transfer = static_cast<Transfer*>(user);
    return transfer->stop && transfer->stop->load() ? 1 : 0;
}

void EnsureCurlInitialised()
{
    // A function-local static runs curl_global_init once, even when several threads download at
    // the same time.
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialised;
}

// An answer that will not change however often the tile is asked for: a client error, except a
// request time-out, too many requests and a proxy asking for credentials, which may pass.
bool IsLastingRefusal(long status)
{
    return status >= 400 && status < 500 && status != 408 && status != 429 && status != 407;
}

// No connection was made at all: a name that does not resolve or a host that refuses, which is
// what a computer without a network meets.
bool IsUnreachable(CURLcode code)
{
    return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY ||
           code == CURLE_COULDNT_CONNECT;
}

}  // namespace

DownloadResult TileDownloader::Download(const QString& url, const std::atomic<bool>* stop,
                                        QByteArray& body) const
{
    EnsureCurlInitialised();
    body.clear();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return DownloadResult::Failed;
    Transfer transfer{&body, false, stop};
    const QByteArray urlBytes = url.toUtf8();
    QByteArray proxy;
    if (m_proxy.UsesProxy())
        proxy = (m_proxy.port.isEmpty() ? m_proxy.address : m_proxy.address + u':' + m_proxy.port).toUtf8();
    const QByteArray user = m_proxy.userName.toUtf8();
    const QByteArray password = m_proxy.password.toUtf8();

    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "test");
    curl_easy_setopt(handle, CURLOPT_PROXY, proxy.constData());  // "" means no proxy at all
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "");               // and no host bypasses a set one
    if (m_proxy.UsesProxy() && !user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, password.constData());
        curl_easy_setopt(handle, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
    }
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl's time-outs from relying on signals, which libcurl asks of programs that use
    // it from several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, m_timeouts.connectMs);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // A transfer moving under 1 byte a second for the stall time ends. The time is in whole
    // seconds rounded up: 1500 ms gives (1500 + 999) / 1000 = 2 s, and 0 ms still gives 1 s.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, (m_timeouts.stallMs + 999) / 1000));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, m_timeouts.totalMs);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    // Without this, libcurl never calls Progress and the stop flag goes unseen.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(handle);
    long status = 0;
    long connectStatus = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // The proxy's answer to a CONNECT tunnel, as for an https download, where a proxy that wants
    // credentials shows its 407.
    curl_easy_getinfo(handle, CURLINFO_HTTP_CONNECTCODE, &connectStatus);

    DownloadResult result = DownloadResult::Failed;
    // The stop flag wins first, then a 407 with no user configured. The size cap comes before the
    // libcurl code because it ends the transfer with an error that would otherwise read as Failed.
    if (code == CURLE_ABORTED_BY_CALLBACK)
        result = DownloadResult::Aborted;
    else if (m_proxy.UsesProxy() && user.isEmpty() && (status == 407 || connectStatus == 407))
        result = DownloadResult::CredentialsNeeded;
    else if (transfer.tooLarge)
        result = DownloadResult::Refused;
    else if (IsUnreachable(code))
        result = DownloadResult::Unreachable;
    else if (code != CURLE_OK)
        result = DownloadResult::Failed;
    else if (status >= 200 && status < 300)
        result = ReadTilePicture(body).isNull() ? DownloadResult::Refused : DownloadResult::Stored;
    else if (IsLastingRefusal(status) || status < 400)
        result = DownloadResult::Refused;
    // The caller finds bytes in body only when the result is Stored.
    if (result != DownloadResult::Stored)
        body.clear();
    return result;
}

}  // namespace fe::geo
