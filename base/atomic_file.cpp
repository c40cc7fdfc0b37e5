#include "base/atomic_file.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <set>

#include "base/path_text.h"
#include "base/signals_wait.h"

namespace krv {
namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr const char* kJournalHeader = "krv620 save set 1";

fs::path Absolute(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

std::error_code Errc(std::errc code) {
  return std::make_error_code(code);
}

// ".krv1a2b3c4d.tmp": short, so that a target name of 255 bytes still works.
std::string ShortName(const char* suffix) {
  static std::mt19937 random{std::random_device{}()};
  char text[32];
  std::snprintf(text, sizeof text, ".krv%08x%s", static_cast<unsigned>(random()), suffix);
  return text;
}

// A new file of a short unused name in folder.
std::error_code CreateUnique(FileSystem& files, const fs::path& folder, const char* suffix,
                             std::span<const std::uint8_t> bytes, const FileFacts* like,
                             fs::path& created) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path candidate = folder / ShortName(suffix);
    const std::error_code error = files.WriteNewFile(candidate, bytes, like);
    if (error == std::errc::file_exists) continue;
    if (!error) created = candidate;
    return error;
  }
  return Errc(std::errc::file_exists);
}

fs::path UnusedName(const FileSystem& files, const fs::path& folder, const char* suffix) {
  fs::path candidate;
  do {
    candidate = folder / ShortName(suffix);
  } while (files.Facts(candidate, false).Exists());
  return candidate;
}

// The journal of a set: beside its main file, named after the main file's path.
fs::path JournalPath(const fs::path& mainTarget) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : PathText(mainTarget)) {
#ifdef _WIN32
    // Names that differ only in case are one file there, and find one journal.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
#endif
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char name[32];
  std::snprintf(name, sizeof name, ".krv%016llx.set", static_cast<unsigned long long>(hash));
  return mainTarget.parent_path() / name;
}

// One file of a set.
struct Member {
  fs::path shown;   // as the caller named it
  fs::path target;  // the file replaced: links followed, absolute
  fs::path temp;    // the new bytes until they are renamed into place
  fs::path backup;  // second name of the old file; empty when there was none
  FileFacts old;
  const std::vector<std::uint8_t>* bytes = nullptr;
  bool direct = false;  // a device or a pipe: written into
  bool renamed = false;
};

std::vector<std::uint8_t> JournalBytes(const std::vector<Member*>& members) {
  std::string text = kJournalHeader;
  text += '\0';
  for (const Member* m : members) {
    for (const fs::path* p : {&m->target, &m->temp, &m->backup}) {
      text += PathText(*p);
      text += '\0';
    }
  }
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::optional<std::vector<Member>> ReadJournal(const fs::path& journal) {
  const auto bytes = ReadWholeFile(journal, 1u << 20);
  if (!bytes) return std::nullopt;
  std::vector<std::string> fields;
  std::string field;
  for (std::uint8_t b : *bytes) {
    if (b == 0) {
      fields.push_back(field);
      field.clear();
    } else {
      field += static_cast<char>(b);
    }
  }
  if (!field.empty() || fields.empty() || fields[0] != kJournalHeader || fields.size() % 3 != 1)
    return std::nullopt;
  std::vector<Member> members;
  for (std::size_t i = 1; i < fields.size(); i += 3) {
    Member m;
    m.shown = m.target = PathFromText(fields[i]);
    m.temp = PathFromText(fields[i + 1]);
    m.backup = PathFromText(fields[i + 2]);
    if (m.target.empty() || m.temp.empty()) return std::nullopt;
    members.push_back(m);
  }
  return members;
}

// Which files of a journal's set hold their new bytes.
void MarkRenamed(const FileSystem& files, std::vector<Member>& members) {
  for (Member& m : members) {
    const bool tempThere = files.Facts(m.temp, false).Exists();
    // Renamed: the temporary is gone and the old file still has its second
    // name (a restored file took that name back); a file new to the set is
    // there.
    m.renamed = !tempThere && (m.backup.empty() ? files.Facts(m.target, false).Exists()
                                                : files.Facts(m.backup, false).Exists());
  }
}

std::set<fs::path> Folders(const std::vector<Member*>& members) {
  std::set<fs::path> folders;
  for (const Member* m : members) folders.insert(m->target.parent_path());
  return folders;
}

// Removes what a set leaves beside its files once it is whole again. The
// journal goes first: whatever stops the program after it leaves a whole set,
// at worst with a hidden temporary or second name beside it.
void RemoveLeftovers(FileSystem& files, const std::vector<Member*>& members,
                     const fs::path& journal) {
  // A journal that stays needs the rest to tell the set's state later.
  if (files.Facts(journal, false).Exists() && files.Remove(journal)) return;
  for (const Member* m : members) {
    if (files.Facts(m->temp, false).Exists()) files.Remove(m->temp);
    if (!m->backup.empty() && files.Facts(m->backup, false).Exists()) files.Remove(m->backup);
  }
  for (const fs::path& folder : Folders(members)) files.SyncFolder(folder);
}

// Puts the old files back over the renamed ones. False when one could not go
// back: then everything stays for FinishInterruptedSave.
bool PutBackOldFiles(FileSystem& files, const std::vector<Member*>& members, std::string& error) {
  bool ok = true;
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    Member& m = **it;
    if (!m.renamed) continue;
    const std::error_code e =
        m.backup.empty() ? files.Remove(m.target) : files.Rename(m.backup, m.target);
    if (e) {
      if (ok) error += "; cannot put back " + PathText(m.shown) + ": " + ErrorText(e);
      ok = false;
    } else {
      m.renamed = false;
    }
  }
  return ok;
}

