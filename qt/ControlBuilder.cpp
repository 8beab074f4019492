#include "qt/ControlBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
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

QString textOf(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QWidget* makeControl(const WindowControl& control, QWidget* parent) {
  const QString caption = textOf(control.caption);
  switch (control.kind) {
    case ControlKind::GroupBox: {
      auto* group = new QGroupBox(caption, parent);
      if (QStyle* classic = groupBoxStyle()) group->setStyle(classic);
      return group;
    }
    case ControlKind::CheckBox: return new QCheckBox(caption, parent);
    case ControlKind::List: {
      auto* list = new QComboBox(parent);
      list->setMaxVisibleItems(kListRowsShown);
      list->setStyle(listStyle());
      return list;
    }
    case ControlKind::EditBox: {
      // Only code sets the text; the box keeps the window's colour.
      auto* edit = new QLineEdit(caption, parent);
      edit->setReadOnly(true);
      QPalette palette = edit->palette();
      palette.setColor(QPalette::Base, palette.color(QPalette::Button));
      edit->setPalette(palette);
      return edit;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(caption, parent);
      button->setAutoDefault(false);
      return button;
    }
    case ControlKind::Label: {
      auto* label = new QLabel(caption, parent);
      if (control.sizing == Sizing::ToContentRightEdge) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      return label;
    }
    case ControlKind::Preview:
      return new PreviewImage(
          control.sizing == Sizing::ToContent ? PreviewImage::Sizing::FollowsPicture : PreviewImage::Sizing::Fixed,
          parent);
  }
  return nullptr;
}

void placeControl(QWidget& widget, const WindowControl& control) {
  const Rect& place = control.inParent;
  widget.setObjectName(textOf(control.name));
  widget.setGeometry(place.left, place.top, place.width, place.height);
  if (!control.accessibleName.empty()) widget.setAccessibleName(textOf(control.accessibleName));
  if (control.textColour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText,
                     QColor(control.textColour->red, control.textColour->green, control.textColour->blue));
    widget.setPalette(palette);
  }
  if (control.kind != ControlKind::Label) return;
  const QSize text = widget.sizeHint();
  const Rect fitted = fittedToText(place, control.sizing, text.width(), text.height());
  widget.setGeometry(fitted.left, fitted.top, fitted.width, fitted.height);
}

}  // namespace

QFont windowFont() {
  const QString name = QString::fromUtf8(kFontName);
  QFont::insertSubstitution(name, QStringLiteral("Liberation Sans"));
  QFont font(name);
  font.setPixelSize(kFontPixelSize);
  return font;
}

Controls buildControls(QWidget& window) {
  Controls controls{};
  for (std::size_t i = 0; i < kWindowControls.size(); ++i) {
    const WindowControl& control = kWindowControls[i];
    QWidget* parent = control.parent ? controls[control.parent->index] : &window;
    QWidget* widget = makeControl(control, parent);
    placeControl(*widget, control);
    controls[i] = widget;
  }
  return controls;
}

}  // namespace mhe
