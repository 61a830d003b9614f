#pragma once

#include "fe/PumpMessages.h"
#include "fe/geo/TileServer.h"
#include "report/ExcelReportWriter.h"

// How a report's web-map picture waits for its missing tiles: the window's events go through meanwhile
// (the progress dialog repaints and its キャンセル is seen, the view keeps drawing), and the report's
// cancel ends the wait at once.
class ReportTileWait : public fe::geo::TileWait
{
public:
    explicit ReportTileWait(const CExcelReportWriter& writer) : m_writer(writer) {}
    void Pump() override { PumpMessages(); }
    bool Cancelled() override { return m_writer.Cancelled(); }

private:
    const CExcelReportWriter& m_writer;
};