SaveResult Failure(SaveOutcome outcome, std::string error) {
  SaveResult r;
  r.outcome = outcome;
  r.error = std::move(error);
  return r;
}

SaveResult Saved() {
  SaveResult r;
  r.outcome = SaveOutcome::Saved;
  return r;
}

std::string CannotWrite(const Member& m, const std::error_code& error) {
  return "cannot write " + PathText(m.shown) + ": " + ErrorText(error);
}

// The temporaries of a save that did not get as far as its renames.
void RemoveTemporaries(FileSystem& files, const std::vector<Member*>& members) {
  for (const Member* m : members)
    if (!m->temp.empty()) files.Remove(m->temp);
}

}  // namespace

std::string SaveResult::Describe() const {
  switch (outcome) {
    case SaveOutcome::Saved:
      return error;
    case SaveOutcome::Unchanged:
      return error + "; the previous files are unchanged";
    case SaveOutcome::Mixed:
      return error +
             "; the files are left from two saves: opening the file offers the previous ones";
  }
  return error;
}

fs::path SaveTarget(const fs::path& file, const FileSystem& files) {
  fs::path path = Absolute(file);
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    if (files.Facts(path, false).kind != FileFacts::Kind::Symlink) return path;
    const auto target = files.LinkTarget(path);
    if (!target) return path;
    path = Absolute(target->is_absolute() ? *target : path.parent_path() / *target);
  }
  return path;
}

std::optional<std::string> SaveTargetProblem(const fs::path& file, FileSystem& files) {
  const fs::path target = SaveTarget(file, files);
  switch (files.Facts(target, false).kind) {
    case FileFacts::Kind::Directory:
      return PathText(file) + " is a folder";
    case FileFacts::Kind::Symlink:
      return "cannot write " + PathText(file) + ": " +
             ErrorText(Errc(std::errc::too_many_symbolic_link_levels));
    case FileFacts::Kind::Other:
      return std::nullopt;  // written into
    default:
      break;
  }
  fs::path probe;
  if (const auto error = CreateUnique(files, target.parent_path(), ".tmp", {}, nullptr, probe))
    return "cannot write " + PathText(file) + ": " + ErrorText(error);
  files.Remove(probe);
  return std::nullopt;
}

