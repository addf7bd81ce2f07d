#include "app/editor_host.h"

#include <QWidget>

#include "model/workspace.h"

namespace kav {

editor_host::editor_host(workspace& ws, QWidget* parent_widget) : QObject(parent_widget), ws_(ws) {}

void editor_host::write_back(int slot) {
  if (slot < 1) return;
}

void editor_host::check_group(int group) {
  if (group < 1) return;
}

void editor_host::apply_general(int slot) {
  if (slot < 1) return;
}

void editor_host::load(int slot) {
  if (slot < 1) return;
}

void editor_host::reset() {}

void editor_host::show_group(int group) {
  if (group < 1) return;
}

void editor_host::redraw() {}

}  // namespace kav
