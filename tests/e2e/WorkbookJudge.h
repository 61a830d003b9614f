#pragma once

// The roads' reading of the workbooks they made: excel_report_check.py judges every book in one python3
// run (starting python3 with openpyxl costs far more than reading a small workbook), optionally with what
// tests/xlsx/data/dump_workbook.py reads from each.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "WorkbookCheck.h"

namespace road {

// What the script found in each book, by its path; with `dump`, each book's object also holds the dump
// under "dump". A book the script could not read fails the road and is missing from the answer.
inline QJsonObject JudgeWorkbooks(const QStringList& books, bool dump = false)
{
    QStringList args{QStringLiteral(KELVOR_SOURCE_DIR "/tests/e2e/excel_report_check.py")};
    if (dump)
        args << QStringLiteral("--dump");
    int code = 0;
    const QString out = workbook_check::Run(QStringLiteral("/usr/bin/python3"), args + books, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

}  // namespace road
