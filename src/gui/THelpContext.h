#pragma once
/// Which help a window offers: its help-context number, kept as a property of the widget, so
/// that F1 anywhere opens the help of the window that has the focus.

#include <QWidget>

namespace aquarond {

/// The name of the widget property that holds a help-context number.
inline constexpr const char* HelpContextProperty = "helpContext";

/// Gives a widget (and everything inside it that names none of its own) a help context.
inline void SetHelpContext(QWidget* widget, int context) { widget->setProperty(HelpContextProperty, context); }

/// The help context of a widget: its own, or that of the nearest widget around it that names
/// one; 0 when none does.
inline int HelpContextAt(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    const QVariant context = widget->property(HelpContextProperty);
    if (context.isValid()) return context.toInt();
  }
  return 0;
}

}  // namespace aquarond
