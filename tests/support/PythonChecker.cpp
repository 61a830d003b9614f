/*
 * Runs Python commands for the tests through one long-lived python3 interpreter instead of a new
 * process per command. Run turns the command line, working folder and environment into a compact
 * JSON request. The single Interpreter sends it with a 4-byte length prefix over a socket pair and
 * reads back a 12-byte header (exit status, output size, error size) followed by the two texts. A
 * mutex lets only one call use the socket at a time, and a deadline bounds each exchange. When an
 * exchange fails or times out, the interpreter's whole process group is killed, and the next call
 * starts a new interpreter.
 */
#include "PythonChecker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

// Handed to posix_spawn, so the interpreter inherits this process's environment.
extern char** environ;

namespace python_checker {
namespace {

using Clock = std::chrono::steady_clock;

// How long the interpreter may take to end once its socket is closed, before it is killed.
constexpr int kEndMs = 10000;

// Milliseconds left until the deadline, at least 0.
int Left(Clock::time_point deadline)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return ms > 0 ? int(ms) : 0;
}

// The interpreter running python_checker.py and the socket to it. One per process: a child forked from
// this process (a death test) starts its own rather than talk on its parent's socket.
class Interpreter
{
public:
    ~Interpreter()
    {
        // Only the process that started the interpreter ends it; in a forked child, pid_ is not
        // that child's own child to wait for.
        if (owner_ == getpid())
            End(false);
    }

    Result Run(const QByteArray& request, int timeoutMs)
    {
        const std::lock_guard lock(mutex_);
        // After a fork, the socket and pid belong to the parent's interpreter. The child closes
        // only its own copy of the descriptor and forgets the pid, so the next step starts a fresh
        // interpreter. On the very first call owner_ is -1, and socket_ being -1 means nothing is
        // closed.
        if (owner_ != getpid()) {
            if (socket_ >= 0)
                close(socket_);
            socket_ = -1;
            pid_ = -1;
        }
        Result result;
        if (pid_ < 0 && !Start(&result.error))
            return result;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        // The length goes little-endian: a 300-byte request gives the header bytes 0x2C, 0x01, 0,
        // 0.
        QByteArray header(4, '\0');
        const quint32 size = quint32(request.size());
        for (int i = 0; i < 4; ++i)
            header[i] = char((size >> (8 * i)) & 0xFF);
        QByteArray answer;
        if (!Send(header + request, deadline) || !Receive(12, deadline, &answer)) {
            // End(true) kills the interpreter and sets pid_ to -1, so the next Run starts again
            // instead of reading a stale answer.
            result.error = Left(deadline) == 0 ? "the Python checker did not answer in time"
                                               : "the Python checker ended during the check";
            End(true);
            return result;
        }
        const auto word = [&](int at) {
            quint32 v = 0;
            for (int i = 0; i < 4; ++i)
                v |= quint32(quint8(answer[at + i])) << (8 * i);
            return v;
        };
        const int status = int(word(0));
        const quint32 outSize = word(4), errorSize = word(8);
        QByteArray body;
        // A single deadline covers the whole exchange. The body holds the output and the error
        // text back to back: with outSize 5 and errorSize 3, 8 bytes are read, left(5) is the
        // output and mid(5) the error.
        if (!Receive(qsizetype(outSize) + errorSize, deadline, &body)) {
            result.error = "the Python checker's answer was cut short";
            End(true);
            return result;
        }
        result.exitCode = status;
        result.out = body.left(outSize);
        result.error = body.mid(outSize);
        return result;
    }

private:
    bool Start(QByteArray* error)
    {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            *error = "no socket for the Python checker";
            return false;
        }
        // The interpreter finds its end of the socket as file 3; a descriptor that already is 3 is moved
        // first, since duplicating a descriptor onto itself would leave it closing on exec.
        int theirs = pair[1];
        if (theirs == 3) {
            theirs = fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
            close(pair[1]);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard input reads /dev/null, and descriptor 1 becomes a copy of descriptor 2, so the
        // interpreter's printed output goes to this process's standard error. Descriptor 3 is the
        // socket, and dup2 clears its close-on-exec flag.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 2, 1);
        posix_spawn_file_actions_adddup2(&actions, theirs, 3);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // Its own process group, so that ending a hung check also ends the programs the checker started.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // A group id of 0 makes the group's id equal to the child's pid, which is what kill(-pid_)
        // targets.
        posix_spawnattr_setpgroup(&attributes, 0);
        char python[] = "/usr/bin/python3";
        char script[] = KELVOR_PYTHON_CHECKER;
        char* argv[] = {python, script, nullptr};
        pid_t pid = -1;
        const int failed = posix_spawn(&pid, python, &actions, &attributes, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        // The parent keeps only pair[0], so closing it later gives the interpreter end of stream.
        close(theirs);
        if (failed != 0) {
            close(pair[0]);
            *error = QByteArray("python3 could not start: ") + strerror(failed);
            return false;
        }
        // Non-blocking, so send and recv never wait past the deadline; Wait does the waiting
        // through poll.
        fcntl(pair[0], F_SETFL, fcntl(pair[0], F_GETFL) | O_NONBLOCK);
        socket_ = pair[0];
        pid_ = pid;
        owner_ = getpid();
        return true;
    }

    // Closes the socket, upon which the interpreter ends; `kill` ends it (and what it started) at once,
    // as does a wait past kEndMs.
    void End(bool kill)
    {
        if (socket_ >= 0)
            close(socket_);
        socket_ = -1;
        if (pid_ < 0)
            return;
        if (kill)
            ::kill(-pid_, SIGKILL);
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kEndMs);
        // Checks every 2 ms for up to kEndMs, then kills the group and reaps the process.
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (Left(deadline) == 0) {
                ::kill(-pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                break;
            }
            usleep(2000);
        }
        pid_ = -1;
    }

