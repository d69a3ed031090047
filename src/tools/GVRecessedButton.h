#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace gorvina {

// The flat text button of the tools window's header and search bar: no frame until the pointer is on it.
QToolButton *GVMakeRecessedButton(const QString &title, QWidget *parent);

} // namespace gorvina
