/*
 * Builds Qt's own file dialog for one question, adds widgets to it and turns the result into a
 * FileAnswer. The constructor sets mode, folder and filters first, then adds the New button,
 * caption and preview, which rely on the dialog's grid layout or on inner widgets found by object
 * name. ask() runs the dialog; choose_new() closes it as accepted too, and chosen_new_ tells ask()
 * which path to return.
 */
#include "platform/desktop/file_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "platform/desktop/file_filter.h"

namespace desktop {
namespace {

constexpr int kPreviewSide = 200;

QString qt(const std::string& text) { return QString::fromStdString(text); }

QStringList filter_lines(const std::string& filter) {
  QStringList lines;
  for (const std::string& line : file_filter_lines(filter)) lines << qt(line);
  return lines;
}

// The extension of a filter line that names exactly one, as "xlsx"; otherwise empty.
QString single_suffix(const QString& line) {
  // The last parenthesis opens the patterns even when the description has its own. "XLSX (*.xlsx)"
  // gives "*.xlsx" and then "xlsx"; "(*.txt *.prg)" has a space and "(*)" lacks "*.", so both give
  // nothing.
  const qsizetype open = line.lastIndexOf('(');
  if (open < 0) return {};
  const QString patterns = line.mid(open + 1).chopped(1);
  if (patterns.contains(' ') || !patterns.startsWith("*.")) return {};
  return patterns.mid(2);
}

}  // namespace

QStringList FileDialog::picture_filters(const std::string& filter) {
  if (!filter.empty()) return filter_lines(filter);
  QStringList patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) patterns << "*." + QString::fromLatin1(format);
  return {"Pictures (" + patterns.join(' ') + ")", "All files (*)"};
}

