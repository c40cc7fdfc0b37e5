#include "base/atomic_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>
#include <set>
#include <string_view>

#include "base/path_text.h"
#include "base/signals_wait.h"

namespace krv {
namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkDepth = 40;
// Version 3 records each file's new and previous bytes (count and check sum),
// so that the files themselves tell which save they are from. Versions 2 and
// 3 end with a check sum of everything before it, so that a damaged journal
// is never taken for one; version 1 (earlier programs) has none.
constexpr const char* kJournalHeader = "krv620 save set 3";
constexpr const char* kJournalHeaderV2 = "krv620 save set 2";
constexpr const char* kJournalHeaderV1 = "krv620 save set 1";
// The largest file of a set whose bytes are compared with its journal.
constexpr std::size_t kMaxSetFileBytes = 64u << 20;
// How long another program's running save is waited for: 250 pauses, five
// seconds.
constexpr int kRunningSavePauses = 250;
// How often the files of a set are read again when a save replaced one of them
// while they were read.
constexpr int kReadRounds = 50;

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

std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes) {
  return Fnv1a(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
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

// What a journal knows of a file's bytes: their count and check sum.
struct Evidence {
  std::uint64_t size = 0, sum = 0;
  bool operator==(const Evidence&) const = default;
};

Evidence EvidenceOf(std::span<const std::uint8_t> bytes) {
  return {bytes.size(), Fnv1a(bytes)};
}

// The evidence of a regular file's bytes; nothing when it is missing or cannot
// be read.
std::optional<Evidence> EvidenceOfFile(const FileSystem& files, const fs::path& file) {
  if (files.Facts(file, false).kind != FileFacts::Kind::Regular) return std::nullopt;
  const auto bytes = files.ReadFile(file, kMaxSetFileBytes);
  if (!bytes) return std::nullopt;
  return EvidenceOf(*bytes);
}

// One file of a set.
struct Member {
  fs::path shown;   // as the caller named it
  fs::path target;  // the file replaced: links followed, absolute
  fs::path temp;    // the new bytes until they are renamed into place
  fs::path backup;  // second name of the old file; empty when there was none
  FileFacts old;
  const std::vector<std::uint8_t>* bytes = nullptr;
  bool direct = false;          // a device or a pipe: written into
  bool standardOutput = false;  // written to the program's standard output
  bool renamed = false;
  // What the journal knows of its bytes (nothing in journals of earlier
  // versions); older is nothing when there was no previous file, or it could
  // not be read.
  std::optional<Evidence> newer, older;

  // What the disk holds, after Classify.
  bool isNew = false, isOld = false;
  fs::path newAt;          // where its new bytes lie; empty: gone
  bool oldAtHand = false;  // its previous state can come back
};

std::string SizeText(std::uint64_t size) {
  return std::to_string(size);
}

std::vector<std::uint8_t> JournalBytes(const std::vector<Member*>& members) {
  std::string text = kJournalHeader;
  text += '\0';
  auto add = [&](const std::string& field) {
    text += field;
    text += '\0';
  };
  for (const Member* m : members) {
    for (const fs::path* p : {&m->target, &m->temp, &m->backup}) add(PathText(*p));
    add(SizeText(m->newer->size));
    add(Hex16(m->newer->sum));
    add(m->older ? SizeText(m->older->size) : std::string());
    add(m->older ? Hex16(m->older->sum) : std::string());
  }
  add(Hex16(Fnv1a(text)));
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::optional<std::uint64_t> Number(const std::string& text, int base) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// One file as a journal names it.
struct JournalEntry {
  fs::path target, temp, backup;
  std::optional<Evidence> newer, older;
};

// The files a journal names. Nothing when it is damaged.
std::optional<std::vector<JournalEntry>> ParseJournal(const FileSystem& files,
                                                      const fs::path& journal,
                                                      int* version = nullptr) {
  const auto bytes = files.ReadFile(journal, 1u << 16);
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
  std::size_t stride = 3;
  if (fields[0] == kJournalHeader || fields[0] == kJournalHeaderV2) {
    // The last field: the check sum of the bytes before it.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const std::size_t sumAt = text.size() - fields.back().size() - 1;
    if (fields.size() < 2 || fields.back() != Hex16(Fnv1a(text.substr(0, sumAt))))
      return std::nullopt;
    fields.pop_back();
    if (fields[0] == kJournalHeader) stride = 7;
    if (version) *version = stride == 7 ? 3 : 2;
  } else if (fields[0] == kJournalHeaderV1) {
    if (version) *version = 1;
  } else {
    return std::nullopt;
  }
  if ((fields.size() - 1) % stride != 0) return std::nullopt;
  std::vector<JournalEntry> entries;
  for (std::size_t i = 1; i < fields.size(); i += stride) {
    JournalEntry e;
    e.target = PathFromText(fields[i]);
    e.temp = PathFromText(fields[i + 1]);
    e.backup = PathFromText(fields[i + 2]);
    if (stride == 7) {
      const auto newSize = Number(fields[i + 3], 10), newSum = Number(fields[i + 4], 16);
      if (!newSize || !newSum) return std::nullopt;
      e.newer = Evidence{*newSize, *newSum};
      if (!fields[i + 5].empty() || !fields[i + 6].empty()) {
        const auto oldSize = Number(fields[i + 5], 10), oldSum = Number(fields[i + 6], 16);
        // A previous file always has its second name.
        if (!oldSize || !oldSum || e.backup.empty()) return std::nullopt;
        e.older = Evidence{*oldSize, *oldSum};
      }
    }
    entries.push_back(std::move(e));
  }
  return entries;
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

// The hidden file a journal names for a target: one of ours, beside it, and
// (in journals that record the files' bytes) of the set's own prefix.
bool IsOurFileBeside(const fs::path& file, const fs::path& target, const char* suffix,
                     const std::string& prefix) {
  const std::string name = PathText(file.filename());
  return SamePath(file.parent_path(), target.parent_path()) && IsOurName(name, suffix) &&
         name.compare(0, prefix.size(), prefix) == 0;
}

// The journal's set, when the journal is ours and names only files of the set
// (`targets`, main file first) with hidden names of ours beside them.
std::optional<std::vector<Member>> ReadJournal(const FileSystem& files, const fs::path& journal,
                                               const std::vector<fs::path>& targets) {
  if (!OwnedByUs(files, files.Facts(journal, false))) return std::nullopt;
  int version = 0;
  const auto entries = ParseJournal(files, journal, &version);
  if (!entries) return std::nullopt;
  std::vector<Member> members;
  std::set<fs::path> seen;
  for (const JournalEntry& e : *entries) {
    Member m;
    m.temp = e.temp;
    m.backup = e.backup;
    m.newer = e.newer;
    m.older = e.older;
    const auto known = std::find_if(targets.begin(), targets.end(),
                                    [&](const fs::path& t) { return SamePath(t, e.target); });
    if (known == targets.end()) return std::nullopt;
    m.shown = m.target = *known;  // as the caller names it
    // Journals of version 1 came before the set's own prefix.
    const std::string prefix = version > 1 ? SetPrefix(targets[0]) : std::string();
    if (!seen.insert(m.target).second || (members.empty() && !SamePath(m.target, targets[0])) ||
        !IsOurFileBeside(m.temp, m.target, ".tmp", prefix) ||
        (!m.backup.empty() && !IsOurFileBeside(m.backup, m.target, ".old", prefix)))
      return std::nullopt;
    members.push_back(m);
  }
  return members;
}

// Which bytes each file of a journal's set holds, and where the others lie.
void Classify(const FileSystem& files, std::vector<Member>& members) {
  for (Member& m : members) {
    const FileFacts target = files.Facts(m.target, false);
    if (!m.newer) {
      // An earlier program's journal: renamed when the temporary is gone and
      // the old file still has its second name (a restored file took that
      // name back); a file new to the set is there.
      const bool tempThere = files.Facts(m.temp, false).Exists();
      m.isNew = !tempThere &&
                (m.backup.empty() ? target.Exists() : files.Facts(m.backup, false).Exists());
      m.isOld = !m.isNew;
      m.newAt = m.isNew                                                       ? m.target
                : files.Facts(m.temp, false).kind == FileFacts::Kind::Regular ? m.temp
                                                                              : fs::path();
      m.oldAtHand = m.isOld || m.backup.empty() || files.Facts(m.backup, false).Exists();
      continue;
    }
    const auto now = EvidenceOfFile(files, m.target);
    m.isNew = now && *now == *m.newer;
    if (m.backup.empty())
      m.isOld = !target.Exists();  // new to the set
    else if (m.older)
      m.isOld = now && *now == *m.older;
    else
      m.isOld = !m.isNew && target.Exists();  // its previous bytes could not be read
    if (m.isNew)
      m.newAt = m.target;
    else if (EvidenceOfFile(files, m.temp) == m.newer)
      m.newAt = m.temp;
    m.oldAtHand = m.isOld || m.backup.empty() ||
                  (m.older ? EvidenceOfFile(files, m.backup) == m.older
                           : files.Facts(m.backup, false).kind == FileFacts::Kind::Regular);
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

// The hidden files that earlier saves of this set (main file first) left in
// its folders when they were killed, only while no journal of the set needs
// them: removed. Those of a save or a check of another member of the set
// count as the set's: its main file's name settles them all.
void RemoveStrays(FileSystem& files, const std::set<fs::path>& folders,
                  const std::vector<fs::path>& targets) {
  if (targets.empty() || files.Facts(JournalPath(targets[0]), false).Exists()) return;
  std::set<std::string> prefixes;
  for (const fs::path& target : targets) prefixes.insert(SetPrefix(target));
  for (const fs::path& folder : folders) {
    std::error_code error;
    std::vector<fs::path> strays;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const std::string name = PathText(it->path().filename());
      if (name.size() == 4 + 8 + 8 + 4 && prefixes.count(name.substr(0, 12)) &&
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

// The file a path names, with every symbolic link on the way followed as the
// system follows them: a ".." after a link goes up from the folder the link
// leads to, not from the link's own folder. Made absolute. Stops at a link
// that may not be followed and names it in *refused.
fs::path FollowLinks(const fs::path& file, const FileSystem& files, fs::path* refused) {
  std::error_code error;
  fs::path absolute = fs::absolute(file, error);
  if (error) absolute = file;
  std::vector<fs::path> rest;  // the names still to walk, the next one last
  auto push = [&rest](const fs::path& path) {
    const fs::path relative = path.relative_path();
    std::vector<fs::path> names(relative.begin(), relative.end());
    rest.insert(rest.end(), names.rbegin(), names.rend());
  };
  auto finish = [&rest](fs::path path) {
    for (auto it = rest.rbegin(); it != rest.rend(); ++it) path /= *it;
    return path.lexically_normal();
  };
  push(absolute);
  fs::path done = absolute.root_path();
  int links = 0;
  while (!rest.empty()) {
    const fs::path name = rest.back();
    rest.pop_back();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (done.has_relative_path()) done = done.parent_path();
      continue;
    }
    const fs::path next = done / name;
    const FileFacts facts = files.Facts(next, false);
    if (facts.kind != FileFacts::Kind::Symlink) {
      done = next;
      continue;
    }
    if (!MayFollowLink(next, facts, files)) {
      if (refused) *refused = next;
      return finish(next);
    }
    const auto target = files.LinkTarget(next);
    // Too many links: the save then says so.
    if (!target || ++links > kMaxLinkDepth) return finish(next);
    if (target->has_root_directory())
      done = target->has_root_name() ? target->root_path()
                                     : done.root_name() / target->root_directory();
    push(*target);
  }
  return done;
}

// What to do about a journal that is not ours: in a shared sticky folder
// only its owner (or an administrator) may remove another user's file.
std::string ForeignJournalAdvice(const FileSystem& files, const fs::path& journal) {
  const FileFacts facts = files.Facts(journal, false);
  const FileFacts folder = files.Facts(journal.parent_path(), true);
  const bool sticky = (folder.mode & 01000) != 0;
  if (!facts.Exists() || facts.owner == files.CurrentUser() || !sticky ||
      folder.owner == files.CurrentUser())
    return "remove it, or save under another name";
  const std::string owner = files.UserName(facts.owner);
  return "it belongs to " + owner + "; save under another name, or ask " + owner +
         " or an administrator to remove it";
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
  if (NamesStandardOutput(file)) return std::nullopt;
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
    if (NamesStandardOutput(f.path)) {
      Member m;
      m.shown = m.target = f.path;
      m.bytes = &f.bytes;
      m.direct = m.standardOutput = true;
      all.push_back(m);
      continue;
    }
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
                                                "; nothing was saved under its name (" +
                                                ForeignJournalAdvice(files, journal) + ")");
        refused.warning = UnknownJournalWarning(journal);
        return refused;
      }
      if (found.state == InterruptedSave::State::Changed)
        return Failure(SaveOutcome::Unchanged, ChangedSinceSaveText(found.journal));
      if (found.state == InterruptedSave::State::Running)
        return Failure(SaveOutcome::Unchanged, RunningSaveText(set[0]->shown));
      // Given back where it can be: a failure of this save then leaves the
      // files as they were before both.
      const SaveResult earlier = FinishInterruptedSave(
          targets, found.state != InterruptedSave::State::AllReplaced && found.canRestore, files);
      if (earlier.outcome == SaveOutcome::Mixed || earlier.outcome == SaveOutcome::JournalLeft ||
          !earlier.error.empty())
        return earlier;
    }
    std::set<fs::path> folders = Folders(set);
    for (const fs::path& target : targets) folders.insert(target.parent_path());
    RemoveStrays(files, folders, targets);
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
    if (const auto error = m.standardOutput ? files.WriteStandardOutput(*m.bytes)
                                            : files.WriteInto(m.target, *m.bytes)) {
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

  // A second name for each old file, then the journal that names them with
  // the bytes each file is to hold, all on disk before the first rename: a
  // journal names only what exists.
  auto giveUp = [&](const std::string& error) {
    RemoveLeftovers(files, set, journal);
    return Failure(SaveOutcome::Unchanged, error);
  };
  for (Member* m : set) {
    m->newer = EvidenceOf(*m->bytes);
    if (!m->old.Exists()) continue;
    m->older = EvidenceOfFile(files, m->target);
    std::error_code error;
    for (int attempt = 0; attempt < 16; ++attempt) {
      m->backup = UnusedName(files, m->target.parent_path(), prefix, ".old");
      error = files.Link(m->target, m->backup);
      if (error != std::errc::file_exists) break;
    }
    if (error) {
      // No hard links here (or not for this file): a copy does as well.
      const auto old = files.ReadFile(m->target, kMaxSetFileBytes);
      error = old ? files.WriteNewFile(m->backup, *old, &m->old) : Errc(std::errc::io_error);
    }
    if (error) {
      m->backup.clear();
      return giveUp("cannot keep the previous " + PathText(m->shown) + ": " + ErrorText(error));
    }
  }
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
  // Marked before it takes its name: no program ever sees it unmarked while
  // this save runs.
  const auto running = files.MarkSaveRunning(journalTemp);
  if (auto error = files.Rename(journalTemp, journal)) {
    files.Remove(journalTemp);
    return giveUp(CannotWrite(*set[0], error));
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

// Waits while another program's save of the set runs (a few seconds at most);
// true when it still runs.
bool StillRunning(const FileSystem& files, const fs::path& journal) {
  for (int pause = 0;; ++pause) {
    if (!files.Facts(journal, false).Exists() || !files.SaveRunning(journal)) return false;
    if (pause == kRunningSavePauses) return true;
    files.Pause();
  }
}

// The state of a journal's set from what its files hold.
InterruptedSave Judge(const fs::path& journal, const std::vector<Member>& members) {
  InterruptedSave found;
  found.journal = journal;
  found.canComplete = found.canRestore = true;
  bool allNew = true, allOld = true, changed = false;
  for (const Member& m : members) {
    found.files.push_back(m.target);
    found.newBytes.push_back(m.newAt);
    found.canComplete = found.canComplete && !m.newAt.empty();
    found.canRestore = found.canRestore && m.oldAtHand;
    allNew = allNew && m.isNew;
    allOld = allOld && m.isOld;
    changed = changed || (!m.isNew && !m.isOld);
  }
  found.state = changed  ? InterruptedSave::State::Changed
                : allNew ? InterruptedSave::State::AllReplaced
                : allOld ? InterruptedSave::State::NothingReplaced
                         : InterruptedSave::State::Mixed;
  return found;
}

}  // namespace

InterruptedSave FindInterruptedSave(const std::vector<fs::path>& setMembers, FileSystem& files) {
  InterruptedSave found;
  if (setMembers.empty()) return found;
  const std::vector<fs::path> targets = Targets(setMembers, files);
  const fs::path journal = JournalPath(targets[0]);
  if (!files.Facts(journal, false).Exists()) return found;
  found.journal = journal;
  if (StillRunning(files, journal)) {
    found.state = InterruptedSave::State::Running;
    return found;
  }
  if (!files.Facts(journal, false).Exists()) return InterruptedSave();
  auto members = ReadJournal(files, journal, targets);
  if (!members) {
    found.state = InterruptedSave::State::Unknown;
    return found;
  }
  Classify(files, *members);
  return Judge(journal, *members);
}

SaveResult FinishInterruptedSave(const std::vector<fs::path>& setMembers, bool restorePrevious,
                                 FileSystem& files) {
  if (setMembers.empty()) return Saved();
  const std::vector<fs::path> targets = Targets(setMembers, files);
  const fs::path journal = JournalPath(targets[0]);
  std::set<fs::path> folders;
  for (const fs::path& t : targets) folders.insert(t.parent_path());
  if (!files.Facts(journal, false).Exists()) {
    RemoveStrays(files, folders, targets);
    return Saved();
  }
  auto members = ReadJournal(files, journal, targets);
  if (!members) {
    SaveResult unknown = Failure(SaveOutcome::Unchanged, UnknownJournalWarning(journal));
    unknown.warning = unknown.error;
    return unknown;
  }
  // Settled by one program at a time, and never while a save runs.
  const auto settling = files.MarkSaveRunning(journal);
  if (!settling && StillRunning(files, journal))
    return Failure(SaveOutcome::Unchanged, RunningSaveText(setMembers[0]));
  SignalsWait signalsWait;
  Classify(files, *members);
  const InterruptedSave found = Judge(journal, *members);
  // Evidence that disagrees with the journal: nothing is renamed on its word.
  if (found.state == InterruptedSave::State::Changed)
    return Failure(SaveOutcome::Unchanged, ChangedSinceSaveText(journal));
  const SaveOutcome left = found.state == InterruptedSave::State::NothingReplaced
                               ? SaveOutcome::Unchanged
                               : SaveOutcome::Mixed;
  // A save that had put every new file in place is never undone.
  if (found.state == InterruptedSave::State::AllReplaced) restorePrevious = false;
  std::vector<Member*> set;
  for (Member& m : *members) set.push_back(&m);
  if (restorePrevious) {
    if (!found.canRestore)
      return Failure(left, "the previous files of the save that was cut short are gone");
    for (auto it = set.rbegin(); it != set.rend(); ++it) {
      Member& m = **it;
      if (m.isOld) continue;
      const std::error_code e =
          m.backup.empty() ? files.Remove(m.target) : files.Rename(m.backup, m.target);
      if (e)
        return Failure(SaveOutcome::Mixed,
                       "cannot put back " + PathText(m.shown) + ": " + ErrorText(e));
      m.isOld = true;
    }
  } else {
    if (!found.canComplete)
      return Failure(left, "the new files of the save that was cut short are gone");
    for (Member* m : set) {
      if (m->isNew) continue;
      if (const auto e = files.Rename(m->temp, m->target))
        return Failure(SaveOutcome::Mixed, CannotWrite(*m, e));
      m->isNew = true;
    }
  }
  if (const auto e = RemoveLeftovers(files, set, journal))
    return Failure(SaveOutcome::JournalLeft, CannotRemoveJournal(journal, e));
  RemoveStrays(files, folders, targets);
  return restorePrevious ? Failure(SaveOutcome::Unchanged, {}) : Saved();
}

std::string RunningSaveText(const fs::path& file) {
  return "a save of " + PathText(file) +
         " is running in another program; nothing was changed (try again once it has finished)";
}

SetReading ReadSetFiles(const std::vector<fs::path>& members, const std::vector<fs::path>& toRead,
                        FileSystem& files, std::size_t maxBytes) {
  SetReading reading;
  if (members.empty()) return reading;
  const fs::path journal = JournalPath(SaveTarget(members[0], files));
  const std::vector<fs::path> read = Targets(toRead, files);
  auto identities = [&] {
    std::vector<FileFacts> facts;
    for (const fs::path& file : read) facts.push_back(files.Facts(file, false));
    return facts;
  };
  auto same = [](const std::vector<FileFacts>& a, const std::vector<FileFacts>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const FileFacts& x, const FileFacts& y) { return x.SameState(y); });
  };
  for (int round = 0; round < kReadRounds; ++round) {
    reading.save = FindInterruptedSave(members, files);
    if (reading.save.state == InterruptedSave::State::Running) return reading;
    const std::vector<FileFacts> before = identities();
    reading.bytes.clear();
    for (const fs::path& file : read) reading.bytes.push_back(files.ReadFile(file, maxBytes));
    // A save that replaced a file while they were read changed its identity;
    // one that was between its renames all along still holds its journal,
    // looked at before the files' identities are looked at again.
    const bool journalThere = files.Facts(journal, false).Exists();
    if (same(before, identities()) &&
        journalThere == (reading.save.state != InterruptedSave::State::None))
      return reading;
  }
  reading.save.state = InterruptedSave::State::Running;
  return reading;
}

std::string ChangedSinceSaveText(const fs::path& journal) {
  return "the files named by the save journal " + PathText(journal) +
         " hold neither the bytes of that save nor the previous ones (changed since?); nothing "
         "was changed: look at them, then remove the journal by hand";
}

std::string UnknownJournalWarning(const fs::path& journal) {
  return "an unknown save journal " + PathText(journal) + " was left alone";
}

SaveLeftovers FindSaveLeftovers(const fs::path& folderGiven, FileSystem& files) {
  const fs::path folder = SaveTarget(folderGiven, files);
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
    const auto entries =
        OwnedByUs(files, files.Facts(path, false)) ? ParseJournal(files, path) : std::nullopt;
    if (entries && !entries->empty() && JournalPath((*entries)[0].target) == path) {
      journal.ours = true;
      journal.mainFile = (*entries)[0].target;
      for (const JournalEntry& e : *entries) {
        named.insert(e.temp);
        if (!e.backup.empty()) named.insert(e.backup);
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
  return ActiveFileSystem().ReadFile(file, maxBytes);
}

}  // namespace krv