SaveResult SaveFiles(const std::vector<FileToSave>& toSave, FileSystem& files) {
  std::vector<Member> all;
  all.reserve(toSave.size());
  for (const FileToSave& f : toSave) {
    Member m;
    m.shown = f.path;
    m.target = SaveTarget(f.path, files);
    m.bytes = &f.bytes;
    m.old = files.Facts(m.target, false);
    switch (m.old.kind) {
      case FileFacts::Kind::Directory:
        return Failure(SaveOutcome::Unchanged, PathText(f.path) + " is a folder");
      case FileFacts::Kind::Symlink:
        return Failure(SaveOutcome::Unchanged,
                       CannotWrite(m, Errc(std::errc::too_many_symbolic_link_levels)));
      case FileFacts::Kind::Other:
        m.direct = true;
        break;
      default:
        break;
    }
    for (const Member& before : all)
      if (before.target == m.target || before.old.SameFile(m.old))
        return Failure(SaveOutcome::Unchanged,
                       PathText(f.path) + " and " + PathText(before.shown) + " are the same file");
    all.push_back(m);
  }
  std::vector<Member*> set;  // the files replaced by a rename
  for (Member& m : all)
    if (!m.direct) set.push_back(&m);
  const fs::path journal = set.size() > 1 ? JournalPath(set[0]->target) : fs::path();

  // An earlier save of this set that was cut short: its previous files first.
  if (!journal.empty() && files.Facts(journal, false).Exists()) {
    const SaveResult earlier = FinishInterruptedSave(set[0]->target, true, files);
    if (earlier.outcome == SaveOutcome::Mixed) return earlier;
  }

  // Every new file on disk beside its target.
  for (Member* m : set) {
    const FileFacts* like = m->old.kind == FileFacts::Kind::Regular ? &m->old : nullptr;
    if (const auto error =
            CreateUnique(files, m->target.parent_path(), ".tmp", *m->bytes, like, m->temp)) {
      RemoveTemporaries(files, set);
      return Failure(SaveOutcome::Unchanged, CannotWrite(*m, error));
    }
  }
  for (Member& m : all) {
    if (!m.direct) continue;
    if (const auto error = files.WriteInto(m.target, *m.bytes)) {
      RemoveTemporaries(files, set);
      return Failure(SaveOutcome::Unchanged, CannotWrite(m, error));
    }
  }
  if (set.empty()) return Saved();

  SignalsWait signalsWait;
  if (set.size() == 1) {
    Member& m = *set[0];
    if (const auto error = files.Rename(m.temp, m.target)) {
      files.Remove(m.temp);
      return Failure(SaveOutcome::Unchanged, CannotWrite(m, error));
    }
    files.SyncFolder(m.target.parent_path());
    return Saved();
  }

  // The journal, then a second name for each old file, all on disk before the
  // first rename.
  for (Member* m : set)
    if (m->old.Exists()) m->backup = UnusedName(files, m->target.parent_path(), ".old");
  auto giveUp = [&](const std::string& error) {
    RemoveLeftovers(files, set, journal);
    return Failure(SaveOutcome::Unchanged, error);
  };
  fs::path journalTemp;
  if (auto error = CreateUnique(files, journal.parent_path(), ".tmp", JournalBytes(set), nullptr,
                                journalTemp)) {
    return giveUp(CannotWrite(*set[0], error));
  }
  if (auto error = files.Rename(journalTemp, journal)) {
    files.Remove(journalTemp);
    return giveUp(CannotWrite(*set[0], error));
  }
  for (Member* m : set) {
    if (m->backup.empty()) continue;
    std::error_code error = files.Link(m->target, m->backup);
    if (error && error != std::errc::file_exists) {
      // No hard links here (or not for this file): a copy does as well.
      const auto old = ReadWholeFile(m->target);
      error = old ? files.WriteNewFile(m->backup, *old, &m->old) : Errc(std::errc::io_error);
    }
    if (error)
      return giveUp("cannot keep the previous " + PathText(m->shown) + ": " + ErrorText(error));
  }
  for (const fs::path& folder : Folders(set)) {
    if (auto error = files.SyncFolder(folder))
      return giveUp("cannot write the folder " + PathText(folder) + ": " + ErrorText(error));
  }

  for (Member* m : set) {
    if (const auto error = files.Rename(m->temp, m->target)) {
      std::string text = CannotWrite(*m, error);
      if (!PutBackOldFiles(files, set, text)) return Failure(SaveOutcome::Mixed, text);
      RemoveLeftovers(files, set, journal);
      return Failure(SaveOutcome::Unchanged, text);
    }
    m->renamed = true;
  }
  for (const fs::path& folder : Folders(set)) files.SyncFolder(folder);
  RemoveLeftovers(files, set, journal);
  return Saved();
}

SaveResult SaveFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
  return SaveFiles({{file, std::vector<std::uint8_t>(bytes.begin(), bytes.end())}});
}

bool WriteFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes) {
  return SaveFile(file, bytes).ok();
}

InterruptedSave FindInterruptedSave(const fs::path& mainFile, FileSystem& files) {
  InterruptedSave found;
  const fs::path journal = JournalPath(SaveTarget(mainFile, files));
  if (!files.Facts(journal, false).Exists()) return found;
  auto members = ReadJournal(journal);
  if (!members) return found;
  MarkRenamed(files, *members);
  int renamed = 0;
  found.canComplete = true;
  for (const Member& m : *members) {
    found.files.push_back(m.target);
    if (m.renamed)
      ++renamed;
    else if (!files.Facts(m.temp, false).Exists())
      found.canComplete = false;
  }
  const int count = static_cast<int>(members->size());
  found.state = renamed == 0       ? InterruptedSave::State::NothingReplaced
                : renamed == count ? InterruptedSave::State::AllReplaced
                                   : InterruptedSave::State::Mixed;
  return found;
}

SaveResult FinishInterruptedSave(const fs::path& mainFile, bool restorePrevious,
                                 FileSystem& files) {
  const fs::path journal = JournalPath(SaveTarget(mainFile, files));
  auto members = ReadJournal(journal);
  if (!members) return Failure(SaveOutcome::Unchanged, {});
  SignalsWait signalsWait;
  MarkRenamed(files, *members);
  std::vector<Member*> set;
  for (Member& m : *members) set.push_back(&m);
  std::string error;
  if (restorePrevious) {
    if (!PutBackOldFiles(files, set, error)) return Failure(SaveOutcome::Mixed, error.substr(2));
  } else {
    for (Member* m : set) {
      if (m->renamed) continue;
      if (const auto e = files.Rename(m->temp, m->target))
        return Failure(SaveOutcome::Mixed, CannotWrite(*m, e));
      m->renamed = true;
    }
  }
  RemoveLeftovers(files, set, journal);
  return restorePrevious ? Failure(SaveOutcome::Unchanged, {}) : Saved();
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& file, std::size_t maxBytes) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  const auto size = fs::file_size(file, error);
  if (error || size > maxBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return bytes;
}

}  // namespace krv
