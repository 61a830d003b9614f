#pragma once

// The tests' Python checkers (openpyxl, ezdxf, numpy and pyproj readers of what the program wrote) run in one
// python3 per test program, started at the first check and ended when the program ends
// (tests/support/python_checker.py): starting Python and importing those libraries costs far more than most
// checks. A check runs as `/usr/bin/python3 <arguments>` would, with this process's working folder and the
// given environment, and gives the same exit status and outputs.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace python_checker {

struct Result
{
    // The checker's exit status; -1 when it did not answer: the interpreter could not start, died during
    // the check or took longer than the time allowed (then it is ended and `error` says which).
    int exitCode = -1;
    QByteArray out;
    QByteArray error;
};

// Whether `program arguments` is a python3 run the shared interpreter takes: a script, `-c code` or
// `-m module`, with no interpreter options.
bool Takes(const QString& program, const QStringList& arguments);

// Runs `python3 arguments` in the shared interpreter, waiting at most timeoutMs for its answer.
Result Run(const QStringList& arguments, int timeoutMs,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

}  // namespace python_checker
