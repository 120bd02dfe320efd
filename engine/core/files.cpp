#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace eng::files {
namespace {

stdfs::path g_res_root;
stdfs::path g_user_root;

constexpr std::string_view RES = "res://";
constexpr std::string_view USER = "user://";

bool has_data_tree(const stdfs::path& dir) {
  std::error_code ec;
  return stdfs::is_directory(dir / "data", ec);
}

stdfs::path find_res_root() {
  std::error_code ec;
  stdfs::path cwd = stdfs::current_path(ec);
  if (!ec && has_data_tree(cwd)) return cwd;
  stdfs::path exe = stdfs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (stdfs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      if (has_data_tree(dir)) return dir;
      // The top folder "/" is its own parent, so without this test the walk would never end.
      if (dir == dir.parent_path()) break;
    }
  }
  return ec ? stdfs::path(".") : cwd;
}

stdfs::path default_user_root() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty counts as unset, here and for HOME below.
  if (xdg && *xdg) return stdfs::path(xdg) / "vesk";
  const char* home = std::getenv("HOME");
  return stdfs::path(home && *home ? home : ".") / ".local" / "share" / "vesk";
}

}  // namespace

void set_res_root(const stdfs::path& dir) { g_res_root = stdfs::absolute(dir).lexically_normal(); }
void set_user_root(const stdfs::path& dir) {
  g_user_root = stdfs::absolute(dir).lexically_normal();
}

stdfs::path res_root() {
  // An empty path means no root is chosen yet, so a root given to set_res_root() beforehand skips
  // the search.
  if (g_res_root.empty()) g_res_root = find_res_root().lexically_normal();
  return g_res_root;
}

stdfs::path user_root() {
  if (g_user_root.empty()) g_user_root = default_user_root().lexically_normal();
  return g_user_root;
}

// Counts depth over the normalised parts. "a/../b" becomes "b" and passes; "a/../../b" becomes
// "../b", takes the depth to -1 and fails. Empty text passes and stands for the base itself.
bool is_safe_relative(std::string_view rel) {
  stdfs::path p(rel);
  // Joining an absolute path with the / operator discards the left side, so the root would be
  // lost.
  if (p.is_absolute() || p.has_root_name()) return false;
  int depth = 0;
  for (const stdfs::path& part : p.lexically_normal()) {
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (part != "." && !part.empty()) {
      ++depth;
    }
  }
  return true;
}

std::optional<std::string> join(std::string_view base, std::string_view rel) {
  if (!is_safe_relative(rel)) return std::nullopt;
  std::string out(base);
  if (!out.empty() && out.back() != '/') out += '/';
  out += rel;
  return out;
}

std::optional<stdfs::path> resolve(std::string_view p) {
  auto under = [](const stdfs::path& root, std::string_view rel) -> std::optional<stdfs::path> {
    if (!is_safe_relative(rel)) return std::nullopt;
    return (root / stdfs::path(rel)).lexically_normal();
  };
  if (p.starts_with(RES)) return under(res_root(), p.substr(RES.size()));
  if (p.starts_with(USER)) return under(user_root(), p.substr(USER.size()));
  if (p.empty()) return std::nullopt;
  return stdfs::path(p);
}

std::string absolute(std::string_view p) {
  auto r = resolve(p);
  if (!r) return {};
  std::error_code ec;
  stdfs::path abs = stdfs::absolute(*r, ec);
  return ec ? r->string() : abs.lexically_normal().string();
}

std::string to_virtual(const stdfs::path& p) {
  stdfs::path norm = stdfs::absolute(p).lexically_normal();
  // The user folder may lie inside the data tree (--user-dir=saves): the innermost root wins.
  std::string best = p.string();
  size_t best_depth = 0;
  for (auto [root, prefix] : {std::pair{res_root(), RES}, std::pair{user_root(), USER}}) {
    // The comparison goes by whole path parts: against root /g/data, the path /g/data2/x gives
    // "../data2/x" and is skipped.
    stdfs::path rel = norm.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") continue;
    size_t depth = size_t(std::distance(root.begin(), root.end()));
    if (depth < best_depth) continue;
    best_depth = depth;
    best = std::string(prefix) + (rel == "." ? std::string() : rel.generic_string());
  }
  return best;
}

bool exists(std::string_view p) {
  auto r = resolve(p);
  std::error_code ec;
  return r && stdfs::exists(*r, ec);
}

bool is_dir(std::string_view p) {
  auto r = resolve(p);
  std::error_code ec;
  return r && stdfs::is_directory(*r, ec);
}

