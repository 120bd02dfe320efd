#pragma once
// File access through two roots: "res://" is the read-only data tree (the folder holding
// data/ and assets/), "user://" the per-user data folder. Any other text is a plain path of
// the operating system, for options whose job is to name a file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::files {

namespace stdfs = std::filesystem;

void set_res_root(const stdfs::path& dir);
void set_user_root(const stdfs::path& dir);
// The data tree: set, else the first folder holding data/ from the working directory and
// then from the executable's folder upward.
stdfs::path res_root();
// The per-user folder: set, else $XDG_DATA_HOME/vesk, else ~/.local/share/vesk.
stdfs::path user_root();

// A relative name that stays inside its base: not absolute, no ".." that climbs out.
bool is_safe_relative(std::string_view rel);
// base + "/" + rel for a rel that comes from data or options; nullopt when rel is unsafe.
std::optional<std::string> join(std::string_view base, std::string_view rel);

// The operating-system path of p; nullopt when a res:// or user:// path climbs out of its root.
std::optional<stdfs::path> resolve(std::string_view p);
// resolve() as text, "" when invalid.
std::string absolute(std::string_view p);
// "res://a/b" for an OS path inside the data tree, "user://a" inside the user folder, else p.
std::string to_virtual(const stdfs::path& p);

bool exists(std::string_view p);
bool is_dir(std::string_view p);
std::optional<std::string> read_text(std::string_view p);
// Creates missing parent folders. False when the file could not be written whole.
bool write_text(std::string_view p, std::string_view data);
// Writes p + ".tmp", flushes it to disk, then renames it over p, so a crash leaves either the
// old or the new file. The temporary file is removed on failure.
bool write_atomic(std::string_view p, std::string_view data);
// Unix seconds of the last change, 0 when missing.
int64_t modified_time(std::string_view p);
// Tells two states of a file apart with one status call: its identity, size and time of the
// last change to the nanosecond. Every missing or unreachable file has the same stamp.
struct Stamp {
  bool exists = false;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  bool operator==(const Stamp&) const = default;
};
Stamp stamp(std::string_view p);
int64_t size(std::string_view p);
// Names of the entries of a folder, sorted; empty when missing.
std::vector<std::string> list(std::string_view dir, bool files = true, bool dirs = true);
bool rename(std::string_view from, std::string_view to);
// Flushes the folder holding p, so that names created or replaced in it survive a power loss.
void sync_folder_of(std::string_view p);
bool copy(std::string_view from, std::string_view to);
// A folder with everything in it, copied over whatever `to` held; false when anything failed.
bool copy_tree(std::string_view from, std::string_view to);
bool remove(std::string_view p);
// A file, or a folder with everything in it; true when nothing is left there.
bool remove_tree(std::string_view p);
bool make_dirs(std::string_view dir);

}  // namespace eng::files
