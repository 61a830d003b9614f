#pragma once

#include <QString>

namespace app {

// Refuses a second running program: the first one holds a lock on a file in the program's writable
// folder for its whole life (flock, released by the system when the process ends in any way). Whether a
// program runs is told by whether the lock is held, never by what the file says: a file left by a program
// that crashed, on this machine or under another machine's name, is taken over: a new file naming this
// process takes its name. No file under the name is ever written into: a link, a file with a second name
// (a hard link to a user's file), a FIFO or a device there is a lock that cannot be made.
class SingleInstance
{
public:
    enum class Result
    {
        Acquired,  // this process now holds the lock
        Running,   // another running program holds it
        Unmade,    // no lock file can be made (an unwritable folder, a name in the way, a second name)
    };

    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Result Acquire();
    bool Held() const { return m_file >= 0; }
    // The lock file's path.
    static QString LockPath();

    // "すでにケルヴォル を起動していますので、\n新たに起動することはできません。"
    static QString RefusedText();
    // What a start refused because the lock is held is told: RefusedText, the lock file's path and that a
    // program that ended abnormally may still hold it.
    static QString RunningText();
    // Why the program cannot start when the lock file cannot be made, naming it.
    static QString UnmadeText();

private:
    int m_file = -1;  // the open lock file while this process holds the lock
};

}  // namespace app
