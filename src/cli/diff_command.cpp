// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl diff A B: the differences between two system files, or two sets of
// systems (folders of system files, profiles) paired by system name.
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <functional>

#include "cli/command.h"
#include "cli/system_loader.h"
#include "link/read_back.h"
#include "model/data/scanner_model.h"
#include "model/formats/profile.h"
#include "model/formats/system_file.h"
#include "model/systems/system_diff.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

constexpr int could_not_compare = 2;

// The system files a path stands for: a folder's *.mem files in name order,
// the files a profile lists, or the file itself. A folder or a profile is a
// set, whose systems are paired by name.
struct side {
  bool is_set = false;
  QStringList files;
};

result<side> side_of(const QString& path) {
  result<side> r;
  const QFileInfo info(path);
  if (!info.exists()) return result<side>::failed({}, not_found_text(path));
  const bool is_profile = info.suffix().compare(u"pfl", Qt::CaseInsensitive) == 0;
  if (!info.isDir() && !is_profile) {
    r.value.files = QStringList{path};
    return r;
  }
  if (!info.isReadable()) return result<side>::failed(path, QStringLiteral("cannot be read"));
  r.value.is_set = true;
  if (is_profile) {
    r.value.files = profile_system_lines(path);
    return r;
  }
  const QDir dir(path);
  for (const QString& name : dir.entryList({QStringLiteral("*.mem")}, QDir::Files, QDir::Name))
    r.value.files << dir.filePath(name);
  return r;
}

// Systems are taken one at a time: each is read into a slot, what is needed of
// it kept and the slot freed, so no number of systems runs out of slots or memory.
template <typename T>
result<T> take_system(scanner_model& model, const QString& file, const std::function<T(int)>& take) {
  const auto loaded = load_system(model, file);
  if (loaded.value == 0) return result<T>::failed({}, loaded.message());
  result<T> r{take(loaded.value)};
  model.remove_system(loaded.value);
  model.clear_slot(loaded.value);
  return r;
}

// The system name of each file; a profile may name one file many times.
result<QStringList> names_of(scanner_model& model, const QStringList& files) {
  result<QStringList> r;
  QHash<QString, QString> known;
  for (const QString& file : files) {
    auto name = known.constFind(file);
    if (name == known.cend()) {
      const result<QString> taken =
          take_system<QString>(model, file, [&model](int slot) { return model.slot(slot).sys[sysdata::name]; });
      if (!taken.ok()) {
        r.add(taken);
        return r;
      }
      name = known.insert(file, taken.value);
    }
    r.value << *name;
  }
  return r;
}

// The snapshot of the file compared last on one side, kept for the next pair
// that names the same file.
struct last_snapshot {
  QString file;
  system_snapshot snapshot;

  problem_report load(scanner_model& model, const QString& path) {
    if (path == file) return {};
    file.clear();
    result<system_snapshot> taken =
        take_system<system_snapshot>(model, path, [&model](int slot) { return take_snapshot(model, slot); });
    if (!taken.ok()) return taken;
    file = path;
    snapshot = std::move(taken.value);
    return {};
  }
};

class diff_command : public command {
 public:
  QString name() const override { return QStringLiteral("diff"); }
  QString summary() const override {
    return QStringLiteral("Compare two system files, folders or profiles (exit 0 equal, 1 different, 2 not compared).");
  }
  void describe(QCommandLineParser& p) const override {
    p.addPositionalArgument(
        QStringLiteral("A"),
        QStringLiteral("A system file (.mem, .usd), a folder (its *.mem files) or a profile (.pfl)."));
    p.addPositionalArgument(
        QStringLiteral("B"),
        QStringLiteral("The same for the other side. Two files are compared as they are; otherwise systems are "
                       "paired by name and a system of one side only is listed as \"only in A\" or \"only in B\". "
                       "Each difference is one line: SYSTEM / group N \"NAME\" / channel N (FREQUENCY): FIELD "
                       "\"value in A\" != \"value in B\". Nothing is printed when they are equal."));
    p.addOption({QStringLiteral("scanner"),
                 QStringLiteral("Compare only what the scanner stores, each channel as a send would store it "
                                "(e.g. a library against a fresh read).")});
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    const QStringList paths = args.positionalArguments();
    if (paths.size() != 2) {
      io.err << "kavctl diff: give two files, folders or profiles A and B\n";
      return usage_error;
    }
    const auto refuse = [&io](const problem_report& why) {
      for (const QString& text : why.texts()) io.err << "kavctl diff: " << text << '\n';
      return could_not_compare;
    };
    scanner_model& model = ws.model();
    const result<side> a = side_of(paths[0]);
    if (!a.ok()) return refuse(a);
    const result<side> b = side_of(paths[1]);
    if (!b.ok()) return refuse(b);

    std::vector<system_pair> pairs{{0, 0}};
    QStringList a_names, b_names;
    if (a.value.is_set || b.value.is_set) {
      // Every file is read once for its name before anything is printed, so
      // a file that cannot be read stops the comparison before it starts.
      const result<QStringList> an = names_of(model, a.value.files);
      if (!an.ok()) return refuse(an);
      const result<QStringList> bn = names_of(model, b.value.files);
      if (!bn.ok()) return refuse(bn);
      a_names = an.value;
      b_names = bn.value;
      pairs = pair_by_name(a_names, b_names);
    }

    const diff_scope scope = args.isSet(QStringLiteral("scanner")) ? diff_scope::scanner : diff_scope::file;
    std::size_t count = 0;
    const auto print = [&](const difference& d) {
      io.out << difference_text(d) << '\n';
      ++count;
    };
    last_snapshot sa, sb;
    for (const system_pair& p : pairs) {
      if (p.b < 0) {
        print(one_side_only(diff_kind::only_in_a, a_names[p.a]));
        continue;
      }
      if (p.a < 0) {
        print(one_side_only(diff_kind::only_in_b, b_names[p.b]));
        continue;
      }
      problem_report loaded = sa.load(model, a.value.files[p.a]);
      if (loaded.ok()) loaded = sb.load(model, b.value.files[p.b]);
      if (!loaded.ok()) return refuse(loaded);
      for (const difference& d : compare_systems(sa.snapshot, sb.snapshot, scope, channel_read_back)) print(d);
    }
    io.err << (count == 0 ? QStringLiteral("equal")
                          : QString::number(count) +
                                (count == 1 ? QStringLiteral(" difference") : QStringLiteral(" differences")))
           << '\n';
    return count == 0 ? ok : failed;
  }
};

registration<diff_command> reg;

}  // namespace
}  // namespace kav::cli
