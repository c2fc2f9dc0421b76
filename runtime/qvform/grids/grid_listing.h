// The listing of a grid's rows on paper: the rows of a temporary table in its current
// order, under the captions of the grid's visible columns, drawn in a ruled table continued
// over as many pages as it needs.
#pragma once

#include <string>
#include <vector>

#include "runtime/qvform/reports/report_output.h"

class CQvSubFile;

struct GridListing {
  struct Column {
    std::string caption;
    int width = 0;       // the grid's width of the column, which sets its share of the page
    bool right = false;  // numbers stand right-aligned
  };
  std::string title;
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;  // one text per column
};

// The field a column's ControlSource names ("LINES.QTY" or "QTY" give "QTY").
std::string control_source_field(const std::string& control_source);

// The grid subfile of an open form whose temporary table is open under alias; nullptr when
// there is none.
CQvSubFile* grid_showing(const std::string& alias);

// The listing of the table open under alias: the columns of the grid given (its visible
// ones, the fields they show), or every field of the table under its name when grid is
// nullptr; the live rows in the table's current order. The table's pointer stays where it
// was. REQUIRES: a table is open under alias.
GridListing grid_listing(const std::string& alias, const CQvSubFile* grid);

// Draws the listing on an output opened at 1440 units per inch on A4 paper, from the first
// page's QvStartPg to the last page's QvEndPg; answers the number of pages (one, with the
// captions alone, for no rows).
int draw_grid_listing(ReportOutput& out, int hdc, const GridListing& listing);
