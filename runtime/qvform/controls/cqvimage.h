// The images of generated forms: CQVImage shows a picture file; CQVImage1 hosts the
// image control, showing the file of picturepath clipped or stretched as its stretch
// setting says.
#pragma once

#include <QLabel>
#include <string>

#include "runtime/qvform/controls/cqvsimple.h"

class CQVImage : public QLabel, public CQVSimpleControl {
 public:
  explicit CQVImage(forms::Container* parent);
  ~CQVImage() override;

  const std::string& Picture() const { return picture_; }
  // Shows the picture file (through the runtime's picture cache); empty shows none.
  void SetPicture(const std::string& path);
  // Releases the picture from the picture cache, so that a changed file is read afresh.
  virtual void Destroy();

 protected:
  CQVImage(forms::Container* parent, const char* base_class);

 private:
  std::string picture_;
};

class CQVImage1 : public CQVImage {
 public:
  // The host's stretch settings.
  static constexpr int kClip = 0;
  static constexpr int kIsometric = 1;
  static constexpr int kStretch = 2;

  explicit CQVImage1(forms::Container* parent);

  std::string picturepath;
  int Stretch = kClip;
  // The hosted control's picture size mode: 0 clip, 1 stretch.
  int PictureSizeMode() const { return size_mode_; }

  // LoadObj(2); the size mode from the stretch setting; the picture of picturepath.
  void Init() override;
  // Hides the control and shows it again, which repaints the hosted image.
  void Refresh() override;
  void Destroy() override {}

 private:
  int size_mode_ = 0;
};
