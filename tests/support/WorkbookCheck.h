#pragma once

// Reads workbooks the program wrote with real readers: openpyxl (through tests/xlsx/data/dump_workbook.py)
// and LibreOffice headless converting to PDF. Header-only, because the script's place comes from the
// including test program's KELVOR_SOURCE_DIR.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>

#include "PythonChecker.h"

namespace workbook_check {

// Runs a program and returns its standard output; exitCode receives -1 when it could not run. A Python
// checker runs in the test program's shared interpreter (PythonChecker.h).
inline QString Run(const QString& program, const QStringList& args, int* exitCode = nullptr,
                   int timeoutMs = 180000,
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    if (python_checker::Takes(program, args)) {
        const python_checker::Result result = python_checker::Run(args, timeoutMs, env);
        if (exitCode)
            *exitCode = result.exitCode;
        if (result.exitCode == -1)
            fprintf(stderr, "%s\n", result.error.constData());
        return QString::fromUtf8(result.out);
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    const bool finished = process.waitForStarted() && process.waitForFinished(timeoutMs);
    if (exitCode)
        *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What openpyxl reads from the workbook (see dump_workbook.py); empty when it cannot load it.
inline QJsonObject Dump(const QString& path)
{
    int code = 0;
    const QString out =
        Run("/usr/bin/python3", {QStringLiteral(KELVOR_SOURCE_DIR "/tests/xlsx/data/dump_workbook.py"), path},
            &code);
    if (code != 0)
        return {};
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

// Every part of a workbook's package by name with a digest of its bytes, read by Python's zipfile: cells,
// drawings with their anchors, and the pictures' bytes. The document properties, which hold the time of
// writing, are left out. Empty when the package cannot be read.
inline QJsonObject PartDigests(const QString& path)
{
    int code = 0;
    const QString out = Run("/usr/bin/python3",
                            {QStringLiteral("-c"),
                             QStringLiteral("import hashlib, json, sys, zipfile\n"
                                            "z = zipfile.ZipFile(sys.argv[1])\n"
                                            "print(json.dumps({n: hashlib.sha256(z.read(n)).hexdigest()\n"
                                            "      for n in z.namelist() if n != 'docProps/core.xml'}))\n"),
                             path},
                            &code);
    return code == 0 ? QJsonDocument::fromJson(out.toUtf8()).object() : QJsonObject();
}

// The number of pictures in a package's parts (PartDigests).
inline int PictureCount(const QJsonObject& parts)
{
    int count = 0;
    for (auto it = parts.begin(); it != parts.end(); ++it)
        count += it.key().startsWith(QStringLiteral("xl/media/")) ? 1 : 0;
    return count;
}

// Copies a written file into $KELVOR_KEEP_DIR when it is set, to look at it after the test.
inline void Keep(const QString& path)
{
    const QString dir = qEnvironmentVariable("KELVOR_KEEP_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        QFile::remove(QDir(dir).filePath(QFileInfo(path).fileName()));
        QFile::copy(path, QDir(dir).filePath(QFileInfo(path).fileName()));
    }
}

struct Pdf
{
    QString path;
    int pages = 0;  // 0 when there is no PDF
    QString text;
};

// The folder of the LibreOffice that CTest starts once for the printing tests of a run
// (tests/support/print_server.sh; the fixture PrintServer names it in KELVOR_PRINT_SERVER), while it runs;
// empty otherwise.
inline QString SharedLibreOffice()
{
    const QString folder = qEnvironmentVariable("KELVOR_PRINT_SERVER");
    if (folder.isEmpty() || !QFileInfo::exists(QDir(folder).filePath(".~lock.keep.xlsx#")))
        return QString();
    QFile pidFile(QDir(folder).filePath("server.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return QString();
    bool number = false;
    const int pid = QString::fromLatin1(pidFile.readAll()).trimmed().toInt(&number);
    return number && pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)) ? folder : QString();
}

// Prints the workbooks to PDFs of their names in the folder, with LibreOffice, all in one call: starting a
// LibreOffice costs far more than printing a workbook, so a test prints all its workbooks at once. Under
// CTest a printing suite (PRINTING in its folder's kelvor_test_folder) hands them to the run's shared
// LibreOffice; elsewhere one is started for the call, with its profile folder in `folder`.
inline void ConvertAllToPdf(const QStringList& books, const QString& folder)
{
    const QString shared = SharedLibreOffice();
    const QString profile =
        shared.isEmpty() ? QDir(folder).filePath("lo-profile") : QDir(shared).filePath("profile");
    QDir().mkpath(folder);
    Run("soffice",
        QStringList{"-env:UserInstallation=file://" + profile, "--headless", "--norestore", "--convert-to", "pdf",
                    "--outdir", folder} +
            books,
        nullptr, 540000);
}

// The number of pages and the text of a PDF.
inline Pdf ReadPdf(const QString& path)
{
    Pdf pdf;
    pdf.path = path;
    if (!QFileInfo::exists(path))
        return pdf;
    const QString info = Run("pdfinfo", {path});
    const QRegularExpressionMatch match = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    pdf.pages = match.hasMatch() ? match.captured(1).toInt() : 0;
    pdf.text = Run("pdftotext", {"-enc", "UTF-8", path, "-"});
    return pdf;
}

// Prints the workbooks into the folder in one call (ConvertAllToPdf) and reads each PDF back, in the
// workbooks' order.
inline std::vector<Pdf> PrintAll(const QStringList& books, const QString& folder)
{
    ConvertAllToPdf(books, folder);
    std::vector<Pdf> pdfs;
    for (const QString& book : books)
        pdfs.push_back(ReadPdf(QDir(folder).filePath(QFileInfo(book).completeBaseName() + ".pdf")));
    return pdfs;
}

// Prints one workbook into the folder pdf under work; pages 0 on failure.
inline Pdf ConvertToPdf(const QString& book, const QString& work)
{
    return PrintAll({book}, QDir(work).filePath("pdf")).front();
}

}  // namespace workbook_check
