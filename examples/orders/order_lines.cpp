#include "examples/orders/order_lines.h"

#include <QLineEdit>

#include "platform/tables/tables.h"
#include "platform/tables/temp_dir.h"
#include "platform/values/text.h"
#include "platform/values/values.h"
#include "runtime/qvform/controls/cqvdatacontrol.h"
#include "runtime/qvform/entry/cqvtextboxsf.h"
#include "runtime/qvform/grids/grid_rows.h"
#include "runtime/qvform/grids/qvheader.h"

namespace {

// A cell of the lines: a line edit that speaks the control protocol and tells the grid
// when the user typed.
class LineCell : public QLineEdit, public CQVDataControl {
 public:
  explicit LineCell(CQvColumn& column)
      : QLineEdit(column.container_widget()), CQVDataControl(this, &column, "Textbox") {
    connect(this, &QLineEdit::textEdited, this, [this] { user_changed(); });
  }
  bool HasValue() const override { return true; }
  forms::Variant Value() const override { return values::rtrim(text().toStdString()); }
  void SetValue(const forms::Variant& value) override {
    const std::string text = std::holds_alternative<double>(value) ? values::shortest_text(std::get<double>(value))
                                                                   : values::rtrim(forms::to_text(value));
    setText(QString::fromStdString(text));
  }

 protected:
  std::string selected_text() const override { return selectedText().toStdString(); }
  void replace_selection(const std::string& text) override { insert(QString::fromStdString(text)); }
};

// A number cell: a text-box cell that takes the digits and decimals of its mask.
CQVTextBoxSf* number_cell(CQvColumn& column, const char* mask) {
  auto* cell = new CQVTextBoxSf(&column);
  cell->SetKind(CQVTextBox::Kind::number);
  cell->SetInputMask(mask);
  return cell;
}

}  // namespace

OrderLinesGrid::OrderLinesGrid(forms::Container* parent) : CQvSubTrn(parent) {
  new LineCell(AddColumn("ITEM", "Item", 170));
  number_cell(AddColumn("QTY", "Quantity", 70), kQuantityMask);
  number_cell(AddColumn("PRICE", "Price", 70), kPriceMask);
  AddColumn("AMOUNT", "Amount", 80).SetEnabled(false);
  // The headers open the grid's context menu, which lists or exports the lines; they sort
  // nothing (no attribute), as the lines keep the order's order.
  for (int c = 1; c <= ColumnCount(); ++c) QVHeader::Install(*Columns(c));
}

void OrderLinesGrid::createtemp() {
  const std::filesystem::path file = tables::new_temp_name("lines", ".dbf");
  qv_sfname = (file.parent_path() / file.stem()).string();
  // The file's own name, so that every form's grid has an alias of its own.
  qv_sfalias = values::upper(file.stem().string());
  grid_rows::RememberCurrent remember;
  select_spare_area();
  // The amount holds the largest quantity times the largest price the cells take.
  tables::use(tables::Table::create(file.string(),
                                    {tables::text_field("ITEM", 30), tables::number_field("QTY", 8),
                                     tables::number_field("PRICE", 10, 2), tables::number_field("AMOUNT", 18, 2)}),
              qv_sfalias);
}

void OrderLinesGrid::loadrec(int kind, int& status) {
  if (kind == 1) {
    source_ = stored_lines(order_number);
    next_ = 0;
  }
  if (next_ >= source_.size()) {
    status = 1;
    return;
  }
  const StoredLine& line = source_[next_++];
  tables::get(qv_sfalias)
      .append(
          {{"ITEM", line.item}, {"QTY", line.quantity}, {"PRICE", line.price}, {"AMOUNT", line.quantity * line.price}});
  ++qv_rec_loaded;
  status = 0;
}

void OrderLinesGrid::clearrow() {
  tables::Table& temp = tables::get(qv_sfalias);
  if (!temp.eof()) temp.replace({{"ITEM", std::string()}, {"QTY", 0.0}, {"PRICE", 0.0}, {"AMOUNT", 0.0}});
  Refresh();
}

void OrderLinesGrid::BeforeRowChange() {
  tables::Table& temp = tables::get(qv_sfalias);
  if (!temp.eof()) temp.replace("AMOUNT", temp.number("QTY") * temp.number("PRICE"));
}

std::vector<StoredLine> OrderLinesGrid::lines() {
  std::vector<StoredLine> out;
  tables::Table& temp = tables::get(qv_sfalias);
  const std::uint32_t was = grid_rows::recno(temp);
  for (std::size_t row = 0; row < temp.live_count(); ++row) {
    temp.go_to(temp.record_at(row));
    const std::string item = values::rtrim(temp.text("ITEM"));
    if (!item.empty()) out.push_back({item, temp.number("QTY"), temp.number("PRICE")});
  }
  grid_rows::go_to(temp, was);
  return out;
}

bool OrderLinesGrid::SaveNewLine() {
  grid_rows::RememberCurrent remember;
  tables::Table& temp = tables::get(qv_sfalias);
  if (!qv_in_last_row || temp.eof()) return false;
  // The cell being typed in has not handed its value to the row yet.
  if (const CQvColumn* column = Columns(ActiveColumn()); column != nullptr && column->ctrl1() != nullptr) {
    const forms::Variant typed = column->ctrl1()->Value();
    if (const auto* number = std::get_if<double>(&typed))
      temp.replace(column->ControlSource, *number);
    else if (const auto* text = std::get_if<std::string>(&typed))
      temp.replace(column->ControlSource, *text);
  }
  if (values::blank(temp.text("ITEM"))) return false;
  temp.replace("AMOUNT", temp.number("QTY") * temp.number("PRICE"));
  store_line(order_number, {values::rtrim(temp.text("ITEM")), temp.number("QTY"), temp.number("PRICE")});
  qv_rec_modif = qv_key_modif = qv_ctrl_modif = false;
  for (int c = 1; c <= ColumnCount(); ++c)
    if (CQVControl* cell = Columns(c)->ctrl1()) cell->qv_ctrl_modif = false;
  // The line stays as an ordinary row, and a new insertion row follows it.
  AppendRow();
  Refresh();
  ActivateCell(static_cast<int>(temp.live_count()), 1);
  AfterRowColChange(1);
  return true;
}
