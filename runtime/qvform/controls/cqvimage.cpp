/*
 * Shows picture files in a label, loading them through Qt's global pixmap cache with the path as
 * key. Images with the same path share one entry, which Destroy removes in the base class.
 */
#include "runtime/qvform/controls/cqvimage.h"

#include <QPixmap>
#include <QPixmapCache>

#include "platform/forms/container.h"

namespace {

QPixmap cached_picture(const std::string& path) {
  const QString key = QString::fromStdString(path);
  QPixmap picture;
  if (!QPixmapCache::find(key, &picture)) {
    picture.load(key);
    // A failed load is not stored, so the next request tries the file again.
    if (!picture.isNull()) QPixmapCache::insert(key, picture);
  }
  return picture;
}

}  // namespace

CQVImage::CQVImage(forms::Container* parent) : CQVImage(parent, "Image") {}

CQVImage::CQVImage(forms::Container* parent, const char* base_class)
    : QLabel(parent->container_widget()), CQVSimpleControl(this, parent, base_class, kMarks | kFrmNo | kValidSetFocus) {
  setFocusPolicy(Qt::NoFocus);
  properties().declare(
      "Picture", [this] { return forms::Variant(picture_); },
      [this](const forms::Variant& v) { SetPicture(forms::to_text(v)); });
}

CQVImage::~CQVImage() = default;

void CQVImage::SetPicture(const std::string& path) {
  picture_ = path;
  setPixmap(path.empty() ? QPixmap() : cached_picture(path));
}

void CQVImage::Destroy() {
  if (!picture_.empty()) QPixmapCache::remove(QString::fromStdString(picture_));
}

CQVImage1::CQVImage1(forms::Container* parent) : CQVImage(parent, "Olecontrol") {
  properties().bind("picturepath", picturepath);
  properties().bind("Stretch", Stretch);
}

void CQVImage1::Init() {
  LoadObj(2);
  // Stretch 0 and 1 both give mode 0, and 2 gives mode 1, the only one that scales the picture to
  // the label. The mode is set before the picture is shown.
  size_mode_ = Stretch > 0 ? Stretch - 1 : 0;
  setScaledContents(size_mode_ == 1);
  if (!picturepath.empty()) SetPicture(picturepath);
}

void CQVImage1::Refresh() {
  hide();
  show();
}
