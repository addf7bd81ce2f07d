// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/print_commands.h"

#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "model/data/scanner_model.h"
#include "model/screen_rules/browser_rules.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"
#include "views/report_painter.h"

namespace kav {

// The window is the QObject parent, so these commands are deleted with it; `model_` is taken from
// the workspace once here and read by every report below.
print_commands::print_commands(workspace& ws, QWidget* window)
    : QObject(window), ws_(ws), model_(ws.model()), window_(window) {}

// Each of the three targets gets a submenu with three actions. An action calls `prepare` when it
// is triggered, not when the menu is built, so it acts on what the editor shows at that moment. It
// does nothing when `prepare` reports slot 0.
QAction* print_commands::add_group_editor_entries(QMenu* menu, std::function<editor_position()> prepare) {
  // The order of this array sets the submenu order and the returned action: the printer comes
  // first, so its "Current Group" entry is the one handed back.
  const std::pair<QString, print_target> targets[] = {{tr("&Print"), print_target::printer},
                                                      {tr("Print Pre&view"), print_target::preview},
                                                      {tr("&Export as PDF"), print_target::pdf}};
  QAction* print_group = nullptr;
  for (const auto& [caption, target] : targets) {
    QMenu* sub = menu->addMenu(caption);
    // `prepare` and `target` are captured by value, so each action keeps its own copy after the
    // loop has ended.
    QAction* group = sub->addAction(tr("Current Group"), this, [this, prepare, target] {
      const editor_position at = prepare();
      if (at.slot > 0) current_group(at.slot, at.group, at.rows_shown, target);
    });
    // Set only on the first pass, which is the printer submenu.
    if (!print_group) print_group = group;
    sub->addAction(tr("All Groups"), this, [this, prepare, target] {
      const editor_position at = prepare();
      if (at.slot > 0) all_groups(at.slot, at.rows_shown, target);
    });
    sub->addAction(tr("Trunk System settings"), this, [this, prepare, target] {
      const editor_position at = prepare();
      if (at.slot > 0) trunk_settings(at.slot, at.group, target);
    });
  }
  return print_group;
}

// `g` is 0-based and is checked against the grid's groups; when it is out of range, nothing is
// output. The title reads `groups[g + 1]`, so the group records run one ahead of the tab index.
// Example: tab 2 of system "Metro" is named "Metro " plus the name of record 3.
void print_commands::current_group(int slot, int g, int rows_shown, print_target target) {
  const channel_grid grid = grid_of_slot(model_, slot);
  if (g < 0 || g >= int(grid.groups.size())) return;
  const system_slot& s = model_.slot(slot);
  // The single document is paired with `{g}` so that a problem message names this group.
  output({channel_list_report(s, grid.kind, grid.groups[g], g, rows_shown, today_text())}, {g}, target,
         s.sys[sysdata::name] + u' ' + s.groups[g + 1][groupdata::name]);
}

// Only visible groups are collected. `output` pairs this list with the documents by position, so a
// failure on document d names `shown[d]`. When no group is visible, nothing happens at all, not
// even a dialog.
void print_commands::all_groups(int slot, int rows_shown, print_target target) {
  const system_slot& s = model_.slot(slot);
  const channel_grid grid = grid_of_slot(model_, slot);
  std::vector<int> shown;
  for (int g = 0; g < int(grid.groups.size()); ++g)
    if (grid.groups[g].visible) shown.push_back(g);
  if (!shown.empty())
    output(all_groups_reports(s, grid, rows_shown, today_text()), shown, target, s.sys[sysdata::name]);
}

void print_commands::trunk_settings(int slot, int current_group, print_target target) {
  const system_slot& s = model_.slot(slot);
  // For any other system class this returns silently.
  if (s.sys[sysdata::sys_class] != sys_class::trunk) return;
  output({trunk_settings_report(s, today_text())}, {current_group}, target, s.sys[sysdata::name]);
}

// Slot 0 stands for all systems and prints their system keys under the name "QuickKeys". Any other
// slot prints that system's group keys under its own name. In both cases group 0 is the one a
// problem message would name.
void print_commands::quick_keys(int slot, print_target target) {
  if (slot == 0) {
    output({system_keys_report(model_, today_text())}, {0}, target, QStringLiteral("QuickKeys"));
    return;
  }
  const system_slot& s = model_.slot(slot);
  output({group_keys_report(s, group_view(model_, slot), today_text())}, {0}, target, s.sys[sysdata::name]);
}

// For a PDF, the path is asked for first, and one write covers every document; a failure names the
// first group. Preview paints all documents into one dialog. The printer path shows the print
// dialog and then prints each document separately.
void print_commands::output(const std::vector<report_document>& docs, const std::vector<int>& groups,
                            print_target target, const QString& name) {
  if (target == print_target::pdf) {
    const QString path = ws_.dialogs().save_file(QStringLiteral("Export as PDF"), {}, name + QStringLiteral(".pdf"),
                                                 QStringLiteral("PDF files|*.pdf"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty()) return;
    const result<int> written = write_pdf(path, name, docs);
    if (!written.ok()) ws_.dialogs().message(print_problem_text(groups.front(), printer_error, written.message()));
    return;
  }
  // HighResolution lays the pages out at the printer's own resolution rather than the screen's.
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(name);
  if (target == print_target::preview) {
    QPrintPreviewDialog preview(&printer, window_);
    // Capturing `docs` by reference holds because `exec` blocks until the preview closes, and that
    // happens before `output` returns; the preview may ask for repaints several times while open.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&docs](QPrinter* p) { paint_reports(*p, docs); });
    preview.exec();
    return;
  }
  QPrintDialog dialog(&printer, window_);
  if (dialog.exec() != QDialog::Accepted) return;
  // Each document is a job of its own; a failed one does not stop the next.
  for (std::size_t d = 0; d < docs.size(); ++d) {
    // `groups[d]` needs at least as many group entries as documents; each caller passes them in
    // step.
    const paint_result r = paint_reports(printer, {docs[d]});
    if (!r.error.isEmpty()) ws_.dialogs().message(print_problem_text(groups[d], printer_error, r.error));
  }
}

}  // namespace kav