std::optional<std::string> read_text(std::string_view p) {
  auto r = resolve(p);
  if (!r) return std::nullopt;
  std::error_code ec;
  // A folder can be opened for reading on Linux, so it is ruled out before the stream is tried.
  if (stdfs::is_directory(*r, ec)) return std::nullopt;
  std::ifstream in(*r, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // An empty file sets the fail bit on ss, not the bad bit on in, so it yields an empty string
  // rather than nullopt.
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(ss).str();
}

namespace {

bool write_fd(const stdfs::path& path, std::string_view data, bool sync) {
  std::error_code ec;
  // The error is not looked at here: if the folder is still missing, the open below fails.
  if (path.has_parent_path()) stdfs::create_directories(path.parent_path(), ec);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    // One write may take fewer bytes than offered, so the loop goes on from done. A result of 0
    // counts as failure, which keeps the loop from spinning without progress.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += size_t(n);
  }
  bool ok = !sync || ::fsync(fd) == 0;
  // The close comes first in the test so that the descriptor is released even when fsync failed.
  // Its own error counts too, since a delayed write failure can surface there.
  return ::close(fd) == 0 && ok;
}

}  // namespace

bool write_text(std::string_view p, std::string_view data) {
  auto r = resolve(p);
  return r && write_fd(*r, data, false);
}

bool write_atomic(std::string_view p, std::string_view data) {
  auto r = resolve(p);
  if (!r) return false;
  stdfs::path tmp = *r;
  // The temporary file sits beside the target because a rename cannot cross file systems.
  tmp += ".tmp";
  std::error_code ec;
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // an incomplete file.
  if (!write_fd(tmp, data, true)) {
    stdfs::remove(tmp, ec);
    return false;
  }
  stdfs::rename(tmp, *r, ec);
  if (ec) {
    stdfs::remove(tmp, ec);
    return false;
  }
  // The new name is lasting only once its folder is flushed too. The outcome of that flush does
  // not change the result.
  sync_folder_of(r->string());
  return true;
}

void sync_folder_of(std::string_view p) {
  auto r = resolve(p);
  if (!r) return;
  // A bare name such as "a.txt" has no parent part, so the working directory is flushed.
  int dfd = ::open(r->parent_path().empty() ? "." : r->parent_path().c_str(), O_RDONLY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

int64_t modified_time(std::string_view p) {
  auto r = resolve(p);
  if (!r) return 0;
  std::error_code ec;
  auto t = stdfs::last_write_time(*r, ec);
  if (ec) return 0;
  // file_clock may count from another epoch, so the time is converted before it is read as Unix
  // seconds.
  auto sys = std::chrono::file_clock::to_sys(t);
  return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

Stamp stamp(std::string_view p) {
  auto r = resolve(p);
  struct stat st {};
  if (!r || ::stat(r->c_str(), &st) != 0) return {};
  // The inode reveals a file replaced by write_atomic() even when its size and time match the old
  // one.
  return {true, uint64_t(st.st_ino), int64_t(st.st_size),
          int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

int64_t size(std::string_view p) {
  auto r = resolve(p);
  if (!r) return -1;
  std::error_code ec;
  auto s = stdfs::file_size(*r, ec);
  // -1 keeps a failed query apart from an empty file, whose size is 0.
  return ec ? -1 : int64_t(s);
}

std::vector<std::string> list(std::string_view dir, bool files, bool dirs) {
  std::vector<std::string> out;
  auto r = resolve(dir);
  if (!r) return out;
  std::error_code ec;
  // The increment overwrites ec, so an error from is_directory() does not stop the loop. A failed
  // step does, and the names gathered so far are returned.
  for (stdfs::directory_iterator it(*r, ec), end; !ec && it != end; it.increment(ec)) {
    bool d = it->is_directory(ec);
    if ((d && dirs) || (!d && files)) out.push_back(it->path().filename().string());
  }
  // Folder order is unspecified, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

bool rename(std::string_view from, std::string_view to) {
  auto a = resolve(from), b = resolve(to);
  if (!a || !b) return false;
  std::error_code ec;
  stdfs::rename(*a, *b, ec);
  return !ec;
}

bool copy(std::string_view from, std::string_view to) {
  auto a = resolve(from), b = resolve(to);
  if (!a || !b) return false;
  std::error_code ec;
  stdfs::copy_file(*a, *b, stdfs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool copy_tree(std::string_view from, std::string_view to) {
  auto a = resolve(from), b = resolve(to);
  if (!a || !b) return false;
  std::error_code ec;
  // Checked before the target is cleared, so a missing source leaves the target untouched.
  if (!stdfs::is_directory(*a, ec)) return false;
  // Without this, files that the source lacks would survive in the target.
  stdfs::remove_all(*b, ec);
  stdfs::create_directories(*b, ec);
  stdfs::copy(*a, *b, stdfs::copy_options::recursive | stdfs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool remove_tree(std::string_view p) {
  auto r = resolve(p);
  if (!r) return false;
  std::error_code ec;
  stdfs::remove_all(*r, ec);
  // A path that was already missing counts as success here, while remove() returns false for it.
  return !ec && !stdfs::exists(*r, ec);
}

bool remove(std::string_view p) {
  auto r = resolve(p);
  if (!r) return false;
  std::error_code ec;
  return stdfs::remove(*r, ec) && !ec;
}

bool make_dirs(std::string_view dir) {
  auto r = resolve(dir);
  if (!r) return false;
  std::error_code ec;
  stdfs::create_directories(*r, ec);
  // create_directories() returns false for a folder that already exists, so success is judged by
  // what is there afterwards.
  return !ec && stdfs::is_directory(*r, ec);
}

}  // namespace eng::files
