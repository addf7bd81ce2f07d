// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl rr WHAT [ID]: walks the RadioReference service as the import window
// does, and imports chosen subcategories of a county or agency into a system
// file. The password comes from standard input or the environment, never
// from the command line.
#include <QEventLoop>
#include <QFile>
#include <QProcessEnvironment>
#include <algorithm>
#include <optional>

#include "cli/command.h"
#include "io/rr_client.h"
#include "io/rr_import.h"
#include "model/formats/system_file.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

// The environment variable the password is read from when --password-stdin is not given.
const QString password_variable = QStringLiteral("KAV230_RR_PASSWORD");

// Runs one request to its end.
std::optional<QByteArray> fetch(rr::client& c, rr::request_kind kind, const QString& id, io& io) {
  // body stays empty on failure, so the caller only has to test the optional; the failure text is
  // already on stderr.
  std::optional<QByteArray> body;
  bool done = false;
  QEventLoop loop;
  const auto a = QObject::connect(&c, &rr::client::replied, [&](rr::request_kind, const QByteArray& b) {
    body = b;
    done = true;
    loop.quit();
  });
  const auto f = QObject::connect(&c, &rr::client::failed, [&](rr::request_kind, const rr::failure& why) {
    io.err << "kavctl rr: " << (why.title.isEmpty() ? QString() : why.title + u' ') << why.text << '\n';
    done = true;
    loop.quit();
  });
  c.fetch(kind, id);
  // The done flag covers a reply or failure signalled during c.fetch itself. A quit() before
  // exec() does not stop a later exec(), so the loop would otherwise wait for a signal that
  // already came.
  if (!done) loop.exec();
  // Both connections are removed because their lambdas capture this call's locals. Later fetches
  // on the same client would otherwise run them with dangling references.
  QObject::disconnect(a);
  QObject::disconnect(f);
  return body;
}

// The records of a reply, or the reason on stderr.
template <typename T>
std::optional<T> read(const result<T>& p, io& io) {
  // Gives a copy of the parsed value, or prints the parse error and gives nullopt, so each caller
  // needs only one check.
  if (p.ok()) return p.value;
  io.err << "kavctl rr: " << p.message() << '\n';
  return std::nullopt;
}

