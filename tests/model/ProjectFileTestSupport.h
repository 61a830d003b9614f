#pragma once

#include <QByteArray>
#include <QString>

#include "TempFolder.h"
#include "model/Project.h"

// Reads bytes as a project file through the program's reader. The bytes lie in one in-memory file that
// each read overwrites and opens by its path: the damage tests read thousands of variants, and a file
// truncated and rewritten on disk for each cost most of their time.
class ProjectBytesReader
{
public:
    ProjectBytesReader();
    ~ProjectBytesReader();
    ProjectBytesReader(const ProjectBytesReader&) = delete;
    ProjectBytesReader& operator=(const ProjectBytesReader&) = delete;

    // The reader's result; the project is reset first. -1 when the bytes could not be stored.
    int Read(const QByteArray& bytes, Project& project);

private:
    int m_fd = -1;
    QString m_path;
};

// The bytes of the project as the writer writes them (empty when the writer fails).
QByteArray WrittenBytes(const Project& project);

// A project that sets every stored field: maps of every kind (and one of a kind the program does not
// know), placed photos with comments over several lines, item texts, reservoir survey rows, tracks and
// site maps. Placed photos on maps with coordinates sit at their photo's position, as after loading.
Project MakeFullProject();
