// A column of the grid subfile: the field of the temporary table it shows, its header and
// its cell control ctrl1.
//
// The column is the container of its cell control: a cell editor is made with the column
// as its parent (new CQVTextBoxSf(&grid.AddColumn("QTY", "Quantity", 60))), and the first
// protocol control placed in a column is that column's ctrl1. Its widget lives on the
// grid's viewport. See cqvsubfile.h for how the grid places the cell, gives it its value
// and takes the value back.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/container.h"

class CQVControl;
class CQvSubFile;

// The header of a column. The grid hands it the clicks and right-clicks on the column's
// header section; the runtime's sorting header derives from it.
class CQvColumnHeader {
 public:
  virtual ~CQvColumnHeader() = default;
  virtual void Click() {}
  virtual void RightClick() {}
  std::string Caption;
};

class CQvColumn : public forms::Container {
 public:
  // REQUIRES: made by the grid (CQvSubFile::AddColumn), which outlives it.
  CQvColumn(CQvSubFile& grid, std::string control_source, std::string caption);
  ~CQvColumn() override;

  forms::Form* form() override;
  // The grid: the form's focus gate treats the cells' focus as the grid's.
  forms::Control* host() const override;
  // The grid that holds the column.
  CQvSubFile& Parent() const { return grid_; }

  // The field of the grid's temporary table that the column shows (a field name).
  std::string ControlSource;
  // A column that is not enabled takes no focus; its cell control is not asked.
  bool Enabled() const;
  void SetEnabled(bool on) { enabled_ = on; }
  int Width() const;
  void SetWidth(int width);
  // The column's position among the grid's columns, from 1.
  int ColumnOrder() const;

  // The cell control: the first protocol control placed in the column; nullptr for none.
  CQVControl* ctrl1() const;

  // The header; the grid makes a plain one with the caption, and SetHeader replaces it.
  CQvColumnHeader& Header1() const { return *header_; }
  void SetHeader(std::unique_ptr<CQvColumnHeader> header);

 private:
  friend class CQvSubFile;
  CQvSubFile& grid_;
  std::unique_ptr<CQvColumnHeader> header_;
  int width_ = 80;
  bool enabled_ = true;
};