void sort_by_name(std::vector<rr::subcategory>& subs) {
  // stable_sort keeps the service's own order among subcategories with the same name.
  std::stable_sort(subs.begin(), subs.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
}

void print_subcategories(const std::vector<rr::subcategory>& subs, io& io) {
  // Each line starts with "subcat" so the county listing's subcategory lines can be told apart
  // from its "agency" lines.
  for (const auto& s : subs) io.out << "subcat\t" << s.scid << '\t' << s.name << '\t' << s.category << '\n';
}

// The name a state's list gives a county (or a statewide agency), as the
// window's lists show it; the reason on stderr when there is none.
std::optional<QString> listed_name(rr::client& c, bool is_county, const QString& state, const QString& id, io& io) {
  // The state id is the request id: a county is looked up in the state's county list, an agency in
  // its statewide agencies.
  const auto body = fetch(c, is_county ? rr::request_kind::counties : rr::request_kind::state_agencies, state, io);
  if (!body) return std::nullopt;
  if (is_county) {
    const auto counties = read(rr::parse_counties(*body), io);
    if (!counties) return std::nullopt;
    for (const auto& county : *counties)
      if (county.ctid == id) return county.name;
  } else {
    const auto agencies = read(rr::parse_state_agencies(*body), io);
    if (!agencies) return std::nullopt;
    for (const auto& agency : *agencies)
      if (agency.aid == id) return agency.name;
  }
  // Reached when the list parsed but no entry had the id, so the import stops before anything is
  // fetched or written.
  io.err << "kavctl rr import: " << (is_county ? "county " : "agency ") << id << " is not listed for state " << state
         << "; nothing written\n";
  return std::nullopt;
}

// A country name, compared without case, is turned into its numeric code; any other text, such as
// a code already typed, passes through unchanged.
QString country_code(const QString& text) {
  for (const auto& c : rr::countries())
    if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return QString::number(c.code);
  return text;
}

class rr_command : public command {
 public:
  QString name() const override { return QStringLiteral("rr"); }
  QString summary() const override {
    return QStringLiteral("Walk the RadioReference service and import subcategories into a system file.");
  }
  void describe(QCommandLineParser& p) const override {
    p.addPositionalArgument(QStringLiteral("WHAT"),
                            QStringLiteral("states [COUNTRY] | counties STID | agencies STID | county CTID | "
                                           "agency AID | frequencies SCID | import"));
    p.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("The id the request needs."), QStringLiteral("[ID]"));
    p.addOption({QStringLiteral("user"), QStringLiteral("Account name."), QStringLiteral("NAME")});
    p.addOption({QStringLiteral("password-stdin"),
                 QStringLiteral("Read the password from the first line of standard input (otherwise from ") +
                     password_variable + QStringLiteral(").")});
    p.addOption({QStringLiteral("url"), QStringLiteral("Address of the service (default: the setting \"url\")."),
                 QStringLiteral("URL")});
    p.addOption({QStringLiteral("cafile"),
                 QStringLiteral("Certificate authorities (PEM) to trust besides the system's (default: the "
                                "setting \"cafile\")."),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("timeout"),
                 QStringLiteral("Time limit of each request in seconds, 1..3600 (default 30)."),
                 QStringLiteral("SECONDS")});
    p.addOption({QStringLiteral("county"), QStringLiteral("import: the county."), QStringLiteral("CTID")});
    p.addOption({QStringLiteral("agency"), QStringLiteral("import: the agency."), QStringLiteral("AID")});
    p.addOption({QStringLiteral("scid"),
                 QStringLiteral("import: a subcategory to import (repeatable; default: the first 20 by name)."),
                 QStringLiteral("SCID")});
    p.addOption({QStringLiteral("name"), QStringLiteral("import: the system name."), QStringLiteral("NAME")});
    p.addOption({QStringLiteral("state"),
                 QStringLiteral("import without --name: the state whose county or statewide agency names the "
                                "system, as in the window."),
                 QStringLiteral("STID")});
    p.addOption({QStringLiteral("qkey"), QStringLiteral("import: the system quick key 0..9."), QStringLiteral("KEY")});
    p.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                 QStringLiteral("import: the system file to write."),
                 QStringLiteral("OUT.mem")});
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    const QStringList pos = args.positionalArguments();
    const QString what = pos.value(0);
    const QString id = pos.value(1);
    // These kinds need an ID; states takes an optional one and import takes none.
    static const QStringList with_id{"counties", "agencies", "county", "agency", "frequencies"};
    const bool known = what == u"states" || what == u"import" || with_id.contains(what);
    if (!known || pos.size() > 2 || (with_id.contains(what) && id.isEmpty()) || (what == u"import" && pos.size() > 1)) {
      io.err << "kavctl rr: give one of states [COUNTRY], counties STID, agencies STID, county CTID, agency AID, "
                "frequencies SCID, import\n";
      return usage_error;
    }

    const auto settings = rr::service_settings::load(ws.settings());
    rr::client client;
    // --url, when given, overrides the stored setting, and import reuses the same choice for the
    // system's web page.
    client.set_base_url(args.isSet(QStringLiteral("url")) ? args.value(QStringLiteral("url")) : settings.url);
    const QString ca_file =
        args.isSet(QStringLiteral("cafile")) ? args.value(QStringLiteral("cafile")) : settings.ca_file;
    // An empty CA file means no extra authorities are added, and a file that cannot be used stops
    // the command before any request is sent.
    if (!ca_file.isEmpty()) {
      if (const auto trusted = client.set_ca_file(ca_file); !trusted.ok()) {
        io.err << "kavctl rr: " << trusted.what() << '\n';
        return failed;
      }
    }
    if (args.isSet(QStringLiteral("timeout"))) {
      bool ok = false;
      const double seconds = args.value(QStringLiteral("timeout")).toDouble(&ok);
      // Written so that "nan" fails too: an unchecked value would overflow the milliseconds.
      if (!ok || !(seconds >= rr::min_time_limit_s && seconds <= rr::max_time_limit_s)) {
        io.err << "kavctl rr: --timeout takes a number of seconds from " << rr::min_time_limit_s << " to "
               << rr::max_time_limit_s << '\n';
        return usage_error;
      }
      // The limit is given in milliseconds, so for example 2.5 seconds becomes 2500.
      client.set_time_limit(int(seconds * 1000));
    }
    // The environment variable is read first; --password-stdin replaces it when set.
    QString password = QProcessEnvironment::systemEnvironment().value(password_variable);
    if (args.isSet(QStringLiteral("password-stdin"))) {
      QFile in;
      if (!in.open(stdin, QIODevice::ReadOnly)) {
        io.err << "kavctl rr: standard input cannot be read\n";
        return failed;
      }
      // Only the first line is used, trimmed, so its line end and surrounding blanks are not part
      // of the password.
      password = QString::fromUtf8(in.readLine()).trimmed();
    }
    // Without --user the account name is empty.
    client.set_account(args.value(QStringLiteral("user")), password);

    if (what == u"import") return import(ws, client, args, settings.url, io);
    // For states, an empty ID falls back to the country setting, and either one goes through
    // country_code.
    return walk(client, what, what == u"states" ? country_code(id.isEmpty() ? settings.country : id) : id, io);
  }

 private:
  static int walk(rr::client& client, const QString& what, const QString& id, io& io) {
    using k = rr::request_kind;
    // run() has already limited what to the known kinds, so anything that reaches the last branch
    // is frequencies.
    const k kind = what == u"states"     ? k::states
                   : what == u"counties" ? k::counties
                   : what == u"agencies" ? k::state_agencies
                   : what == u"county"   ? k::county
                   : what == u"agency"   ? k::agency
                                         : k::frequencies;
    const auto body = fetch(client, kind, id, io);
    if (!body) return failed;
    switch (kind) {
      case k::states: {
        const auto states = read(rr::parse_states(*body), io);
        if (!states) return failed;
        for (const auto& s : *states) io.out << s.stid << '\t' << s.label() << '\n';
        break;
      }
      case k::counties: {
        const auto counties = read(rr::parse_counties(*body), io);
        if (!counties) return failed;
        for (const auto& c : *counties) io.out << c.ctid << '\t' << c.name << '\n';
        break;
      }
      case k::state_agencies: {
        auto agencies = read(rr::parse_state_agencies(*body), io);
        if (!agencies) return failed;
        // Agencies are sorted by name, and equal names keep the service's order.
        std::stable_sort(agencies->begin(), agencies->end(),
                         [](const auto& a, const auto& b) { return a.name < b.name; });
        for (const auto& a : *agencies) io.out << a.aid << '\t' << a.name << '\n';
        break;
      }
      case k::county: {
        auto content = read(rr::parse_county(*body), io);
        if (!content) return failed;
        sort_by_name(content->subcategories);
        print_subcategories(content->subcategories, io);
        // A county prints its sorted subcategories first and then its agencies, each agency line
        // tagged "agency".
        for (const auto& a : content->agencies) io.out << "agency\t" << a.aid << '\t' << a.name << '\n';
        break;
      }
      case k::agency: {
        auto subs = read(rr::parse_agency(*body), io);
        if (!subs) return failed;
        sort_by_name(*subs);
        print_subcategories(*subs, io);
        break;
      }
      case k::frequencies: {
        const auto list = read(rr::parse_frequencies(*body), io);
        if (!list) return failed;
        // Each line has four tab-separated fields: output frequency, description, subtone as it
        // would be stored, and FCC column.
        for (const auto& f : list->listed)
          io.out << f.freq_out << '\t' << f.desc << '\t' << rr::stored_subtone(rr::preview_subtone(f.tone)) << '\t'
                 << f.fcc << '\n';
        // The count goes to stderr so stdout holds only the frequency lines.
        io.err << list->lines << " frequency lines, " << list->listed.size() << " with a frequency\n";
        break;
      }
    }
    return ok;
  }

  static int import(workspace& ws, rr::client& client, const QCommandLineParser& args, const QString& base_setting,
                    io& io) {
    const QString county = args.value(QStringLiteral("county"));
    const QString agency = args.value(QStringLiteral("agency"));
    const QString out = args.value(QStringLiteral("output"));
    // Equal emptiness means both or neither of --county and --agency was given, and exactly one is
    // needed.
    if (county.isEmpty() == agency.isEmpty() || out.isEmpty()) {
      io.err << "kavctl rr import: give --county CTID or --agency AID, and -o OUT.mem\n";
      return usage_error;
    }
    const QString state = args.value(QStringLiteral("state"));
    // Without --name the system is named from the state's list, so --state is then required.
    if (!args.isSet(QStringLiteral("name")) && state.isEmpty()) {
      io.err << "kavctl rr import: give --name NAME, or --state STID to name the system after the county or "
                "agency\n";
      return usage_error;
    }
    QString quick_key;
    if (args.isSet(QStringLiteral("qkey"))) {
      bool ok = false;
      const int key = args.value(QStringLiteral("qkey")).toInt(&ok);
      if (!ok || key < 0 || key > 9) {
        io.err << "kavctl rr import: --qkey takes a key 0..9\n";
        return usage_error;
      }
      quick_key = QString::number(key + 1);  // stored as the list position after "None"
    }
    // The output is checked before any request, so an unwritable path costs no network traffic.
    if (!can_write_file(out, QStringLiteral("rr import"), io)) return failed;

    QString name = args.value(QStringLiteral("name"));
    if (!args.isSet(QStringLiteral("name"))) {
      // The county id is looked up when --county was given, the agency id otherwise.
      const auto listed = listed_name(client, !county.isEmpty(), state, county.isEmpty() ? agency : county, io);
      if (!listed) return failed;
      name = *listed;
    }

    std::vector<rr::subcategory> subs;
    if (!county.isEmpty()) {
      const auto body = fetch(client, rr::request_kind::county, county, io);
      if (!body) return failed;
      const auto content = read(rr::parse_county(*body), io);
      if (!content) return failed;
      subs = content->subcategories;
    } else {
      const auto body = fetch(client, rr::request_kind::agency, agency, io);
      if (!body) return failed;
      const auto list = read(rr::parse_agency(*body), io);
      if (!list) return failed;
      subs = *list;
    }
    sort_by_name(subs);
    std::vector<rr::subcategory> chosen;
    const QStringList wanted = args.values(QStringLiteral("scid"));
    // Without --scid, the first max_import_groups subcategories by name are chosen. With --scid,
    // the ones listed are kept in sorted order, and each is taken once even when repeated.
    for (const auto& s : subs)
      if (wanted.isEmpty() ? chosen.size() < std::size_t(rr::max_import_groups) : wanted.contains(s.scid))
        chosen.push_back(s);
    // One --scid the service does not offer ends the whole import, even when others match.
    for (const QString& scid : wanted)
      if (std::none_of(subs.begin(), subs.end(), [&](const auto& s) { return s.scid == scid; })) {
        io.err << "kavctl rr import: subcategory " << scid << " is not offered there; nothing written\n";
        return failed;
      }
    if (chosen.empty()) {
      io.err << "kavctl rr import: no subcategory to import; nothing written\n";
      return failed;
    }

    rr::preview_job job(client);
    std::optional<rr::failure> why;
    QEventLoop loop;
    QObject::connect(&job, &rr::preview_job::progress, [&](int done, int total) {
      // done is used as a count from 1, so chosen[done - 1] is the subcategory just fetched; the
      // flush shows progress as it happens.
      io.err << "Fetched " << done << '/' << total << ' ' << chosen[done - 1].label() << '\n';
      io.err.flush();
    });
    // finished only ends the loop, while failed also keeps the reason so the import can stop after
    // exec() returns.
    QObject::connect(&job, &rr::preview_job::finished, &loop, &QEventLoop::quit);
    QObject::connect(&job, &rr::preview_job::failed, [&](const rr::failure& f) {
      why = f;
      loop.quit();
    });
    job.start(chosen);
    loop.exec();
    if (why) {
      io.err << "kavctl rr: " << (why->title.isEmpty() ? QString() : why->title + u' ') << why->text
             << "; nothing written\n";
      return failed;
    }

    // The web page is built from the same base address the client was given.
    const QString base = args.isSet(QStringLiteral("url")) ? args.value(QStringLiteral("url")) : base_setting;
    const rr::system_choice choice{name, quick_key,
                                   county.isEmpty() ? rr::web_page(base, QStringLiteral("aid"), agency)
                                                    : rr::web_page(base, QStringLiteral("ctid"), county)};
    const import_result made = rr::create_system(ws.model(), job.result(), choice);
    for (const auto& p : made.problems) io.err << p.text() << '\n';
    // A system that was not added, or whose channels failed to be stored, stops the import before
    // any file is written.
    if (!made.added || made.store_failed) {
      io.err << "kavctl rr import: no system was made; nothing written\n";
      return failed;
    }
    // written.value holds the file name used in both the error and the success message.
    const auto written = write_system_file(ws.model(), made.slot, out, true);
    if (!written.ok()) {
      io.err << "kavctl rr import: " << written.value << " could not be written: " << written.what() << '\n';
      return failed;
    }
    io.err << "Wrote " << written.value << " (system " << made.name << ")\n";
    return ok;
  }
};

registration<rr_command> reg;

}  // namespace
}  // namespace kav::cli
