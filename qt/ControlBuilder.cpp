#include "qt/ControlBuilder.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>

#include "editor/WindowLayout.h"
#include "qt/PreviewImage.h"

namespace mhe {
namespace {

// Group boxes keep the classic look the layout was drawn for: the frame starts
// half a text line below the box's top and the caption sits on its top edge,
// so the first control at 16 pixels stands inside the frame. One style object
// serves every group box and lives as long as the application.
QStyle* groupBoxStyle() {
  static QPointer<QStyle> classic;
  if (classic.isNull()) {
    classic = QStyleFactory::create(QStringLiteral("Windows"));
    if (classic) classic->setParent(QCoreApplication::instance());
  }
  return classic;
}

// Fusion drops a pick-only list as a menu over the whole list, which shows
// every entry; a scrolling popup honours maxVisibleItems. The lists are built
// on Fusion, as the rest of the window, whatever style the desktop or
// QT_STYLE_OVERRIDE names. One style object serves both lists and lives as
// long as the application.
class ScrollingListStyle : public QProxyStyle {
 public:
  ScrollingListStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

QStyle* listStyle() {
  static QPointer<QStyle> scrolling;
  if (scrolling.isNull()) {
    scrolling = new ScrollingListStyle;
    scrolling->setParent(QCoreApplication::instance());
  }
  return scrolling;
}

QWidget* makeControl(const ControlPlace& place, QWidget* parent) {
  const QString caption = QString::fromUtf8(place.caption);
  switch (place.kind) {
    case ControlKind::GroupBox: {
      auto* group = new QGroupBox(caption, parent);
      if (QStyle* classic = groupBoxStyle()) group->setStyle(classic);
      // Captions are padded with spaces to stand off the frame; a screen
      // reader gets the words alone.
      group->setAccessibleName(caption.trimmed());
      return group;
    }
    case ControlKind::CheckBox: return new QCheckBox(caption, parent);
    case ControlKind::List: {
      auto* list = new QComboBox(parent);
      list->setMaxVisibleItems(kListRowsShown);
      list->setStyle(listStyle());
      return list;
    }
    case ControlKind::EditBox: return new QLineEdit(caption, parent);
    case ControlKind::Button: {
      auto* button = new QPushButton(caption, parent);
      button->setAutoDefault(false);
      return button;
    }
    case ControlKind::Label: return new QLabel(caption, parent);
    case ControlKind::Preview:
      return new PreviewImage(
          place.sizing == Sizing::ToContent ? PreviewImage::Sizing::FollowsPicture : PreviewImage::Sizing::Fixed,
          parent);
  }
  return nullptr;
}

void placeControl(QWidget& control, const ControlPlace& place) {
  control.setObjectName(QString::fromUtf8(place.name));
  control.setGeometry(place.left, place.top, place.width, place.height);
  if (place.kind != ControlKind::Label) return;
  // A label is as wide as its text and at least as high as designed.
  const QSize text = control.sizeHint();
  control.resize(text.width(), std::max(place.height, text.height()));
  if (place.sizing == Sizing::ToContentRightEdge) {
    static_cast<QLabel&>(control).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    control.move(place.left + place.width - control.width(), place.top);
  }
}

QWidget* parentOf(QWidget& window, const ControlPlace& place) {
  if (place.parent == nullptr) return &window;
  return window.findChild<QWidget*>(QString::fromUtf8(place.parent));
}

void buildTickColumn(const TickColumn& column, QWidget& group) {
  int top = column.top;
  for (const TickBit& tick : column.ticks) {
    const ControlPlace place{tick.control, ControlKind::CheckBox, column.group,  column.left,
                             top,          column.width,          column.height, tick.caption};
    placeControl(*makeControl(place, &group), place);
    top += column.step;
  }
}

}  // namespace

QFont windowFont() {
  const QString name = QString::fromUtf8(kFontName);
  QFont::insertSubstitution(name, QStringLiteral("Liberation Sans"));
  QFont font(name);
  font.setPixelSize(kFontPixelSize);
  return font;
}

void buildControls(QWidget& window) {
  for (const ControlPlace& place : kControls) {
    QWidget* control = makeControl(place, parentOf(window, place));
    placeControl(*control, place);
    for (const TickColumn& column : kTickColumns)
      if (std::string_view(column.group) == place.name) buildTickColumn(column, *control);
  }
}

}  // namespace mhe
