#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace app {

// Refuses a second running program: the first one holds a lock file in the program's writable folder
// for its whole life. A lock left by a program that crashed is taken over (its process is gone).
class SingleInstance
{
public:
    enum class Result
    {
        Acquired,  // this process now holds the lock
        Running,   // another running program holds it
        Unmade,    // the lock file cannot be made (a folder that cannot be written, a name in the way)
    };

    Result Acquire();
    bool Held() const { return m_lock && m_lock->isLocked(); }
    // The lock file's path.
    static QString LockPath();

    // "すでにケルヴォル を起動していますので、\n新たに起動することはできません。"
    static QString RefusedText();
    // Why the program cannot start when the lock file cannot be made, naming it.
    static QString UnmadeText();

private:
    std::unique_ptr<QLockFile> m_lock;
};

}  // namespace app
