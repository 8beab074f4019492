// A preview picture of the window: drawn at its own size from the top-left
// corner, with no stretching and no centring.
#pragma once

#include <QImage>
#include <QWidget>

class PreviewImage : public QWidget {
  Q_OBJECT

 public:
  enum class Sizing { Fixed, FollowsPicture };

  PreviewImage(Sizing sizing, QWidget* parent);

  // Shows a copy of picture. A preview that follows its picture takes the
  // picture's size whenever both sides are above 0.
  void setPicture(const QImage& picture);
  // Shows nothing; the preview keeps its size.
  void clear();
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Sizing sizing_;
  QImage picture_;
};
