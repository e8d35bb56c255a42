/*
 * Turns paths that name a drive into native ones through a table of 26 directories. A caller fills
 * a DriveMap and installs it with UseDriveMap; from then on HostPath translates with MapDrivePath
 * and notes the paths whose drive has no directory. The installed map and that list are globals,
 * and nothing here locks them.
 */
#include "core/hostpath.h"

#include <algorithm>

namespace vs {

namespace {

const DriveMap* gMap = nullptr;
std::vector<std::string> gUnmapped;

int DriveIndex(std::string_view path) {
    if (path.size() < 2 || path[1] != ':') return -1;
    char c = path[0];
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    return -1;
}

std::string Slashes(std::string_view s) {
    std::string r(s);
    std::replace(r.begin(), r.end(), '\\', '/');
    return r;
}

}  // namespace

DriveMap WineDrives() {
    DriveMap m;
    m.dir['Z' - 'A'].assign(1, '/');
    return m;
}

bool AddDrive(DriveMap& map, std::string_view entry) {
    int d = DriveIndex(entry);
    // The size test also refuses "D:=", since an empty directory in the map stands for a drive
    // that is not mapped.
    if (d < 0 || entry.size() < 4 || entry[2] != '=') return false;
    map.dir[d] = std::string(entry.substr(3));
    return true;
}

// Empty pieces, as in "C:=/c;;D:=/d", are skipped. Entries before a bad one stay in the map, and a
// later entry for the same drive replaces the earlier one.
bool AddDrives(DriveMap& map, std::string_view list, std::string* bad) {
    while (!list.empty()) {
        size_t end = list.find(';');
        std::string_view one = list.substr(0, end);
        if (!one.empty() && !AddDrive(map, one)) {
            if (bad) *bad = std::string(one);
            return false;
        }
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return true;
}

bool MapDrivePath(std::string_view path, const DriveMap& map, std::string& out) {
    int d = DriveIndex(path);
    if (d < 0) {
        out = Slashes(path);
        return true;
    }
    const std::string& dir = map.dir[d];
    if (dir.empty()) {
        out = std::string(path);
        return false;
    }
    std::string rest = Slashes(path.substr(2));
    std::string base = dir;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (rest.empty()) {
        out = base;
    } else if (base == "/") {
        // The root keeps its slash, so the join below would make "//home" of "Z:\home".
        out = rest.front() == '/' ? rest : "/" + rest;
    } else {
        out = base + (rest.front() == '/' ? "" : "/") + rest;
    }
    return true;
}

void UseDriveMap(const DriveMap* map) {
    gMap = map;
    gUnmapped.clear();
}

std::string HostPath(const std::string& path) {
    // Without a map even the backslashes stay.
    if (!gMap) return path;
    std::string out;
    if (!MapDrivePath(path, *gMap, out) &&
        std::find(gUnmapped.begin(), gUnmapped.end(), path) == gUnmapped.end())
        gUnmapped.push_back(path);
    return out;
}

std::vector<std::string> UnmappedPaths() {
    return gUnmapped;
}

}  // namespace vs
