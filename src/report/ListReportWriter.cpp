/*
 * Drives list-style workbooks. Write checks the target, starts a blank workbook, opens the
 * progress and hands over to the subclass's WriteSheet. NextListRow, EndListRow and
 * FinishListPages count rows into pages and close each page through the overridable
 * FormatListPage; Finish or Cancel then ends the sheet. Every styling helper goes through Cell, so
 * a part the book refuses makes OutputFile fail with the book's message.
 */
#include "report/ListReportWriter.h"

#include "fe/PumpMessages.h"

QString ListReportResultText(int result)
{
    // kListWritten and kListDone give no text. Any value outside the four known results gets the
    // abnormal-value text.
    switch (result) {
    case kListWritten:
    case kListDone:
        return {};
    case kListFailed:
        return QStringLiteral("Excel出力に失敗しました。");
    case kListCancelled:
        return QStringLiteral("Excel出力がキャンセルされました。");
    default:
        return QStringLiteral("Excel出力:処理値が異常です。");
    }
}

ListReportWriter::ListReportWriter(const Project* project, ReportPhotoSource* photos, double high,
                                   double standard)
    : CExcelReportWriter(project ? photos : nullptr), m_project(project)
{
    highSize = high;
    standardSize = standard;
}

int ListReportWriter::Write(const QString& checkSheet, int steps)
{
    int result = kListFailed;
    if (m_project && m_document) {
        if (!CanWriteFile(fileName, checkSheet))
            return kListFailed;  // the pre-check's own text names the file
        // A workbook that cannot be started after a good pre-check stops the run with the engine's text.
        if (StartNewWorkbook() != 0)
            return kListFailed;
        // There is one progress step per unit the subclass counted. CloseProgress runs on every
        // return from WriteSheet, cancelled or not.
        OpenProgress(steps);
        result = WriteSheet();
        CloseProgress();
    }
    // A failure that said why (a picture not saved, a workbook not written) keeps its own text.
    if (result != kListWritten && result != kListDone && (result != kListFailed || errorText.isEmpty()))
        errorText = ListReportResultText(result);
    // For example, a cancelled run gets the cancellation text, while a failure that already filled
    // errorText (an output refused) keeps it. A null project or document leaves kListFailed with
    // the generic failure text.
    return result;
}

bool ListReportWriter::StopAsked()
{
    // Messages are pumped first, so a click on the progress window's cancel is seen before
    // Cancelled is read.
    PumpMessages();
    return Cancelled();
}

void ListReportWriter::StepDone()
{
    // Pumping on both sides of Advance lets the window repaint and a cancel arrive between steps.
    // Without a progress window only the pumping happens.
    PumpMessages();
    if (Progress())
        Progress()->Advance();
    PumpMessages();
}

void ListReportWriter::BeginSheet(const QString& name, int orientation)
{
    // A sheet the book refuses fails the output with the book's message (see OutputFile), as does every
    // put below.
    xlsx::Book& book = Book();
    (void)book.PageBegin(BookText(name), "1");
    book.PageAttrMargin(24, 10, 19, 14, 8, 5);
    book.PageAttrSize(orientation, 100, 9);
}

void ListReportWriter::SetColumnWidths(std::initializer_list<std::pair<const char*, double>> widths)
{
    for (const auto& [columns, width] : widths)
        Cell(QString::fromLatin1(columns)).PutColWidth(width);
}

void ListReportWriter::SetRowHeight(int row, double points)
{
    Cell(QString::number(row)).PutRowHeight(points);
}

void ListReportWriter::PosHorz(const QString& range, int code)
{
    Cell(range).AttrPutPosHorz(code);
}

void ListReportWriter::PosVert(const QString& range, int code)
{
    Cell(range).AttrPutPosVert(code);
}

void ListReportWriter::Wrap(const QString& range)
{
    Cell(range).AttrPutOverReturn(1);
}

void ListReportWriter::FontPoint(const QString& range, double points)
{
    Cell(range).AttrPutFontPoint(points);
}

void ListReportWriter::PutNumberFormat(const QString& cell, const char* format)
{
    Cell(cell).AttrPutFormat(format);
}

int ListReportWriter::NextListRow()
{
    if (m_pageRows == 0) {
        // Row 1 of the first page is the header, so that page closes when m_row reaches
        // kListRowsPerPage + 1, and later pages close at kListRowsPerPage.
        m_pageRows = kListRowsPerPage + 1;  // the header page, row 1 written
    } else if (m_pageClosed) {
        // A page is opened only when a row is asked for after a close, so a full last page leaves
        // no empty page behind. Rows count from 1 again.
        Book().PageStart(1, -1);
        m_row = 0;
        m_pageRows = kListRowsPerPage;
        m_pageClosed = false;
        m_firstPage = false;
    }
    return ++m_row;
}

void ListReportWriter::EndListRow()
{
    if (m_row % m_pageRows == 0)
        CloseListPage();
}

void ListReportWriter::FinishListPages()
{
    // This closes a partly filled last page; when EndListRow has already closed a full one,
    // nothing more is added.
    if (!m_pageClosed)
        CloseListPage();
}

void ListReportWriter::FormatListPage(int) {}

void ListReportWriter::CloseListPage()
{
    // The page is styled before PageNext, with m_row as its last row.
    FormatListPage(m_row);
    Book().PageNext(1);
    m_pageClosed = true;
}

int ListReportWriter::Finish()
{
    Book().PageEnd();
    const int output = OutputFile(fileName);
    return output == 0 ? kListWritten : output == kOutputCancelled ? kListCancelled : kListFailed;
}

int ListReportWriter::Cancel()
{
    // The sheet is ended but nothing is written; Write then sets the cancellation text.
    Book().PageEnd();
    return kListCancelled;
}
