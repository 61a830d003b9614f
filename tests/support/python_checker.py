"""Runs the tests' Python checkers one after another in one interpreter, so that a test program pays for
starting Python and importing openpyxl, ezdxf, numpy or pyproj once instead of at every check.

The test program (tests/support/PythonChecker.cpp) starts it with a connected socket as file 3 and sends
requests on it; each request runs as `python3 <argv...>` would run (a script, `-c code` or `-m module`),
with the request's working folder and environment, its standard output and error caught, and its exit
status taken from SystemExit or an uncaught exception. The checkers' libraries stay loaded between
requests; nothing else a checker leaves behind is taken for the next one's. The interpreter ends when the socket closes.

A request is a 4-byte little-endian length and that many bytes of JSON: {"argv": [...], "cwd": ..., "env":
{...}}. An answer is the exit status (4 bytes, signed), the lengths of the output and of the error output
(4 bytes each) and those bytes."""
import contextlib
import gc
import io
import json
import os
import runpy
import socket
import struct
import sys
import tempfile
import traceback


def receive(connection, size):
    """Exactly `size` bytes, or None when the other end closed."""
    data = bytearray()
    while len(data) < size:
        chunk = connection.recv(size - len(data))
        if not chunk:
            return None
        data += chunk
    return bytes(data)


def exit_status(stop, err):
    """The status `python3` leaves for a SystemExit, writing its message as the interpreter does."""
    if stop.code is None:
        return 0
    if isinstance(stop.code, int):
        return stop.code & 0xFF
    print(stop.code, file=err)
    return 1


def forget_modules(before, folder):
    """Drops the modules a script imported from its own folder, so that another script's helper of the
    same name is not taken for it; the libraries stay loaded, which is the point of this interpreter."""
    for name in set(sys.modules) - before:
        path = getattr(sys.modules[name], "__file__", None) or ""
        if folder and os.path.dirname(os.path.abspath(path)) == folder:
            del sys.modules[name]


def open_output(fd, like):
    """A text stream on file `fd` encoded as the interpreter's own stream `like` is."""
    return io.TextIOWrapper(io.FileIO(fd, "w", closefd=False), encoding=like.encoding, errors=like.errors)


def run(request):
    """Runs one request and returns (status, output bytes, error bytes). Files 1 and 2 are temporary files
    during the run, so that what the checker and the programs it starts write is caught as python3's own
    output would be."""
    argv = request["argv"]
    os.chdir(request["cwd"])
    os.environ.clear()
    os.environ.update(request["env"])
    before = set(sys.modules)
    saved_path, saved_streams = list(sys.path), (sys.stdout, sys.stderr)
    saved_files = os.dup(1), os.dup(2)
    caught = tempfile.TemporaryFile(), tempfile.TemporaryFile()
    os.dup2(caught[0].fileno(), 1)
    os.dup2(caught[1].fileno(), 2)
    sys.stdout, sys.stderr = open_output(1, saved_streams[0]), open_output(2, saved_streams[1])
    folder = ""
    status = 0
    try:
        if argv[0] == "-c":
            sys.argv = ["-c"] + argv[2:]
            sys.path.insert(0, "")
            exec(compile(argv[1], "<string>", "exec"), {"__name__": "__main__", "__builtins__": __builtins__})
        elif argv[0] == "-m":
            sys.argv = [argv[1]] + argv[2:]
            sys.path.insert(0, request["cwd"])
            runpy.run_module(argv[1], run_name="__main__", alter_sys=True)
        else:
            folder = os.path.dirname(os.path.abspath(argv[0]))
            sys.argv = list(argv)
            sys.path.insert(0, folder)
            runpy.run_path(argv[0], run_name="__main__")
    except SystemExit as stop:
        status = exit_status(stop, sys.stderr)
    except BaseException:  # noqa: B902 - any failure of the checker is its exit status 1, as python3 gives
        traceback.print_exc()
        status = 1
    for stream in (sys.stdout, sys.stderr):
        with contextlib.suppress(Exception):
            stream.flush()
    sys.stdout, sys.stderr = saved_streams
    os.dup2(saved_files[0], 1)
    os.dup2(saved_files[1], 2)
    for fd in saved_files:
        os.close(fd)
    sys.path[:] = saved_path
    forget_modules(before, folder)
    gc.collect()
    out, err = [(f.seek(0), f.read(), f.close())[1] for f in caught]
    return status, out, err


def main():
    connection = socket.socket(fileno=3)
    while True:
        header = receive(connection, 4)
        if header is None:
            return
        body = receive(connection, struct.unpack("<I", header)[0])
        if body is None:
            return
        status, out, err = run(json.loads(body.decode("utf-8")))
        connection.sendall(struct.pack("<iII", status, len(out), len(err)) + out + err)


main()
