// Paths as the workbench stored them, opened on this machine. The workbench
// opens its paths as they are. `vorn` on Linux reads projects saved under
// Wine, whose paths name drives ("Z:\home\ann\plant.lse"): it installs a drive
// map, and every file the core opens goes through it. Texts shown or stored
// keep the paths as the workbench wrote them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vs {

struct DriveMap {
    std::string dir[26];  // native directory of drive A: to Z:; empty when not mapped
};

// Wine's own: Z: is the root of the file system.
DriveMap WineDrives();
// Adds "X:=DIR" to the map; false when the text is not of that form.
bool AddDrive(DriveMap& map, std::string_view entry);
// Adds every "X:=DIR" of a list separated by ";"; the first entry not of
// that form in bad, and false.
bool AddDrives(DriveMap& map, std::string_view list, std::string* bad);

// A drive path ("X:\dir\f") under its drive's directory, backslashes as
// slashes; any other path with its backslashes as slashes. False, and the
// path unchanged, when its drive is not mapped.
bool MapDrivePath(std::string_view path, const DriveMap& map, std::string& out);

// Installs the map for every file the core opens (nullptr: paths as they
// are). The map must outlive its use.
void UseDriveMap(const DriveMap* map);
// The path to open for a path the workbench stored.
std::string HostPath(const std::string& path);
// The drive paths met since UseDriveMap whose drive is not mapped, once each.
std::vector<std::string> UnmappedPaths();

}  // namespace vs