    bool Wait(short events, Clock::time_point deadline)
    {
        pollfd p{socket_, events, 0};
        while (true) {
            const int ready = poll(&p, 1, Left(deadline));
            if (ready > 0)
                return true;
            // An interrupted poll is retried, with the remaining time worked out again.
            if (ready == 0 || errno != EINTR)
                return false;
        }
    }

    bool Send(const QByteArray& bytes, Clock::time_point deadline)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            if (!Wait(POLLOUT, deadline))
                return false;
            // With MSG_NOSIGNAL, a closed peer gives an error instead of a SIGPIPE that would end
            // the test program. EAGAIN counts as 0 bytes sent, and the loop waits again.
            const ssize_t n = send(socket_, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            sent += n > 0 ? n : 0;
        }
        return true;
    }

    bool Receive(qsizetype size, Clock::time_point deadline, QByteArray* bytes)
    {
        bytes->resize(size);
        qsizetype got = 0;
        while (got < size) {
            if (!Wait(POLLIN, deadline))
                return false;
            const ssize_t n = recv(socket_, bytes->data() + got, size_t(size - got), 0);
            // A return of 0 means the interpreter closed its end.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                return false;
            got += n > 0 ? n : 0;
        }
        return true;
    }

    std::mutex mutex_;
    int socket_ = -1;
    pid_t pid_ = -1;
    pid_t owner_ = -1;
};

}  // namespace

bool Takes(const QString& program, const QStringList& arguments)
{
    // Only /usr/bin/python3 running a script, or -c or -m followed by an argument, is taken. "-V",
    // or "-c" alone, is not.
    if (program != QLatin1String("/usr/bin/python3") || arguments.isEmpty())
        return false;
    const QString& first = arguments.front();
    if (first == QLatin1String("-c") || first == QLatin1String("-m"))
        return arguments.size() >= 2;
    return !first.startsWith('-');
}

Result Run(const QStringList& arguments, int timeoutMs, const QProcessEnvironment& environment)
{
    // Built on the first call and shared by all later ones; its destructor ends the interpreter
    // when the program exits.
    static Interpreter interpreter;
    QJsonObject env;
    for (const QString& key : environment.keys())
        env.insert(key, environment.value(key));
    const QJsonObject request{{"argv", QJsonArray::fromStringList(arguments)},
                              {"cwd", QDir::currentPath()},
                              {"env", env}};
    return interpreter.Run(QJsonDocument(request).toJson(QJsonDocument::Compact), timeoutMs);
}

}  // namespace python_checker