FileDialog::FileDialog(Kind kind, const FileQuestion& question, QWidget* parent) : QFileDialog(parent) {
  // The widgets added below need Qt's own dialog, since a native one has no grid or child widgets
  // to reach.
  setOption(QFileDialog::DontUseNativeDialog);
  const QFileInfo folder(qt(question.folder));
  // Another folder opens in the current directory (not the one the last dialog showed).
  setDirectory(!question.folder.empty() && folder.isDir() ? folder.absoluteFilePath() : QDir::currentPath());
  if (!question.title.empty()) setWindowTitle(qt(question.title));
  switch (kind) {
    case Kind::kOpen:
    case Kind::kPicture:
      setAcceptMode(QFileDialog::AcceptOpen);
      setFileMode(QFileDialog::ExistingFile);
      setNameFilters(kind == Kind::kPicture ? picture_filters(question.filter) : filter_lines(question.filter));
      break;
    case Kind::kSave: {
      setAcceptMode(QFileDialog::AcceptSave);
      setFileMode(QFileDialog::AnyFile);
      const QStringList lines = filter_lines(question.filter);
      setNameFilters(lines);
      // front() exists because file_filter_lines() ends with "All files (*)" even for an empty
      // filter. With "xlsx" as the first entry a typed "report" is accepted as "report.xlsx"; a
      // first line with several extensions sets no suffix.
      setDefaultSuffix(single_suffix(lines.front()));
      if (!question.name.empty()) selectFile(qt(question.name));
      break;
    }
    case Kind::kDirectory:
      setFileMode(QFileDialog::Directory);
      setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  if (!question.ok_caption.empty()) setLabelText(QFileDialog::Accept, qt(question.ok_caption));
  if (kind != Kind::kDirectory && kind != Kind::kSave && question.buttons == FileQuestion::kOkNewCancel)
    add_new_button();
  if (!question.caption.empty()) add_caption(qt(question.caption));
  if (kind == Kind::kPicture) add_preview();
}

void FileDialog::add_caption(const QString& text) {
  auto* grid = qobject_cast<QGridLayout*>(layout());
  if (!grid) return;
  // Every row of the dialog moves one down, and the caption takes the first.
  struct Placed {
    QLayoutItem* item;
    int row, column, rows, columns;
  };
  std::vector<Placed> placed;
  // The grid is emptied before anything is put back, because addItem() adds to the same grid and
  // this loop would not end. The position is read first, as takeAt() removes the item and moves
  // the next one to index 0.
  while (grid->count() > 0) {
    Placed p{};
    grid->getItemPosition(0, &p.row, &p.column, &p.rows, &p.columns);
    p.item = grid->takeAt(0);
    placed.push_back(p);
  }
  for (const Placed& p : placed) grid->addItem(p.item, p.row + 1, p.column, p.rows, p.columns);
  caption_ = new QLabel(text, this);
  caption_->setObjectName("captionLabel");
  caption_->setWordWrap(true);
  grid->addWidget(caption_, 0, 0, 1, grid->columnCount());
}

void FileDialog::add_new_button() {
  auto* box = findChild<QDialogButtonBox*>("buttonBox");
  auto* name = findChild<QLineEdit*>("fileNameEdit");
  if (!box || !name) return;
  new_button_ = box->addButton(tr("New"), QDialogButtonBox::ActionRole);
  new_button_->setObjectName("newButton");
  // Otherwise Enter could press New instead of accepting the dialog.
  new_button_->setAutoDefault(false);
  // New needs a name to stand for.
  new_button_->setEnabled(!name->text().trimmed().isEmpty());
  connect(name, &QLineEdit::textChanged, new_button_,
          [this](const QString& text) { new_button_->setEnabled(!text.trimmed().isEmpty()); });
  connect(new_button_, &QPushButton::clicked, this, &FileDialog::choose_new);
}

void FileDialog::choose_new() {
  const auto* name = findChild<QLineEdit*>("fileNameEdit");
  const QString typed = name ? name->text().trimmed() : QString();
  if (typed.isEmpty()) return;
  new_path_ = QFileInfo(directory(), typed).absoluteFilePath();
  chosen_new_ = true;
  // done() is called directly, so the typed name need not exist, which accept() would require in
  // ExistingFile mode.
  done(QDialog::Accepted);
}

void FileDialog::add_preview() {
  auto* grid = qobject_cast<QGridLayout*>(layout());
  if (!grid) return;
  preview_ = new QLabel(this);
  preview_->setObjectName("picturePreview");
  preview_->setFixedSize(kPreviewSide + 8, kPreviewSide + 8);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);
  // Takes a new last column beside all rows; the constructor adds the caption first, so its row is
  // counted too.
  grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
  // The picture under the cursor in the list, or the one whose name is typed (the list
  // then only selects it).
  connect(this, &QFileDialog::currentChanged, this, &FileDialog::show_preview);
  if (auto* name = findChild<QLineEdit*>("fileNameEdit"))
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) {
      // An emptied name passes an empty path, which is no file and so clears the preview.
      show_preview(text.trimmed().isEmpty() ? QString() : QFileInfo(directory(), text.trimmed()).absoluteFilePath());
    });
}

void FileDialog::show_preview(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  QSize size = reader.size();
  if (!QFileInfo(path).isFile() || !size.isValid()) {
    preview_->clear();
    return;
  }
  // An 800 by 400 picture becomes 200 by 100, while one that fits the square keeps its size. The
  // size is set before read(), so that the image comes out already scaled.
  if (size.width() > kPreviewSide || size.height() > kPreviewSide) size.scale(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio);
  reader.setScaledSize(size);
  const QImage image = reader.read();
  if (image.isNull())
    preview_->clear();
  else
    preview_->setPixmap(QPixmap::fromImage(image));
}

FileAnswer FileDialog::ask() {
  // Reset so that a New from an earlier ask() does not answer this one.
  chosen_new_ = false;
  if (exec() != QDialog::Accepted) return {};
  if (chosen_new_) return {new_path_.toStdString(), true};
  const QStringList files = selectedFiles();
  if (files.isEmpty()) return {};
  return {QFileInfo(files.front()).absoluteFilePath().toStdString(), false};
}

}  // namespace desktop
