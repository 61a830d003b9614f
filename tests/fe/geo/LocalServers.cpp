/*
 * Starts local HTTP servers and an authenticating proxy as child processes on loopback ports for
 * the tests, and provides helpers for the tile-server tests. Each start writes any files its
 * program needs, picks a free port unless one is given, and hands the program to Server. Server
 * counts as up only once that port accepts connections. Hold and Answer pause and resume the
 * process with signals, and the destructor kills whatever is still running.
 */
#include "LocalServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace localserver {

namespace {

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// True only when a TCP connect to the loopback port succeeds. The socket is closed at once and
// nothing is sent.
bool Accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const sockaddr_in address = Loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// The first path segment chooses the answer: a PNG, 404 or 500 answers, an HTML page, a body cut
// in half with or without a length, a redirect to /ok that keeps the rest of the path, a stall, a
// delayed PNG, or the status given in the second segment. Each path is logged, and also written
// with a monotonic time in nanoseconds to the log name plus .times.
const char kMisbehavingScript[] = R"PY(
import http.server, sys, time
port, png_file, log_file = int(sys.argv[1]), sys.argv[2], sys.argv[3]
png = open(png_file, 'rb').read()
page = b'<html><body><h1>Not Found</h1></body></html>'

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    def log_message(self, *args):
        pass
    def answer(self, status, kind, body, length=True):
        self.send_response(status)
        self.send_header('Content-Type', kind)
        if length:
            self.send_header('Content-Length', str(len(body)))
        self.end_headers()
    def do_GET(self):
        with open(log_file, 'a') as log:
            log.write(self.path + '\n')
        # The moment of each request as the server took it, for tests that measure the gaps between
        # requests: the moment a test reads the log can be late on a loaded machine.
        with open(log_file + '.times', 'a') as log:
            log.write('%d %s\n' % (time.monotonic_ns(), self.path))
        kind = self.path.split('/')[1]
        if kind == 'ok':
            self.answer(200, 'image/png', png)
            self.wfile.write(png)
        elif kind == 'missing':
            self.answer(404, 'text/html', page)
            self.wfile.write(page)
        elif kind == 'missingpng':
            self.answer(404, 'image/png', png)
            self.wfile.write(png)
        elif kind == 'errorpng':
            self.answer(500, 'image/png', png)
            self.wfile.write(png)
        elif kind == 'html':
            self.answer(200, 'text/html', page)
            self.wfile.write(page)
        elif kind == 'trunc':
            self.answer(200, 'image/png', png)
            self.wfile.write(png[:len(png) // 2])
            self.close_connection = True
        elif kind == 'truncnolen':
            self.send_response(200)
            self.send_header('Content-Type', 'image/png')
            self.send_header('Connection', 'close')
            self.end_headers()
            self.wfile.write(png[:len(png) // 2])
            self.close_connection = True
        elif kind == 'redirect':
            self.send_response(302)
            self.send_header('Location', '/ok' + self.path[len('/redirect'):])
            self.send_header('Content-Length', '0')
            self.end_headers()
        elif kind == 'stall':
            time.sleep(120)
        elif kind == 'slow':
            time.sleep(0.5)
            self.answer(200, 'image/png', png)
            self.wfile.write(png)
        elif kind == 'status':
            self.answer(int(self.path.split('/')[2]), 'image/png', png)
            self.wfile.write(png)
        else:
            self.answer(404, 'text/plain', b'')

server = http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler)
server.daemon_threads = True
server.serve_forever()
)PY";

}  // namespace

// Binding to port 0 lets the system pick a free loopback port, which is read back with getsockname
// and then released for the server to bind. Gives 0 when bind or getsockname fails.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// m_up is set only once the port accepts a connection while the process is still running. After a
// failed start, an exit, or 200 tries 25 ms apart (about 5 s), it stays false.
Server::Server(const QString& program, const QStringList& arguments, int port)
    : m_process(std::make_unique<QProcess>()), m_port(port)
{
    // The child's error output is forwarded to the test's own, and its standard output is
    // discarded.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->start(program, arguments);
    if (!m_process->waitForStarted(5000))
        return;
    for (int attempt = 0; attempt < 200 && m_process->state() == QProcess::Running; ++attempt) {
        if (Accepts(port)) {
            m_up = true;
            return;
        }
        QThread::msleep(25);
    }
}

// QProcess::kill sends SIGKILL on Unix, and the wait reaps the child so it does not outlive the
// test.
Server::~Server()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

// SIGSTOP freezes the server without closing its socket, so requests go unanswered until Answer
// sends SIGCONT. Both give false when the server never came up.
bool Server::Hold()
{
    return m_up && ::kill(pid_t(m_process->processId()), SIGSTOP) == 0;
}

bool Server::Answer()
{
    return m_up && ::kill(pid_t(m_process->processId()), SIGCONT) == 0;
}

std::unique_ptr<Server> StartFileServer(const QString& folder)
{
    const int port = FreePort();
    return std::make_unique<Server>(
        QStringLiteral("/usr/bin/python3"),
        QStringList{"-m", "http.server", QString::number(port), "--bind", "127.0.0.1", "--directory", folder},
        port);
}

// Writes the script and the PNG into scriptFolder and gives null if either write fails. A port of
// 0 means pick a free one; any other port is used as given.
std::unique_ptr<Server> StartMisbehavingServer(const QString& scriptFolder, const QByteArray& png,
                                               const QString& logFile, int port)
{
    const QString script = scriptFolder + "/misbehaving_server.py";
    const QString pngFile = scriptFolder + "/served.png";
    if (!WriteFile(script, kMisbehavingScript) || !WriteFile(pngFile, png))
        return nullptr;
    if (port == 0)
        port = FreePort();
    return std::make_unique<Server>(QStringLiteral("/usr/bin/python3"),
                                    QStringList{script, QString::number(port), pngFile, logFile}, port);
}

std::unique_ptr<Server> StartAuthProxy(const QString& folder, const QString& user, const QString& password)
{
    const int port = FreePort();
    // The proxy listens on and allows only loopback, requires basic authentication with user and
    // password, and logs into folder. The -d flag keeps tinyproxy in the foreground as the
    // QProcess child.
    const QString config = QStringLiteral(
                               "Port %1\nListen 127.0.0.1\nTimeout 30\nAllow 127.0.0.1\nMaxClients 10\n"
                               "BasicAuth %2 %3\nLogFile \"%4/proxy.log\"\nLogLevel Info\n")
                               .arg(port)
                               .arg(user, password, folder);
    const QString configFile = folder + "/proxy.conf";
    if (!WriteFile(configFile, config.toUtf8()))
        return nullptr;
    return std::make_unique<Server>(QStringLiteral("/usr/bin/tinyproxy"), QStringList{"-d", "-c", configFile},
                                    port);
}

QByteArray SolidPng(QRgb colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A built-in site for png tiles over the given zoom range, with its base URL then pointed at the
// local server.
fe::geo::TileSite LocalSite(const QString& baseUrl, const QString& path, int zoomMin, int zoomMax)
{
    fe::geo::TileSite site;
    site.SetBuiltIn(path, ".png", zoomMin, zoomMax, false, "local");
    site.baseUrl = baseUrl;
    return site;
}

void WaitForRequested(fe::geo::TileServer& server)
{
    NoWindowWait wait;
    (void)server.FetchTiles({}, wait);
}

// Bulk missing tiles are set before the fetch. When no tile is held afterwards, the server's
// missing-tile picture for that tile stands in, so the result is never null.
const QImage* FetchAndShow(fe::geo::TileServer& server, const fe::geo::TileIndex& tile)
{
    NoWindowWait wait;
    server.SetMissingTiles(fe::geo::MissingTiles::Bulk);
    (void)server.FetchTiles({tile}, wait);
    const QImage* shown = server.GetTile(tile);
    return shown ? shown : &server.MissingTilePicture(tile);
}

// The names follow the order of TilePlaceholder's values and are indexed by the value taken as an
// integer.
std::string PlaceholderName(fe::geo::TilePlaceholder which)
{
    static const char* const kNames[fe::geo::kPlaceholderCount] = {
        "downloading", "offline",        "no tile",           "URL error",
        "path error",  "download error", "zoom out of range", "tile out of range",
    };
    return kNames[static_cast<int>(which)];
}

// Matches by address: only the server's own placeholder objects are recognised, and any other
// picture counts as a tile.
std::string ShownName(const fe::geo::TileServer& server, const QImage* picture)
{
    for (int k = 0; k < fe::geo::kPlaceholderCount; ++k) {
        const auto which = static_cast<fe::geo::TilePlaceholder>(k);
        if (picture == &server.Placeholders().Get(which))
            return PlaceholderName(which);
    }
    return "a tile";
}

bool WriteFile(const QString& path, const QByteArray& data)
{
    // Parent folders are made first. The write counts only when the file opened and every byte was
    // written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

}  // namespace localserver
