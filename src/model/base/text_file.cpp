// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/base/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "model/base/cp1252.h"

namespace kav {

result<QByteArray> read_bytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return result<QByteArray>::failed(path, f.errorString());
  return f.readAll();
}

result<QString> read_text(const QString& path) {
  const auto bytes = read_bytes(path);
  if (!bytes.ok()) return result<QString>::failed(bytes);
  return from_cp1252(bytes.value);
}

QByteArrayView byte_lines::next() {
  const qsizetype n = bytes_.size();
  const qsizetype start = pos_;
  const char* data = bytes_.data();
  while (pos_ < n && data[pos_] != '\r' && data[pos_] != '\n') ++pos_;
  const QByteArrayView line = bytes_.sliced(start, pos_ - start);
  if (pos_ < n && data[pos_] == '\r') ++pos_;
  if (pos_ < n && data[pos_] == '\n') ++pos_;
  return line;
}

void append_crlf_lines(QByteArray& out, QByteArrayView bytes) {
  out.reserve(out.size() + bytes.size() + 2);
  byte_lines lines(bytes);
  while (!lines.at_end()) {
    out.append(lines.next());
    out.append("\r\n");
  }
}

result<QStringList> read_lines(const QString& path) {
  const auto text = read_text(path);
  if (!text.ok()) return result<QStringList>::failed(text);
  return split_lines(text.value);
}

QStringList split_lines(const QString& t) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = t.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = t[i];
    if (c == u'\r' || c == u'\n') {
      lines.append(t.mid(start, i - start));
      if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  if (start < n) lines.append(t.mid(start));
  return lines;
}

QByteArray crlf_bytes(const QStringList& lines) {
  QByteArray out;
  qsizetype total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  out.reserve(total);
  for (const auto& l : lines) {
    out += to_cp1252(l);
    out += "\r\n";
  }
  return out;
}

namespace {

// Writes all of `content`, one write after another until it is all out: a
// short write (a file-size limit, a full disk) is followed by one that fails
// with the system's reason.
bool write_all(QFileDevice& f, const QByteArray& content) {
  qsizetype done = 0;
  while (done < content.size()) {
    const qint64 n = f.write(content.constData() + done, content.size() - done);
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

QString reason(const QFileDevice& f) {
  return f.error() == QFileDevice::NoError ? QStringLiteral("the file could not be written completely")
                                           : f.errorString();
}

// Writes a file that is not there yet: Unbuffered, so a failed write is seen
// at once, and the close is checked too.
result<> write_new_file(const QString& path, const QByteArray& content) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
    return result<>::failed(path, reason(f));
  if (write_all(f, content)) {
    f.close();
    if (f.error() == QFileDevice::NoError) return {};
  }
  const QString why = reason(f);
  f.remove();
  return result<>::failed(path, why);
}

}  // namespace

result<> write_scratch_file(const QString& path, const QByteArray& content) {
  if (!QFileInfo::exists(path)) return write_new_file(path, content);
  // A store replaced beside its old self, so a failed write leaves the old one whole.
  const QString fresh = path + QStringLiteral(".new");
  QFile::remove(fresh);
  if (auto written = write_new_file(fresh, content); !written.ok()) return written;
  std::error_code failure;
  std::filesystem::rename(QFile::encodeName(fresh).toStdString(), QFile::encodeName(path).toStdString(), failure);
  if (!failure) return {};
  QFile::remove(fresh);
  return result<>::failed(path, QString::fromStdString(failure.message()));
}

result<> save_file(const QString& path, const QByteArray& content) {
  // A device or a pipe is written to directly: replacing it with a regular file would destroy it.
  const QFileInfo info(path);
  if (info.exists() && !info.isFile() && !info.isDir()) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && write_all(f, content) && f.flush()) return {};
    return result<>::failed(path, reason(f));
  }
  // Unbuffered, so every write reaches the file at once and its failure is
  // seen here; QSaveFile would otherwise lose an error of its final flush.
  QSaveFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && write_all(f, content) && f.commit()) return {};
  return result<>::failed(path, reason(f));
}

namespace {

// A file being saved: its new content waits under a temporary name beside it.
struct pending_save {
  QString target;
  std::unique_ptr<QFile> fresh;
  result<> outcome;
};

// Opens a new file beside the target, with the target's permissions when it exists.
std::unique_ptr<QFile> open_beside(const QString& target) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    auto f = std::make_unique<QFile>(target + QStringLiteral(".save-") +
                                     QString::number(QRandomGenerator::global()->generate(), 36));
    if (f->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
      if (QFileInfo::exists(target)) f->setPermissions(QFile::permissions(target));
      return f;
    }
    if (!f->exists()) return f;  // not a name taken: the folder refuses
  }
  return nullptr;
}

void give_up(pending_save& p, const QString& why) {
  p.outcome = result<>::failed(p.target, why);
  if (p.fresh) p.fresh->remove();
  p.fresh.reset();
}

}  // namespace

std::vector<result<>> save_files(const std::vector<file_to_save>& files) {
  std::vector<pending_save> pending(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    pending_save& p = pending[i];
    p.target = files[i].path;
    const QFileInfo info(p.target);
    if (info.isSymLink()) p.target = info.symLinkTarget();
    if (info.exists() && !info.isFile()) {
      // A folder is refused by save_file; a device or a pipe is written to directly.
      p.outcome = save_file(p.target, files[i].content);
      continue;
    }
    p.fresh = open_beside(p.target);
    if (!p.fresh) give_up(p, QStringLiteral("no temporary file could be made beside it"));
    else if (!p.fresh->isOpen() || !write_all(*p.fresh, files[i].content)) give_up(p, reason(*p.fresh));
  }
  for (pending_save& p : pending)
    if (p.fresh && ::fdatasync(p.fresh->handle()) != 0) give_up(p, QString::fromLocal8Bit(std::strerror(errno)));
  for (pending_save& p : pending) {
    if (!p.fresh) continue;
    p.fresh->close();
    if (p.fresh->error() != QFileDevice::NoError) {
      give_up(p, reason(*p.fresh));
      continue;
    }
    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(p.fresh->fileName()).toStdString(),
                            QFile::encodeName(p.target).toStdString(), failure);
    if (failure) give_up(p, QString::fromStdString(failure.message()));
  }
  std::vector<result<>> outcomes;
  outcomes.reserve(pending.size());
  for (pending_save& p : pending) outcomes.push_back(std::move(p.outcome));
  return outcomes;
}

result<> save_lines(const QString& path, const QStringList& lines) { return save_file(path, crlf_bytes(lines)); }

QString not_saved_message(const QString& what, const QString& reason) {
  return what + QStringLiteral(" NOT SAVED! Error while saving: ") + reason;
}

}  // namespace kav
