#include "base/atomic_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string_view>

#include "base/path_text.h"
#include "base/signals_wait.h"

namespace krv {
namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkDepth = 40;
// Version 2 ends with a check sum of everything before it, so that a damaged
// journal is never taken for one; version 1 (earlier programs) has none.
constexpr const char* kJournalHeader = "krv620 save set 2";
constexpr const char* kJournalHeaderV1 = "krv620 save set 1";

fs::path Absolute(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

std::error_code Errc(std::errc code) {
  return std::make_error_code(code);
}

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::uint64_t PathHash(const fs::path& path) {
  std::string text = PathText(path);
#ifdef _WIN32
  // Names that differ only in case are one file there, and find one journal.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
#endif
  return Fnv1a(text);
}

std::string Hex16(std::uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// ".krv1a2b3c4d": the start of every hidden file a save of this set makes.
std::string SetPrefix(const fs::path& mainTarget) {
  char text[16];
  std::snprintf(text, sizeof text, ".krv%08x", static_cast<unsigned>(PathHash(mainTarget) >> 32));
  return text;
}

// ".krv1a2b3c4d9e8f7a6b.tmp": short, so that a target name of 255 bytes still
// works.
std::string ShortName(const std::string& prefix, const char* suffix) {
  static std::mt19937 random{std::random_device{}()};
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(random()));
  return prefix + text + suffix;
}

bool IsHexDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A name this program gives its hidden files: ".krv", 16 hex digits (8 in
// earlier versions) and the suffix.
bool IsOurName(const std::string& name, std::string_view suffix) {
  if (name.size() != 4 + 16 + suffix.size() && name.size() != 4 + 8 + suffix.size()) return false;
  const std::string_view digits(name.data() + 4, name.size() - 4 - suffix.size());
  return name.compare(0, 4, ".krv") == 0 && IsHexDigits(digits) &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A new file of a short unused name in folder.
std::error_code CreateUnique(FileSystem& files, const fs::path& folder, const std::string& prefix,
                             const char* suffix, std::span<const std::uint8_t> bytes,
                             const FileFacts* like, fs::path& created) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path candidate = folder / ShortName(prefix, suffix);
    const std::error_code error = files.WriteNewFile(candidate, bytes, like);
    if (error == std::errc::file_exists) continue;
    if (!error) created = candidate;
    return error;
  }
  return Errc(std::errc::file_exists);
}

fs::path UnusedName(const FileSystem& files, const fs::path& folder, const std::string& prefix,
                    const char* suffix) {
  fs::path candidate;
  do {
    candidate = folder / ShortName(prefix, suffix);
  } while (files.Facts(candidate, false).Exists());
  return candidate;
}

// The journal of a set: beside its main file, named after the main file's path.
fs::path JournalPath(const fs::path& mainTarget) {
  return mainTarget.parent_path() / (".krv" + Hex16(PathHash(mainTarget)) + ".set");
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
  text += Hex16(Fnv1a(text));
  text += '\0';
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The fields of a journal: its paths, three a file (target, temporary,
// second name). Nothing when it is damaged.
std::optional<std::vector<std::string>> JournalFields(const fs::path& journal) {
  const auto bytes = ReadWholeFile(journal, 1u << 16);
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
  if (!field.empty() || fields.empty()) return std::nullopt;
  if (fields[0] == kJournalHeader) {
    // The last field: the check sum of the bytes before it.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const std::size_t sumAt = text.size() - fields.back().size() - 1;
    if (fields.size() % 3 != 2 || fields.back() != Hex16(Fnv1a(text.substr(0, sumAt))))
      return std::nullopt;
    fields.pop_back();
  } else if (fields[0] != kJournalHeaderV1 || fields.size() % 3 != 1) {
    return std::nullopt;
  }
  fields.erase(fields.begin());
  return fields;
}

// Written by this user (or by root) and by nobody else.
bool OwnedByUs(const FileSystem& files, const FileFacts& facts) {
#ifdef _WIN32
  // Files there have no owner and mode bits of this kind: the access rules of
  // the user's folder decide who may write a journal.
  (void)files;
  return facts.kind == FileFacts::Kind::Regular;
#else
  return facts.kind == FileFacts::Kind::Regular &&
         (facts.owner == files.CurrentUser() || facts.owner == 0) && (facts.mode & 022) == 0;
#endif
}

// One file by its path: on Windows names that differ only in case are one.
bool SamePath(const fs::path& a, const fs::path& b) {
#ifdef _WIN32
  auto folded = [](const fs::path& p) {
    std::string text = PathText(p);
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  };
  return folded(a) == folded(b);
#else
  return a == b;
#endif
}

// The hidden file a journal names for a target: one of ours, beside it.
bool IsOurFileBeside(const fs::path& file, const fs::path& target, const char* suffix) {
  return SamePath(file.parent_path(), target.parent_path()) &&
         IsOurName(PathText(file.filename()), suffix);
}

// The journal's set, when the journal is ours and names only files of the set
// (`targets`, main file first) with hidden names of ours beside them.
std::optional<std::vector<Member>> ReadJournal(const FileSystem& files, const fs::path& journal,
                                               const std::vector<fs::path>& targets) {
  if (!OwnedByUs(files, files.Facts(journal, false))) return std::nullopt;
  const auto fields = JournalFields(journal);
  if (!fields) return std::nullopt;
  std::vector<Member> members;
  std::set<fs::path> seen;
  for (std::size_t i = 0; i < fields->size(); i += 3) {
    Member m;
    m.shown = m.target = PathFromText((*fields)[i]);
    m.temp = PathFromText((*fields)[i + 1]);
    m.backup = PathFromText((*fields)[i + 2]);
    const auto known = std::find_if(targets.begin(), targets.end(),
                                    [&](const fs::path& t) { return SamePath(t, m.target); });
    if (known == targets.end()) return std::nullopt;
    m.shown = m.target = *known;  // as the caller names it
    if (!seen.insert(m.target).second || (i == 0 && !SamePath(m.target, targets[0])) ||
        !IsOurFileBeside(m.temp, m.target, ".tmp") ||
        (!m.backup.empty() && !IsOurFileBeside(m.backup, m.target, ".old")))
      return std::nullopt;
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
// at worst with a hidden temporary or second name beside it. What stopped the
// journal's removal, or nothing.
std::error_code RemoveLeftovers(FileSystem& files, const std::vector<Member*>& members,
                                const fs::path& journal) {
  // A journal that stays needs the rest to tell the set's state later.
  if (files.Facts(journal, false).Exists()) {
    if (const auto error = files.Remove(journal)) return error;
  }
  for (const Member* m : members) {
    if (files.Facts(m->temp, false).Exists()) files.Remove(m->temp);
    if (!m->backup.empty() && files.Facts(m->backup, false).Exists()) files.Remove(m->backup);
  }
  for (const fs::path& folder : Folders(members)) files.SyncFolder(folder);
  return {};
}

std::string CannotRemoveJournal(const fs::path& journal, const std::error_code& error) {
  return "cannot remove the save journal " + PathText(journal) + ": " + ErrorText(error);
}

// The hidden files of this set's earlier saves that a kill left in its
// folders (only while no journal of the set needs them): removed.
void RemoveStrays(FileSystem& files, const std::set<fs::path>& folders,
                  const fs::path& mainTarget) {
  if (files.Facts(JournalPath(mainTarget), false).Exists()) return;
  const std::string prefix = SetPrefix(mainTarget);
  for (const fs::path& folder : folders) {
    std::error_code error;
    std::vector<fs::path> strays;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const std::string name = PathText(it->path().filename());
      if (name.compare(0, prefix.size(), prefix) == 0 && name.size() == prefix.size() + 8 + 4 &&
          (IsOurName(name, ".tmp") || IsOurName(name, ".old")) && [&] {
            const FileFacts facts = files.Facts(it->path(), false);
            return facts.kind == FileFacts::Kind::Regular && facts.owner == files.CurrentUser();
          }())
        strays.push_back(it->path());
    }
    for (const fs::path& stray : strays) files.Remove(stray);
  }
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
             "; the files are left from two saves: opening the file in the program offers the "
             "previous ones, 'krv620-cli recover' settles them";
    case SaveOutcome::JournalLeft:
      return error + "; the new files are in place";
  }
  return error;
}

namespace {

// The kernel's rule for links in shared folders (protected_symlinks), applied
// because a save resolves links itself and renames over their target: in a
// folder anyone may write to that has the sticky bit (the system's temporary
// folder, a shared drop folder), a link is followed only when it belongs to
// the user saving or to the folder's owner. Another user's link there could
// otherwise make a save replace any file the saver may write.
bool MayFollowLink(const fs::path& link, const FileFacts& linkFacts, const FileSystem& files) {
  const FileFacts folder = files.Facts(link.parent_path(), true);
  const bool shared = (folder.mode & 01000) != 0 && (folder.mode & 0002) != 0;
  return !shared || linkFacts.owner == files.CurrentUser() || linkFacts.owner == folder.owner;
}

// Follows the links from file; stops at a link that may not be followed and
// names it in *refused.
fs::path FollowLinks(const fs::path& file, const FileSystem& files, fs::path* refused) {
  fs::path path = Absolute(file);
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    const FileFacts facts = files.Facts(path, false);
    if (facts.kind != FileFacts::Kind::Symlink) return path;
    if (!MayFollowLink(path, facts, files)) {
      if (refused) *refused = path;
      return path;
    }
    const auto target = files.LinkTarget(path);
    if (!target) return path;
    path = Absolute(target->is_absolute() ? *target : path.parent_path() / *target);
  }
  return path;
}

// A save to file would follow another user's link in a shared folder.
std::optional<std::string> ForeignLinkProblem(const fs::path& file, const FileSystem& files) {
  fs::path refused;
  FollowLinks(file, files, &refused);
  if (refused.empty()) return std::nullopt;
  return "cannot write " + PathText(file) + ": " + PathText(refused) +
         " is a symbolic link another user made in the shared folder " +
         PathText(refused.parent_path()) +
         "; it is not followed and nothing was written (save under another name)";
}

}  // namespace

fs::path SaveTarget(const fs::path& file, const FileSystem& files) {
  return FollowLinks(file, files, nullptr);
}

std::optional<std::string> SaveTargetProblem(const fs::path& file, FileSystem& files) {
  if (auto foreign = ForeignLinkProblem(file, files)) return foreign;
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
  if (const auto error =
          CreateUnique(files, target.parent_path(), SetPrefix(target), ".tmp", {}, nullptr, probe))
    return "cannot write " + PathText(file) + ": " + ErrorText(error);
  files.Remove(probe);
  return std::nullopt;
}

SaveResult SaveFiles(const std::vector<FileToSave>& toSave, FileSystem& files,
                     const std::vector<fs::path>& mayBelong) {
  std::vector<Member> all;
  all.reserve(toSave.size());
  for (const FileToSave& f : toSave) {
    if (auto foreign = ForeignLinkProblem(f.path, files))
      return Failure(SaveOutcome::Unchanged, *foreign);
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

  // An earlier save of this set that was cut short: a finished one is
  // completed, any other gives its previous files back first.
  if (!set.empty()) {
    std::vector<fs::path> targets;
    for (const Member* m : set) targets.push_back(m->target);
    for (const fs::path& other : mayBelong) targets.push_back(SaveTarget(other, files));
    if (!journal.empty() && files.Facts(journal, false).Exists()) {
      const InterruptedSave found = FindInterruptedSave(targets, files);
      if (found.state == InterruptedSave::State::Unknown) {
        SaveResult refused =
            Failure(SaveOutcome::Unchanged, UnknownJournalWarning(journal) +
                                                "; nothing was saved under its name (remove it, "
                                                "or save under another name)");
        refused.warning = UnknownJournalWarning(journal);
        return refused;
      }
      const SaveResult earlier =
          FinishInterruptedSave(targets, found.state != InterruptedSave::State::AllReplaced, files);
      if (earlier.outcome == SaveOutcome::Mixed || earlier.outcome == SaveOutcome::JournalLeft)
        return earlier;
    }
    RemoveStrays(files, Folders(set), set[0]->target);
  }
  const std::string prefix = set.empty() ? std::string() : SetPrefix(set[0]->target);

  // Every new file on disk beside its target.
  for (Member* m : set) {
    const FileFacts* like = m->old.kind == FileFacts::Kind::Regular ? &m->old : nullptr;
    if (const auto error = CreateUnique(files, m->target.parent_path(), prefix, ".tmp", *m->bytes,
                                        like, m->temp)) {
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
    if (m->old.Exists()) m->backup = UnusedName(files, m->target.parent_path(), prefix, ".old");
  auto giveUp = [&](const std::string& error) {
    RemoveLeftovers(files, set, journal);
    return Failure(SaveOutcome::Unchanged, error);
  };
  // The journal is this user's alone whatever the umask: only such a journal
  // is obeyed later.
  FileFacts journalFacts;
  journalFacts.kind = FileFacts::Kind::Regular;
  journalFacts.mode = 0600;
  journalFacts.owner = files.CurrentUser();
  journalFacts.group = static_cast<unsigned>(-1);
  fs::path journalTemp;
  if (auto error = CreateUnique(files, journal.parent_path(), prefix, ".tmp", JournalBytes(set),
                                &journalFacts, journalTemp)) {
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
  if (const auto error = RemoveLeftovers(files, set, journal))
    return Failure(SaveOutcome::JournalLeft, CannotRemoveJournal(journal, error));
  return Saved();
}

SaveResult SaveFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
  return SaveFiles({{file, std::vector<std::uint8_t>(bytes.begin(), bytes.end())}});
}

bool WriteFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes) {
  return SaveFile(file, bytes).ok();
}

namespace {

std::vector<fs::path> Targets(const std::vector<fs::path>& members, const FileSystem& files) {
  std::vector<fs::path> targets;
  for (const fs::path& m : members) targets.push_back(SaveTarget(m, files));
  return targets;
}

}  // namespace

InterruptedSave FindInterruptedSave(const std::vector<fs::path>& setMembers, FileSystem& files) {
  InterruptedSave found;
  if (setMembers.empty()) return found;
  const std::vector<fs::path> targets = Targets(setMembers, files);
  const fs::path journal = JournalPath(targets[0]);
  if (!files.Facts(journal, false).Exists()) return found;
  found.journal = journal;
  auto members = ReadJournal(files, journal, targets);
  if (!members) {
    found.state = InterruptedSave::State::Unknown;
    return found;
  }
  MarkRenamed(files, *members);
  int renamed = 0;
  found.canComplete = true;
  for (const Member& m : *members) {
    found.files.push_back(m.target);
    if (m.renamed) {
      ++renamed;
      found.newBytes.push_back(m.target);
    } else if (files.Facts(m.temp, false).kind == FileFacts::Kind::Regular) {
      found.newBytes.push_back(m.temp);
    } else {
      found.newBytes.emplace_back();
      found.canComplete = false;
    }
  }
  const int count = static_cast<int>(members->size());
  found.state = renamed == 0       ? InterruptedSave::State::NothingReplaced
                : renamed == count ? InterruptedSave::State::AllReplaced
                                   : InterruptedSave::State::Mixed;
  return found;
}

SaveResult FinishInterruptedSave(const std::vector<fs::path>& setMembers, bool restorePrevious,
                                 FileSystem& files) {
  if (setMembers.empty()) return Saved();
  const std::vector<fs::path> targets = Targets(setMembers, files);
  const fs::path journal = JournalPath(targets[0]);
  std::set<fs::path> folders;
  for (const fs::path& t : targets) folders.insert(t.parent_path());
  if (!files.Facts(journal, false).Exists()) {
    RemoveStrays(files, folders, targets[0]);
    return Saved();
  }
  auto members = ReadJournal(files, journal, targets);
  if (!members) {
    SaveResult unknown = Failure(SaveOutcome::Unchanged, UnknownJournalWarning(journal));
    unknown.warning = unknown.error;
    return unknown;
  }
  SignalsWait signalsWait;
  MarkRenamed(files, *members);
  std::vector<Member*> set;
  for (Member& m : *members) set.push_back(&m);
  // A save that had put every new file in place is never undone.
  if (std::all_of(set.begin(), set.end(), [](const Member* m) { return m->renamed; }))
    restorePrevious = false;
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
  if (const auto e = RemoveLeftovers(files, set, journal))
    return Failure(SaveOutcome::JournalLeft, CannotRemoveJournal(journal, e));
  RemoveStrays(files, folders, targets[0]);
  return restorePrevious ? Failure(SaveOutcome::Unchanged, {}) : Saved();
}

std::string UnknownJournalWarning(const fs::path& journal) {
  return "an unknown save journal " + PathText(journal) + " was left alone";
}

SaveLeftovers FindSaveLeftovers(const fs::path& folderGiven, FileSystem& files) {
  const fs::path folder = Absolute(folderGiven);
  SaveLeftovers found;
  std::vector<fs::path> hidden, plain;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = PathText(it->path().filename());
    if (IsOurName(name, ".set") || IsOurName(name, ".tmp") || IsOurName(name, ".old"))
      hidden.push_back(it->path());
    else if (name[0] != '.')
      plain.push_back(it->path());
  }
  std::sort(hidden.begin(), hidden.end());
  std::set<fs::path> named;  // by journals of ours
  for (const fs::path& path : hidden) {
    if (!IsOurName(PathText(path.filename()), ".set")) continue;
    SaveLeftovers::Journal journal;
    journal.path = path;
    const auto fields =
        OwnedByUs(files, files.Facts(path, false)) ? JournalFields(path) : std::nullopt;
    if (fields && !fields->empty() && JournalPath((*fields)[0]) == path) {
      journal.ours = true;
      journal.mainFile = (*fields)[0];
      for (std::size_t i = 0; i < fields->size(); i += 3) {
        named.insert((*fields)[i + 1]);
        if (!(*fields)[i + 2].empty()) named.insert((*fields)[i + 2]);
      }
    }
    found.journals.push_back(journal);
  }
  for (const fs::path& path : hidden) {
    const std::string name = PathText(path.filename());
    if (IsOurName(name, ".set") || named.count(path)) continue;
    SaveLeftovers::Stray stray;
    stray.path = path;
    for (const fs::path& file : plain)
      if (name.compare(0, 12, SetPrefix(SaveTarget(file, files))) == 0 && name.size() == 24)
        stray.savedFile = file;
    found.strays.push_back(stray);
  }
  return found;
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
