// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl profile FILE.pfl: the systems of a profile and whether each is there.
#include <QFileInfo>

#include "cli/command.h"
#include "model/formats/profile.h"
#include "model/formats/system_file.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

class profile_command : public command {
 public:
  QString name() const override { return QStringLiteral("profile"); }
  QString summary() const override {
    return QStringLiteral("List the system files of a profile (.pfl) with their status.");
  }
  void describe(QCommandLineParser& p) const override {
    p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The .pfl file."));
  }

  int run(workspace&, const QCommandLineParser& args, io& io) const override {
    if (args.positionalArguments().size() != 1) {
      io.err << "kavctl profile: give exactly one FILE\n";
      return usage_error;
    }
    const QString path = args.positionalArguments().front();
    // The profile is read here only to check that it can be read; the system paths themselves come
    // from profile_system_lines on the same path.
    const auto lines = read_profile_lines(path);
    if (!lines.ok()) {
      io.err << "kavctl profile: " << lines.message() << '\n';
      return failed;
    }
    int missing = 0;
    for (const QString& file : profile_system_lines(path)) {
      const QFileInfo info(file);
      // Paths that exist but are not files, such as folders, get a different text from paths that
      // do not exist; both count as missing.
      if (info.isFile()) {
        io.out << "found      " << file << '\n';
        continue;
      }
      io.out << (info.exists() ? not_a_file_text(file) : not_found_text(file)) << '\n';
      ++missing;
    }
    if (missing > 0) io.err << missing << (missing == 1 ? " system file is missing\n" : " system files are missing\n");
    // Missing files are only reported on stderr, so the exit code is ok whenever the profile
    // itself could be read.
    return ok;
  }
};

registration<profile_command> reg;

}  // namespace
}  // namespace kav::cli
